/*
 * Tests FrmChartLawyer, the per-person window, which reports one named lawyer month by month or
 * year by year over a date range as a list or a chart. It stores its rows in 收支分析 and prints them.
 * run types the name into CboName and then hands the range and options to the shared runAnalysis.
 * init fixes the clock and makes "张伟" the current user, so the window starts on that name; cleanup
 * restores both and closes every window. The tests cover the name check on leaving the box and at
 * a run, the order of the date checks, the monthly and yearly sums, the chart texts, the rollback
 * on a database failure and the print layout.
 */
#include "app/FrmMain.h"
#include "common/FirmCaption.h"
#include "common/Mdl.h"
#include "performance/FrmChartLawyer.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "platform/RecordingPrinter.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/support/AnalysisProbe.h"
#include "tests/support/ChartProbe.h"
#include "tests/support/StaffFixture.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

std::unique_ptr<FrmChartLawyer> openWindow()
{
    // Form_Load runs before the window is shown, the same order in which the menu entry opens it.
    auto w = std::make_unique<FrmChartLawyer>();
    w->Form_Load();
    showActive(w.get());
    return w;
}

QComboBox *nameBox(QWidget *w) { return combo(w, "CboName"); }

void pressRun(QWidget *w) { QTest::mouseClick(child<QPushButton>(w, "CmdNew"), Qt::LeftButton); }

// Types the name and the range, chooses the options and presses 开始分析.
void run(QWidget *w, const QString &name, const QString &from, const QString &to, int period, bool list,
         int measure = 0, int chartType = 0)
{
    // The name is retyped before the run, so the run checks the text now in the box, not the item
    // picked earlier.
    retype(nameBox(w), name);
    runAnalysis(w, from, to, period, list, measure, chartType);
}

DrawnChart drawn(QWidget *w) { return readChart(*child<ui::Chart>(w, "MSChartShow")); }

QStringList gridDataRows(const ui::TextGrid *g) { return gridRowTexts(g, 1); }

// Shown for an empty name and for a missing date alike.
const QString kRequired = QStringLiteral("承办人/律师名称、日期是必填项!");

} // namespace

class TstChartLawyer : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A fixed clock makes the printed time read "2006-8-28 9:05:07".
        dates::setClock([] { return QDateTime(QDate(2006, 8, 28), QTime(9, 5, 7)); });
        // The current user's name is what the name box starts on.
        mdl::setCurrentUserName(QStringLiteral("张伟"));
    }
    void cleanup()
    {
        dates::resetClock();
        mdl::setCurrentUserName(QString());
        ui::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openedFromMenuAndLoaded();
    void nameCheckAndRunChecks();
    void listsOneLawyer_data();
    void listsOneLawyer();
    void chartTexts_data();
    void chartTexts();
    void databaseFailureShowsNoPartialTable();
    void printsItsLayout();
};

void TstChartLawyer::openedFromMenuAndLoaded()
{
    DbFixture db;
    staffFixture(db);
    ui::ScopedDialogs dlg;
    auto *main = new FrmMain;
    main->Form_Load();
    dlg->clear();
    QAction *entry = main->findChild<QAction *>(QStringLiteral("MenuLawerPerson"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("律师个人业绩分析"));
    // The second trigger below must bring back the same registered window.
    entry->trigger();
    auto *w = qobject_cast<FrmChartLawyer *>(ui::findWindow(QStringLiteral("FrmChartLawyer")));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    entry->trigger();
    QCOMPARE(ui::findWindow(QStringLiteral("FrmChartLawyer")), w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--律师个人收支分析") + FirmCaptionSuffix());

    // The names in 职员ID order with their numbers, repeats kept, the Null one left out.
    QComboBox *box = nameBox(w);
    QCOMPARE(comboItems(box), (QStringList{"管理员", "张伟", "张伟明", "李娜", "张伟", "王芳 "}));
    QList<qint64> ids;
    for (int i = 0; i < box->count(); ++i)
        ids << box->itemData(i).toLongLong();
    // Each item holds its 职员ID. Number 4 is absent because its name is Null.
    QCOMPARE(ids, (QList<qint64>{1, 2, 3, 5, 6, 7}));
    QCOMPARE(box->currentText(), QStringLiteral("张伟"));
    QVERIFY(showActive(w));
    // After showing, the focus is in the name box or in one of its children.
    QCOMPARE(QApplication::focusWidget() == box || box->isAncestorOf(QApplication::focusWidget()), true);
    // The hidden number box stays empty until a run fills in the chosen person's 职员ID.
    QCOMPARE(child<QLineEdit>(w, "TxtCBRid")->text(), QString());
    QVERIFY(!child<QLineEdit>(w, "TxtCBRid")->isVisible());
    QCOMPARE(child<QLabel>(w, "Label0")->text(), QStringLiteral("律师姓名"));

    // Month and year only; 顾问费 by default.
    QVERIFY(child<QRadioButton>(w, "OptTime1")->isChecked());
    QCOMPARE(child<QRadioButton>(w, "OptTime2")->text(), QStringLiteral("年报表/图"));
    // Only month and year reports exist; there is no third period option.
    QVERIFY(!w->findChild<QRadioButton *>(QStringLiteral("OptTime3")));
    QVERIFY(child<QRadioButton>(w, "OptIncomePay0")->isChecked());
    const QRect chart = child<ui::Chart>(w, "MSChartShow")->geometry();
    QVERIFY(chart.top() > child<QPushButton>(w, "CmdClose")->geometry().bottom());
    ui::TextGrid *g = grid(w);
    const double width = ui::pixelsToTwipsX(g->width());
    // The fractions add up to 0.93 of the grid width in twips.
    const double fractions[] = {0.05, 0.18, 0.15, 0.09, 0.09, 0.12, 0.15};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(g->colWidthTwips(c), std::round(width * fractions[c]));
    QVERIFY(dlg->shown().isEmpty());

    // Loading and pressing 开始分析 at once: the logged-in member's twelve months as bars of 顾问费.
    pressRun(w);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    // Twelve months and the end date's month make 13 labels.
    QCOMPARE(drawn(w).labels.size(), 13); // the end date's month too
    QCOMPARE(drawn(w).seriesName, QStringLiteral("张伟  顾问费月报（柱形图）"));
    QCOMPARE(child<QLineEdit>(w, "TxtCBRid")->text(), QStringLiteral("2"));
    delete main;
}

void TstChartLawyer::nameCheckAndRunChecks()
{
    DbFixture db;
    staffFixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    run(w.get(), "张伟明", "2005-1-1", "2005-3-31", 1, true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    const QStringList before = storedAnalysisRows(db.conn());
    // The first month of the report: 4000 + 900 - 0 + 7000 = 11900.
    QCOMPARE(before.first(), QStringLiteral("1|2005-1|4000|900|0|7000|11900"));

    // An unknown name: one message on the way to 开始分析, none a second time,
    // the run ends with the table and the list as they were.
    retype(nameBox(w.get()), "张伟明x");
    pressRun(w.get());
    const QString notFound = QStringLiteral("数据库中没有：张伟明x 的记录");
    QCOMPARE(dlg->texts(), QStringList{notFound});
    QCOMPARE(dlg->shown().first().title, ui::appTitle());
    QCOMPARE(storedAnalysisRows(db.conn()), before);
    QCOMPARE(gridDataRows(grid(w.get())).first(), before.first());
    // The failed run leaves the number box at 3, the number from the last good run.
    QCOMPARE(child<QLineEdit>(w.get(), "TxtCBRid")->text(), QStringLiteral("3"));
    // The next press says it again.
    QCoreApplication::processEvents();
    pressRun(w.get());
    QCOMPARE(dlg->texts(), (QStringList{notFound, notFound}));
    QCOMPARE(storedAnalysisRows(db.conn()), before);

    // Leaving the box for another control only warns and lets the focus go.
    dlg->clear();
    retype(nameBox(w.get()), "张 伟");
    // Moving to an option warns once about the name, yet the option is still chosen and the box
    // loses the focus.
    chooseOption(w.get(), "OptIncomePay2");
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("数据库中没有：张 伟 的记录")});
    QVERIFY(child<QRadioButton>(w.get(), "OptIncomePay2")->isChecked());
    QVERIFY(!nameBox(w.get())->hasFocus());

    // A name with blanks around it is no listed name.
    dlg->clear();
    // A leading blank is not trimmed away before the name is looked up.
    retype(nameBox(w.get()), " 张伟");
    pressRun(w.get());
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("数据库中没有： 张伟 的记录")});

    // An empty box: no message on leaving it, the required-field message on the run.
    dlg->clear();
    retype(nameBox(w.get()), "");
    pressRun(w.get());
    QCOMPARE(dlg->texts(), QStringList{kRequired});
    QCOMPARE(storedAnalysisRows(db.conn()), before);

    // Then the period report's checks, in their order.
    const QList<QList<QString>> checks = {
        {"2005-1-1", "", "1", kRequired},
        {"2005-2-30", "2005-6-1", "1", "输入日期类型有错。请重新输入!"},
        {"2005-1-1", "2005-1-2", "1", "分析期间小于2天。无法分析!"},
        {"2005-1-1", "2005-1-31", "1", "选取的区间不足2个月，无法分析!"},
        {"2005-1-1", "2005-12-31", "2", "选取的区间不足2年，无法分析!"},
    };
    for (const auto &c : checks) {
        dlg->clear();
        run(w.get(), "李娜", c[0], c[1], c[2].toInt(), true);
        QCOMPARE(dlg->texts(), QStringList{c[3]});
        QCOMPARE(storedAnalysisRows(db.conn()), before);
    }
    // A name picked from the list: the second 张伟 is still the first one's number.
    dlg->clear();
    // Item 4 is the second "张伟". run retypes its text, and the lookup by name finds the first one,
    // number 2.
    pickEntry(nameBox(w.get()), 4);
    run(w.get(), nameBox(w.get())->currentText(), "2005-1-1", "2005-2-28", 1, true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(child<QLineEdit>(w.get(), "TxtCBRid")->text(), QStringLiteral("2"));
    // Picked and run as it stands, the second 张伟 is his own number.
    nameBox(w.get())->setFocus();
    // Picked and pressed without retyping, the run keeps the item's own number, 6.
    pickEntry(nameBox(w.get()), 4);
    pressRun(w.get());
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(child<QLineEdit>(w.get(), "TxtCBRid")->text(), QStringLiteral("6"));
}

void TstChartLawyer::listsOneLawyer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("period");
    QTest::addColumn<QStringList>("rows");
    // 张伟: never 张伟明's items, never co-counsel, the contracts of 职员ID 2 only,
    // a negative month of case fees kept at 0, the end date's month counted.
    QTest::newRow("months") << "张伟" << "2005-1-1" << "2005-3-1" << 1
                            << QStringList{"1|2005-1|1000|200|50|3000|4150", "2|2005-2|500|0|80|0|420",
                                           "3|2005-3|0|0|0|0|0"};
    // The range starts mid-2004, and the year rows still cover whole years.
    QTest::newRow("years, whole years") << "张伟" << "2004-6-1" << "2005-3-1" << 2
                                        << QStringList{"1|2004年|0|0|0|0|0", "2|2005年|1300|200|130|3000|4370"};
    QTest::newRow("a longer name") << "张伟明" << "2004-12-1" << "2005-1-31" << 1
                                   << QStringList{"1|2004-12|0|0|0|0|0", "2|2005-1|4000|900|0|7000|11900"};
    // The name must be typed with its stored trailing blank to match.
    QTest::newRow("a stored trailing blank") << "王芳 " << "2005-1-1" << "2005-2-1" << 1
                                             << QStringList{"1|2005-1|0|100|0|0|100", "2|2005-2|0|0|0|0|0"};
    QTest::newRow("nothing of his") << "管理员" << "2005-1-1" << "2005-2-1" << 1
                                    << QStringList{"1|2005-1|0|0|0|0|0", "2|2005-2|0|0|0|0|0"};
}

void TstChartLawyer::listsOneLawyer()
{
    QFETCH(QString, name);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, period);
    QFETCH(QStringList, rows);
    DbFixture db;
    staffFixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    run(w.get(), name, from, to, period, true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    ui::TextGrid *g = grid(w.get());
    QVERIFY(g->isVisible());
    QCOMPARE(gridRow(g, 0), (QStringList{"分析ID", "期间", "代理案件收费", "收入", "支出", "顾问费", "合计"}));
    QCOMPARE(gridDataRows(g), rows);
    // The grid and the 收支分析 table must hold the same rows.
    QCOMPARE(storedAnalysisRows(db.conn()), rows);
}

void TstChartLawyer::chartTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("measure");
    QTest::addColumn<int>("chartType");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QList<double>>("values");
    // The series text puts two blanks after the name, so a name with a trailing blank gives three.
    // Line charts leave the range out of the title and use "元" as the series.
    QTest::newRow("case fees, bar") << "张伟" << 1 << 1 << 0 << "张伟 2005-1-1 至 2005-3-1 各月代理收费（柱形图）"
                                    << "张伟  代理收费月报（柱形图）" << QList<double>{1000, 500, 0};
    QTest::newRow("case fees, pie, years") << "张伟" << 2 << 1 << 2 << "张伟 2005-1-1 至 2005-3-1 代理收费（饼形图）"
                                           << "张伟  代理收费年报（饼形图）" << QList<double>{0, 1300};
    QTest::newRow("retainer, bar") << "张伟" << 1 << 0 << 0 << "张伟 2005-1-1 至 2005-3-1 各月顾问费（柱形图）"
                                   << "张伟  顾问费月报（柱形图）" << QList<double>{3000, 0, 0};
    QTest::newRow("retainer, pie") << "张伟" << 1 << 0 << 2 << "张伟 2005-1-1 至 2005-3-1 各月顾问费（饼形图）"
                                   << "张伟  顾问费月报（饼形图）" << QList<double>{3000, 0, 0};
    QTest::newRow("income, pie") << "张伟" << 1 << 2 << 2 << "张伟 2005-1-1 至 2005-3-1 各月收入（饼形图）"
                                 << "张伟  公务记事收入月报（饼形图）" << QList<double>{200, 0, 0};
    QTest::newRow("expenses, line") << "张伟" << 1 << 3 << 1 << "张伟 支出月报（曲线图）"
                                    << "元" << QList<double>{50, 80, 0};
    QTest::newRow("total, bar, name with its blank") << "王芳 " << 1 << 4 << 0
                                                     << "王芳  2005-1-1 至 2005-3-1 各月合计（柱形图）"
                                                     << "王芳   代理收费、收入、支出之合计月报（柱形图）"
                                                     << QList<double>{100, 0, 0};
    QTest::newRow("total, line") << "张伟" << 1 << 4 << 1 << "张伟 合计月报（曲线图）" << "元"
                                 << QList<double>{4150, 420, 0};
}

void TstChartLawyer::chartTexts()
{
    QFETCH(QString, name);
    QFETCH(int, period);
    QFETCH(int, measure);
    QFETCH(int, chartType);
    QFETCH(QString, title);
    QFETCH(QString, series);
    QFETCH(QList<double>, values);
    DbFixture db;
    staffFixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    run(w.get(), name, "2005-1-1", "2005-3-1", period, false, measure, chartType);
    // The fixed range covers one calendar year, which a year report refuses. The test moves the
    // start to 2004-1-1 and expects that date in the title.
    if (period == 2) {
        // One calendar year is refused; the years from 2004 on are two.
        QCOMPARE(dlg->texts(), QStringList{"选取的区间不足2年，无法分析!"});
        dlg->clear();
        retype(line(w.get(), "TxtDateB"), "2004-1-1");
        pressRun(w.get());
        title.replace("2005-1-1", "2004-1-1");
    }
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    const DrawnChart d = drawn(w.get());
    QCOMPARE(d.title, title);
    QCOMPARE(d.seriesName, series);
    QCOMPARE(d.values, values);
    // The first label is the first month or the first year of the range.
    QCOMPARE(d.labels.first(), period == 2 ? QStringLiteral("2004年") : QStringLiteral("2005-1"));
}

void TstChartLawyer::databaseFailureShowsNoPartialTable()
{
    DbFixture db;
    staffFixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    run(w.get(), "张伟", "2005-1-1", "2005-3-1", 1, true);
    const QStringList before = storedAnalysisRows(db.conn());
    // The trigger aborts the insert of 分析ID 2, so the first row of each run is already written
    // when the failure comes.
    db.conn().execute("CREATE TRIGGER refuse BEFORE INSERT ON 收支分析 WHEN NEW.分析ID = 2 "
                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");
    // Month and year reports must both roll back and leave no partial list.
    for (int period : {1, 2}) {
        dlg->clear();
        run(w.get(), "张伟", "2004-1-1", "2005-12-31", period, true);
        QCOMPARE(dlg->texts(), QStringList{"19 磁盘已满"});
        QCOMPARE(storedAnalysisRows(db.conn()), before);
        QVERIFY(gridDataRows(grid(w.get())).join(QString()).remove('|').isEmpty()); // no partial list
    }
    // With the trigger gone, the same year report succeeds with the two years 2004 and 2005.
    db.conn().execute("DROP TRIGGER refuse");
    dlg->clear();
    run(w.get(), "张伟", "2004-1-1", "2005-12-31", 2, true);
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(gridDataRows(grid(w.get())).size(), 2);
}

void TstChartLawyer::printsItsLayout()
{
    DbFixture db;
    staffFixture(db);
    ui::ScopedDialogs dlg;
    print::RecordingPrinterHook printer;
    auto w = openWindow();
    run(w.get(), "张伟", "2005-1-1", "2005-2-28", 1, true);
    // The heading names what the box holds when printing, not the name of the run.
    retype(nameBox(w.get()), "李娜"); // the heading names what the box holds now
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdPrint"), Qt::LeftButton);
    QCOMPARE(dlg->texts(), QStringList{"请检查打印机是否已经联接通电并装好打印纸"});
    QCOMPARE(printer.jobs.size(), size_t(1));
    using print::TabLine;
    auto row = [](const QStringList &cells) {
        // The printed columns start at these tab stops, each one column later.
        const int tabs[] = {0, 9, 20, 35, 45, 55, 70};
        TabLine l;
        for (int k = 0; k < cells.size(); ++k)
            l.append({tabs[k] + 1, cells[k]});
        return l;
    };
    // A blank line follows the heading, the column header and each data row; the print time comes
    // last.
    const QList<TabLine> expected = {
        TabLine{},
        TabLine{{1, QStringLiteral("          Kestrova律师事务所  李娜 律师个人业绩分析")}},
        TabLine{},
        row({"分析ID", "期间", "代理案件收费", "收入", "支出", "顾问费", "合计"}),
        TabLine{},
        row({"1", "2005-1", "1000", "200", "50", "3000", "4150"}),
        TabLine{},
        row({"2", "2005-2", "500", "0", "80", "0", "420"}),
        TabLine{},
        TabLine{{1, QString(23, ' ') + QStringLiteral("打印时间: 2006-8-28 9:05:07")}},
    };
    const QList<TabLine> &lines = printer.jobs[0].lines;
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(lines[i] == expected[i], qPrintable(QString::number(i)));
}

LAWYER_TEST_MAIN(TstChartLawyer)
#include "tst_chartlawyer.moc"
