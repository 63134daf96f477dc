#pragma once
#include <QChartView>
#include <QStringList>
#include <QVector>

class QGraphicsPathItem;
class QGraphicsTextItem;
class QPieSeries;

namespace ui {

// A chart of one series of values, each with its label: bars, a line or pie
// slices. Empty until the first draw. The drawing lives in the QChart the
// view shows (chart()): its title, one series named by the series name, and
// for bars and the line a category axis holding the labels; a pie's legend
// names every slice, and the chart writes the labels beside the slices. Its
// least size holds the title, the legend, the axis labels and a plot of a
// few label lines: smaller, the plot is a strip and the axis labels read
// "...".
class Chart : public QChartView {
    Q_OBJECT
public:
    enum class Type { None, Bar, Line, Pie };

    explicit Chart(QWidget *parent = nullptr);

    // No data, no title.
    void clear();
    // labels and values pair up by position; a missing value counts as 0. A
    // pie shows its series name as the title's second line, and cannot show a
    // negative share: such a slice keeps its label and has the value 0, and its
    // legend entry names the figure ("2007-1 (−8800)").
    void draw(Type type, const QStringList &labels, const QVector<double> &values, const QString &title,
              const QString &seriesName);
    Type type() const { return m_type; }

private:
    void reset();
    void followPlotArea(const QRectF &plotArea);
    void fitCategoryLabels();
    void fitPie(const QRectF &plotArea);
    QRectF placePieLegend(const QRectF &plot);
    void labelSlices(QPieSeries *pie, const QRectF &room, const QPointF &centre, double radius);
    Type m_type = Type::None;
    QStringList m_categories;
    // The plot's width the period labels were last fitted to.
    double m_labelsFitWidth = -1;
    // The slices' labels and their arms, drawn by the chart itself so that
    // labels that would meet can move apart; children of the chart.
    QList<QGraphicsTextItem *> m_sliceTexts;
    QList<QGraphicsPathItem *> m_sliceArms;
};

} // namespace ui
