/*
 * Checks what PrintGridList prints from a ui::TextGrid for several GridPrintLayout settings, and
 * which messages it shows when it refuses to print. Each case fixes the clock in init(), installs
 * scripted dialogs and a recording printer hook, and calls PrintGridList. It then compares the
 * recorded job line by line, as TabLine column stops and texts, with the expected lines. The
 * refusal cases empty the grid, make the printer fail to start, or swap in a printer whose end()
 * fails. They then check the messages and that no job printed anything.
 */
#include "common/GridPrint.h"
#include "platform/Dates.h"
#include "platform/RecordingPrinter.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "tests/support/TestMain.h"

#include <QtTest>

using print::TabLine;

// Registering GridPrintLayout with the meta-type system lets it serve as a QTest data column.
Q_DECLARE_METATYPE(GridPrintLayout)

namespace {

// The prompt PrintGridList shows before any printer is used; it comes first in the dialogs
// whenever printing gets past the empty-list check.
const QString kReminder = QStringLiteral("请检查打印机是否已经联接通电并装好打印纸");
// The footer is 23 blanks and then the print time, which matches the clock that init() fixes at
// 2006-8-28 9:05:07.
const QString kFooter = QString(23, QLatin1Char(' ')) + QStringLiteral("打印时间: 2006-8-28 9:05:07");

// A printer that starts and then fails before the job is sent (paper out).
class FailingPrinter : public print::LinePrinter {
public:
    // Every printLine and newLine adds one to the caller's counter, so the lines sent before the
    // failing end() can be counted.
    explicit FailingPrinter(int *lines) : m_lines(lines) {}
    bool begin() override { return true; }
    void printLine(const TabLine &) override { ++*m_lines; }
    void newLine() override { ++*m_lines; }
    // end() stores the error text and reports failure; the refusal case expects that text after
    // the prefix "无法打印：".
    bool end() override
    {
        setError(QStringLiteral("纸张用完。"));
        return false;
    }
    void abort() override {}

private:
    int *m_lines;
};

} // namespace

class TstGridPrint : public QObject {
    Q_OBJECT
private slots:
    // A fixed clock keeps the print time in the footer exact; cleanup() puts the real clock back.
    void init() { dates::setClock([] { return QDateTime(QDate(2006, 8, 28), QTime(9, 5, 7)); }); }
    void cleanup() { dates::resetClock(); }
    void layouts_data();
    void layouts();
    void refusals_data();
    void refusals();
};

void TstGridPrint::layouts_data()
{
    QTest::addColumn<GridPrintLayout>("layout");
    QTest::addColumn<QList<TabLine>>("lines");

    // The layout's heading is appended straight after the firm name, so " 月报、年报分析" keeps its own
    // leading blank in the printed line.
    const QString heading = QString(10, QLatin1Char(' ')) + QStringLiteral("Kestrova律师事务所");
    GridPrintLayout period;
    period.heading = QStringLiteral(" 月报、年报分析");
    // The default layout puts column k at stop 1 + 14·k, giving 1, 15 and 29 for three columns.
    // The lines are a blank line, the heading, a blank line, the header row, the data rows in grid
    // order and the footer.
    QTest::newRow("every column at 14 × k")
        << period
        << QList<TabLine>{TabLine{},
                          TabLine{{1, heading + " 月报、年报分析"}},
                          TabLine{},
                          TabLine{{1, "分析ID"}, {15, "期间"}, {29, "合计"}},
                          TabLine{{1, "2"}, {15, "2005-2"}, {29, "-80"}},
                          TabLine{{1, "1"}, {15, "2005-1"}, {29, "4650.5"}},
                          TabLine{{1, kFooter}}};

    GridPrintLayout lawyer;
    lawyer.heading = QStringLiteral("  张伟 律师个人业绩分析");
    lawyer.lastColumn = 1;
    // Each tab becomes stop tab + 1, so {0, 9} prints at 1 and 10; lastColumn 1 keeps columns 0
    // and 1 and drops 合计.
    lawyer.tabs = {0, 9};
    // A blank line follows the header row and each data row, so the footer comes after a blank
    // line here.
    lawyer.blankLineAfterRow = true;
    QTest::newRow("own tabs, some columns, a blank line after each row")
        << lawyer
        << QList<TabLine>{TabLine{},
                          TabLine{{1, heading + "  张伟 律师个人业绩分析"}},
                          TabLine{},
                          TabLine{{1, "分析ID"}, {10, "期间"}},
                          TabLine{},
                          TabLine{{1, "2"}, {10, "2005-2"}},
                          TabLine{},
                          TabLine{{1, "1"}, {10, "2005-1"}},
                          TabLine{},
                          TabLine{{1, kFooter}}};

    GridPrintLayout ranking;
    ranking.heading = QStringLiteral(" 律师业绩排名分析");
    // afterHeading is printed in place of the blank line that follows the heading.
    ranking.afterHeading = QString(23, QLatin1Char(' '));
    // A negative lastColumn counts from the end: -2 on three columns keeps columns 0 and 1.
    ranking.lastColumn = -2;
    QTest::newRow("all but the last column, a line of blanks after the heading")
        << ranking
        << QList<TabLine>{TabLine{},
                          TabLine{{1, heading + " 律师业绩排名分析"}},
                          TabLine{{1, QString(23, QLatin1Char(' '))}},
                          TabLine{{1, "分析ID"}, {15, "期间"}},
                          TabLine{{1, "2"}, {15, "2005-2"}},
                          TabLine{{1, "1"}, {15, "2005-1"}},
                          TabLine{{1, kFooter}}};
}

void TstGridPrint::layouts()
{
    QFETCH(GridPrintLayout, layout);
    QFETCH(QList<TabLine>, lines);
    ui::ScopedDialogs dlg;
    print::RecordingPrinterHook printer;
    ui::TextGrid grid;
    // Rows in the order the user sorted them.
    grid.setData({"分析ID", "期间", "合计"}, {{"2", "2005-2", "-80"}, {"1", "2005-1", "4650.5"}});

    PrintGridList(grid, layout, nullptr);
    QCOMPARE(dlg->texts(), QStringList{kReminder});
    QCOMPARE(dlg->shown().first().title, QStringLiteral("操作提示"));
    // Exactly one job is recorded and it ended; the lines are then compared one by one, and a
    // failure reports the index.
    QCOMPARE(printer.jobs.size(), size_t(1));
    QVERIFY(printer.jobs[0].ended);
    QCOMPARE(printer.jobs[0].lines.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i)
        QVERIFY2(printer.jobs[0].lines[i] == lines[i], qPrintable(QString::number(i)));
}

void TstGridPrint::refusals_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("header alone") << "empty" << QStringList{"尚无列表数据。无法打印！"};
    QTest::newRow("rows of empty cells") << "emptied" << QStringList{"尚无列表数据。无法打印！"};
    QTest::newRow("printer cannot start") << "begin" << QStringList{kReminder, "无法打印：打印机无法启动。"};
    QTest::newRow("printer fails on the way") << "end" << QStringList{kReminder, "无法打印：纸张用完。"};
}

void TstGridPrint::refusals()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, messages);
    ui::ScopedDialogs dlg;
    ui::TextGrid grid;
    // "empty" sets a header with no rows, while "emptied" fills two rows and then calls Clear();
    // both must give the same refusal.
    grid.setData({"分析ID", "期间"}, situation == "empty" ? QVector<QStringList>{} : QVector<QStringList>{{"1", "2005-1"}, {"2", "2005-2"}});
    if (situation == "emptied")
        grid.Clear();
    print::RecordingPrinterHook recording;
    // The recording hook refuses begin(), so the printer cannot start.
    recording.failBegin = situation == "begin";
    int failingLines = 0;
    std::unique_ptr<print::ScopedPrinterChooser> failing;
    // For the chooser's lifetime the lambda supplies a FailingPrinter, whose end() fails after the
    // job has run.
    if (situation == "end")
        failing = std::make_unique<print::ScopedPrinterChooser>(
            [&failingLines](QWidget *) { return std::make_unique<FailingPrinter>(&failingLines); });

    PrintGridList(grid, GridPrintLayout(), nullptr);
    QCOMPARE(dlg->texts(), messages);
    // With two messages the first is the reminder, whose title is 操作提示, so it is skipped. Every
    // refusal message carries the application title.
    for (const auto &shown : dlg->shown().mid(messages.size() > 1 ? 1 : 0))
        QCOMPARE(shown.title, ui::appTitle());
    // Whatever the recording hook received, no job got lines or reached end().
    for (const print::RecordedJob &job : recording.jobs)
        QVERIFY(job.lines.isEmpty() && !job.ended);
}

LAWYER_TEST_MAIN(TstGridPrint)
#include "tst_gridprint.moc"
