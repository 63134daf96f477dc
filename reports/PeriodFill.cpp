/*
 * Sums case fees, retainer fees and diary income and expense for each of a run of consecutive
 * months or years, optionally for one lawyer, and writes the sums into the scratch table 收支分析.
 * SumPeriods builds the labelled rows first. It then reads each source table once, with a grouped
 * query whose period key matches periodKey, and posts each group's sums into the row at that key
 * minus the first key. Amounts stay whole ten-thousandths until they are written or shown as
 * money. MergeHalfYears folds month rows into half-year rows, and FillPeriodRows sums and writes
 * under one transaction.
 */
#include "reports/PeriodFill.h"

#include "platform/Connection.h"
#include "platform/PreparedCommand.h"
#include "platform/Recordset.h"

#include <QVariantList>

namespace reports {

namespace {

// A period as one number: year × 12 + month − 1 for months, the year for years.
qint64 periodKey(PeriodKind kind, int year, int month)
{
    // For example, March 2024 gives 2024 × 12 + 3 − 1 = 24290; key / 12 gives back 2024, and key %
    // 12 + 1 gives back 3.
    return kind == PeriodKind::Month ? qint64(year) * 12 + month - 1 : year;
}

// The same number of a stored date text (yyyy-MM-dd, maybe with a time after it), in SQL.
QString periodKeySql(PeriodKind kind, const QString &column)
{
    const QString year = QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)").arg(column);
    if (kind == PeriodKind::Year)
        return year;
    // Year and month are read by position, characters 1–4 and 6–7, so the stored texts must be
    // zero-padded for the key to match periodKey.
    return QStringLiteral("%1 * 12 + CAST(substr(%2, 6, 2) AS INTEGER) - 1").arg(year, column);
}

// An amount as whole ten-thousandths, rounded as the money type rounds it; Null stays Null.
QString moneySql(const QString &column)
{
    // For example, 12.34567 becomes round(123456.7) = 123457.
    return QStringLiteral("CAST(round(%1 * 10000) AS INTEGER)").arg(column);
}

// The first day of the period with the given key, as the stored dates are written.
QString periodStartText(PeriodKind kind, qint64 key)
{
    // Key 24300 gives 2025-01-01; SumPeriods passes the key one past the last period, so this text
    // is the exclusive upper bound.
    const qint64 year = kind == PeriodKind::Month ? key / 12 : key;
    const qint64 month = kind == PeriodKind::Month ? key % 12 + 1 : 1;
    if (year > 9999)
        return QStringLiteral("9999-99"); // after every stored date
    return QStringLiteral("%1-%2-01").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

// One source table's sums per counted period: the query groups the rows of
// the counted periods by period, so the table is read once whatever their number.
struct Source {
    QString table;
    QString dateColumn;
    QStringList amountColumns;
    QString filterSql; // "" or " AND ..." with its parameters
    QVariantList filterParams;
};

template <class Post>
void sumSource(db::Connection &conn, PeriodKind kind, qint64 firstKey, int count, const Source &s, Post post)
{
    QStringList sums;
    for (const QString &a : s.amountColumns)
        sums << QStringLiteral("sum(%1)").arg(moneySql(a));
    // The bounds compare as text, which follows date order only for zero-padded dates. The two
    // bound parameters come first because filterSql sits after both placeholders.
    const QString sql = QStringLiteral("SELECT %1 AS p, %2 FROM %3 WHERE %4 >= ? AND %4 < ?%5 GROUP BY p")
                            .arg(periodKeySql(kind, s.dateColumn), sums.join(QStringLiteral(", ")), s.table,
                                 s.dateColumn, s.filterSql);
    QVariantList params{periodStartText(kind, firstKey), periodStartText(kind, firstKey + count)};
    params += s.filterParams;
    db::Recordset rs;
    rs.Open(db::SqlQuery(sql, params), conn);
    for (int r = 0; r < rs.rowCount(); ++r) {
        const qint64 i = rs.cell(r, 0).toLongLong() - firstKey;
        if (i < 0 || i >= count)
            continue; // a stored text that only looks like a date of the range
        std::vector<qint64> values;
        for (int c = 1; c < rs.fieldCount(); ++c)
            values.push_back(rs.cell(r, c).toLongLong()); // Null: no amount, 0
        // The values are in the order of amountColumns.
        post(size_t(i), values);
    }
}

} // namespace

std::vector<PeriodRow> SumPeriods(db::Connection &conn, PeriodKind kind, const QDate &start, int count,
                                  const PeriodFilter &filter)
{
    // A count of zero or less gives no rows, and the early return below reads nothing.
    std::vector<PeriodRow> rows(size_t(std::max(0, count)));
    const qint64 firstKey = periodKey(kind, start.year(), start.month());
    for (size_t i = 0; i < rows.size(); ++i) {
        PeriodRow &r = rows[i];
        const qint64 key = firstKey + qint64(i);
        if (kind == PeriodKind::Month) {
            r.year = int(key / 12);
            r.month = int(key % 12) + 1;
            // The month is not padded, so March 2024 is labelled "2024-3".
            r.label = QString::number(r.year) + QLatin1Char('-') + QString::number(r.month);
        } else {
            r.year = int(key);
            r.label = QString::number(r.year) + QStringLiteral("年");
        }
    }
    if (rows.empty())
        return rows;

    QString handlerSql;
    QVariantList handlerParams;
    if (filter.oneLawyer) {
        handlerSql = QStringLiteral(" AND 承办人 LIKE '%' || ? || '%'");
        handlerParams = {filter.handlerText};
    }
    // Case and retainer fees count where their period sum is above 0.
    sumSource(conn, kind, firstKey, count,
              {QStringLiteral("受理案件"), QStringLiteral("收款日期"), {QStringLiteral("代理费用")}, handlerSql,
               handlerParams},
              [&](size_t i, const std::vector<qint64> &v) {
                  // A period whose case-fee sum is 0 or less keeps the row's value as constructed.
                  if (v[0] > 0)
                      rows[i].caseFees = v[0];
              });
    // Retainers are matched by the staff number, not by the handler text, so a one-lawyer filter
    // without a staff number leaves out retainer fees.
    if (!filter.oneLawyer || filter.staffId) {
        Source retainers{QStringLiteral("常年法律顾问"), QStringLiteral("实收日期"), {QStringLiteral("实收顾问费")}, {}, {}};
        if (filter.oneLawyer) {
            retainers.filterSql = QStringLiteral(" AND 承办人ID = ?");
            retainers.filterParams = {*filter.staffId};
        }
        sumSource(conn, kind, firstKey, count, retainers, [&](size_t i, const std::vector<qint64> &v) {
            if (v[0] > 0)
                rows[i].retainerFees = v[0];
        });
    }
    sumSource(conn, kind, firstKey, count,
              {QStringLiteral("公务记事"), QStringLiteral("日期"), {QStringLiteral("收入"), QStringLiteral("支出")},
               handlerSql, handlerParams},
              [&](size_t i, const std::vector<qint64> &v) {
                  // Income and expense are taken as summed, even when they are 0 or negative.
                  rows[i].income = v[0];
                  rows[i].expense = v[1];
              });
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
        // Only neighbouring months with the same label merge, so the months must come in period
        // order. June and July 2024 become "2024年1-6月" and "2024年7-12月".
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
        // The half's total is the sum of the month totals rather than being worked out again from
        // the half's own sums.
        h.total += m.total;
    }
    return halves;
}

namespace {
double money(qint64 tenThousandths)
{
    return double(tenThousandths) / 10000.0;
}
} // namespace

void WriteAnalysisRows(db::Connection &conn, const std::vector<PeriodRow> &rows)
{
    db::Transaction tx(conn);
    conn.execute(db::SqlQuery(QStringLiteral("DELETE FROM 收支分析")));
    db::PreparedCommand insert(conn, QStringLiteral("INSERT INTO 收支分析 (分析ID, 期间, 代理案件收费, 收入, 支出, 顾问费, 合计) "
                                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // The IDs run 1, 2, … in row order, so the written table keeps the period order.
    int id = 0;
    for (const PeriodRow &r : rows)
        insert.run({++id, r.label, money(r.caseFees), money(r.income), money(r.expense), money(r.retainerFees),
                    money(r.total)});
    tx.commit();
}

std::vector<PeriodRow> FillPeriodRows(db::Connection &conn, PeriodKind kind, const QDate &start, int count,
                                      const PeriodFilter &filter)
{
    // Both steps run under one transaction, which is committed only after both return; an
    // exception skips the commit.
    db::Transaction tx(conn);
    std::vector<PeriodRow> rows = SumPeriods(conn, kind, start, count, filter);
    WriteAnalysisRows(conn, rows);
    tx.commit();
    return rows;
}

QStringList AnalysisColumns()
{
    // The order matches the INSERT columns and RowTexts.
    return {QStringLiteral("分析ID"), QStringLiteral("期间"), QStringLiteral("代理案件收费"), QStringLiteral("收入"),
            QStringLiteral("支出"), QStringLiteral("顾问费"), QStringLiteral("合计")};
}

QString MoneyText(qint64 tenThousandths)
{
    // The amount is turned into a double and formatted as the money field type is displayed.
    return db::Recordset::displayText(money(tenThousandths), db::FieldType::Money);
}

QStringList RowTexts(int id, const PeriodRow &row)
{
    return {QString::number(id), row.label,          MoneyText(row.caseFees),    MoneyText(row.income),
            MoneyText(row.expense), MoneyText(row.retainerFees), MoneyText(row.total)};
}

} // namespace reports
