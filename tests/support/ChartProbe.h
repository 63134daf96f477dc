#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace ui { class Chart; }

// What a chart shows, read from the Qt Charts objects themselves.
struct DrawnChart {
    QString seriesType; // "bar", "line", "pie"; empty without one series
    QString title;
    QString seriesName; // a bar chart's: the label of its one bar set
    QStringList labels; // the category axis's, or the slices'
    QList<double> values;
};
DrawnChart readChart(const ui::Chart &chart);
