// The searches by a client's or a staff member's name over a large table are
// asked from the small table's matching keys: the same rows in the same order
// as the join filtered by name listed them, and the diary search is answered
// through indexes, not by reading every item.
#include "addressbook/FrmWorker.h"
#include "common/Mdl.h"
#include "diary/FrmGWJS.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "retainers/FrmFLGW.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// The lists and search conditions as the windows asked them before: the join
// filtered by the name of the joined row.
const char *const kDiaryBefore =
    "SELECT 客户通讯录.客户名称ID, 客户通讯录.客户名称, 公务记事.记事ID, 公务记事.公务标题, 公务记事.日期,   "
    "公务记事.时间, 公务记事.地点,   公务记事.公务记事, 公务记事.完成, 公务记事.日期ymd, 公务记事.收入, "
    "公务记事.支出, 客户通讯录.顾问单位,公务记事.承办人, 公务记事.收费用途 FROM 公务记事 INNER JOIN 客户通讯录 ON "
    "公务记事.当事人ID = 客户通讯录.客户名称ID ";
const char *const kContactsBefore =
    "SELECT 客户联系人.联系人ID, 客户联系人.客户名称ID, 客户联系人.姓名, 客户联系人.职务, 客户联系人.电话, "
    "客户联系人.手机, 客户联系人.Email, 客户联系人.性别, 客户联系人.住址, 客户联系人.民族, 客户联系人.邮政编码, "
    "客户联系人.出生日期, 客户联系人.备注, 客户通讯录.客户名称 FROM 客户联系人 INNER JOIN 客户通讯录 "
    "ON 客户联系人.客户名称ID = 客户通讯录.客户名称ID";

using OpenWindow = std::function<std::unique_ptr<RecordForm>()>;

template <class W> OpenWindow opener()
{
    return [] {
        std::unique_ptr<RecordForm> w = std::make_unique<W>();
        w->Form_Load();
        w->show();
        return w;
    };
}

// The keys a query lists in its column keyColumn, in its order.
QStringList keysOf(db::Connection &c, const db::SqlQuery &q, int keyColumn)
{
    db::Recordset rs;
    rs.Open(q, c);
    QStringList keys;
    for (int r = 0; r < rs.rowCount(); ++r)
        keys << rs.cellText(r, keyColumn);
    return keys;
}

QString planOf(db::Connection &c, const db::SqlQuery &q)
{
    return queryPlan(c, q).join(QLatin1Char('\n'));
}

} // namespace

Q_DECLARE_METATYPE(OpenWindow)

class TstKeysetSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sameRowsInTheSameOrder_data();
    void sameRowsInTheSameOrder();
    void diarySearchByClientReadsThroughIndexes();

private:
    std::unique_ptr<DbFixture> m_db;
};

void TstKeysetSearch::init()
{
    m_db = std::make_unique<DbFixture>();
    DbFixture &db = *m_db;
    // Names that hold other names, one client name twice, staff likewise.
    const qint64 zhang = db.insertStaff(QStringLiteral("张明"), QStringLiteral("1"));
    const qint64 zhangLong = db.insertStaff(QStringLiteral("张明远"), QStringLiteral("2"));
    const qint64 li = db.insertStaff(QStringLiteral("李张明"), QStringLiteral("3"));
    const QList<qint64> staff{zhang, zhangLong, li};
    QList<qint64> clients;
    clients << db.insertClient(QStringLiteral("张三")) << db.insertClient(QStringLiteral("张三丰"), {{"顾问单位", 1}})
            << db.insertClient(QStringLiteral("李四")) << db.insertClient(QStringLiteral("大张三公司"), {{"顾问单位", 1}})
            << db.insertClient(QStringLiteral("张三")) << db.insertClient(QStringLiteral("Zhang San Ltd"));
    // Rows of the large tables in an order unlike their clients' order, and
    // one whose client row is missing, which no list shows.
    const QList<int> order{2, 1, 0, 3, 0, 5, 1, 4, 2, 3, 1, 0};
    for (int i = 0; i < order.size(); ++i) {
        const qint64 client = clients[order[i]];
        db.insertRow(QStringLiteral("公务记事"), {{"当事人ID", client}, {"公务标题", QStringLiteral("事项%1").arg(i)}});
        db.insertRow(QStringLiteral("常年法律顾问"),
                     {{"当事人ID", client}, {"承办人ID", staff[(i * 2) % 3]}, {"签约日期", "2005-01-01"}});
        db.insertRow(QStringLiteral("客户联系人"), {{"客户名称ID", client}, {"姓名", QStringLiteral("联系人%1").arg(i)}});
    }
    db.insertRow(QStringLiteral("公务记事"), {{"当事人ID", 999}, {"公务标题", QStringLiteral("失去客户的事项")}});
    db.insertRow(QStringLiteral("常年法律顾问"), {{"当事人ID", 999}, {"承办人ID", zhang}});
    db.insertRow(QStringLiteral("常年法律顾问"), {{"当事人ID", clients[0]}, {"承办人ID", 999}});
    db.insertRow(QStringLiteral("客户联系人"), {{"客户名称ID", 999}, {"姓名", QStringLiteral("无主联系人")}});
}

void TstKeysetSearch::cleanup()
{
    m_db.reset();
}

void TstKeysetSearch::sameRowsInTheSameOrder_data()
{
    QTest::addColumn<OpenWindow>("open");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text"); // typed; a check box is ticked
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("keyColumn");
    const QString diary = QString::fromUtf8(kDiaryBefore);
    const QString retainers = FrmFLGW::ListQuery().sql;
    const QString contacts = QString::fromUtf8(kContactsBefore);
    const QString byClient = QStringLiteral(" where 客户通讯录.客户名称 like '%' || ? || '%'");
    for (const char *text : {"张三", "三丰", "张", "四", "zhang", "无此人"}) {
        QTest::addRow("diary client %s", text) << opener<FrmGWJS>() << "CboDSRf" << text << diary + byClient << 2;
        QTest::addRow("retainer client %s", text) << opener<FrmFLGW>() << "CboDSRf" << text << retainers + byClient << 4;
        QTest::addRow("contact client %s", text) << opener<FrmWorker>() << "CboGuestF" << text << contacts + byClient << 0;
    }
    for (const char *text : {"张明", "明远", "李", "无此人"})
        QTest::addRow("retainer lawyer %s", text) << opener<FrmFLGW>() << "CboCBRf" << text
                                                  << retainers + QStringLiteral(" where 事务所名录.姓名 like '%' || ? || '%'")
                                                  << 4;
    QTest::newRow("diary 顾问单位") << opener<FrmGWJS>() << "ChkGWDWf" << QString()
                                   << diary + QStringLiteral(" where 客户通讯录.顾问单位 <> 0") << 2;
}

void TstKeysetSearch::sameRowsInTheSameOrder()
{
    QFETCH(OpenWindow, open);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, before);
    QFETCH(int, keyColumn);
    ui::ScopedDialogs dlg;
    std::unique_ptr<RecordForm> w = open();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    press(w.get(), 9);
    if (auto *tick = w->findChild<QCheckBox *>(box)) {
        QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(8, tick->height() / 2)); // on the tick box itself
    } else {
        typeOver(child<QWidget>(w.get(), box), text);
    }
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdSQL"), Qt::LeftButton);

    const db::SqlQuery earlier(before, text.isEmpty() ? QVariantList() : QVariantList{text});
    const QStringList expected = keysOf(m_db->conn(), earlier, keyColumn);
    if (text == QStringLiteral("无此人")) {
        // An empty list, or (the contact window) the whole list again after its message.
        QVERIFY(expected.isEmpty());
        QVERIFY(grid(w.get())->Rows() == 1 || dlg->lastText().startsWith(QStringLiteral("没有找到")));
        return;
    }
    QVERIFY(!expected.isEmpty());
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(gridColumn(grid(w.get()), keyColumn), expected);
}

void TstKeysetSearch::diarySearchByClientReadsThroughIndexes()
{
    ui::ScopedDialogs dlg;
    // The window's own query: what it lists for a client equals what this asks.
    const db::SqlQuery search(QString::fromUtf8(kDiaryBefore)
                                  + QStringLiteral(" where 公务记事.当事人ID IN (SELECT 客户名称ID FROM 客户通讯录 "
                                                   "WHERE 客户名称 like '%' || ? || '%') ORDER BY 公务记事.记事ID"),
                              {QStringLiteral("张三")});
    FrmGWJS w;
    w.Form_Load();
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    press(&w, 9);
    QWidget *b = child<QWidget>(&w, "CboDSRf");
    typeOver(b, QStringLiteral("张三"));
    QTest::mouseClick(child<QPushButton>(&w, "CmdSQL"), Qt::LeftButton);
    QCOMPARE(gridColumn(grid(&w), 2), keysOf(m_db->conn(), search, 2));

    // The items are found by their client's number, never by reading them all.
    const QString plan = planOf(m_db->conn(), search);
    QVERIFY2(plan.contains(QStringLiteral("ix_公务记事_当事人ID")), qPrintable(plan));
    QVERIFY2(!plan.contains(QStringLiteral("SCAN TABLE 公务记事")), qPrintable(plan));
}

LAWYER_TEST_MAIN(TstKeysetSearch)
#include "tst_keyset_search.moc"
