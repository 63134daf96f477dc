/*
 * Reads back what a ui::Chart draws, taken from the Qt Charts objects and the graphics scene
 * rather than from the data fed to it. readChart sums up the chart's title, legend, its single
 * series and any category axis. shownTexts and placedTexts walk the scene's text items. The first
 * returns their strings, optionally only those in the plot. The second returns the boxes their
 * letters fill, sorted into whole or cut by the view and by every ancestor that clips.
 */
#include "tests/support/ChartProbe.h"

#include "platform/Chart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QTextDocument>

DrawnChart readChart(const ui::Chart &chart)
{
    DrawnChart d;
    QChart *c = chart.chart();
    // A title of two lines is HTML: its lines as plain text.
    auto plain = [](QString t) {
        return t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    };
    // For "A<br>B", br is 1, so the title is "A" and the subtitle is mid(5), "B"; 4 is the length
    // of "<br>". A title without <br> is kept unescaped.
    const qsizetype br = c->title().indexOf(QStringLiteral("<br>"));
    d.title = br < 0 ? c->title() : plain(c->title().left(br));
    if (br >= 0)
        d.subtitle = plain(c->title().mid(br + 4));
    // A hidden legend leaves the legend list empty.
    if (c->legend()->isVisible())
        for (QLegendMarker *m : c->legend()->markers())
            d.legend << m->label();
    const QList<QAbstractSeries *> series = c->series();
    // Anything other than one series returns only the title and legend, with seriesType empty.
    if (series.size() != 1)
        return d;
    QAbstractSeries *s = series.first();
    d.seriesName = s->name();
    if (auto *bars = qobject_cast<QBarSeries *>(s)) {
        d.seriesType = QStringLiteral("bar");
        // With several bar sets the type is still "bar", but values stays empty and the name stays
        // the series'.
        if (bars->count() == 1) {
            QBarSet *set = bars->barSets().first();
            d.seriesName = set->label();
            for (int i = 0; i < set->count(); ++i)
                d.values << set->at(i);
        }
    } else if (auto *line = qobject_cast<QLineSeries *>(s)) {
        d.seriesType = QStringLiteral("line");
        // Only the y values are kept; the x positions are dropped.
        for (const QPointF &p : line->points())
            d.values << p.y();
    } else if (auto *pie = qobject_cast<QPieSeries *>(s)) {
        d.seriesType = QStringLiteral("pie");
        for (QPieSlice *slice : pie->slices()) {
            d.labels << slice->label();
            d.values << slice->value();
        }
    }
    // A category axis replaces any slice labels; if several horizontal ones exist, the last one
    // wins.
    for (QAbstractAxis *a : c->axes(Qt::Horizontal))
        if (auto *cat = qobject_cast<QBarCategoryAxis *>(a))
            d.labels = cat->categories();
    return d;
}

QStringList shownTexts(const ui::Chart &chart, bool inPlot)
{
    // The plot area is in chart coordinates and is mapped into the scene so it compares with the
    // text items' scene boxes.
    const QRectF plot = chart.chart()->mapRectToScene(chart.chart()->plotArea());
    const QLegend *legend = chart.chart()->legend();
    QStringList texts;
    for (QGraphicsItem *item : chart.scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        // A pie's legend stands beside the pie, inside the plot: not the plot's own text.
        if (inPlot && (!plot.contains(text->sceneBoundingRect().center()) || legend->isAncestorOf(text)))
            continue;
        texts << text->toPlainText();
    }
    return texts;
}

PlacedTexts placedTexts(const ui::Chart &chart)
{
    // mapToScene gives a polygon, and its bounding box is the visible part of the scene.
    const QRectF view = chart.mapToScene(chart.viewport()->rect()).boundingRect();
    PlacedTexts out;
    for (QGraphicsItem *item : chart.scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        const qreal m = text->document()->documentMargin();
        // Taking the margin m off each side leaves the letters' box. For example, a 100×20 box
        // with m 4 becomes 92×12.
        const QRectF place = text->mapRectToScene(text->boundingRect().adjusted(m, m, -m, -m));
        QRectF seen = view;
        // The visible area shrinks to each clipping ancestor's shape, mapped into the scene.
        for (QGraphicsItem *p = text->parentItem(); p; p = p->parentItem())
            if (p->flags() & QGraphicsItem::ItemClipsChildrenToShape)
                seen &= p->mapToScene(p->shape()).boundingRect();
        if (!seen.intersects(place))
            continue;
        (seen.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place) ? out.whole : out.cut) << PlacedText{text->toPlainText(), place};
    }
    return out;
}
