#include "addressbook/ClientListPrint.h"
#include "common/GridPrint.h"
#include "platform/Dialogs.h"
#include "platform/TextGrid.h"

namespace addressbook {

namespace {

// The list's columns printed, by name, and the character column each starts at.
struct PrintedColumn {
    const char *name;
    int tabColumn;
};
const PrintedColumn kColumns[] = {{"客户名称", 1}, {"类别", 26}, {"电话", 42}, {"主要联系人", 60}, {"顾问律师", 72}};

} // namespace

void PrintClientList(const ui::TextGrid &grid, const std::function<int(const QString &)> &columnOf, QWidget *parent)
{
    if (grid.Rows() <= 1) {
        ui::msgBox(QStringLiteral(" 没有列表数据"), ui::Buttons::Ok, QStringLiteral("Orvenda"));
        return;
    }
    ui::msgBox(QStringLiteral("请检查打印机是否已经联接通电并装好打印纸"), ui::Buttons::Ok, QStringLiteral("操作提示"));

    // The whole job is made before the printer starts, so a failing read sends nothing.
    QList<int> at;
    for (const PrintedColumn &c : kColumns)
        at << columnOf(QString::fromUtf8(c.name));
    QList<print::TabLine> rows;
    rows.reserve(grid.Rows());
    for (int r = 0; r < grid.Rows(); ++r) {
        print::TabLine line;
        for (int i = 0; i < at.size(); ++i) {
            const int c = at.at(i);
            line.append(print::TabItem{kColumns[i].tabColumn, c >= 0 && c < grid.Cols() ? grid.TextMatrix(r, c) : QString()});
        }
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
