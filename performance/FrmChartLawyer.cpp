#include "performance/FrmChartLawyer.h"

#include "common/FormControls.h"
#include "common/ListEntry.h"
#include "common/Mdl.h"
#include "performance/StaffTotals.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/PresetText.h"
#include "platform/Screen.h"
#include "common/PeriodFill.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

enum PeriodIndex { kMonth = 1, kYear = 2 };

AnalysisForm::Config lawyerConfig()
{
    AnalysisForm::Config c;
    c.name = QStringLiteral("FrmChartLawyer");
    c.caption = QStringLiteral("Orvenda--律师个人收支分析");
    c.columns = {
        ListColumn("分析ID").width(0.05).printTab(0),
        ListColumn("期间").width(0.18).printTab(9),
        ListColumn("代理案件收费").width(0.15).printTab(20),
        ListColumn("收入").width(0.09).printTab(35),
        ListColumn("支出").width(0.09).printTab(45),
        ListColumn("顾问费").width(0.12).printTab(55),
        ListColumn("合计").width(0.15).printTab(70),
    };
    c.defaultMeasure = 0;
    c.periods = {
        {kMonth, QStringLiteral("月报表/图"), QStringLiteral("月"), AnalysisForm::Count::Months},
        {kYear, QStringLiteral("年报表/图"), QStringLiteral("年"), AnalysisForm::Count::Years},
    };
    // By OptIncomePay index: bar row label, bar title, pie row label, pie title,
    // line title; every text begins with the name in the box.
    c.chartTexts = {{
        {QStringLiteral("%N  顾问费%P报（柱形图）"), QStringLiteral("%N %B 至 %E 各%P顾问费（柱形图）"),
         QStringLiteral("%N  顾问费%P报（饼形图）"), QStringLiteral("%N %B 至 %E 各%P顾问费（饼形图）"),
         QStringLiteral("%N 顾问费%P报（曲线图）")},
        {QStringLiteral("%N  代理收费%P报（柱形图）"), QStringLiteral("%N %B 至 %E 各%P代理收费（柱形图）"),
         QStringLiteral("%N  代理收费%P报（饼形图）"), QStringLiteral("%N %B 至 %E 代理收费（饼形图）"),
         QStringLiteral("%N 代理收费%P报（曲线图）")},
        {QStringLiteral("%N  公务记事收入%P报（柱形图）"), QStringLiteral("%N %B 至 %E 各%P收入（柱形图）"),
         QStringLiteral("%N  公务记事收入%P报（饼形图）"), QStringLiteral("%N %B 至 %E 各%P收入（饼形图）"),
         QStringLiteral("%N 收入%P报（曲线图）")},
        {QStringLiteral("%N  公务记事支出%P报（柱形图）"), QStringLiteral("%N %B 至 %E 各%P支出（柱形图）"),
         QStringLiteral("%N  公务记事支出%P报（饼形图）"), QStringLiteral("%N %B 至 %E 各%P支出（饼形图）"),
         QStringLiteral("%N 支出%P报（曲线图）")},
        {QStringLiteral("%N  代理收费、收入、支出之合计%P报（柱形图）"), QStringLiteral("%N %B 至 %E 各%P合计（柱形图）"),
         QStringLiteral("%N  代理收费、收入、支出之合计%P报（饼形图）"), QStringLiteral("%N %B 至 %E 各%P合计（饼形图）"),
         QStringLiteral("%N 合计%P报（曲线图）")},
    }};
    c.print.blankLineAfterRow = true;
    c.dateLabelName = QStringLiteral("Label27");
    c.dateTip.clear();
    c.printTip.clear();
    return c;
}

} // namespace

FrmChartLawyer::FrmChartLawyer(QWidget *parent) : AnalysisForm(lawyerConfig(), parent)
{
    Label0 = MakeLabel(this, QStringLiteral("Label0"), QStringLiteral("律师姓名"));
    CboName = MakeCombo(this, QStringLiteral("CboName"));
    CboName->setFixedWidth(ui::twipsToPixelsX(1500));
    Label0->setBuddy(CboName);
    // The name box above the period.
    AddBandInput(Label0, CboName);
    TxtCBRid = MakeLine(this, QStringLiteral("TxtCBRid"));
    TxtCBRid->setVisible(false);
    ui::installValidate(CboName, [this](bool &cancel) { CboName_Validate(cancel); });
    // A changed name is a new name: no warning of the old one stands for it.
    connect(CboName, &QComboBox::editTextChanged, this, [this] { m_warnedOnWayToRun.reset(); });
    // Only the run that the move of the focus started: once it has run, the next one says it again.
    connect(CmdNew, &QPushButton::clicked, this, [this] { m_warnedOnWayToRun.reset(); }, Qt::QueuedConnection);
}

void FrmChartLawyer::LoadInputs()
{
    performance::FillStaffBox(CboName, performance::LoadStaff(mdl::DbConn()));
}

void FrmChartLawyer::AfterLoad()
{
    CboName->setFocus();
    if (CboName->count() > 1)
        PickEntry(CboName, 1);
    // The logged-in user's name, for the user to replace by typing.
    ui::setPresetText(CboName, mdl::CurrentUserName());
}

int FrmChartLawyer::listedEntry() const
{
    return MatchBoxText(CboName).index;
}

QString FrmChartLawyer::notFoundMessage() const
{
    return QStringLiteral("数据库中没有：") + CboName->currentText() + QStringLiteral(" 的记录");
}

void FrmChartLawyer::CboName_Validate(bool &cancel)
{
    cancel = false;
    const int entry = listedEntry();
    if (entry >= 0) {
        TxtCBRid->setText(QString::number(CboName->itemData(entry).toLongLong()));
        return;
    }
    const QString text = CboName->currentText();
    if (text.isEmpty())
        return;
    ui::msgBox(notFoundMessage());
    // The run that this very move of the focus starts need not say it again.
    if (QApplication::focusWidget() == CmdNew)
        m_warnedOnWayToRun = text;
}

bool FrmChartLawyer::ExtraInputsEmpty() const
{
    return CboName->currentText().isEmpty();
}

bool FrmChartLawyer::CheckExtraInputs()
{
    // The run names its member itself, by the rule of the name check: the
    // number a hidden box kept from an earlier name never stands for this one.
    const std::optional<QString> warned = m_warnedOnWayToRun;
    const int entry = listedEntry();
    if (entry < 0) {
        if (warned != CboName->currentText())
            ui::msgBox(notFoundMessage());
        return false;
    }
    m_staffName = CboName->itemText(entry);
    m_staffId = CboName->itemData(entry).toLongLong();
    TxtCBRid->setText(QString::number(m_staffId));
    return true;
}

std::optional<AnalysisForm::GridContent> FrmChartLawyer::Fill(const PeriodKind &kind, const QDate &start,
                                                              const QDate &, int count)
{
    reports::FillPeriodRows(mdl::DbConn(), kind.index == kYear ? reports::PeriodKind::Year : reports::PeriodKind::Month,
                            start, count, reports::PeriodFilter::lawyer(m_staffName, m_staffId));
    return std::nullopt;
}

QString FrmChartLawyer::ChartSubject() const
{
    return CboName->currentText();
}

GridPrintLayout FrmChartLawyer::PrintLayout() const
{
    GridPrintLayout layout = config().print;
    layout.heading = QStringLiteral("  ") + CboName->currentText() + QStringLiteral(" 律师个人业绩分析");
    return layout;
}
