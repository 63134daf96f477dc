#pragma once
#include "platform/LinePrinter.h"

#include <QList>
#include <QString>
#include <vector>

class QWidget;
namespace ui { class TextGrid; }

// Sends finished lines to the printer of the job (an empty TabLine is an empty
// line). A printer that cannot start or fails on the way gives one message,
// "无法打印：" and the reason, and nothing of the job reaches the printer.
// No printer chosen prints nothing. True when the job was sent.
bool SendPrintJob(const QList<print::TabLine> &lines, QWidget *parent);

// The heading line of a list printout: ten blanks, the firm's name, then words.
QString PrintHeading(const QString &words);
// The footer line: blanks, "打印时间: ", today's short date, one blank and the long time.
QString PrintTimeLine(int leadingBlanks);

// What a list window gives of its printout; the rest is the same for all.
struct GridPrintLayout {
    QString heading;          // words after the firm name in the heading line
    QString afterHeading;     // the line after the heading; empty: an empty line
    int lastColumn = -1;      // last grid column printed: -1 the grid's last, -2 the one before it, n column n
    std::vector<int> tabs;    // tab column of grid column k, counted from 0 at the line start; empty: 14 × k
    bool blankLineAfterRow = false;
};

// Prints the list grid as it stands, rows in their current order, the header
// row first: after the reminder to check the printer, an empty line, the
// heading (ten blanks, the firm name, layout.heading), the line after it, the
// rows, and the time of printing. A grid without data (no row below the
// header, or only rows whose printed cells are empty) gives
// "尚无列表数据。无法打印！" and prints nothing.
void PrintGridList(const ui::TextGrid &grid, const GridPrintLayout &layout, QWidget *parent);
