#include "common/PickList.h"

#include "common/ListColumns.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "platform/Recordset.h"
#include "platform/RowBlock.h"
#include "platform/TextHash.h"

#include <QAbstractListModel>
#include <algorithm>
#include <cstring>
#include <QComboBox>
#include <QMap>
#include <QStandardItemModel>
#include <memory>
#include <vector>

namespace {

// The rows of a pick list's query as read: the entries are taken from them
// when asked, so a list of many thousand names is not decoded and copied
// entry by entry before anyone looks at it.
struct PickRows {
    std::shared_ptr<const db::RowBlock> block;
    std::vector<int> rows; // the block's rows whose text is not Null, in order
    int textColumn = 0;
    int dataColumn = -1;

    PickListEntry entry(int i) const
    {
        const int b = rows[size_t(i)];
        return {block->text(b, textColumn), dataColumn >= 0 ? block->value(b, dataColumn) : QVariant()};
    }
    QList<PickListEntry> entries() const
    {
        QList<PickListEntry> list;
        list.reserve(qsizetype(rows.size()));
        for (int i = 0; i < int(rows.size()); ++i)
            list.append(entry(i));
        return list;
    }
};

// The rows of a pick list's query: the entries' texts from the field textName
// (none: the query's one field), their data from dataName (none: no data).
std::shared_ptr<const PickRows> readPickRows(const db::SqlQuery &query, const QString &textName = QString(),
                                             const QString &dataName = QString())
{
    auto picks = std::make_shared<PickRows>();
    db::Recordset rs;
    rs.Open(query, mdl::DbConn());
    const int textColumn = textName.isEmpty() ? 0 : FieldPosition(rs, textName);
    const int dataColumn = dataName.isEmpty() ? -1 : FieldPosition(rs, dataName);
    picks->block = rs.rowBlock();
    picks->textColumn = textColumn;
    picks->dataColumn = dataColumn;
    picks->rows.reserve(size_t(rs.rowCount()));
    const db::RowBlock &block = *picks->block;
    for (int b : rs.blockRows())
        if (block.isText(b, textColumn) || !block.value(b, textColumn).isNull())
            picks->rows.push_back(b);
    rs.Close();
    return picks;
}

// A pick list's entries as a box's model. It answers as the box's own item
// model does, so the box's own functions (adding, removing, changing and
// finding entries) work unchanged; until the list is changed its entries are
// read from the query's rows, which every box showing that list shares.
class PickListModel : public QAbstractListModel {
public:
    PickListModel(std::shared_ptr<const PickRows> rows, QObject *parent)
        : QAbstractListModel(parent), m_rows(std::move(rows))
    {
    }

    // The rows' entries (or, without rows, the entries) after those it holds.
    void append(const std::shared_ptr<const PickRows> &rows, const QList<PickListEntry> &entries)
    {
        if (rows && rowCount() == 0 && !rows->rows.empty()) {
            beginInsertRows(QModelIndex(), 0, int(rows->rows.size()) - 1);
            m_rows = rows;
            m_entries.clear();
            m_more.clear();
            endInsertRows();
            return;
        }
        if (rows)
            return append(nullptr, rows->entries());
        if (entries.isEmpty())
            return;
        own();
        const int first = int(m_entries.size());
        beginInsertRows(QModelIndex(), first, first + int(entries.size()) - 1);
        m_entries.append(entries);
        if (!m_more.isEmpty())
            m_more.resize(m_entries.size());
        endInsertRows();
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        return m_rows ? int(m_rows->rows.size()) : int(m_entries.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        if (m_rows) {
            const int b = m_rows->rows[size_t(index.row())];
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return m_rows->block->text(b, m_rows->textColumn);
            if (role == Qt::UserRole && m_rows->dataColumn >= 0)
                return m_rows->block->value(b, m_rows->dataColumn);
            return {};
        }
        const PickListEntry &e = m_entries.at(index.row());
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return e.text.isNull() ? QVariant() : QVariant(e.text);
        if (role == Qt::UserRole)
            return e.data;
        return m_more.isEmpty() ? QVariant() : m_more.at(index.row()).value(role);
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return false;
        own();
        PickListEntry &e = m_entries[index.row()];
        QList<int> roles{role};
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            e.text = value.toString();
            roles = {Qt::DisplayRole, Qt::EditRole};
        } else if (role == Qt::UserRole) {
            e.data = value;
        } else {
            if (m_more.isEmpty())
                m_more.resize(m_entries.size());
            m_more[index.row()].insert(role, value);
        }
        emit dataChanged(index, index, roles);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
               Qt::ItemIsDropEnabled;
    }

    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || row > rowCount() || count <= 0)
            return false;
        own();
        beginInsertRows(parent, row, row + count - 1);
        m_entries.insert(row, count, PickListEntry());
        if (!m_more.isEmpty())
            m_more.insert(row, count, QMap<int, QVariant>());
        endInsertRows();
        return true;
    }

    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
            return false;
        const bool all = row == 0 && count == rowCount();
        if (!all)
            own(); // emptied, the list has nothing to copy
        beginRemoveRows(parent, row, row + count - 1);
        if (all) {
            m_rows.reset();
            m_entries.clear();
            m_more.clear();
        } else {
            m_entries.remove(row, count);
            if (!m_more.isEmpty())
                m_more.remove(row, count);
        }
        endRemoveRows();
        return true;
    }

private:
    // A change makes the entries this box's own.
    void own()
    {
        if (!m_rows)
            return;
        m_entries = m_rows->entries();
        m_rows.reset();
    }

    std::shared_ptr<const PickRows> m_rows; // the entries while unchanged
    QList<PickListEntry> m_entries;          // once changed
    QList<QMap<int, QVariant>> m_more;       // other roles, per row; empty until one is set
};

// Shows the entries in box, the box keeping the text it showed with no entry
// selected: filling an empty editable list would otherwise put its first entry
// into the box, where it would read as the record's value.
void appendEntries(QComboBox *box, const std::shared_ptr<const PickRows> &rows, const QList<PickListEntry> &entries)
{
    const QString shown = box->currentText();
    if (auto *model = dynamic_cast<PickListModel *>(box->model())) {
        model->append(rows, entries);
    } else if (rows && !rows->rows.empty() && box->count() == 0 && box->modelColumn() == 0) {
        // An empty box takes the rows as its model: nothing is built per entry.
        // (The box deletes the model it made itself.)
        box->setModel(new PickListModel(rows, box));
    } else if (auto *model = qobject_cast<QStandardItemModel *>(box->model()); model && box->modelColumn() == 0) {
        // One insertion for the whole list: a list of thousands of clients
        // added entry by entry would be redrawn and signalled thousands of times.
        const QList<PickListEntry> list = rows ? rows->entries() : entries;
        QList<QStandardItem *> items;
        items.reserve(list.size());
        for (const PickListEntry &e : list) {
            auto *item = new QStandardItem(e.text);
            if (e.data.isValid())
                item->setData(e.data, Qt::UserRole);
            items << item;
        }
        model->invisibleRootItem()->appendRows(items);
    } else {
        for (const PickListEntry &e : rows ? rows->entries() : entries)
            box->addItem(e.text, e.data);
    }
    box->setCurrentIndex(-1);
    box->setEditText(shown);
}

} // namespace

QList<PickListEntry> ReadPickList(const db::SqlQuery &query)
{
    return readPickRows(query)->entries();
}

void AppendPickList(QComboBox *box, const QList<PickListEntry> &entries)
{
    if (box)
        appendEntries(box, nullptr, entries);
}

namespace {

void fillBoxes(const QList<QComboBox *> &boxes, const std::shared_ptr<const PickRows> &rows)
{
    for (QComboBox *box : boxes)
        if (box)
            appendEntries(box, rows, {});
}

} // namespace

void FillPickList(const QList<QComboBox *> &boxes, const db::SqlQuery &query)
{
    fillBoxes(boxes, readPickRows(query));
}

void FillPickList(const QList<QComboBox *> &boxes, const db::SqlQuery &query, const QString &textField,
                  const QString &dataField)
{
    fillBoxes(boxes, readPickRows(query, textField, dataField));
}

namespace {

// Each row's key, when rows holds every row of table once (in any order);
// no keys otherwise.
struct TableKeys {
    std::vector<qint64> keys;
    bool ascending = true; // the rows are in key order
};

TableKeys wholeTableKeys(const db::Recordset *rows, const QString &table, const QString &key)
{
    if (!rows || !rows->isOpen())
        return {};
    const int k = rows->fieldIndex(key);
    if (k < 0)
        return {};
    const auto block = rows->rowBlock();
    const std::vector<int> &blockRows = rows->blockRows();
    TableKeys t;
    t.keys.resize(blockRows.size());
    for (size_t r = 0; r < blockRows.size(); ++r) {
        const int b = blockRows[r];
        if (!block->isInteger(b, k))
            return {};
        t.keys[r] = block->integer(b, k);
        t.ascending = t.ascending && (r == 0 || t.keys[r] > t.keys[r - 1]);
    }
    if (!t.ascending) { // a row listed twice (a join) would stand for one left out
        std::vector<qint64> sorted = t.keys;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return {};
    }
    // A row the list leaves out (an item whose client is gone) would be missing.
    const QString count = QStringLiteral("SELECT count(*) FROM %1").arg(db::quotedName(table));
    if (mdl::DbConn().scalar(db::SqlQuery(count)).toLongLong() != qint64(blockRows.size()))
        return {};
    return t;
}

// Stored text compared as a text column compares (NOCASE): Latin capitals as
// small letters, nothing else folded.
char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }

bool nocaseEqual(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    if (a.data() == b.data() || std::memcmp(a.data(), b.data(), size_t(a.size())) == 0)
        return true;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i]))
            return false;
    return true;
}

// Each value of one column once, as first entered (the row of the smallest
// key), in the order of those rows, gathered row by row: the rows are read
// once for all the lists of a window.
class FirstEntries {
public:
    FirstEntries(const db::RowBlock &block, int column, bool ascending)
        : m_block(block), m_column(column), m_ascending(ascending), m_table(4096, Slot{0, -1, 0, 0}), m_seen(kSeen)
    {
    }

    int column() const { return m_column; }
    // False once a cell holds no text: the query would group such a value by its type.
    bool ok() const { return m_ok; }

    // The row's cell of the column is stored.
    void add(int row, qint64 key, const db::RowBlock::StoredKey &stored)
    {
        Seen *place = nullptr;
        if (stored.text) {
            place = &m_seen[size_t(stored.bits) & (kSeen - 1)];
            if (place->at == quint32(stored.bits)) {
                keep(place->first, key, row);
                return;
            }
        }
        if (stored.null)
            return;
        if (!stored.text && !stored.emptyText) {
            m_ok = false;
            return;
        }
        const QByteArrayView t = stored.text ? m_block.utf8At(stored.bits) : QByteArrayView("", 0);
        const quint32 h = quint32(db::hashUtf8(t, true));
        const size_t mask = m_table.size() - 1;
        for (size_t at = h & mask;; at = (at + 1) & mask) {
            Slot &s = m_table[at];
            if (s.first < 0) {
                s = {h, int(m_first.size()), stored.text ? quint32(stored.bits) : 0, quint32(t.size())};
                m_first.push_back({key, row});
                if (place)
                    *place = {quint32(stored.bits), s.first};
                break;
            }
            if (s.hash == h && nocaseEqual(s.bytes ? m_block.utf8At(s.text) : QByteArrayView("", 0), t)) {
                keep(s.first, key, row);
                if (place)
                    *place = {quint32(stored.bits), s.first};
                break;
            }
        }
        if (m_first.size() * 2 > m_table.size())
            grow();
    }

    // The rows of the entries, in the order they were first entered.
    std::shared_ptr<const PickRows> take(std::shared_ptr<const db::RowBlock> block)
    {
        if (!m_ascending)
            std::sort(m_first.begin(), m_first.end(), [](const First &a, const First &b) { return a.key < b.key; });
        auto picks = std::make_shared<PickRows>();
        picks->block = std::move(block);
        picks->textColumn = m_column;
        picks->rows.reserve(m_first.size());
        for (const First &f : m_first)
            picks->rows.push_back(f.row);
        return picks;
    }

private:
    struct First {
        qint64 key;
        int row;
    };
    // The values met, in a flat table kept at most half full: a list of many
    // thousand rows looks each one up, and holds far fewer values.
    struct Slot {
        quint32 hash; // its low half: the table is far smaller than 2^32
        int first;    // -1 = free
        quint32 text; // where the entry's text lies in the block, when it has bytes
        quint32 bytes;
    };
    // A text the block keeps once (a court, a judge) is met again at the
    // same place: the value it was found to be is remembered by that place,
    // which spares hashing and comparing it row after row.
    struct Seen {
        quint32 at = ~quint32(0);
        int first = -1;
    };
    static constexpr size_t kSeen = 4096;

    // Rows in key order meet a value first at its first entry.
    void keep(int first, qint64 key, int row)
    {
        if (m_ascending)
            return;
        First &f = m_first[size_t(first)];
        if (key < f.key)
            f = {key, row};
    }

    void grow()
    {
        std::vector<Slot> old(m_table.size() * 2, Slot{0, -1, 0, 0});
        old.swap(m_table);
        const size_t mask = m_table.size() - 1;
        for (const Slot &o : old) {
            if (o.first < 0)
                continue;
            size_t to = size_t(o.hash) & mask;
            while (m_table[to].first >= 0)
                to = (to + 1) & mask;
            m_table[to] = o;
        }
    }

    const db::RowBlock &m_block;
    const int m_column;
    const bool m_ascending;
    bool m_ok = true;
    std::vector<First> m_first;
    std::vector<Slot> m_table;
    std::vector<Seen> m_seen;
};

} // namespace

void FillFirstEntryPickLists(const db::Recordset *rows, const QString &table, const QString &key,
                             const QList<QPair<QString, QList<QComboBox *>>> &columnBoxes)
{
    const TableKeys keys = wholeTableKeys(rows, table, key);
    std::vector<FirstEntries> passes;
    std::vector<int> passOf(size_t(columnBoxes.size()), -1);
    if (!keys.keys.empty() && !columnBoxes.isEmpty()) {
        const db::RowBlock &block = *rows->rowBlock();
        passes.reserve(size_t(columnBoxes.size()));
        for (qsizetype i = 0; i < columnBoxes.size(); ++i) {
            const int column = rows->fieldIndex(columnBoxes[i].first);
            if (column < 0)
                continue;
            passOf[size_t(i)] = int(passes.size());
            passes.emplace_back(block, column, keys.ascending);
        }
        // A batch of rows at a time, their cells read column by column, and
        // the texts of the next batch asked for while this one is looked at:
        // texts lie far apart in the block's pages.
        constexpr int kBatch = 64;
        const std::vector<int> &blockRows = rows->blockRows();
        const int n = int(blockRows.size());
        std::vector<db::RowBlock::StoredKey> cells(2 * passes.size() * kBatch);
        auto fetch = [&](int from, db::RowBlock::StoredKey *out) {
            const int count = std::min(kBatch, n - from);
            // Rows of the block that follow each other, as a list just read holds them
            // (an edit puts a row's new values at the block's end).
            bool together = true;
            for (int i = 1; i < count && together; ++i)
                together = blockRows[size_t(from + i)] == blockRows[size_t(from + i - 1)] + 1;
            for (size_t p = 0; p < passes.size(); ++p) {
                db::RowBlock::StoredKey *col = out + p * kBatch;
                if (together)
                    block.storedKeys(passes[p].column(), blockRows[size_t(from)], count, col);
                else
                    for (int i = 0; i < count; ++i)
                        col[i] = block.storedKey(blockRows[size_t(from + i)], passes[p].column());
                for (int i = 0; i < count; ++i)
                    block.prefetchText(col[i]);
            }
        };
        if (n > 0 && !passes.empty())
            fetch(0, cells.data());
        for (int from = 0, batch = 0; from < n && !passes.empty(); from += kBatch, batch ^= 1) {
            db::RowBlock::StoredKey *now = cells.data() + size_t(batch) * passes.size() * kBatch;
            if (from + kBatch < n)
                fetch(from + kBatch, cells.data() + size_t(batch ^ 1) * passes.size() * kBatch);
            const int count = std::min(kBatch, n - from);
            for (size_t p = 0; p < passes.size(); ++p) {
                FirstEntries &pass = passes[p];
                const db::RowBlock::StoredKey *col = now + p * kBatch;
                for (int i = 0; i < count && pass.ok(); ++i)
                    pass.add(blockRows[size_t(from + i)], keys.keys[size_t(from + i)], col[i]);
            }
        }
    }
    for (qsizetype i = 0; i < columnBoxes.size(); ++i) {
        const auto &cb = columnBoxes[i];
        const int pass = passOf[size_t(i)];
        if (pass >= 0 && passes[size_t(pass)].ok()) {
            const auto picks = passes[size_t(pass)].take(rows->rowBlock());
            for (QComboBox *box : cb.second)
                if (box)
                    appendEntries(box, picks, {});
        } else {
            FillPickList(cb.second, FirstEntryOrderQuery(table, cb.first, key));
        }
    }
}
