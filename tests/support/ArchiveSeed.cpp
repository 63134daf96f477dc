/*
 * Fills the fixture with staff, clients, cases and documents for the archive window's tests and
 * returns the IDs the tests compare against. Order matters: cases need their client's ID and
 * documents need both IDs. One case is deleted only after its document is stored, which leaves
 * that document pointing at no case. openArchive builds the window the way the main window does,
 * loading it before it is shown.
 */
#include "tests/support/ArchiveSeed.h"

#include "diary/FrmLawPaper.h"
#include "tests/support/DbFixture.h"

qint64 insertDocument(DbFixture &db, qint64 clientId, qint64 caseId, const QString &fileName, const QVariantMap &more)
{
    // The three key columns are inserted after copying more, so they replace any entries of the
    // same names in more.
    QVariantMap v = more;
    v.insert(QStringLiteral("客户名称ID"), clientId);
    v.insert(QStringLiteral("案件ID"), caseId);
    v.insert(QStringLiteral("文件名称"), fileName);
    return db.insertRow(QStringLiteral("法律文书"), v);
}

ArchiveSeed ArchiveSeed::fill(DbFixture &db)
{
    ArchiveSeed s;
    db.insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    db.insertStaff(QStringLiteral("李明"), QStringLiteral("2"));
    s.ocean = db.insertClient(QStringLiteral("远洋船务有限公司"));
    // Two clients with one name but distinct IDs, so a test can tell whose documents are listed.
    s.chen1 = db.insertClient(QStringLiteral("陈建国"));
    s.chen2 = db.insertClient(QStringLiteral("陈建国"));
    // A row put straight into the client table with only a category and no name, not through
    // insertClient.
    db.insertRow(QStringLiteral("客户通讯录"), {{QStringLiteral("类别"), QStringLiteral("无名")}});
    s.trade = db.insertClient(QStringLiteral("临江贸易公司"));
    s.idle = db.insertClient(QStringLiteral("无文书客户"));

    // 买卖合同纠纷 comes first and holds the title 合同纠纷.
    s.sale = db.insertCase(s.ocean, QStringLiteral("买卖合同纠纷"),
                           {{"收案日期", "2005-03-01"}, {"审级", "一审"}, {"案件编号", "2005-007"},
                            {"合办律师", "李明"}, {"承办人", "李明"}, {"受理法院", "临江市中级人民法院"},
                            {"案件类型", "民事"}});
    s.contract = db.insertCase(s.ocean, QStringLiteral("合同纠纷"),
                               {{"收案日期", "2005-01-10"}, {"结案日期", "2005-06-30"}, {"审级", "二审"},
                                {"案件编号", "2005-001"}, {"合办律师", "管理员"}, {"承办人", "周明远"},
                                {"受理法院", "临江海事法院"}, {"案件类型", "海事"}});
    s.house = db.insertCase(s.chen1, QStringLiteral("房屋买卖合同纠纷"), {{"承办人", "李明"}});
    s.chenCase = db.insertCase(s.chen2, QStringLiteral("劳动争议"), {{"承办人", "周明远"}, {"收案日期", "2004-12-31"}});
    s.tradeFirst = db.insertCase(s.trade, QStringLiteral("合同纠纷"), {{"审级", "一审"}, {"承办人", "李明"}});
    // This value holds a single quote, the SQL string delimiter.
    s.tradeAppeal = db.insertCase(s.trade, QStringLiteral("合同纠纷"), {{"审级", "二审"}, {"承办人", "O'Neil"}});
    const qint64 gone = db.insertCase(s.chen1, QStringLiteral("已删除的案件"));

    s.complaint = insertDocument(db, s.ocean, s.contract, QStringLiteral("起诉状.doc"),
                                 {{"文书类别", "起诉状 "}, {"文件路径", "/文书/远洋"}});
    s.defence = insertDocument(db, s.ocean, s.sale, QStringLiteral("答辩状.rtf"),
                               {{"文书类别", "答辩状 "}, {"文件路径", "/文书/远洋"}});
    s.chenDoc = insertDocument(db, s.chen2, s.chenCase, QStringLiteral("仲裁申请书.doc"), {{"文书类别", "仲裁申请书 "}});
    // This document has no category; its path differs from the other clients' paths.
    s.tradeDoc = insertDocument(db, s.trade, s.tradeAppeal, QStringLiteral("上诉状.doc"), {{"文件路径", "/文书"}});
    // Not listed: the case was deleted, the client row is missing.
    insertDocument(db, s.chen1, gone, QStringLiteral("失去案件.doc"));
    // The delete comes after insertDocument so the document keeps the ID of a case that no longer
    // exists.
    db.conn().execute(db::SqlQuery(QStringLiteral("DELETE FROM 受理案件 WHERE 案件ID = ?"), {gone}));
    insertDocument(db, 999, s.house, QStringLiteral("失去客户.doc"));
    return s;
}

std::unique_ptr<FrmLawPaper> openArchive()
{
    // Form_Load runs before show; the caller owns the window through the returned pointer.
    auto w = std::make_unique<FrmLawPaper>();
    w->Form_Load();
    w->show();
    return w;
}
