#pragma once
#include "common/AnalysisForm.h"

// The firm's case fees, retainer fees, diary income and expenses per month,
// half-year or calendar year of a date range, as a list or a chart.
class FrmChartMYr : public AnalysisForm {
    Q_OBJECT
public:
    explicit FrmChartMYr(QWidget *parent = nullptr);

protected:
    std::optional<GridContent> Fill(const PeriodKind &kind, const QDate &start, const QDate &end, int count) override;
};
