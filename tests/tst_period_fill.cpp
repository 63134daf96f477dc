/*
 * Checks the period sums that reports builds from case fees, retainer fees and diary income and
 * expense, by month, year or half-year, and the rows it stores in 收支分析. Fixtures fill the three
 * source tables with random or deliberately odd rows. Two references recompute the expected sums:
 * one reads every row and tests its date against each period, the other runs one grouped query per
 * source over the whole range. Money is compared as integer ten-thousandths through describe(),
 * which turns a PeriodRow into text so a mismatch prints every figure. Further tests cover
 * whole-name handler matching, exact sums past double precision and a failed fill leaving the
 * table untouched.
 */
#include "performance/StaffTotals.h"
#include "platform/Recordset.h"
#include "common/HandlerNames.h"
#include "common/PeriodFill.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <map>

using reports::PeriodKind;
using reports::PeriodRow;

namespace {

// A money value as the analyses count it: ten-thousandths.
qint64 cur(const QVariant &v)
{
    // Scales to ten-thousandths and rounds to the nearest, e.g. 12.34567 gives 123457; a Null
    // QVariant reads as 0.0 and so gives 0.
    return std::llround(v.toDouble() * 10000.0);
}

// The sums of 收支分析 as stored, in table order.
std::vector<PeriodRow> storedRows(DbFixture &db)
{
    // Reads 收支分析 whole, in the order the query returns its rows.
    std::vector<PeriodRow> rows;
    db::Recordset rs;
    rs.Open("SELECT * FROM 收支分析", db.conn());
    for (int r = 0; r < rs.rowCount(); ++r) {
        PeriodRow p;
        p.year = int(rs.cell(r, 0).toLongLong()); // 分析ID here
        p.label = rs.cellText(r, 1);
        // Columns 2 to 6 are taken by position as case fees, income, expense, retainer fees and
        // total.
        p.caseFees = cur(rs.cell(r, 2));
        p.income = cur(rs.cell(r, 3));
        p.expense = cur(rs.cell(r, 4));
        p.retainerFees = cur(rs.cell(r, 5));
        p.total = cur(rs.cell(r, 6));
        rows.push_back(p);
    }
    return rows;
}

QString describe(const PeriodRow &r)
{
    // Uses each figure's text(), so comparing two descriptions compares the label and all five
    // figures at once, and a failing QCOMPARE prints them.
    return QStringLiteral("%1 case %2 income %3 expense %4 retainer %5 total %6")
        .arg(r.label)
        .arg(r.caseFees.text())
        .arg(r.income.text())
        .arg(r.expense.text())
        .arg(r.retainerFees.text())
        .arg(r.total.text());
}

// The sums as the plain per-period definition gives them: for every period,
// every source row read and tested by its date's year and month.
struct SourceRow {
    QDate date;
    QVariant amount, amount2;
    QString handler;
    qint64 staff = 0;
};

// Maps the five columns of sql by position into SourceRow; each caller selects NULL, '' or 0 where
// its table has no such column.
std::vector<SourceRow> readSource(DbFixture &db, const QString &sql)
{
    std::vector<SourceRow> out;
    db::Recordset rs;
    rs.Open(db::SqlQuery(sql), db.conn());
    for (int r = 0; r < rs.rowCount(); ++r) {
        SourceRow s;
        const QVariant d = rs.cell(r, 0);
        // Any cell not typed as QDate leaves the date invalid, which keeps the row out of every
        // period.
        s.date = d.typeId() == QMetaType::QDate ? d.toDate() : QDate();
        s.amount = rs.cell(r, 1);
        s.amount2 = rs.cell(r, 2);
        s.handler = rs.cellText(r, 3);
        s.staff = rs.cell(r, 4).toLongLong();
        out.push_back(s);
    }
    return out;
}

// on false means the whole firm; name is matched against handler texts of cases and diary rows,
// staff against 承办人ID of retainers.
struct Lawyer {
    bool on = false;
    QString name;
    qint64 staff = 0;
};

std::vector<PeriodRow> reference(DbFixture &db, PeriodKind kind, const QDate &start, int count, const Lawyer &who)
{
    const auto cases = readSource(db, "SELECT 收款日期, 代理费用, NULL, 承办人, 0 FROM 受理案件");
    const auto retainers = readSource(db, "SELECT 实收日期, 实收顾问费, NULL, '', 承办人ID FROM 常年法律顾问");
    const auto diary = readSource(db, "SELECT 日期, 收入, 支出, 承办人, 0 FROM 公务记事");
    // A name of the text, blanks trimmed, equal to the lawyer's name, Latin letters in either case.
    auto handles = [&](const SourceRow &s) {
        if (!who.on)
            return true;
        // Splits only on 、, full-width comma and comma; empty parts are skipped, so a text made
        // only of separators matches nobody.
        for (const QString &part : s.handler.split(QRegularExpression(QStringLiteral("[、，,]"))))
            if (!part.trimmed().isEmpty() && part.trimmed().compare(who.name.trimmed(), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    std::vector<PeriodRow> rows;
    for (int i = 0; i < count; ++i) {
        PeriodRow p;
        // Month mode steps start by i months, year mode takes 1 January of start.year()+i; e.g.
        // start 2003-11-20 with i = 2 gives 2004-01-20, the period 2004-1, and the whole month
        // counts, not only from the 20th.
        const QDate d = kind == PeriodKind::Month ? start.addMonths(i) : QDate(start.year() + i, 1, 1);
        p.year = d.year();
        p.month = kind == PeriodKind::Month ? d.month() : 0;
        // Labels have no padding, e.g. 2004-1, or the year followed by 年.
        p.label = kind == PeriodKind::Month ? QStringLiteral("%1-%2").arg(p.year).arg(p.month)
                                            : QStringLiteral("%1年").arg(p.year);
        auto in = [&](const SourceRow &s) {
            return s.date.isValid() && s.date.year() == p.year && (p.month == 0 || s.date.month() == p.month);
        };
        qint64 sum = 0;
        for (const SourceRow &s : cases)
            if (in(s) && handles(s) && !s.amount.isNull())
                sum += cur(s.amount);
        // Case and retainer sums are kept only when positive, so a period whose fees net to zero
        // or less shows 0 for them; diary income and expense keep their sign.
        if (sum > 0)
            p.caseFees = sum;
        sum = 0;
        for (const SourceRow &s : retainers)
            if (in(s) && (!who.on || s.staff == who.staff) && !s.amount.isNull())
                sum += cur(s.amount);
        if (sum > 0)
            p.retainerFees = sum;
        for (const SourceRow &s : diary) {
            if (in(s) && handles(s)) {
                if (!s.amount.isNull())
                    p.income += cur(s.amount);
                if (!s.amount2.isNull())
                    p.expense += cur(s.amount2);
            }
        }
        // E.g. fees 100, retainers 0, income 30, expense 50 give 100 + 0 + 30 − 50 = 80.
        p.total = p.caseFees + p.retainerFees + p.income - p.expense;
        rows.push_back(p);
    }
    return rows;
}

// Half-years merged as the table's distinct labels in text order, each the sum of its months.
std::vector<PeriodRow> referenceHalfYears(const std::vector<PeriodRow> &months)
{
    // std::map keeps labels in QString order, so 2004年1-6月 precedes 2004年7-12月, and years ascend
    // while they have four digits; fees were already clamped per month before they are added here.
    std::map<QString, PeriodRow> byLabel;
    for (const PeriodRow &m : months) {
        const QString label = QString::number(m.year) + (m.month >= 7 ? "年7-12月" : "年1-6月");
        PeriodRow &h = byLabel[label];
        h.label = label;
        h.caseFees += m.caseFees;
        h.income += m.income;
        h.expense += m.expense;
        h.retainerFees += m.retainerFees;
        h.total += m.total;
    }
    std::vector<PeriodRow> out;
    for (const auto &kv : byLabel)
        out.push_back(kv.second);
    return out;
}

// Random rows of the three sources over 2003 to 2008: Null dates and
// amounts, dates with a time of day, negative fees, amounts of many digits
// with cents and some with more than four decimals.
void randomFixture(DbFixture &db, quint32 seed)
{
    // A fixed seed gives the same rows on every run, so a failure repeats.
    QRandomGenerator rnd(seed);
    // Names contained in longer ones, several names a text, trailing blanks, Latin names in another case, Null.
    const QVariantList handlers{"张伟 ", "李娜", "张伟、李娜", "王芳 ", "", "张伟明", "王芳，张伟明 ", "李娜,张伟",
                                "Zhang Wei", "zhang wei ,李娜", "张伟伟", QVariant()};
    // One date in ten is Null; of the rest one in four is a text with a time of day between 10 and
    // 23 o'clock, the others a QDate within 6*365 days from 2003-01-01.
    auto date = [&]() -> QVariant {
        if (rnd.bounded(10) == 0)
            return QVariant();
        const QDate d = QDate(2003, 1, 1).addDays(rnd.bounded(6 * 365));
        if (rnd.bounded(4) == 0)
            return d.toString("yyyy-MM-dd") + QStringLiteral(" %1:17:09").arg(rnd.bounded(10, 24));
        return d;
    };
    // One amount in eight is Null, one has ten digits of hundredths, one has up to six decimals
    // plus a whole part below 100, and the rest have cents and are negative only when
    // mayBeNegative allows.
    auto amount = [&](bool mayBeNegative) -> QVariant {
        switch (rnd.bounded(8)) {
        case 0:
            return QVariant();
        case 1:
            return double(rnd.bounded(1000000000, 2000000000)) / 100.0; // eight digits and cents
        case 2:
            return double(rnd.bounded(100000)) / 1000000.0 + rnd.bounded(100); // past four decimals
        default:
            return double(rnd.bounded(mayBeNegative ? -300000 : 0, 500000)) / 100.0;
        }
    };
    // One transaction holds all 900 source rows, committed once at the end.
    db::Transaction tx(db.conn());
    const qint64 client = db.insertClient(QStringLiteral("甲公司"));
    for (int i = 0; i < 300; ++i) {
        db.insertCase(client, QStringLiteral("案%1").arg(i),
                      {{"收款日期", date()}, {"代理费用", amount(true)}, {"承办人", handlers[rnd.bounded(int(handlers.size()))]}});
        db.insertRow("常年法律顾问", {{"当事人ID", client}, {"实收日期", date()}, {"实收顾问费", amount(true)},
                                     {"承办人ID", rnd.bounded(1, 4)}});
        db.insertRow("公务记事", {{"当事人ID", client}, {"日期", date()}, {"收入", amount(false)},
                                 {"支出", amount(false)}, {"承办人", handlers[rnd.bounded(int(handlers.size()))]}});
    }
    tx.commit();
}

// Stored date texts as a file may hold them besides real dates: Null, no
// date, a date without its day or with a bad one, with a time, padded,
// written otherwise, with letters after the month, at the four-digit year's
// ends, and a number where the text should be.
const QVariantList kOddDates{
    QVariant(), "", "abc", "2005-1-15", "2005-1", "2005", "2005-", "2005-10", "2005-10-00", "2005-09-31",
    "2005-13-01", "2005-00-05", "2005-12-31 23:59:59", "2005-12-31T10:00", " 2005-03-01", "2005/03/01",
    "20050301", "2005-0\uFF19-01", "2005-09~x", "2005-09\u00E9", "2005-~", "2005-\u00E9", "2004-12-31",
    "2005-01-01", "2005-06-30", "2005-07-01", "2006-01-01", "2006-01-01 00:00:00", "2005-02-29", "0999-05-01",
    "9999-12-31", "9999-99", 2005.5, 20050301};

// One row per odd date in each source, each with an amount of its own (a
// power of two cents), so a row summed in another period shows.
void oddDatesFixture(DbFixture &db)
{
    const QVariantList handlers{"张伟", "李娜、张伟", "王芳", QVariant()};
    db::Transaction tx(db.conn());
    const qint64 client = db.insertClient(QStringLiteral("甲公司"));
    for (int i = 0; i < kOddDates.size(); ++i) {
        const QVariant d = kOddDates[i];
        // Row i gets 2^i cents, e.g. row 3 gets 0.08, so every row adds its own bit and a sum
        // shows which rows it took.
        const double amount = double(qint64(1) << i) / 100.0;
        const QVariant handler = handlers[i % handlers.size()];
        db.insertCase(client, QStringLiteral("案%1").arg(i), {{"收款日期", d}, {"代理费用", amount}, {"承办人", handler}});
        // Staff ids alternate between 1 and 2; the lawyer runs filter on 1.
        db.insertRow("常年法律顾问", {{"当事人ID", client}, {"实收日期", d}, {"实收顾问费", amount}, {"承办人ID", 1 + i % 2}});
        // Each diary row's expense is half its income, so income and expense sums differ row by
        // row.
        db.insertRow("公务记事", {{"当事人ID", client}, {"日期", d}, {"收入", amount}, {"支出", amount / 2},
                                 {"承办人", handler}});
    }
    tx.commit();
}

// The sums as one query per source grouped over the whole range gives them:
// every row whose date text lies from the first period's first day to before
// the day after the last period (texts compared as stored), counted in the
// period its text names by its year and month digits.
std::vector<PeriodRow> groupedOverRange(DbFixture &db, PeriodKind kind, const QDate &start, int count,
                                        const reports::PeriodFilter &filter)
{
    const bool months = kind == PeriodKind::Month;
    // Month keys count months from year 0, e.g. November 2004 gives 2004*12+10 = 24058; year keys
    // are the year itself.
    const qint64 first = months ? qint64(start.year()) * 12 + start.month() - 1 : start.year();
    // Turns a key into its period's first-day text, e.g. 24058 gives 2004-11-01 and 999 gives
    // 0999-01-01; a year past 9999 gives 9999-99, which sorts after 9999-12-31.
    auto startText = [&](qint64 key) {
        const qint64 year = months ? key / 12 : key;
        if (year > 9999)
            return QStringLiteral("9999-99");
        return QStringLiteral("%1-%2-01").arg(year, 4, 10, QLatin1Char('0')).arg(months ? key % 12 + 1 : 1, 2, 10,
                                                                               QLatin1Char('0'));
    };
    std::vector<PeriodRow> rows = reports::SumPeriods(db.conn(), kind, start, 0); // labels only below
    // resize default-constructs the count rows that the loop below labels.
    rows.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        const qint64 key = first + i;
        rows[size_t(i)].year = int(months ? key / 12 : key);
        rows[size_t(i)].month = months ? int(key % 12) + 1 : 0;
        rows[size_t(i)].label = months ? QStringLiteral("%1-%2").arg(key / 12).arg(key % 12 + 1)
                                       : QStringLiteral("%1年").arg(key);
    }
    // Sums one source: rows whose date text lies in [startText(first), startText(first + count)),
    // plus the extra WHERE text and its params, grouped by period key and handler text; returns
    // per period up to two sums in ten-thousandths.
    auto sums = [&](const QString &table, const QString &date, const QString &amounts, const QString &where,
                    const QVariantList &params) {
        // The key is read from the text's digits, characters 1–4 as the year and 6–7 as the month,
        // e.g. 2005-09-31 gives 2005*12+8, the key of 2005-9.
        const QString k = months ? QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER) * 12 + CAST(substr(%1, 6, 2) AS INTEGER) - 1")
                                 : QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)");
        db::Recordset rs;
        // Grouping by column 2 as well keeps different handler texts apart, so each can be tested
        // by HandledBy below; retainers group under NULL.
        rs.Open(db::SqlQuery(QStringLiteral("SELECT %1 AS k, %2, %3 FROM %4 WHERE %5 >= ? AND %5 < ?%6 GROUP BY k, 2")
                                 .arg(k.arg(date), table == QStringLiteral("常年法律顾问") ? QStringLiteral("NULL") : QStringLiteral("承办人"),
                                      amounts, table, date, where),
                             QVariantList{startText(first), startText(first + count)} + params),
                db.conn());
        std::vector<std::vector<qint64>> out(size_t(count), std::vector<qint64>(2, 0));
        for (int r = 0; r < rs.rowCount(); ++r) {
            // Keys outside the periods are dropped; a text inside the range as text can still name
            // another period by its digits, e.g. 2005-13-01 gives 2005*12+12, the key of 2006-1.
            const qint64 i = rs.cell(r, 0).toLongLong() - first;
            if (i < 0 || i >= count)
                continue;
            // For one lawyer, cases and diary rows pass through HandledBy on the grouped handler
            // text; retainers were already filtered in SQL by 承办人ID.
            if (filter.oneLawyer && table != QStringLiteral("常年法律顾问")
                && !reports::HandledBy(rs.cellText(r, 1), filter.staffName))
                continue;
            for (int c = 2; c < rs.fieldCount(); ++c)
                out[size_t(i)][size_t(c - 2)] += std::llround(rs.cellText(r, c).toDouble() * 10000);
        }
        return out;
    };
    const QString staffWhere = filter.oneLawyer ? QStringLiteral(" AND 承办人ID = ?") : QString();
    // Without a staffId a Null is bound, and 承办人ID = NULL holds for no row.
    const QVariantList staff = filter.oneLawyer ? QVariantList{filter.staffId ? QVariant(*filter.staffId) : QVariant()}
                                                : QVariantList();
    const auto cases = sums(QStringLiteral("受理案件"), QStringLiteral("收款日期"), QStringLiteral("exact_sum(代理费用, 4)"), {}, {});
    const auto retainers = sums(QStringLiteral("常年法律顾问"), QStringLiteral("实收日期"),
                                QStringLiteral("exact_sum(实收顾问费, 4)"), staffWhere, staff);
    const auto diary = sums(QStringLiteral("公务记事"), QStringLiteral("日期"),
                            QStringLiteral("exact_sum(收入, 4), exact_sum(支出, 4)"), {}, {});
    for (size_t i = 0; i < rows.size(); ++i) {
        PeriodRow &p = rows[i];
        // Fees are clamped at zero as in the per-period reference; income and expense keep their
        // sign.
        p.caseFees = std::max<qint64>(cases[i][0], 0);
        p.retainerFees = std::max<qint64>(retainers[i][0], 0);
        p.income = diary[i][0];
        p.expense = diary[i][1];
        p.total = p.caseFees + p.retainerFees + p.income - p.expense;
    }
    return rows;
}

} // namespace

class TstPeriodFill : public QObject {
    Q_OBJECT
private slots:
    void equalsPerPeriodDefinition_data();
    void equalsPerPeriodDefinition();
    void wholeNamesOnly_data();
    void wholeNamesOnly();
    void exactSumsOfLargeAmounts();
    void exactWhateverTheRows_data();
    void exactWhateverTheRows();
    void failureLeavesTableAsItWas();
    void oddDatesCountAsOneGroupedQuery_data();
    void oddDatesCountAsOneGroupedQuery();
};

void TstPeriodFill::equalsPerPeriodDefinition_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("lawyer");
    // Ranges that cut into months and years, so amounts dated before the
    // start day or after the end day still count in their period.
    QTest::newRow("months") << "month" << QDate(2003, 11, 20) << 50 << false;
    QTest::newRow("years") << "year" << QDate(2004, 6, 1) << 4 << false;
    // Half-years are built from months, so a start of 15 March with 40 months begins and ends
    // inside half-years.
    QTest::newRow("half-years from March") << "half" << QDate(2004, 3, 15) << 40 << false;
    QTest::newRow("months past the data") << "month" << QDate(2008, 10, 31) << 6 << false;
    QTest::newRow("one lawyer's months") << "month" << QDate(2004, 1, 1) << 36 << true;
    QTest::newRow("one lawyer's years") << "year" << QDate(2003, 1, 1) << 6 << true;
    // The latin row uses months with the name ZHANG WEI plus a trailing blank, to be matched
    // against handler texts in another case.
    QTest::newRow("a Latin name, months") << "latin" << QDate(2003, 1, 1) << 72 << true;
}

void TstPeriodFill::equalsPerPeriodDefinition()
{
    QFETCH(QString, mode);
    QFETCH(QDate, start);
    QFETCH(int, count);
    QFETCH(bool, lawyer);
    DbFixture db;
    randomFixture(db, 19);
    // Modes half and latin both sum months; only year uses PeriodKind::Year.
    const PeriodKind kind = mode == "year" ? PeriodKind::Year : PeriodKind::Month;
    // Staff 2 is the id the retainer filter compares with 承办人ID.
    const Lawyer who{lawyer, mode == "latin" ? QStringLiteral("ZHANG WEI ") : QStringLiteral("张伟"), 2};
    const auto filter = lawyer ? reports::PeriodFilter::lawyer(who.name, who.staff) : reports::PeriodFilter::firm();

    std::vector<PeriodRow> expected = reference(db, kind, start, count, who);
    // Half-years come from the monthly SumPeriods result through MergeHalfYears and are stored by
    // WriteAnalysisRows; this row runs for the whole firm.
    if (mode == "half") {
        expected = referenceHalfYears(expected);
        reports::WriteAnalysisRows(db.conn(), reports::MergeHalfYears(reports::SumPeriods(db.conn(), kind, start, count)));
    } else {
        reports::FillPeriodRows(db.conn(), kind, start, count, filter);
    }
    const std::vector<PeriodRow> got = storedRows(db);
    QCOMPARE(got.size(), expected.size());
    bool someNonPositive = false;
    for (size_t i = 0; i < got.size(); ++i) {
        // Stored rows must be numbered 1, 2, … in order; storedRows carries 分析ID in the year
        // field.
        QCOMPARE(got[i].year, int(i) + 1); // 分析ID
        QCOMPARE(describe(got[i]), describe(expected[i]));
        someNonPositive = someNonPositive || got[i].caseFees == 0 || got[i].retainerFees == 0;
    }
    if (mode == "month")
        QVERIFY(someNonPositive); // the fixture reaches periods whose fees are not written

    // A second run leaves the same rows.
    if (mode != "half") {
        // A second fill must leave the same first got.size() rows, so it replaces the rows rather
        // than adding to them.
        reports::FillPeriodRows(db.conn(), kind, start, count, filter);
        const std::vector<PeriodRow> again = storedRows(db);
        for (size_t i = 0; i < got.size(); ++i)
            QCOMPARE(describe(again[i]), describe(got[i]));
    }
}

// Per these rows the separators are 、, comma, full-width comma, semicolons, slash and full-width
// blank; a plain blank stays inside a name, and _ and % match only themselves.
void TstPeriodFill::wholeNamesOnly_data()
{
    QTest::addColumn<QVariant>("handler");
    QTest::addColumn<QString>("staff");
    QTest::addColumn<bool>("counts");
    QTest::newRow("as stored") << QVariant("张伟") << "张伟" << true;
    QTest::newRow("trailing blanks") << QVariant("张伟   ") << "张伟" << true;
    QTest::newRow("staff name with a blank") << QVariant("张伟") << " 张伟 " << true;
    QTest::newRow("longer name") << QVariant("张伟明") << "张伟" << false;
    QTest::newRow("shorter name") << QVariant("张伟") << "张伟明" << false;
    QTest::newRow("second of two, 、") << QVariant("李娜、张伟") << "张伟" << true;
    QTest::newRow("full-width comma, blanks") << QVariant("李娜 ， 张伟 ") << "张伟" << true;
    QTest::newRow("comma") << QVariant("李娜,张伟明") << "张伟" << false;
    QTest::newRow("full-width semicolon") << QVariant("李娜；张伟") << "张伟" << true;
    QTest::newRow("semicolon, blanks") << QVariant("李娜 ; 张伟 ") << "张伟" << true;
    QTest::newRow("slash") << QVariant("张伟/李娜") << "张伟" << true;
    QTest::newRow("full-width blank") << QVariant("李娜　张伟") << "张伟" << true;
    QTest::newRow("slash, longer name") << QVariant("李娜/张伟明") << "张伟" << false;
    QTest::newRow("a blank is no separator") << QVariant("李娜 张伟") << "张伟" << false;
    QTest::newRow("Latin name keeps its blank") << QVariant("Li Na；Zhang Wei") << "zhang wei" << true;
    QTest::newRow("half of a Latin name") << QVariant("Li Na；Zhang Wei") << "Wei" << false;
    QTest::newRow("Latin, other case") << QVariant("Li Na、ZHANG wei") << "zhang Wei" << true;
    QTest::newRow("Null") << QVariant() << "张伟" << false;
    QTest::newRow("blank name") << QVariant("、 ,") << " " << false;
    QTest::newRow("wildcards as they stand") << QVariant("张_伟") << "张_伟" << true;
    QTest::newRow("a wildcard matches no other name") << QVariant("张三伟") << "张_伟" << false;
    QTest::newRow("percent") << QVariant("张伟、O'Brien%") << "O'Brien%" << true;
}

void TstPeriodFill::wholeNamesOnly()
{
    QFETCH(QVariant, handler);
    QFETCH(QString, staff);
    QFETCH(bool, counts);
    // The rule itself, and the fill through the database that applies it.
    QCOMPARE(reports::HandledBy(handler.toString(), staff), counts);
    DbFixture db;
    const qint64 client = db.insertClient(QStringLiteral("甲公司"));
    // Only this case of 2005-01-10 and the diary row of 2005-02-10 carry the tested handler; the
    // case of 7 by another handler must never count.
    db.insertCase(client, "案", {{"收款日期", "2005-01-10"}, {"代理费用", 100}, {"承办人", handler}});
    db.insertRow("公务记事", {{"当事人ID", client}, {"日期", "2005-02-10"}, {"收入", 30}, {"支出", 50}, {"承办人", handler}});
    db.insertCase(client, "案", {{"收款日期", "2005-01-11"}, {"代理费用", 7}, {"承办人", "其他人"}});
    const auto rows = reports::SumPeriods(db.conn(), PeriodKind::Month, QDate(2005, 1, 1), 2,
                                          reports::PeriodFilter::lawyer(staff, 99));
    // Expected values in ten-thousandths: 100 gives 1000000, 30 gives 300000, 50 gives 500000, and
    // the February total is 30 − 50 = −20, i.e. −200000.
    QCOMPARE(rows[0].caseFees, counts ? 1000000 : 0);
    QCOMPARE(rows[1].income, counts ? 300000 : 0);
    QCOMPARE(rows[1].expense, counts ? 500000 : 0);
    QCOMPARE(rows[1].total, counts ? -200000 : 0);
}

void TstPeriodFill::exactSumsOfLargeAmounts()
{
    DbFixture db;
    const qint64 client = db.insertClient(QStringLiteral("甲公司"));
    // Amounts of eight and more digits with cents add up exactly; a Null amount
    // adds nothing and a Null date counts nowhere.
    for (const char *day : {"2005-01-03", "2005-01-31 23:59:59", "2005-02-01", "2005-07-15"}) {
        db.insertCase(client, "案", {{"收款日期", day}, {"代理费用", 12345678.91}});
        db.insertRow("公务记事", {{"当事人ID", client}, {"日期", day}, {"收入", 98765432.19}, {"支出", 0.01}});
    }
    db.insertCase(client, "案", {{"收款日期", "2005-01-05"}, {"代理费用", QVariant()}});
    db.insertCase(client, "案", {{"收款日期", QVariant()}, {"代理费用", 5.0}});
    db.insertRow("公务记事", {{"当事人ID", client}, {"日期", "2005-01-09"}, {"收入", QVariant()}, {"支出", 50}});

    // January counts its rows of the 3rd and 31st though the range starts on the 20th: fees 2 ×
    // 12345678.91 = 24691357.82, income 2 × 98765432.19 = 197530864.38, expense 0.01 + 0.01 + 50 =
    // 50.02, total 222222172.18.
    const auto months = reports::SumPeriods(db.conn(), PeriodKind::Month, QDate(2005, 1, 20), 12);
    QCOMPARE(months[0].label, QStringLiteral("2005-1"));
    QCOMPARE(reports::MoneyText(months[0].caseFees), QStringLiteral("24691357.82"));
    QCOMPARE(reports::MoneyText(months[0].income), QStringLiteral("197530864.38"));
    QCOMPARE(reports::MoneyText(months[0].expense), QStringLiteral("50.02"));
    QCOMPARE(reports::MoneyText(months[0].total), QStringLiteral("222222172.18"));
    // The first half adds February's rows to January: fees 3 × 12345678.91 = 37037036.73; July
    // alone gives 12345678.91 + 98765432.19 − 0.01 = 111111111.09.
    const auto halves = reports::MergeHalfYears(months);
    QCOMPARE(halves.size(), size_t(2));
    QCOMPARE(halves[0].label, QStringLiteral("2005年1-6月"));
    QCOMPARE(reports::MoneyText(halves[0].caseFees), QStringLiteral("37037036.73"));
    QCOMPARE(reports::MoneyText(halves[0].total), QStringLiteral("333333283.27"));
    QCOMPARE(halves[1].label, QStringLiteral("2005年7-12月"));
    QCOMPARE(reports::MoneyText(halves[1].total), QStringLiteral("111111111.09"));

    reports::WriteAnalysisRows(db.conn(), halves);
    // The stored 合计 of the first half-year must equal the literal as a double.
    QCOMPARE(db.conn().scalar("SELECT 合计 FROM 收支分析 WHERE 分析ID = 1").toDouble(), 333333283.27);
}

void TstPeriodFill::exactWhateverTheRows_data()
{
    QTest::addColumn<QVariantList>("amounts"); // amount, times, amount, times ...
    QTest::addColumn<QString>("sum");          // of each source's amounts
    QTest::addColumn<QString>("expense");      // 0.01 an item
    // total is the three equal source sums less the expense, e.g. 13 × 4999999999999.99 =
    // 64999999999999.87, three times that less 0.13 gives 194999999999999.48.
    QTest::addColumn<QString>("total");
    // Past what a 64-bit count of ten-thousandths holds.
    QTest::newRow("2,000 of the largest amount")
        << QVariantList{9999999999999.99, 2000} << "19999999999999980" << "20" << "59999999999999920";
    // round(x * 10000) in floating point counts each of these 0.0004 too much.
    QTest::newRow("a cent that rounding each row loses")
        << QVariantList{4999999999999.99, 13} << "64999999999999.87" << "0.13" << "194999999999999.48";
    // A floating-point sum of these in this order gives 40000000000000.02.
    QTest::newRow("a cent that a floating-point sum loses")
        << QVariantList{9999999999999.99, 4, 0.01, 8} << "40000000000000.04" << "0.12" << "120000000000000";
    // Four decimals below 10^11 yuan, where a REAL holds them; cents above.
    QTest::newRow("ten-thousandths, then cents")
        << QVariantList{12345678901.2345, 3, 0.0001, 1} << "37037036703.7036" << "0.04" << "111111110111.07";
}

void TstPeriodFill::exactWhateverTheRows()
{
    QFETCH(QVariantList, amounts);
    QFETCH(QString, sum);
    QFETCH(QString, expense);
    QFETCH(QString, total);
    DbFixture db;
    const qint64 client = db.insertClient(QStringLiteral("甲公司"));
    const qint64 staff = db.insertStaff(QStringLiteral("张伟"), QVariant());
    {
        // Each amount a case fee, a retainer fee and a diary income of March 2005.
        db::Transaction tx(db.conn());
        // amounts is read in pairs, an amount at i and its repeat count at i + 1; each repeat
        // inserts one case, one retainer and one diary row in March.
        for (int i = 0; i + 1 < amounts.size(); i += 2) {
            for (int n = 0; n < amounts[i + 1].toInt(); ++n) {
                db.insertCase(client, "案", {{"收款日期", "2005-03-09"}, {"代理费用", amounts[i]}, {"承办人", "张伟"}});
                db.insertRow("常年法律顾问", {{"当事人ID", client}, {"实收日期", "2005-03-10"},
                                             {"实收顾问费", amounts[i]}, {"承办人ID", staff}});
                db.insertRow("公务记事", {{"当事人ID", client}, {"日期", "2005-03-11 10:00:00"}, {"收入", amounts[i]},
                                         {"支出", 0.01}, {"承办人", "张伟"}});
            }
        }
        // Large refunds in April.
        for (int n = 0; n < 2; ++n)
            db.insertRow("公务记事", {{"当事人ID", client}, {"日期", "2005-04-02"}, {"收入", -4999999999999.99},
                                     {"承办人", "张伟"}});
        tx.commit();
    }
    // Order follows figures(): case fees, income, expense, retainer fees, total; three of them
    // equal sum because each amount went into all three sources.
    const QStringList expected{sum, sum, expense, sum, total};
    auto figures = [](const PeriodRow &r) {
        return QStringList{reports::MoneyText(r.caseFees), reports::MoneyText(r.income), reports::MoneyText(r.expense),
                           reports::MoneyText(r.retainerFees), reports::MoneyText(r.total)};
    };
    // 收支分析 keeps the nearest REAL of each figure, and the list shows the
    // figure itself wherever a REAL holds it to the cent.
    auto checkStored = [&](const QStringList &want, int id) {
        db::Recordset rs;
        rs.Open(db::SqlQuery("SELECT * FROM 收支分析 WHERE 分析ID = ?", {id}), db.conn());
        QCOMPARE(rs.rowCount(), 1);
        // Columns 2 to 6 are compared as doubles; only the case fee column is also compared as
        // text.
        for (int c = 2; c < 7; ++c)
            QCOMPARE(rs.cell(0, c).toDouble(), want[c - 2].toDouble());
        QCOMPARE(rs.cellText(0, 2), want[0]);
    };

    const auto firm = reports::FillPeriodRows(db.conn(), PeriodKind::Month, QDate(2005, 3, 1), 2);
    QCOMPARE(figures(firm[0]), expected);
    checkStored(expected, 1);
    // April holds only the two refunds: 2 × −4999999999999.99 = −9999999999999.98, with no fees.
    const QStringList april{"0", "-9999999999999.98", "0", "0", "-9999999999999.98"};
    QCOMPARE(figures(firm[1]), april);
    checkStored(april, 2);
    QCOMPARE(db.conn().scalar("SELECT 合计 FROM 收支分析 WHERE 分析ID = 2").toString(), april[4]);

    // Every row names 张伟 or carries his staff id, so the lawyer filter must give the firm's
    // figures.
    const auto lawyer = reports::FillPeriodRows(db.conn(), PeriodKind::Month, QDate(2005, 3, 1), 2,
                                                reports::PeriodFilter::lawyer(QStringLiteral("张伟"), staff));
    QCOMPARE(figures(lawyer[0]), expected);
    QCOMPARE(figures(lawyer[1]), april);
    // The lawyer fill rewrote 收支分析, so row 1 is checked again.
    checkStored(expected, 1);

    // The test expects one result per member in LoadStaff order, so the fixture's staff is found
    // at its index and stored at 分析ID index + 1.
    const auto members = performance::LoadStaff(db.conn());
    const auto ranked = performance::FillLawyerTotals(db.conn(), members, QDate(2005, 3, 1), QDate(2005, 3, 31));
    const auto it = std::find_if(members.begin(), members.end(), [&](const auto &m) { return m.id == staff; });
    QVERIFY(it != members.end());
    const int at = int(it - members.begin());
    QCOMPARE(figures(ranked[size_t(at)]), expected);
    checkStored(expected, at + 1);
}

void TstPeriodFill::failureLeavesTableAsItWas()
{
    DbFixture db;
    const qint64 client = db.insertClient(QStringLiteral("甲公司"));
    db.insertCase(client, "案", {{"收款日期", "2005-03-01"}, {"代理费用", 100}});
    // A year fill of 2004 and 2005 stores two rows; the fee of 100 falls in 2005.
    reports::FillPeriodRows(db.conn(), PeriodKind::Year, QDate(2004, 1, 1), 2);
    const QString before = describe(storedRows(db).back());
    // The third row of the next fill is refused by the engine, as a full disk would.
    db.conn().execute("CREATE TRIGGER refuse BEFORE INSERT ON 收支分析 WHEN NEW.分析ID = 3 "
                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // The monthly fill of 12 rows must throw the DbError carrying the trigger's message, and the
    // table must still hold the two year rows unchanged.
    bool threw = false;
    try {
        reports::FillPeriodRows(db.conn(), PeriodKind::Month, QDate(2005, 1, 1), 12);
    } catch (const db::DbError &e) {
        threw = true;
        QVERIFY2(e.description().contains("disk full"), qPrintable(e.description()));
    }
    QVERIFY(threw);
    const auto after = storedRows(db);
    QCOMPARE(after.size(), size_t(2));
    QCOMPARE(describe(after.back()), before);
}

void TstPeriodFill::oddDatesCountAsOneGroupedQuery_data()
{
    QTest::addColumn<bool>("years");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("lawyer");
    QTest::newRow("months around the odd dates") << false << QDate(2004, 11, 20) << 16 << false;
    QTest::newRow("years") << true << QDate(2004, 6, 1) << 3 << false;
    QTest::newRow("one month") << false << QDate(2005, 9, 1) << 1 << false;
    QTest::newRow("one lawyer's months") << false << QDate(2004, 12, 1) << 14 << true;
    QTest::newRow("one lawyer's years") << true << QDate(2005, 1, 1) << 2 << true;
    QTest::newRow("one lawyer's months, no 承办人 index") << false << QDate(2004, 12, 1) << 14 << true;
    // Years 999 to 2008 start from a three-digit year, which startText pads to 0999.
    QTest::newRow("years from 999") << true << QDate(999, 1, 1) << 1010 << false;
    // Five months from October 9999 reach keys past the year 9999, whose start text becomes
    // 9999-99.
    QTest::newRow("months past the year 9999") << false << QDate(9999, 10, 1) << 5 << false;
    QTest::newRow("years past the year 9999") << true << QDate(9998, 1, 1) << 4 << false;
}

// Each period summed by a range of its own gives what one query grouped over
// the whole range gives, whatever the stored texts: the same rows in the same
// periods, to the ten-thousandth.
void TstPeriodFill::oddDatesCountAsOneGroupedQuery()
{
    QFETCH(bool, years);
    QFETCH(QDate, start);
    QFETCH(int, count);
    QFETCH(bool, lawyer);
    DbFixture db;
    oddDatesFixture(db);
    // A file the upgrade could not write lacks the index; the sums stay the same.
    if (QString::fromUtf8(QTest::currentDataTag()).contains(QStringLiteral("no 承办人 index")))
        db.conn().execute(db::SqlQuery(QStringLiteral("DROP INDEX ix_公务记事_承办人_日期_收入_支出")));
    const PeriodKind kind = years ? PeriodKind::Year : PeriodKind::Month;
    // Staff id 1 and the name 张伟 select both the retainers of staff 1 and the handler texts naming
    // 张伟.
    const auto filter = lawyer ? reports::PeriodFilter::lawyer(QStringLiteral("张伟"), 1) : reports::PeriodFilter::firm();
    const std::vector<PeriodRow> expected = groupedOverRange(db, kind, start, count, filter);
    const std::vector<PeriodRow> got = reports::SumPeriods(db.conn(), kind, start, count, filter);
    QCOMPARE(got.size(), expected.size());
    bool someRow = false;
    for (size_t i = 0; i < got.size(); ++i) {
        QCOMPARE(describe(got[i]), describe(expected[i]));
        // At least one period must have income, so the comparison is not made between empty rows
        // only.
        someRow = someRow || got[i].income != 0;
    }
    QVERIFY(someRow);
}

LAWYER_TEST_MAIN(TstPeriodFill)
#include "tst_period_fill.moc"
