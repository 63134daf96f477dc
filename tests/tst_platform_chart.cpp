/*
 * Exercises ui::Chart through draw, clear and type, then reads back what it drew in two ways:
 * through the QChart behind it (series, axes, title, plot area) and through the probe helpers
 * readChart, shownTexts and placedTexts. Most tests build their own Chart, show it and wait until
 * it is exposed, so that layout and painting run on real geometry before anything is measured. Bar
 * and line charts are checked for axes and labels under their bars. Pies are checked for subtitle,
 * legend text and slice colours. The data-driven slots take their rows from their *_data partners.
 */
#include "platform/Chart.h"
#include "platform/Screen.h"
#include "tests/support/ChartProbe.h"
#include "tests/support/TestMain.h"

#include <QChart>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>
#include <QtTest>

using ui::Chart;

// Registers the enum with the meta-type system so that QTest::addColumn<Chart::Type> and QFETCH
// can carry it inside a QVariant; without it the *_data slots would not compile.
Q_DECLARE_METATYPE(Chart::Type)


class TstPlatformChart : public QObject {
    Q_OBJECT
private slots:
    void emptyAtFirst();
    // Each *_data slot fills a table of rows, and QtTest runs the slot of the same name without
    // the suffix once per row.
    void draws_data();
    void draws();
    void nextDrawReplacesTheLast();
    void valueAxisWithoutExponent();
    void leastSizeShowsPlotAndLabels_data();
    void leastSizeShowsPlotAndLabels();
    void leastSizeNamesEveryBarAndSlice_data();
    void leastSizeNamesEveryBarAndSlice();
    void everySliceHasItsOwnColour_data();
    void everySliceHasItsOwnColour();
};

// A new chart has no type, series or title, and clear must bring a drawn chart back to exactly
// that state, axes included.
void TstPlatformChart::emptyAtFirst()
{
    Chart c;
    QCOMPARE(c.type(), Chart::Type::None);
    QVERIFY(c.chart()->series().isEmpty());
    QVERIFY(c.chart()->title().isEmpty());
    // A bar chart is drawn first so that clear has a series, axes and a title to remove; otherwise
    // the checks after it would pass on an untouched chart.
    c.draw(Chart::Type::Bar, {"a"}, {1}, "t", "s");
    c.clear();
    QVERIFY(c.chart()->series().isEmpty());
    QVERIFY(c.chart()->axes().isEmpty());
    QVERIFY(c.chart()->title().isEmpty());
    QCOMPARE(c.type(), Chart::Type::None);
}

// The column "shown" holds the values the drawn series must hold. It equals "values" except where
// a pie gets a share below 0, which is drawn as 0.
void TstPlatformChart::draws_data()
{
    QTest::addColumn<Chart::Type>("type");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QVector<double>>("shown");

    const QStringList months{"2005-1", "2005-2", "2005-3"};
    // A bar keeps its negative and zero values as given.
    QTest::newRow("bar") << Chart::Type::Bar << months << QVector<double>{1200.5, -30, 0} << "  代理收费月报（柱形图）"
                         << QVector<double>{1200.5, -30, 0};
    QTest::newRow("line") << Chart::Type::Line << months << QVector<double>{5, 7, 6} << "元"
                          << QVector<double>{5, 7, 6};
    // Worked case: {10, -4, 2.25} is drawn as {10, 0, 2.25}, and draws expects the legend entry
    // "2005-2" to carry the figure 4 in parentheses.
    QTest::newRow("pie, negative slice empty")
        << Chart::Type::Pie << months << QVector<double>{10, -4, 2.25} << "  顾问费月报（饼形图）"
        << QVector<double>{10, 0, 2.25};
    // A negative share with a fraction: -8800.5 is drawn as 0, and the legend gets "8800.5"
    // through QString::number, so no rounding to a whole number is expected.
    QTest::newRow("pie, a share below 0 with cents")
        << Chart::Type::Pie << months << QVector<double>{-8800.5, 3, 0} << "s" << QVector<double>{0, 3, 0};
    QTest::newRow("one row bar") << Chart::Type::Bar << QStringList{"2005年1-6月"} << QVector<double>{9} << "s"
                                 << QVector<double>{9};
    QTest::newRow("one row line") << Chart::Type::Line << QStringList{"2005年"} << QVector<double>{9} << "元"
                                  << QVector<double>{9};
    // All-zero rows check that a chart whose values sum to 0 still draws and keeps every value at
    // 0, for bars and for a pie alike.
    QTest::newRow("all zero bar") << Chart::Type::Bar << months << QVector<double>{0, 0, 0} << "s"
                                  << QVector<double>{0, 0, 0};
    QTest::newRow("all zero pie") << Chart::Type::Pie << months << QVector<double>{0, 0, 0} << "s"
                                  << QVector<double>{0, 0, 0};
    // Two equal labels: draws removes U+200B before comparing, so the chart may add zero-width
    // marks to keep repeats apart, provided each still reads as its label.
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
    // An 800 by 500 window is large enough that no row here depends on how the chart behaves when
    // squeezed.
    c.resize(800, 500);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    // The same title is used for every row, whatever the type, so only the chart's own handling of
    // it is under test.
    const QString title = QStringLiteral(" 2005-1-1 至 2005-3-31 各月代理收费（柱形图）");
    c.draw(type, labels, values, title, series);
    QCoreApplication::processEvents(); // a drawing that fails to paint fails here

    QCOMPARE(c.type(), type);
    const DrawnChart d = readChart(c);
    QCOMPARE(d.title, title);
    // A pie shows its series name below the title and names a share below 0 in its legend.
    if (type == Chart::Type::Pie) {
        QCOMPARE(d.subtitle, series);
        // The expected legend is built from the labels: a negative value appends " (" plus the
        // literal's sign character, the magnitude and ")". For example "2005-2" with -4 gives
        // "2005-2 (−4)". The sign character must match the one Chart writes.
        QStringList legend = labels;
        for (int i = 0; i < labels.size(); ++i)
            if (values.value(i) < 0)
                legend[i] += QStringLiteral(" (−") + QString::number(-values.value(i)) + QLatin1Char(')');
        QCOMPARE(d.legend, legend);
    } else {
        // For bars and lines the title must sit on the QChart itself; for a pie the probe's
        // reading of the title above is the only check.
        QCOMPARE(c.chart()->title(), title);
    }
    // The probe names the series kind as text, so the expected name is picked from the row's type.
    QCOMPARE(d.seriesType, type == Chart::Type::Bar ? QStringLiteral("bar")
                           : type == Chart::Type::Line ? QStringLiteral("line")
                                                       : QStringLiteral("pie"));
    QCOMPARE(d.seriesName, series);
    // The values are compared against "shown" rather than "values", which is where the pie's
    // negative-to-zero rule is checked.
    QCOMPARE(d.values, QList<double>(shown.begin(), shown.end()));
    QCOMPARE(d.labels.size(), labels.size());
    for (int i = 0; i < labels.size(); ++i) // repeated labels carry invisible marks
        QCOMPARE(QString(d.labels[i]).remove(QChar(0x200B)), labels[i]);
}

// A second draw must replace the first, not add to it: one series, one horizontal axis, and only
// the second draw's labels and values. Switching to a pie must then drop every axis.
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
    // Values above 100 million make the vertical axis labels long.
    c.draw(Chart::Type::Bar, {"a", "b"}, {123456789.12, 98765432.1}, "t", "s");
    const QList<QAbstractAxis *> axes = c.chart()->axes(Qt::Vertical);
    QCOMPARE(axes.size(), 1);
    auto *v = qobject_cast<QValueAxis *>(axes.first());
    QVERIFY(v);
    // The "%.0f" format writes axis labels as whole numbers in full.
    QCOMPARE(v->labelFormat(), QStringLiteral("%.0f"));
    // The axis range must cover the largest value and reach 0 or below, so bars start from the
    // baseline.
    QVERIFY(v->max() >= 123456789.12);
    QVERIFY(v->min() <= 0);
}

// One row per chart type; the data itself is built inside the test.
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
    // Thirteen months from "2023-3": m = 0 gives year 2023 + 2/12 = 2023 and month 2 % 12 + 1 = 3;
    // m = 10 gives "2024-1"; m = 12 gives "2024-3". Values cycle through five levels, from 2450000
    // up to 2450000 + 4 × 731000 = 5374000.
    for (int m = 0; m < 13; ++m) {
        months << QStringLiteral("%1-%2").arg(2023 + (2 + m) / 12).arg((2 + m) % 12 + 1);
        values << 2450000 + 731000.0 * (m % 5);
    }
    values[0] = 400000; // a narrow first slice: its label stands right above the pie

    Chart c;
    // The widget is sized to its minimum before it is shown, so every check below measures the
    // least layout it allows.
    c.resize(c.minimumSize());
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.draw(type, months, values, QStringLiteral(" 2023-3-16 至 2024-3-15 各月合计（柱形图）"),
           QStringLiteral("  代理收费、收入、支出之合计月报（柱形图）"));
    QCoreApplication::processEvents();
    // This confirms that drawing did not grow the widget past its minimum, which would make the
    // checks that follow too lenient.
    QCOMPARE(c.size(), c.minimumSize());

    const qreal plotHeight = c.chart()->plotArea().height();
    // The threshold is six line spacings of ui::uiFont(8), so it scales with that font and not
    // with fixed pixels.
    QVERIFY2(plotHeight >= 6 * QFontMetrics(ui::uiFont(8)).lineSpacing(), qPrintable(QString::number(plotHeight)));
    // Every text as drawn is joined with '|' so that one contains() check covers them all and the
    // failure message prints them.
    const QStringList shown = shownTexts(c);
    const QString all = shown.join(QLatin1Char('|'));
    QVERIFY2(!all.contains(QStringLiteral("...")), qPrintable(all));
    // With its second argument true, the probe's list must hold exactly one entry per slice, 13
    // here.
    if (type == Chart::Type::Pie)
        QCOMPARE(shownTexts(c, true).size(), months.size());
    else
        QVERIFY(shown.contains(QStringLiteral("2023-3")));

    // What the probe reads: the same chart squeezed to a strip cuts its labels.
    if (type != Chart::Type::Pie) {
        // The minimum is cleared so the widget can be squeezed to 150 pixels high. Finding "..."
        // there shows the probe does see elision, so the passes above mean something.
        c.setMinimumSize(0, 0);
        c.resize(c.width(), 150);
        QCoreApplication::processEvents();
        QVERIFY(shownTexts(c).join(QLatin1Char('|')).contains(QStringLiteral("...")));
    }
}

void TstPlatformChart::leastSizeNamesEveryBarAndSlice_data()
{
    QTest::addColumn<Chart::Type>("type");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QVector<double>>("values");

    // Two years of months, the widest month labels among them.
    QStringList months;
    QVector<double> monthly;
    // Twenty-four months from "2022-4" (m = 0: 2022 + 3/12 = 2022, month 3 % 12 + 1 = 4) to
    // "2024-3". Values are 1200000 + 517000 × ((7m) % 11); for example m = 1 gives 1200000 +
    // 517000 × 7 = 4819000.
    for (int m = 0; m < 24; ++m) {
        months << QStringLiteral("%1-%2").arg(2022 + (3 + m) / 12).arg((3 + m) % 12 + 1);
        monthly << 1200000 + 517000.0 * ((m * 7) % 11);
    }
    // Indices 2, 5, 6 and 7 are all below 13, so the zero, negative and adjacent small values
    // reach both the 13-month bar row and the 24-month pie.
    monthly[2] = 0;
    monthly[5] = -8800;
    monthly[6] = 30000; // narrow slices beside each other
    monthly[7] = 42000;
    // A firm's staff as the ranking names them (a blank after each), the
    // longest names there are; 管理员 and the last few without a fee.
    const QStringList staff{"管理员 ", "王桂丽 ", "吴嘉 ",   "赵福思 ", "徐婷立 ", "黎华峰 ", "陈力 ", "陈静 ",
                            "陈军桂 ", "许佳超 ", "朱俊 ",   "欧阳明 ", "吴国兰 ", "司马迁 ", "史诗 "};
    // Fees: index 0 and every index above 10 get 0; the rest get 2600000 + 611000 × ((5i) % 7).
    // For example i = 1 gives 2600000 + 611000 × 5 = 5655000.
    QVector<double> fees;
    for (int i = 0; i < staff.size(); ++i)
        fees << (i == 0 || i > 10 ? 0.0 : 2600000 + 611000.0 * ((i * 5) % 7));

    QTest::newRow("24 months, pie") << Chart::Type::Pie << months << monthly;
    // mid(0, 13) takes the first thirteen months with their values, so labels and values stay
    // paired.
    QTest::newRow("13 months, bars") << Chart::Type::Bar << months.mid(0, 13) << monthly.mid(0, 13);
    QTest::newRow("staff, bars") << Chart::Type::Bar << staff << fees;
    QTest::newRow("staff, line") << Chart::Type::Line << staff << fees;
    QTest::newRow("staff, pie") << Chart::Type::Pie << staff << fees;
}

// At its least size the chart names each bar (under it, once) or each slice
// (in the legend or beside the slice): every text it shows is whole, none is
// cut to "..." and none lies over another.
void TstPlatformChart::leastSizeNamesEveryBarAndSlice()
{
    QFETCH(Chart::Type, type);
    QFETCH(QStringList, labels);
    QFETCH(QVector<double>, values);

    Chart c;
    // The widget is sized to its minimum and shown before drawing, as in
    // leastSizeShowsPlotAndLabels, so layout happens at the least size.
    c.resize(c.minimumSize());
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.draw(type, labels, values, QStringLiteral("2022-4-1 至 2024-3-31 合计排名"),
           QStringLiteral("代理收费、顾问费、收入、支出之合计排名月报（饼形图）"));
    QCoreApplication::processEvents();
    QCOMPARE(c.size(), c.minimumSize());

    // The probe splits drawn texts into cut ones (elided) and whole ones, each with its rectangle.
    // Any cut text fails at once and names itself.
    const PlacedTexts texts = placedTexts(c);
    for (const PlacedText &t : texts.cut)
        QFAIL(qPrintable(QStringLiteral("cut: ") + t.text));
    for (int i = 0; i < texts.whole.size(); ++i) {
        const PlacedText &a = texts.whole[i];
        // Both the three-dot form and the single ellipsis character U+2026 count as cut.
        QVERIFY2(!a.text.contains(QStringLiteral("...")) && !a.text.contains(QChar(0x2026)), qPrintable(a.text));
        for (int j = 0; j < i; ++j) {
            // Each pair of whole texts is compared once. An overlap under 1 pixel in either
            // direction is allowed, so texts that only touch edges pass.
            const QRectF both = a.place & texts.whole[j].place;
            QVERIFY2(both.width() < 1 || both.height() < 1,
                     qPrintable(a.text + QStringLiteral(" over ") + texts.whole[j].text));
        }
    }

    // The plot area is mapped into scene coordinates before the label positions below are compared
    // with it.
    const QRectF plot = c.chart()->mapRectToScene(c.chart()->plotArea());
    for (int i = 0; i < labels.size(); ++i) {
        // Labels are trimmed because the staff names end in a blank. Drawn texts are also stripped
        // of U+200B and trimmed, so both sides compare as bare names.
        const QString name = labels[i].trimmed();
        // A share below 0 is named with its figure in the legend.
        const QString legendName =
            values[i] < 0 ? name + QStringLiteral(" (−") + QString::number(-values[i]) + QLatin1Char(')') : name;
        QList<QRectF> places;
        for (const PlacedText &t : texts.whole) {
            const QString shown = QString(t.text).remove(QChar(0x200B)).trimmed();
            if (shown == name || shown == legendName)
                places << t.place;
        }
        if (type == Chart::Type::Pie) {
            // A slice may be named in the legend, beside the slice, or both, so a pie only needs
            // at least one place.
            QVERIFY2(!places.isEmpty(), qPrintable(name));
        } else {
            // A bar or line point must be named exactly once: no repeats and no omissions.
            QVERIFY2(places.size() == 1, qPrintable(name + QStringLiteral(" shown %1 times").arg(places.size())));
            // Below its own bar.
            const qreal slot = plot.width() / labels.size();
            QVERIFY2(std::abs(places[0].center().x() - (plot.left() + (i + 0.5) * slot)) < slot / 2, qPrintable(name));
            // The label's top must be at or below the plot's bottom edge, that is, under the axis.
            QVERIFY2(places[0].top() >= plot.bottom(), qPrintable(name));
        }
    }
}

void TstPlatformChart::everySliceHasItsOwnColour_data()
{
    QTest::addColumn<int>("slices");
    // For 240 and 400 slices the bound is 0, so only identical colours fail; smaller pies must
    // keep every pair more than 40 apart.
    QTest::addColumn<double>("apart"); // the least distance of two slices' colours
    QTest::newRow("two years of months") << 24 << 40.0;
    QTest::newRow("a year pie of 27 years") << 27 << 40.0;
    QTest::newRow("five years of months") << 60 << 40.0;
    QTest::newRow("twenty years of months") << 240 << 0.0;
    QTest::newRow("more than any set holds") << 400 << 0.0;
}

// No two slices of a pie share a colour, however many there are; as many as
// a few years of months stay far apart.
void TstPlatformChart::everySliceHasItsOwnColour()
{
    QFETCH(int, slices);
    QFETCH(double, apart);
    QStringList labels;
    QVector<double> values;
    // Labels "2000年", "2001年" and so on are all distinct. Values cycle from 1 to 7, so every slice
    // is non-zero and gets drawn.
    for (int i = 0; i < slices; ++i) {
        labels << QStringLiteral("%1年").arg(2000 + i);
        values << 1 + i % 7;
    }
    Chart c;
    c.draw(Chart::Type::Pie, labels, values, QStringLiteral("年报"), QStringLiteral("收入（饼形图）"));
    // value(0) yields null when there is no series, and the QVERIFY below then fails instead of
    // crashing.
    auto *pie = qobject_cast<QPieSeries *>(c.chart()->series().value(0));
    QVERIFY(pie);
    QCOMPARE(pie->count(), slices);
    // The eye's distance (red, green and blue weighed by the red they share).
    auto distance = [](const QColor &a, const QColor &b) {
        // A weighted RGB distance: the weights are 2 + r̄/256 for red, 4 for green and 2 + (255 −
        // r̄)/256 for blue, where r̄ is the mean red. Black against pure red gives r̄ = 127.5 and
        // dr = 255, so sqrt(2.498 × 65025) ≈ 403.
        const double red = (a.red() + b.red()) / 2.0;
        const double dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
        return std::sqrt((2 + red / 256) * dr * dr + 4 * dg * dg + (2 + (255 - red) / 256) * db * db);
    };
    // Every pair is checked once: n(n − 1)/2 comparisons, 79800 for 400 slices.
    for (int i = 0; i < slices; ++i)
        for (int j = 0; j < i; ++j)
            QVERIFY2(distance(pie->slices()[i]->color(), pie->slices()[j]->color()) > apart,
                     qPrintable(pie->slices()[i]->label() + QStringLiteral(" looks like ") + pie->slices()[j]->label()));
}

LAWYER_TEST_MAIN(TstPlatformChart)
#include "tst_platform_chart.moc"
