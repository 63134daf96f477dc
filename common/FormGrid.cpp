#include "common/FormGrid.h"

#include "common/FormControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>

namespace {

// A combo box asks for the width of its longest entry; a list of thousands of
// clients must neither widen the frame nor be measured entry by entry.
constexpr int kComboMinimumChars = 6;

} // namespace

FormGrid::FormGrid(QWidget *frame, int columns)
    : m_frame(frame), m_grid(new QGridLayout(frame)), m_columns(columns)
{
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(2 * c + 1, 1);
}

FormGrid &FormGrid::setWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size() && c < m_columns; ++c)
        m_grid->setColumnStretch(2 * c + 1, widths.at(c));
    return *this;
}

FormGrid &FormGrid::setRowStretch(int row, int stretch)
{
    if (!m_rowsStretch)
        m_grid->setRowStretch(m_rows, 0);
    m_rowsStretch = true;
    m_grid->setRowStretch(row, stretch);
    return *this;
}

QLabel *FormGrid::add(int row, int column, const FormCell &cell)
{
    if (!cell.box)
        return nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(cell.box))
        SizeComboByCharacters(combo, kComboMinimumChars);
    const int rows = std::max(1, cell.rowSpan);
    const int spanned = std::max(1, cell.columnSpan);
    // Spare height goes below the last row, so the rows stay together at the top.
    if (row + rows > m_rows) {
        if (!m_rowsStretch)
            m_grid->setRowStretch(m_rows, 0);
        m_rows = row + rows;
        if (!m_rowsStretch)
            m_grid->setRowStretch(m_rows, 1);
    }
    // A box of several lines over several rows (a remarks box) takes the height
    // of its rows rather than the lines it would ask for; its caption stays
    // level with its first line.
    const bool tall = rows > 1 && (cell.box->sizePolicy().verticalPolicy() & QSizePolicy::GrowFlag);
    if (tall) {
        QSizePolicy policy = cell.box->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Ignored);
        cell.box->setSizePolicy(policy);
        cell.box->setMinimumHeight(std::max(cell.box->minimumHeight(), cell.box->fontMetrics().lineSpacing() * 2 + 8));
    }
    if (cell.caption.isEmpty()) {
        m_grid->addWidget(cell.box, row, 2 * column, rows, 2 * spanned);
        return nullptr;
    }
    QLabel *caption = MakeCaption(m_frame, cell.caption, cell.box);
    if (!cell.captionName.isEmpty())
        caption->setObjectName(cell.captionName);
    m_grid->addWidget(caption, row, 2 * column, rows, 1, tall ? Qt::AlignTop : Qt::Alignment());
    m_grid->addWidget(cell.box, row, 2 * column + 1, rows, 2 * spanned - 1);
    return caption;
}
