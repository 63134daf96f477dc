#include "performance/FrmChartCompare.h"

#include "common/FormControls.h"
#include "common/Mdl.h"
#include "performance/StaffTotals.h"
#include "platform/TextGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>

namespace {

// The column whose row numbers become rank numbers under the header "ID".
const QString kRankColumn = QStringLiteral("分析ID");

AnalysisForm::Config compareConfig()
{
    AnalysisForm::Config c;
    c.name = QStringLiteral("FrmChartCompare");
    c.caption = QStringLiteral("Orvenda--律师业绩排名分析");
    c.columns = {
        ListColumn("分析ID").width(0.08),
        ListColumn("期间").width(0.16),
        ListColumn("代理案件收费").width(0.16),
        ListColumn("收入").width(0.11),
        ListColumn("支出").width(0.11),
        ListColumn("顾问费").width(0.12),
        ListColumn("合计").width(0.12),
    };
    c.defaultMeasure = 1;
    // One kind of period: the range is one span of days, counted by the month rule.
    c.periods = {
        {1, QStringLiteral("月报表/图"), QStringLiteral("月"), AnalysisForm::Count::Months},
        {2, QStringLiteral("年报表/图"), QStringLiteral("年"), AnalysisForm::Count::Years},
    };
    c.periodFrameVisible = false;
    // By OptIncomePay index: bar row label, bar title, pie row label, pie title, line title.
    c.chartTexts = {{
        {QStringLiteral("顾问费排名分析（柱形图）"), QStringLiteral("%B 至 %E 顾问费排名分析（柱形图）"),
         QStringLiteral("  顾问费排名%P报（饼形图）"), QStringLiteral("%B 至 %E 顾问费排名（饼形图）"),
         QStringLiteral(" 顾问费排名%P报（曲线图）")},
        {QStringLiteral("代理收费排名分析（柱形图）"), QStringLiteral("%B 至 %E 代理收费排名分析（柱形图）"),
         QStringLiteral("代理收费排名%P报（饼形图）"), QStringLiteral("%B 至 %E排名%P报（饼形图）"),
         QStringLiteral(" 代理收费排名%P报（曲线图）")},
        {QStringLiteral("公务记事收入排名分析（柱形图）"), QStringLiteral("%B 至 %E 收入排名分析(柱形图）"),
         QStringLiteral("公务记事收入排名%P报（饼形图）"), QStringLiteral("%B 至 %E 排名%P报（饼形图）"),
         QStringLiteral(" 收入排名%P报（曲线图）")},
        {QStringLiteral("公务记事支出排名分析（柱形图）"), QStringLiteral("%B 至 %E 支出排名分析（柱形图）"),
         QStringLiteral("公务记事支出排名%P报（饼形图）"), QStringLiteral("%B 至 %E 支出排名（饼形图）"),
         QStringLiteral(" 支出排名%P报（曲线图）")},
        {QStringLiteral("代理收费、收入、支出之合计排名分析（柱形图）"), QStringLiteral("%B 至 %E 合计排名分析(柱形图）"),
         QStringLiteral("代理收费、顾问费、收入、支出之合计排名%P报（饼形图）"), QStringLiteral("%B 至 %E 合计排名（饼形图）"),
         QStringLiteral(" 合计排名%P报（曲线图）")},
    }};
    // Every column of the list, the total included; no empty line between rows.
    c.print.heading = QStringLiteral(" 律师业绩排名分析");
    c.print.afterHeading = QString(23, QLatin1Char(' '));
    c.dateLabelName = QStringLiteral("Label27");
    c.dateTip.clear();
    return c;
}

} // namespace

FrmChartCompare::FrmChartCompare(QWidget *parent) : AnalysisForm(compareConfig(), parent)
{
    // Never shown: the list gives the rows, the text must not be empty.
    Label0 = MakeLabel(this, QStringLiteral("Label0"), QStringLiteral("律师姓名"));
    CboName = MakeCombo(this, QStringLiteral("CboName"));
    Label0->setVisible(false);
    CboName->setVisible(false);
}

void FrmChartCompare::LoadInputs()
{
    performance::FillStaffBox(CboName, performance::LoadStaff(mdl::DbConn()));
}

void FrmChartCompare::AfterLoad()
{
    HFlexGridRoom->setTextMatrix(0, GridColumn(kRankColumn), QStringLiteral("ID"));
    CboName->setEditText(mdl::CurrentUserName());
}

bool FrmChartCompare::ExtraInputsEmpty() const
{
    return CboName->currentText().isEmpty();
}

std::optional<AnalysisForm::GridContent> FrmChartCompare::Fill(const PeriodKind &, const QDate &start,
                                                               const QDate &end, int)
{
    // The bar shows while the three passes run and goes away however the fill ends.
    struct HideAtEnd {
        QProgressBar *bar;
        ~HideAtEnd() { bar->setVisible(false); }
    } hide{PgBarFind};
    PgBarFind->setRange(0, 3);
    PgBarFind->setVisible(true);
    PgBarFind->setValue(0);
    performance::FillLawyerTotals(mdl::DbConn(), performance::StaffOfBox(CboName), start, end,
                                  [this](int done, int) { PgBarFind->setValue(done); });
    return std::nullopt;
}

QString FrmChartCompare::ChartLabel(const QString &period) const
{
    return period + QLatin1Char(' ');
}

void FrmChartCompare::AfterGridClick()
{
    // Rank numbers in the rows' current order.
    const int rank = GridColumn(kRankColumn);
    HFlexGridRoom->setTextMatrix(0, rank, QStringLiteral("ID"));
    for (int r = 1; r < HFlexGridRoom->Rows(); ++r)
        HFlexGridRoom->setTextMatrix(r, rank, QString::number(r));
}
