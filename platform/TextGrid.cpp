#include "platform/TextGrid.h"

#include "platform/Dates.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <stdexcept>

namespace ui {

// Flat row-major store of strings: tens of thousands of rows bind without a
// QVariant or an item object per cell.
class TextGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex &idx, int role) const override
    {
        if (!idx.isValid())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return cell(idx.row(), idx.column());
        case Qt::FontRole:
            if (idx.row() == 0) {
                QFont f; // only the weight is set: the view's font supplies the rest
                f.setBold(true);
                return f;
            }
            break;
        case Qt::BackgroundRole:
            if (idx.row() == 0)
                return QColor(224, 224, 224);
            break;
        case Qt::TextAlignmentRole:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            break;
        }
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex &idx) const override
    {
        return idx.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    const QString &cell(int r, int c) const { return m_cells[size_t(r) * size_t(m_cols) + size_t(c)]; }
    QString &cellRef(int r, int c) { return m_cells[size_t(r) * size_t(m_cols) + size_t(c)]; }

    void replaceAll(int rows, int cols, std::vector<QString> &&cells)
    {
        beginResetModel();
        m_rows = rows;
        m_cols = cols;
        m_cells = std::move(cells);
        endResetModel();
    }

    void setCell(int r, int c, const QString &t)
    {
        cellRef(r, c) = t;
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }

    void resizeRows(int rows)
    {
        if (rows > m_rows) {
            beginInsertRows(QModelIndex(), m_rows, rows - 1);
            m_cells.resize(size_t(rows) * size_t(m_cols));
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows(QModelIndex(), rows, m_rows - 1);
            m_cells.resize(size_t(rows) * size_t(m_cols));
            m_rows = rows;
            endRemoveRows();
        }
    }

    void resizeCols(int cols)
    {
        if (cols == m_cols)
            return;
        std::vector<QString> next(size_t(m_rows) * size_t(cols));
        const int keep = std::min(cols, m_cols);
        for (int r = 0; r < m_rows; ++r)
            for (int c = 0; c < keep; ++c)
                next[size_t(r) * size_t(cols) + size_t(c)] = std::move(cellRef(r, c));
        if (cols > m_cols) {
            beginInsertColumns(QModelIndex(), m_cols, cols - 1);
            m_cells = std::move(next);
            m_cols = cols;
            endInsertColumns();
        } else {
            beginRemoveColumns(QModelIndex(), cols, m_cols - 1);
            m_cells = std::move(next);
            m_cols = cols;
            endRemoveColumns();
        }
    }

    // Reorders data rows: row 1 + i takes the old row 1 + order[i].
    void permuteDataRows(const std::vector<int> &order)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<QString> next(m_cells.size());
        for (int c = 0; c < m_cols; ++c)
            next[size_t(c)] = std::move(cellRef(0, c));
        for (size_t i = 0; i < order.size(); ++i)
            for (int c = 0; c < m_cols; ++c)
                next[(i + 1) * size_t(m_cols) + size_t(c)] = std::move(cellRef(order[i] + 1, c));
        m_cells = std::move(next);
        // Persistent indexes (the current cell) keep their row numbers, as the
        // current row of the grid does.
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    int m_rows = 1;
    int m_cols = 0;
    std::vector<QString> m_cells;
};

TextGrid::TextGrid(QWidget *parent)
    : QTableView(parent), m_model(new TextGridModel(this)), m_headerRow(new QTableView(this))
{
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setSortingEnabled(false);

    m_headerRow->setObjectName(QStringLiteral("HeaderRow"));
    m_headerRow->setModel(m_model);
    m_headerRow->horizontalHeader()->hide();
    m_headerRow->verticalHeader()->hide();
    m_headerRow->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_headerRow->setFocusPolicy(Qt::NoFocus);
    m_headerRow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_headerRow->setSelectionMode(QAbstractItemView::NoSelection);
    m_headerRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headerRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_headerRow->setFrameShape(QFrame::NoFrame);
    m_headerRow->setWordWrap(false);
    m_headerRow->viewport()->installEventFilter(this);

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col, int, int size) { m_headerRow->setColumnWidth(col, size); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_headerRow->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TextGrid::syncHeaderRow);
    connect(m_model, &QAbstractItemModel::columnsInserted, this, &TextGrid::syncHeaderRow);
    connect(m_model, &QAbstractItemModel::columnsRemoved, this, &TextGrid::syncHeaderRow);

    updateRowHeight();
    syncHeaderRow();
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        if (i.isValid() && i.row() > 0)
            emit Click();
    });
}

TextGrid::~TextGrid() = default;

void TextGrid::updateRowHeight()
{
    const int h = fontMetrics().height() + 6;
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(h);
    m_headerRow->setFont(font());
    m_headerRow->verticalHeader()->setMinimumSectionSize(1);
    m_headerRow->verticalHeader()->setDefaultSectionSize(h);
    updateGeometries();
}

void TextGrid::syncHeaderRow()
{
    setRowHidden(0, true);
    for (int c = 0; c < Cols(); ++c) {
        m_headerRow->setColumnHidden(c, isColumnHidden(c));
        m_headerRow->setColumnWidth(c, columnWidth(c));
    }
    m_headerRow->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void TextGrid::updateGeometries()
{
    const int h = verticalHeader()->defaultSectionSize();
    if (viewportMargins().top() != h)
        setViewportMargins(0, h, 0, 0);
    QTableView::updateGeometries();
    const QRect vp = viewport()->geometry();
    m_headerRow->setGeometry(vp.left(), vp.top() - h, vp.width(), h);
}

bool TextGrid::eventFilter(QObject *obj, QEvent *e)
{
    if (obj != m_headerRow->viewport())
        return QTableView::eventFilter(obj, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        const QModelIndex i = m_headerRow->indexAt(me->position().toPoint());
        m_headerPressCol = -1;
        if (me->button() == Qt::LeftButton && i.isValid() && i.row() == 0)
            headerPressed(i.column());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(e);
        const QModelIndex i = m_headerRow->indexAt(me->position().toPoint());
        if (m_headerPressCol >= 0 && i.isValid() && i.row() == 0 && i.column() == m_headerPressCol)
            emit Click();
        m_headerPressCol = -1;
        return true;
    }
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
            emit DblClick();
        return true;
    case QEvent::Wheel:
        // Scroll the grid, never the strip.
        QCoreApplication::sendEvent(viewport(), e);
        return true;
    case QEvent::MouseMove:
        return true;
    default:
        return false;
    }
}

// A header cell selects its whole column and makes row 1 current.
void TextGrid::headerPressed(int col)
{
    m_headerPressCol = col;
    if (Rows() > 1) {
        selectionModel()->setCurrentIndex(m_model->index(1, col), QItemSelectionModel::NoUpdate);
        selectionModel()->select(QItemSelection(m_model->index(1, col), m_model->index(Rows() - 1, col)),
                                 QItemSelectionModel::ClearAndSelect);
    } else {
        selectionModel()->setCurrentIndex(m_model->index(0, col), QItemSelectionModel::Clear);
    }
    setFocus(Qt::MouseFocusReason);
}

void TextGrid::changeEvent(QEvent *e)
{
    QTableView::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        updateRowHeight();
}

void TextGrid::afterReset()
{
    m_colTwips = QVector<double>(m_model->columnCount(), -1.0);
    setCurrentCell(m_model->rowCount() > 1 ? 1 : 0, 0);
    clearSelection();
}

void TextGrid::bindRecordset(const db::Recordset &rs)
{
    const int cols = rs.fieldCount();
    const int dataRows = rs.rowCount();
    std::vector<QString> cells(size_t(dataRows + 1) * size_t(cols));
    for (int c = 0; c < cols; ++c)
        cells[size_t(c)] = rs.fieldName(c);
    for (int r = 0; r < dataRows; ++r)
        for (int c = 0; c < cols; ++c)
            cells[size_t(r + 1) * size_t(cols) + size_t(c)] = rs.cellText(r, c);
    m_model->replaceAll(dataRows + 1, cols, std::move(cells));
    afterReset();
}

void TextGrid::setData(const QStringList &headers, const QVector<QStringList> &rows)
{
    const int cols = int(headers.size());
    std::vector<QString> cells(size_t(rows.size() + 1) * size_t(cols));
    for (int c = 0; c < cols; ++c)
        cells[size_t(c)] = headers.at(c);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < cols && c < rows.at(r).size(); ++c)
            cells[size_t(r + 1) * size_t(cols) + size_t(c)] = rows.at(r).at(c);
    m_model->replaceAll(int(rows.size()) + 1, cols, std::move(cells));
    afterReset();
}

int TextGrid::Rows() const { return m_model->rowCount(); }
int TextGrid::Cols() const { return m_model->columnCount(); }

void TextGrid::setRows(int rows)
{
    const int row = Row(), col = Col();
    m_model->resizeRows(std::max(1, rows));
    if (!currentIndex().isValid())
        setCurrentCell(std::min(row, Rows() - 1), col);
}

void TextGrid::setCols(int cols)
{
    cols = std::max(0, cols);
    m_model->resizeCols(cols);
    m_colTwips.resize(cols, -1.0);
    if (!currentIndex().isValid())
        setCurrentCell(Rows() > 1 ? 1 : 0, 0);
}

void TextGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        throw std::out_of_range("grid cell out of range");
}

QString TextGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    return m_model->cell(row, col);
}

void TextGrid::setTextMatrix(int row, int col, const QString &text)
{
    checkCell(row, col);
    m_model->setCell(row, col, text);
}

void TextGrid::setColWidthTwips(int col, double twips)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("grid column out of range");
    m_colTwips[col] = twips;
    const int px = twipsToPixelsX(twips);
    if (px <= 0) {
        setColumnHidden(col, true);
    } else {
        setColumnHidden(col, false);
        setColumnWidth(col, px);
    }
    m_headerRow->setColumnHidden(col, px <= 0);
}

double TextGrid::colWidthTwips(int col) const
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("grid column out of range");
    if (m_colTwips[col] >= 0)
        return m_colTwips[col];
    return pixelsToTwipsX(columnWidth(col));
}

int TextGrid::Row() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : 0;
}

int TextGrid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void TextGrid::setRow(int row)
{
    checkCell(row, Cols() > 0 ? Col() : 0);
    setCurrentCell(row, Col());
}

void TextGrid::setCol(int col)
{
    checkCell(Row(), col);
    setCurrentCell(Row(), col);
}

QString TextGrid::text() const
{
    return Cols() > 0 ? m_model->cell(Row(), Col()) : QString();
}

void TextGrid::setCurrentCell(int row, int col)
{
    const QModelIndex i = m_model->index(row, col);
    if (!i.isValid())
        return;
    selectionModel()->setCurrentIndex(i, row > 0 ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                                                 : QItemSelectionModel::NoUpdate);
}

void TextGrid::sortGeneric(bool descending)
{
    const int col = Col();
    const int n = Rows() - 1;
    if (n < 2 || col < 0 || col >= Cols())
        return;

    struct Key {
        bool numeric;
        double number;
        QCollatorSortKey text;
    };
    QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    std::vector<Key> keys;
    keys.reserve(size_t(n));
    for (int r = 1; r <= n; ++r) {
        const QString &t = m_model->cell(r, col);
        const bool num = dates::isNumeric(t);
        keys.push_back({num, num ? t.trimmed().remove(QLatin1Char(' ')).toDouble() : 0.0,
                        collator.sortKey(num ? QString() : t)});
    }
    auto less = [&](int a, int b) {
        const Key &x = keys[size_t(a)], &y = keys[size_t(b)];
        if (x.numeric != y.numeric)
            return x.numeric; // numbers before text
        if (x.numeric)
            return x.number < y.number;
        return x.text.compare(y.text) < 0;
    };
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    if (descending)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order.begin(), order.end(), less);
    m_model->permuteDataRows(order);
}

void TextGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (e->button() != Qt::LeftButton || !i.isValid())
        return;
    if (i.row() > 0)
        setCurrentCell(i.row(), i.column());
    e->accept();
    emit DblClick();
}

} // namespace ui
