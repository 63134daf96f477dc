// The diary window: its list, load, 添加, 保存, 修改, 删除, 撤消 and the checks of its boxes.
#include "app/WindowFactory.h"
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/PickList.h"
#include "common/Mdl.h"
#include "diary/FrmGWJS.h"
#include "platform/Dates.h"
#include "platform/Recordset.h"
#include "platform/SqlCipher.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "tests/support/DbFixture.h"
#include "tests/support/DiarySeed.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Shown when the title, client, date or 承办人 is empty, or the client is only blanks, as the rows of
// saveNeedsTheFourAndAClient_data show.
const QString kRequired = QStringLiteral("当事人/客户名称、承办人、日期和公务标题为必填项！");
// The button mask while adding or editing; tests compare the whole string only.
const QString kEditing = QStringLiteral("fffffftftff");
const QString kDateHint = QStringLiteral("请输入\u30001985-05-28\u3000格式的日期");
// Shown on leaving the time box with something that is no time, or with nothing, as
// dateAndTimeChecks_data shows.
const QString kTimeHint = QStringLiteral("请输入\u300018:56\u3000格式的时间");
// Follows kDateHint when a date box is left with something that is no date, so such a date brings
// two messages.
const QString kBadDate = QStringLiteral("输入日期类型有错。请重新输入!");

// The question 保存 asks before storing, naming the client as typed in the box.
QString confirmation(const QString &client)
{
    return QStringLiteral("确定要将: ") + client
        + QStringLiteral(" 的相关信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。");
}

// Asked when a typed client name is found nowhere; 是 adds the name to the client table, 否 sends
// the user back to the box.
QString question(const QString &name)
{
    return QStringLiteral("在当事人(客户名称)信息表中没有找到：“") + name
        + QStringLiteral("”的相关信息。\n如果是新的客户(当事人)名称，\n选择“是”将当事人内容添加到当事人信息表中\n"
                         "选择“否”重新输入正确的当事人名称。");
}

// Counts every stored item, the unlisted one included: after the seed this is 4 while the grid
// lists three.
int itemCount(DbFixture &db)
{
    return db.conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 公务记事")).toInt();
}

// The largest item number, which the add tests read as the item just stored.
qint64 lastItem(DbFixture &db)
{
    return db.conn().scalar(db::SqlQuery("SELECT MAX(记事ID) FROM 公务记事")).toLongLong();
}

// The stored columns of one item, by name.
QVariantMap storedItem(DbFixture &db, qint64 id)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM 公务记事 WHERE 记事ID = ?"), {id}), db.conn());
    QVariantMap m;
    // An empty map means the item is gone, which deleteAndUndo relies on.
    if (rs.RecordCount() == 0)
        return m;
    for (int c = 0; c < rs.fieldCount(); ++c)
        m.insert(rs.fieldName(c), rs.value(c));
    return m;
}

// The grid row that lists the item of this title; -1 when none.
int rowOf(ui::TextGrid *g, const QString &title)
{
    // Row 0 is the header; with two items of one title the first row wins.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 3) == title)
            return r;
    return -1;
}

void showItem(QWidget *w, const QString &title)
{
    // A double-click on the item's row loads it into the record boxes.
    doubleClickRow(grid(w), rowOf(grid(w), title));
}

QString boxTexts(QWidget *w)
{
    // The texts of fifteen boxes joined with '|', so one comparison shows a change in any of them.
    QStringList t;
    for (const char *name : {"TxtGuestID", "CboDSR", "TxtID", "CboGWBT", "TxtDate", "txtTime", "CboAddress", "TxtGWJS",
                             "ChkYWC", "TxtYYYYMMDD", "TxtIncome", "TxtPay", "ChkGWDW", "CboCBR", "CboSFYT"})
        t << boundinputs::boxText(child<QWidget>(w, QString::fromLatin1(name)));
    return t.join(QLatin1Char('|'));
}

// 添加, a title and a client, 保存 answered 是.
void addItem(QWidget *w, ui::ScriptedDialogs &dlg, const QString &title)
{
    // The Yes is queued before 保存 is pressed, since the question comes during the press.
    press(w, 4);
    combo(w, "CboGWBT")->setEditText(title);
    combo(w, "CboDSR")->setEditText(QStringLiteral("临江贸易公司"));
    dlg.pushAnswer(ui::Answer::Yes);
    press(w, 6);
}

bool activate(QWidget *w)
{
    // Keyboard focus and Tab reach the boxes only in the active window; returns whether it became
    // active in time.
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

} // namespace

class TstDiaryWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listColumnsAndCells();
    void loadLocksAndFillsLists();
    void placeListAsItsQueryGives_data();
    void placeListAsItsQueryGives();
    void emptyListOffersOnlyAdd();
    void openedByName();
    void sortAndDoubleClick();
    void arrangement();

    void addProposesDefaults();
    void addSaveStoresColumns_data();
    void addSaveStoresColumns();
    void saveNeedsTheFourAndAClient_data();
    void saveNeedsTheFourAndAClient();
    void clientBox_data();
    void clientBox();
    void clientLeftForSaveIsLookedUpOnce_data();
    void clientLeftForSaveIsLookedUpOnce();
    void editSavesTheSameTwice();
    void editEmptiesTimeAndAmount();
    void editWritesOnlyWhatChanged_data();
    void editWritesOnlyWhatChanged();
    void failedSaveKeepsWhatWasTyped_data();
    void failedSaveKeepsWhatWasTyped();
    void declinedAddShowsTheItemOnDisplay();
    void adviserFlagFollowsTheChosenClient();

    void deleteAndUndo();
    void undoLeavesWhateverTheBoxHolds_data();
    void undoLeavesWhateverTheBoxHolds();
    void savesReturnToWhereModifyStarted();

    void dateAndTimeChecks_data();
    void dateAndTimeChecks();
    void amountKeys_data();
    void amountKeys();
    void checksStandAsideWhileBrowsing();

    void failingQueriesLeaveTheWindowUsable_data();
    void failingQueriesLeaveTheWindowUsable();

private:
    std::unique_ptr<DbFixture> m_db;
    DiarySeed m_seed;
};

void TstDiaryWindow::init()
{
    // Thirty seconds past 18:56: the proposed time shows 18:56 and an add stores QTime(18, 56), so
    // the seconds are dropped.
    dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(18, 56, 30)); });
    mdl::setCurrentUserName(QStringLiteral("周明远"));
    // A new seeded database for each test, released in cleanup before the clock and the user name
    // are reset.
    m_db = std::make_unique<DbFixture>();
    m_seed = DiarySeed::fill(*m_db);
}

void TstDiaryWindow::cleanup()
{
    m_db.reset();
    dates::resetClock();
    mdl::setCurrentUserName(QString());
}

// ---------------------------------------------------------------- the list

void TstDiaryWindow::listColumnsAndCells()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    // The caption is the fixed title plus the firm's suffix.
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--公务记事") + FirmCaptionSuffix());
    ui::TextGrid *g = grid(w.get());
    QCOMPARE(gridRow(g, 0), (QStringList{"ID", "客户名称", "记事ID", "公务标题", "日期", "时间", "地点", "公务记事", "完成",
                                         "日期", "收入", "支出", "顾问单位", "承办人", "收费用途"}));
    // The item whose client row is missing is not listed.
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(rowOf(g, QStringLiteral("失去客户的事项")), -1);
    // The first column numbers the listed rows 1 to 3, not the item numbers.
    QCOMPARE(gridColumn(g, 0), (QStringList{"1", "2", "3"}));

    const QStringList done = gridRow(g, rowOf(g, QStringLiteral("起草法律意见书")));
    QCOMPARE(done.at(1), QStringLiteral("远洋船务有限公司"));
    // 完成 and 顾问单位 show as 是 or 否, and column 9 holds the date number.
    QCOMPARE(done.at(8), QStringLiteral("是"));
    QCOMPARE(done.at(9), QStringLiteral("20050520"));
    QCOMPARE(done.at(12), QStringLiteral("是"));
    const QStringList visit = gridRow(g, rowOf(g, QStringLiteral("会见当事人")));
    QCOMPARE(visit.at(8), QStringLiteral("否"));
    QCOMPARE(visit.at(12), QStringLiteral("否"));

    // Widths as fractions of the grid; the practically hidden ones stay readable.
    const double gridTw = g->colWidthTwips(1) / 0.23;
    QVERIFY(qAbs(g->colWidthTwips(14) - gridTw * 0.11) <= 1);
    QVERIFY(qAbs(g->colWidthTwips(5) - gridTw * 0.08) <= 1);
    for (int c : {2, 4, 6, 7, 13})
        QVERIFY(g->colWidthTwips(c) <= 2);
    QVERIFY(dlg->shown().isEmpty());
}

void TstDiaryWindow::loadLocksAndFillsLists()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    for (const char *name : {"CboGWBT", "CboDSR", "TxtDate", "txtTime", "CboAddress", "CboSFYT", "CboCBR", "TxtPay",
                             "TxtIncome", "TxtGWJS"})
        QVERIFY2(boundinputs::isLocked(child<QWidget>(w.get(), QString::fromLatin1(name))), name);
    // Both check boxes are disabled while browsing, not just locked like the others.
    QVERIFY(!check(w.get(), "ChkYWC")->isEnabled());
    QVERIFY(!check(w.get(), "ChkGWDW")->isEnabled());
    // The mask right after loading a list of several items.
    QCOMPARE(mask(w.get()), QStringLiteral("ffttttftftt"));

    // Clients with their numbers, two of one name kept, the nameless one skipped.
    for (const char *name : {"CboDSR", "CboDSRf"}) {
        QComboBox *c = combo(w.get(), QString::fromLatin1(name));
        QCOMPARE(comboItems(c), (QStringList{"远洋船务有限公司", "陈建国", "陈建国", "临江贸易公司"}));
        // The two clients named 陈建国 stay apart by the number each entry carries.
        QCOMPARE(c->itemData(1).toLongLong(), m_seed.chen1);
        QCOMPARE(c->itemData(2).toLongLong(), m_seed.chen2);
    }
    // Titles are listed with repeats, as the second and third entries show.
    for (const char *name : {"CboGWBT", "CboGWBTf"})
        QCOMPARE(comboItems(combo(w.get(), QString::fromLatin1(name))),
                 (QStringList{"海上货物运输合同纠纷", "房屋买卖合同纠纷", "海上货物运输合同纠纷"}));
    // The places noted once each, then the court of every case that names one.
    QStringList places = comboItems(combo(w.get(), "CboAddress"));
    QCOMPARE(places.mid(3), (QStringList{"临江海事法院", "临江海事法院"}));
    // The first three places are sorted before comparing, as their order is not checked here.
    places = places.mid(0, 3);
    places.sort();
    QCOMPARE(places, (QStringList{"仓库", "本所", "看守所"}));
    // The search frame's place box starts with no entries.
    QVERIFY(comboItems(combo(w.get(), "CboAddressF")).isEmpty());
    QCOMPARE(comboItems(combo(w.get(), "CboCBR")), (QStringList{"管理员", "周明远", "李明"}));
    // The trailing blank of 差旅费 is kept in the list.
    QCOMPARE(comboItems(combo(w.get(), "CboSFYT")), (QStringList{"顾问费", "咨询费", "差旅费 "}));

    // The boxes show an item in the window's formats.
    showItem(w.get(), QStringLiteral("起草法律意见书"));
    // Shown with two decimals and a thousands separator: the stored 1234.5678 becomes ￥1,234.57.
    QCOMPARE(line(w.get(), "TxtIncome")->text(), QStringLiteral("￥1,234.57"));
    QCOMPARE(line(w.get(), "TxtPay")->text(), QStringLiteral("￥20.00"));
    // The date shows month and day without leading zeros.
    QCOMPARE(line(w.get(), "TxtDate")->text(), QStringLiteral("2005-5-20"));
    QCOMPARE(line(w.get(), "txtTime")->text(), QStringLiteral("09:30"));
    QCOMPARE(line(w.get(), "TxtYYYYMMDD")->text(), QStringLiteral("20050520"));
    QCOMPARE(combo(w.get(), "CboSFYT")->currentText(), QStringLiteral("差旅费 "));
    QVERIFY(check(w.get(), "ChkYWC")->isChecked());
    QVERIFY(check(w.get(), "ChkGWDW")->isChecked());
    QVERIFY(dlg->shown().isEmpty());
}

void TstDiaryWindow::placeListAsItsQueryGives_data()
{
    QTest::addColumn<bool>("orphanKept");
    QTest::newRow("every item has its client") << false;
    QTest::newRow("an item whose client is gone") << true;
}

// The places noted, once each as first entered (Latin letters in either case
// one place), in the order of those first items, whether the window takes them
// from the items it has just listed or has to ask for them.
void TstDiaryWindow::placeListAsItsQueryGives()
{
    QFETCH(bool, orphanKept);
    // Run once without the item whose client is gone and once with it, so the place list is
    // checked both when every item is listed and when one is not.
    if (!orphanKept)
        m_db->conn().execute(db::SqlQuery("DELETE FROM 公务记事 WHERE 记事ID = ?", {m_seed.orphan}));
    // Clients taken in turn, so a list read client by client is not in the items' order.
    const qint64 clients[] = {m_seed.trade, m_seed.chen2, m_seed.ocean, m_seed.chen1};
    // Ten items dated 20050601 onward, one a day; an invalid value leaves 地点 unset, while the
    // empty string is stored as it is.
    const QVariant places[] = {"Room b", "看守所", QVariant(), "room B", "", "ROOM A", "本所", "Room a", "新地点", "仓库"};
    int i = 0;
    for (const QVariant &place : places) {
        QVariantMap more{{"日期ymd", 20050601 + i}};
        if (place.isValid())
            more.insert(QStringLiteral("地点"), place);
        // The clients repeat every four items, i % 4.
        insertDiaryItem(*m_db, clients[i % 4], QStringLiteral("事项%1").arg(i), more);
        ++i;
    }
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QStringList asked;
    for (const PickListEntry &e : ReadPickList(FirstEntryOrderQuery(QStringLiteral("公务记事"), QStringLiteral("地点"),
                                                                    QStringLiteral("记事ID"))))
        asked << e.text;
    // From Room b on: room B folds into Room b, "" stays as an entry, Room a into ROOM A, 看守所 and
    // 本所 stand earlier as noted before, and the unset place is not listed.
    QCOMPARE(asked.mid(asked.indexOf(QStringLiteral("Room b"))).mid(0, 4), (QStringList{"Room b", "", "ROOM A", "新地点"}));
    QCOMPARE(asked.count(QStringLiteral("仓库")), 1);
    const QStringList listed = comboItems(combo(w.get(), "CboAddress"));
    // The combo starts with exactly the places the query gives, then the courts follow.
    QCOMPARE(listed.mid(0, asked.size()), asked);
    QCOMPARE(listed.mid(asked.size()), (QStringList{"临江海事法院", "临江海事法院"}));
    QVERIFY(dlg->shown().isEmpty());
}

void TstDiaryWindow::emptyListOffersOnlyAdd()
{
    m_db->conn().execute(db::SqlQuery("DELETE FROM 公务记事"));
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    // Only the header row is left.
    QCOMPARE(grid(w.get())->Rows(), 1);
    QCOMPARE(mask(w.get()), QStringLiteral("fffftffffft"));
    QVERIFY(dlg->shown().isEmpty());
}

void TstDiaryWindow::openedByName()
{
    ui::ScopedDialogs dlg;
    // Made from its class name alone, the window is an FrmGWJS named after its class and loads its
    // list as openDiary's does.
    std::unique_ptr<QWidget> w(createWindow(QStringLiteral("FrmGWJS")));
    QVERIFY(qobject_cast<FrmGWJS *>(w.get()));
    QCOMPARE(w->objectName(), QStringLiteral("FrmGWJS"));
    QCOMPARE(grid(w.get())->Rows(), 4);
}

void TstDiaryWindow::sortAndDoubleClick()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::TextGrid *g = grid(w.get());
    // The date numbers: descending first, then ascending.
    clickHeader(g, 9);
    QCOMPARE(gridColumn(g, 3), (QStringList{"参加庭审", "会见当事人", "起草法律意见书"}));
    clickHeader(g, 9);
    QCOMPARE(gridColumn(g, 3), (QStringList{"起草法律意见书", "会见当事人", "参加庭审"}));
    // After the ascending sort row 3 holds 参加庭审, the latest date.
    doubleClickRow(g, 3);
    QCOMPARE(combo(w.get(), "CboGWBT")->currentText(), QStringLiteral("参加庭审"));
    QCOMPARE(line(w.get(), "TxtID")->text(), QString::number(m_seed.hearing));

    // While adding, a double-click changes nothing.
    press(w.get(), 4);
    doubleClickRow(g, 1);
    QCOMPARE(combo(w.get(), "CboGWBT")->currentText(), QString());
    // The proposed amount "0" is still there, so the double-click loaded nothing.
    QCOMPARE(line(w.get(), "TxtIncome")->text(), QStringLiteral("0"));
}

void TstDiaryWindow::arrangement()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto at = [&](const char *name) { return placeOf(w.get(), name); };
    // Both a large and a small window size are checked; arrangementFault returns an empty string
    // when it finds nothing wrong.
    for (const QSize size : {QSize(1885, 985), QSize(1100, 700)}) {
        QCOMPARE(arrangementFault(w.get(), size), QString());
        // Left the item, one box under the other, the time beside the date.
        const char *left[] = {"CboGWBT", "CboDSR", "TxtDate", "CboAddress", "CboSFYT"};
        for (size_t i = 1; i < std::size(left); ++i)
            QVERIFY(at(left[i]).top() > at(left[i - 1]).bottom());
        QVERIFY(at("TxtDate").right() < at("txtTime").left());
        // Within two pixels, so the two boxes stand on one line.
        QVERIFY(qAbs(at("TxtDate").center().y() - at("txtTime").center().y()) <= 2);
        // In the middle its state and money, at the right the details.
        const char *middle[] = {"ChkYWC", "ChkGWDW", "CboCBR", "TxtPay", "TxtIncome"};
        for (size_t i = 1; i < std::size(middle); ++i)
            QVERIFY(at(middle[i]).top() > at(middle[i - 1]).bottom());
        QVERIFY(at("CboGWBT").right() < at("ChkYWC").left());
        QVERIFY(at("txtTime").right() < at("CboCBR").left());
        QVERIFY(at("TxtIncome").right() < at("TxtGWJS").left());
        // The detail box is tall, more than three amount boxes high.
        QVERIFY(at("TxtGWJS").height() > 3 * at("TxtPay").height());
        // The search frame in the record frame's place.
        press(w.get(), 9);
        QCOMPARE(arrangementFault(w.get(), size), QString());
        QVERIFY(at("TxtDateB").right() < at("TxtDateE").left());
        QVERIFY(at("TxtDateB").top() > at("CboGWBTf").bottom());
        QVERIFY(at("ChkYWCf").top() > at("TxtDateB").bottom());
        // The search frame is closed so the next size starts in the record frame again.
        child<QPushButton>(w.get(), "CmdExit")->click();
    }
}

// ---------------------------------------------------------------- 添加 and 保存

void TstDiaryWindow::addProposesDefaults()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    // A done item is shown first, so the test proves that 添加 unticks.
    showItem(w.get(), QStringLiteral("起草法律意见书"));
    QVERIFY(check(w.get(), "ChkYWC")->isChecked());
    press(w.get(), 4);
    QCOMPARE(mask(w.get()), kEditing);
    QVERIFY(combo(w.get(), "CboGWBT")->hasFocus());
    // The date and time proposed are the clock's, in the window's formats.
    QCOMPARE(line(w.get(), "TxtDate")->text(), QStringLiteral("2005-5-28"));
    QCOMPARE(line(w.get(), "txtTime")->text(), QStringLiteral("18:56"));
    QCOMPARE(line(w.get(), "TxtIncome")->text(), QStringLiteral("0"));
    QCOMPARE(line(w.get(), "TxtPay")->text(), QStringLiteral("0"));
    QCOMPARE(child<QPlainTextEdit>(w.get(), "TxtGWJS")->toPlainText(), QStringLiteral("公务记事明细"));
    // The lawyer proposed is the current user set in init.
    QCOMPARE(combo(w.get(), "CboCBR")->currentText(), QStringLiteral("周明远"));
    for (const char *name : {"CboGWBT", "CboDSR", "CboAddress", "CboSFYT"}) {
        QVERIFY2(combo(w.get(), QString::fromLatin1(name))->currentText().isEmpty(), name);
        QVERIFY2(!boundinputs::isLocked(combo(w.get(), QString::fromLatin1(name))), name);
    }
    // A new item starts undone, whatever the item on display was.
    QVERIFY(!check(w.get(), "ChkYWC")->isChecked());
    QVERIFY(check(w.get(), "ChkYWC")->isEnabled());
    // The adviser flag stays disabled while adding, as it follows the chosen client; see
    // adviserFlagFollowsTheChosenClient.
    QVERIFY(!check(w.get(), "ChkGWDW")->isEnabled());
    QVERIFY(dlg->shown().isEmpty());
}

void TstDiaryWindow::addSaveStoresColumns_data()
{
    QTest::addColumn<QString>("income"); // "-": emptied; "": left as proposed
    QTest::addColumn<QString>("pay");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QVariant>("storedIncome");
    QTest::addColumn<QVariant>("storedPay");
    QTest::addColumn<QVariant>("storedTime");
    QTest::addColumn<QString>("refused"); // the column an amount is refused for; "": stored
    // Left as proposed, the amounts store 0.0 and the time 18:56.
    QTest::newRow("as proposed") << "" << "" << "" << QVariant(0.0) << QVariant(0.0) << QVariant(QTime(18, 56))
                                 << QString();
    QTest::newRow("amounts typed") << "1500" << "35" << "8:05" << QVariant(1500.0) << QVariant(35.0)
                                   << QVariant(QTime(8, 5)) << QString();
    // Emptied boxes store NULL, not 0.
    QTest::newRow("emptied: left to the column") << "-" << "-" << "-" << QVariant() << QVariant() << QVariant()
                                                 << QString();
    // A date typed in the time box stores its midnight.
    QTest::newRow("a date as the time: its midnight") << "" << "" << "2005-5-8" << QVariant(0.0) << QVariant(0.0)
                                                   << QVariant(QTime(0, 0)) << QString();
    QTest::newRow("a date with a time") << "" << "" << "2005-5-8 9:30" << QVariant(0.0) << QVariant(0.0)
                                        << QVariant(QTime(9, 30)) << QString();
    // Thirteen digits is the largest amount stored here; sixteen are refused in either box, and in
    // 支出 fourteen already.
    QTest::newRow("the largest amount") << "9999999999999" << "" << "" << QVariant(9999999999999.0) << QVariant(0.0)
                                        << QVariant(QTime(18, 56)) << QString();
    // The stored values of the refused rows are never read, so any value does.
    const QVariant none;
    QTest::newRow("收入 of 16 digits") << "1234567890123456" << "" << "" << none << none << none << "收入";
    QTest::newRow("支出 of 16 digits") << "" << "1234567890123456" << "" << none << none << none << "支出";
    QTest::newRow("支出 of 14 digits: no room for the cents") << "" << "12345678901234" << "" << none << none << none
                                                           << "支出";
}

void TstDiaryWindow::addSaveStoresColumns()
{
    QFETCH(QString, income);
    QFETCH(QString, pay);
    QFETCH(QString, time);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    const int before = itemCount(*m_db);
    press(w.get(), 4);
    typeKeys(combo(w.get(), "CboGWBT"), QStringLiteral("调查取证"));
    QComboBox *client = combo(w.get(), "CboDSR");
    client->setFocus();
    typeKeys(client, QStringLiteral("临江贸易公司"));
    // Leaving the client box with Tab resolves the typed name to its number in TxtGuestID.
    QTest::keyClick(client, Qt::Key_Tab);
    QCOMPARE(line(w.get(), "TxtGuestID")->text(), QString::number(m_seed.trade));
    typeKeys(combo(w.get(), "CboAddress"), QStringLiteral("O'Neil \"仓库\""));
    combo(w.get(), "CboSFYT")->setCurrentIndex(2); // picked from the list: "差旅费 "
    // Leaves a box alone for "", empties it with Delete for "-", otherwise types over all of its
    // text.
    auto enter = [&](const char *name, const QString &text) {
        QLineEdit *box = line(w.get(), QString::fromLatin1(name));
        if (text.isEmpty())
            return;
        box->setFocus();
        box->selectAll();
        if (text == QLatin1String("-"))
            QTest::keyClick(box, Qt::Key_Delete);
        else
            typeKeys(box, text);
    };
    enter("TxtIncome", income);
    enter("TxtPay", pay);
    // Last, as the check of the time box refuses to let an empty time go.
    enter("txtTime", time);
    // Nothing so far asks or warns.
    QVERIFY(dlg->shown().isEmpty());

    dlg->pushAnswer(ui::Answer::Yes);
    child<QPushButton>(w.get(), "CmdButton6")->click();
    QFETCH(QString, refused);
    if (!refused.isEmpty()) {
        // Refused before the question, naming the box; nothing stored, still adding with what was typed.
        const QString typed = refused == QStringLiteral("收入") ? income : pay;
        QCOMPARE(dlg->texts().size(), 1);
        // Refused amounts bring a message starting with 1004, naming the column and the typed
        // text.
        QVERIFY2(dlg->lastText().startsWith(QStringLiteral("1004 ")) && dlg->lastText().contains(refused)
                     && dlg->lastText().contains(typed),
                 qPrintable(dlg->lastText()));
        QCOMPARE(itemCount(*m_db), before);
        QCOMPARE(mask(w.get()), kEditing);
        QCOMPARE(line(w.get(), refused == QStringLiteral("收入") ? "TxtIncome" : "TxtPay")->text(), typed);
        return;
    }
    QCOMPARE(dlg->texts(), QStringList{confirmation(QStringLiteral("临江贸易公司"))});
    QCOMPARE(dlg->shown().first().icon, ui::Icon::Question);
    QCOMPARE(itemCount(*m_db), before + 1);

    const QVariantMap v = storedItem(*m_db, lastItem(*m_db));
    QCOMPARE(v.value("公务标题").toString(), QStringLiteral("调查取证"));
    QCOMPARE(v.value("当事人ID").toLongLong(), m_seed.trade);
    QCOMPARE(v.value("地点").toString(), QStringLiteral("O'Neil \"仓库\""));
    QCOMPARE(v.value("日期").toDate(), QDate(2005, 5, 28));
    QCOMPARE(v.value("日期ymd").toLongLong(), 20050528);
    // Texts are stored with one trailing blank: the detail shown without a blank is stored with
    // one, and so is 承办人.
    QCOMPARE(v.value("公务记事").toString(), QStringLiteral("公务记事明细 "));
    QCOMPARE(v.value("完成").toBool(), false);
    QCOMPARE(v.value("承办人").toString(), QStringLiteral("周明远 "));
    QCOMPARE(v.value("收费用途").toString(), QStringLiteral("差旅费 "));
    QFETCH(QVariant, storedIncome);
    QFETCH(QVariant, storedPay);
    QFETCH(QVariant, storedTime);
    QCOMPARE(v.value("收入").isNull(), storedIncome.isNull());
    QCOMPARE(v.value("收入").toDouble(), storedIncome.toDouble());
    QCOMPARE(v.value("支出").isNull(), storedPay.isNull());
    QCOMPARE(v.value("支出").toDouble(), storedPay.toDouble());
    QCOMPARE(v.value("时间").isNull(), storedTime.isNull());
    QCOMPARE(v.value("时间").toTime(), storedTime.toTime());

    // The list holds the new item; the window browses again.
    QCOMPARE(grid(w.get())->Rows(), 5);
    QVERIFY(rowOf(grid(w.get()), QStringLiteral("调查取证")) > 0);
    QVERIFY(boundinputs::isLocked(combo(w.get(), "CboGWBT")));
    QVERIFY(!check(w.get(), "ChkYWC")->isEnabled());
    QCOMPARE(mask(w.get()).mid(4, 2), QStringLiteral("tt"));
}

void TstDiaryWindow::saveNeedsTheFourAndAClient_data()
{
    // Each row empties one required box, or gives the client only blanks.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("no title") << "CboGWBT" << "";
    QTest::newRow("no client") << "CboDSR" << "";
    QTest::newRow("no date") << "TxtDate" << "";
    QTest::newRow("no lawyer") << "CboCBR" << "";
    QTest::newRow("client of blanks") << "CboDSR" << "  ";
}

void TstDiaryWindow::saveNeedsTheFourAndAClient()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    const int before = itemCount(*m_db);
    press(w.get(), 4);
    // Title and client are filled first, so each row leaves exactly one requirement unmet.
    combo(w.get(), "CboGWBT")->setEditText(QStringLiteral("调查取证"));
    combo(w.get(), "CboDSR")->setEditText(QStringLiteral("陈建国"));
    boundinputs::setBoxText(child<QWidget>(w.get(), box), text);
    dlg->pushAnswer(ui::Answer::Yes);
    child<QPushButton>(w.get(), "CmdButton6")->click();
    QCOMPARE(dlg->texts(), QStringList{kRequired});
    // This message carries the caption Tamrivo.
    QCOMPARE(dlg->shown().first().title, QStringLiteral("Tamrivo"));
    // The focus goes to the client box whichever requirement is unmet.
    QVERIFY(combo(w.get(), "CboDSR")->hasFocus());
    QCOMPARE(itemCount(*m_db), before);
    QCOMPARE(mask(w.get()), kEditing);
}

void TstDiaryWindow::clientBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // -1: no question
    QTest::addColumn<QString>("resolvesTo"); // "chen1", "branch" (in the table only), "new", "none"
    // Of the two clients named 陈建国 the typed name resolves to the first, chen1.
    QTest::newRow("a list entry") << "陈建国" << -1 << "chen1";
    QTest::newRow("a client only in the table") << "新设分所" << -1 << "branch";
    QTest::newRow("a new name, 是") << "海天集团" << int(ui::Answer::Yes) << "new";
    QTest::newRow("a new name, 否") << "海天集团" << int(ui::Answer::No) << "none";
    QTest::newRow("a new name with quotes, 是") << "O'Neil \"海天\" 集团" << int(ui::Answer::Yes) << "new";
}

void TstDiaryWindow::clientBox()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, resolvesTo);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    // A client stored after the window filled its lists.
    const qint64 branch = m_db->insertClient(QStringLiteral("新设分所"));
    // The client count after the branch is added, so added counts only what the Tab's question
    // stores.
    const int clients = m_db->conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 客户通讯录")).toInt();
    QVERIFY(activate(w.get()));
    press(w.get(), 4);
    QComboBox *client = combo(w.get(), "CboDSR");
    client->setFocus();
    typeKeys(client, typed);
    // An answer is queued only for the rows that expect the question.
    if (answer >= 0)
        dlg->pushAnswer(ui::Answer(answer));
    QTest::keyClick(client, Qt::Key_Tab);

    QLineEdit *id = line(w.get(), "TxtGuestID");
    const int added = m_db->conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 客户通讯录")).toInt() - clients;
    if (resolvesTo == "chen1" || resolvesTo == "branch") {
        QVERIFY(dlg->shown().isEmpty());
        QCOMPARE(id->text(), QString::number(resolvesTo == "chen1" ? m_seed.chen1 : branch));
        QVERIFY(!client->hasFocus());
    } else if (resolvesTo == "new") {
        // 是 brings the question, then a message that the name was stored.
        QCOMPARE(dlg->texts(),
                 (QStringList{question(typed), QStringLiteral("已经将“") + typed + QStringLiteral("”保存了客户（当事人）信息表中")}));
        QCOMPARE(dlg->shown().first().buttons, ui::Buttons::YesNo);
        QCOMPARE(added, 1);
        const QVariantMap row = [&] {
            db::Recordset rs;
            rs.Open(db::SqlQuery("SELECT * FROM 客户通讯录 WHERE 客户名称 = ?", {typed}), m_db->conn());
            QVariantMap m;
            for (int c = 0; c < rs.fieldCount(); ++c)
                m.insert(rs.fieldName(c), rs.value(c));
            return m;
        }();
        QCOMPARE(id->text(), row.value("客户名称ID").toString());
        // The new client row gets only its name: 类别 and 地址 stay NULL.
        QVERIFY(row.value("类别").isNull() && row.value("地址").isNull());
        QVERIFY(!client->hasFocus());
    } else {
        QCOMPARE(dlg->texts(), QStringList{question(typed)});
        QCOMPARE(added, 0);
        // After 否 the focus stays in the client box for another name.
        QVERIFY(client->hasFocus());
    }
    QCOMPARE(added, resolvesTo == "new" ? 1 : 0);
}

// The statements that look a client's number up on the program's connection.
class ClientLookUps {
public:
    // Traces the program's own connection through its raw SQLite handle; each statement started is
    // passed to seen.
    ClientLookUps() : m_db(mdl::DbConn().state()->db)
    {
        // Installing a trace replaces any trace the connection had; the destructor removes it so
        // the callback never runs with this object gone.
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &ClientLookUps::seen, this);
    }
    ~ClientLookUps() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    // The number of client look-ups seen since the object was made.
    int count = 0;

private:
    // For SQLITE_TRACE_STMT the last argument is the statement's text; only selects of 客户名称ID from
    // 客户通讯录 are counted.
    static int seen(unsigned, void *self, void *, void *sql)
    {
        if (QString::fromUtf8(static_cast<const char *>(sql)).contains(QStringLiteral("\"客户名称ID\" FROM \"客户通讯录\" WHERE")))
            ++static_cast<ClientLookUps *>(self)->count;
        return 0;
    }
    sqlite3 *m_db;
};

void TstDiaryWindow::clientLeftForSaveIsLookedUpOnce_data()
{
    QTest::addColumn<bool>("renamedElsewhere"); // after the window filled its list
    QTest::newRow("a listed client") << false;
    QTest::newRow("renamed at another desk") << true;
}

// The client box is left by the click on 保存: its check takes the list's
// word, and the save alone looks the client up, so a client renamed
// elsewhere meanwhile is still found gone, and offered as a new name.
void TstDiaryWindow::clientLeftForSaveIsLookedUpOnce()
{
    QFETCH(bool, renamedElsewhere);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    const int before = itemCount(*m_db);
    // The rename happens after the window filled its list, so the list still offers 陈建国.
    if (renamedElsewhere)
        m_db->conn().execute(db::SqlQuery("UPDATE 客户通讯录 SET 客户名称 = '陈建华' WHERE 客户名称 = '陈建国'"));
    press(w.get(), 4);
    typeInto(combo(w.get(), "CboGWBT"), QStringLiteral("调查取证"));
    typeInto(combo(w.get(), "CboDSR"), QStringLiteral("陈建国"), false);
    if (renamedElsewhere) // the offer, its confirmation
        for (ui::Answer a : {ui::Answer::Yes, ui::Answer::Ok})
            dlg->pushAnswer(a);
    // This Yes answers the save's own question, which comes after the offer in the renamed case.
    dlg->pushAnswer(ui::Answer::Yes);
    // Made just before the click, so only the save's look-ups are counted.
    ClientLookUps lookUps;
    desktopClick(child<QPushButton>(w.get(), "CmdButton6"));
    if (renamedElsewhere) {
        QCOMPARE(dlg->texts(), (QStringList{question(QStringLiteral("陈建国")),
                                            QStringLiteral("已经将“陈建国”保存了客户（当事人）信息表中"),
                                            confirmation(QStringLiteral("陈建国"))}));
        QCOMPARE(itemCount(*m_db), before + 1);
        const qint64 added = m_db->conn().scalar(db::SqlQuery("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 = '陈建国'")).toLongLong();
        // The client added for the old name gets a number above the seeded ones.
        QVERIFY(added > m_seed.trade);
        QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT 当事人ID FROM 公务记事 WHERE 公务标题 = '调查取证'")).toLongLong(),
                 added);
    } else {
        // Exactly one look-up: the client box's check takes the list's word and only the save asks
        // the table.
        QCOMPARE(lookUps.count, 1);
        QCOMPARE(dlg->shown().size(), 1); // the save's question
        QCOMPARE(itemCount(*m_db), before + 1);
        QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT 当事人ID FROM 公务记事 WHERE 公务标题 = '调查取证'")).toLongLong(),
                 m_seed.chen1);
    }
}

void TstDiaryWindow::editSavesTheSameTwice()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    const QVariantMap before = storedItem(*m_db, m_seed.done);
    showItem(w.get(), QStringLiteral("起草法律意见书"));
    QCOMPARE(line(w.get(), "TxtIncome")->text(), QStringLiteral("￥1,234.57"));
    // Two rounds, so saving again what the first save wrote back also leaves the item unchanged.
    for (int round = 0; round < 2; ++round) {
        press(w.get(), 5);
        QCOMPARE(mask(w.get()), kEditing);
        QVERIFY(check(w.get(), "ChkYWC")->isEnabled());
        dlg->pushAnswer(ui::Answer::Yes);
        press(w.get(), 6);
        QCOMPARE(dlg->lastText(), confirmation(QStringLiteral("远洋船务有限公司")));
    }
    // Nothing changed, nothing stored differently: the amount shown rounded
    // keeps its last decimal, the texts keep their one blank.
    QCOMPARE(storedItem(*m_db, m_seed.done), before);
    QCOMPARE(before.value("收入").toDouble(), 1234.5678);
    QCOMPARE(before.value("收费用途").toString(), QStringLiteral("差旅费 "));
}

void TstDiaryWindow::editEmptiesTimeAndAmount()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    // An emptied time is no time; an emptied amount is 0.
    showItem(w.get(), QStringLiteral("参加庭审"));
    press(w.get(), 5);
    QLineEdit *pay = line(w.get(), "TxtPay");
    pay->setFocus();
    pay->selectAll();
    QTest::keyClick(pay, Qt::Key_Delete);
    QLineEdit *time = line(w.get(), "txtTime");
    // Emptied without the focus: leaving the time box with nothing in it brings the time hint, as
    // dateAndTimeChecks shows.
    time->clear();
    // Three blanks are appended to the lawyer's name; the save keeps just one.
    QTest::keyClick(combo(w.get(), "CboCBR")->lineEdit(), Qt::Key_End);
    typeKeys(combo(w.get(), "CboCBR"), QStringLiteral("   "));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    const QVariantMap v = storedItem(*m_db, m_seed.hearing);
    QVERIFY(v.value("时间").isNull());
    QCOMPARE(v.value("支出").toDouble(), 0.0);
    QVERIFY(!v.value("支出").isNull());
    // The income, left alone, keeps its stored 3000.
    QCOMPARE(v.value("收入").toDouble(), 3000.0);
    QCOMPARE(v.value("承办人").toString(), QStringLiteral("周明远 ")); // trailing blanks: one
    QVERIFY(v.value("收费用途").isNull()); // left as shown: as stored
}

void TstDiaryWindow::editWritesOnlyWhatChanged_data()
{
    QTest::addColumn<QString>("place"); // typed into 地点; empty: nothing changed

    QTest::newRow("nothing changed") << QString();
    QTest::newRow("another box changed") << QStringLiteral("法院");
}

void TstDiaryWindow::editWritesOnlyWhatChanged()
{
    QFETCH(QString, place);
    // Values as another program wrote them: a time with seconds, an amount
    // of more decimals than shown, texts without the trailing blank.
    m_db->conn().execute(db::SqlQuery(QStringLiteral("UPDATE 公务记事 SET 时间 = '14:00:45', 收入 = 3000.1234, "
                                                     "公务记事 = '庭审', 承办人 = '周明远', 收费用途 = '差旅费' "
                                                     "WHERE 记事ID = ?"),
                                      {m_seed.hearing}));
    // Read after the update, so the comparison holds the seconds, the four decimals and the texts
    // without blanks.
    const QVariantMap before = storedItem(*m_db, m_seed.hearing);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    showItem(w.get(), QStringLiteral("参加庭审"));
    press(w.get(), 5);
    if (!place.isEmpty())
        typeInto(combo(w.get(), "CboAddress"), place);
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);

    // Only 地点 may differ: a save with no change writes nothing, and otherwise it leaves the
    // unchanged columns as stored.
    QVariantMap expected = before;
    if (!place.isEmpty())
        expected.insert(QStringLiteral("地点"), place);
    QCOMPARE(storedItem(*m_db, m_seed.hearing), expected);
}

void TstDiaryWindow::failedSaveKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("asked");
    // A deleted item is found missing only after the question is answered, so two messages; a
    // refused amount comes before the question, so one.
    QTest::newRow("item deleted meanwhile") << "deleted" << "1002 该记事已不在数据库中。" << true;
    QTest::newRow("amount that is none") << "amount" << "1004 " << false;
}

void TstDiaryWindow::failedSaveKeepsWhatWasTyped()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, asked);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    showItem(w.get(), QStringLiteral("会见当事人"));
    press(w.get(), 5);
    combo(w.get(), "CboGWBT")->setEditText(QStringLiteral("改过的标题"));
    if (fault == "deleted")
        m_db->conn().execute(db::SqlQuery("DELETE FROM 公务记事 WHERE 记事ID = ?", {m_seed.visit}));
    else
        line(w.get(), "TxtIncome")->setText(QStringLiteral("12元")); // pasted, past the key filter
    // Counted after the deletion, so the save must add nothing.
    const int count = itemCount(*m_db);
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QCOMPARE(dlg->texts().size(), asked ? 2 : 1);
    QVERIFY2(dlg->lastText().startsWith(message), qPrintable(dlg->lastText()));
    QCOMPARE(itemCount(*m_db), count);
    // The changed title was stored nowhere, in no new row either.
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 公务记事 WHERE 公务标题 = '改过的标题'")).toInt(), 0);
    // Still editing, with what was typed.
    QCOMPARE(mask(w.get()), kEditing);
    QCOMPARE(combo(w.get(), "CboGWBT")->currentText(), QStringLiteral("改过的标题"));
    QVERIFY(!boundinputs::isLocked(combo(w.get(), "CboGWBT")));
}

void TstDiaryWindow::declinedAddShowsTheItemOnDisplay()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    const QVariantMap before = storedItem(*m_db, m_seed.done);
    showItem(w.get(), QStringLiteral("起草法律意见书"));
    press(w.get(), 4);
    combo(w.get(), "CboGWBT")->setEditText(QStringLiteral("新的事项"));
    combo(w.get(), "CboDSR")->setEditText(QStringLiteral("陈建国"));
    dlg->pushAnswer(ui::Answer::No);
    press(w.get(), 6);
    // Declined, the boxes go back to the item on display, locked, with the check boxes disabled.
    QCOMPARE(dlg->texts(), QStringList{confirmation(QStringLiteral("陈建国"))});
    QCOMPARE(combo(w.get(), "CboGWBT")->currentText(), QStringLiteral("起草法律意见书"));
    QCOMPARE(combo(w.get(), "CboDSR")->currentText(), QStringLiteral("远洋船务有限公司"));
    QVERIFY(check(w.get(), "ChkYWC")->isChecked());
    QVERIFY(boundinputs::isLocked(combo(w.get(), "CboGWBT")));
    QVERIFY(!check(w.get(), "ChkYWC")->isEnabled());

    // 修改 + 保存 and 删除 act on, and name, the item shown.
    press(w.get(), 5);
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QCOMPARE(dlg->lastText(), confirmation(QStringLiteral("远洋船务有限公司")));
    // The 修改 and 保存 act on the shown item, which stays as stored; nothing of the declined add was
    // stored.
    QCOMPARE(storedItem(*m_db, m_seed.done), before);
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 公务记事 WHERE 公务标题 = '新的事项'")).toInt(), 0);
    showItem(w.get(), QStringLiteral("起草法律意见书"));
    press(w.get(), 4);
    combo(w.get(), "CboGWBT")->setEditText(QStringLiteral("新的事项"));
    combo(w.get(), "CboDSR")->setEditText(QStringLiteral("陈建国"));
    dlg->pushAnswer(ui::Answer::No);
    press(w.get(), 6);
    dlg->pushAnswer(ui::Answer::No);
    // 删除 names the item on display, not the title typed for the declined add.
    press(w.get(), 7);
    QCOMPARE(dlg->lastText(), QStringLiteral("确定要删除: 起草法律意见书 的相应记录吗？"));
}

void TstDiaryWindow::adviserFlagFollowsTheChosenClient()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    QCheckBox *flag = check(w.get(), "ChkGWDW");
    showItem(w.get(), QStringLiteral("起草法律意见书")); // the adviser client's item
    QVERIFY(flag->isChecked());
    press(w.get(), 4);
    // 添加 clears the flag, as no client is chosen yet.
    QVERIFY(!flag->isChecked()); // no client chosen yet
    QComboBox *client = combo(w.get(), "CboDSR");
    const QList<QPair<QString, bool>> chosen{{QStringLiteral("远洋船务有限公司"), true},
                                             {QStringLiteral("陈建国"), false},
                                             {QStringLiteral("远洋船务有限公司"), true},
                                             {QString(), false}};
    // Each client left with Tab sets the flag: the adviser client ticks it, 陈建国 and an empty box
    // clear it, and the box stays disabled throughout.
    for (const auto &c : chosen) {
        typeOver(client, c.first);
        QTest::keyClick(client->lineEdit(), Qt::Key_Tab);
        QCOMPARE(flag->isChecked(), c.second);
        QVERIFY(!flag->isEnabled());
    }
    // Picked from the list and left.
    QTest::mouseClick(client->lineEdit(), Qt::LeftButton);
    // Entry 0 is the adviser client, 远洋船务有限公司, so a pick from the list sets the flag as typing
    // does.
    pickEntry(client, 0);
    QTest::keyClick(client->lineEdit(), Qt::Key_Tab);
    QVERIFY(flag->isChecked());
    QVERIFY(dlg->shown().isEmpty());

    // A declined add: the flag of the item on display again.
    typeOver(client, QStringLiteral("陈建国"));
    QTest::keyClick(client->lineEdit(), Qt::Key_Tab);
    QVERIFY(!flag->isChecked());
    typeOver(combo(w.get(), "CboGWBT"), QStringLiteral("调查取证"));
    dlg->pushAnswer(ui::Answer::No);
    press(w.get(), 6);
    // After a declined add the flag is the shown item's again, ticked for 起草法律意见书.
    QVERIFY(flag->isChecked());
    showItem(w.get(), QStringLiteral("会见当事人"));
    QVERIFY(!flag->isChecked());
}

// ---------------------------------------------------------------- 删除, 撤消 and the position

void TstDiaryWindow::deleteAndUndo()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    ui::TextGrid *g = grid(w.get());
    showItem(w.get(), QStringLiteral("会见当事人"));
    dlg->pushAnswer(ui::Answer::No);
    press(w.get(), 7);
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("确定要删除: 会见当事人 的相应记录吗？")});
    QCOMPARE(dlg->shown().first().icon, ui::Icon::Question);
    // 否 leaves all four stored items.
    QCOMPARE(itemCount(*m_db), 4);

    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 7);
    QCOMPARE(itemCount(*m_db), 3);
    QVERIFY(storedItem(*m_db, m_seed.visit).isEmpty());
    // Header and two items: the deleted one is gone from the list too.
    QCOMPARE(g->Rows(), 3);
    // After a deletion the first listed item becomes current.
    QCOMPARE(line(w.get(), "TxtID")->text(), g->TextMatrix(1, 2)); // the first item
    QCOMPARE(mask(w.get()), QStringLiteral("ffttttftftt"));

    // 撤消 drops what was typed; the first item is current again.
    press(w.get(), 3);
    press(w.get(), 5);
    combo(w.get(), "CboGWBT")->setEditText(QStringLiteral("不要了"));
    // Button 8, 撤消, drops the typed title and locks the boxes again, showing the first item.
    press(w.get(), 8);
    QCOMPARE(line(w.get(), "TxtID")->text(), g->TextMatrix(1, 2));
    QCOMPARE(combo(w.get(), "CboGWBT")->currentText(), g->TextMatrix(1, 3));
    QVERIFY(boundinputs::isLocked(combo(w.get(), "CboGWBT")));
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 公务记事 WHERE 公务标题 = '不要了'")).toInt(), 0);
}

void TstDiaryWindow::undoLeavesWhateverTheBoxHolds_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // The same four contents are tried while adding, button 4, and while editing, button 5.
    for (const int button : {4, 5}) {
        const char *how = button == 4 ? "adding" : "editing";
        QTest::addRow("%s, an emptied time", how) << button << "txtTime" << "";
        QTest::addRow("%s, a time that is none", how) << button << "txtTime" << "25:00";
        // 2005-2-30 does not exist.
        QTest::addRow("%s, a date that is none", how) << button << "TxtDate" << "2005-2-30";
        QTest::addRow("%s, a client no one has", how) << button << "CboDSR" << "无此客户";
    }
}

void TstDiaryWindow::undoLeavesWhateverTheBoxHolds()
{
    QFETCH(int, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    const QVariantMap before = storedItem(*m_db, m_seed.visit);
    showItem(w.get(), QStringLiteral("会见当事人"));
    press(w.get(), button);
    QWidget *e = child<QWidget>(w.get(), box);
    typeOver(e, typed);
    // The focus is still in the box; for the client that is the combo's line edit.
    QVERIFY(e->hasFocus() || combo(w.get(), "CboDSR")->lineEdit()->hasFocus());
    // The user clicks 撤消 while still in the box: no check of the box, the record is left.
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdButton8"), Qt::LeftButton);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->texts().join(QLatin1Char('/'))));
    QVERIFY(!w->IsAddingOrEditing());
    QCOMPARE(mask(w.get()), QStringLiteral("ffttttftftt"));
    QVERIFY(boundinputs::isLocked(combo(w.get(), "CboGWBT")));
    // Back to browsing, the first listed item is current.
    QCOMPARE(line(w.get(), "TxtID")->text(), grid(w.get())->TextMatrix(1, 2));
    QCOMPARE(itemCount(*m_db), 4);
    QCOMPARE(storedItem(*m_db, m_seed.visit), before);
}

void TstDiaryWindow::savesReturnToWhereModifyStarted()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    ui::TextGrid *g = grid(w.get());
    // Before any 修改 a save leaves the list on its first item.
    press(w.get(), 3);
    addItem(w.get(), *dlg, QStringLiteral("第四项"));
    QCOMPARE(line(w.get(), "TxtID")->text(), g->TextMatrix(1, 2));

    // 修改 on the third item: that position comes back after its save, and after a later add's.
    press(w.get(), 2);
    press(w.get(), 2);
    const QString third = line(w.get(), "TxtID")->text();
    press(w.get(), 5);
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QCOMPARE(line(w.get(), "TxtID")->text(), third);
    press(w.get(), 0);
    addItem(w.get(), *dlg, QStringLiteral("第五项"));
    // The later add also returns to the third row, where 修改 started.
    QCOMPARE(line(w.get(), "TxtID")->text(), g->TextMatrix(3, 2));

    // Items removed meanwhile move the edited one up the list: it comes back where it now stands.
    press(w.get(), 3);
    press(w.get(), 5);
    const QString last = line(w.get(), "TxtID")->text();
    // Deletes two other items, never the edited one.
    m_db->conn().execute(db::SqlQuery("DELETE FROM 公务记事 WHERE 记事ID IN (SELECT 记事ID FROM 公务记事 "
                                      "WHERE 记事ID <> ? AND 当事人ID <> 999 LIMIT 2)",
                                      {last.toLongLong()}));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    // Three items are left; the edited one moved up to row 3.
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(line(w.get(), "TxtID")->text(), last);
    QCOMPARE(g->TextMatrix(3, 2), last);
}

// ---------------------------------------------------------------- the boxes' checks

void TstDiaryWindow::dateAndTimeChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("staysInBox");
    QTest::addColumn<QString>("dateNumber");
    // A date writes its number to TxtYYYYMMDD; a date that does not exist or blanks bring two
    // messages and set it to 0.
    QTest::newRow("a date") << "TxtDate" << "2005-6-3" << QStringList() << false << "20050603";
    QTest::newRow("no date") << "TxtDate" << "2005-2-30" << QStringList{kDateHint, kBadDate} << true << "0";
    QTest::newRow("blanks") << "TxtDate" << " " << QStringList{kDateHint, kBadDate} << true << "0";
    // An empty date box passes and keeps the item's own date number.
    QTest::newRow("empty date passes") << "TxtDate" << "" << QStringList() << false << "20050528";
    QTest::newRow("a time") << "txtTime" << "8:05" << QStringList() << false << "20050528";
    QTest::newRow("no time") << "txtTime" << "25:00" << QStringList{kTimeHint} << true << "20050528";
    // Unlike the date box, the time box refuses an empty time.
    QTest::newRow("empty time") << "txtTime" << "" << QStringList{kTimeHint} << true << "20050528";
    // A date alone, or a date with a valid time, passes in the time box; with a time that does not
    // exist it is refused.
    QTest::newRow("a date as the time") << "txtTime" << "2005-5-8" << QStringList() << false << "20050528";
    QTest::newRow("a date with a time") << "txtTime" << "2005-5-8 18:56" << QStringList() << false << "20050528";
    QTest::newRow("a date with no time") << "txtTime" << "2005-5-8 25:00" << QStringList{kTimeHint} << true
                                         << "20050528";
}

void TstDiaryWindow::dateAndTimeChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QStringList, messages);
    QFETCH(bool, staysInBox);
    QFETCH(QString, dateNumber);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    showItem(w.get(), QStringLiteral("会见当事人"));
    press(w.get(), 5);
    QLineEdit *e = line(w.get(), box);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    typeKeys(e, text);
    QTest::keyClick(e, Qt::Key_Tab);
    QCOMPARE(dlg->texts(), messages);
    if (!messages.isEmpty())
        QCOMPARE(dlg->shown().first().title, QStringLiteral("Tamrivo"));
    QCOMPARE(e->hasFocus(), staysInBox);
    // The box keeps what was typed, passed or refused.
    QCOMPARE(e->text(), text);
    QCOMPARE(line(w.get(), "TxtYYYYMMDD")->text(), dateNumber);
}

void TstDiaryWindow::amountKeys_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("passes");
    // Only digit keys pass in the amount boxes; a point, a minus, a letter and even Backspace
    // bring the hint.
    for (const char *box : {"TxtIncome", "TxtPay"}) {
        QTest::addRow("%s 7", box) << box << int(Qt::Key_7) << true;
        QTest::addRow("%s a", box) << box << int(Qt::Key_A) << false;
        QTest::addRow("%s point", box) << box << int(Qt::Key_Period) << false;
        QTest::addRow("%s minus", box) << box << int(Qt::Key_Minus) << false;
        QTest::addRow("%s backspace", box) << box << int(Qt::Key_Backspace) << false;
    }
}

void TstDiaryWindow::amountKeys()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(bool, passes);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    // 添加 proposes "0", so a passing key makes "07" after End.
    press(w.get(), 4);
    QLineEdit *e = line(w.get(), box);
    e->setFocus();
    QTest::keyClick(e, Qt::Key_End);
    const char c = key == Qt::Key_A ? 'a' : key == Qt::Key_Period ? '.' : key == Qt::Key_Minus ? '-' : '7';
    if (key == Qt::Key_Backspace)
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClick(e, c);
    QCOMPARE(e->text(), passes ? QStringLiteral("07") : QStringLiteral("0"));
    QCOMPARE(dlg->texts(), passes ? QStringList() : QStringList{DigitKeysHint()});
    if (!passes)
        QCOMPARE(dlg->shown().first().title, QStringLiteral("Orvenda"));
}

void TstDiaryWindow::checksStandAsideWhileBrowsing()
{
    // An item without a time, whose date number was never written.
    insertDiaryItem(*m_db, m_seed.chen1, QStringLiteral("电话咨询"), {{"日期", "2005-05-27"}, {"地点", "本所"}});
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY(activate(w.get()));
    showItem(w.get(), QStringLiteral("电话咨询"));
    // The boxes' texts are taken before, to show that nothing below changes them.
    const QString shown = boxTexts(w.get());
    for (const char *name : {"TxtDate", "txtTime"}) {
        QLineEdit *e = line(w.get(), QString::fromLatin1(name));
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Tab);
        // While browsing, the date and time boxes let the focus go without any check.
        QVERIFY2(!e->hasFocus(), name);
    }
    QLineEdit *income = line(w.get(), "TxtIncome");
    income->setFocus();
    // A letter in an amount box brings no hint while browsing.
    QTest::keyClick(income, 'a');
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(boxTexts(w.get()), shown);
}

// ---------------------------------------------------------------- failures

void TstDiaryWindow::failingQueriesLeaveTheWindowUsable_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<int>("messages");
    QTest::addColumn<int>("rows");
    // Dropping the items' table fails the list, leaving the header row and two messages; dropping
    // the cases' table fails one pick list, and the list keeps its four rows.
    QTest::newRow("the list") << "公务记事" << 2 << 1;
    QTest::newRow("a pick list") << "受理案件" << 1 << 4;
}

void TstDiaryWindow::failingQueriesLeaveTheWindowUsable()
{
    QFETCH(QString, dropped);
    QFETCH(int, messages);
    QFETCH(int, rows);
    m_db->conn().execute(db::SqlQuery(QStringLiteral("DROP TABLE \"%1\"").arg(dropped)));
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    QVERIFY2(dlg->texts().size() == messages, qPrintable(dlg->texts().join(QLatin1Char('/'))));
    for (const QString &t : dlg->texts())
        QVERIFY2(t.startsWith(QStringLiteral("1008 ")) && t.contains(QStringLiteral("no such table")), qPrintable(t));
    QVERIFY(w->isVisible());
    QCOMPARE(grid(w.get())->Rows(), rows);
    // The window is still shown and browsing, with the record boxes locked.
    QVERIFY(boundinputs::isLocked(combo(w.get(), "CboGWBT")));
    // The clients were read before the failing list.
    QCOMPARE(combo(w.get(), "CboDSR")->count(), 4);
    // 添加 still works, 撤消 goes back, and button 10 closes the window.
    press(w.get(), 4);
    QCOMPARE(mask(w.get()), kEditing);
    press(w.get(), 8);
    press(w.get(), 10);
    QVERIFY(!w->isVisible());
}

LAWYER_TEST_MAIN(TstDiaryWindow)
#include "tst_diary_window.moc"
