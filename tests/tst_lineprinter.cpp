/*
 * Tests the line printer at three levels. The layout function is checked with a width function in
 * which ideographs count as two columns. The PDF printer is checked by reading word positions back
 * with pdftotext, and those tests are skipped when that tool is missing. The printer choosers are
 * checked through scoped overrides, a printer probe and scripted dialogs. A failed begin is
 * checked to end up writing no file and recording no lines.
 */
#include "platform/LinePrinter.h"
#include "platform/RecordingPrinter.h"
#include "platform/ScriptedDialogs.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace print;

Q_DECLARE_METATYPE(print::TabLine)

namespace {

// Top-left corner of a word in PDF points plus its zero-based page; findWord returns -1 in every
// field when the word is absent, which the tests check through x >= 0 or page >= 0.
struct Word {
    double x = 0;
    double y = 0;
    int page = 0;
};

// Words of a PDF with their positions (pdftotext -bbox), in reading order.
QList<QPair<QString, Word>> pdfWords(const QString &pdf)
{
    QList<QPair<QString, Word>> words;
    const QString html = pdfText(pdf, {QStringLiteral("-bbox")});
    int page = -1;
    // One pattern matches either a page opening tag, which only advances the page counter starting
    // from -1 so the first page is 0, or a word element, whose xMin, yMin and text are captured.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.append({m.captured(3), Word{m.captured(1).toDouble(), m.captured(2).toDouble(), page}});
    }
    return words;
}

Word findWord(const QList<QPair<QString, Word>> &words, const QString &text)
{
    // The first exact match wins, so a repeated word yields its earliest position in reading
    // order.
    for (const auto &w : words)
        if (w.first == text)
            return w.second;
    return Word{-1, -1, -1};
}

bool havePdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

} // namespace

class TestLinePrinter : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void pdfPrintsTextAtCharacterColumns();
    void longJobContinuesOnNewPagesWithoutHeading();
    void printerThatCannotStartSendsNothing();
    void choosersNestAndRestore();
    void defaultChooserFallsBackToPdfFile();
    void recordingDoubleKeepsOnlyBegunLines();
};

// Width unit: one character column; every character is one column wide,
// the ideographs below two.
static double testAdvance(const QString &t)
{
    double w = 0;
    // Code points from U+2E80 up count as two columns, so the 13 copies of U+5BA2 below fill 26
    // columns.
    for (QChar c : t)
        w += c.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

void TestLinePrinter::layout_data()
{
    QTest::addColumn<TabLine>("items");
    QTest::addColumn<QList<int>>("lines");
    QTest::addColumn<QList<double>>("xs");

    // Stops are 1-based columns and x is (stop - 1) times the column width of 1.0, so stop 26
    // lands at x 25.
    QTest::newRow("all fit") << TabLine{{1, "abc"}, {26, "x"}, {42, "y"}} << QList<int>{0, 0, 0}
                             << QList<double>{0, 25, 41};
    // Text ending exactly at the stop has not passed it.
    QTest::newRow("ends at the stop") << TabLine{{1, QString(25, 'a')}, {26, "x"}} << QList<int>{0, 0}
                                      << QList<double>{0, 25};
    QTest::newRow("passes the stop") << TabLine{{1, QString(26, 'a')}, {26, "x"}, {42, "y"}}
                                     << QList<int>{0, 1, 1} << QList<double>{0, 25, 41};
    // Wide glyphs count by their width, not by their number.
    QTest::newRow("ideographs") << TabLine{{1, QString(13, QChar(0x5BA2))}, {26, "x"}} << QList<int>{0, 1}
                                << QList<double>{0, 25};
    QTest::newRow("empty cells keep their stops") << TabLine{{1, ""}, {26, ""}, {42, "y"}, {60, ""}, {72, "z"}}
                                                  << QList<int>{0, 0, 0, 0, 0}
                                                  << QList<double>{0, 25, 41, 59, 71};
    // The 40 b's start at column 26 and end at column 65, passing both 42 and 60, so "c" and "d"
    // each drop one line while keeping their own x.
    QTest::newRow("passes two stops") << TabLine{{1, "a"}, {26, QString(40, 'b')}, {42, "c"}, {60, "d"}}
                                      << QList<int>{0, 0, 1, 1} << QList<double>{0, 25, 41, 59};
    QTest::newRow("wraps twice") << TabLine{{1, QString(30, 'a')}, {26, QString(20, 'b')}, {42, "c"}}
                                 << QList<int>{0, 1, 2} << QList<double>{0, 25, 41};
}

void TestLinePrinter::layout()
{
    QFETCH(TabLine, items);
    QFETCH(QList<int>, lines);
    QFETCH(QList<double>, xs);
    // With a column width of 1.0 the returned x values are in columns and compare exactly with xs.
    const QList<PlacedText> placed = layoutTabLine(items, 1.0, testAdvance);
    QCOMPARE(placed.size(), items.size());
    for (int i = 0; i < placed.size(); ++i) {
        QCOMPARE(placed[i].line, lines[i]);
        QCOMPARE(placed[i].x, xs[i]);
        QCOMPARE(placed[i].text, items[i].text);
    }
}

void TestLinePrinter::pdfPrintsTextAtCharacterColumns()
{
    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    auto printer = makePdfPrinter(path);
    QVERIFY(printer->begin());
    printer->newLine();
    printer->printLine(QStringLiteral("          标题行:"));
    printer->newLine();
    printer->printLine(TabLine{{1, "客户名称"}, {26, "类别"}, {42, "电话"}, {60, "主要联系人"}, {72, "顾问律师"}});
    // A name past column 26 pushes the later items onto the next line.
    printer->printLine(TabLine{{1, "长长长长长长长长长长长长长长长长长长长名称"}, {26, "企业"}, {42, "12345"}});
    QVERIFY2(printer->end(), qPrintable(printer->errorText()));

    const QString text = pdfText(path);
    QVERIFY2(text.contains("标题行:"), qPrintable(text));
    for (const char *w : {"客户名称", "类别", "电话", "主要联系人", "顾问律师", "企业", "12345"})
        QVERIFY2(text.contains(QString::fromUtf8(w)), w);

    const auto words = pdfWords(path);
    const Word name = findWord(words, "客户名称"), kind = findWord(words, "类别"), tel = findWord(words, "电话"),
               contact = findWord(words, "主要联系人"), lawyer = findWord(words, "顾问律师");
    // The width of one column comes from the 25 columns between stops 1 and 26. The later stops
    // must then sit within 1 pt of 41, 59 and 71 of those columns.
    const double column = (kind.x - name.x) / 25;
    // A character column of a 9 pt font is a few points wide.
    QVERIFY2(column > 3 && column < 7, qPrintable(QString::number(column)));
    QVERIFY(qAbs(tel.x - name.x - 41 * column) < 1);
    QVERIFY(qAbs(contact.x - name.x - 59 * column) < 1);
    QVERIFY(qAbs(lawyer.x - name.x - 71 * column) < 1);
    QCOMPARE(kind.y, name.y);

    // 19 ideographs plus two more make 42 columns, past stop 26, so "企业" must appear lower and
    // aligned with "类别", and "12345" aligned with "电话".
    const Word longName = findWord(words, "长长长长长长长长长长长长长长长长长长长名称");
    const Word wrapped = findWord(words, "企业");
    QVERIFY(longName.x >= 0 && wrapped.x >= 0);
    QVERIFY(wrapped.y > longName.y);
    QVERIFY(qAbs(wrapped.x - kind.x) < 1);
    QVERIFY(qAbs(findWord(words, "12345").x - tel.x) < 1);
}

void TestLinePrinter::longJobContinuesOnNewPagesWithoutHeading()
{
    if (!havePdfToText())
        QSKIP("pdftotext is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath("long.pdf");
    auto printer = makePdfPrinter(path);
    QVERIFY(printer->begin());
    printer->printLine(QStringLiteral("页首标题"));
    // 250 lines must spill onto at least a third page. The heading printed before the loop must
    // appear only once, so later pages do not repeat it.
    for (int i = 0; i < 250; ++i)
        printer->printLine(TabLine{{1, QStringLiteral("行%1").arg(i)}, {26, "x"}});
    QVERIFY(printer->end());

    const auto words = pdfWords(path);
    QVERIFY(findWord(words, "行249").page >= 2);
    QCOMPARE(findWord(words, "行0").page, 0);
    QCOMPARE(pdfText(path).count(QStringLiteral("页首标题")), 1);
    // Every line is printed once: nothing lost at a page end.
    for (int i = 0; i < 250; ++i)
        QVERIFY2(findWord(words, QStringLiteral("行%1").arg(i)).page >= 0, qPrintable(QString::number(i)));
}

void TestLinePrinter::printerThatCannotStartSendsNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("no/such/folder/x.pdf");
    auto printer = makePdfPrinter(path);
    // Qt's painter warns when the file in a missing folder cannot be opened; ignoreMessage expects
    // exactly that warning.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!printer->begin());
    QVERIFY(!printer->errorText().isEmpty());
    // After a failed begin, printing is ignored, end still reports failure, and no file is
    // created.
    printer->printLine(QStringLiteral("ignored"));
    QVERIFY(!printer->end());
    QVERIFY(!QFile::exists(path));
}

void TestLinePrinter::choosersNestAndRestore()
{
    RecordedJob outerJob, innerJob;
    ScopedPrinterChooser outer([&](QWidget *) { return std::make_unique<RecordingPrinter>(&outerJob); });
    {
        // The inner override replaces the outer one only while it is in scope; once it is
        // destroyed, choosePrinter again yields the outer recording printer.
        ScopedPrinterChooser inner([&](QWidget *) { return std::make_unique<RecordingPrinter>(&innerJob); });
        auto p = choosePrinter(nullptr);
        QVERIFY(p->begin());
        QVERIFY(innerJob.begun);
    }
    auto p = choosePrinter(nullptr);
    QVERIFY(p->begin());
    QVERIFY(outerJob.begun);

    RecordingPrinterHook hook;
    // With cancelChoice set, choosePrinter returns null, yet the hook still counts one choice.
    hook.cancelChoice = true;
    QVERIFY(!choosePrinter(nullptr));
    QCOMPARE(hook.choices, 1);
}

void TestLinePrinter::defaultChooserFallsBackToPdfFile()
{
    ui::ScopedDialogs dlg;
    QTemporaryDir dir;
    const QString path = dir.filePath("chosen.pdf");
    {
        // A machine with a printer never asks for a file.
        ScopedPrinterProbe printer([] { return true; });
        QVERIFY(choosePrinter(nullptr));
        QVERIFY(dlg->shown().isEmpty());
    }
    // With no printer, the default chooser asks for a save file name. No name is queued in the
    // scripted dialogs, so the dialog cancels and nothing is returned. The name pushed next is
    // then used to write a real PDF.
    ScopedPrinterProbe noPrinter([] { return false; });
    QVERIFY(!choosePrinter(nullptr)); // the file dialog cancelled: no printer, nothing written
    QCOMPARE(dlg->shown().size(), 1);
    QCOMPARE(dlg->shown()[0].kind, QStringLiteral("save"));

    dlg->pushFileName(path);
    auto p = choosePrinter(nullptr);
    QVERIFY(p);
    QVERIFY(p->begin());
    p->printLine(QStringLiteral("第一行"));
    QVERIFY(p->end());
    QVERIFY(QFile::exists(path));
    if (havePdfToText())
        QVERIFY(pdfText(path).contains(QStringLiteral("第一行")));
}

void TestLinePrinter::recordingDoubleKeepsOnlyBegunLines()
{
    RecordingPrinterHook hook;
    // The job is recorded even though begin fails, but it keeps no printed lines and is never
    // marked ended.
    hook.failBegin = true;
    auto p = choosePrinter(nullptr);
    QVERIFY(!p->begin());
    QVERIFY(!p->errorText().isEmpty());
    p->printLine(QStringLiteral("x"));
    QVERIFY(!p->end());
    QCOMPARE(hook.jobs.size(), size_t(1));
    QVERIFY(hook.jobs[0].lines.isEmpty());
    QVERIFY(!hook.jobs[0].ended);
}

LAWYER_TEST_MAIN(TestLinePrinter)
#include "tst_lineprinter.moc"
