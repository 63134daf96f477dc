#include "common/PeriodFill.h"

#include "common/MoneyTotal.h"
#include "platform/Connection.h"
#include "platform/PreparedCommand.h"
#include "common/HandlerNames.h"

#include <QVariantList>
#include <algorithm>
#include <stdexcept>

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

// What the sums of one source are grouped by, each as far as it is given:
// the period a date names (an SQL expression of the period's number), and the
// values of one column (承办人, 承办人ID). Neither: one row for the whole range.
struct GroupBy {
    QString periodSql;
    QString column;
};

// The field of the period's number in a row of grouped sums.
const QString kPeriodField = QStringLiteral("期间号");

// The amounts of one source summed per group, over the rows dated from
// `from` up to before `until` (texts compared as the dates are stored), bound
// in that order before filterParams. Each result row holds the period's
// number as 期间号, the grouped column under its own name, and each amount's
// sum under the amount column's name (Null: no amount, 0). The table is read
// once, however many groups.
// With ReadBy::Date the covering index on the date answers the range; with
// ReadBy::Group the date only tests each row, so that an index on the grouped
// column, the date and the amounts gives the rows in group order, unsorted.
enum class ReadBy { Date, Group };

db::SqlQuery groupedSumQuery(SourceTable source, const GroupBy &by, const QString &filterSql,
                             ReadBy readBy = ReadBy::Date)
{
    const SourceColumns s = columnsOf(source);
    QStringList selected;
    QStringList keys;
    if (!by.periodSql.isEmpty()) {
        selected << by.periodSql + QStringLiteral(" AS ") + kPeriodField;
        keys << kPeriodField;
    }
    if (!by.column.isEmpty()) {
        selected << by.column;
        keys << by.column;
    }
    for (const QString &a : s.amountColumns)
        selected << moneySumSql(a) + QStringLiteral(" AS ") + a;
    const QString date = (readBy == ReadBy::Group ? QStringLiteral("+") : QString()) + s.dateColumn;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 < ?%4")
                      .arg(selected.join(QStringLiteral(", ")), s.table, date, filterSql);
    if (!keys.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + keys.join(QStringLiteral(", "));
    return db::SqlQuery(sql);
}

// The position of a field of a statement's rows, which the statement was
// built to hold.
int fieldOf(const db::PreparedCommand &query, const QString &name)
{
    const int at = query.fieldIndex(name);
    if (at < 0)
        throw std::logic_error(QStringLiteral("the sums hold no field %1").arg(name).toStdString());
    return at;
}

// The sums of a row, by the names of the amount columns.
struct SumFields {
    std::vector<int> at;
    SumFields(const db::PreparedCommand &query, const QStringList &amountColumns)
    {
        for (const QString &a : amountColumns)
            at.push_back(fieldOf(query, a));
    }
    std::vector<Amount> of(const QVariantList &row) const
    {
        std::vector<Amount> values;
        values.reserve(at.size());
        for (int c : at)
            values.push_back(moneyOfSum(row[c]));
        return values;
    }
};

// What a row of grouped sums is grouped by (Null where the query does not group by it).
struct Group {
    QVariant period;
    QVariant value;
};

// Runs query (prepared once from groupedSumQuery(source, by, ...)) over
// [from, until) and posts each row: what it is grouped by, and its sums as
// amounts in the order of the source's amount columns.
template <class Post>
void sumGrouped(db::PreparedCommand &query, SourceTable source, const GroupBy &by, const QString &from,
                const QString &until, const QVariantList &filterParams, Post post)
{
    const int period = by.periodSql.isEmpty() ? -1 : fieldOf(query, kPeriodField);
    const int value = by.column.isEmpty() ? -1 : fieldOf(query, by.column);
    const SumFields sums(query, columnsOf(source).amountColumns);
    QVariantList params{from, until};
    params += filterParams;
    query.read(params, [&](const QVariantList &row) {
        post(Group{period < 0 ? QVariant() : row[period], value < 0 ? QVariant() : row[value]}, sums.of(row));
    });
}

// The filter of one source for SumPeriods. For one lawyer the database
// narrows the rows to the texts that contain the name (its LIKE folds Latin
// letters as NameKey does; a % or _ of the name only widens that) and groups
// them by text, so the whole-name test runs once per distinct text and period,
// not per row.
struct SourceFilter {
    bool byHandler = false;
    QString sql;
    QVariantList params;
};

SourceFilter filterOf(SourceTable source, const PeriodFilter &filter)
{
    SourceFilter f;
    if (filter.oneLawyer && source != SourceTable::Retainers) {
        f.byHandler = true;
        f.sql = QStringLiteral(" AND 承办人 LIKE '%' || ? || '%'");
        f.params << NameKey(filter.staffName);
    } else if (filter.oneLawyer) {
        f.sql = QStringLiteral(" AND 承办人ID = ?");
        f.params << (filter.staffId ? QVariant(*filter.staffId) : QVariant());
    }
    return f;
}

// Where the stored dates that certainly name the period `key` end: texts
// from the period's first day up to "2005-09~" (a month) or "2005-~" (a year)
// all start with its year and month (or its year and "-"), so their rows are
// summed without reading each date apart. The bound must not read as a
// number ("2006"): the date columns would compare it as one. Past a year of
// four digits the stored dates name no period this way.
QString ownRangeEnd(PeriodKind kind, qint64 key)
{
    const qint64 year = kind == PeriodKind::Month ? key / 12 : key;
    if (key < 0 || year < 1 || year > 9999)
        return QString();
    return periodStartText(kind, key).left(kind == PeriodKind::Month ? 7 : 5) + QLatin1Char('~');
}

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The ranking's diary sums read the index on (承办人, 日期, 收入, 支出) in
// 承办人 order: no sort of the whole range, which the date's index would need.
ReadBy columnReadBy(SourceTable source, const QString &column)
{
    return source == SourceTable::Diary && column == QStringLiteral("承办人") ? ReadBy::Group : ReadBy::Date;
}

} // namespace

db::SqlQuery ColumnSumQuery(SourceTable source, const QString &column, const QDate &first, const QDate &last)
{
    db::SqlQuery q = groupedSumQuery(source, GroupBy{QString(), column}, QString(), columnReadBy(source, column));
    q.params = {dayText(first), dayText(last.addDays(1))};
    return q;
}

std::vector<ColumnSums> SumByColumn(db::Connection &conn, SourceTable source, const QString &column,
                                    const QDate &first, const QDate &last)
{
    std::vector<ColumnSums> out;
    const GroupBy by{QString(), column};
    db::PreparedCommand query(conn, groupedSumQuery(source, by, QString(), columnReadBy(source, column)).sql);
    sumGrouped(query, source, by, dayText(first), dayText(last.addDays(1)), {},
               [&](const Group &group, const std::vector<Amount> &values) { out.push_back({group.value, values}); });
    return out;
}

namespace {

// The two statements SumPeriods runs on one source: the sums of a range of
// dates that all name one period (own), and the sums of a range grouped by
// the period each stored text names (between).
struct PeriodStatements {
    SourceFilter filter;
    GroupBy ownBy, betweenBy;
    db::SqlQuery own, between;
};

PeriodStatements periodStatements(SourceTable source, PeriodKind kind, const PeriodFilter &filter)
{
    PeriodStatements p;
    p.filter = filterOf(source, filter);
    const QString handler = p.filter.byHandler ? QStringLiteral("承办人") : QString();
    p.ownBy = GroupBy{QString(), handler};
    p.betweenBy = GroupBy{periodKeySql(kind, columnsOf(source).dateColumn), handler};
    p.own = groupedSumQuery(source, p.ownBy, p.filter.sql);
    p.between = groupedSumQuery(source, p.betweenBy, p.filter.sql);
    return p;
}

const char *const kHandlerIndex = "ix_公务记事_承办人_日期_收入_支出";

bool hasIndex(db::Connection &conn, const QString &name)
{
    return conn.scalar(db::SqlQuery(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                    {name}))
               .toLongLong()
        > 0;
}

// One lawyer's diary items through the index on (承办人, 日期, 收入, 支出):
// the distinct 承办人 texts that contain the name, found by stepping from one
// text to the next along the index (a few reads per text, none per row),
// then each text's rows of the range grouped by period. Only the lawyer's
// rows are read, not the whole range.
HandlerQueries handlerQueries(PeriodKind kind)
{
    return {db::SqlQuery(QStringLiteral(
                "WITH RECURSIVE h(v) AS (SELECT min(承办人) FROM 公务记事 UNION ALL "
                "SELECT (SELECT min(承办人) FROM 公务记事 WHERE 承办人 > h.v) FROM h WHERE h.v IS NOT NULL) "
                "SELECT v AS 承办人 FROM h WHERE v IS NOT NULL AND v LIKE '%' || ? || '%'")),
            db::SqlQuery(QStringLiteral("SELECT %1 AS %2, %3 AS 收入, %4 AS 支出 FROM 公务记事 "
                                        "WHERE 承办人 = ? AND 日期 >= ? AND 日期 < ? GROUP BY %2")
                             .arg(periodKeySql(kind, QStringLiteral("日期")), kPeriodField,
                                  moneySumSql(QStringLiteral("收入")), moneySumSql(QStringLiteral("支出"))))};
}

} // namespace

HandlerQueries LawyerDiaryQueries(PeriodKind kind, const QDate &start, int count, const QString &staffName)
{
    HandlerQueries q = handlerQueries(kind);
    const qint64 first = periodKey(kind, start.year(), start.month());
    q.texts.params = {NameKey(staffName)};
    q.sums.params = {staffName, periodStartText(kind, first), periodStartText(kind, first + count)};
    return q;
}

PeriodQueries PeriodSumQueries(SourceTable source, PeriodKind kind, const QDate &start, const PeriodFilter &filter)
{
    PeriodStatements p = periodStatements(source, kind, filter);
    const qint64 key = periodKey(kind, start.year(), start.month());
    const QString from = periodStartText(kind, key), own = ownRangeEnd(kind, key);
    p.own.params = QVariantList{from, own} + p.filter.params;
    p.between.params = QVariantList{own, periodStartText(kind, key + 1)} + p.filter.params;
    return {p.own, p.between};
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

    // The period boundaries as the stored dates are written; the rows dated
    // from the first to before the last count, each in the period its date
    // text names.
    std::vector<QString> bounds(rows.size() + 1);
    for (size_t i = 0; i < bounds.size(); ++i)
        bounds[i] = periodStartText(kind, firstKey + qint64(i));
    const bool ordered = std::is_sorted(bounds.begin(), bounds.end());

    // The sums of one source per period; for one lawyer only the groups whose
    // 承办人 names the lawyer. Each period reads its own range of the covering
    // index on the date: the dates that certainly name it summed whole, the
    // few texts after them (a date without its day, "2005-1-15") grouped by
    // the period they name, as one query grouped over the whole range would.
    // A range of one query each costs less than sorting the whole range by
    // period.
    auto sumSource = [&](SourceTable source) {
        const PeriodStatements st = periodStatements(source, kind, filter);
        const bool byHandler = st.filter.byHandler;
        std::vector<std::vector<Amount>> sums(rows.size(), std::vector<Amount>(columnsOf(source).amountColumns.size()));
        auto add = [&](qint64 i, const QVariant &handler, const std::vector<Amount> &values) {
            if (i < 0 || i >= count)
                return; // a stored text that only looks like a date of the range
            if (byHandler && !HandledBy(handler.toString(), filter.staffName))
                return;
            for (size_t v = 0; v < values.size(); ++v)
                sums[size_t(i)][v] += values[v];
        };
        if (byHandler && source == SourceTable::Diary && hasIndex(conn, QString::fromUtf8(kHandlerIndex))) {
            // The texts, then per text the rows of the whole range grouped by
            // the period each date text names, as the one grouped query did.
            const HandlerQueries q = handlerQueries(kind);
            QVariantList texts;
            db::PreparedCommand textQuery(conn, q.texts.sql);
            const int handler = fieldOf(textQuery, QStringLiteral("承办人"));
            textQuery.read(st.filter.params, [&](const QVariantList &row) {
                if (HandledBy(row[handler].toString(), filter.staffName))
                    texts << row[handler];
            });
            db::PreparedCommand byText(conn, q.sums.sql);
            const int period = fieldOf(byText, kPeriodField);
            const SumFields amounts(byText, columnsOf(source).amountColumns);
            for (const QVariant &text : texts)
                byText.read({text, bounds.front(), bounds.back()}, [&](const QVariantList &row) {
                    add(row[period].toLongLong() - firstKey, text, amounts.of(row));
                });
            return sums;
        }
        db::PreparedCommand own(conn, st.own.sql);
        db::PreparedCommand between(conn, st.between.sql);
        auto sumBetween = [&](const QString &from, const QString &until) {
            if (from < until)
                sumGrouped(between, source, st.betweenBy, from, until, st.filter.params,
                           [&](const Group &group, const std::vector<Amount> &values) {
                               add(group.period.toLongLong() - firstKey, group.value, values);
                           });
        };
        if (!ordered) {
            sumBetween(bounds.front(), bounds.back());
            return sums;
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            QString ownEnd = std::min(ownRangeEnd(kind, firstKey + qint64(i)), bounds[i + 1]);
            if (ownEnd < bounds[i])
                ownEnd = bounds[i];
            if (bounds[i] < ownEnd)
                sumGrouped(own, source, st.ownBy, bounds[i], ownEnd, st.filter.params,
                           [&](const Group &group, const std::vector<Amount> &values) {
                               add(qint64(i), group.value, values);
                           });
            sumBetween(ownEnd, bounds[i + 1]);
        }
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
