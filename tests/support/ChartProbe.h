#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace ui { class Chart; }

// What a chart shows, read from the Qt Charts objects themselves.
struct DrawnChart {
    QString seriesType; // "bar", "line", "pie"; empty without one series
    QString title;      // the title's first line
    QString subtitle;   // its second line (a pie's series name), as plain text
    QString seriesName; // a bar chart's: the label of its one bar set
    QStringList labels; // the category axis's, or the slices'
    QList<double> values;
    QStringList legend; // the legend's entries, as it shows them
};
DrawnChart readChart(const ui::Chart &chart);

// The texts the chart shows now, as its scene holds them: title, legend,
// axis and slice labels; only the plot's (a pie's slice labels) where
// inPlot. A label without room reads "..." or is not shown.
QStringList shownTexts(const ui::Chart &chart, bool inPlot = false);
