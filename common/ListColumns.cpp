/*
 * Resolves a list's ListColumn rows to column positions and applies them to a grid. resolve looks
 * each name up through a finder (a recordset's field index, or a case-insensitive search of column
 * names) and keeps each row with its position, logging and throwing UnknownColumn at the first
 * missing name. The apply and totals methods then walk those pairs and skip a position at or
 * beyond the grid's column count.
 */
#include "common/ListColumns.h"

#include "common/MoneyTotal.h"
#include "common/RecordErrors.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"

#include <cmath>

namespace {

[[noreturn]] void unknownColumn(const QString &what)
{
    qCritical("%s", qPrintable(what));
    throw record::UnknownColumn(what.toStdString());
}

} // namespace

template <class Find>
void ListLayout::resolve(const QString &window, const QList<ListColumn> &rows, Find find)
{
    m_rows.reserve(size_t(rows.size()));
    for (const ListColumn &row : rows) {
        const int at = find(row.name());
        if (at < 0)
            unknownColumn(QStringLiteral("%1: the list's column %2 is not in the list").arg(window, row.name()));
        m_rows.emplace_back(row, at);
    }
}

ListLayout::ListLayout(const QString &window, const QList<ListColumn> &rows, const db::Recordset &rs)
{
    resolve(window, rows, [&rs](const QString &name) { return rs.fieldIndex(name); });
}

ListLayout::ListLayout(const QString &window, const QList<ListColumn> &rows, const QStringList &columns)
{
    resolve(window, rows, [&columns](const QString &name) {
        for (qsizetype c = 0; c < columns.size(); ++c)
            if (columns[c].compare(name, Qt::CaseInsensitive) == 0)
                return int(c);
        return -1;
    });
}

int FieldPosition(const db::Recordset &rs, const QString &name)
{
    const int at = rs.fieldIndex(name);
    if (at < 0)
        unknownColumn(QStringLiteral("the query holds no field %1").arg(name));
    return at;
}

int ListLayout::position(const QString &name) const
{
    for (const auto &[row, at] : m_rows)
        if (row.m_name.compare(name, Qt::CaseInsensitive) == 0)
            return at;
    return -1;
}

void ListLayout::applyWidths(ui::TextGrid &grid) const
{
    applyWidths(grid, ui::pixelsToTwipsX(grid.width()));
}

void ListLayout::applyWidths(ui::TextGrid &grid, double listTwips) const
{
    for (const auto &[row, at] : m_rows)
        if (row.m_width && at < grid.Cols())
            grid.setColWidthTwips(at, std::round(listTwips * *row.m_width));
}

void ListLayout::applyHeaders(ui::TextGrid &grid) const
{
    for (const auto &[row, at] : m_rows)
        if (!row.m_header.isEmpty() && at < grid.Cols() && (!row.m_headerWithRecords || grid.Rows() > 1))
            grid.setTextMatrix(0, at, row.m_header);
}

void ListLayout::applyRules(ui::TextGrid &grid) const
{
    for (const auto &[row, at] : m_rows)
        if (row.m_rule != ListColumn::Rule::AsStored && at < grid.Cols())
            grid.setColumnRule(at, row.m_rule);
}

std::vector<int> ListLayout::printTabs() const
{
    std::vector<int> tabs;
    for (const auto &[row, at] : m_rows) {
        if (row.m_printTab < 0)
            continue;
        // Positions without a print tab are filled with the default 14 × position, so the vector
        // can be indexed by position up to the highest one given; a tab only at position 2 gives
        // {0, 14, that tab}.
        while (int(tabs.size()) <= at)
            tabs.push_back(14 * int(tabs.size()));
        tabs[size_t(at)] = row.m_printTab;
    }
    return tabs;
}

QList<QPair<int, QString>> ListLayout::totals(const ui::TextGrid &grid, const db::Recordset *rows) const
{
    QList<QPair<int, QString>> panels;
    for (const auto &[row, at] : m_rows)
        if (row.m_totalPanel > 0 && at < grid.Cols())
            panels << qMakePair(row.m_totalPanel, row.m_totalCaption + MoneyTotal::ofColumn(grid, at, rows).text()
                                                      + QStringLiteral(" 元"));
    return panels;
}
