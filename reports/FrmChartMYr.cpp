/*
 * Configures the shared analysis form for month, half-year and year reports of case fees, retainer
 * fees, income and expenses, and fills its data. Month and year runs hand the work to
 * FillPeriodRows and return nullopt. Half-year runs sum the months, write the merged half-year
 * rows to the analysis table in one transaction, and return a grid of the month rows relabelled by
 * half-year for the charts.
 */
#include "reports/FrmChartMYr.h"

#include "common/Mdl.h"
#include "platform/Connection.h"
#include "common/PeriodFill.h"

namespace {

// These are the period keys in Config::periods that Fill compares with kind.index. They are not
// the menu order, which puts the half-year second.
enum PeriodIndex { kMonth = 1, kYear = 2, kHalfYear = 3 };

AnalysisForm::Config chartMYrConfig()
{
    AnalysisForm::Config c;
    c.name = QStringLiteral("FrmChartMYr");
    c.caption = QStringLiteral("Tamrivo--律师事务所月报、年报");
    c.columns = {
        ListColumn("分析ID").width(0.04),
        ListColumn("期间").width(0.18),
        ListColumn("代理案件收费").width(0.18),
        ListColumn("收入").width(0.11),
        ListColumn("支出").width(0.11),
        ListColumn("顾问费").width(0.15),
        ListColumn("合计").width(0.18),
    };
    c.defaultMeasure = 0;
    // The half-year counts its range in months, because Fill sums month by month before merging.
    c.periods = {
        {kMonth, QStringLiteral("月报表/图"), QStringLiteral("月"), AnalysisForm::Count::Months},
        {kHalfYear, QStringLiteral("半年报"), QStringLiteral("半年"), AnalysisForm::Count::Months},
        {kYear, QStringLiteral("年报表/图"), QStringLiteral("年"), AnalysisForm::Count::Years},
    };
    // By OptIncomePay index: bar row label, bar title, pie row label, pie title, line title.
    c.chartTexts = {{
        {QStringLiteral("  常年法律顾问收费%P报（柱形图）"), QStringLiteral(" %B 至 %E 各%P顾问费（柱形图）"),
         QStringLiteral("  顾问费%P报（饼形图）"), QStringLiteral(" %B 至 %E 各%P顾问费（饼形图）"),
         QStringLiteral(" 顾问费%P报（曲线图）")},
        {QStringLiteral("  代理收费%P报（柱形图）"), QStringLiteral(" %B 至 %E 各%P代理收费（柱形图）"),
         QStringLiteral("  代理收费%P报（饼形图）"), QStringLiteral(" %B 至 %E 各%P代理收费（饼形图）"),
         QStringLiteral(" 代理收费%P报（曲线图）")},
        {QStringLiteral("  公务记事收入%P报（柱形图）"), QStringLiteral(" %B 至 %E 各%P收入（柱形图）"),
         QStringLiteral("  公务记事收入%P报（饼形图）"), QStringLiteral(" %B 至 %E 各%P收入（饼形图）"),
         QStringLiteral(" 收入%P报（曲线图）")},
        {QStringLiteral("  公务记事支出%P报（柱形图）"), QStringLiteral(" %B 至 %E 各%P支出（柱形图）"),
         QStringLiteral("  公务记事支出%P报（饼形图）"), QStringLiteral(" %B 至 %E 各%P支出（饼形图）"),
         QStringLiteral(" 支出%P报（曲线图）")},
        {QStringLiteral("  代理收费、收入、支出之合计%P报（柱形图）"), QStringLiteral(" %B 至 %E 各%P合计（柱形图）"),
         QStringLiteral("  代理收费、收入、支出之合计%P报（饼形图）"), QStringLiteral(" %B 至 %E 各%P合计（饼形图）"),
         QStringLiteral(" 合计%P报（曲线图）")},
    }};
    c.print.heading = QStringLiteral(" 月报、年报分析");
    return c;
}

} // namespace

FrmChartMYr::FrmChartMYr(QWidget *parent) : AnalysisForm(chartMYrConfig(), parent) {}

std::optional<AnalysisForm::GridContent> FrmChartMYr::Fill(const PeriodKind &kind, const QDate &start, const QDate &,
                                                           int count)
{
    db::Connection &conn = mdl::DbConn();
    if (kind.index != kHalfYear) {
        reports::FillPeriodRows(conn, kind.index == kYear ? reports::PeriodKind::Year : reports::PeriodKind::Month,
                                start, count);
        return std::nullopt;
    }
    // Half-years: the month sums merged as numbers; the table gets the
    // half-year rows, a chart's grid the month rows under their half-year labels.
    db::Transaction tx(conn);
    const std::vector<reports::PeriodRow> months = reports::SumPeriods(conn, reports::PeriodKind::Month, start, count);
    reports::WriteAnalysisRows(conn, reports::MergeHalfYears(months));
    // Commit comes only after both the month sums and the write of the merged rows have run inside
    // the same transaction.
    tx.commit();
    GridContent grid{reports::AnalysisColumns(), {}};
    grid.rows.reserve(qsizetype(months.size()));
    // Ids number the month rows from 1, not the half-year rows.
    int id = 0;
    // Each row is taken by copy, so the relabel changes only the grid's row, not months.
    for (reports::PeriodRow m : months) {
        m.label = reports::HalfYearLabel(m);
        grid.rows << reports::RowTexts(++id, m);
    }
    return grid;
}
