#include "addressbook/ClientListPrint.h"
#include "common/FirmInfo.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/LinePrinter.h"
#include "platform/TextGrid.h"

namespace addressbook {

namespace {

// Grid columns printed and the character column each starts at.
struct PrintedColumn {
    int gridColumn;
    int tabColumn;
};
const PrintedColumn kColumns[] = {{1, 1}, {2, 26}, {5, 42}, {11, 60}, {12, 72}};

} // namespace

void PrintClientList(const ui::TextGrid &grid, QWidget *parent)
{
    if (grid.Rows() <= 1) {
        ui::msgBox(QStringLiteral(" 没有列表数据"), ui::Buttons::Ok, QStringLiteral("Orvenda"));
        return;
    }
    ui::msgBox(QStringLiteral("请检查打印机是否已经联接通电并装好打印纸"), ui::Buttons::Ok, QStringLiteral("操作提示"));

    // Read the grid before the job starts, so a failing read sends nothing.
    QList<print::TabLine> rows;
    rows.reserve(grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r) {
        print::TabLine line;
        for (const PrintedColumn &c : kColumns)
            line.append(print::TabItem{c.tabColumn, c.gridColumn < grid.Cols() ? grid.TextMatrix(r, c.gridColumn) : QString()});
        rows.append(line);
    }

    std::unique_ptr<print::LinePrinter> printer = print::choosePrinter(parent);
    if (!printer)
        return; // no printer to print on
    if (!printer->begin()) {
        ui::msgBox(QStringLiteral("无法打印：") + printer->errorText());
        return;
    }
    printer->newLine();
    printer->printLine(QString(10, QLatin1Char(' ')) + firm::Name() + QStringLiteral(" 客户通讯录:\""));
    printer->newLine();
    for (const print::TabLine &line : rows)
        printer->printLine(line);
    printer->newLine();
    const QDateTime now = dates::now();
    printer->printLine(QString(24, QLatin1Char(' ')) + QStringLiteral("打印时间: ") + dates::shortDate(now.date()) +
                       QLatin1Char(' ') + dates::longTime(now.time()));
    if (!printer->end())
        ui::msgBox(QStringLiteral("无法打印：") + printer->errorText());
}

} // namespace addressbook
