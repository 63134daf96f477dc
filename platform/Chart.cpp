#include "platform/Chart.h"

#include "platform/Screen.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QSet>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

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

// Distinct colours for neighbouring slices, so the legend tells them apart.
const QColor kSliceColours[] = {QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44),
                                QColor(214, 39, 40),  QColor(148, 103, 189), QColor(140, 86, 75),
                                QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                                QColor(23, 190, 207), QColor(174, 199, 232), QColor(255, 187, 120)};

QFont titleFont() { return uiFont(12); }
QFont legendFont() { return uiFont(9); }
// The labels of the axes and of the slices.
QFont labelFont() { return uiFont(8); }

// The share of the plot's shorter side a pie takes where its labels have room.
constexpr double kPieSize = 0.75;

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
    m_type = Type::None;
    m_categories.clear();
    m_labelsFitWidth = -1;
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
            auto *slice = new QPieSlice(labels.at(i), std::max(0.0, shown.at(i)));
            // Labels beside the slices only while they can be told apart; the legend always names them.
            slice->setLabelVisible(n <= 24 && shown.at(i) > 0);
            slice->setLabelFont(labelFont());
            slice->setColor(kSliceColours[i % int(std::size(kSliceColours))]);
            slices << slice;
        }
        pie->append(slices);
        pie->setPieSize(kPieSize);
        c->addSeries(pie);
        c->legend()->setVisible(true);
        c->legend()->setAlignment(Qt::AlignRight);
        // A share below 0 has no slice to show: the legend names its figure.
        const QList<QLegendMarker *> markers = c->legend()->markers(pie);
        for (int i = 0; i < n && i < markers.size(); ++i)
            if (shown.at(i) < 0)
                markers.at(i)->setLabel(labels.at(i) + QStringLiteral(" (") + QChar(0x2212) +
                                        plainNumber(-shown.at(i)) + QLatin1Char(')'));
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

// The slices' labels stand an arm's length outside the pie, and a label
// that does not lie inside the plot whole is not drawn at all: in a low plot
// the pie is drawn smaller, so the labels above and below it keep their room.
void Chart::fitPie(const QRectF &plotArea)
{
    if (m_type != Type::Pie || chart()->series().isEmpty())
        return;
    auto *pie = qobject_cast<QPieSeries *>(chart()->series().first());
    if (!pie || pie->slices().isEmpty())
        return;
    const double side = std::min(plotArea.width(), plotArea.height());
    if (side <= 0)
        return;
    // The arm begins 5 pixels off the pie and is a share of the radius long;
    // the label, a line with its text margins, sits on the arm's end.
    const double beyondArm = 5 + QFontMetrics(labelFont()).height() + 4;
    const double arm = pie->slices().first()->labelArmLengthFactor();
    pie->setPieSize(std::clamp((1.0 - 2.0 * beyondArm / side) / (1.0 + arm), 0.3, kPieSize));
}

} // namespace ui
