#pragma once
#include <QList>
#include <QRectF>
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
// axis and slice labels; only the plot's (a pie's slice labels, not the
// legend beside the pie) where inPlot. A label without room reads "..." or is not shown.
QStringList shownTexts(const ui::Chart &chart, bool inPlot = false);

// A text as the chart shows it: its plain text and the box its letters take in
// the scene (the item's box less its document margin).
struct PlacedText {
    QString text;
    QRectF place;
};
// The visible texts of the chart's scene: those shown whole (inside the view
// and inside every item that clips its children, as the legend does) and
// those a clip or the view's edge cuts; a text wholly clipped away is in
// neither.
struct PlacedTexts {
    QList<PlacedText> whole;
    QList<PlacedText> cut;
};
PlacedTexts placedTexts(const ui::Chart &chart);
