#pragma once
#include "common/AnalysisForm.h"

class QComboBox;
class QLabel;

// Every staff member's case fees, retainer fees, diary income and expenses
// over one date range, a row a person, ranked by a clicked column.
class FrmChartCompare : public AnalysisForm {
    Q_OBJECT
public:
    explicit FrmChartCompare(QWidget *parent = nullptr);

protected:
    std::optional<GridContent> Fill(const PeriodKind &kind, const QDate &start, const QDate &end, int count) override;
    void LoadInputs() override;
    void AfterLoad() override;
    bool ExtraInputsEmpty() const override;
    QString ChartLabel(const QString &period) const override;
    void AfterGridClick() override;

private:
    // Never shown: its entries are the people ranked, with their 职员ID.
    QLabel *Label0 = nullptr;
    QComboBox *CboName = nullptr;
};
