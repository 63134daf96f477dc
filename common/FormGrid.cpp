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

FormGrid &FormGrid::column(int column, const QList<FormCell> &cells, int firstRow)
{
    int row = firstRow;
    for (const FormCell &cell : cells) {
        add(row, column, cell);
        row += std::max(1, cell.rowSpan);
    }
    return *this;
}

FormGrid &FormGrid::row(int row, const QList<FormCell> &cells, int firstColumn)
{
    int column = firstColumn;
    for (const FormCell &cell : cells) {
        add(row, column, cell);
        column += std::max(1, cell.columnSpan);
    }
    return *this;
}

QLabel *FormGrid::add(int row, int column, const FormCell &cell)
{
    if (!cell.box)
        return nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(cell.box)) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(kComboMinimumChars);
    }
    const int rows = std::max(1, cell.rowSpan);
    const int spanned = std::max(1, cell.columnSpan);
    if (cell.caption.isEmpty()) {
        m_grid->addWidget(cell.box, row, 2 * column, rows, 2 * spanned);
        return nullptr;
    }
    QLabel *caption = MakeCaption(m_frame, cell.caption, cell.box);
    if (!cell.captionName.isEmpty())
        caption->setObjectName(cell.captionName);
    // A caption beside a box of several rows stays level with the box's first line.
    m_grid->addWidget(caption, row, 2 * column, rows, 1, rows > 1 ? Qt::AlignTop : Qt::Alignment());
    m_grid->addWidget(cell.box, row, 2 * column + 1, rows, 2 * spanned - 1);
    return caption;
}
