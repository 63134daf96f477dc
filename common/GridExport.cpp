/*
 * Exports a text grid to an xlsx workbook in a new temporary file, then asks the desktop to open
 * it. A workbook factory and a temporary folder, held in function-local statics, can be replaced
 * through the setters; when unset, a default xlsx::Workbook and the system temporary path are
 * used. ExportGridToExcel checks for data, creates the file, writes each row of the chosen
 * columns, saves, keeps the file and opens it. A std::exception on the way shows the generic
 * failure message, and the unkept file is removed.
 */
#include "common/GridExport.h"

#include "platform/DesktopOpen.h"
#include "platform/Dialogs.h"
#include "platform/FreeMemory.h"
#include "platform/TextGrid.h"
#include "platform/XlsxWriter.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryFile>
#include <algorithm>
#include <stdexcept>

namespace gridexport {

namespace {
WorkbookFactory &factory()
{
    static WorkbookFactory f;
    return f;
}
QString &tempDir()
{
    static QString d;
    return d;
}
} // namespace

void setWorkbookFactory(WorkbookFactory f) { factory() = std::move(f); }
void setTempDir(const QString &dir) { tempDir() = dir; }

} // namespace gridexport

QString ExportFailureMessage()
{
    return QStringLiteral("您的电脑上没有安装Office系统或Excel损坏。无法完成导出到Excel的任务！");
}

namespace {

// A new, empty file whose name nobody else holds; removed again unless kept.
class NewExportFile {
public:
    NewExportFile()
    {
        // An empty setting falls back to the system temporary path.
        const QString dir = gridexport::tempDir().isEmpty() ? QDir::tempPath() : gridexport::tempDir();
        QTemporaryFile f(QDir(dir).filePath(QStringLiteral("lawyer-export-XXXXXX.xlsx")));
        // The file must outlive this QTemporaryFile; removal is left to the destructor below,
        // which runs unless keep() was called.
        f.setAutoRemove(false);
        if (!f.open())
            throw std::runtime_error("cannot create the export file");
        m_path = f.fileName();
        f.close();
    }
    ~NewExportFile()
    {
        if (!m_keep && !m_path.isEmpty())
            QFile::remove(m_path);
    }
    const QString &path() const { return m_path; }
    void keep() { m_keep = true; }

private:
    QString m_path;
    bool m_keep = false;
};

} // namespace

GridExportOptions AnalysisExportOptions(bool leaveOutLastColumn)
{
    GridExportOptions o;
    o.firstColumn = 0;
    // Drops one column from the right edge: a grid of 5 columns then exports columns 0 to 3.
    o.columnsLeftOut = leaveOutLastColumn ? 1 : 0;
    o.firstColumnPrefix = QStringLiteral("  ");
    return o;
}

// Row 0 is the header, so the search starts at row 1; a grid with only a header row, or with
// lastCol below firstCol, has no data.
bool GridHasData(const ui::TextGrid &grid, int firstCol, int lastCol)
{
    // Rows whose cells were emptied (an analysis shown as a chart) are no data.
    for (int r = 1; r < grid.Rows(); ++r)
        for (int k = firstCol; k <= lastCol; ++k)
            if (!grid.TextMatrix(r, k).isEmpty())
                return true;
    return false;
}

bool ExportGridToExcel(const ui::TextGrid &grid, QProgressBar *progress)
{
    return ExportGridToExcel(grid, progress, GridExportOptions());
}

bool ExportGridToExcel(const ui::TextGrid &grid, QProgressBar *progress, const GridExportOptions &options)
{
    const int firstCol = std::max(0, options.firstColumn);
    // Negative options count as 0; e.g. Cols() of 6 with one column left out gives lastCol 4.
    const int lastCol = grid.Cols() - 1 - std::max(0, options.columnsLeftOut);
    if (!GridHasData(grid, firstCol, lastCol)) {
        ui::msgBox(QStringLiteral("尚无列表数据。无法导出！"));
        return false;
    }
    // The workbook's buffers go back to the system once it is written.
    struct ReleaseAfter {
        // Runs on every exit past the data check, including the catch path.
        ~ReleaseAfter() { ui::ReleaseFreedMemory(); }
    } releaseAfter;
    try {
        // The file first: the workbook writes its rows into it as they come.
        NewExportFile file;
        std::unique_ptr<xlsx::Workbook> book =
            gridexport::factory() ? gridexport::factory()() : std::make_unique<xlsx::Workbook>();
        // A set factory that returns null counts as a failure.
        if (!book)
            throw std::runtime_error("no workbook");
        if (!book->open(file.path()))
            throw std::runtime_error(book->errorText().toStdString());
        const int lastRow = grid.Rows() - 1;
        if (progress) {
            progress->setMinimum(0);
            // The bar is set to r after each row, so it reaches its maximum with the last row; a
            // header-only grid gives a range of 0 to 0.
            progress->setMaximum(lastRow);
            progress->setValue(0);
            progress->setVisible(true);
        }
        for (int r = 0; r <= lastRow; ++r) {
            for (int k = firstCol; k <= lastCol; ++k) {
                QString text = grid.TextMatrix(r, k);
                // Sheet columns start at 0 whatever firstCol is, and the prefix goes before the
                // first exported cell of every row, the header included.
                if (k == firstCol)
                    text.prepend(options.firstColumnPrefix);
                // Number-like texts become numbers, so keys, amounts and date numbers sum in the sheet.
                if (!book->writeCell(r, k - firstCol, text))
                    throw std::runtime_error(book->errorText().toStdString());
            }
            if (progress)
                progress->setValue(r);
        }
        if (!book->save())
            throw std::runtime_error(book->errorText().toStdString());
        // The workbook is whole: it stays, also when no application shows it.
        file.keep();
        if (progress)
            progress->setVisible(false);
        const desktop::OpenResult opened = desktop::openFile(file.path());
        if (opened.ok())
            return true;
        // Unlike the catch path, this message also gives the opener's cause and where the kept
        // workbook lies.
        ui::msgBox(ExportFailureMessage() + QLatin1Char('\n') + opened.cause + QLatin1Char('\n')
                       + QStringLiteral("导出的工作簿已保存为：") + QDir::toNativeSeparators(file.path()),
                   ui::Buttons::Ok);
        return false;
    } catch (const std::exception &) {
    }
    // Reached only from the catch, after NewExportFile has already removed the unkept file.
    if (progress)
        progress->setVisible(false);
    ui::msgBox(ExportFailureMessage(), ui::Buttons::Ok);
    return false;
}
