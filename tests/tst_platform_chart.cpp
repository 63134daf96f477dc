#include "platform/Chart.h"
#include "platform/Screen.h"
#include "tests/support/ChartProbe.h"

#include <QChart>
#include <QValueAxis>
#include <QtTest>

using ui::Chart;

Q_DECLARE_METATYPE(Chart::Type)


class TstPlatformChart : public QObject {
    Q_OBJECT
private slots:
    void emptyAtFirst();
    void draws_data();
    void draws();
    void nextDrawReplacesTheLast();
    void valueAxisWithoutExponent();
    void leastSizeShowsPlotAndLabels_data();
    void leastSizeShowsPlotAndLabels();
};

void TstPlatformChart::emptyAtFirst()
{
    Chart c;
    QCOMPARE(c.type(), Chart::Type::None);
    QVERIFY(c.chart()->series().isEmpty());
    QVERIFY(c.chart()->title().isEmpty());
    c.draw(Chart::Type::Bar, {"a"}, {1}, "t", "s");
    c.clear();
    QVERIFY(c.chart()->series().isEmpty());
    QVERIFY(c.chart()->axes().isEmpty());
    QVERIFY(c.chart()->title().isEmpty());
    QCOMPARE(c.type(), Chart::Type::None);
}

void TstPlatformChart::draws_data()
{
    QTest::addColumn<Chart::Type>("type");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QVector<double>>("shown");

    const QStringList months{"2005-1", "2005-2", "2005-3"};
    QTest::newRow("bar") << Chart::Type::Bar << months << QVector<double>{1200.5, -30, 0} << "  代理收费月报（柱形图）"
                         << QVector<double>{1200.5, -30, 0};
    QTest::newRow("line") << Chart::Type::Line << months << QVector<double>{5, 7, 6} << "元"
                          << QVector<double>{5, 7, 6};
    QTest::newRow("pie, negative slice empty")
        << Chart::Type::Pie << months << QVector<double>{10, -4, 2.25} << "  顾问费月报（饼形图）"
        << QVector<double>{10, 0, 2.25};
    QTest::newRow("pie, a share below 0 with cents")
        << Chart::Type::Pie << months << QVector<double>{-8800.5, 3, 0} << "s" << QVector<double>{0, 3, 0};
    QTest::newRow("one row bar") << Chart::Type::Bar << QStringList{"2005年1-6月"} << QVector<double>{9} << "s"
                                 << QVector<double>{9};
    QTest::newRow("one row line") << Chart::Type::Line << QStringList{"2005年"} << QVector<double>{9} << "元"
                                  << QVector<double>{9};
    QTest::newRow("all zero bar") << Chart::Type::Bar << months << QVector<double>{0, 0, 0} << "s"
                                  << QVector<double>{0, 0, 0};
    QTest::newRow("all zero pie") << Chart::Type::Pie << months << QVector<double>{0, 0, 0} << "s"
                                  << QVector<double>{0, 0, 0};
    QTest::newRow("repeated labels stay apart")
        << Chart::Type::Bar << QStringList{"张三 ", "张三 "} << QVector<double>{1, 2} << "s" << QVector<double>{1, 2};
}

void TstPlatformChart::draws()
{
    QFETCH(Chart::Type, type);
    QFETCH(QStringList, labels);
    QFETCH(QVector<double>, values);
    QFETCH(QString, series);
    QFETCH(QVector<double>, shown);
    Chart c;
    c.resize(800, 500);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    const QString title = QStringLiteral(" 2005-1-1 至 2005-3-31 各月代理收费（柱形图）");
    c.draw(type, labels, values, title, series);
    QCoreApplication::processEvents(); // a drawing that fails to paint fails here

    QCOMPARE(c.type(), type);
    const DrawnChart d = readChart(c);
    QCOMPARE(d.title, title);
    // A pie shows its series name below the title and names a share below 0 in its legend.
    if (type == Chart::Type::Pie) {
        QCOMPARE(d.subtitle, series);
        QStringList legend = labels;
        for (int i = 0; i < labels.size(); ++i)
            if (values.value(i) < 0)
                legend[i] += QStringLiteral(" (−") + QString::number(-values.value(i)) + QLatin1Char(')');
        QCOMPARE(d.legend, legend);
    } else {
        QCOMPARE(c.chart()->title(), title);
    }
    QCOMPARE(d.seriesType, type == Chart::Type::Bar ? QStringLiteral("bar")
                           : type == Chart::Type::Line ? QStringLiteral("line")
                                                       : QStringLiteral("pie"));
    QCOMPARE(d.seriesName, series);
    QCOMPARE(d.values, QList<double>(shown.begin(), shown.end()));
    QCOMPARE(d.labels.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i) // repeated labels carry invisible marks
        QCOMPARE(QString(d.labels[i]).remove(QChar(0x200B)), labels[i]);
}

void TstPlatformChart::nextDrawReplacesTheLast()
{
    Chart c;
    c.draw(Chart::Type::Line, {"1", "2", "3", "4"}, {1, 2, 3, 4}, "a", "元");
    c.draw(Chart::Type::Line, {"x", "y"}, {5, 6}, "b", "元");
    QCOMPARE(c.chart()->series().size(), 1);
    QCOMPARE(c.chart()->axes(Qt::Horizontal).size(), 1);
    const DrawnChart d = readChart(c);
    QCOMPARE(d.labels, (QStringList{"x", "y"}));
    QCOMPARE(d.values, (QList<double>{5, 6}));
    c.draw(Chart::Type::Pie, {"p"}, {1}, "c", "s");
    QVERIFY(c.chart()->axes().isEmpty());
}

void TstPlatformChart::valueAxisWithoutExponent()
{
    Chart c;
    c.draw(Chart::Type::Bar, {"a", "b"}, {123456789.12, 98765432.1}, "t", "s");
    const QList<QAbstractAxis *> axes = c.chart()->axes(Qt::Vertical);
    QCOMPARE(axes.size(), 1);
    auto *v = qobject_cast<QValueAxis *>(axes.first());
    QVERIFY(v);
    QCOMPARE(v->labelFormat(), QStringLiteral("%.0f"));
    QVERIFY(v->max() >= 123456789.12);
    QVERIFY(v->min() <= 0);
}

void TstPlatformChart::leastSizeShowsPlotAndLabels_data()
{
    QTest::addColumn<Chart::Type>("type");
    QTest::newRow("bar") << Chart::Type::Bar;
    QTest::newRow("line") << Chart::Type::Line;
    QTest::newRow("pie") << Chart::Type::Pie;
}

// At its least size a chart of a year of months keeps a plot several label
// lines high, and no label is cut to "..."; a pie shows every slice's label.
void TstPlatformChart::leastSizeShowsPlotAndLabels()
{
    QFETCH(Chart::Type, type);
    QStringList months;
    QVector<double> values;
    for (int m = 0; m < 13; ++m) {
        months << QStringLiteral("%1-%2").arg(2023 + (2 + m) / 12).arg((2 + m) % 12 + 1);
        values << 2450000 + 731000.0 * (m % 5);
    }
    values[0] = 400000; // a narrow first slice: its label stands right above the pie

    Chart c;
    c.resize(c.minimumSize());
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.draw(type, months, values, QStringLiteral(" 2023-3-16 至 2024-3-15 各月合计（柱形图）"),
           QStringLiteral("  代理收费、收入、支出之合计月报（柱形图）"));
    QCoreApplication::processEvents();
    QCOMPARE(c.size(), c.minimumSize());

    const qreal plotHeight = c.chart()->plotArea().height();
    QVERIFY2(plotHeight >= 6 * QFontMetrics(ui::uiFont(8)).lineSpacing(), qPrintable(QString::number(plotHeight)));
    const QStringList shown = shownTexts(c);
    const QString all = shown.join(QLatin1Char('|'));
    QVERIFY2(!all.contains(QStringLiteral("...")), qPrintable(all));
    if (type == Chart::Type::Pie)
        QCOMPARE(shownTexts(c, true).size(), months.size());
    else
        QVERIFY(shown.contains(QStringLiteral("2023-3")));

    // What the probe reads: the same chart squeezed to a strip cuts its labels.
    if (type != Chart::Type::Pie) {
        c.setMinimumSize(0, 0);
        c.resize(c.width(), 150);
        QCoreApplication::processEvents();
        QVERIFY(shownTexts(c).join(QLatin1Char('|')).contains(QStringLiteral("...")));
    }
}

QTEST_MAIN(TstPlatformChart)
#include "tst_platform_chart.moc"
