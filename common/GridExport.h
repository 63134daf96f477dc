#pragma once
#include <QString>
#include <functional>
#include <memory>

class QProgressBar;
namespace ui { class TextGrid; }
namespace xlsx { class Workbook; }

// Copies the list grid as displayed into a new workbook and opens it with the
// desktop's spreadsheet application: grid row r goes to sheet row r + 1 (the
// header row first), grid column k (k from 1) to the k-th sheet column (A, B,
// ..., Z, AA, ...); grid column 0, the row number or key, is not exported.
// A cell whose text is a plain decimal number (xlsx::isPlainNumber) is written
// as a number, every other text as text, so "010020" keeps its form.
// The workbook is written to a new file in the temporary folder. The progress
// bar, when given, shows the rows done and is hidden at the end. A list
// without data (GridHasData) is refused with "尚无列表数据。无法导出！" and
// nothing is written. A failure while writing shows ExportFailureMessage() and
// leaves no file behind; a workbook that no application of the desktop took
// stays, and the message says why and where it is. Returns true when the
// workbook was written and an application took it.
bool ExportGridToExcel(const ui::TextGrid &grid, QProgressBar *progress);

// Which part of the grid an export writes, and whether it needs data.
struct GridExportOptions {
    int firstColumn = 1;      // the grid column that lands in sheet column A
    int columnsLeftOut = 0;   // columns at the grid's right end that are not written
    QString firstColumnPrefix; // written before the text of every cell of the first column
};
// The analysis lists: from column 0 (each of its cells after two blanks) to
// the last column, or to the one before it.
GridExportOptions AnalysisExportOptions(bool leaveOutLastColumn = false);
bool ExportGridToExcel(const ui::TextGrid &grid, QProgressBar *progress, const GridExportOptions &options);

// True when a row below the header holds a text in the columns firstCol to
// lastCol: a list of no rows, or of rows whose cells were emptied, has none.
bool GridHasData(const ui::TextGrid &grid, int firstCol, int lastCol);

QString ExportFailureMessage(); // "您的电脑上没有安装Office系统或Excel损坏。无法完成导出到Excel的任务！"

namespace gridexport {
// Tests replace the workbook (to make it fail) and the folder of the new files.
using WorkbookFactory = std::function<std::unique_ptr<xlsx::Workbook>()>;
void setWorkbookFactory(WorkbookFactory factory); // empty restores the real one
void setTempDir(const QString &dir);              // empty restores the system's
} // namespace gridexport
