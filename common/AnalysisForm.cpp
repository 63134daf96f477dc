#include "common/AnalysisForm.h"

#include "common/FirmCaption.h"
#include "common/FormControls.h"
#include "common/GridExport.h"
#include "common/Mdl.h"
#include "common/PeriodFill.h"
#include "common/RecordErrors.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/PresetText.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"
#include "platform/WaitCursor.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <vector>

namespace {

using ui::px;
using ui::py;

// The members of an option array, top to bottom: index and caption.
struct Option {
    int index;
    QString caption;
};
const std::vector<Option> kMeasures = {{1, QStringLiteral("代理案件")}, {0, QStringLiteral("顾问费")},
                                       {2, QStringLiteral("公务收入")}, {3, QStringLiteral("公务支出")},
                                       {4, QStringLiteral("合计")}};
const std::vector<Option> kChartTypes = {{0, QStringLiteral("直方图")}, {1, QStringLiteral("曲线图")},
                                         {2, QStringLiteral("饼形图")}};
const std::vector<Option> kViews = {{0, QStringLiteral("图示分析")}, {1, QStringLiteral("列表分析")}};

// The data rows a list shows whole at the window's least height.
constexpr int kLeastListRows = 4;

// The most months a run analyses.
constexpr int kMaxMonths = 32767;
// The most slices a pie is drawn with: past a few thousand the chart takes
// minutes to build, and no one tells such slices apart.
constexpr int kMaxPieSlices = 2000;

// The money column of 收支分析 that each OptIncomePay index charts.
const char *const kMeasureColumns[5] = {"顾问费", "代理案件收费", "收入", "支出", "合计"};

// An option frame as large as designed, or as its members need in the font
// and style they are shown in where that is more. A least height taken when
// the frame is built, from its members alone, left out the frame's own border:
// where a style draws it wide, the last member (合计) was cut in half, and the
// chart began right below it.
class OptionFrame : public QGroupBox {
public:
    OptionFrame(QWidget *parent, const QSize &design) : QGroupBox(parent), m_design(design) {}
    QSize minimumSizeHint() const override { return QGroupBox::minimumSizeHint().expandedTo(m_design); }

private:
    QSize m_design;
};

QGroupBox *makeFrame(QWidget *parent, const QString &name, const QSize &design)
{
    auto *f = new OptionFrame(parent, design);
    f->setObjectName(name);
    auto *l = new QVBoxLayout(f);
    l->setContentsMargins(px(45), py(30), 0, py(30));
    // Some air between the members even at the window's least height.
    l->setSpacing(py(45));
    return f;
}

QRadioButton *addOption(QGroupBox *frame, QButtonGroup *group, const QString &arrayName, int index,
                        const QString &caption)
{
    auto *b = new QRadioButton(caption, frame);
    b->setObjectName(arrayName + QString::number(index));
    frame->layout()->addWidget(b);
    group->addButton(b, index);
    return b;
}

} // namespace

AnalysisForm::AnalysisForm(const Config &config, QWidget *parent) : QWidget(parent, Qt::Window), m_cfg(config)
{
    setObjectName(m_cfg.name);
    setWindowTitle(m_cfg.caption);
    setFont(ui::uiFont(9));
    buildBand();

    MSChartShow = new ui::Chart(this);
    MSChartShow->setObjectName(QStringLiteral("MSChartShow"));
    HFlexGridRoom = new ui::TextGrid(this);
    HFlexGridRoom->setObjectName(QStringLiteral("HFlexGridRoom"));
    HFlexGridRoom->setToolTip(QStringLiteral("点击列标题可排序"));
    // The design shape until the first list is bound.
    HFlexGridRoom->setCols(14);
    HFlexGridRoom->setRows(2);

    // The chart fills the area below the band; the grid lies inside the chart's
    // rectangle, in the same cell. Each keeps its place while the other shows.
    for (QWidget *view : {static_cast<QWidget *>(MSChartShow), static_cast<QWidget *>(HFlexGridRoom)}) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        policy.setRetainSizeWhenHidden(true);
        view->setSizePolicy(policy);
    }
    HFlexGridRoom->setMinimumWidth(px(600));
    // The window at its least size still shows a list, not its header alone,
    // and a chart with its plot and labels: the chart asks for its own least
    // size, which a fixed minimum here would override.
    HFlexGridRoom->setLeastRows(kLeastListRows);
    auto *views = new QGridLayout;
    views->setContentsMargins(px(80), 0, 0, 0);
    views->addWidget(MSChartShow, 0, 0);
    auto *gridCell = new QVBoxLayout;
    gridCell->setContentsMargins(0, py(300), px(500), py(300));
    gridCell->addWidget(HFlexGridRoom);
    views->addLayout(gridCell, 0, 0);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(px(90), py(45), px(60), py(60));
    root->setSpacing(py(60));
    root->addLayout(m_band);
    root->addLayout(views, 1);

    connect(CmdNew, &QPushButton::clicked, this, &AnalysisForm::CmdNew_Click);
    connect(CmdOutFile, &QPushButton::clicked, this, &AnalysisForm::CmdOutFile_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &AnalysisForm::CmdPrint_Click);
    connect(CmdClose, &QPushButton::clicked, this, &AnalysisForm::CmdClose_Click);
    connect(OptListOrChart, &QButtonGroup::idClicked, this, &AnalysisForm::OptListOrChart_Click);
    connect(HFlexGridRoom, &ui::TextGrid::Click, this, &AnalysisForm::HFlexGridRoom_Click);
}

AnalysisForm::~AnalysisForm() = default;

void AnalysisForm::buildBand()
{
    // The band, left to right: the captions and boxes, the four option frames,
    // the buttons in two columns with the progress bar below them.
    m_band = new QHBoxLayout;
    m_band->setSpacing(px(100));

    QLabel *dateLabel = MakeLabel(this, m_cfg.dateLabelName, QStringLiteral("分析期间"));
    QLabel *toLabel = MakeLabel(this, QStringLiteral("Label28"), QStringLiteral("至"));
    QFont dateFont = ui::uiFont(9);
    dateFont.setPointSizeF(10.5);
    dateFont.setBold(true);
    TxtDateB = MakeLine(this, QStringLiteral("TxtDateB"), m_cfg.dateTip);
    TxtDateE = MakeLine(this, QStringLiteral("TxtDateE"));
    for (QLineEdit *box : {TxtDateB, TxtDateE}) {
        box->setFont(dateFont);
        SetTextColor(box, Qt::red);
        box->setFixedWidth(px(1500));
    }
    m_inputs = new QFormLayout;
    m_inputs->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_inputs->setHorizontalSpacing(px(50));
    m_inputs->setVerticalSpacing(py(90));
    m_inputs->addRow(dateLabel, TxtDateB);
    m_inputs->addRow(toLabel, TxtDateE);
    auto *inputs = new QVBoxLayout;
    inputs->addStretch(1);
    inputs->addLayout(m_inputs);
    inputs->addStretch(1);
    m_band->addLayout(inputs);

    // An option array in its frame: members top to bottom. A frame that hides
    // keeps its room, so nothing beside it moves.
    auto optionFrame = [this](const QString &frameName, const QString &arrayName, const std::vector<Option> &members,
                              double widthTwips, QButtonGroup **group) {
        // The design size, or what its members need when they need more.
        QGroupBox *frame = makeFrame(this, frameName, QSize(px(widthTwips), py(1350)));
        *group = new QButtonGroup(this);
        for (const Option &o : members)
            addOption(frame, *group, arrayName, o.index, o.caption);
        QSizePolicy policy = frame->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        frame->setSizePolicy(policy);
        m_band->addWidget(frame, 0, Qt::AlignTop);
        return frame;
    };
    std::vector<Option> periods;
    for (const PeriodKind &k : m_cfg.periods)
        periods.push_back({k.index, k.caption});
    Frame1 = optionFrame(QStringLiteral("Frame1"), QStringLiteral("OptIncomePay"), kMeasures, 1500, &OptIncomePay);
    Frame4 = optionFrame(QStringLiteral("Frame4"), QStringLiteral("OptTime"), periods, 1305, &OptTime);
    Frame4->setVisible(m_cfg.periodFrameVisible);
    if (!m_cfg.periodFrameVisible) {
        // A frame that never shows leaves no gap in the band.
        QSizePolicy policy = Frame4->sizePolicy();
        policy.setRetainSizeWhenHidden(false);
        Frame4->setSizePolicy(policy);
    }
    FraChartZQB = optionFrame(QStringLiteral("FraChartZQB"), QStringLiteral("OptChartType"), kChartTypes, 1065,
                              &OptChartType);
    Frame3 = optionFrame(QStringLiteral("Frame3"), QStringLiteral("OptListOrChart"), kViews, 1185, &OptListOrChart);

    OptIncomePay->button(m_cfg.defaultMeasure)->setChecked(true);
    if (!m_cfg.periods.empty())
        OptTime->button(m_cfg.periods.front().index)->setChecked(true);
    OptChartType->button(0)->setChecked(true);
    OptListOrChart->button(0)->setChecked(true);

    CmdNew = MakeButton(this, QStringLiteral("CmdNew"), QStringLiteral("开始分析"));
    CmdOutFile = MakeButton(this, QStringLiteral("CmdOutFile"), QStringLiteral("导出 "));
    CmdOutFile->setToolTip(QStringLiteral("将列表数据导出到Excel表中"));
    CmdPrint = MakeButton(this, QStringLiteral("CmdPrint"), QStringLiteral("打印"));
    CmdPrint->setToolTip(m_cfg.printTip);
    CmdClose = MakeButton(this, QStringLiteral("CmdClose"), QStringLiteral("关闭"));
    for (QPushButton *b : {CmdNew, CmdOutFile, CmdPrint, CmdClose}) {
        b->setAutoDefault(false);
        b->setMinimumSize(px(1536), py(390));
    }
    PgBarFind = new QProgressBar(this);
    PgBarFind->setObjectName(QStringLiteral("PgBarFind"));
    PgBarFind->setTextVisible(false);
    PgBarFind->setFixedSize(px(3240), py(315));
    QSizePolicy barPolicy = PgBarFind->sizePolicy();
    barPolicy.setRetainSizeWhenHidden(true);
    PgBarFind->setSizePolicy(barPolicy);
    PgBarFind->setVisible(false);
    auto *buttons = new QGridLayout;
    buttons->setHorizontalSpacing(px(190));
    buttons->setVerticalSpacing(py(120));
    buttons->addWidget(CmdNew, 0, 0);
    buttons->addWidget(CmdPrint, 0, 1);
    buttons->addWidget(CmdOutFile, 1, 0);
    buttons->addWidget(CmdClose, 1, 1);
    buttons->addWidget(PgBarFind, 2, 0, 1, 2, Qt::AlignLeft);
    buttons->setRowStretch(3, 1);
    m_band->addLayout(buttons);
    m_band->addStretch(1);
}

void AnalysisForm::AddBandInput(QLabel *caption, QWidget *box)
{
    m_inputs->insertRow(0, caption, box);
}

// ---------------------------------------------------------------- load

void AnalysisForm::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ui::runGuarded(
        [this] {
            LoadInputs();
            // The window, then the chart and the grid below the band, as its layout places them.
            const QSize screen = ui::screenSizeTwips();
            move(px(20), py(10));
            resize(px(screen.width() - 80 - ui::kSideBordersTwips),
                   py(screen.height() - 500 - ui::kCaptionAndBordersTwips));
            layout()->activate();
            HFlexGridRoom->setVisible(false);
            MSChartShow->clear();
            QCoreApplication::processEvents();
            // Until a list is bound the grid has its design shape, laid out
            // as the table it will show.
            m_layout = ListLayout(m_cfg.name, m_cfg.columns, reports::AnalysisColumns());
            SetColumnWidths();
            // The period proposed for the user to replace: typed over, not appended to.
            const QDate today = dates::today();
            ui::setPresetText(TxtDateE, dates::shortDate(today));
            ui::setPresetText(TxtDateB, dates::shortDate(dates::addMonthsClamped(today, -12)));
            AfterLoad();
            ::AppendFirmCaption(this);
        },
        [](const std::exception &e) { ReportError(e); });
}

void AnalysisForm::SetColumnWidths()
{
    m_layout.applyWidths(*HFlexGridRoom);
}

int AnalysisForm::GridColumn(const QString &name) const
{
    return m_layout.position(name);
}

// ---------------------------------------------------------------- the run

const AnalysisForm::PeriodKind *AnalysisForm::periodKind(int index) const
{
    for (const PeriodKind &k : m_cfg.periods)
        if (k.index == index)
            return &k;
    return nullptr;
}

int AnalysisForm::selectedMeasure() const { return OptIncomePay->checkedId(); }
int AnalysisForm::selectedPeriod() const { return OptTime->checkedId(); }
int AnalysisForm::selectedChartType() const { return OptChartType->checkedId(); }
int AnalysisForm::selectedView() const { return OptListOrChart->checkedId(); }

bool AnalysisForm::CheckAnalysisInputs(const PeriodKind &kind, QDate *start, QDate *end, int *count)
{
    // A box of blanks is not empty here; it fails as no date below.
    if (TxtDateB->text().isEmpty() || TxtDateE->text().isEmpty() || ExtraInputsEmpty()) {
        ui::msgBox(QStringLiteral("承办人/律师名称、日期是必填项!"));
        return false;
    }
    if (!CheckExtraInputs())
        return false;
    const std::optional<QDate> b = dates::parseDate(TxtDateB->text());
    const std::optional<QDate> e = dates::parseDate(TxtDateE->text());
    if (!b || !e) {
        ui::msgBox(QStringLiteral("输入日期类型有错。请重新输入!"));
        return false;
    }
    if (b->daysTo(*e) < 2) {
        ui::msgBox(QStringLiteral("分析期间小于2天。无法分析!"));
        return false;
    }
    HFlexGridRoom->Clear();
    // Both end points count: the month (or year) of the end date has its row too.
    if (kind.count == Count::Months) {
        *count = (e->year() - b->year()) * 12 + e->month() - b->month() + 1;
        if (*count < 2) {
            ui::msgBox(QStringLiteral("选取的区间不足2个月，无法分析!"));
            return false;
        }
        // The month count is a 16-bit number: a range of thousands of years is a typing slip.
        if (*count > kMaxMonths) {
            ui::msgBox(QStringLiteral("选取的区间超过%1个月，无法分析!").arg(kMaxMonths));
            return false;
        }
    } else {
        *count = e->year() - b->year() + 1;
        if (*count < 2) {
            ui::msgBox(QStringLiteral("选取的区间不足2年，无法分析!"));
            return false;
        }
    }
    *start = *b;
    *end = *e;
    return true;
}

void AnalysisForm::CmdNew_Click()
{
    ui::runGuarded(
        [this] {
            const PeriodKind *kind = periodKind(selectedPeriod());
            if (!kind)
                return;
            QDate start, end;
            int count = 0;
            if (!CheckAnalysisInputs(*kind, &start, &end, &count))
                return;
            ui::WaitCursor wait;
            const std::optional<GridContent> content = Fill(*kind, start, end, count);
            if (selectedView() == 0) {
                HFlexGridRoom->setVisible(false);
                MSChartShow->setVisible(true);
                if (content) {
                    ListLayout layout(m_cfg.name, m_cfg.columns, content->headers);
                    HFlexGridRoom->setData(content->headers, content->rows);
                    m_layout = std::move(layout);
                    SetColumnWidths();
                }
                DrawChart(selectedChartType(), kind->word);
            } else {
                ShowList();
            }
        },
        [](const std::exception &e) { ReportError(e); });
}

void AnalysisForm::ShowList()
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("select * from 收支分析")), mdl::DbConn());
    ListLayout layout(m_cfg.name, m_cfg.columns, rs);
    // The grid keeps its own copy: a later run of any analysis window leaves it as it is.
    HFlexGridRoom->bindRecordset(rs);
    rs.Close();
    m_layout = std::move(layout);
    SetColumnWidths();
    MSChartShow->setVisible(false);
    HFlexGridRoom->setVisible(true);
}

QString AnalysisForm::chartText(const QString &pattern, const QString &periodWord) const
{
    // One pass, so a date box holding "%P" stays as typed.
    QString out;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern.at(i) == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar c = pattern.at(i + 1);
            if (c == QLatin1Char('P')) {
                out += periodWord;
            } else if (c == QLatin1Char('B')) {
                out += TxtDateB->text();
            } else if (c == QLatin1Char('E')) {
                out += TxtDateE->text();
            } else if (c == QLatin1Char('N')) {
                out += ChartSubject();
            } else {
                out += pattern.at(i);
                continue;
            }
            ++i;
        } else {
            out += pattern.at(i);
        }
    }
    return out;
}

void AnalysisForm::DrawChart(int chartType, const QString &periodWord)
{
    const int measure = std::clamp(selectedMeasure(), 0, 4);
    QStringList labels;
    QVector<double> values;
    {
        db::Recordset rs;
        const QString amounts = QString::fromUtf8(kMeasureColumns[measure]);
        rs.Open(db::SqlQuery(QStringLiteral("select 期间,%1 from 收支分析").arg(amounts)), mdl::DbConn());
        const int period = FieldPosition(rs, QStringLiteral("期间"));
        const int amount = FieldPosition(rs, amounts);
        labels.reserve(rs.rowCount());
        values.reserve(rs.rowCount());
        for (int r = 0; r < rs.rowCount(); ++r) {
            labels << ChartLabel(rs.cellText(r, period));
            values << rs.cell(r, amount).toDouble();
        }
        rs.Close();
    }
    if (chartType == 2 && labels.size() > kMaxPieSlices) {
        MSChartShow->clear();
        ui::msgBox(QStringLiteral("饼形图最多显示%1项，请缩短分析期间或选用直方图、曲线图!").arg(kMaxPieSlices));
        return;
    }
    const ChartTexts &t = m_cfg.chartTexts[size_t(measure)];
    switch (chartType) {
    case 1:
        MSChartShow->draw(ui::Chart::Type::Line, labels, values, chartText(t.lineTitle, periodWord),
                          QStringLiteral("元"));
        break;
    case 2:
        MSChartShow->draw(ui::Chart::Type::Pie, labels, values, chartText(t.pieTitle, periodWord),
                          chartText(t.pieLabel, periodWord));
        break;
    default:
        MSChartShow->draw(ui::Chart::Type::Bar, labels, values, chartText(t.barTitle, periodWord),
                          chartText(t.barLabel, periodWord));
        break;
    }
}

// ---------------------------------------------------------------- grid, views, print, export

bool &AnalysisForm::blnSortDesc()
{
    static std::map<QString, bool> flags; // node-based: references stay valid
    return flags[m_cfg.name];
}

bool AnalysisForm::ToggleGridSort()
{
    if (HFlexGridRoom->Rows() < 2)
        return false;
    if (HFlexGridRoom->MouseRow() == 1) {
        blnSortDesc() = false;
        return false;
    }
    // A header click makes row 1 current; a click on another data row does not.
    if (HFlexGridRoom->MouseRow() == 0 && HFlexGridRoom->Row() == 1) {
        HFlexGridRoom->sortGeneric(!blnSortDesc());
        blnSortDesc() = !blnSortDesc();
    }
    return true;
}

void AnalysisForm::HFlexGridRoom_Click()
{
    ui::runGuarded(
        [this] {
            if (ToggleGridSort())
                AfterGridClick();
        },
        [](const std::exception &e) { ReportError(e); });
}

void AnalysisForm::OptListOrChart_Click(int index)
{
    FraChartZQB->setVisible(index == 0);
}

void AnalysisForm::CmdPrint_Click()
{
    ui::runGuarded(
        [this] {
            GridPrintLayout layout = PrintLayout();
            if (const std::vector<int> tabs = m_layout.printTabs(); !tabs.empty())
                layout.tabs = tabs;
            PrintGridList(*HFlexGridRoom, layout, this);
        },
                   [](const std::exception &e) { ReportError(e); });
}

void AnalysisForm::CmdOutFile_Click()
{
    ui::WaitCursor wait;
    ui::runGuarded([this] { ExportGridToExcel(*HFlexGridRoom, PgBarFind, AnalysisExportOptions()); },
                   [](const std::exception &e) { ReportError(e); });
}

void AnalysisForm::CmdClose_Click()
{
    close();
}

void AnalysisForm::ReportError(const std::exception &e)
{
    record::ReportError(e, record::ErrorText::NumberBlankDescription);
}
