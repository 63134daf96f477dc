#include "common/PeriodFill.h"

#include "common/MoneyTotal.h"
#include "platform/Connection.h"
#include "platform/PreparedCommand.h"
#include "platform/Recordset.h"
#include "common/HandlerNames.h"

#include <QVariantList>
#include <algorithm>

namespace reports {

namespace {

// A period as one number: year × 12 + month − 1 for months, the year for years.
qint64 periodKey(PeriodKind kind, int year, int month)
{
    return kind == PeriodKind::Month ? qint64(year) * 12 + month - 1 : year;
}

// The same number of a stored date text (yyyy-MM-dd, maybe with a time after it), in SQL.
QString periodKeySql(PeriodKind kind, const QString &column)
{
    const QString year = QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)").arg(column);
    if (kind == PeriodKind::Year)
        return year;
    return QStringLiteral("%1 * 12 + CAST(substr(%2, 6, 2) AS INTEGER) - 1").arg(year, column);
}

// The sum of an amount column in ten-thousandths, each amount as the money
// type reads it back, exact whatever the size and number of the rows.
QString moneySumSql(const QString &column)
{
    return QStringLiteral("exact_sum(%1, 4)").arg(column);
}

Amount moneyOfSum(const QVariant &sum)
{
    MoneyTotal total;
    total.add(sum);
    return Amount::ofUnits(total.units());
}

// The first day of the period with the given key, as the stored dates are written.
QString periodStartText(PeriodKind kind, qint64 key)
{
    const qint64 year = kind == PeriodKind::Month ? key / 12 : key;
    const qint64 month = kind == PeriodKind::Month ? key % 12 + 1 : 1;
    if (year > 9999)
        return QStringLiteral("9999-99"); // after every stored date
    return QStringLiteral("%1-%2-01").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// Where each source keeps its date and its amounts.
struct SourceColumns {
    QString table;
    QString dateColumn;
    QStringList amountColumns;
};

SourceColumns columnsOf(SourceTable source)
{
    switch (source) {
    case SourceTable::Cases:
        return {QStringLiteral("受理案件"), QStringLiteral("收款日期"), {QStringLiteral("代理费用")}};
    case SourceTable::Retainers:
        return {QStringLiteral("常年法律顾问"), QStringLiteral("实收日期"), {QStringLiteral("实收顾问费")}};
    case SourceTable::Diary:
        break;
    }
    return {QStringLiteral("公务记事"), QStringLiteral("日期"), {QStringLiteral("收入"), QStringLiteral("支出")}};
}

// The amounts of one source summed per group, over the rows dated from
// `from` up to before `until` (texts compared as the dates are stored, a range
// the covering index on the date answers). The groups are the given
// expressions; each result row holds them, then the sums (Null: no amount, 0).
// The table is read once, however many groups.
db::SqlQuery groupedSumQuery(SourceTable source, const QStringList &groupBy, const QString &from, const QString &until,
                             const QString &filterSql, const QVariantList &filterParams)
{
    const SourceColumns s = columnsOf(source);
    QStringList sums;
    for (const QString &a : s.amountColumns)
        sums << moneySumSql(a);
    QStringList keys;
    for (int g = 0; g < groupBy.size(); ++g)
        keys << QStringLiteral("g%1").arg(g);
    QStringList selected;
    for (int g = 0; g < groupBy.size(); ++g)
        selected << groupBy[g] + QStringLiteral(" AS ") + keys[g];
    const QString sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 >= ? AND %4 < ?%5 GROUP BY %6")
                            .arg(selected.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), s.table,
                                 s.dateColumn, filterSql, keys.join(QStringLiteral(", ")));
    QVariantList params{from, until};
    params += filterParams;
    return db::SqlQuery(sql, params);
}

template <class Post>
void sumGrouped(db::Connection &conn, const db::SqlQuery &query, int nKeys, Post post)
{
    db::Recordset rs;
    rs.Open(query, conn);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVariantList group;
        for (int c = 0; c < nKeys; ++c)
            group << rs.cell(r, c);
        std::vector<Amount> values;
        for (int c = nKeys; c < rs.fieldCount(); ++c)
            values.push_back(moneyOfSum(rs.cell(r, c)));
        post(group, values);
    }
}

// The query of one source for SumPeriods: grouped by period, for one lawyer
// also by 承办人 (byHandler). The database narrows the rows to the texts that
// contain the name (its LIKE folds Latin letters as NameKey does; a % or _ of
// the name only widens that) and groups them by text, so the whole-name test
// runs once per distinct text and period, not per row.
db::SqlQuery periodQuery(SourceTable source, PeriodKind kind, qint64 firstKey, int count, const PeriodFilter &filter,
                         bool byHandler)
{
    QStringList groupBy{periodKeySql(kind, columnsOf(source).dateColumn)};
    QString where;
    QVariantList params;
    if (byHandler) {
        groupBy << QStringLiteral("承办人");
        where += QStringLiteral(" AND 承办人 LIKE '%' || ? || '%'");
        params << NameKey(filter.staffName);
    } else if (filter.oneLawyer && source == SourceTable::Retainers) {
        where = QStringLiteral(" AND 承办人ID = ?");
        params = {filter.staffId ? QVariant(*filter.staffId) : QVariant()};
    }
    return groupedSumQuery(source, groupBy, periodStartText(kind, firstKey), periodStartText(kind, firstKey + count),
                           where, params);
}

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

std::vector<ColumnSums> SumByColumn(db::Connection &conn, SourceTable source, const QString &column,
                                    const QDate &first, const QDate &last)
{
    std::vector<ColumnSums> out;
    sumGrouped(conn, groupedSumQuery(source, {column}, dayText(first), dayText(last.addDays(1)), QString(), {}), 1,
               [&](const QVariantList &group, const std::vector<Amount> &values) {
                   out.push_back({group.value(0), values});
               });
    return out;
}

db::SqlQuery PeriodSumQuery(SourceTable source, PeriodKind kind, const QDate &start, int count,
                            const PeriodFilter &filter)
{
    return periodQuery(source, kind, periodKey(kind, start.year(), start.month()), count, filter,
                       filter.oneLawyer && source != SourceTable::Retainers);
}

std::vector<PeriodRow> SumPeriods(db::Connection &conn, PeriodKind kind, const QDate &start, int count,
                                  const PeriodFilter &filter)
{
    std::vector<PeriodRow> rows(size_t(std::max(0, count)));
    const qint64 firstKey = periodKey(kind, start.year(), start.month());
    for (size_t i = 0; i < rows.size(); ++i) {
        PeriodRow &r = rows[i];
        const qint64 key = firstKey + qint64(i);
        if (kind == PeriodKind::Month) {
            r.year = int(key / 12);
            r.month = int(key % 12) + 1;
            r.label = QString::number(r.year) + QLatin1Char('-') + QString::number(r.month);
        } else {
            r.year = int(key);
            r.label = QString::number(r.year) + QStringLiteral("年");
        }
    }
    if (rows.empty())
        return rows;

    // The sums of one source per period; for one lawyer only the groups whose
    // 承办人 names the lawyer.
    auto sumSource = [&](SourceTable source) {
        const bool byHandler = filter.oneLawyer && source != SourceTable::Retainers;
        std::vector<std::vector<Amount>> sums(rows.size(), std::vector<Amount>(columnsOf(source).amountColumns.size()));
        sumGrouped(conn, periodQuery(source, kind, firstKey, count, filter, byHandler), byHandler ? 2 : 1,
                   [&](const QVariantList &group, const std::vector<Amount> &values) {
                       const qint64 i = group.value(0).toLongLong() - firstKey;
                       if (i < 0 || i >= count)
                           return; // a stored text that only looks like a date of the range
                       if (byHandler && !HandledBy(group.value(1).toString(), filter.staffName))
                           return;
                       for (size_t v = 0; v < values.size(); ++v)
                           sums[size_t(i)][v] += values[v];
                   });
        return sums;
    };
    if (filter.oneLawyer && NameKey(filter.staffName).isEmpty()) {
        // A blank name names nobody: only the contracts can count.
    } else {
        // Case and retainer fees count where their period sum is above 0.
        const auto cases = sumSource(SourceTable::Cases);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].caseFees = std::max(cases[i][0], Amount());
        const auto diary = sumSource(SourceTable::Diary);
        for (size_t i = 0; i < rows.size(); ++i) {
            rows[i].income = diary[i][0];
            rows[i].expense = diary[i][1];
        }
    }
    if (!filter.oneLawyer || filter.staffId) {
        const auto retainers = sumSource(SourceTable::Retainers);
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].retainerFees = std::max(retainers[i][0], Amount());
    }
    for (PeriodRow &r : rows)
        r.total = r.caseFees + r.retainerFees + r.income - r.expense;
    return rows;
}

QString HalfYearLabel(const PeriodRow &month)
{
    return QString::number(month.year) + (month.month >= 7 ? QStringLiteral("年7-12月") : QStringLiteral("年1-6月"));
}

std::vector<PeriodRow> MergeHalfYears(const std::vector<PeriodRow> &months)
{
    std::vector<PeriodRow> halves;
    for (const PeriodRow &m : months) {
        const QString label = HalfYearLabel(m);
        if (halves.empty() || halves.back().label != label) {
            PeriodRow h;
            h.year = m.year;
            h.month = m.month >= 7 ? 7 : 1;
            h.label = label;
            halves.push_back(h);
        }
        PeriodRow &h = halves.back();
        h.caseFees += m.caseFees;
        h.income += m.income;
        h.expense += m.expense;
        h.retainerFees += m.retainerFees;
        h.total += m.total;
    }
    return halves;
}

Amount Amount::ofUnits(__int128 tenThousandths)
{
    Amount a;
    a.m_units = tenThousandths;
    return a;
}

Amount Amount::stored() const
{
    constexpr __int128 kFourDecimalsBelow = __int128(100000000000LL) * 10000; // 10^11 yuan
    if (m_units < kFourDecimalsBelow && m_units > -kFourDecimalsBelow)
        return *this;
    const __int128 cents = ((m_units < 0 ? -m_units : m_units) + 50) / 100 * 100;
    return ofUnits(m_units < 0 ? -cents : cents);
}

QString Amount::text() const
{
    return MoneyTotal::ofUnits(m_units).text();
}

double Amount::toDouble() const
{
    // Read from the decimal text, the one rounding to the nearest REAL; a
    // division in floating point would round twice.
    return text().toDouble();
}

void WriteAnalysisRows(db::Connection &conn, const std::vector<PeriodRow> &rows)
{
    db::Transaction tx(conn);
    conn.execute(db::SqlQuery(QStringLiteral("DELETE FROM 收支分析")));
    db::PreparedCommand insert(conn, QStringLiteral("INSERT INTO 收支分析 (分析ID, 期间, 代理案件收费, 收入, 支出, 顾问费, 合计) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    int id = 0;
    for (const PeriodRow &r : rows)
        insert.run({++id, r.label, r.caseFees.stored().toDouble(), r.income.stored().toDouble(),
                    r.expense.stored().toDouble(), r.retainerFees.stored().toDouble(), r.total.stored().toDouble()});
    tx.commit();
}

std::vector<PeriodRow> FillPeriodRows(db::Connection &conn, PeriodKind kind, const QDate &start, int count,
                                      const PeriodFilter &filter)
{
    db::Transaction tx(conn);
    std::vector<PeriodRow> rows = SumPeriods(conn, kind, start, count, filter);
    WriteAnalysisRows(conn, rows);
    tx.commit();
    return rows;
}

QStringList AnalysisColumns()
{
    return {QStringLiteral("分析ID"), QStringLiteral("期间"), QStringLiteral("代理案件收费"), QStringLiteral("收入"),
            QStringLiteral("支出"), QStringLiteral("顾问费"), QStringLiteral("合计")};
}

QString MoneyText(const Amount &amount)
{
    return amount.stored().text();
}

QStringList RowTexts(int id, const PeriodRow &row)
{
    return {QString::number(id), row.label,          MoneyText(row.caseFees),    MoneyText(row.income),
            MoneyText(row.expense), MoneyText(row.retainerFees), MoneyText(row.total)};
}

} // namespace reports
