#pragma once
#include <QString>
#include <QStringList>

class QWidget;
namespace db { class Connection; }
namespace ui { class TextGrid; }

// What the analysis windows leave, read the way their tests compare it, and
// the inputs of their band worked as the user works them.

// The rows of 收支分析 in table order, each as its cell texts joined by '|'.
QStringList storedAnalysisRows(db::Connection &conn);
// The grid rows from firstRow on, each as its cell texts joined by '|'.
QStringList gridRowTexts(const ui::TextGrid *g, int firstRow = 0);
// Clicks the option button of that name on its round button.
void chooseOption(QWidget *w, const QString &option);
// Clicks into a line edit or an editable combo box, empties it and types text.
void retype(QWidget *box, const QString &text);
// Types the period's range, chooses the options (period < 0: the window has
// no kind of period; a list has no chart type) and presses 开始分析.
void runAnalysis(QWidget *w, const QString &from, const QString &to, int period, bool list, int measure,
                 int chartType = 0);
// Clicks a data row of the grid, in its second column.
void clickGridRow(ui::TextGrid *g, int row);
// Shrinks the window as far as it goes and fails the test unless every button
// and box of its band (at least `controls` of them) still lie whole inside it
// and the view below the band begins inside it.
void checkShrunkWindowShowsBand(QWidget *w, const QString &view = QStringLiteral("MSChartShow"), int controls = 11);
