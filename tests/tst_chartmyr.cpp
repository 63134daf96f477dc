/*
 * Drives the window for monthly, half-yearly and yearly income reports through its widgets,
 * against a seeded database, and checks what it shows, stores, prints and exports. Most tests
 * build a DbFixture and seed it with fixture(). They open the window with openReport(), press 开始分析
 * through runReport(), and then read the grid, the chart, the stored 收支分析 rows and the dialogs
 * that ScopedDialogs captured. init() pins the clock so that default dates and print times are
 * fixed. cleanup() undoes every hook a test may set and destroys leftover windows, so that each
 * test starts alone. WatchedReport and WatchedWorkbook wrap the window's fill and the workbook's
 * cell writes, to observe the cursor and the progress bar at those moments.
 */
#include "app/FrmMain.h"
#include "common/FirmCaption.h"
#include "common/GridExport.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/LinePrinter.h"
#include "platform/RecordingPrinter.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "reports/FrmChartMYr.h"
#include "common/PeriodFill.h"
#include "tests/support/AnalysisProbe.h"
#include "tests/support/ChartProbe.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Header texts of the list's seven columns, compared with grid row 0 and with the first printed
// line. A list row joins its cells with | in this order, so in
// "1|2005-1|1500.5|200|50|3000|4650.5" the 200 is 收入 and the 50 is 支出.
const QStringList kColumns{"分析ID", "期间", "代理案件收费", "收入", "支出", "顾问费", "合计"};

// Amounts of 2004 to 2006 whose sums the tests know: a fee received at a time
// of day, a negative fee, Null dates and amounts, a diary expense without income.
void fixture(DbFixture &db)
{
    // Every row below hangs off this one client, so each sum the tests expect comes from this
    // client's cases, retainers and diary entries.
    const qint64 c = db.insertClient(QStringLiteral("远洋船务有限公司"));
    // Case fees by 收款日期. The two January fees add to 1000 + 500.5 = 1500.5, because the 10:00 time
    // does not push the second fee out of its month. The −300 February fee makes February's fee
    // sum negative. The 2004 and 2006 fees show only in ranges that reach those years, and the fee
    // with a Null date appears in no period.
    const QList<QPair<QVariant, QVariant>> cases = {
        {"2005-01-10", 1000}, {"2005-01-31 10:00:00", 500.5}, {"2005-02-15", -300}, {"2005-03-01", 2000},
        {"2005-07-04", 700},  {"2004-12-31", 100},            {"2006-02-01", 400},  {QVariant(), 999}};
    for (const auto &fee : cases)
        db.insertCase(c, QStringLiteral("合同纠纷"), {{"收款日期", fee.first}, {"代理费用", fee.second}});
    // Retainers by 实收日期. The December one has a Null amount, so 2005's retainer sum is 3000 + 1500
    // = 4500.
    const QList<QPair<QVariant, QVariant>> retainers = {
        {"2005-01-05", 3000}, {"2005-06-30", 1500}, {"2005-12-01", QVariant()}, {"2006-03-10", 2500}};
    for (const auto &fee : retainers)
        db.insertRow("常年法律顾问", {{"当事人ID", c}, {"实收日期", fee.first}, {"实收顾问费", fee.second}});
    // Diary rows give income and expense, and a Null side counts as nothing. So 2005 sums to 200 +
    // 1000 = 1200 income and 50 + 80 = 130 expense, and February has an expense with no income.
    const QList<QList<QVariant>> diary = {{"2005-01-20", 200, 50},
                                          {"2005-02-02", QVariant(), 80},
                                          {"2005-08-08", 1000, QVariant()},
                                          {"2006-01-15", 300, 20}};
    for (const auto &d : diary)
        db.insertRow("公务记事", {{"当事人ID", c}, {"日期", d[0]}, {"收入", d[1]}, {"支出", d[2]}});
}

// Form_Load runs before show, so the default dates and option choices are in place when the window
// appears. The caller owns the window through the returned pointer.
std::unique_ptr<FrmChartMYr> openReport()
{
    auto w = std::make_unique<FrmChartMYr>();
    w->Form_Load();
    w->show();
    return w;
}

// Types the range, chooses the kind of period and the view and presses 开始分析.
void runReport(QWidget *w, const QString &from, const QString &to, int period, bool list, int measure = 0,
               int chartType = 0)
{
    // As the tests use them: period 1 makes months, 2 years and 3 half-years. Measure 0 charts
    // retainer fees, 1 case fees, 2 income, 3 expenses and 4 the total. chartType 0 is bars, 1 a
    // line and 2 a pie. list true asks for the table instead of a chart.
    runAnalysis(w, from, to, period, list, measure, chartType);
}

// The report noting the cursor its fill runs under.
class WatchedReport : public FrmChartMYr {
public:
    // One entry per call of Fill, so its size counts the runs that got past the input checks.
    QList<int> cursors;

protected:
    // Records the override cursor at the moment the fill starts, then lets the report's own Fill
    // produce the result unchanged.
    std::optional<GridContent> Fill(const PeriodKind &kind, const QDate &start, const QDate &end, int count) override
    {
        cursors << cursorShape();
        return FrmChartMYr::Fill(kind, start, end, count);
    }
};

// The chart widget is found by its object name inside the report window.
ui::Chart *chartOf(QWidget *w) { return child<ui::Chart>(w, "MSChartShow"); }

// Reads back what the chart currently draws: title, series name, labels and values, and for pies
// the subtitle and legend.
DrawnChart drawn(QWidget *w) { return readChart(*chartOf(w)); }

} // namespace

// Each private slot below is one QtTest case. The framework calls init before and cleanup after
// each one, and each _data slot feeds the matching test one row at a time.
class TstChartMYr : public QObject {
    Q_OBJECT
private slots:
    // Pins the current time to a fixed morning, so that the default range and the printed 打印时间
    // footer are predictable in every test.
    void init() { dates::setClock([] { return QDateTime(QDate(2006, 8, 28), QTime(9, 5, 7)); }); }
    void cleanup()
    {
        dates::resetClock();
        // An empty factory and an empty directory put export back on its default workbook and
        // temporary folder after tests that swapped them.
        gridexport::setWorkbookFactory({});
        gridexport::setTempDir(QString());
        desktop::setOpenHook({});
        ui::closeAllWindows();
        // Windows closed with deleteLater are destroyed only once deferred deletes are delivered.
        // Without this, a window from one test could still be found by name in the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openedOnceFromMenu();
    void loadsWithDefaults_data();
    void loadsWithDefaults();
    void viewOptionOnlyShowsChartTypes();
    void checksInOrder_data();
    void checksInOrder();
    void listShowsTable_data();
    void listShowsTable();
    void chartsDrawMeasure_data();
    void chartsDrawMeasure();
    void lineChartFollowsRowCount();
    void centuryOfMonths();
    void headerSortToggles();
    void listStaysWhenTableRebuilt();
    void databaseFailureChangesNothing();
    void printsListInItsOrder();
    void nothingToPrintOrExport();
    void printsIntoPdf();
    void exportsListInItsOrder();
    void shrunkKeepsBandWhole();
    void waitCursorAndRangeBound();
};

void TstChartMYr::openedOnceFromMenu()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    auto *main = new FrmMain;
    main->Form_Load();
    // The main window's own startup dialogs are cleared, so the check at the end sees only what
    // opening the report caused.
    dlg->clear();
    QAction *entry = main->findChild<QAction *>(QStringLiteral("IncomeShow"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("月报年报"));
    // The menu entry opens the report as a visible, non-modal window.
    entry->trigger();
    auto *w = qobject_cast<FrmChartMYr *>(ui::findWindow(QStringLiteral("FrmChartMYr")));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("Tamrivo--律师事务所月报、年报") + FirmCaptionSuffix());
    // A second trigger must bring back the existing window rather than build another. The count
    // over top-level widgets confirms that only one visible instance exists.
    entry->trigger();
    QCOMPARE(ui::findWindow(QStringLiteral("FrmChartMYr")), w);
    int windows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        windows += top->objectName() == QLatin1String("FrmChartMYr") && top->isVisible();
    QCOMPARE(windows, 1);
    // Opening the report raises no dialog.
    QVERIFY(dlg->shown().isEmpty());

    QTest::mouseClick(child<QPushButton>(w, "CmdClose"), Qt::LeftButton);
    // The close button schedules deletion. Delivering deferred deletes lets findWindow confirm
    // that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ui::findWindow(QStringLiteral("FrmChartMYr")));
    delete main;
}

void TstChartMYr::loadsWithDefaults_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // The default start is one year before today and the end is today, written without leading
    // zeros.
    QTest::newRow("2006-8-28") << QDate(2006, 8, 28) << "2005-8-28" << "2006-8-28";
    // From a leap day, one year back has no 29th of February, so the start falls on the 28th.
    QTest::newRow("leap day") << QDate(2008, 2, 29) << "2007-2-28" << "2008-2-29";
}

void TstChartMYr::loadsWithDefaults()
{
    QFETCH(QDate, today);
    QFETCH(QString, start);
    QFETCH(QString, end);
    dates::setClock([today] { return QDateTime(today, QTime(10, 0)); });
    DbFixture db;
    ui::ScopedDialogs dlg;
    auto w = openReport();
    QCOMPARE(line(w.get(), "TxtDateB")->text(), start);
    QCOMPARE(line(w.get(), "TxtDateE")->text(), end);
    QCOMPARE(line(w.get(), "TxtDateB")->toolTip(), QStringLiteral("输入日期格式(半角)：2006-8-28"));

    // Captions of the option arrays, top to bottom, and which is selected.
    const QList<QPair<QString, QString>> options = {
        {"OptIncomePay1", "代理案件"}, {"OptIncomePay0", "顾问费"},     {"OptIncomePay2", "公务收入"},
        {"OptIncomePay3", "公务支出"}, {"OptIncomePay4", "合计"},       {"OptTime1", "月报表/图"},
        {"OptTime3", "半年报"},        {"OptTime2", "年报表/图"},      {"OptChartType0", "直方图"},
        {"OptChartType1", "曲线图"},   {"OptChartType2", "饼形图"},    {"OptListOrChart0", "图示分析"},
        {"OptListOrChart1", "列表分析"}};
    // Within one frame each option must sit lower than the one before it. lastFrame restarts the
    // comparison whenever an option belongs to another group box.
    int lastTop = -1;
    QString lastFrame;
    for (const auto &o : options) {
        auto *b = child<QRadioButton>(w.get(), o.first);
        QCOMPARE(b->text(), o.second);
        if (b->parentWidget()->objectName() == lastFrame)
            QVERIFY2(b->y() > lastTop, qPrintable(o.first));
        lastFrame = b->parentWidget()->objectName();
        lastTop = b->y();
    }
    // One option of each group is checked at load: retainer fees, months, bars and the chart view.
    for (const char *on : {"OptIncomePay0", "OptTime1", "OptChartType0", "OptListOrChart0"})
        QVERIFY2(child<QRadioButton>(w.get(), on)->isChecked(), on);
    const QList<QPair<QString, QString>> buttons = {
        {"CmdNew", "开始分析"}, {"CmdOutFile", "导出 "}, {"CmdPrint", "打印"}, {"CmdClose", "关闭"}};
    for (const auto &b : buttons)
        QCOMPARE(child<QPushButton>(w.get(), b.first)->text(), b.second);
    QCOMPARE(child<QPushButton>(w.get(), "CmdOutFile")->toolTip(), QStringLiteral("将列表数据导出到Excel表中"));
    QCOMPARE(child<QPushButton>(w.get(), "CmdPrint")->toolTip(),
             QStringLiteral("打印列表，如果要打印排序列表，请先点击列标题。"));

    // The chart empty and in view, the grid hidden in its design shape.
    ui::TextGrid *g = grid(w.get());
    // Before any run the grid keeps its design shape of 2 rows by 14 columns and stays hidden
    // behind the chart.
    QVERIFY(!g->isVisible());
    QCOMPARE(g->Rows(), 2);
    QCOMPARE(g->Cols(), 14);
    QCOMPARE(g->toolTip(), QStringLiteral("点击列标题可排序"));
    QVERIFY(chartOf(w.get())->isVisible());
    QVERIFY(chartOf(w.get())->chart()->series().isEmpty());
    QVERIFY(child<QGroupBox>(w.get(), "FraChartZQB")->isVisible());
    QVERIFY(!child<QProgressBar>(w.get(), "PgBarFind")->isVisible());
    // The chart below the band, the grid inside the chart's area, both inside the window.
    const QRect chart = chartOf(w.get())->geometry();
    // The chart begins below the button band and the grid lies inside the chart's rectangle, so
    // switching views swaps widgets in the same place.
    QVERIFY(chart.top() > child<QPushButton>(w.get(), "CmdClose")->geometry().bottom());
    QVERIFY(w->rect().contains(chart));
    QVERIFY(chart.contains(g->geometry()));
    QVERIFY(dlg->shown().isEmpty());
}

void TstChartMYr::viewOptionOnlyShowsChartTypes()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    auto w = openReport();
    // Picking the list view only hides the chart-type frame. The chart stays in view and the grid
    // stays hidden until 开始分析 is pressed.
    chooseOption(w.get(), "OptListOrChart1");
    QVERIFY(!child<QGroupBox>(w.get(), "FraChartZQB")->isVisible());
    QVERIFY(chartOf(w.get())->isVisible());
    QVERIFY(!grid(w.get())->isVisible());
    chooseOption(w.get(), "OptListOrChart0");
    QVERIFY(child<QGroupBox>(w.get(), "FraChartZQB")->isVisible());
    QVERIFY(dlg->shown().isEmpty());
}

void TstChartMYr::checksInOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("cellsEmptied");
    // Rows follow the order of the checks. A blank field is reported before a bad date, a bad date
    // before a span under 2 days, and only then is the span measured against the chosen kind of
    // period.
    const QString required = QStringLiteral("承办人/律师名称、日期是必填项!");
    const QString noDate = QStringLiteral("输入日期类型有错。请重新输入!");
    const QString days = QStringLiteral("分析期间小于2天。无法分析!");
    const QString months = QStringLiteral("选取的区间不足2个月，无法分析!");
    const QString years = QStringLiteral("选取的区间不足2年，无法分析!");
    QTest::newRow("start empty") << "" << "2006-1-1" << 1 << required << false;
    QTest::newRow("end empty") << "2005-1-1" << "" << 2 << required << false;
    // Spaces alone pass the required check but do not parse as a date.
    QTest::newRow("blanks are no date") << "   " << "2006-1-1" << 1 << noDate << false;
    QTest::newRow("no such day") << "2005-2-30" << "2006-1-1" << 1 << noDate << false;
    QTest::newRow("text") << "2005-1-1" << "tomorrow" << 3 << noDate << false;
    QTest::newRow("one day") << "2006-1-1" << "2006-1-2" << 1 << days << false;
    // An end before the start fails the day check; there is no separate message for it.
    QTest::newRow("end before start") << "2006-3-1" << "2006-1-1" << 2 << days << false;
    // For these rows the cells are emptied before the period count is refused. The three earlier
    // checks leave the list alone.
    QTest::newRow("one month") << "2006-1-1" << "2006-1-31" << 1 << months << true;
    // Half-years are refused with the month message when the span has fewer than 2 months.
    QTest::newRow("one month, half-years") << "2006-1-1" << "2006-1-31" << 3 << months << true;
    QTest::newRow("one year") << "2006-1-1" << "2006-12-31" << 2 << years << true;
}

void TstChartMYr::checksInOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, period);
    QFETCH(QString, message);
    QFETCH(bool, cellsEmptied);
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openReport();
    // A valid 12-month list runs first, giving the window 13 rows to compare against: the header
    // plus one row per month.
    runReport(w.get(), "2005-1-1", "2005-12-31", 1, true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    const QStringList tableBefore = storedAnalysisRows(db.conn());
    const QStringList gridBefore = gridRowTexts(grid(w.get()));
    QCOMPARE(gridBefore.size(), 13);

    runReport(w.get(), from, to, period, false);
    QCOMPARE(dlg->texts(), QStringList{message});
    // The refusal is a single message box with the application title and only an OK button.
    QCOMPARE(dlg->shown().first().title, ui::appTitle());
    QCOMPARE(dlg->shown().first().buttons, ui::Buttons::Ok);
    // A refused run never touches the stored analysis table, whichever check refused it.
    QCOMPARE(storedAnalysisRows(db.conn()), tableBefore);
    ui::TextGrid *g = grid(w.get());
    QCOMPARE(g->Rows(), 13);
    QCOMPARE(g->Cols(), 7);
    // Emptying keeps the 13 by 7 shape, so each row reads as six separators between seven empty
    // cells.
    if (cellsEmptied)
        QCOMPARE(gridRowTexts(g), QStringList(13, QStringLiteral("||||||")));
    else
        QCOMPARE(gridRowTexts(g), gridBefore);
    QVERIFY(g->isVisible()); // the view stays as the last run left it
}

void TstChartMYr::listShowsTable_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("rows");
    // 合计 = 代理案件收费 + 顾问费 + 收入 − 支出; a period whose fees sum below 0 keeps 0.
    QTest::newRow("months, the end month included")
        << "2005-1-1" << "2005-12-31" << 1
        << QStringList{"1|2005-1|1500.5|200|50|3000|4650.5", "2|2005-2|0|0|80|0|-80", "3|2005-3|2000|0|0|0|2000",
                       "4|2005-4|0|0|0|0|0",  "5|2005-5|0|0|0|0|0", "6|2005-6|0|0|0|1500|1500",
                       "7|2005-7|700|0|0|0|700", "8|2005-8|0|1000|0|0|1000", "9|2005-9|0|0|0|0|0",
                       "10|2005-10|0|0|0|0|0", "11|2005-11|0|0|0|0|0", "12|2005-12|0|0|0|0|0"};
    // Days in the typed dates are dropped and whole months counted, November through February,
    // four rows. 2006-1 gives 300 − 20 = 280, and 2006-2 holds the 400 fee.
    QTest::newRow("months across a year end, days ignored")
        << "2005-11-30" << "2006-02-01" << 1
        << QStringList{"1|2005-11|0|0|0|0|0", "2|2005-12|0|0|0|0|0", "3|2006-1|0|300|20|0|280",
                       "4|2006-2|400|0|0|0|400"};
    // Year rows sum whole calendar years even when the range starts and ends mid-year. 2005 nets
    // the −300 fee into 4200.5 − 300 = 3900.5, then 3900.5 + 1200 − 130 + 4500 = 9470.5.
    QTest::newRow("years, whole years counted")
        << "2004-6-1" << "2005-3-1" << 2
        << QStringList{"1|2004年|100|0|0|0|100", "2|2005年|3900.5|1200|130|4500|9470.5"};
    // The first half-year row counts only from March, the start month. It has the 2000 March fee
    // and the 1500 June retainer but none of January's amounts. The last row counts through March
    // 2006: 400 + 300 − 20 + 2500 = 3180.
    QTest::newRow("half-years from March")
        << "2005-3-15" << "2006-3-15" << 3
        << QStringList{"1|2005年1-6月|2000|0|0|1500|3500", "2|2005年7-12月|700|1000|0|0|1700",
                       "3|2006年1-6月|400|300|20|2500|3180"};
    // A June-to-July range crosses two half-years, so it gives one row for each even though it
    // covers only two months.
    QTest::newRow("half-years, June and July apart")
        << "2005-6-1" << "2005-7-31" << 3
        << QStringList{"1|2005年1-6月|0|0|0|1500|1500", "2|2005年7-12月|700|0|0|0|700"};
}

void TstChartMYr::listShowsTable()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, period);
    QFETCH(QStringList, rows);
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openReport();
    runReport(w.get(), from, to, period, true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));

    ui::TextGrid *g = grid(w.get());
    QVERIFY(g->isVisible());
    QVERIFY(!chartOf(w.get())->isVisible());
    // Row 0 of the grid holds the column captions and the data rows follow from row 1.
    QCOMPARE(gridRow(g, 0), kColumns);
    // For January: 1500.5 + 200 − 50 + 3000 = 4650.5. February's −300 fee shows as 0, while its 80
    // expense makes the total −80.
    QCOMPARE(gridRowTexts(g).mid(1), rows);
    // The stored table holds the same rows as the grid, in the same order.
    QCOMPARE(storedAnalysisRows(db.conn()), rows);
    // The widths of the load again after the bind.
    const double width = ui::pixelsToTwipsX(g->width());
    // Each column's share of the grid's width in twips. The shares add to 0.95, so the columns do
    // not span the full width.
    const double fractions[] = {0.04, 0.18, 0.18, 0.11, 0.11, 0.15, 0.18};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(g->colWidthTwips(c), std::round(width * fractions[c]));
}

void TstChartMYr::chartsDrawMeasure_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("measure");
    QTest::addColumn<int>("chartType");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QStringList>("gridAfter"); // data rows of the grid; empty: the emptied cells stay
    QTest::addColumn<QStringList>("legend");    // a pie's legend entries

    // Labels of the twelve months of 2005, used by the first row below.
    const QStringList months05{"2005-1", "2005-2", "2005-3", "2005-4", "2005-5", "2005-6",
                               "2005-7", "2005-8", "2005-9", "2005-10", "2005-11", "2005-12"};
    // Bar and pie titles name the range as typed on either side of 至, behind a leading space. Line
    // charts drop the range from the title.
    QTest::newRow("1 case fees, bar, months")
        << "2005-1-1" << "2005-12-31" << 1 << 1 << 0 << " 2005-1-1 至 2005-12-31 各月代理收费（柱形图）"
        << "  代理收费月报（柱形图）" << months05 << QList<double>{1500.5, 0, 2000, 0, 0, 0, 700, 0, 0, 0, 0, 0}
        << QStringList{} << QStringList{};
    // Leading spaces and zero padding typed in the dates are kept in the title. The 2004 income is
    // 0 because the fixture has no 2004 diary row.
    QTest::newRow("2 income, pie, years, dates as typed")
        << "2004-06-01" << " 2005-3-1" << 2 << 2 << 2 << " 2004-06-01 至  2005-3-1 各年收入（饼形图）"
        << "  公务记事收入年报（饼形图）" << QStringList{"2004年", "2005年"} << QList<double>{0, 1200}
        << QStringList{} << QStringList{"2004年", "2005年"};
    // The half-year line sums 支出 per half-year, and only 2006's first half has any (20). Yet the
    // grid keeps the thirteen monthly rows from March 2005 to March 2006, each labelled with its
    // half-year.
    QTest::newRow("3 expenses, line, half-years")
        << "2005-3-15" << "2006-3-15" << 3 << 3 << 1 << " 支出半年报（曲线图）"
        << "元" << QStringList{"2005年1-6月", "2005年7-12月", "2006年1-6月"} << QList<double>{0, 0, 20}
        << QStringList{"1|2005年1-6月|2000|0|0|0|2000", "2|2005年1-6月|0|0|0|0|0", "3|2005年1-6月|0|0|0|0|0",
                       "4|2005年1-6月|0|0|0|1500|1500", "5|2005年7-12月|700|0|0|0|700",
                       "6|2005年7-12月|0|1000|0|0|1000", "7|2005年7-12月|0|0|0|0|0", "8|2005年7-12月|0|0|0|0|0",
                       "9|2005年7-12月|0|0|0|0|0", "10|2005年7-12月|0|0|0|0|0", "11|2006年1-6月|0|300|20|0|280",
                       "12|2006年1-6月|400|0|0|0|400", "13|2006年1-6月|0|0|0|2500|2500"} << QStringList{};
    // Retainer bars use 常年法律顾问 in the series name, while the pie of the same data uses only 顾问费.
    QTest::newRow("0 retainer fees, bar")
        << "2005-1-1" << "2005-3-31" << 1 << 0 << 0 << " 2005-1-1 至 2005-3-31 各月顾问费（柱形图）"
        << "  常年法律顾问收费月报（柱形图）" << QStringList{"2005-1", "2005-2", "2005-3"}
        << QList<double>{3000, 0, 0} << QStringList{} << QStringList{};
    QTest::newRow("0 retainer fees, pie")
        << "2005-1-1" << "2005-3-31" << 1 << 0 << 2 << " 2005-1-1 至 2005-3-31 各月顾问费（饼形图）"
        << "  顾问费月报（饼形图）" << QStringList{"2005-1", "2005-2", "2005-3"} << QList<double>{3000, 0, 0}
        << QStringList{} << QStringList{"2005-1", "2005-2", "2005-3"};
    // In a pie of totals a negative month is drawn as 0, and its figure moves into its legend
    // entry: February's −80 here.
    QTest::newRow("4 total, pie, a negative month empty")
        << "2005-1-1" << "2005-3-31" << 1 << 4 << 2 << " 2005-1-1 至 2005-3-31 各月合计（饼形图）"
        << "  代理收费、收入、支出之合计月报（饼形图）" << QStringList{"2005-1", "2005-2", "2005-3"}
        << QList<double>{4650.5, 0, 2000} << QStringList{} << QStringList{"2005-1", "2005-2 (−80)", "2005-3"};
    // The line keeps −80 as it is.
    QTest::newRow("4 total, line, months")
        << "2005-1-1" << "2005-3-31" << 1 << 4 << 1 << " 合计月报（曲线图）"
        << "元" << QStringList{"2005-1", "2005-2", "2005-3"} << QList<double>{4650.5, -80, 2000} << QStringList{} << QStringList{};
}

void TstChartMYr::chartsDrawMeasure()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, period);
    QFETCH(int, measure);
    QFETCH(int, chartType);
    QFETCH(QString, title);
    QFETCH(QString, series);
    QFETCH(QStringList, labels);
    QFETCH(QList<double>, values);
    QFETCH(QStringList, gridAfter);
    QFETCH(QStringList, legend);
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openReport();
    runReport(w.get(), "2005-1-1", "2005-12-31", 1, true); // a list first, which the chart run replaces
    runReport(w.get(), from, to, period, false, measure, chartType);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));

    QVERIFY(chartOf(w.get())->isVisible());
    QVERIFY(!grid(w.get())->isVisible());
    // The chart type index maps onto the chart's type: 0 bar, 1 line, anything else pie.
    QCOMPARE(chartOf(w.get())->type(), chartType == 0   ? ui::Chart::Type::Bar
                                       : chartType == 1 ? ui::Chart::Type::Line
                                                        : ui::Chart::Type::Pie);
    const DrawnChart d = drawn(w.get());
    QCOMPARE(d.title, title);
    QCOMPARE(d.seriesName, series);
    QCOMPARE(d.labels, labels);
    QCOMPARE(d.values, values);
    if (chartType == 2) {
        // The pie names its row label below the title, and the figure of a month below 0.
        QCOMPARE(d.subtitle, series);
        QCOMPARE(d.legend, legend);
    }
    ui::TextGrid *g = grid(w.get());
    // An empty expected list means the earlier list was emptied but kept its 13-row shape.
    if (gridAfter.isEmpty()) {
        QCOMPARE(g->Rows(), 13); // the list's shape, its cells emptied
        QCOMPARE(gridRowTexts(g), QStringList(13, QStringLiteral("||||||")));
    } else {
        QCOMPARE(gridRow(g, 0), kColumns);
        QCOMPARE(gridRowTexts(g).mid(1), gridAfter);
    }
}

void TstChartMYr::lineChartFollowsRowCount()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openReport();
    // Twelve months run first, then a three-month range, so the line must shrink to the new row
    // count rather than keep the old points.
    runReport(w.get(), "2005-1-1", "2005-12-31", 1, false, 1, 1);
    QCOMPARE(drawn(w.get()).values.size(), 12);
    runReport(w.get(), "2005-1-1", "2005-3-1", 1, false, 1, 1);
    const DrawnChart d = drawn(w.get());
    QCOMPARE(d.labels, (QStringList{"2005-1", "2005-2", "2005-3"}));
    QCOMPARE(d.values, (QList<double>{1500.5, 0, 2000}));
    QCOMPARE(d.title, QStringLiteral(" 代理收费月报（曲线图）"));
    // A range inside one half-year charts one row.
    runReport(w.get(), "2005-1-1", "2005-3-1", 3, false, 1, 0);
    QCOMPARE(drawn(w.get()).labels, QStringList{"2005年1-6月"});
    // The single half-year row sums the months after each month's fees are floored at 0: 1500.5 +
    // 0 + 2000 = 3500.5. Netting February's −300 instead would give 3200.5.
    QCOMPARE(drawn(w.get()).values, QList<double>{3500.5});
    QVERIFY(dlg->shown().isEmpty());
}

void TstChartMYr::centuryOfMonths()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openReport();
    // A hundred years of months give 1200 data rows, plus the header: 1201 grid rows.
    runReport(w.get(), "1950-1-1", "2049-12-31", 1, true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    ui::TextGrid *g = grid(w.get());
    QCOMPARE(g->Rows(), 1201);
    QCOMPARE(gridRow(g, 1200), (QStringList{"1200", "2049-12", "0", "0", "0", "0", "0"}));
    // 2005-1 is month (2005 − 1950) × 12 + 1 = 661 counting from 1950-1. The chart's zero-based
    // index for the same month is 660.
    QCOMPARE(gridRow(g, 661), (QStringList{"661", "2005-1", "1500.5", "200", "50", "3000", "4650.5"}));
    runReport(w.get(), "1950-1-1", "2049-12-31", 1, false, 1, 0);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(drawn(w.get()).labels.size(), 1200);
    QCOMPARE(drawn(w.get()).values.at(660), 1500.5);
}

void TstChartMYr::headerSortToggles()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openReport();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    runReport(w.get(), "2005-1-1", "2005-4-30", 1, true);
    ui::TextGrid *g = grid(w.get());
    auto clickRow = [g](int row) { clickGridRow(g, row); };
    const QStringList written{"4650.5", "-80", "2000", "0"};
    QCOMPARE(gridColumn(g, 6), written);

    // A header click sorts the whole list by that column's numbers. The first click here gives
    // descending order.
    clickHeader(g, 6);
    QCOMPARE(gridColumn(g, 6), (QStringList{"4650.5", "2000", "0", "-80"}));
    clickHeader(g, 6);
    QCOMPARE(gridColumn(g, 6), (QStringList{"-80", "0", "2000", "4650.5"}));
    // A click on a data row other than the first leaves the toggle where it was.
    clickRow(3); // another data row: nothing
    QCOMPARE(gridColumn(g, 6), (QStringList{"-80", "0", "2000", "4650.5"}));
    clickHeader(g, 6); // descending again: the toggle stood at descending
    QCOMPARE(gridColumn(g, 6), (QStringList{"4650.5", "2000", "0", "-80"}));
    clickRow(1); // the first data row resets the toggle
    clickHeader(g, 1);
    QCOMPARE(gridColumn(g, 1), (QStringList{"2005-4", "2005-3", "2005-2", "2005-1"}));
    QVERIFY(dlg->shown().isEmpty());

    // The toggle outlives the window: the next window's first header click sorts ascending.
    w.reset();
    auto again = openReport();
    QVERIFY(QTest::qWaitForWindowExposed(again.get()));
    runReport(again.get(), "2005-1-1", "2005-4-30", 1, true);
    clickHeader(grid(again.get()), 6);
    QCOMPARE(gridColumn(grid(again.get()), 6), (QStringList{"-80", "0", "2000", "4650.5"}));
}

void TstChartMYr::listStaysWhenTableRebuilt()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openReport();
    runReport(w.get(), "2005-1-1", "2005-3-31", 1, true);
    const QStringList shown = gridRowTexts(grid(w.get()));
    // Another analysis window rebuilds the table.
    reports::FillPeriodRows(db.conn(), reports::PeriodKind::Year, QDate(2001, 1, 1), 6);
    QCOMPARE(storedAnalysisRows(db.conn()).size(), 6);
    QCOMPARE(gridRowTexts(grid(w.get())), shown);
}

void TstChartMYr::databaseFailureChangesNothing()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openReport();
    runReport(w.get(), "2005-1-1", "2005-12-31", 3, false, 1, 0);
    const QStringList tableBefore = storedAnalysisRows(db.conn());
    const DrawnChart chartBefore = drawn(w.get());
    // The trigger aborts the insert of the second analysis row, so each run fails partway through
    // refilling the table.
    db.conn().execute("CREATE TRIGGER refuse BEFORE INSERT ON 收支分析 WHEN NEW.分析ID = 2 "
                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");
    // Every kind of period is tried. Each must leave the table and the drawn chart as the
    // successful half-year run left them, and show the driver's error number and text in one
    // message.
    for (int period : {1, 3, 2}) {
        dlg->clear();
        runReport(w.get(), "2004-1-1", "2005-12-31", period, false, 1, 0);
        QCOMPARE(dlg->texts(), QStringList{"19 磁盘已满"});
        QCOMPARE(storedAnalysisRows(db.conn()), tableBefore);
        QCOMPARE(drawn(w.get()).title, chartBefore.title);
        QCOMPARE(drawn(w.get()).values, chartBefore.values);
    }
    // The window stays usable.
    db.conn().execute("DROP TRIGGER refuse");
    dlg->clear();
    // With the trigger dropped, a year list of 2004 and 2005 runs normally: the header plus two
    // rows.
    runReport(w.get(), "2004-1-1", "2005-12-31", 2, true);
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(grid(w.get())->Rows(), 3);
}

void TstChartMYr::printsListInItsOrder()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    // Print jobs are recorded rather than sent to a device.
    print::RecordingPrinterHook printer;
    auto w = openReport();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    runReport(w.get(), "2005-1-1", "2005-3-31", 1, true);
    clickGridRow(grid(w.get()), 1); // the next header click sorts descending
    clickHeader(grid(w.get()), 6);    // the largest total first
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdPrint"), Qt::LeftButton);

    // A prompt to check the printer, titled 操作提示, comes before printing.
    QCOMPARE(dlg->texts(), QStringList{"请检查打印机是否已经联接通电并装好打印纸"});
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("操作提示"));
    QCOMPARE(printer.jobs.size(), size_t(1));
    const print::RecordedJob &job = printer.jobs[0];
    QVERIFY(job.ended);
    using print::TabLine;
    // Each cell starts 14 characters after the previous one, at columns 1, 15, 29 and so on.
    auto row = [](const QStringList &cells) {
        TabLine l;
        for (int k = 0; k < cells.size(); ++k)
            l.append({14 * k + 1, cells[k]});
        return l;
    };
    // Blank line, title, blank line, header, then the rows in the grid's sorted order (4650.5,
    // 2000, −80), and a footer with the pinned time behind 23 spaces.
    const QList<TabLine> expected = {
        TabLine{},
        TabLine{{1, QStringLiteral("          Kestrova律师事务所 月报、年报分析")}},
        TabLine{},
        row(kColumns),
        row({"1", "2005-1", "1500.5", "200", "50", "3000", "4650.5"}),
        row({"3", "2005-3", "2000", "0", "0", "0", "2000"}),
        row({"2", "2005-2", "0", "0", "80", "0", "-80"}),
        TabLine{{1, QString(23, ' ') + QStringLiteral("打印时间: 2006-8-28 9:05:07")}},
    };
    QCOMPARE(job.lines.size(), expected.size());
    // Compared line by line, so a failure names the index of the first differing line.
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(job.lines[i] == expected[i], qPrintable(QString::number(i)));
}

// Before the first run, and after a chart (its list's cells emptied), the list
// holds nothing: 打印 and 导出 say so and print or write nothing.
void TstChartMYr::nothingToPrintOrExport()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    print::RecordingPrinterHook printer;
    QStringList opened;
    // The hook records paths instead of opening a spreadsheet program, so any export shows up
    // here.
    desktop::setOpenHook([&opened](const QString &path) {
        opened << path;
        return true;
    });
    gridexport::setTempDir(db.dir());
    auto w = openReport();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Two passes. The first comes straight after load. The second follows a list and then a chart,
    // which empties the list's 13 rows.
    for (const bool afterChart : {false, true}) {
        if (afterChart) {
            runReport(w.get(), "2005-1-1", "2005-12-31", 1, true);
            runReport(w.get(), "2005-1-1", "2005-12-31", 1, false);
            QVERIFY(chartOf(w.get())->isVisible());
            QCOMPARE(grid(w.get())->Rows(), 13);
        }
        dlg->clear();
        QTest::mouseClick(child<QPushButton>(w.get(), "CmdPrint"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(w.get(), "CmdOutFile"), Qt::LeftButton);
        QCOMPARE(dlg->texts(), (QStringList{"尚无列表数据。无法打印！", "尚无列表数据。无法导出！"}));
        QCOMPARE(printer.jobs.size(), size_t(0));
        QVERIFY(opened.isEmpty());
        // No workbook file lands in the export directory.
        QVERIFY(QDir(db.dir()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).isEmpty());
    }
}

void TstChartMYr::printsIntoPdf()
{
    // pdftotext reads the printed text back; without it the test cannot check the PDF.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    const QString pdf = QDir(db.dir()).filePath(QStringLiteral("report.pdf"));
    // The printer chooser returns a PDF printer writing into the fixture's directory instead of
    // asking the user.
    print::ScopedPrinterChooser chooser([&pdf](QWidget *) { return print::makePdfPrinter(pdf); });
    auto w = openReport();
    runReport(w.get(), "2005-1-1", "2005-12-31", 1, true);
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdPrint"), Qt::LeftButton);
    QCOMPARE(dlg->shown().size(), 1);

    // -layout keeps each row on its own line, so the spaces between cells survive the extraction.
    const QString text = pdfText(pdf, {QStringLiteral("-layout")});
    QVERIFY2(text.contains(QStringLiteral("Kestrova律师事务所 月报、年报分析")), qPrintable(text));
    for (const QString &s : {QStringLiteral("代理案件收费"), QStringLiteral("2005-12"), QStringLiteral("4650.5"),
                             QStringLiteral("打印时间: 2006-8-28 9:05:07")})
        QVERIFY2(text.contains(s), qPrintable(s));
    // Columns at 14 characters: a row's cells stand apart on one line.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("2005-1 +1500.5 +200 +50 +3000 +4650.5"))),
             qPrintable(text));
}

// A workbook that notes whether the progress bar shows while each cell is written.
class WatchedWorkbook : public RecordingWorkbook {
public:
    // Static, so the test can set it before the export builds the workbook through the factory. It
    // is set back to null afterwards.
    static inline QProgressBar *bar = nullptr;
    // Counts the cells written while a watched bar is hidden.
    static inline int hiddenWrites = 0;
    bool writeCell(int row, int column, const QString &text) override
    {
        // Adds 1 only when a bar is being watched and that bar is not visible.
        hiddenWrites += bar && !bar->isVisible();
        return RecordingWorkbook::writeCell(row, column, text);
    }
};

void TstChartMYr::exportsListInItsOrder()
{
    if (!haveUnzip())
        QSKIP("unzip is needed to read the workbook back");
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    QStringList opened;
    desktop::setOpenHook([&opened](const QString &path) {
        opened << path;
        return true;
    });
    gridexport::setTempDir(db.dir());
    auto w = openReport();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto *bar = child<QProgressBar>(w.get(), "PgBarFind");

    // Before the first run the two empty rows are no list.
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdOutFile"), Qt::LeftButton);
    // The two design rows of a grid that has never run count as no list.
    QCOMPARE(dlg->texts(), QStringList{"尚无列表数据。无法导出！"});
    QVERIFY(opened.isEmpty());
    dlg->clear();

    runReport(w.get(), "2005-1-1", "2005-3-31", 1, true);
    // A click on the first data row, then on the total's header, sorts totals descending. The
    // sheet rows must follow the sorted grid, not the stored order.
    clickGridRow(grid(w.get()), 1);
    clickHeader(grid(w.get()), 6);
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdOutFile"), Qt::LeftButton);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(opened.size(), 1);
    QVERIFY(!bar->isVisible());
    const QMap<QString, QString> cells = readSheet(opened.first());
    // Column A cells carry two leading spaces. The header sits in row 1 with three data rows below
    // it, and nothing lies beyond column G or row 4.
    QCOMPARE(cells.value("A1"), QStringLiteral("  分析ID"));
    QCOMPARE(cells.value("G1"), QStringLiteral("合计"));
    QCOMPARE(cells.value("A2"), QStringLiteral("  1"));
    QCOMPARE(cells.value("G2"), QStringLiteral("4650.5"));
    QCOMPARE(cells.value("A3"), QStringLiteral("  3"));
    QCOMPARE(cells.value("B4"), QStringLiteral("2005-2"));
    QCOMPARE(cells.value("G4"), QStringLiteral("-80"));
    QVERIFY(!cells.contains("H1"));
    QVERIFY(!cells.contains("A5"));

    // A half-year list of one row is a list: it exports, with the bar in view while it writes.
    runReport(w.get(), "2005-1-1", "2005-3-1", 3, true);
    // Two rows: the header and the single half-year.
    QCOMPARE(grid(w.get())->Rows(), 2);
    WatchedWorkbook::bar = bar;
    WatchedWorkbook::hiddenWrites = 0;
    // RecordingWorkbook keeps its cells in a static map, cleared so that only this export's writes
    // are counted.
    RecordingWorkbook::cells.clear();
    gridexport::setWorkbookFactory([] { return std::make_unique<WatchedWorkbook>(); });
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdOutFile"), Qt::LeftButton);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(RecordingWorkbook::cells.value("B2"), QStringLiteral("2005年1-6月"));
    // 14 cells are two rows of seven columns.
    QCOMPARE(RecordingWorkbook::cells.size(), 14);
    // No cell was written while the bar was hidden, and the bar is hidden again once the export
    // ends.
    QCOMPARE(WatchedWorkbook::hiddenWrites, 0);
    QVERIFY(!bar->isVisible());
    // Cleared so that a later workbook watches no bar from a destroyed window.
    WatchedWorkbook::bar = nullptr;
}

void TstChartMYr::shrunkKeepsBandWhole()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openReport();
    // Twenty months of bars are drawn first, so the shrunk window has a full chart under the band.
    runReport(w.get(), "2005-1-1", "2006-8-28", 1, false);
    checkShrunkWindowShowsBand(w.get());
}

void TstChartMYr::waitCursorAndRangeBound()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    // Built on the stack and loaded and shown the same way openReport does it.
    WatchedReport w;
    w.Form_Load();
    w.show();
    const int wait = int(Qt::WaitCursor);
    runReport(&w, "2005-1-1", "2005-12-31", 1, true);
    // One fill ran, under the wait cursor. cursorShape() then reads −1, so the wait cursor does
    // not outlast the run.
    QCOMPARE(w.cursors, QList<int>{wait});
    QCOMPARE(cursorShape(), -1);

    // An export, until the workbook is handed to the spreadsheet program.
    QCOMPARE(cursorsWhileExporting(&w, db.dir()), QList<int>{wait});
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(cursorShape(), -1);

    // A range of thousands of years, typed by mistake, is refused at once; the
    // list and the table stay as they were.
    const QStringList table = storedAnalysisRows(db.conn());
    const QStringList list = gridRowTexts(grid(&w));
    for (int period : {1, 3}) {
        dlg->clear();
        // 9000 years are 108000 months. Half-years, 18000 of them, are refused with the same month
        // bound, so the limit applies to months whichever period is chosen.
        runReport(&w, "1000-1-1", "9999-12-31", period, false);
        QCOMPARE(dlg->texts(), QStringList{"选取的区间超过32767个月，无法分析!"});
    }
    // Still one recorded fill: refused ranges never reach Fill.
    QCOMPARE(w.cursors.size(), 1);
    QCOMPARE(storedAnalysisRows(db.conn()), table);
    QCOMPARE(gridRowTexts(grid(&w)).size(), list.size());
    // A pie of thousands of slices would take minutes: said; the bars draw.
    dlg->clear();
    // 1800-1 to 2006-12 is 207 × 12 = 2484 months, over the pie's limit of 2000. The pie is
    // refused and nothing is drawn, while bars take all 2484.
    runReport(&w, "1800-1-1", "2006-12-31", 1, false, 1, 2);
    QCOMPARE(dlg->texts(), QStringList{"饼形图最多显示2000项，请缩短分析期间或选用直方图、曲线图!"});
    QVERIFY(drawn(&w).seriesType.isEmpty());
    dlg->clear();
    runReport(&w, "1800-1-1", "2006-12-31", 1, false, 1, 0);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(drawn(&w).labels.size(), 2484);
    // Years count years: the same range passes as a year report.
    dlg->clear();
    // Counted in years, the same range gives 9000 rows plus the header.
    runReport(&w, "1000-1-1", "9999-12-31", 2, true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(grid(&w)->Rows(), 9001);
}


LAWYER_TEST_MAIN(TstChartMYr)
#include "tst_chartmyr.moc"
