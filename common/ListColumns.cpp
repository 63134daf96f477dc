#include "common/ListColumns.h"

#include "common/MoneyTotal.h"
#include "common/RecordErrors.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"

#include <cmath>

ListLayout::ListLayout(const QString &window, const QList<ListColumn> &rows, const db::Recordset &rs)
{
    m_rows.reserve(size_t(rows.size()));
    for (const ListColumn &row : rows) {
        const int at = rs.fieldIndex(row.name());
        if (at < 0) {
            const QString what =
                QStringLiteral("%1: the list's column %2 is not in the list").arg(window, row.name());
            qCritical("%s", qPrintable(what));
            throw record::UnknownColumn(what.toStdString());
        }
        m_rows.emplace_back(row, at);
    }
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
    const double gridTw = ui::pixelsToTwipsX(grid.width());
    for (const auto &[row, at] : m_rows)
        if (row.m_width && at < grid.Cols())
            grid.setColWidthTwips(at, std::round(gridTw * *row.m_width));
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

QList<QPair<int, QString>> ListLayout::totals(const ui::TextGrid &grid, const db::Recordset *rows) const
{
    QList<QPair<int, QString>> panels;
    for (const auto &[row, at] : m_rows)
        if (row.m_totalPanel > 0 && at < grid.Cols())
            panels << qMakePair(row.m_totalPanel, row.m_totalCaption + MoneyTotal::ofColumn(grid, at, rows).text()
                                                      + QStringLiteral(" 元"));
    return panels;
}
