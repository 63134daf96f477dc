#pragma once
#include "common/AnalysisForm.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

// One staff member's case fees, retainer fees, diary income and expenses per
// month or calendar year of a date range, as a list or a chart.
class FrmChartLawyer : public AnalysisForm {
    Q_OBJECT
public:
    explicit FrmChartLawyer(QWidget *parent = nullptr);

    // The name check when the focus leaves the name box: only a warning.
    void CboName_Validate(bool &cancel);

protected:
    std::optional<GridContent> Fill(const PeriodKind &kind, const QDate &start, const QDate &end, int count) override;
    void LoadInputs() override;
    void AfterLoad() override;
    bool ExtraInputsEmpty() const override;
    bool CheckExtraInputs() override;
    QString ChartSubject() const override;
    GridPrintLayout PrintLayout() const override;

private:
    // The first list entry equal to the box text as it stands, or -1.
    int listedEntry() const;
    QString notFoundMessage() const;

    QLabel *Label0 = nullptr;
    QComboBox *CboName = nullptr;
    QLineEdit *TxtCBRid = nullptr;
    // The member the run analyses, resolved from the name box by the run itself.
    QString m_staffName;
    qint64 m_staffId = 0;
    // The text whose warning the name check has just shown on the way to 开始分析.
    std::optional<QString> m_warnedOnWayToRun;
};
