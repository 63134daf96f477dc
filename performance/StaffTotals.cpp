/*
 * Loads the firm's staff from 事务所名录 as name and 职员ID entries, passes them through a combo box's
 * item texts and item data, and sums each entry's case fees, retainer fees, diary income and diary
 * expense over a date range. SumStaffTotals makes three grouped queries: case and diary rows are
 * matched to members by the names in their 承办人 text, and retainer rows by 承办人ID. FillLawyerTotals
 * runs those sums and writes the rows inside one transaction.
 */
#include "performance/StaffTotals.h"

#include "common/ListColumns.h"
#include "common/ListOrder.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"
#include "common/HandlerNames.h"

#include <QComboBox>
#include <QHash>
#include <algorithm>

namespace performance {

std::vector<StaffEntry> LoadStaff(db::Connection &conn)
{
    std::vector<StaffEntry> staff;
    db::Recordset rs;
    rs.Open(EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("职员ID, 姓名"), QStringLiteral("职员ID")), conn);
    const int id = FieldPosition(rs, QStringLiteral("职员ID"));
    const int name = FieldPosition(rs, QStringLiteral("姓名"));
    staff.reserve(size_t(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QVariant text = rs.cell(r, name);
        // A row with a Null 姓名 is skipped, so the list can be shorter than the recordset.
        if (!text.isNull())
            staff.push_back({text.toString(), rs.cell(r, id).toLongLong()});
    }
    rs.Close();
    return staff;
}

void FillStaffBox(QComboBox *box, const std::vector<StaffEntry> &staff)
{
    for (const StaffEntry &s : staff)
        box->addItem(s.name, s.id);
}

std::vector<StaffEntry> StaffOfBox(const QComboBox *box)
{
    std::vector<StaffEntry> staff;
    staff.reserve(size_t(box->count()));
    for (int i = 0; i < box->count(); ++i)
        staff.push_back({box->itemText(i), box->itemData(i).toLongLong()});
    return staff;
}

std::vector<reports::PeriodRow> SumStaffTotals(db::Connection &conn, const std::vector<StaffEntry> &staff,
                                               const QDate &first, const QDate &last,
                                               const std::function<void(int, int)> &progress)
{
    std::vector<reports::PeriodRow> rows(staff.size());
    // Where a matched name or an id posts: a name to the first entry of that
    // name, an id to its own entry.
    QHash<QString, size_t> byName;
    QHash<qint64, std::vector<size_t>> byId;
    for (size_t i = 0; i < staff.size(); ++i) {
        rows[i].label = staff[i].name;
        const QString key = reports::NameKey(staff[i].name);
        // An empty name key is never indexed, so that member gets no case or diary sums.
        if (!key.isEmpty() && !byName.contains(key))
            byName.insert(key, i);
        byId[staff[i].id].push_back(i);
    }
    auto step = [&](int done) {
        if (progress)
            progress(done, 3);
    };
    // The entries a 承办人 text names, each once.
    auto named = [&](const QVariant &handler) {
        std::vector<size_t> hits;
        if (handler.isNull())
            return hits;
        // A key that matches an entry already hit is not added again, so a text naming one member
        // twice adds its sum once.
        for (const QString &key : reports::HandlerNameKeys(handler.toString())) {
            const auto it = byName.constFind(key);
            if (it != byName.constEnd() && std::find(hits.begin(), hits.end(), *it) == hits.end())
                hits.push_back(*it);
        }
        return hits;
    };

    std::vector<reports::Amount> caseSums(staff.size());
    for (const reports::ColumnSums &g :
         reports::SumByColumn(conn, reports::SourceTable::Cases, QStringLiteral("承办人"), first, last))
        for (size_t i : named(g.value))
            caseSums[i] += g.sums[0];
    // A negative case sum shows as 0 (a member at -300 gets 0). Retainer and diary sums keep their
    // sign.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].caseFees = std::max(caseSums[i], reports::Amount());
    step(1);

    for (const reports::ColumnSums &g :
         reports::SumByColumn(conn, reports::SourceTable::Retainers, QStringLiteral("承办人ID"), first, last)) {
        // A Null 承办人ID counts for nobody.
        if (g.value.isNull())
            continue;
        const auto it = byId.constFind(g.value.toLongLong());
        if (it == byId.constEnd())
            continue; // no staff member of that number: counts for nobody
        for (size_t i : *it)
            rows[i].retainerFees += g.sums[0];
    }
    step(2);

    for (const reports::ColumnSums &g :
         reports::SumByColumn(conn, reports::SourceTable::Diary, QStringLiteral("承办人"), first, last)) {
        for (size_t i : named(g.value)) {
            rows[i].income += g.sums[0];
            rows[i].expense += g.sums[1];
        }
    }
    step(3);

    for (reports::PeriodRow &r : rows)
        r.total = r.caseFees + r.retainerFees + r.income - r.expense;
    return rows;
}

std::vector<reports::PeriodRow> FillLawyerTotals(db::Connection &conn, const std::vector<StaffEntry> &staff,
                                                 const QDate &first, const QDate &last,
                                                 const std::function<void(int, int)> &progress)
{
    // Commit comes last, so a throw from the sums or the write leaves 收支分析 uncommitted.
    db::Transaction tx(conn);
    std::vector<reports::PeriodRow> rows = SumStaffTotals(conn, staff, first, last, progress);
    reports::WriteAnalysisRows(conn, rows);
    tx.commit();
    return rows;
}

} // namespace performance
