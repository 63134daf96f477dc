#include "platform/Chart.h"

#include "platform/Screen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsPathItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QPen>
#include <QSet>
#include <QTextDocument>
#include <QtMath>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace ui {

namespace {

// A category axis keeps one category per distinct text: labels that repeat
// (two staff members of one name) get invisible marks to stay apart.
QStringList distinctLabels(const QStringList &labels)
{
    QStringList out;
    QSet<QString> seen;
    for (QString l : labels) {
        if (l.isEmpty())
            l = QStringLiteral(" ");
        while (seen.contains(l))
            l += QChar(0x200B);
        seen.insert(l);
        out << l;
    }
    return out;
}

// Plain numbers on the value axis, never exponent form.
void setValueRange(QValueAxis *axis, const QVector<double> &values)
{
    double lo = 0, hi = 0;
    for (double v : values) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (hi - lo < 1e-9)
        hi = lo + 1; // all zero: an axis of one unit
    axis->setRange(lo, hi);
    axis->applyNiceNumbers();
    axis->setLabelFormat(std::max(std::fabs(axis->min()), std::fabs(axis->max())) >= 10 ? QStringLiteral("%.0f")
                                                                                         : QStringLiteral("%.2f"));
}

// An amount as plain digits, at most four decimals, no trailing zeros.
QString plainNumber(double v)
{
    QString t = QString::number(v, 'f', 4);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

// Distinct colours for the slices, so the legend tells them apart: two
// years of months, or a firm's staff, in colours easily told apart.
const QColor kSliceColours[] = {
    QColor(31, 119, 180),  QColor(255, 127, 14),  QColor(44, 160, 44),   QColor(214, 39, 40),
    QColor(148, 103, 189), QColor(140, 86, 75),   QColor(227, 119, 194), QColor(127, 127, 127),
    QColor(188, 189, 34),  QColor(23, 190, 207),  QColor(174, 199, 232), QColor(255, 187, 120),
    QColor(152, 223, 138), QColor(255, 152, 150), QColor(197, 176, 213), QColor(196, 156, 148),
    QColor(247, 182, 210), QColor(199, 199, 199), QColor(219, 219, 141), QColor(158, 218, 229),
    QColor(57, 59, 121),   QColor(140, 109, 49),  QColor(132, 60, 57),   QColor(123, 65, 115)};

// How different two colours look: the distance of their red, green and blue,
// weighted by the red they share as the eye weighs them.
double colourDistance(const QColor &a, const QColor &b)
{
    const double red = (a.red() + b.red()) / 2.0;
    const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
    return std::sqrt((2 + red / 256) * dr * dr + 4 * dg * dg + (2 + (255 - red) / 256) * db * db);
}

// The colour of slice i, its own however many slices there are (a pie of
// thirty years, or of twenty years of months): the palette's first, then
// each next one the colour of a wide set farthest from all before it, then
// colours along the hue circle, each unlike every one before.
QColor sliceColour(int i)
{
    static std::vector<QColor> chosen(std::begin(kSliceColours), std::end(kSliceColours));
    static std::vector<QColor> candidates = [] {
        std::vector<QColor> c;
        for (int hue = 0; hue < 360; hue += 10)
            for (double saturation : {0.55, 0.8})
                for (double lightness : {0.35, 0.5, 0.65, 0.78})
                    c.push_back(QColor::fromHslF(hue / 360.0, saturation, lightness).toRgb());
        return c;
    }();
    static std::vector<double> nearest; // per candidate: its distance to the nearest colour chosen
    static QSet<QRgb> taken;
    if (taken.isEmpty()) {
        for (const QColor &c : chosen)
            taken.insert(c.rgb());
        for (const QColor &c : candidates) {
            double d = std::numeric_limits<double>::max();
            for (const QColor &o : chosen)
                d = std::min(d, colourDistance(c, o));
            nearest.push_back(d);
        }
    }
    while (int(chosen.size()) <= i) {
        QColor next;
        const auto far = std::max_element(nearest.begin(), nearest.end());
        if (far != nearest.end() && *far > 0) {
            next = candidates[size_t(far - nearest.begin())];
        } else {
            // The set is used up: along the hue circle by the golden angle,
            // a step of hue further while the colour is one already given.
            const int n = int(chosen.size());
            double hue = std::fmod(n * 137.507764, 360.0);
            const double lightness = 0.3 + 0.5 * std::fmod(n * 0.381966, 1.0);
            do {
                next = QColor::fromHslF(hue / 360.0, 0.65, lightness).toRgb();
                hue = std::fmod(hue + 1, 360.0);
            } while (taken.contains(next.rgb()));
        }
        chosen.push_back(next);
        taken.insert(next.rgb());
        for (size_t c = 0; c < candidates.size(); ++c)
            nearest[c] = taken.contains(candidates[c].rgb()) ? 0 : std::min(nearest[c], colourDistance(candidates[c], next));
    }
    return chosen[size_t(i)];
}

QFont titleFont() { return uiFont(12); }
QFont legendFont() { return uiFont(9); }
// The labels of the axes and of the slices.
QFont labelFont() { return uiFont(8); }

// The share of the plot's shorter side a pie takes where its labels have room.
constexpr double kPieSize = 0.75;
// The most of the plot's width the legend beside a pie takes.
constexpr double kPieLegendShare = 0.6;
// A slice's label: its arm begins this far off the pie, and its text has a
// margin of this much around it.
constexpr double kArmGap = 5;
constexpr double kSliceLabelMargin = 1;
// A straight arm's length beyond the gap, as a share of the pie's radius.
constexpr double kArmLength = 0.15;

// The plot at the chart's least size, in lines of labels: high enough for the
// value axis's steps and bars to compare, wide enough for a title naming a
// period and a measure, and for a pie with its labels on both sides.
constexpr int kLeastPlotLines = 8;
constexpr int kLeastPlotWidthLines = 32;

// A row of period labels lying over the categories, each label written at
// its category's middle; the category axis below keeps the scale and the grid.
QCategoryAxis *labelRow(const QFont &font, int categories)
{
    auto *row = new QCategoryAxis;
    row->setLabelsFont(font);
    row->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    row->setRange(-0.5, categories - 0.5);
    row->setStartValue(-0.5);
    row->setGridLineVisible(false);
    return row;
}

// What the chart spends around its plot (margins, a title of two lines, the
// legend above, the value labels beside and two rows of period labels
// below), measured once on a sample laid out by the chart's own layout in
// our fonts.
QSizeF chromeAroundPlot()
{
    static const QSizeF chrome = [] {
        QChart sample;
        sample.setTitleFont(titleFont());
        sample.setTitle(QStringLiteral("2005-9-1<br>2006-8-28"));
        sample.legend()->setFont(legendFont());
        sample.legend()->setAlignment(Qt::AlignTop);
        auto *periods = new QBarCategoryAxis;
        periods->append(QStringList{QStringLiteral("2005年7-12月"), QStringLiteral("2006年1-6月")});
        periods->setLabelsFont(labelFont());
        periods->setLabelsVisible(false);
        auto *amounts = new QValueAxis;
        amounts->setLabelsFont(labelFont());
        amounts->setLabelFormat(QStringLiteral("%.0f"));
        amounts->setRange(0, 10000000);
        sample.addAxis(periods, Qt::AlignBottom);
        sample.addAxis(amounts, Qt::AlignLeft);
        for (int r = 0; r < 2; ++r) {
            QCategoryAxis *row = labelRow(labelFont(), 2);
            row->append(periods->at(r), r);
            sample.addAxis(row, Qt::AlignBottom);
        }
        auto *set = new QBarSet(QStringLiteral("元"));
        set->append(1);
        auto *bars = new QBarSeries;
        bars->append(set);
        sample.addSeries(bars);
        bars->attachAxis(periods);
        bars->attachAxis(amounts);
        const QSizeF ample(2000, 2000);
        sample.resize(ample);
        sample.layout()->activate();
        return ample - sample.plotArea().size();
    }();
    return chrome;
}

QSize leastSize()
{
    const int line = QFontMetrics(labelFont()).lineSpacing();
    return (chromeAroundPlot() + QSizeF(kLeastPlotWidthLines * line, kLeastPlotLines * line)).toSize();
}

} // namespace

Chart::Chart(QWidget *parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->setTitleFont(titleFont());
    chart()->legend()->setFont(legendFont());
    // A minimum, not a hint: the view raises its minimum to the chart's own
    // (the size at which every label is cut), which would hide a hint.
    setMinimumSize(leastSize() + QSize(2 * frameWidth(), 2 * frameWidth()));
    connect(chart(), &QChart::plotAreaChanged, this, &Chart::followPlotArea);
    reset();
}

void Chart::reset()
{
    QChart *c = chart();
    c->removeAllSeries();
    for (QAbstractAxis *a : c->axes()) {
        c->removeAxis(a);
        delete a;
    }
    c->setTitle(QString());
    c->legend()->setVisible(false);
    c->legend()->attachToChart();
    c->legend()->layout()->setContentsMargins(-1, -1, -1, -1); // the style's
    m_type = Type::None;
    m_categories.clear();
    m_labelsFitWidth = -1;
    qDeleteAll(m_sliceTexts);
    qDeleteAll(m_sliceArms);
    m_sliceTexts.clear();
    m_sliceArms.clear();
}

void Chart::clear()
{
    reset();
}

void Chart::draw(Type type, const QStringList &labels, const QVector<double> &values, const QString &title,
                 const QString &seriesName)
{
    reset();
    QChart *c = chart();
    // A pie series shows no name of its own: it stands as the title's second line.
    c->setTitle(type == Type::Pie && !seriesName.isEmpty()
                    ? title.toHtmlEscaped() + QStringLiteral("<br>") + seriesName.toHtmlEscaped()
                    : title);
    const int n = int(labels.size());
    auto valueAt = [&](int i) { return i < values.size() ? values.at(i) : 0.0; };
    QVector<double> shown;
    for (int i = 0; i < n; ++i)
        shown << valueAt(i);

    switch (type) {
    case Type::None:
        return;
    case Type::Bar:
    case Type::Line: {
        auto *axisX = new QBarCategoryAxis;
        const QStringList cats = distinctLabels(labels);
        axisX->append(cats);
        axisX->setLabelsFont(labelFont());
        auto *axisY = new QValueAxis;
        axisY->setLabelsFont(labelFont());
        setValueRange(axisY, shown);
        c->addAxis(axisX, Qt::AlignBottom);
        c->addAxis(axisY, Qt::AlignLeft);
        QAbstractSeries *series = nullptr;
        if (type == Type::Bar) {
            auto *set = new QBarSet(seriesName);
            for (double v : shown)
                set->append(v);
            auto *bars = new QBarSeries;
            bars->append(set);
            bars->setName(seriesName);
            series = bars;
        } else {
            auto *line = new QLineSeries;
            line->setName(seriesName);
            for (int i = 0; i < n; ++i)
                line->append(i, shown.at(i));
            // A single period still shows as a point.
            line->setPointsVisible(true);
            series = line;
        }
        c->addSeries(series);
        series->attachAxis(axisX);
        series->attachAxis(axisY);
        m_categories = cats;
        c->legend()->setVisible(true);
        c->legend()->setAlignment(Qt::AlignTop);
        break;
    }
    case Type::Pie: {
        auto *pie = new QPieSeries;
        pie->setName(seriesName);
        // All slices in one append: one at a time recomputes every share each time.
        QList<QPieSlice *> slices;
        slices.reserve(n);
        for (int i = 0; i < n; ++i) {
            // The chart writes the slices' labels itself (labelSlices).
            auto *slice = new QPieSlice(labels.at(i), std::max(0.0, shown.at(i)));
            slice->setColor(sliceColour(i));
            slices << slice;
        }
        pie->append(slices);
        pie->setPieSize(kPieSize);
        c->addSeries(pie);
        // The legend names every slice, in as many columns beside the pie as
        // its entries take; fitPie places it, since the chart's own layout
        // would stack the entries in one column and cut off what is below.
        c->legend()->detachFromChart();
        c->legend()->layout()->setContentsMargins(0, 0, 0, 0);
        c->legend()->setAlignment(Qt::AlignLeft);
        c->legend()->setBackgroundVisible(false);
        c->legend()->setVisible(true);
        // A share below 0 has no slice to show: the legend names its figure.
        const QList<QLegendMarker *> markers = c->legend()->markers(pie);
        for (int i = 0; i < n && i < markers.size(); ++i)
            if (shown.at(i) < 0)
                markers.at(i)->setLabel(labels.at(i) + QStringLiteral(" (") + QChar(0x2212) +
                                        plainNumber(-shown.at(i)) + QLatin1Char(')'));
        // The legend keeps the hint it took from the entries as first named.
        c->legend()->layout()->invalidate();
        break;
    }
    }
    m_type = type;
    fitCategoryLabels();
    fitPie(c->plotArea());
}

// The chart's own layout has placed the plot anew (a draw, a resize).
void Chart::followPlotArea(const QRectF &plotArea)
{
    fitPie(plotArea);
    // Which period labels fit turns on the plot's width, which is known only
    // once the chart has laid out the axes just drawn: fit them again after
    // this layout, not in the middle of it.
    if ((m_type == Type::Bar || m_type == Type::Line) && std::fabs(plotArea.width() - m_labelsFitWidth) >= 1)
        QMetaObject::invokeMethod(this, &Chart::fitCategoryLabels, Qt::QueuedConnection);
}

// Every period keeps its category and is named under it while the labels
// side by side have room; where they would run into each other, they stand
// in two staggered rows, each label with room of two categories, so every
// bar is still named. Where even that is too tight, only every k-th one is
// written. The rows of labels are axes of their own lying over the categories.
void Chart::fitCategoryLabels()
{
    if (m_type != Type::Bar && m_type != Type::Line)
        return;
    QChart *c = chart();
    QBarCategoryAxis *categories = nullptr;
    for (QAbstractAxis *a : c->axes(Qt::Horizontal)) {
        if (auto *cat = qobject_cast<QBarCategoryAxis *>(a)) {
            categories = cat;
        } else if (qobject_cast<QCategoryAxis *>(a)) {
            c->removeAxis(a);
            delete a;
        }
    }
    if (!categories)
        return;
    const QFontMetrics fm(categories->labelsFont());
    int widest = 0;
    for (const QString &l : m_categories)
        widest = std::max(widest, fm.horizontalAdvance(l));
    const int n = std::max<int>(1, int(m_categories.size()));
    m_labelsFitWidth = c->plotArea().width();
    const double plotWidth = std::max(c->plotArea().width() > 0 ? c->plotArea().width() : width() - 150.0, 50.0);
    // The room a label takes: its text, the axis's padding on both sides and a gap.
    const double need = widest + 16.0;
    // A row of m labels gives each the axis's width over m + 1, less the
    // axis's padding of 4 on both sides, and cuts a text wider than that.
    const int perRow = (n + 1) / 2;
    const bool oneRow = plotWidth / n >= need;
    const bool twoRows = !oneRow && n > 1 && plotWidth / (perRow + 1) - 8 >= widest + 2;
    const int step = oneRow || twoRows ? 1 : int(std::ceil(n * need / plotWidth));
    categories->setLabelsVisible(oneRow);
    categories->setGridLineVisible(oneRow || twoRows);
    if (oneRow)
        return;
    if (twoRows) {
        for (int r = 0; r < 2; ++r) {
            QCategoryAxis *row = labelRow(categories->labelsFont(), n);
            row->setLineVisible(false);
            for (int i = r; i < n; i += 2)
                row->append(m_categories.at(i), i);
            c->addAxis(row, Qt::AlignBottom);
        }
        return;
    }
    QCategoryAxis *every = labelRow(categories->labelsFont(), n);
    every->setGridLineVisible(true);
    for (int i = 0; i < n; i += step)
        every->append(m_categories.at(i), i);
    c->addAxis(every, Qt::AlignBottom);
}

// The pie and its legend share the plot: the legend at the right, in as many
// columns as its entries need at the plot's height, and the pie in the
// middle of what is left, as large as leaves its labels room above it and
// beside it. The legend names every slice, labelled or not.
void Chart::fitPie(const QRectF &plotArea)
{
    if (m_type != Type::Pie || chart()->series().isEmpty())
        return;
    auto *pie = qobject_cast<QPieSeries *>(chart()->series().first());
    if (!pie || pie->slices().isEmpty() || plotArea.width() <= 0 || plotArea.height() <= 0)
        return;
    const QRectF legend = placePieLegend(plotArea);
    QRectF room = plotArea;
    room.setRight(std::max(room.left() + 1, legend.left() - QFontMetrics(labelFont()).averageCharWidth()));

    const QFontMetricsF fm(labelFont());
    double widest = 0;
    for (QPieSlice *slice : pie->slices())
        if (slice->value() > 0)
            widest = std::max(widest, fm.horizontalAdvance(slice->label()) + 2 * kSliceLabelMargin);
    const double lineHeight = fm.height() + 2 * kSliceLabelMargin;
    const double side = std::min(room.width(), room.height());
    const double roomForLabels = std::min(room.height() / 2 - lineHeight, room.width() / 2 - widest) - kArmGap;
    const double radius = std::clamp(roomForLabels / (1 + kArmLength), 0.3 * side / 2, kPieSize * side / 2);
    const QPointF centre = room.center();
    // QPieSeries places and sizes the pie by shares of the whole plot.
    pie->setHorizontalPosition((centre.x() - plotArea.left()) / plotArea.width());
    pie->setVerticalPosition((centre.y() - plotArea.top()) / plotArea.height());
    pie->setPieSize(radius / (std::min(plotArea.width(), plotArea.height()) / 2));
    labelSlices(pie, room, centre, radius);
}

namespace {

QPointF along(double degrees, double length)
{
    const double r = qDegreesToRadians(degrees);
    return QPointF(std::sin(r) * length, -std::cos(r) * length);
}

// A slice's label on one side of the pie: where its text would stand at the
// end of a straight arm, and where it stands.
struct SideLabel {
    int slice;
    double value;
    double want; // the text's baseline at the end of a straight arm
    double y = 0;
};

// Moves the labels of one side apart, a line each, between top and bottom
// (the lowest and highest baseline); where more labels than lines want the
// side, the labels of the smallest slices give way.
void spreadSide(QList<SideLabel> &side, double line, double top, double bottom)
{
    const int lines = std::max(0, int(std::floor((bottom - top) / line)) + 1);
    while (side.size() > lines) {
        const auto smallest = std::min_element(side.begin(), side.end(),
                                               [](const SideLabel &a, const SideLabel &b) { return a.value < b.value; });
        side.erase(smallest);
    }
    std::stable_sort(side.begin(), side.end(), [](const SideLabel &a, const SideLabel &b) { return a.want < b.want; });
    double next = top;
    for (SideLabel &l : side) {
        l.y = std::max(l.want, next);
        next = l.y + line;
    }
    double last = bottom;
    for (auto it = side.rbegin(); it != side.rend(); ++it) {
        it->y = std::min(it->y, last);
        last = it->y - line;
    }
}

} // namespace

// The slices' labels, as the chart draws them: each text stands on an arm
// from its slice, underlined, on the side of the pie its slice is on. Where
// the labels of neighbouring small slices would meet, they move apart up or
// down, their arms bending to follow, and stay clear of the pie; a side with
// more labels than lines keeps those of its larger slices.
void Chart::labelSlices(QPieSeries *pie, const QRectF &room, const QPointF &centre, double radius)
{
    const QList<QPieSlice *> slices = pie->slices();
    const QFontMetricsF fm(labelFont());
    const double line = fm.height() + 2 * kSliceLabelMargin;
    const double armEnd = radius * (1 + kArmLength) + kArmGap;
    QList<SideLabel> right, left;
    for (int i = 0; i < slices.size(); ++i) {
        QPieSlice *slice = slices.at(i);
        if (slice->value() <= 0)
            continue;
        const double middle = slice->startAngle() + slice->angleSpan() / 2;
        const QPointF end = centre + along(middle, armEnd);
        (std::fmod(middle, 360.0) < 180 ? right : left) << SideLabel{i, slice->value(), end.y()};
    }
    spreadSide(right, line, room.top() + line, room.bottom());
    spreadSide(left, line, room.top() + line, room.bottom());

    int used = 0;
    auto place = [&](const SideLabel &l, bool onRight) {
        QPieSlice *slice = slices.at(l.slice);
        if (used == m_sliceTexts.size()) {
            // Above the slices and the legend, as the pie's own labels would be.
            auto *text = new QGraphicsTextItem(chart());
            text->document()->setDocumentMargin(kSliceLabelMargin);
            text->setFont(labelFont());
            text->setZValue(10);
            auto *arm = new QGraphicsPathItem(chart());
            arm->setZValue(10);
            m_sliceTexts << text;
            m_sliceArms << arm;
        }
        QGraphicsTextItem *text = m_sliceTexts.at(used);
        QGraphicsPathItem *arm = m_sliceArms.at(used);
        ++used;
        text->setPlainText(slice->label());
        text->setDefaultTextColor(slice->labelColor());
        arm->setPen(QPen(slice->labelColor(), 1));
        // The text keeps out of the circle the straight arms end on: at its
        // height, measured at the text's edge nearest the pie's middle.
        const double top = l.y - line;
        const double dy = top <= centre.y() && centre.y() <= l.y
                              ? 0
                              : std::min(std::fabs(l.y - centre.y()), std::fabs(top - centre.y()));
        const double out = std::sqrt(std::max(0.0, armEnd * armEnd - dy * dy));
        const double width = fm.horizontalAdvance(slice->label()) + 2 * kSliceLabelMargin;
        const double x = onRight ? centre.x() + out : centre.x() - out;
        const double middle = slice->startAngle() + slice->angleSpan() / 2;
        QPainterPath path(centre + along(middle, radius + kArmGap));
        path.lineTo(x, l.y);
        path.lineTo(onRight ? x + width : x - width, l.y);
        arm->setPath(path);
        text->setPos(onRight ? x : x - width, top);
        const bool whole = room.contains(QRectF(text->pos(), QSizeF(width, line)));
        text->setVisible(whole);
        arm->setVisible(whole);
    };
    for (const SideLabel &l : std::as_const(right))
        place(l, true);
    for (const SideLabel &l : std::as_const(left))
        place(l, false);
    for (int i = used; i < m_sliceTexts.size(); ++i) {
        m_sliceTexts.at(i)->setVisible(false);
        m_sliceArms.at(i)->setVisible(false);
    }
}

// The pie's legend at the right of the plot, vertically in the middle: its
// entries top to bottom, then in the next column, as many columns as the
// plot's height asks for. Entries beyond what the legend's share of the width
// holds are not shown rather than cut. Returns where the legend stands.
QRectF Chart::placePieLegend(const QRectF &plot)
{
    QLegend *legend = chart()->legend();
    const QList<QLegendMarker *> markers = legend->markers();
    if (markers.isEmpty())
        return QRectF(plot.right(), plot.top(), 0, plot.height());
    // The legend's own hint: its widest entry (with the legend's margins,
    // none here). An entry draws a few pixels wider than its hint says.
    const QSizeF hint = legend->effectiveSizeHint(Qt::PreferredSize);
    const double entryWidth = hint.width() + 4;
    const double entryHeight = std::max(1.0, hint.height());
    const int n = int(markers.size());
    const int rows = std::max(1, int(plot.height() / entryHeight));
    const int fitColumns = std::max(1, int(plot.width() * kPieLegendShare / entryWidth));
    const int columns = std::min((n + rows - 1) / rows, fitColumns);
    const int shown = std::min(n, rows * columns);
    for (int i = 0; i < n; ++i)
        if (markers.at(i)->isVisible() != (i < shown))
            markers.at(i)->setVisible(i < shown);
    const int usedRows = (shown + columns - 1) / columns;
    const QSizeF size(columns * entryWidth, usedRows * entryHeight);
    const QRectF place(QPointF(plot.right() - size.width(), plot.center().y() - size.height() / 2), size);
    legend->setGeometry(place);
    return place;
}

} // namespace ui
