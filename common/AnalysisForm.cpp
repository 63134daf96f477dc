#include "common/AnalysisForm.h"

#include "common/FirmCaption.h"
#include "common/FormControls.h"
#include "common/GridExport.h"
#include "common/Mdl.h"
#include "common/RecordForm.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

int px(double twips) { return ui::twipsToPixelsX(twips); }
int py(double twips) { return ui::twipsToPixelsY(twips); }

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

// The money column of 收支分析 that each OptIncomePay index charts.
const char *const kMeasureColumns[5] = {"顾问费", "代理案件收费", "收入", "支出", "合计"};

QGroupBox *makeFrame(QWidget *parent, const QString &name)
{
    auto *f = new QGroupBox(parent);
    f->setObjectName(name);
    auto *l = new QVBoxLayout(f);
    l->setContentsMargins(px(45), py(30), 0, py(30));
    l->setSpacing(0);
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

void place(QWidget *w, const AnalysisForm::Rect &r)
{
    PlaceTwips(w, r.left, r.top, r.width, r.height);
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
    // The area may begin above the lower edge of the option frames (the ranking
    // window's does): the band stays on top, so every option shows whole and
    // takes its clicks.
    HFlexGridRoom->lower();
    MSChartShow->lower();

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
    place(MakeLabel(this, m_cfg.dateLabelName, QStringLiteral("分析期间")), m_cfg.dateLabel);
    place(MakeLabel(this, QStringLiteral("Label28"), QStringLiteral("至")), m_cfg.toLabel);
    QFont dateFont = ui::uiFont(9);
    dateFont.setPointSizeF(10.5);
    dateFont.setBold(true);
    TxtDateB = MakeLine(this, QStringLiteral("TxtDateB"), m_cfg.dateTip);
    TxtDateE = MakeLine(this, QStringLiteral("TxtDateE"));
    for (QLineEdit *box : {TxtDateB, TxtDateE}) {
        box->setFont(dateFont);
        QPalette p = box->palette();
        p.setColor(QPalette::Text, Qt::red);
        box->setPalette(p);
    }
    place(TxtDateB, m_cfg.dateB);
    place(TxtDateE, m_cfg.dateE);

    // An option array in its frame: members top to bottom.
    auto optionFrame = [this](const QString &frameName, const QString &arrayName, const std::vector<Option> &members,
                              const Rect &rect, QButtonGroup **group) {
        QGroupBox *frame = makeFrame(this, frameName);
        *group = new QButtonGroup(this);
        for (const Option &o : members)
            addOption(frame, *group, arrayName, o.index, o.caption);
        place(frame, rect);
        return frame;
    };
    std::vector<Option> periods;
    for (const PeriodKind &k : m_cfg.periods)
        periods.push_back({k.index, k.caption});
    Frame1 = optionFrame(QStringLiteral("Frame1"), QStringLiteral("OptIncomePay"), kMeasures, m_cfg.measureFrame,
                         &OptIncomePay);
    Frame4 = optionFrame(QStringLiteral("Frame4"), QStringLiteral("OptTime"), periods, m_cfg.periodFrame, &OptTime);
    Frame4->setVisible(m_cfg.periodFrameVisible);
    FraChartZQB = optionFrame(QStringLiteral("FraChartZQB"), QStringLiteral("OptChartType"), kChartTypes,
                              m_cfg.chartTypeFrame, &OptChartType);
    Frame3 = optionFrame(QStringLiteral("Frame3"), QStringLiteral("OptListOrChart"), kViews, m_cfg.viewFrame,
                         &OptListOrChart);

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
    for (QPushButton *b : {CmdNew, CmdOutFile, CmdPrint, CmdClose})
        b->setAutoDefault(false);
    place(CmdNew, m_cfg.cmdNew);
    place(CmdOutFile, m_cfg.cmdOutFile);
    place(CmdPrint, m_cfg.cmdPrint);
    place(CmdClose, m_cfg.cmdClose);

    PgBarFind = new QProgressBar(this);
    PgBarFind->setObjectName(QStringLiteral("PgBarFind"));
    PgBarFind->setTextVisible(false);
    place(PgBarFind, m_cfg.progress);
    PgBarFind->setVisible(false);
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
            keepBandWhole();
            // The window, then the chart and the grid below the band.
            const QSize screen = ui::screenSizeTwips();
            move(px(20), py(10));
            resize(px(screen.width() - 80 - ui::kSideBordersTwips),
                   py(screen.height() - 500 - ui::kCaptionAndBordersTwips));
            placeViews();
            HFlexGridRoom->setVisible(false);
            MSChartShow->clear();
            QCoreApplication::processEvents();
            SetColumnWidths();
            const QDate today = dates::today();
            TxtDateE->setText(dates::shortDate(today));
            TxtDateB->setText(dates::shortDate(dates::addMonthsClamped(today, -12)));
            AfterLoad();
            ::AppendFirmCaption(this);
        },
        [](const std::exception &e) { ReportError(e); });
}

// The band's controls stand at fixed places and cannot make room: shrunk, the
// window keeps the whole band and the least chart.
void AnalysisForm::keepBandWhole()
{
    QRect band;
    for (QWidget *c : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (c != MSChartShow && c != HFlexGridRoom && !c->isWindow())
            band |= c->geometry();
    setMinimumSize(band.right() + px(60), py(m_cfg.cmdClose.top + 800 + 600 + 60));
}

// The chart fills the area below the band; the grid lies inside the chart's
// rectangle. Placed from the window's size, so a resized window keeps them in view.
void AnalysisForm::placeViews()
{
    const double clientW = ui::pixelsToTwipsX(width());
    const double clientH = ui::pixelsToTwipsY(height());
    const double outerW = clientW + ui::kSideBordersTwips;
    const double outerH = clientH + ui::kCaptionAndBordersTwips;
    const double closeTop = m_cfg.cmdClose.top;

    const double chartLeft = 170;
    const double chartTop = closeTop + 800;
    const double chartW = std::min(outerW - 300, clientW - chartLeft - 60);
    const double chartH = std::min(outerH - closeTop - 1200, clientH - chartTop - 60);
    MSChartShow->setGeometry(px(chartLeft), py(chartTop), std::max(px(chartW), px(600)), std::max(py(chartH), py(600)));
    HFlexGridRoom->setGeometry(px(chartLeft), py(chartTop + 300), std::max(px(chartW - 500), px(600)),
                               std::max(py(chartH - 600), py(600)));
}

void AnalysisForm::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    placeViews();
}

void AnalysisForm::SetColumnWidths()
{
    const double gridW = ui::pixelsToTwipsX(HFlexGridRoom->width());
    const int n = std::min(int(m_cfg.columnWidths.size()), HFlexGridRoom->Cols());
    for (int c = 0; c < n; ++c)
        HFlexGridRoom->setColWidthTwips(c, std::round(gridW * m_cfg.columnWidths[size_t(c)]));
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
            const std::optional<GridContent> content = Fill(*kind, start, end, count);
            if (selectedView() == 0) {
                HFlexGridRoom->setVisible(false);
                MSChartShow->setVisible(true);
                if (content) {
                    HFlexGridRoom->setData(content->headers, content->rows);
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
    // The grid keeps its own copy: a later run of any analysis window leaves it as it is.
    HFlexGridRoom->bindRecordset(rs);
    rs.Close();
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
        rs.Open(db::SqlQuery(QStringLiteral("select 期间,%1 from 收支分析").arg(QString::fromUtf8(kMeasureColumns[measure]))),
                mdl::DbConn());
        labels.reserve(rs.rowCount());
        values.reserve(rs.rowCount());
        for (int r = 0; r < rs.rowCount(); ++r) {
            labels << ChartLabel(rs.cellText(r, 0));
            values << rs.cell(r, 1).toDouble();
        }
        rs.Close();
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
    ui::runGuarded([this] { PrintGridList(*HFlexGridRoom, PrintLayout(), this); },
                   [](const std::exception &e) { ReportError(e); });
}

void AnalysisForm::CmdOutFile_Click()
{
    ui::runGuarded([this] { ExportGridToExcel(*HFlexGridRoom, PgBarFind, AnalysisExportOptions()); },
                   [](const std::exception &e) { ReportError(e); });
}

void AnalysisForm::CmdClose_Click()
{
    close();
}

void AnalysisForm::ReportError(const std::exception &e)
{
    RecordForm::ReportError(e, RecordForm::ErrorText::NumberBlankDescription);
}
