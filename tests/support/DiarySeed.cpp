/*
 * Seeds the diary window's tests through DbFixture and opens that window. fill adds staff,
 * clients, cases and four diary items, and returns the keys the tests refer to. insertDiaryItem
 * sets the client key and title on top of any further columns. fill needs a valid fixture with the
 * shared connection open, since every insert runs on it.
 */
#include "tests/support/DiarySeed.h"

#include "diary/FrmGWJS.h"
#include "tests/support/DbFixture.h"

qint64 insertDiaryItem(DbFixture &db, qint64 clientId, const QString &title, const QVariantMap &more)
{
    QVariantMap v = more;
    // As in the fixture's helpers, these two arguments replace same-named entries in more.
    v.insert(QStringLiteral("当事人ID"), clientId);
    v.insert(QStringLiteral("公务标题"), title);
    return db.insertRow(QStringLiteral("公务记事"), v);
}

DiarySeed DiarySeed::fill(DbFixture &db)
{
    DiarySeed s;
    db.insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    db.insertStaff(QStringLiteral("李明"), QStringLiteral("2"));
    s.ocean = db.insertClient(QStringLiteral("远洋船务有限公司"), {{QStringLiteral("顾问单位"), 1}});
    // Two clients share one name but get separate rowids, so chen1 and chen2 differ.
    s.chen1 = db.insertClient(QStringLiteral("陈建国"));
    s.chen2 = db.insertClient(QStringLiteral("陈建国"));
    // This client row has no 客户名称 and goes straight through insertRow; its key is not kept.
    db.insertRow(QStringLiteral("客户通讯录"), {{QStringLiteral("类别"), QStringLiteral("无名")}});
    s.trade = db.insertClient(QStringLiteral("临江贸易公司"));
    db.insertCase(s.ocean, QStringLiteral("海上货物运输合同纠纷"), {{QStringLiteral("受理法院"), QStringLiteral("临江海事法院")}});
    db.insertCase(s.chen1, QStringLiteral("房屋买卖合同纠纷"));
    // Same client, title and court as the first case, so two case rows differ only by their keys.
    db.insertCase(s.ocean, QStringLiteral("海上货物运输合同纠纷"), {{QStringLiteral("受理法院"), QStringLiteral("临江海事法院")}});

    // Each dated item carries its date twice, as text in 日期 and as a yyyymmdd number in 日期ymd.
    // Some text values end in a blank.
    s.done = insertDiaryItem(db, s.ocean, QStringLiteral("起草法律意见书"),
                             {{"日期", "2005-05-20"}, {"日期ymd", 20050520}, {"时间", "09:30:00"}, {"地点", "本所"},
                              {"公务记事", "意见书初稿 "}, {"完成", 1}, {"收入", 1234.5678}, {"支出", 20},
                              {"承办人", "周明远 "}, {"收费用途", "差旅费 "}});
    s.visit = insertDiaryItem(db, s.chen2, QStringLiteral("会见当事人"),
                              {{"日期", "2005-05-28"}, {"日期ymd", 20050528}, {"地点", "看守所"}, {"完成", 0},
                               {"收入", 0}, {"支出", 0}, {"承办人", "李明 "}, {"收费用途", "咨询费 "}});
    s.hearing = insertDiaryItem(db, s.trade, QStringLiteral("参加庭审"),
                                {{"日期", "2005-06-01"}, {"日期ymd", 20050601}, {"时间", "14:00:00"}, {"地点", "本所"},
                                 {"完成", 0}, {"收入", 3000}, {"支出", 150.5}, {"承办人", "周明远 "}});
    // Client key 999 is not among the five client rows inserted above, giving an item whose client
    // row is missing.
    s.orphan = insertDiaryItem(db, 999, QStringLiteral("失去客户的事项"), {{"地点", "仓库"}, {"日期ymd", 20050521}});
    return s;
}

std::unique_ptr<FrmGWJS> openDiary()
{
    auto w = std::make_unique<FrmGWJS>();
    // Form_Load runs before show, the order the main window uses.
    w->Form_Load();
    w->show();
    return w;
}
