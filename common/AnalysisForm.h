#pragma once
#include "common/GridPrint.h"
#include "common/ListColumns.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <array>
#include <optional>
#include <vector>

class QButtonGroup;
class QFormLayout;
class QHBoxLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
namespace ui { class Chart; class TextGrid; }

/*
 * AnalysisForm: the window of the analyses. A band of inputs across the top
 * (the period, the measure, the kind of period, the chart type, the view and
 * the buttons), and below it a chart and a list grid sharing one area. A run
 * ("开始分析") checks the inputs, empties the grid's cells, refills the scratch
 * table 收支分析 and shows it as a chart of one measure or as a list that sorts
 * by a clicked header; the list prints and exports.
 *
 * How to write a window on the base
 * ---------------------------------
 * 1. Derive and pass a Config:
 *      name, caption        objectName and designed caption (Form_Load appends the firm)
 *      columns              the list's columns by the names of 收支分析 (ListColumn rows:
 *                           a width as a fraction of the grid's, applied at load and
 *                           after every bind; a printTab where the printout does not
 *                           give each column 14 characters)
 *      defaultMeasure       the OptIncomePay member selected at load
 *      periods              the OptTime members top to bottom, the first selected at load:
 *                           index, caption, period word of the charts, how the count is taken
 *      periodFrameVisible   false: Frame4 never shows (one kind of period only)
 *      chartTexts           per OptIncomePay index the row labels and titles; in them
 *                           %P stands for the period word, %B and %E for the date boxes
 *                           as typed, %N for ChartSubject()
 *      print                the printout's own values (see common/GridPrint.h)
 *      dateLabelName        objectName of the caption "分析期间"
 * 2. In the constructor add any inputs of your own to the window, each with its
 *    objectName; AddBandInput puts a caption and its box above the dates.
 * 3. Override the hooks:
 *      Fill(kind, start, end, count)  required: rebuild 收支分析; return what the grid
 *                           holds after a chart run (nothing: its emptied cells)
 *      LoadInputs()         start of Form_Load (pick lists)
 *      AfterLoad()          after the default dates, before the caption (focus, presets)
 *      ExtraInputsEmpty()   true refuses the run with the empty-box message
 *      CheckExtraInputs()   after the empty-box test, before the dates: false ends
 *                           the run (the hook has shown its message); nothing changed
 *      ChartSubject()       the text of %N
 *      ChartLabel(period)   the label of a period in the charts
 *      PrintLayout()        the printout's values when they depend on the inputs
 *      AfterGridClick()     after a grid click that was not ignored (rank numbers)
 * 4. The opener builds the window, calls Form_Load() and shows it.
 *
 * Every event handler is a boundary: an error of the data layer shows its
 * number and description and leaves the window usable.
 */
class AnalysisForm : public QWidget {
    Q_OBJECT
public:
    enum class Count { Months, Years };
    struct PeriodKind {
        int index;       // OptTime index
        QString caption; // "月报表/图"
        QString word;    // period word of the chart texts: "月"
        Count count;     // months from the start month to the end month, or years
    };
    struct ChartTexts {
        QString barLabel, barTitle, pieLabel, pieTitle, lineTitle;
    };
    // What a run leaves in the grid after a chart: header cells and rows.
    struct GridContent {
        QStringList headers;
        QVector<QStringList> rows;
    };

    struct Config {
        QString name;
        QString caption;
        QList<ListColumn> columns;
        int defaultMeasure = 0;
        std::vector<PeriodKind> periods;
        bool periodFrameVisible = true;
        std::array<ChartTexts, 5> chartTexts;
        GridPrintLayout print;
        QString dateLabelName = QStringLiteral("Label0");
        QString dateTip = QStringLiteral("输入日期格式(半角)：2006-8-28");
        QString printTip = QStringLiteral("打印列表，如果要打印排序列表，请先点击列标题。");
    };

    explicit AnalysisForm(const Config &config, QWidget *parent = nullptr);
    ~AnalysisForm() override;

    // Layout, empty views, default period and measure, caption. Once per window.
    void Form_Load();

    // Event handlers; each is a boundary that no error leaves.
    void CmdNew_Click();
    void OptListOrChart_Click(int index);
    void HFlexGridRoom_Click();
    void CmdPrint_Click();
    void CmdOutFile_Click();
    void CmdClose_Click();

    // The selected member of an option array.
    int selectedMeasure() const;
    int selectedPeriod() const;
    int selectedChartType() const;
    int selectedView() const;

protected:
    virtual std::optional<GridContent> Fill(const PeriodKind &kind, const QDate &start, const QDate &end,
                                            int count) = 0;
    virtual void LoadInputs() {}
    virtual void AfterLoad() {}
    virtual bool ExtraInputsEmpty() const { return false; }
    virtual bool CheckExtraInputs() { return true; }
    virtual QString ChartSubject() const { return QString(); }
    virtual QString ChartLabel(const QString &period) const { return period; }
    virtual GridPrintLayout PrintLayout() const { return m_cfg.print; }
    virtual void AfterGridClick() {}

    // Operations of the pattern.
    // The checks of a run in their order; false when one refused (its message shown).
    bool CheckAnalysisInputs(const PeriodKind &kind, QDate *start, QDate *end, int *count);
    // False when the click is ignored (a grid of the header alone, a click on the first data row).
    bool ToggleGridSort();
    void DrawChart(int chartType, const QString &periodWord);
    void ShowList();
    void SetColumnWidths();
    // The grid's column of a column of 收支分析 that Config::columns names,
    // in what the grid holds now.
    int GridColumn(const QString &name) const;
    // Shows a failure of the data layer: our number and the description.
    static void ReportError(const std::exception &e);

    const Config &config() const { return m_cfg; }
    // The sort direction of the next header click; one flag per window name
    // for the whole program run, so it outlives the window.
    bool &blnSortDesc();

    ui::TextGrid *HFlexGridRoom = nullptr;
    ui::Chart *MSChartShow = nullptr;
    QLineEdit *TxtDateB = nullptr;
    QLineEdit *TxtDateE = nullptr;
    QGroupBox *Frame1 = nullptr;
    QGroupBox *Frame4 = nullptr;
    QGroupBox *FraChartZQB = nullptr;
    QGroupBox *Frame3 = nullptr;
    QButtonGroup *OptIncomePay = nullptr;
    QButtonGroup *OptTime = nullptr;
    QButtonGroup *OptChartType = nullptr;
    QButtonGroup *OptListOrChart = nullptr;
    QPushButton *CmdNew = nullptr;
    QPushButton *CmdOutFile = nullptr;
    QPushButton *CmdPrint = nullptr;
    QPushButton *CmdClose = nullptr;
    QProgressBar *PgBarFind = nullptr;

    // A caption and its box in the band, above the ones added before and the dates.
    void AddBandInput(QLabel *caption, QWidget *box);

private:
    void buildBand();
    const PeriodKind *periodKind(int index) const;
    QString chartText(const QString &pattern, const QString &periodWord) const;

    Config m_cfg;
    // Config::columns resolved against what the grid holds.
    ListLayout m_layout;
    QHBoxLayout *m_band = nullptr;
    QFormLayout *m_inputs = nullptr; // the band's captions and boxes, the dates lowest
    bool m_loaded = false;
};
