#include "common/GridPrint.h"

#include "common/FirmInfo.h"
#include "common/GridExport.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/TextGrid.h"

#include <algorithm>

bool SendPrintJob(const QList<print::TabLine> &lines, QWidget *parent)
{
    std::unique_ptr<print::LinePrinter> printer = print::choosePrinter(parent);
    if (!printer)
        return false; // no printer to print on
    if (!printer->begin()) {
        ui::msgBox(QStringLiteral("无法打印：") + printer->errorText());
        return false;
    }
    for (const print::TabLine &line : lines) {
        if (line.isEmpty())
            printer->newLine();
        else
            printer->printLine(line);
    }
    if (!printer->end()) {
        ui::msgBox(QStringLiteral("无法打印：") + printer->errorText());
        return false;
    }
    return true;
}

QString PrintHeading(const QString &words)
{
    return QString(10, QLatin1Char(' ')) + firm::Name() + words;
}

QString PrintTimeLine(int leadingBlanks)
{
    const QDateTime now = dates::now();
    return QString(leadingBlanks, QLatin1Char(' ')) + QStringLiteral("打印时间: ") + dates::shortDate(now.date()) +
        QLatin1Char(' ') + dates::longTime(now.time());
}

void PrintGridList(const ui::TextGrid &grid, const GridPrintLayout &layout, QWidget *parent)
{
    int last = layout.lastColumn >= 0 ? layout.lastColumn : grid.Cols() + layout.lastColumn;
    last = std::min(last, grid.Cols() - 1);
    // Blank pages are no printout: rows whose printed cells are all empty are no list.
    if (!GridHasData(grid, 0, last)) {
        ui::msgBox(QStringLiteral("尚无列表数据。无法打印！"));
        return;
    }
    ui::msgBox(QStringLiteral("请检查打印机是否已经联接通电并装好打印纸"), ui::Buttons::Ok, QStringLiteral("操作提示"));
    auto tabOf = [&](int k) { return k < int(layout.tabs.size()) ? layout.tabs[size_t(k)] : 14 * k; };

    // The whole job is made before the printer starts, so a failing read sends nothing.
    QList<print::TabLine> lines;
    lines.reserve(grid.Rows() * 2 + 5);
    lines.append(print::TabLine{});
    lines.append(print::TabLine{{1, PrintHeading(layout.heading)}});
    lines.append(layout.afterHeading.isEmpty() ? print::TabLine{} : print::TabLine{{1, layout.afterHeading}});
    for (int r = 0; r < grid.Rows(); ++r) {
        print::TabLine line;
        // The tab columns count from 0 at the line start; the printer's stops from 1.
        for (int k = 0; k <= last; ++k)
            line.append(print::TabItem{tabOf(k) + 1, grid.TextMatrix(r, k)});
        lines.append(line);
        if (layout.blankLineAfterRow)
            lines.append(print::TabLine{});
    }
    lines.append(print::TabLine{{1, PrintTimeLine(23)}});
    SendPrintJob(lines, parent);
}
