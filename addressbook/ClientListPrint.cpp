#include "addressbook/ClientListPrint.h"
#include "common/GridPrint.h"
#include "platform/Dialogs.h"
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

    // The whole job is made before the printer starts, so a failing read sends nothing.
    QList<print::TabLine> rows;
    rows.reserve(grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r) {
        print::TabLine line;
        for (const PrintedColumn &c : kColumns)
            line.append(print::TabItem{c.tabColumn, c.gridColumn < grid.Cols() ? grid.TextMatrix(r, c.gridColumn) : QString()});
        rows.append(line);
    }

    QList<print::TabLine> job;
    job.append(print::TabLine{});
    job.append(print::TabLine{{1, PrintHeading(QStringLiteral(" 客户通讯录:\""))}});
    job.append(print::TabLine{});
    job.append(rows);
    job.append(print::TabLine{});
    job.append(print::TabLine{{1, PrintTimeLine(24)}});
    SendPrintJob(job, parent);
}

} // namespace addressbook
