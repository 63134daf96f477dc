// The retainer contract window: its list and totals, editing, checks, search and export.
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "common/GridExport.h"
#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "retainers/FrmFLGW.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

namespace {

// Fixed day returned by the clock that init installs. Every expected date and ymd number in these
// tests counts from it: a fee due date preset one month on reads 2005-6-28, and a receipt preset
// reads today.
const QDate kToday(2005, 5, 28);
const QString kRequired = QStringLiteral("当事人/客户名称、承办人为必填项！");
const QString kDigits = QStringLiteral("请输入0\uFF0D9的数字\uFF08半角)\n输入完毕请按“保存”命令按钮");
const QString kDateHint = QStringLiteral("请输入\u30002005-05-28\u3000格式的日期");
// The mask string a window shows while a contract is being added or edited. Tests compare mask(W)
// against it to tell editing from browsing, without reading its letters one by one.
const QString kEditing = QStringLiteral("fffffftftff");

// Builds the yes/no question that saving shows, with the client's name placed between two fixed
// texts, so a test can compare the whole message.
QString confirmation(const QString &client)
{
    return QStringLiteral("确定要将: ") + client
        + QStringLiteral(" 的法律顾问信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。");
}

// Converts a date into the yyyyMMdd number kept in the *ymd columns, e.g. 2005-5-28 gives
// 20050528. The expiry search tests build their expiry numbers with it.
qlonglong ymd(const QDate &d)
{
    return d.toString(QStringLiteral("yyyyMMdd")).toLongLong();
}

// Reads the plain text of a named multi-line box such as the remarks or co-lawyer box.
QString memoText(QWidget *w, const char *name)
{
    return child<QPlainTextEdit>(w, QString::fromLatin1(name))->toPlainText();
}

} // namespace

// Each slot is a separate Qt Test case. init gives it a fresh database, a fresh dialog script and
// the fixed clock, and cleanup undoes them. A slot ending in _data feeds rows to the slot of the
// same name without the suffix.
class TstRetainersWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listColumnsAndPanels();
    void totalsAreExact_data();
    void totalsAreExact();
    void loadFillsListsAndLocates();

    void addProposesDefaults();
    void paymentListStartsAtItsFirstEntry();
    void addSaveStoresTheTable();
    void requiredClientAndLawyer_data();
    void requiredClientAndLawyer();
    void expiryAndNullRules_data();
    void expiryAndNullRules();
    void termRefusedBeyondWholeCount_data();
    void termRefusedBeyondWholeCount();
    void declinedAddThenModifyAndDelete();
    void editOfDeletedContractWritesNothing();
    void editSavesTheSameTwice();
    void undoReturnsToRememberedContract();
    void lawyerOfOneNameKept_data();
    void lawyerOfOneNameKept();
    void unchangedFeesKeepTheirDecimals();
    void afterASearchTheEditedContractComesBack();

    void clientResolution();
    void lawyerResolution();
    void keyFiltersDatesAndPresets();
    void checksStandAsideWhileBrowsing();

    void search_data();
    void search();
    void expirySearchBoundaries_data();
    void expirySearchBoundaries();
    void searchBoxesClearEachOther();
    void exportWritesAtoS();

    void arrangement();

private:
    // Creates the window, runs its load step and only then shows it, so lists, totals and panels
    // are filled before any check runs.
    std::unique_ptr<FrmFLGW> openWindow();
    // Inserts one contract row for the given client and staff ids, plus any extra columns passed
    // in more.
    qint64 contract(qint64 client, qint64 lawyer, const QVariantMap &more = {});
    // Reads one column of the contract whose 顾问ID is id straight from the database, bypassing the
    // window.
    QVariant stored(qint64 id, const QString &column);
    // Counts all contract rows in the table, including those whose client or lawyer no longer
    // exists.
    int contracts();

    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<ui::ScopedDialogs> m_dlg;
    // Ids of the two clients and two staff members that init inserts. The tests refer to them by
    // these names.
    qint64 m_ocean = 0, m_chen = 0, m_zhou = 0, m_li = 0;
};

// The clock is set before the fixture and the window exist, so every date they derive comes from
// kToday at 9:00.
void TstRetainersWindow::init()
{
    dates::setClock([] { return QDateTime(kToday, QTime(9, 0)); });
    m_db = std::make_unique<DbFixture>();
    m_dlg = std::make_unique<ui::ScopedDialogs>();
    // The company client has a contact and a kind. The personal client has only a kind, so only
    // the company fills the contact box.
    m_ocean = m_db->insertClient(QStringLiteral("远洋船务有限公司"),
                                 {{"主要联系人", QStringLiteral("王经理")}, {"类别", QStringLiteral("企业")}});
    m_chen = m_db->insertClient(QStringLiteral("陈建国"), {{"类别", QStringLiteral("个人")}});
    m_zhou = m_db->insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    m_li = m_db->insertStaff(QStringLiteral("李明"), QStringLiteral("2"));
}

// The dialog script goes first and the database after it, and the real clock is restored so later
// code sees the actual time.
void TstRetainersWindow::cleanup()
{
    m_dlg.reset();
    m_db.reset();
    dates::resetClock();
    processDeletes();
}

std::unique_ptr<FrmFLGW> TstRetainersWindow::openWindow()
{
    auto w = std::make_unique<FrmFLGW>();
    w->Form_Load();
    showActive(w.get());
    return w;
}

// Client and lawyer are inserted after copying more, so they replace any same-named keys a caller
// put in it.
qint64 TstRetainersWindow::contract(qint64 client, qint64 lawyer, const QVariantMap &more)
{
    QVariantMap v = more;
    v.insert(QStringLiteral("当事人ID"), client);
    v.insert(QStringLiteral("承办人ID"), lawyer);
    return m_db->insertRow(QStringLiteral("常年法律顾问"), v);
}

QVariant TstRetainersWindow::stored(qint64 id, const QString &column)
{
    db::Recordset rs;
    // The id is bound as a parameter rather than pasted into the SQL text.
    rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM 常年法律顾问 WHERE 顾问ID = ?"), {id}), m_db->conn());
    return rs.value(column);
}

int TstRetainersWindow::contracts()
{
    return m_db->conn().scalar(db::SqlQuery("SELECT count(*) FROM 常年法律顾问")).toInt();
}

// ---------------------------------------------------------------- the list

void TstRetainersWindow::listColumnsAndPanels()
{
    // The ymd columns are given next to the date columns because the grid shows the numbers, not
    // the dates. The co-lawyer text carries a trailing blank as the window stores it.
    contract(m_ocean, m_zhou,
             {{"签约日期", "2005-01-31"}, {"签约日期ymd", 20050131}, {"顾问期限", 12}, {"应收顾问费", 300},
              {"实收顾问费", 200}, {"应收日期", "2005-02-28"}, {"应收日期ymd", 20050228}, {"到期日ymd", 20060131},
              {"合办律师", "李明 "}});
    // The second contract has only a due fee of 200.5, to check that a fractional fee is shown
    // without padding.
    contract(m_chen, m_li, {{"应收顾问费", 200.5}});
    // Neither a contract of a client nor one of a lawyer that is gone is listed or counted.
    contract(m_chen, 999, {{"应收顾问费", 1000}});
    // Client id 999 does not exist, just as staff id 999 above does not.
    contract(999, m_li, {{"实收顾问费", 1000}});
    auto w = openWindow();
    QWidget *W = w.get();

    QCOMPARE(W->windowTitle(), QStringLiteral("Orvenda--常年法律顾问") + FirmCaptionSuffix());
    QVERIFY(FirmCaptionSuffix().startsWith(QStringLiteral("   Kestrova律师事务所  ")));
    ui::TextGrid *g = grid(W);
    // Twenty columns in the grid, header row included. The hidden columns stay part of the grid.
    QCOMPARE(g->Cols(), 20);
    QCOMPARE(gridRow(g, 0),
             QStringList({"ID", "客户名称", "类别", "主要联系人", "顾问ID", "签约日期", "顾问期限", "应收顾问费",
                          "实收顾问费", "应收日期", "实收日期", "支付方式", "备注", "应收日期", "实收日期", "签约日期",
                          "承办人ID", "承办人", "到期日", "合办律师"}));
    // One header row plus the two contracts whose client and lawyer both exist. The two with id
    // 999 are left out.
    QCOMPARE(g->Rows(), 3);
    const QStringList first = gridRow(g, 1);
    // Column 0 holds the client's id. Two contracts of one client therefore share it, which is why
    // a contract is located through column 4.
    QCOMPARE(first.at(0), QString::number(m_ocean)); // the client's number, not a row number
    QCOMPARE(first.at(1), QStringLiteral("远洋船务有限公司"));
    QCOMPARE(first.at(7), QStringLiteral("300"));
    // Columns 13 to 15 show the stored ymd numbers. Column 14 is empty because no receipt date was
    // given.
    QCOMPARE(first.at(13), QStringLiteral("20050228"));
    QCOMPARE(first.at(14), QString());
    QCOMPARE(first.at(15), QStringLiteral("20050131"));
    QCOMPARE(first.at(17), QStringLiteral("周明远"));
    QCOMPARE(first.at(18), QStringLiteral("20060131"));
    QCOMPARE(gridRow(g, 2).at(7), QStringLiteral("200.5"));

    // Visible columns take their share of the width; the hidden ones almost none.
    const double gridTw = g->colWidthTwips(1) / 0.22;
    // Column 1 is taken to be 22% of the grid, so dividing its width by 0.22 gives the grid's
    // width. Column 18 must then be 11% of it, within 2 twips.
    QVERIFY(qAbs(g->colWidthTwips(18) - gridTw * 0.11) < 2);
    // Each of these columns must be under 5 twips wide, in effect hidden. The failing column's
    // index is printed.
    for (int c : {4, 5, 6, 9, 10, 12, 16})
        QVERIFY2(g->colWidthTwips(c) < 5, qPrintable(QString::number(c)));

    // Today is shown without leading zeros.
    QCOMPARE(panel(W, 1), QStringLiteral("2005-5-28"));
    // Two counted contracts. The ones with a missing client or lawyer are left out of the count.
    QCOMPARE(panel(W, 2), QStringLiteral("共：2 条记录"));
    // The due total is 300 + 200.5 = 500.5. The received total is 200, because the 1000 on the
    // orphan contract is not added.
    QCOMPARE(panel(W, 3), QStringLiteral("应收费合计：500.5 元"));
    QCOMPARE(panel(W, 4), QStringLiteral("实收费合计：200 元"));
    // The mask while browsing a non-empty list.
    QCOMPARE(mask(W), QStringLiteral("ffttttftftt"));
    // The current contract in the boxes, locked.
    QCOMPARE(combo(W, "CboDSR")->currentText(), QStringLiteral("远洋船务有限公司"));
    QCOMPARE(line(W, "TxtQYRQ")->text(), QStringLiteral("2005-1-31"));
    // The due fee is displayed with the currency sign and two decimals, even though 300 is stored.
    QCOMPARE(line(W, "TxtYSGWF")->text(), QStringLiteral("￥300.00"));
    QCOMPARE(combo(W, "CboGWQX")->currentText(), QStringLiteral("12"));
    QCOMPARE(combo(W, "CboCBR")->currentText(), QStringLiteral("周明远"));
    QVERIFY(boundinputs::isLocked(combo(W, "CboDSR")));
    QVERIFY(boundinputs::isLocked(line(W, "TxtZYLXR")));
    // Loading must not show any message box.
    QVERIFY(m_dlg->get().shown().isEmpty());
}

void TstRetainersWindow::totalsAreExact_data()
{
    QTest::addColumn<QVariantList>("due");
    QTest::addColumn<QVariantList>("received");
    QTest::addColumn<QString>("panel3");
    QTest::addColumn<QString>("panel4");
    // No contracts at all: both totals read 0 and the count reads 0.
    QTest::newRow("no contract") << QVariantList{} << QVariantList{} << "应收费合计：0 元" << "实收费合计：0 元";
    // A null fee counts as nothing, so the due total is 300 and the received total 0.
    QTest::newRow("an empty fee adds nothing")
        << QVariantList{300, QVariant()} << QVariantList{QVariant(), QVariant()} << "应收费合计：300 元"
        << "实收费合计：0 元";
    // Single precision would show 1.677722E+07 and lose the cents.
    QTest::newRow("large fees to the cent")
        << QVariantList{16777217.01, 0.02} << QVariantList{99999999.99, 0.01} << "应收费合计：16777217.03 元"
        << "实收费合计：100000000 元";
}

void TstRetainersWindow::totalsAreExact()
{
    QFETCH(QVariantList, due);
    QFETCH(QVariantList, received);
    // One contract per entry of due, paired with the received fee at the same index. Both lists in
    // each row have the same length.
    for (int i = 0; i < due.size(); ++i)
        contract(m_ocean, m_zhou, {{"应收顾问费", due.at(i)}, {"实收顾问费", received.at(i)}});
    auto w = openWindow();
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：%1 条记录").arg(due.size()));
    QTEST(panel(w.get(), 3), "panel3");
    QTEST(panel(w.get(), 4), "panel4");
    // With an empty list the mask differs from the browsing mask of a filled list.
    if (due.isEmpty())
        QCOMPARE(mask(w.get()), QStringLiteral("fffftffffft"));
}

void TstRetainersWindow::loadFillsListsAndLocates()
{
    // A client row without a name must appear in neither client list.
    m_db->insertRow(QStringLiteral("客户通讯录"), {{"类别", QStringLiteral("企业")}}); // a client without a name
    const qint64 first = contract(m_ocean, m_zhou, {{"备注", "第一份 "}});
    contract(m_chen, m_zhou);
    const qint64 second = contract(m_ocean, m_li, {{"备注", "第二份 "}});
    auto w = openWindow();
    QWidget *W = w.get();

    for (const char *name : {"CboDSR", "CboDSRf"}) {
        QComboBox *c = combo(W, name);
        // Both the editing and the search client lists carry the client id as item data, e.g. item
        // 1 holds the personal client's id.
        QCOMPARE(comboItems(c), QStringList({"远洋船务有限公司", "陈建国"}));
        QCOMPARE(c->itemData(1).toLongLong(), m_chen);
    }
    for (const char *name : {"CboCBR", "CboCBRf"}) {
        QComboBox *c = combo(W, name);
        // The first staff entry comes from the fixture itself, not from init. The inserted lawyers
        // follow in insertion order.
        QCOMPARE(comboItems(c), QStringList({"管理员", "周明远", "李明"}));
        QCOMPARE(c->itemData(2).toLongLong(), m_li);
    }
    QCOMPARE(comboItems(combo(W, "CboKind")), QStringList({"企业", "个人"}));
    // The term list is a fixed preset in this order, not sorted.
    QCOMPARE(comboItems(combo(W, "CboGWQX")), QStringList({"12", "24", "6"}));
    QCOMPARE(comboItems(combo(W, "CboZFFS")), QStringList({"年付", "半年", "多次", "一次"}));
    QCOMPARE(comboItems(combo(W, "CboDays")), QStringList({"15", "30"}));
    // Neither the day count nor the search client box has a current entry after loading.
    QCOMPARE(combo(W, "CboDays")->currentText(), QString());
    QCOMPARE(combo(W, "CboDSRf")->currentText(), QString());

    // Two contracts of one client are told apart by the contract's number.
    ui::TextGrid *g = grid(W);
    int row = -1;
    // Scans the data rows for the second contract's id in column 4. Column 0 would match both
    // contracts of the company client.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 4) == QString::number(second))
            row = r;
    QVERIFY(row > 0);
    // Double-clicking the row must load exactly that contract into the boxes, including its
    // remarks and its other lawyer.
    doubleClickRow(g, row);
    QCOMPARE(line(W, "TxtID")->text(), QString::number(second));
    QCOMPARE(memoText(W, "TxtMemo"), QStringLiteral("第二份 "));
    QCOMPARE(combo(W, "CboCBR")->currentText(), QStringLiteral("李明"));
    QVERIFY(first != second);
}

// ---------------------------------------------------------------- 添加 and 保存

void TstRetainersWindow::addProposesDefaults()
{
    // The existing contract's term of 24 and its texts must not carry over into the new one.
    contract(m_ocean, m_zhou, {{"顾问期限", 24}, {"应收顾问费", 100}, {"支付方式", "年付 "}, {"合办律师", "李明 "}});
    auto w = openWindow();
    QWidget *W = w.get();
    // Button 4 starts adding a contract.
    press(W, 4);
    QCOMPARE(mask(W), kEditing);
    QCOMPARE(line(W, "TxtQYRQ")->text(), QStringLiteral("2005-5-28"));
    // A new contract proposes a 12-month term and today's signing date, whatever the shown
    // contract had.
    QCOMPARE(combo(W, "CboGWQX")->currentText(), QStringLiteral("12"));
    QCOMPARE(memoText(W, "TxtMemo"), QStringLiteral("备注"));
    for (const char *name : {"CboDSR", "CboKind", "CboZFFS", "CboCBR"})
        QVERIFY2(combo(W, name)->currentText().isEmpty(), name);
    for (const char *name : {"TxtZYLXR", "TxtYSGWF", "TxtSSGWF", "TxtYSRQ", "TxtSSRQ", "TxtGuestID", "TxtCBRid"})
        QVERIFY2(line(W, name)->text().isEmpty(), name);
    QCOMPARE(memoText(W, "TxtHBLS"), QString());
    QVERIFY(!boundinputs::isLocked(combo(W, "CboDSR")));
    // The client box is unlocked and receives the focus. Its embedded line edit may be the widget
    // that actually holds it.
    QVERIFY(combo(W, "CboDSR")->hasFocus() || combo(W, "CboDSR")->lineEdit()->hasFocus());
}

void TstRetainersWindow::paymentListStartsAtItsFirstEntry()
{
    // No entry of the payment list is current: the down arrow offers the first.
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 4);
    QComboBox *payment = combo(W, "CboZFFS");
    payment->setFocus();
    // Down from no current entry must land on index 0 rather than skip past it.
    QTest::keyClick(payment, Qt::Key_Down);
    QCOMPARE(payment->currentText(), QStringLiteral("年付"));
}

void TstRetainersWindow::addSaveStoresTheTable()
{
    const qint64 old = contract(m_chen, m_zhou);
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 4);
    // Choosing an existing client fills the contact and the kind, both with one trailing blank.
    typeInto(combo(W, "CboDSR"), QStringLiteral("远洋船务有限公司"));
    QCOMPARE(line(W, "TxtZYLXR")->text(), QStringLiteral("王经理 "));
    QCOMPARE(combo(W, "CboKind")->currentText(), QStringLiteral("企业 "));
    typeInto(combo(W, "CboCBR"), QStringLiteral("李明"));
    typeInto(line(W, "TxtQYRQ"), QStringLiteral("2005-1-31"));
    // A term of 1 month. With a signing date of 2005-1-31 this tests clamping to the month's end.
    typeInto(combo(W, "CboGWQX"), QStringLiteral("1"));
    typeInto(combo(W, "CboZFFS"), QStringLiteral("年付  "));
    typeInto(child<QPlainTextEdit>(W, "TxtHBLS"), QStringLiteral("张三,李四"));
    // 2^24 + 1, the first whole number a single-precision float cannot hold, so the stored value
    // shows whether double precision was kept.
    typeInto(line(W, "TxtSSGWF"), QStringLiteral("16777217"));
    // Leaving the received fee presets its date with today.
    QCOMPARE(line(W, "TxtSSRQ")->text(), QStringLiteral("2005-5-28")); // the receipt is dated today
    QVERIFY(m_dlg->get().shown().isEmpty());
    // Queues Yes as the answer to the next question, which is the save's confirmation.
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);

    // Exactly one dialog: the confirmation, with Yes/No buttons and a question icon.
    QCOMPARE(m_dlg->get().shown().size(), 1);
    const auto &q = m_dlg->get().shown().first();
    QCOMPARE(q.text, confirmation(QStringLiteral("远洋船务有限公司")));
    QCOMPARE(q.buttons, ui::Buttons::YesNo);
    QCOMPARE(q.icon, ui::Icon::Question);
    QCOMPARE(contracts(), 2);
    // The new contract has the highest id, different from the one inserted first.
    const qint64 id = m_db->conn().scalar(db::SqlQuery("SELECT max(顾问ID) FROM 常年法律顾问")).toLongLong();
    QVERIFY(id != old);
    // Expected values: 2005-1-31 plus 1 month clamps to 20050228; the untouched due fee is stored
    // as 0; the empty due date is null; trimmed texts are stored with one trailing blank, e.g. "年付
    // " becomes "年付 ".
    const QList<QPair<QString, QVariant>> expected{
        {"当事人ID", m_ocean},       {"签约日期", QDate(2005, 1, 31)}, {"签约日期ymd", 20050131},
        {"顾问期限", 1},             {"到期日ymd", 20050228},          {"应收顾问费", 0.0},
        {"实收顾问费", 16777217.0},  {"应收日期", QVariant()},         {"应收日期ymd", QVariant()},
        {"实收日期", kToday},        {"实收日期ymd", 20050528},        {"支付方式", "年付 "},
        {"承办人ID", m_li},          {"合办律师", "张三,李四 "},       {"备注", "备注 "},
    };
    for (const auto &e : expected) {
        const QVariant v = stored(id, e.first);
        if (!e.second.isValid())
            QVERIFY2(v.isNull() || !v.isValid(), qPrintable(e.first));
        else
            QVERIFY2(v == e.second || v.toString() == e.second.toString() || v.toDouble() == e.second.toDouble(),
                     qPrintable(e.first + QLatin1String(": ") + v.toString()));
    }
    // The list is refilled and the window browses again.
    QCOMPARE(panel(W, 2), QStringLiteral("共：2 条记录"));
    // The total is read from the refilled list, so it shows the new receipt of 16777217.
    QCOMPARE(panel(W, 4), QStringLiteral("实收费合计：16777217 元"));
    QVERIFY(boundinputs::isLocked(combo(W, "CboDSR")));
    QCOMPARE(mask(W), QStringLiteral("ffttttftftt"));
}

void TstRetainersWindow::requiredClientAndLawyer_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("lawyer");
    QTest::newRow("no client") << "" << "周明远";
    QTest::newRow("client of blanks") << "   " << "周明远";
    QTest::newRow("no lawyer") << "陈建国" << "";
    QTest::newRow("lawyer of blanks") << "陈建国" << "  ";
    QTest::newRow("lawyer not on the staff") << "陈建国" << "王五";
}

void TstRetainersWindow::requiredClientAndLawyer()
{
    QFETCH(QString, client);
    QFETCH(QString, lawyer);
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 4);
    typeInto(combo(W, "CboDSR"), client);
    // false leaves the focus in the lawyer box, so its own check runs only once the click moves
    // the focus. The required-field message is therefore read as the last one shown.
    typeInto(combo(W, "CboCBR"), lawyer, false);
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    // A real mouse click, unlike press, moves the focus away from the lawyer box first.
    QTest::mouseClick(child<QPushButton>(W, "CmdButton6"), Qt::LeftButton);

    // Nothing is written, and the window stays in editing with the focus back on the client box.
    QCOMPARE(contracts(), 0);
    const auto &shown = m_dlg->get().shown();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown.last().text, kRequired);
    QCOMPARE(shown.last().title, QStringLiteral("Tamrivo"));
    QCOMPARE(mask(W), kEditing);
    QVERIFY(combo(W, "CboDSR")->hasFocus() || combo(W, "CboDSR")->lineEdit()->hasFocus());
}

void TstRetainersWindow::expiryAndNullRules_data()
{
    // An edited contract starts as signed 2005-1-1 for 12 months (expiry 2006-1-1), fees 300 and 200.
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("signedOn");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("due");
    QTest::addColumn<QVariant>("signedYmd");
    QTest::addColumn<QVariant>("termStored");
    QTest::addColumn<QVariant>("expiry");
    QTest::addColumn<QVariant>("dueStored");
    // An invalid QVariant in the columns below means the stored value must be null.
    const QVariant null;
    // 2005-1-31 plus 1 month clamps to 2005-2-28. The empty due fee is stored as 0 when adding.
    QTest::newRow("add: month end clamps") << false << "2005-1-31" << "1" << "" << QVariant(20050131) << QVariant(1)
                                           << QVariant(20050228) << QVariant(0);
    QTest::newRow("add: a year on") << false << "2005-05-28" << "12" << "300" << QVariant(20050528) << QVariant(12)
                                    << QVariant(20060528) << QVariant(300);
    // 2004-2-29 plus 12 months has no 29th, so the expiry becomes 20050228.
    QTest::newRow("add: leap day") << false << "2004-2-29" << "12" << "" << QVariant(20040229) << QVariant(12)
                                   << QVariant(20050228) << QVariant(0);
    // A term without a signing date keeps the term but stores no expiry.
    QTest::newRow("add: term without a signing date") << false << "" << "12" << "" << null << QVariant(12) << null
                                                      << QVariant(0);
    QTest::newRow("add: no term") << false << "2005-5-28" << "" << "" << QVariant(20050528) << null << null
                                  << QVariant(0);
    // 2005-1-1 plus 24 months gives an expiry of 20070101.
    QTest::newRow("edit: term changed") << true << "2005-1-1" << "24" << "300" << QVariant(20050101) << QVariant(24)
                                        << QVariant(20070101) << QVariant(300);
    QTest::newRow("edit: term emptied") << true << "2005-1-1" << "" << "300" << QVariant(20050101) << null << null
                                        << QVariant(300);
    QTest::newRow("edit: signing date emptied") << true << "" << "12" << "300" << null << QVariant(12) << null
                                                << QVariant(300);
    // When editing, an emptied due fee is stored as null, while adding stores 0.
    QTest::newRow("edit: fee emptied") << true << "2005-1-1" << "12" << "" << QVariant(20050101) << QVariant(12)
                                       << QVariant(20060101) << null;
}

void TstRetainersWindow::expiryAndNullRules()
{
    QFETCH(bool, editing);
    QFETCH(QString, signedOn);
    QFETCH(QString, term);
    QFETCH(QString, due);
    const qint64 existing =
        contract(m_chen, m_zhou,
                 {{"签约日期", "2005-01-01"}, {"签约日期ymd", 20050101}, {"顾问期限", 12}, {"到期日ymd", 20060101},
                  {"应收顾问费", 300}, {"实收顾问费", 200}});
    auto w = openWindow();
    QWidget *W = w.get();
    // Button 5 edits the contract on display, button 4 adds one.
    press(W, editing ? 5 : 4);
    if (!editing) {
        typeInto(combo(W, "CboDSR"), QStringLiteral("陈建国"));
        typeInto(combo(W, "CboCBR"), QStringLiteral("周明远"));
    }
    // An empty string clears the box and leaves it, so the blank value is what gets saved.
    typeInto(line(W, "TxtQYRQ"), signedOn);
    typeInto(combo(W, "CboGWQX"), term);
    typeInto(line(W, "TxtYSGWF"), due);
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);
    QVERIFY(mask(W) != kEditing); // browsing again

    const qint64 id = editing ? existing
                              : m_db->conn().scalar(db::SqlQuery("SELECT max(顾问ID) FROM 常年法律顾问")).toLongLong();
    QCOMPARE(contracts(), editing ? 1 : 2);
    // Compares numerically, so an integer 12 and a stored 12.0 both match.
    auto same = [&](const char *column, const QVariant &expected) {
        const QVariant v = stored(id, QString::fromUtf8(column));
        if (!expected.isValid())
            QVERIFY2(v.isNull() || !v.isValid(), column);
        else
            QVERIFY2(v.toDouble() == expected.toDouble(), qPrintable(QString::fromUtf8(column) + ": " + v.toString()));
    };
    QFETCH(QVariant, signedYmd);
    QFETCH(QVariant, termStored);
    QFETCH(QVariant, expiry);
    QFETCH(QVariant, dueStored);
    same("签约日期ymd", signedYmd);
    // The signing date column is null exactly when its ymd number is expected to be null.
    QCOMPARE(stored(id, QStringLiteral("签约日期")).isNull(), !signedYmd.isValid());
    same("顾问期限", termStored);
    same("到期日ymd", expiry);
    same("应收顾问费", dueStored);
    // The received fee was left as it was shown.
    same("实收顾问费", editing ? QVariant(200) : QVariant(0));
}

void TstRetainersWindow::termRefusedBeyondWholeCount_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("signedOn");
    QTest::addColumn<QString>("pasted");
    // 40000 is above 32767, the largest signed 16-bit value.
    QTest::newRow("term above 32767") << "CboGWQX" << "顾问期限" << "" << "40000";
    // A decimal term is refused just as words are.
    QTest::newRow("term with decimals") << "CboGWQX" << "顾问期限" << "" << "12.5";
    QTest::newRow("term in words") << "CboGWQX" << "顾问期限" << "" << "一年";
    // 9999-6-1 plus 12 months would be 10000-6-1, a date past the year 9999.
    QTest::newRow("term past the year 9999") << "CboGWQX" << "顾问期限" << "9999-6-1" << "12";
    // The fee boxes' refusal, which the term's follows.
    QTest::newRow("fee in words") << "TxtYSGWF" << "应收顾问费" << "" << "三百";
}

void TstRetainersWindow::termRefusedBeyondWholeCount()
{
    QFETCH(QString, box);
    QFETCH(QString, column);
    QFETCH(QString, signedOn);
    QFETCH(QString, pasted);
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 4);
    typeInto(combo(W, "CboDSR"), QStringLiteral("陈建国"));
    typeInto(combo(W, "CboCBR"), QStringLiteral("周明远"));
    typeInto(line(W, "TxtQYRQ"), signedOn);
    // Pasted text passes no key filter.
    QWidget *refused = child<QWidget>(W, box);
    // Pasting puts the text straight into the box, bypassing the key filter that typing goes
    // through.
    pasteOver(refused, pasted);
    // Earlier messages are dropped so that only what the save shows is compared.
    m_dlg->get().clear();
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);
    // Said as a value that does not fit its column, naming the box.
    QCOMPARE(m_dlg->get().texts(), QStringList{QStringLiteral("1004 字段“%1”的值“%2”类型不符。").arg(column, pasted)});
    // The error carries the application's own title.
    QCOMPARE(m_dlg->get().shown().first().title, ui::appTitle());
    QCOMPARE(contracts(), 0);
    QCOMPARE(mask(W), kEditing);
    // A refused term puts the focus back in the term box.
    if (box == u"CboGWQX")
        QVERIFY(combo(W, "CboGWQX")->hasFocus());
    // The largest-term check runs only for term rows without a signing date.
    if (!signedOn.isEmpty() || box != u"CboGWQX")
        return;

    // The largest term still has an expiry.
    m_dlg->get().clear();
    // 32767 months is 2730 years and 7 months. From 2005-1-1 that gives 4735-8-1, i.e. 47350801.
    pasteOver(combo(W, "CboGWQX"), QStringLiteral("32767"));
    typeInto(line(W, "TxtQYRQ"), QStringLiteral("2005-1-1"));
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);
    QCOMPARE(contracts(), 1);
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT 到期日ymd FROM 常年法律顾问")).toLongLong(), 47350801LL);
}

void TstRetainersWindow::declinedAddThenModifyAndDelete()
{
    const qint64 shown = contract(m_ocean, m_zhou, {{"备注", "原合同 "}});
    const qint64 other = contract(m_chen, m_li);
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 4);
    typeInto(combo(W, "CboDSR"), QStringLiteral("陈建国"));
    typeInto(combo(W, "CboCBR"), QStringLiteral("李明"));
    typeInto(child<QPlainTextEdit>(W, "TxtMemo"), QStringLiteral("新备注"));
    // Declines the save's confirmation.
    m_dlg->get().pushAnswer(ui::Answer::No);
    press(W, 6);

    // Nothing written; the typed values stay in view, locked.
    QCOMPARE(contracts(), 2);
    QCOMPARE(combo(W, "CboDSR")->currentText(), QStringLiteral("陈建国"));
    QCOMPARE(memoText(W, "TxtMemo"), QStringLiteral("新备注"));
    QVERIFY(boundinputs::isLocked(combo(W, "CboDSR")));
    QCOMPARE(mask(W), QStringLiteral("ffttttftftt"));

    // 修改 edits the contract on display, from what is stored.
    press(W, 5);
    QCOMPARE(combo(W, "CboDSR")->currentText(), QStringLiteral("远洋船务有限公司"));
    QCOMPARE(memoText(W, "TxtMemo"), QStringLiteral("原合同 "));
    // Button 8 drops the edit and returns to browsing.
    press(W, 8);

    // 删除 after a declined add names and deletes the contract on display.
    press(W, 4);
    typeInto(combo(W, "CboDSR"), QStringLiteral("陈建国"));
    typeInto(combo(W, "CboCBR"), QStringLiteral("李明"));
    m_dlg->get().clear();
    // A second add is declined again, leaving the typed client in view.
    m_dlg->get().pushAnswer(ui::Answer::No);
    press(W, 6);
    m_dlg->get().clear();
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    // Button 7 deletes. The question names the company client, whose contract is on display, not
    // the declined one.
    press(W, 7);
    QCOMPARE(m_dlg->get().texts(), QStringList{QStringLiteral("确定要删除: 远洋船务有限公司 的相应记录吗？")});
    // group_concat lists every id left in the table. Only the other contract's id must remain.
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT group_concat(顾问ID) FROM 常年法律顾问")).toString(),
             QString::number(other));
    QVERIFY(shown != other);
    // Only the contract: its client stays.
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT count(*) FROM 客户通讯录")).toInt(), 2);

    // 否 deletes nothing.
    m_dlg->get().clear();
    // No answer is queued for this question, and the count staying at one shows that nothing was
    // deleted.
    press(W, 7);
    QCOMPARE(contracts(), 1);
    // The mask after the delete differs from the one shown while browsing two contracts.
    QCOMPARE(mask(W), QStringLiteral("ffffttftfft"));
}

void TstRetainersWindow::editOfDeletedContractWritesNothing()
{
    const qint64 id = contract(m_ocean, m_zhou);
    contract(m_chen, m_zhou);
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 5);
    typeInto(child<QPlainTextEdit>(W, "TxtMemo"), QStringLiteral("改"));
    // The row is removed behind the window's back, between starting the edit and saving it.
    m_db->conn().execute(db::SqlQuery("DELETE FROM 常年法律顾问 WHERE 顾问ID = ?", {id}));
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);
    // Two dialogs: the confirmation, then the error.
    QCOMPARE(m_dlg->get().shown().size(), 2);
    const QString error = m_dlg->get().shown().last().text;
    // The error starts with a number and must match the whole pattern.
    QVERIFY2(error.contains(QRegularExpression(QStringLiteral("^\\d+ 该法律顾问合同已不在数据库中。$"))), qPrintable(error));
    QCOMPARE(contracts(), 1);
    QCOMPARE(mask(W), kEditing);
    // The typed remark stays in the box so the user can still act on it.
    QCOMPARE(memoText(W, "TxtMemo"), QStringLiteral("改"));
}

void TstRetainersWindow::editSavesTheSameTwice()
{
    // Trailing blanks and texts without a blank test that unchanged values are not trimmed and
    // padded again.
    const qint64 id = contract(m_ocean, m_zhou, {{"备注", "按年付款   "}, {"支付方式", "年付"}, {"合办律师", "李明"},
                                                 {"应收顾问费", 123456.78}});
    auto w = openWindow();
    // Two rounds, so that a second save of values read back after the first also leaves them as
    // they were.
    for (int i = 0; i < 2; ++i) {
        press(w.get(), 5);
        m_dlg->get().pushAnswer(ui::Answer::Yes);
        press(w.get(), 6);
        // Texts left as shown stay as stored: nothing changed, nothing written.
        QCOMPARE(stored(id, QStringLiteral("备注")).toString(), QStringLiteral("按年付款   "));
        QCOMPARE(stored(id, QStringLiteral("支付方式")).toString(), QStringLiteral("年付"));
        QCOMPARE(stored(id, QStringLiteral("合办律师")).toString(), QStringLiteral("李明"));
        // The display form "￥123,456.78" reads back as the stored amount.
        QCOMPARE(stored(id, QStringLiteral("应收顾问费")).toDouble(), 123456.78);
        // The client's details are never written.
        QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT 主要联系人 FROM 客户通讯录 WHERE 客户名称ID = ?", {m_ocean}))
                     .toString(),
                 QStringLiteral("王经理"));
    }
}

void TstRetainersWindow::undoReturnsToRememberedContract()
{
    for (int i = 0; i < 3; ++i)
        contract(m_ocean, m_zhou, {{"备注", QStringLiteral("第%1份").arg(i + 1)}});
    auto w = openWindow();
    QWidget *W = w.get();
    // Button 2 moves to another contract, the one the undo must come back to.
    press(W, 2);
    press(W, 5);
    typeInto(child<QPlainTextEdit>(W, "TxtMemo"), QStringLiteral("不要了"));
    press(W, 8);
    QCOMPARE(memoText(W, "TxtMemo"), QStringLiteral("第2份"));
    // After the undo the window browses, with the mask shown here and the remarks locked.
    QCOMPARE(mask(W), QStringLiteral("ttttttftftt"));
    QVERIFY(boundinputs::isLocked(child<QPlainTextEdit>(W, "TxtMemo")));
}

void TstRetainersWindow::lawyerOfOneNameKept_data()
{
    QTest::addColumn<QString>("step"); // "": the lawyer box untouched; "Tab": left as shown; "#n": entry n picked
    QTest::addColumn<bool>("second");  // the contract stays with the second 周明远
    QTest::newRow("untouched") << "" << true;
    QTest::newRow("left as shown") << "Tab" << true;
    QTest::newRow("the other picked") << "#1" << false;
}

void TstRetainersWindow::lawyerOfOneNameKept()
{
    QFETCH(QString, step);
    QFETCH(bool, second);
    // A third staff member with the same name as the first lawyer, so the lawyer list shows the
    // name twice.
    const qint64 zhou2 = m_db->insertStaff(QStringLiteral("周明远"), QStringLiteral("3"));
    const qint64 id = contract(m_chen, zhou2, {{"备注", "原备注"}});
    auto w = openWindow();
    QWidget *W = w.get();
    QCOMPARE(comboItems(combo(W, "CboCBR")), (QStringList{"管理员", "周明远", "李明", "周明远"}));
    press(W, 5);
    QComboBox *lawyer = combo(W, "CboCBR");
    // Rows with a step give the lawyer box the focus. A "#n" row picks entry n, and Tab then
    // leaves the box either way.
    if (!step.isEmpty()) {
        lawyer->setFocus();
        if (step.startsWith(QLatin1Char('#')))
            pickEntry(lawyer, step.mid(1).toInt());
        QTest::keyClick(lawyer, Qt::Key_Tab);
    }
    typeInto(child<QPlainTextEdit>(W, "TxtMemo"), QStringLiteral("改过"));
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);
    QCOMPARE(m_dlg->get().texts(), QStringList{confirmation(QStringLiteral("陈建国"))});
    // Untouched or left as shown keeps the second same-named lawyer, so an unchanged name is not
    // looked up again.
    QCOMPARE(stored(id, QStringLiteral("承办人ID")).toLongLong(), second ? zhou2 : m_zhou);
    // The changed remark is stored with one trailing blank.
    QCOMPARE(stored(id, QStringLiteral("备注")).toString(), QStringLiteral("改过 "));
}

void TstRetainersWindow::unchangedFeesKeepTheirDecimals()
{
    // Values with more decimals than the boxes show. 500.125 is displayed rounded to ￥500.13.
    const qint64 id = contract(m_ocean, m_zhou, {{"应收顾问费", 500.125}, {"实收顾问费", 200.0049}});
    auto w = openWindow();
    QWidget *W = w.get();
    QCOMPARE(line(W, "TxtYSGWF")->text(), QStringLiteral("￥500.13"));
    // An edit of the remarks leaves both fees as stored.
    press(W, 5);
    typeInto(child<QPlainTextEdit>(W, "TxtMemo"), QStringLiteral("续签"));
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);
    // Both unchanged fees keep every stored decimal rather than the rounded value shown.
    QCOMPARE(stored(id, QStringLiteral("应收顾问费")).toDouble(), 500.125);
    QCOMPARE(stored(id, QStringLiteral("实收顾问费")).toDouble(), 200.0049);
    // A fee typed anew is stored as typed.
    press(W, 5);
    typeInto(line(W, "TxtSSGWF"), QStringLiteral("600"));
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);
    QCOMPARE(stored(id, QStringLiteral("实收顾问费")).toDouble(), 600.0);
    QCOMPARE(stored(id, QStringLiteral("应收顾问费")).toDouble(), 500.125);
}

void TstRetainersWindow::afterASearchTheEditedContractComesBack()
{
    contract(m_ocean, m_zhou, {{"备注", "甲"}});
    contract(m_ocean, m_zhou, {{"备注", "乙"}});
    contract(m_chen, m_li, {{"备注", "丙"}});
    const qint64 fourth = contract(m_chen, m_li, {{"备注", "丁"}});
    auto w = openWindow();
    QWidget *W = w.get();
    // Opens the search frame, enters 李 in the lawyer search box, runs the search, then presses
    // button 3.
    auto search = [&] {
        press(W, 9);
        typeInto(combo(W, "CboCBRf"), QStringLiteral("李"), false);
        QTest::mouseClick(child<QPushButton>(W, "CmdSQL"), Qt::LeftButton);
        press(W, 3);
    };
    // The whole list comes back standing on the contract edited in the search's list.
    search();
    // The search lists only the two contracts of the matching lawyer, and the fourth contract is
    // current.
    QCOMPARE(gridColumn(grid(W), 12), (QStringList{"丙", "丁"}));
    QCOMPARE(line(W, "TxtID")->text(), QString::number(fourth));
    press(W, 5);
    typeInto(child<QPlainTextEdit>(W, "TxtMemo"), QStringLiteral("丁改"));
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);
    // Header plus all four contracts: the full list is back after saving.
    QCOMPARE(grid(W)->Rows(), 5);
    QCOMPARE(line(W, "TxtID")->text(), QString::number(fourth));
    QCOMPARE(memoText(W, "TxtMemo"), QStringLiteral("丁改 "));
    // The browsing mask that goes with the fourth contract being current.
    QCOMPARE(mask(W), QStringLiteral("ttffttftftt"));
    // So does 撤消.
    search();
    QCOMPARE(line(W, "TxtID")->text(), QString::number(fourth));
    press(W, 5);
    typeInto(child<QPlainTextEdit>(W, "TxtMemo"), QStringLiteral("不要了"));
    // The undo also reloads the full list and keeps the contract, showing the remark saved
    // earlier.
    press(W, 8);
    QCOMPARE(grid(W)->Rows(), 5);
    QCOMPARE(line(W, "TxtID")->text(), QString::number(fourth));
    QCOMPARE(memoText(W, "TxtMemo"), QStringLiteral("丁改 "));
}

// ---------------------------------------------------------------- checks of the boxes

void TstRetainersWindow::clientResolution()
{
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 4);
    QComboBox *client = combo(W, "CboDSR");
    // Quotes of both kinds in the name make sure the lookup and the insert handle them within SQL.
    const QString name = QStringLiteral("O'Neil \"海\"公司");

    // Declined: the focus stays and nothing is written.
    typeInto(client, name);
    QCOMPARE(m_dlg->get().texts(),
             QStringList{QStringLiteral("在当事人(客户名称)信息表中没有找到：“") + name
                         + QStringLiteral("”的相关信息。\n如果是新的客户(当事人)名称，\n"
                                          "选择“是”将当事人内容添加到当事人信息表中\n选择“否”重新输入正确的当事人名称。\n"
                                          "请尽量在“客户信息”窗口中填写当事人的详细资料!")});
    QVERIFY(client->hasFocus() || client->lineEdit()->hasFocus());
    // Only the two clients from init exist.
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT count(*) FROM 客户通讯录")).toInt(), 2);

    // Accepted: a client row holding only the name, its details shown as one blank each.
    m_dlg->get().clear();
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    // Leaving again asks once more, and the queued Yes now adds the client.
    QTest::keyClick(client, Qt::Key_Tab);
    // The question and the notice that the client was saved.
    QCOMPARE(m_dlg->get().shown().size(), 2);
    QCOMPARE(m_dlg->get().shown().at(1).text,
             QStringLiteral("已经将“") + name + QStringLiteral("”保存了客户（当事人）信息表中"));
    const QVariant id = m_db->conn().scalar(db::SqlQuery("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 = ?", {name}));
    QVERIFY(id.isValid() && !id.isNull());
    QCOMPARE(line(W, "TxtGuestID")->text(), id.toString());
    // A new client has no contact or kind, so each box shows a single blank.
    QCOMPARE(line(W, "TxtZYLXR")->text(), QStringLiteral(" "));
    QCOMPARE(combo(W, "CboKind")->currentText(), QStringLiteral(" "));

    // The same name again is found in the table.
    m_dlg->get().clear();
    // Switching to another client and back: the inserted row is now found without any question.
    typeInto(client, QStringLiteral("陈建国"));
    typeInto(client, name);
    QVERIFY(m_dlg->get().shown().isEmpty());
    QCOMPARE(line(W, "TxtGuestID")->text(), id.toString());
}

void TstRetainersWindow::lawyerResolution()
{
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 4);
    QComboBox *lawyer = combo(W, "CboCBR");
    // Blanks around the name are trimmed before the staff lookup.
    typeInto(lawyer, QStringLiteral(" 李明 "));
    QVERIFY(m_dlg->get().shown().isEmpty());
    QCOMPARE(line(W, "TxtCBRid")->text(), QString::number(m_li));

    // An unknown lawyer is reported, the box is emptied and the focus moves on.
    typeInto(lawyer, QStringLiteral("王五"));
    QCOMPARE(m_dlg->get().texts(),
             QStringList{QStringLiteral("在本所职员信息表中没有找到：“王五”的相关信息。\n"
                                        "请在“内务管理”的下拉菜单中打开“本所职员名录”添加!")});
    QCOMPARE(lawyer->currentText(), QString());
    QVERIFY(!lawyer->hasFocus() && !lawyer->lineEdit()->hasFocus());
}

void TstRetainersWindow::keyFiltersDatesAndPresets()
{
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 4);

    // Term and fee boxes take digits only; Backspace is refused too.
    QLineEdit *due = line(W, "TxtYSGWF");
    // The letter and the dot are each refused with a message. The digits pass.
    typeInto(due, QStringLiteral("12a.5"), false);
    QCOMPARE(due->text(), QStringLiteral("125"));
    QTest::keyClick(due, Qt::Key_Backspace);
    QCOMPARE(due->text(), QStringLiteral("125"));
    // Three messages: one for the letter, one for the dot, one for Backspace.
    QCOMPARE(m_dlg->get().texts(), QStringList({kDigits, kDigits, kDigits}));
    // The digit hint carries a different title from the save errors.
    QCOMPARE(m_dlg->get().shown().first().title, QStringLiteral("Orvenda"));
    m_dlg->get().clear();
    // The minus sign is refused and only the 6 remains.
    typeInto(combo(W, "CboGWQX"), QStringLiteral("-6"), false);
    QCOMPARE(combo(W, "CboGWQX")->currentText(), QStringLiteral("6"));
    QCOMPARE(m_dlg->get().texts(), QStringList{kDigits});

    // Leaving a fee presets its empty date box; a date already there stays.
    m_dlg->get().clear();
    // Leaving a due fee of 300 presets the empty due date one month after today, 2005-6-28.
    typeInto(due, QStringLiteral("300"));
    QCOMPARE(line(W, "TxtYSRQ")->text(), QStringLiteral("2005-6-28"));
    typeInto(line(W, "TxtSSRQ"), QStringLiteral("2005-5-1"));
    // The received date already holds a date, so leaving the received fee keeps it.
    typeInto(line(W, "TxtSSGWF"), QStringLiteral("500"));
    QCOMPARE(line(W, "TxtSSRQ")->text(), QStringLiteral("2005-5-1"));
    QVERIFY(m_dlg->get().shown().isEmpty());

    // A date box holding no date keeps the focus; an empty one passes.
    QLineEdit *signedOn = line(W, "TxtQYRQ");
    // There is no February 30, so the hint is shown and the focus is kept.
    typeInto(signedOn, QStringLiteral("2005-2-30"));
    QCOMPARE(m_dlg->get().texts(), QStringList{kDateHint});
    QVERIFY(signedOn->hasFocus());
    // Emptying the box lets the focus leave with no further message.
    typeInto(signedOn, QString());
    QVERIFY(!signedOn->hasFocus());
    QCOMPARE(m_dlg->get().texts().size(), 1);
}

void TstRetainersWindow::checksStandAsideWhileBrowsing()
{
    const qint64 id = contract(m_ocean, m_zhou, {{"应收顾问费", 300}, {"实收顾问费", 200}});
    auto w = openWindow();
    QWidget *W = w.get();
    // Browsing: keys, dates and presets show and change nothing.
    for (const char *name : {"TxtYSGWF", "TxtSSGWF", "TxtQYRQ"}) {
        QLineEdit *box = line(W, name);
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("x"));
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Even an unknown lawyer name changes nothing while browsing.
    typeInto(combo(W, "CboCBR"), QStringLiteral("王五"));
    QVERIFY(m_dlg->get().shown().isEmpty());
    QCOMPARE(line(W, "TxtYSRQ")->text(), QString());
    QCOMPARE(line(W, "TxtSSRQ")->text(), QString());
    QCOMPARE(combo(W, "CboCBR")->currentText(), QStringLiteral("周明远"));
    // Moving through the list writes nothing.
    press(W, 0);
    QVERIFY(stored(id, QStringLiteral("应收日期")).isNull());
    QVERIFY(stored(id, QStringLiteral("实收日期")).isNull());
}

// ---------------------------------------------------------------- search and export

void TstRetainersWindow::search_data()
{
    // Each entry is "box=text", split at the first '='.
    QTest::addColumn<QStringList>("typed"); // box=text pairs, typed into the search frame in order
    QTest::addColumn<QStringList>("found"); // remarks of the contracts listed
    QTest::addColumn<QString>("panel2");
    // Each row lists the remarks expected and the second panel. The panel repeats the typed search
    // texts before the count.
    QTest::newRow("client") << QStringList{"CboDSRf=远洋"} << QStringList{"甲", "乙"} << "查找: 远洋共：2 条记录";
    QTest::newRow("client with quotes") << QStringList{"CboDSRf=O'Neil \""} << QStringList{"丁"}
                                        << "查找: O'Neil \"共：1 条记录";
    QTest::newRow("lawyer") << QStringList{"CboCBRf=李"} << QStringList{"丙"} << "查找: 李共：1 条记录";
    // Both bounds are inclusive: 20050101 and 20050301 are found, while 20050302 lies outside.
    QTest::newRow("signing dates, both days included")
        << QStringList{"TxtQ1=2005-1-1", "TxtQ2=2005-3-1"} << QStringList{"甲", "乙"}
        << "查找: 2005-1-12005-3-1共：2 条记录";
    QTest::newRow("due dates") << QStringList{"TxtY1=2005-6-1", "TxtY2=2005-6-30"} << QStringList{"丙"}
                               << "查找: 2005-6-12005-6-30共：1 条记录";
    // The first receipt-date box alone does not search by receipt date. The day count then
    // applies: 甲 expires 2005-6-1, four days after today.
    QTest::newRow("one date only passes to the next condition")
        << QStringList{"TxtS1=2005-1-1", "CboDays=15"} << QStringList{"甲"} << "查找: 2005-1-1共：1 条记录";
    // The co-lawyer text does not appear in the panel. The match is a substring, found in either
    // position.
    QTest::newRow("co-lawyer") << QStringList{"TxtHBLSf=张"} << QStringList{"乙", "丁"} << "查找: 共：2 条记录";
    QTest::newRow("co-lawyer after an expiry search")
        << QStringList{"CboDays=15", "TxtHBLSf=张"} << QStringList{"乙", "丁"} << "查找: 共：2 条记录";
    QTest::newRow("nothing filled lists every contract") << QStringList{} << QStringList{"甲", "乙", "丙", "丁"}
                                                         << "查找: 共：4 条记录";
}

void TstRetainersWindow::search()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, found);
    // A client whose name holds both quote characters, searched by the quoted row.
    const qint64 quoted = m_db->insertClient(QStringLiteral("O'Neil \"海\"公司"));
    contract(m_ocean, m_zhou, {{"备注", "甲"}, {"签约日期ymd", 20050101}, {"到期日ymd", 20050601}});
    contract(m_ocean, m_zhou, {{"备注", "乙"}, {"签约日期ymd", 20050301}, {"合办律师", "张三 "}});
    contract(m_chen, m_li, {{"备注", "丙"}, {"签约日期ymd", 20050302}, {"应收日期ymd", 20050630}, {"应收顾问费", 5}});
    contract(quoted, m_zhou, {{"备注", "丁"}, {"合办律师", "李四,张三"}, {"到期日ymd", 20060601}});
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 9);
    // Every box but the last is typed and left. The last is left by the click on the search
    // button.
    for (int i = 0; i < typed.size(); ++i) {
        const QString name = typed.at(i).section(QLatin1Char('='), 0, 0);
        typeInto(W->findChild<QWidget *>(name), typed.at(i).section(QLatin1Char('='), 1), i + 1 < typed.size());
    }
    // The click leaves the last box, as the user's does.
    QTest::mouseClick(child<QPushButton>(W, "CmdSQL"), Qt::LeftButton);

    // Listed contracts are compared by their remarks in column 12, sorted, because the list's
    // order is not checked.
    QStringList listed = gridColumn(grid(W), 12);
    listed.sort();
    found.sort();
    QCOMPARE(listed, found);
    QTEST(panel(W, 2), "panel2");
    QVERIFY(m_dlg->get().shown().isEmpty());
    // After a search the detail frame is shown again and the search frame hidden.
    QVERIFY(child<QWidget>(W, "FraTxtShow")->isVisible());
    QVERIFY(!child<QWidget>(W, "FraFind")->isVisible());
    // Only 丙 has a due fee of 5, so the total is 5 exactly when it is listed.
    QCOMPARE(panel(W, 3), QStringLiteral("应收费合计：%1 元").arg(found.contains(QStringLiteral("丙")) ? 5 : 0));
}

void TstRetainersWindow::expirySearchBoundaries_data()
{
    QTest::addColumn<QVariant>("expiresInDays");
    QTest::addColumn<bool>("listed");
    QTest::newRow("expired 16 days ago") << QVariant(-16) << true;
    QTest::newRow("expired 15 days ago") << QVariant(-15) << true;
    QTest::newRow("expires today") << QVariant(0) << true;
    QTest::newRow("expires in 14 days") << QVariant(14) << true;
    // With 15 days from 2005-5-28, an expiry of 20050611 (14 days) is listed and 20050612 (15
    // days) is not. Past expiries are always listed.
    QTest::newRow("expires in 15 days") << QVariant(15) << false;
    // A contract with no expiry number is never listed by the day count.
    QTest::newRow("no expiry number") << QVariant() << false;
}

void TstRetainersWindow::expirySearchBoundaries()
{
    // The rule of the start-up count: "15天内…将到或已到".
    QFETCH(QVariant, expiresInDays);
    QFETCH(bool, listed);
    contract(m_ocean, m_zhou,
             {{"到期日ymd", expiresInDays.isValid() ? QVariant(ymd(kToday.addDays(expiresInDays.toInt()))) : QVariant()},
              {"应收顾问费", 7}});
    // An expiry in 2099 lies far outside any window, so only the first contract can be found.
    contract(m_chen, m_li, {{"到期日ymd", 20991231}, {"应收顾问费", 1}});
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 9);
    QComboBox *days = combo(W, "CboDays");

    // A pasted count too large for a date is refused and nothing is searched.
    days->lineEdit()->insert(QStringLiteral("99999"));
    child<QPushButton>(W, "CmdSQL")->click();
    QCOMPARE(m_dlg->get().texts(), QStringList{kDigits});
    // The list is unchanged: header plus both contracts, with the search frame still open.
    QCOMPARE(grid(W)->Rows(), 3);
    QVERIFY(child<QWidget>(W, "FraFind")->isVisible());

    // Typed, the count takes digits only.
    m_dlg->get().clear();
    days->setFocus();
    // Selecting all first makes the typed digits replace the refused 99999.
    days->lineEdit()->selectAll();
    typeKeys(days, QStringLiteral("1x5"));
    QCOMPARE(days->currentText(), QStringLiteral("15"));
    QCOMPARE(m_dlg->get().texts(), QStringList{kDigits});
    m_dlg->get().clear();
    child<QPushButton>(W, "CmdSQL")->click();
    // One data row if the first contract lies within 15 days, none otherwise.
    QCOMPARE(grid(W)->Rows() - 1, listed ? 1 : 0);
    // An empty result shows no message box.
    QVERIFY(m_dlg->get().shown().isEmpty()); // no message for an empty result
    QCOMPARE(mask(W), listed ? QStringLiteral("ffffttftfft") : QStringLiteral("fffftffffft"));
    QCOMPARE(panel(W, 2), QStringLiteral("查找: 共：%1 条记录").arg(listed ? 1 : 0));
    QCOMPARE(panel(W, 3), QStringLiteral("应收费合计：%1 元").arg(listed ? 7 : 0));
    // The day count stays in its box after the search.
    QCOMPARE(days->currentText(), QStringLiteral("15"));
}

void TstRetainersWindow::searchBoxesClearEachOther()
{
    auto w = openWindow();
    QWidget *W = w.get();
    press(W, 9);
    const QStringList all{"CboDSRf", "CboCBRf", "TxtHBLSf", "TxtQ1", "TxtQ2", "TxtY1", "TxtY2", "TxtS1", "TxtS2", "CboDays"};
    // Puts a date in each date box and "1" in every other box, including the day count, without
    // leaving any of them.
    auto fillAll = [&] {
        for (const QString &n : all) {
            QWidget *b = W->findChild<QWidget *>(n);
            boundinputs::setBoxText(b, n.startsWith(u"Txt") && n != u"TxtHBLSf" ? QStringLiteral("2005-1-1")
                                                                                  : QStringLiteral("1"));
        }
    };
    // Returns the names of the boxes that are not empty, in the order of all.
    auto filled = [&] {
        QStringList f;
        for (const QString &n : all)
            if (!boundinputs::boxText(W->findChild<QWidget *>(n)).isEmpty())
                f << n;
        return f;
    };
    // Sets the text directly, then gives the box the focus and tabs out, so the box's leave
    // handling runs.
    auto leave = [&](const char *name, const QString &text) {
        QWidget *b = W->findChild<QWidget *>(QString::fromLatin1(name));
        boundinputs::setBoxText(b, text);
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Tab);
    };

    // A name box empties the others even when it is empty; the day count stays.
    fillAll();
    leave("CboDSRf", QString());
    QCOMPARE(filled(), QStringList{"CboDays"});
    // A date box holding a date keeps its partner.
    fillAll();
    leave("TxtY2", QStringLiteral("2005-2-1"));
    QCOMPARE(filled(), QStringList({"TxtY1", "TxtY2", "CboDays"}));
    // An empty date box empties nothing.
    fillAll();
    leave("TxtS1", QString());
    // Only the emptied box itself is empty: all other nine keep their text.
    QCOMPARE(filled().size(), all.size() - 1);
    // The co-lawyer box holding a text empties the day count as well.
    fillAll();
    leave("TxtHBLSf", QStringLiteral("张"));
    QCOMPARE(filled(), QStringList{"TxtHBLSf"});
    // A search date box holding no date keeps the focus.
    QVERIFY(m_dlg->get().shown().isEmpty());
    // Month 13 is no date, so the search box shows the hint and keeps the focus.
    leave("TxtQ1", QStringLiteral("2005-13-1"));
    QCOMPARE(m_dlg->get().texts(), QStringList{kDateHint});
    QVERIFY(line(W, "TxtQ1")->hasFocus());
}

void TstRetainersWindow::exportWritesAtoS()
{
    contract(m_ocean, m_zhou, {{"签约日期ymd", 20050101}, {"到期日ymd", 20060101}, {"合办律师", "李明 "}});
    contract(m_chen, m_li);
    // cells is static, so values from earlier runs are cleared first.
    RecordingWorkbook::cells.clear();
    // The export writes into a recording workbook, and the open hook reports success without
    // opening a file.
    gridexport::setWorkbookFactory([] { return std::make_unique<RecordingWorkbook>(); });
    desktop::setOpenHook([](const QString &) { return true; });
    auto w = openWindow();
    press(w.get(), 9);
    child<QPushButton>(w.get(), "CmdOutFile")->click();
    // Both hooks are removed before the checks, so a failing check leaves neither of them in
    // place.
    gridexport::setWorkbookFactory({});
    desktop::setOpenHook({});
    QVERIFY(m_dlg->get().shown().isEmpty());
    const QMap<QString, QString> &c = RecordingWorkbook::cells;
    // Sheet column A holds grid column 1, so grid column 0 (the client id) is not exported. D
    // holds column 4, M column 13, O column 15 and S column 19.
    QCOMPARE(c.value("A1"), QStringLiteral("客户名称"));
    QCOMPARE(c.value("D1"), QStringLiteral("顾问ID"));
    QCOMPARE(c.value("M1"), QStringLiteral("应收日期"));
    QCOMPARE(c.value("O1"), QStringLiteral("签约日期"));
    QCOMPARE(c.value("Q1"), QStringLiteral("承办人"));
    QCOMPARE(c.value("R1"), QStringLiteral("到期日"));
    QCOMPARE(c.value("S1"), QStringLiteral("合办律师"));
    QCOMPARE(c.value("A2"), QStringLiteral("远洋船务有限公司"));
    // The signing date is written as the ymd number the grid shows.
    QCOMPARE(c.value("O2"), QStringLiteral("20050101"));
    QCOMPARE(c.value("S2"), QStringLiteral("李明 "));
    QCOMPARE(c.value("A3"), QStringLiteral("陈建国"));
    // Nothing is written beyond column S, and nothing below the two contracts in rows 2 and 3.
    QVERIFY(!c.contains("T1"));
    QVERIFY(!c.contains("A4"));
}

void TstRetainersWindow::arrangement()
{
    contract(m_ocean, m_zhou, {{"备注", "按年支付顾问费"}});
    contract(m_chen, m_li);
    auto w = openWindow();
    // Waits for the window to be exposed, so that the positions read below are real.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto at = [&](const char *name) { return placeOf(w.get(), name); };
    // The same layout rules are checked at a large size and at a small one.
    for (const QSize size : {QSize(1885, 985), QSize(1100, 700)}) {
        QCOMPARE(arrangementFault(w.get(), size), QString());
        // A row each for the client, the term, the fee due and the fee received,
        // in three aligned columns; the remarks directly right of the category.
        const char *rows[4][3] = {{"CboDSR", "TxtZYLXR", "CboKind"},
                                  {"TxtQYRQ", "CboGWQX", "CboZFFS"},
                                  {"TxtYSGWF", "TxtYSRQ", "CboCBR"},
                                  {"TxtSSGWF", "TxtSSRQ", "TxtHBLS"}};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) {
                if (c > 0)
                    QVERIFY(at(rows[r][c - 1]).right() < at(rows[r][c]).left());
                if (r > 0) {
                    QVERIFY(at(rows[r - 1][c]).bottom() < at(rows[r][c]).top());
                    // Boxes in one column share their left edge and sit below the box above.
                    QCOMPARE(at(rows[r - 1][c]).left(), at(rows[r][c]).left());
                }
            }
        }
        QCOMPARE(fillsRightOf(w.get(), "CboKind", "TxtMemo"), QString());
        // Tab follows the rows.
        QVERIFY(showActive(w.get()));
        child<QWidget>(w.get(), "CboDSR")->setFocus();
        // Eleven Tab presses from the client box. Step i must reach rows[i / 3][i % 3], e.g. step
        // 4 reaches the middle box of the second row.
        for (int i = 1; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QWidget *next = child<QWidget>(w.get(), QString::fromLatin1(rows[i / 3][i % 3]));
            // The focus may rest on a child of the expected box, such as a combo box's line edit.
            QVERIFY2(next == QApplication::focusWidget() || next->isAncestorOf(QApplication::focusWidget()), rows[i / 3][i % 3]);
        }
        QCOMPARE(at("TxtMemo").top(), at("CboKind").top());
        QVERIFY(at("TxtMemo").bottom() >= at("TxtSSRQ").bottom());
    }
    // Opens the search frame and checks its layout at the smaller size.
    press(w.get(), 9);
    QCOMPARE(arrangementFault(w.get(), QSize(1100, 700)), QString());
    QVERIFY(at("CboDSRf").right() < at("TxtQ1").left());
    QVERIFY(at("TxtQ1").right() < at("TxtQ2").left());
    QVERIFY(at("CboDays").top() > at("TxtHBLSf").bottom());
    // The first signing-date search box must be wider than the widest date text, 2005-12-28, in
    // its own font.
    QVERIFY(at("TxtQ1").width() > line(w.get(), "TxtQ1")->fontMetrics().horizontalAdvance(QStringLiteral("2005-12-28")));
}

LAWYER_TEST_MAIN(TstRetainersWindow)
#include "tst_retainers_window.moc"
