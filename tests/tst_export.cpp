/*
 * Tests exporting a text grid to an xlsx workbook, mostly through ExportGridToExcel. init points
 * gridexport's temporary folder at a fresh QTemporaryDir and replaces the desktop opener with a
 * hook that records each path it gets in m_opened and returns m_openResult. cleanup undoes both
 * and resets the workbook factory that failureLeavesNoFile replaces. Passing tests read the saved
 * workbook back with readSheet, which needs unzip, and compare cells by address. Refusals and
 * failures are checked through the scripted dialogs' texts, the hidden progress bar and a
 * temporary folder left empty.
 */
#include "common/GridExport.h"
#include "platform/DesktopOpen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/XlsxWriter.h"
#include "tests/support/DbFixture.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TestRecordWindow.h"
#include "tests/support/WindowProbe.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TstExport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void columnLetters_data();
    void columnLetters();
    void exportsEveryRowAndColumnButTheFirst();
    void listWithoutDataWritesNothing_data();
    void listWithoutDataWritesNothing();
    void failureLeavesNoFile_data();
    void failureLeavesNoFile();
    void windowExportsItsGrid();
    void workbookNoApplicationTookStays_data();
    void workbookNoApplicationTookStays();
    void analysisOptions_data();
    void analysisOptions();
    void numberLikeTextsBecomeNumbers_data();
    void numberLikeTextsBecomeNumbers();
    void wholeCaseListSizedExport();

private:
    // Created anew for each test, so a check that the folder holds no files sees only that test's
    // export.
    QTemporaryDir *m_tmp = nullptr;
    // Paths the hooked opener received, in order; a size of one means the export reached the
    // opening step exactly once.
    QStringList m_opened;
    // What the hook reports to the exporter; set to false to make the opener fail.
    bool m_openResult = true;
};

namespace {

// A workbook that refuses one cell, or refuses to be saved.
class FailingWorkbook : public xlsx::Workbook {
public:
    // true makes the save fail; false makes writing cell B2 fail while every other cell is written
    // normally.
    explicit FailingWorkbook(bool atSave) : m_atSave(atSave) {}
    bool open(const QString &path) override
    {
        // Kept so that save can leave a partial file at the same path the exporter chose.
        m_path = path;
        return xlsx::Workbook::open(path);
    }
    bool writeString(int row, int column, const QString &text) override
    {
        // Row and column are zero-based, so (1, 1) is B2, the first data row's second sheet
        // column; the header row and A2 are already written when the refusal comes.
        if (!m_atSave && row == 1 && column == 1) { // B2
            setError(QStringLiteral("refused"));
            return false;
        }
        return xlsx::Workbook::writeString(row, column, text);
    }
    bool save() override
    {
        if (m_atSave) {
            // The two-byte file stays behind on purpose, so failureLeavesNoFile's empty-folder
            // check shows that the exporter removes what a failed save left.
            QFile f(m_path); // a half-written file, as a crash in the middle would leave
            if (f.open(QIODevice::WriteOnly))
                f.write("PK");
            setError(QStringLiteral("disk full"));
            return false;
        }
        return xlsx::Workbook::save();
    }

private:
    bool m_atSave;
    QString m_path;
};

// Rows are numbered from 1, so the texts match the sheet rows below the header: rowsOf(2, 3) gives
// {r1c0, r1c1, r1c2} and {r2c0, r2c1, r2c2}. rowsOf(0, n) gives no rows.
QVector<QStringList> rowsOf(int rows, int cols)
{
    QVector<QStringList> out;
    for (int r = 1; r <= rows; ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c)
            row << QStringLiteral("r%1c%2").arg(r).arg(c);
        out << row;
    }
    return out;
}

// Headers are 列0 to 列(cols-1); since column 0 is left out of a normal export, cell A1 holds 列1.
QStringList headersOf(int cols)
{
    QStringList h;
    for (int c = 0; c < cols; ++c)
        h << QStringLiteral("列%1").arg(c);
    return h;
}

} // namespace

void TstExport::init()
{
    m_tmp = new QTemporaryDir;
    gridexport::setTempDir(m_tmp->path());
    m_opened.clear();
    m_openResult = true;
    // The exporter's opening step calls this hook instead of launching an application, so tests
    // see the path without anything opening.
    desktop::setOpenHook([this](const QString &path) {
        m_opened << path;
        return m_openResult;
    });
}

void TstExport::cleanup()
{
    // The hook, folder and factory are reset before the folder is deleted, so a later test never
    // exports into a deleted folder or gets a FailingWorkbook.
    desktop::setOpenHook({});
    gridexport::setTempDir(QString());
    gridexport::setWorkbookFactory({});
    delete m_tmp;
    m_tmp = nullptr;
}

void TstExport::columnLetters_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("letters");
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("26") << 26 << "Z";
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("28") << 28 << "AB";
    QTest::newRow("52") << 52 << "AZ";
    QTest::newRow("53") << 53 << "BA";
    QTest::newRow("702") << 702 << "ZZ";
    QTest::newRow("703") << 703 << "AAA";
}

// columnLetters counts from 1: 26 gives Z, 27 gives AA, and 703 = 26*26 + 26 + 1 gives AAA.
// parseAddress reads an address back as zero-based values, so "AA7" gives row 6 and column 26.
void TstExport::columnLetters()
{
    QFETCH(int, column);
    QFETCH(QString, letters);
    QCOMPARE(xlsx::columnLetters(column), letters);
    int row = -1, col = -1;
    QVERIFY(xlsx::parseAddress(letters + QStringLiteral("7"), &row, &col));
    QCOMPARE(row, 6);
    QCOMPARE(col, column - 1);
}

// Three rows of 28 columns export as 4 sheet rows of 27 columns, which is 108 cells.
void TstExport::exportsEveryRowAndColumnButTheFirst()
{
    if (!haveUnzip())
        QSKIP("unzip is needed to read the workbook back");
    ui::ScopedDialogs dlg;
    ui::TextGrid grid;
    grid.setData(headersOf(28), rowsOf(3, 28)); // the case list's 28 columns
    // Grid row 2 is the second data row, so it lands in sheet row 3. Grid column 5 moves one
    // column left to E. Quotes, markup, an ampersand and a trailing blank must come back
    // unchanged.
    grid.setTextMatrix(2, 5, QStringLiteral("带 \"引号\" 与 <标记> & 空格 "));
    QProgressBar bar;
    bar.setVisible(false);

    QVERIFY(ExportGridToExcel(grid, &bar));
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(m_opened.size(), 1);
    QVERIFY(m_opened.first().endsWith(QLatin1String(".xlsx")));
    QVERIFY(QFile::exists(m_opened.first()));
    QVERIFY(!bar.isVisible());
    // The bar's range is the number of data rows (3). It ends full and hidden.
    QCOMPARE(bar.maximum(), 3);
    QCOMPARE(bar.value(), 3);

    const QMap<QString, QString> cells = readSheet(m_opened.first());
    QCOMPARE(cells.size(), 4 * 27);
    QCOMPARE(cells.value("A1"), QStringLiteral("列1"));
    QCOMPARE(cells.value("Z1"), QStringLiteral("列26"));
    QCOMPARE(cells.value("AA1"), QStringLiteral("列27"));
    QCOMPARE(cells.value("A2"), QStringLiteral("r1c1"));
    QCOMPARE(cells.value("AA4"), QStringLiteral("r3c27"));
    QCOMPARE(cells.value("E3"), QStringLiteral("带 \"引号\" 与 <标记> & 空格 "));
    QVERIFY(!cells.contains("AB1")); // 27 exported columns
    // Only column 0's texts end in "c0", because c10 and c20 end in "10" and "20". Any match would
    // be a grid column 0 value that reached the sheet.
    for (auto it = cells.cbegin(); it != cells.cend(); ++it)
        QVERIFY2(!it.value().endsWith(QLatin1String("c0")), qPrintable(it.key())); // column 0 stays out
}

// A list of no rows, or of rows whose cells are all empty, is no workbook:
// said, and nothing written or opened, in every window that exports.
void TstExport::listWithoutDataWritesNothing_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("the header alone") << 0 << false;
    QTest::newRow("rows of empty cells") << 3 << true;
}

// Covers a grid with no data rows, and a grid whose rows were emptied by Clear; both must give the
// same refusal.
void TstExport::listWithoutDataWritesNothing()
{
    QFETCH(int, rows);
    QFETCH(bool, emptied);
    ui::ScopedDialogs dlg;
    ui::TextGrid grid;
    grid.setData(headersOf(3), rowsOf(rows, 3));
    if (emptied)
        grid.Clear();
    QProgressBar bar;
    bar.setVisible(false);
    QVERIFY(!ExportGridToExcel(grid, &bar));
    QCOMPARE(dlg->texts(), QStringList{"尚无列表数据。无法导出！"});
    QCOMPARE(dlg->shown().first().title, ui::appTitle());
    QVERIFY(m_opened.isEmpty());
    // QDir::Hidden is included so that a hidden temporary file left in the folder also fails the
    // check.
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!bar.isVisible());

    // A record window whose list is empty.
    DbFixture db;
    // The same refusal through a record window backed by an empty DbFixture, exported with its
    // CmdOutFile button after press(&w, 9).
    TestRecordWindow w;
    w.Form_Load();
    w.show();
    dlg->clear();
    press(&w, 9);
    child<QPushButton>(&w, QStringLiteral("CmdOutFile"))->click();
    QCOMPARE(dlg->texts(), QStringList{"尚无列表数据。无法导出！"});
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TstExport::failureLeavesNoFile_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("a refused cell") << "cell";
    QTest::newRow("a failed save") << "save";
}

void TstExport::failureLeavesNoFile()
{
    QFETCH(QString, where);
    ui::ScopedDialogs dlg;
    const bool atSave = where == u"save";
    // ExportGridToExcel gets its workbook from this factory, so the FailingWorkbook is used for
    // this test only; cleanup resets the factory afterwards.
    gridexport::setWorkbookFactory([atSave] { return std::make_unique<FailingWorkbook>(atSave); });
    ui::TextGrid grid;
    grid.setData(headersOf(4), rowsOf(5, 4));
    QProgressBar bar;

    QVERIFY(!ExportGridToExcel(grid, &bar));
    // A refused cell and a failed save show the same message.
    QCOMPARE(dlg->texts(), QStringList{"您的电脑上没有安装Office系统或Excel损坏。无法完成导出到Excel的任务！"});
    QCOMPARE(dlg->shown().first().title, ui::appTitle());
    QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!bar.isVisible());
    // One header row plus five data rows: the failure leaves the grid unchanged.
    QCOMPARE(grid.Rows(), 6); // the list is as it was
}

// Three diary rows are inserted, then the record window exports its own grid. 公务标题 is grid column
// 1, so it lands in A, and A4 holding 事项3 shows the rows in insertion order.
void TstExport::windowExportsItsGrid()
{
    if (!haveUnzip())
        QSKIP("unzip is needed to read the workbook back");
    DbFixture db;
    ui::ScopedDialogs dlg;
    for (int i = 1; i <= 3; ++i)
        db.insertRow(QStringLiteral("公务记事"), {{QStringLiteral("公务标题"), QStringLiteral("事项%1").arg(i)}});
    TestRecordWindow w;
    w.Form_Load();
    w.show();
    press(&w, 9);
    child<QPushButton>(&w, QStringLiteral("CmdOutFile"))->click();
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(m_opened.size(), 1);
    const QMap<QString, QString> cells = readSheet(m_opened.first());
    QCOMPARE(cells.value("A1"), QStringLiteral("公务标题")); // grid column 1 lands in A
    QCOMPARE(cells.value("A4"), QStringLiteral("事项3"));
    QCOMPARE(cells.value("B2"), QStringLiteral("1")); // the hidden key column is exported too
    QVERIFY(!child<QProgressBar>(&w, QStringLiteral("PgBarFind"))->isVisible());
}

// Written whole but taken by no application (none for the kind of file, or
// the desktop's opener failing): the workbook stays, and the message says
// why and where it is.
void TstExport::workbookNoApplicationTookStays_data()
{
    // -1 makes the test's hook return false. Other values remove the hook and let
    // FakeDesktopOpener stand in for xdg-open exiting with that code.
    QTest::addColumn<int>("xdgOpenExit"); // -1: the replaced opener fails
    QTest::addColumn<QString>("cause");
    QTest::newRow("the replaced opener fails") << -1 << "系统没有能打开该文件的应用程序。";
    QTest::newRow("xdg-open finds no application") << 3 << "系统没有能打开该文件的应用程序（xdg-open 退出码 3）。";
    QTest::newRow("xdg-open fails otherwise") << 1 << "打开文件失败（xdg-open 退出码 1）。";
}

void TstExport::workbookNoApplicationTookStays()
{
    if (!haveUnzip())
        QSKIP("unzip is needed to read the workbook back");
    QFETCH(int, xdgOpenExit);
    QFETCH(QString, cause);
    DbFixture db;
    ui::ScopedDialogs dlg;
    for (int i = 1; i <= 2; ++i)
        db.insertRow(QStringLiteral("公务记事"), {{QStringLiteral("公务标题"), QStringLiteral("事项%1").arg(i)}});
    std::unique_ptr<FakeDesktopOpener> xdgOpen;
    if (xdgOpenExit >= 0) {
        desktop::setOpenHook({});
        xdgOpen = std::make_unique<FakeDesktopOpener>(xdgOpenExit);
    } else {
        m_openResult = false;
    }
    TestRecordWindow w;
    w.Form_Load();
    w.show();
    press(&w, 9);
    child<QPushButton>(&w, QStringLiteral("CmdOutFile"))->click();

    // Exactly one file stays in the folder: the workbook that was written whole but not opened.
    const QStringList files = QDir(m_tmp->path()).entryList(QDir::Files);
    QCOMPARE(files.size(), 1);
    const QString path = QDir(m_tmp->path()).filePath(files.first());
    // The message is the general failure text, then the cause on its own line, then the path where
    // the workbook was saved.
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("您的电脑上没有安装Office系统或Excel损坏。无法完成导出到Excel的任务！\n")
                                       + cause + QStringLiteral("\n导出的工作簿已保存为：") + path});
    QCOMPARE(dlg->shown().first().buttons, ui::Buttons::Ok);
    // Whichever opener ran received exactly the saved path, once.
    QCOMPARE(xdgOpen ? xdgOpen->opened() : m_opened, QStringList{path});
    const QMap<QString, QString> cells = readSheet(path);
    QCOMPARE(cells.value("A1"), QStringLiteral("公务标题"));
    QCOMPARE(cells.value("A3"), QStringLiteral("事项2"));
    QVERIFY(!child<QProgressBar>(&w, QStringLiteral("PgBarFind"))->isVisible());
}

using Cells = QMap<QString, QString>;

// With AnalysisExportOptions, column 0 is exported into A with two leading blanks, and
// leaveOutLast drops the grid's last column. An empty Cells map means the export must be refused.
void TstExport::analysisOptions_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("emptyCells");
    QTest::addColumn<bool>("leaveOutLast");
    QTest::addColumn<Cells>("cells"); // empty: refused
    QTest::newRow("columns from 0, two blanks before column 0")
        << 2 << false << false
        << Cells{{"A1", "  列0"}, {"B1", "列1"}, {"C1", "列2"}, {"A2", "  r1c0"}, {"C2", "r1c2"}, {"A3", "  r2c0"},
                 {"B3", "r2c1"}, {"C3", "r2c2"}, {"B2", "r1c1"}};
    QTest::newRow("without the last column")
        << 2 << false << true
        << Cells{{"A1", "  列0"}, {"B1", "列1"}, {"A2", "  r1c0"}, {"B2", "r1c1"}, {"A3", "  r2c0"}, {"B3", "r2c1"}};
    QTest::newRow("one real row exports")
        << 1 << false << false
        << Cells{{"A1", "  列0"}, {"B1", "列1"}, {"C1", "列2"}, {"A2", "  r1c0"}, {"B2", "r1c1"}, {"C2", "r1c2"}};
    QTest::newRow("header alone refused") << 0 << false << false << Cells{};
    QTest::newRow("one empty row refused") << 1 << true << false << Cells{};
    QTest::newRow("several empty rows refused") << 2 << true << false << Cells{};
}

void TstExport::analysisOptions()
{
    if (!haveUnzip())
        QSKIP("unzip is needed to read the workbook back");
    QFETCH(int, rows);
    QFETCH(bool, emptyCells);
    QFETCH(bool, leaveOutLast);
    QFETCH(Cells, cells);
    ui::ScopedDialogs dlg;
    ui::TextGrid grid;
    grid.setData(headersOf(3), rowsOf(rows, 3));
    if (emptyCells)
        grid.Clear();
    QProgressBar bar;
    bar.setVisible(false);

    const bool written = ExportGridToExcel(grid, &bar, AnalysisExportOptions(leaveOutLast));
    QCOMPARE(written, !cells.isEmpty());
    QVERIFY(!bar.isVisible());
    if (cells.isEmpty()) {
        QCOMPARE(dlg->texts(), QStringList{"尚无列表数据。无法导出！"});
        QCOMPARE(dlg->shown().first().title, ui::appTitle());
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(QDir(m_tmp->path()).entryList(QDir::Files), QStringList());
        return;
    }
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(m_opened.size(), 1);
    QMap<QString, QString> got = readSheet(m_opened.first());
    // Cells whose value is empty are dropped before comparing, so each expected map lists only the
    // cells that hold text.
    got.removeIf([](const auto &it) { return it.value().isEmpty(); });
    QCOMPARE(got, cells);
}

// A text becomes a number only as a plain decimal of at most 15 significant digits. It may have no
// sign other than a leading minus, no blank, exponent or separator, and no leading zero other than
// a lone 0 before the point. 1.00000000000000000 fails because its trailing zeros make 18
// significant digits; 0.000000000000001 passes because zeros before the first nonzero digit do not
// count.
void TstExport::numberLikeTextsBecomeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    auto row = [](const char *name, const char *text, bool number) {
        QTest::newRow(name) << QString::fromUtf8(text) << number;
    };
    row("key", "12", true);
    row("zero", "0", true);
    row("zero with a decimal part", "0.50", true);
    row("negative amount", "-1234.5", true);
    row("date number", "20050628", true);
    row("15 significant digits", "123456789012345", true);
    row("15 with a decimal part", "12345678901234.5", true);
    row("leading zeros after the point", "0.000000000000001", true);
    row("16 significant digits", "1234567890123456", false);
    row("trailing zeros count", "1.00000000000000000", false);
    row("leading zero", "010020", false);
    row("two zeros", "00", false);
    row("identity-card number", "330106198001011234", false);
    row("identity-card number with X", "33010619800101123X", false);
    row("case number", "(2017)某民初字第1号", false);
    row("lone minus", "-", false);
    row("point without digits", "1.", false);
    row("point first", ".5", false);
    row("plus sign", "+1", false);
    row("exponent", "1e5", false);
    row("blank before", " 1", false);
    row("blank after", "1 ", false);
    row("thousands separator", "1,000", false);
    row("full-width digits", "１２", false);
    row("date", "2005-06-28", false);
    row("phone", "0571-88886666", false);
}

void TstExport::numberLikeTextsBecomeNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    if (!haveUnzip())
        QSKIP("unzip is needed to read the workbook back");
    ui::ScopedDialogs dlg;
    ui::TextGrid grid;
    // The single data row is {"1", text}. Column 0 is not exported, so text lands in A2.
    grid.setData(headersOf(2), {QStringList{QStringLiteral("1"), text}});
    QVERIFY(ExportGridToExcel(grid, nullptr));
    QSet<QString> numbers;
    const QMap<QString, QString> cells = readSheet(m_opened.first(), &numbers);
    QCOMPARE(numbers.contains(QStringLiteral("A2")), number);
    if (number)
        QCOMPARE(cells.value("A2").toDouble(), text.toDouble());
    else
        QCOMPARE(cells.value("A2"), text);
    QVERIFY(!numbers.contains(QStringLiteral("A1"))); // the header stays text
}

// The size of a firm's whole case list: every cell comes back, in its place.
void TstExport::wholeCaseListSizedExport()
{
    if (!haveUnzip())
        QSKIP("unzip is needed to read the workbook back");
    ui::ScopedDialogs dlg;
    // 30000 rows of 28 columns export as 30001 × 27 = 810027 cells.
    const int rows = 30000, cols = 28;
    QVector<QStringList> data;
    data.reserve(rows);
    for (int r = 1; r <= rows; ++r) {
        QStringList row;
        for (int c = 0; c < cols; ++c)
            row << (c % 3 == 0 ? QString::number(r * 100 + c) : QStringLiteral("案%1列%2").arg(r).arg(c));
        data << row;
    }
    ui::TextGrid grid;
    grid.setData(headersOf(cols), data);
    QVERIFY(ExportGridToExcel(grid, nullptr));
    QSet<QString> numbers;
    const QMap<QString, QString> cells = readSheet(m_opened.first(), &numbers);
    QCOMPARE(cells.size(), (rows + 1) * (cols - 1));
    // Written as the rows came: the texts stand in their cells, with no table
    // of shared strings kept in memory until the end.
    QProcess list;
    // unzip -l lists the archive's entries. The workbook must contain no sharedStrings part, so
    // texts are written into their cells.
    list.start(QStringLiteral("unzip"), {QStringLiteral("-l"), m_opened.first()});
    QVERIFY(list.waitForFinished(30000));
    QVERIFY(!list.readAllStandardOutput().contains("sharedStrings"));
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c < cols; ++c) {
            // Grid column c lands in sheet column c (1 is A, because column 0 is left out), and
            // data row r lands in sheet row r+1, below the header.
            const QString address = xlsx::columnLetters(c) + QString::number(r + 1);
            QCOMPARE(cells.value(address), data.at(r - 1).at(c));
            QCOMPARE(numbers.contains(address), c % 3 == 0);
        }
    }
}

LAWYER_TEST_MAIN(TstExport)
#include "tst_export.moc"
