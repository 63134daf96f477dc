#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "platform/Connection.h"

// The sums of the analyses per month or calendar year, and the scratch table
// 收支分析 that the lists and charts show them from.
namespace reports {

enum class PeriodKind { Month, Year };

// An amount of the analyses in ten-thousandths of a yuan, the money type of
// the columns, counted in 128 bits as MoneyTotal counts: sums stay exact and
// never wrap, whatever their size and number of rows.
class Amount {
public:
    Amount(qint64 tenThousandths = 0) : m_units(tenThousandths) {} // any 64-bit count converts
    static Amount ofUnits(__int128 tenThousandths);
    __int128 units() const { return m_units; }

    Amount &operator+=(const Amount &o)
    {
        m_units += o.m_units;
        return *this;
    }
    Amount &operator-=(const Amount &o)
    {
        m_units -= o.m_units;
        return *this;
    }
    friend Amount operator+(Amount a, const Amount &b) { return a += b; }
    friend Amount operator-(Amount a, const Amount &b) { return a -= b; }
    friend bool operator==(const Amount &a, const Amount &b) { return a.m_units == b.m_units; }
    friend bool operator!=(const Amount &a, const Amount &b) { return a.m_units != b.m_units; }
    friend bool operator<(const Amount &a, const Amount &b) { return a.m_units < b.m_units; }
    friend bool operator>(const Amount &a, const Amount &b) { return b < a; }

    // The figure a row of 收支分析 keeps: all four decimals where its REAL
    // columns hold them (below 10^11 yuan), else rounded half away from zero
    // to the cent.
    Amount stored() const;
    // The nearest REAL.
    double toDouble() const;
    // In full, as the lists show money: "1234.5", "-0.01", never an exponent form.
    QString text() const;

private:
    __int128 m_units = 0;
};

// One row of 收支分析.
struct PeriodRow {
    int year = 0;
    int month = 0; // 1 to 12; 0 in a year row
    QString label; // "2005-8", "2005年", "2005年7-12月"
    Amount caseFees;     // 代理案件收费
    Amount income;       // 收入
    Amount expense;      // 支出
    Amount retainerFees; // 顾问费
    Amount total;        // 合计 = 代理案件收费 + 顾问费 + 收入 - 支出
};

// Which source rows count.
struct PeriodFilter {
    bool oneLawyer = false;
    QString staffName;             // cases and diary items whose 承办人 names this member (HandledBy)
    std::optional<qint64> staffId; // retainer contracts of this 职员ID; none counts without one

    static PeriodFilter firm() { return {}; }
    static PeriodFilter lawyer(const QString &staffName, std::optional<qint64> staffId)
    {
        return {true, staffName, staffId};
    }
};

// The source tables of the analyses, each with its date and its amounts:
// cases 收款日期 and 代理费用; retainer contracts 实收日期 and 实收顾问费;
// diary items 日期, 收入 and 支出.
enum class SourceTable { Cases, Retainers, Diary };

// One value of the grouping column and the sums of the source's amounts, in
// the order above (Null amounts add nothing).
struct ColumnSums {
    QVariant value;
    std::vector<Amount> sums;
};
// The amounts of the source rows dated from first to last, both days
// included, whatever the time of day, summed per value of column (承办人,
// 承办人ID). One query, read once. Throws db::DbError.
std::vector<ColumnSums> SumByColumn(db::Connection &conn, SourceTable source, const QString &column,
                                    const QDate &first, const QDate &last);
// The query SumByColumn runs (for the query plan).
db::SqlQuery ColumnSumQuery(SourceTable source, const QString &column, const QDate &first, const QDate &last);

// count periods from the month (or year) of start, each with the sums of the
// source rows dated in it, whatever the day or time of day: case fees by
// 收款日期, retainer fees by 实收日期, diary income and expenses by 日期. Rows
// with a Null date or amount add nothing. Case and retainer fees count only
// where their period sum is above 0; diary sums always. For one lawyer the
// cases and diary items are those HandledBy the staff name, the contracts
// those of the staff id. Reads the three source tables once each, grouped in
// the database. Throws db::DbError.
std::vector<PeriodRow> SumPeriods(db::Connection &conn, PeriodKind kind, const QDate &start, int count,
                                  const PeriodFilter &filter = PeriodFilter::firm());

// The two queries SumPeriods runs on one source table for the period of
// start (for the query plan): the sums of the dates that certainly name the
// period, and of the texts after them grouped by the period they name.
struct PeriodQueries {
    db::SqlQuery own, between;
};
PeriodQueries PeriodSumQueries(SourceTable source, PeriodKind kind, const QDate &start,
                               const PeriodFilter &filter = PeriodFilter::firm());
// The queries SumPeriods runs instead for one lawyer's diary items where the
// file has the index on 承办人 (for the query plan): the distinct 承办人 texts
// that contain the name, and the sums of one text's rows by period.
struct HandlerQueries {
    db::SqlQuery texts, sums;
};
HandlerQueries LawyerDiaryQueries(PeriodKind kind, const QDate &start, int count, const QString &staffName);

// Month rows as half-years: the months of each half-year in the rows merged
// into one row labelled "Y年1-6月" or "Y年7-12月", in date order.
std::vector<PeriodRow> MergeHalfYears(const std::vector<PeriodRow> &months);
// The half-year label of a month row.
QString HalfYearLabel(const PeriodRow &month);

// Replaces every row of 收支分析 by rows, 分析ID 1 to n in their order, all in
// one transaction: on failure the table is as it was.
void WriteAnalysisRows(db::Connection &conn, const std::vector<PeriodRow> &rows);

// SumPeriods and WriteAnalysisRows in one transaction; returns the rows written.
std::vector<PeriodRow> FillPeriodRows(db::Connection &conn, PeriodKind kind, const QDate &start, int count,
                                      const PeriodFilter &filter = PeriodFilter::firm());

// The column names of 收支分析, in table order.
QStringList AnalysisColumns();
// An amount as the list of 收支分析 shows it once written (Amount::stored):
// plain decimal, no exponent.
QString MoneyText(const Amount &amount);
// A row as a list shows it under AnalysisColumns(), with the given 分析ID.
QStringList RowTexts(int id, const PeriodRow &row);

} // namespace reports
