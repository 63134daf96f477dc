/*
 * Tests the conflict search dialog FrmForLYCTSC against a fixture database, through the main
 * window it writes into. Before each test, init fixes the clock at 2024-03-15 09:00 and builds a
 * fresh DbFixture and FrmMain. cleanup tears these down in the reverse order. The search helper
 * opens the dialog the way the program does, types the text, clicks OK and returns the messages
 * captured by ScopedDialogs. Results are read from the main window's HFlexGridRoom grid and its
 * LblAJ label. The tests cover result rows and filters, LIKE-style matching, failed queries, and a
 * missing main window.
 */
#include "addressbook/FrmForLYCTSC.h"
#include "app/FrmMain.h"
#include "app/MainCommands.h"
#include "app/WindowFactory.h"
#include "common/FirmCaption.h"
#include "platform/Dates.h"
#include "platform/Screen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The dialog as the program opens it: loaded and linked to the main window.
FrmForLYCTSC *conflictDialog()
{
    // Goes through createWindow by name so the dialog is wired up as in the program. The
    // static_cast relies on that name producing a FrmForLYCTSC.
    return static_cast<FrmForLYCTSC *>(createWindow(QStringLiteral("FrmForLYCTSC")));
}

} // namespace

namespace {

// The clock and every contract expiry are built from this date. For example, kToday.addDays(30) is
// 2024-04-14, stored as 20240414.
const QDate kToday(2024, 3, 15);

QString grid(const ui::TextGrid *g, int r, int c) { return g->TextMatrix(r, c); }

// The first name column of every data row, for checks that do not care about order.
QStringList names(const ui::TextGrid *g)
{
    // Starts at row 1 to skip the header row. Each entry is client name and case title joined by
    // '|', as in "a_b公司|案五". The list is sorted so the order the database returns rows in does not
    // matter.
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, 1) + QLatin1Char('|') + g->TextMatrix(r, 2);
    out.sort();
    return out;
}

} // namespace

// One dialog test per slot. The fixture and main window are rebuilt for each slot, so no data
// carries over between tests.
class TstConflictSearch : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toolbarOpensDialog();
    void enterSearchesEscCloses();
    void resultRowsAndCells();
    void caseAndContractFilters();
    void matching_data();
    void matching();
    void failedQueryChangesNothing_data();
    void failedQueryChangesNothing();
    void mainWindowGone();
    void reminderRestoresLabel();

private:
    // Runs a search for text in a fresh dialog; returns the dialog's messages.
    QStringList search(const QString &text, bool *closed = nullptr);
    // Adds a contract row and returns what insertRow returns. The expiry is stored as a yyyyMMdd
    // integer, so 2024-03-16 becomes 20240316.
    qint64 contract(qint64 client, qint64 lawyer, const QDate &expiry, double fee);

    std::unique_ptr<DbFixture> fx;
    // Must be reset before fx in cleanup, because the main window is created after the database.
    std::unique_ptr<FrmMain> main;
};

// The clock is set before the fixture and window exist, so any date they compute uses kToday. The
// fixed 1000-pixel grid width is what the column-width checks in resultRowsAndCells are based on.
void TstConflictSearch::init()
{
    dates::setClock([] { return QDateTime(kToday, QTime(9, 0)); });
    fx = std::make_unique<DbFixture>();
    QVERIFY(fx->isValid());
    main = std::make_unique<FrmMain>();
    main->HFlexGridRoom()->resize(1000, 300);
}

void TstConflictSearch::cleanup()
{
    // Open dialogs are closed first, so none outlive the main window they write into.
    ui::closeAllWindows();
    main.reset();
    fx.reset();
    dates::resetClock();
}

// WA_DeleteOnClose plus a QPointer lets the caller see whether OK closed the dialog. The messages
// are only collected while the ScopedDialogs object lives in this function.
QStringList TstConflictSearch::search(const QString &text, bool *closed)
{
    ui::ScopedDialogs dlg;
    auto *w = conflictDialog();
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FrmForLYCTSC> guard(w);
    showActive(w);
    typeInto(line(w, QStringLiteral("TxtX")), text, false);
    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("CmdOK")), Qt::LeftButton);
    // Checks for both null and hidden, because deletion from WA_DeleteOnClose is deferred until
    // the event loop runs.
    if (closed)
        *closed = !guard || !guard->isVisible();
    // A dialog that stayed open, for example after a failed query, is closed so the next search
    // starts fresh.
    if (guard && guard->isVisible())
        guard->close();
    return dlg->texts();
}

qint64 TstConflictSearch::contract(qint64 client, qint64 lawyer, const QDate &expiry, double fee)
{
    return fx->insertRow(QStringLiteral("常年法律顾问"),
                         {{QStringLiteral("当事人ID"), client},
                          {QStringLiteral("承办人ID"), lawyer},
                          {QStringLiteral("应收顾问费"), fee},
                          {QStringLiteral("到期日ymd"), expiry.toString(QStringLiteral("yyyyMMdd")).toLongLong()}});
}

// The toolbar command must open the same registered window. The OK button must be the default, so
// that Enter in the text field triggers the search.
void TstConflictSearch::toolbarOpensDialog()
{
    main->commands()->Tbar_ButtonClick(QStringLiteral("利益冲突审查"));
    auto *w = qobject_cast<FrmForLYCTSC *>(ui::findWindow(QStringLiteral("FrmForLYCTSC")));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("利益冲突审查") + FirmCaptionSuffix());
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label0"))->text(), QStringLiteral("客户名称(全称或部分名称)"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label2"))->text(),
             QStringLiteral("将查找与客户名称相匹配的未结案和顾问签约未到期的所有记录"));
    auto *txt = w->findChild<QLineEdit *>(QStringLiteral("TxtX"));
    QVERIFY(txt->text().isEmpty());
    QCOMPARE(txt->palette().color(QPalette::Base), QColor(255, 224, 192));
    auto *ok = w->findChild<QPushButton *>(QStringLiteral("CmdOK"));
    QCOMPARE(ok->text(), QStringLiteral("查找(&OK)"));
    QVERIFY(ok->isDefault());
    QCOMPARE(w->findChild<QPushButton *>(QStringLiteral("CmdExit"))->text(), QStringLiteral("退出(&Esc)"));
}

// Enter runs the search, shows one message for the single match, and closes the dialog. Esc closes
// without searching, so the message count stays at 1 and the grid cell is unchanged.
void TstConflictSearch::enterSearchesEscCloses()
{
    fx->insertCase(fx->insertClient(QStringLiteral("甲公司")), QStringLiteral("合同纠纷"));

    ui::ScopedDialogs dlg;
    auto *w = conflictDialog();
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FrmForLYCTSC> guard(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto *txt = w->findChild<QLineEdit *>(QStringLiteral("TxtX"));
    typeInto(txt, QStringLiteral("甲"), false);
    QTest::keyClick(txt, Qt::Key_Return);
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("利益冲突审查找到：1 条记录!")});
    // QTRY_VERIFY keeps spinning the event loop until the deferred delete has happened.
    QTRY_VERIFY(!guard);

    auto *w2 = conflictDialog();
    w2->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FrmForLYCTSC> guard2(w2);
    w2->show();
    QVERIFY(QTest::qWaitForWindowExposed(w2));
    const QString before = grid(main->HFlexGridRoom(), 1, 1);
    QTest::keyClick(w2->findChild<QLineEdit *>(QStringLiteral("TxtX")), Qt::Key_Escape);
    QTRY_VERIFY(!guard2);
    QCOMPARE(dlg->texts().size(), 1); // Esc searched nothing
    QCOMPARE(grid(main->HFlexGridRoom(), 1, 1), before);
}

// Two open cases and one current contract match "华", giving 3 data rows plus the header, so Rows()
// is 4. The label switches to the search title. A hearing date of 0 shows as blank, and the case
// row takes its lawyer from the case's own field. The contract row shows fee 12000, expiry
// 20240414, and the name of its staff row.
void TstConflictSearch::resultRowsAndCells()
{
    const qint64 lawyer = fx->insertStaff(QStringLiteral("李律师"), QStringLiteral("1"));
    const qint64 a = fx->insertClient(QStringLiteral("华东公司"));
    const qint64 b = fx->insertClient(QStringLiteral("华北公司"));
    fx->insertCase(a, QStringLiteral("买卖合同"),
                   {{QStringLiteral("代理费用"), 5000.5},
                    {QStringLiteral("收案日期"), QStringLiteral("2024-01-02")},
                    {QStringLiteral("开庭日期ymd"), 20240420},
                    {QStringLiteral("承办人"), QStringLiteral("张律师")}});
    fx->insertCase(b, QStringLiteral("借款纠纷"), {{QStringLiteral("开庭日期ymd"), 0}});
    contract(b, lawyer, kToday.addDays(30), 12000);

    main->LblAJ()->setText(QStringLiteral("正在办理案件列表"));
    bool closed = false;
    const QStringList msgs = search(QStringLiteral("华"), &closed);
    QCOMPARE(msgs, QStringList{QStringLiteral("利益冲突审查找到：3 条记录!")});
    QVERIFY(closed);
    QCOMPARE(main->LblAJ()->text(), QStringLiteral("利益冲突审查"));

    const ui::TextGrid *g = main->HFlexGridRoom();
    QCOMPARE(g->Rows(), 4);
    QCOMPARE(gridRow(g, 0),
             (QStringList{QStringLiteral("委托人ID"), QStringLiteral("客户名称"), QStringLiteral("案由"),
                          QStringLiteral("代理费用"), QStringLiteral("法律顾问期限"), QStringLiteral("开庭日期"),
                          QStringLiteral("承办人")}));
    // Cases first (in the order the database gives), the contract after them.
    QStringList caseRows = {gridRow(g, 1).join(QLatin1Char('|')), gridRow(g, 2).join(QLatin1Char('|'))};
    // Case rows are sorted before comparing, because the database may return them in either order.
    caseRows.sort();
    QStringList expected = {
        QStringLiteral("%1|华东公司|买卖合同|5000.5||20240420|张律师").arg(a),
        QStringLiteral("%1|华北公司|借款纠纷||||").arg(b),
    };
    expected.sort();
    QCOMPARE(caseRows, expected);
    QCOMPARE(gridRow(g, 3),
             (QStringList{QString::number(b), QStringLiteral("华北公司"), QString(), QStringLiteral("12000"),
                          kToday.addDays(30).toString(QStringLiteral("yyyyMMdd")), QString(),
                          QStringLiteral("李律师")}));
    // Column widths are compared in twips: column 1 is 25% and column 6 is 12% of the grid's
    // width, each rounded.
    const double width = ui::pixelsToTwipsX(g->width());
    QCOMPARE(g->colWidthTwips(1), std::round(width * 0.25));
    QCOMPARE(g->colWidthTwips(6), std::round(width * 0.12));
}

// Of six candidate rows only two may show. The closed case, with its end date set, is dropped.
// Contracts expiring today or earlier are dropped, and so is the one whose lawyer id 9999 has no
// staff row. That leaves the open case and the contract with fee 2, which expires 2024-03-16.
void TstConflictSearch::caseAndContractFilters()
{
    const qint64 lawyer = fx->insertStaff(QStringLiteral("李律师"), QStringLiteral("1"));
    const qint64 c = fx->insertClient(QStringLiteral("顺达公司"));
    fx->insertCase(c, QStringLiteral("已结案件"), {{QStringLiteral("结案日期"), QStringLiteral("2024-01-05")},
                                                   {QStringLiteral("开庭日期ymd"), 20240501}});
    fx->insertCase(c, QStringLiteral("未结案件"));
    contract(c, lawyer, kToday, 1);               // expires today: over
    contract(c, lawyer, kToday.addDays(1), 2);    // expires tomorrow: current
    contract(c, lawyer, kToday.addDays(-40), 3);  // long over
    contract(c, 9999, kToday.addDays(100), 4);    // no such lawyer
    const QStringList msgs = search(QStringLiteral("顺达"));
    QCOMPARE(msgs, QStringList{QStringLiteral("利益冲突审查找到：2 条记录!")});
    const ui::TextGrid *g = main->HFlexGridRoom();
    QCOMPARE(g->Rows(), 3);
    QCOMPARE(grid(g, 1, 2), QStringLiteral("未结案件"));
    QCOMPARE(grid(g, 2, 3), QStringLiteral("2"));
    QCOMPARE(grid(g, 2, 4), kToday.addDays(1).toString(QStringLiteral("yyyyMMdd")));
}

void TstConflictSearch::matching_data()
{
    // Each row pairs the typed text with the sorted "client|title" entries it must find.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found"); // "client|case title", sorted

    const QString wm = QStringLiteral("王明华律师事务所|案一");
    const QString q1 = QStringLiteral("O'Brien & Co|案二");
    const QString q2 = QStringLiteral("\"星光\"商贸|案三");
    const QString pct = QStringLiteral("百分之50%公司|案四");
    const QString und = QStringLiteral("a_b公司|案五");
    const QString axb = QStringLiteral("axb公司|案六");
    QStringList all = {wm, q1, q2, pct, und, axb};
    all.sort();

    QTest::newRow("contained in a longer name") << QStringLiteral("王明") << QStringList{wm};
    QTest::newRow("single quote as typed") << QStringLiteral("O'Brien") << QStringList{q1};
    QTest::newRow("latin case ignored") << QStringLiteral("o'brien") << QStringList{q1};
    QTest::newRow("double quote as typed") << QStringLiteral("\"星光\"") << QStringList{q2};
    // The % and _ in the typed text act as LIKE wildcards, so "a_b" also finds axb公司.
    QTest::newRow("percent is a wildcard") << QStringLiteral("50%公司") << QStringList{pct};
    QStringList underscore = {und, axb};
    underscore.sort();
    QTest::newRow("underscore is a wildcard") << QStringLiteral("a_b") << underscore;
    // The typed text is not trimmed, so a leading blank matches no name.
    QTest::newRow("leading blank must match") << QStringLiteral(" 王明") << QStringList{};
    // Empty text finds all six named clients, but not the nameless one added in matching.
    QTest::newRow("empty lists every open case") << QString() << all;
}

void TstConflictSearch::matching()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    const QStringList clients = {QStringLiteral("王明华律师事务所"), QStringLiteral("O'Brien & Co"),
                                 QStringLiteral("\"星光\"商贸"), QStringLiteral("百分之50%公司"),
                                 QStringLiteral("a_b公司"), QStringLiteral("axb公司")};
    const QStringList titles = {QStringLiteral("案一"), QStringLiteral("案二"), QStringLiteral("案三"),
                                QStringLiteral("案四"), QStringLiteral("案五"), QStringLiteral("案六")};
    // Each client gets exactly one open case, so the number of found rows equals the number of
    // matching clients.
    for (int i = 0; i < clients.size(); ++i)
        fx->insertCase(fx->insertClient(clients[i]), titles[i]);
    // A client without a name never matches, not even the empty text.
    fx->insertCase(fx->insertRow(QStringLiteral("客户通讯录"), {}), QStringLiteral("无名"));

    const QStringList msgs = search(typed);
    QCOMPARE(names(main->HFlexGridRoom()), found);
    // The message count must equal the rows listed, for example 2 for "a_b".
    QCOMPARE(msgs, QStringList{QStringLiteral("利益冲突审查找到：%1 条记录!").arg(found.size())});
}

void TstConflictSearch::failedQueryChangesNothing_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::newRow("case query fails") << QStringLiteral("受理案件");
    QTest::newRow("contract query fails") << QStringLiteral("常年法律顾问");
}

// Dropping either table makes one of the two queries fail. The grid seeded with one old row and
// the label must stay as they were, and the dialog must stay open. Exactly one message must
// appear, naming the dropped table and not reporting a count. When the contract query fails, this
// also means the case rows are not written partway.
void TstConflictSearch::failedQueryChangesNothing()
{
    QFETCH(QString, dropped);
    fx->insertCase(fx->insertClient(QStringLiteral("甲公司")), QStringLiteral("合同纠纷"));
    fx->conn().execute(QStringLiteral("DROP TABLE \"%1\"").arg(dropped));

    ui::TextGrid *g = main->HFlexGridRoom();
    // The grid is seeded with a header and one row, so any overwrite would change Rows() from 2.
    g->setData({QStringLiteral("案由")}, {{QStringLiteral("旧的一行")}});
    main->LblAJ()->setText(QStringLiteral("正在办理案件列表"));

    ui::ScopedDialogs dlg;
    auto *w = conflictDialog();
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<FrmForLYCTSC> guard(w);
    QVERIFY(showActive(w));
    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("CmdOK")), Qt::LeftButton);
    QCOMPARE(dlg->shown().size(), 1);
    QVERIFY(!dlg->lastText().contains(QStringLiteral("利益冲突审查找到")));
    QVERIFY(dlg->lastText().contains(dropped));
    QVERIFY(guard && guard->isVisible());
    QCOMPARE(g->Rows(), 2);
    QCOMPARE(grid(g, 1, 0), QStringLiteral("旧的一行"));
    QCOMPARE(main->LblAJ()->text(), QStringLiteral("正在办理案件列表"));
}

// With the main window destroyed and FrmMain::instance() null, the search must still count 1
// record and close the dialog.
void TstConflictSearch::mainWindowGone()
{
    fx->insertCase(fx->insertClient(QStringLiteral("甲公司")), QStringLiteral("合同纠纷"));
    main.reset();
    QVERIFY(!FrmMain::instance());
    bool closed = false;
    const QStringList msgs = search(QStringLiteral("甲"), &closed);
    QCOMPARE(msgs, QStringList{QStringLiteral("利益冲突审查找到：1 条记录!")});
    QVERIFY(closed);
}

// After a search the label shows the search title. Running the reminder command, with "7" queued
// as the answer to its input prompt, must put back the case-list label.
void TstConflictSearch::reminderRestoresLabel()
{
    search(QString());
    QCOMPARE(main->LblAJ()->text(), QStringLiteral("利益冲突审查"));
    ui::ScopedDialogs dlg;
    dlg->pushInput(QStringLiteral("7"));
    main->commands()->Tbar_ButtonClick(QStringLiteral("事务提醒"));
    QCOMPARE(main->LblAJ()->text(), QStringLiteral("正在办理案件列表"));
}

LAWYER_TEST_MAIN(TstConflictSearch)
#include "tst_conflictsearch.moc"
