#include "platform/TextGrid.h"

#include "platform/Dates.h"
#include "platform/FreeMemory.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCollator>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QRegularExpression>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

namespace ui {

namespace {

// A text cut into runs of Chinese characters and runs of anything else
// (digits, Latin letters, blanks, signs), each with its collation key.
struct TextKey {
    struct Run {
        bool chinese;
        QCollatorSortKey key;
    };
    std::vector<Run> runs;
};

bool isChinese(char32_t c) { return QChar::script(c) == QChar::Script_Han; }

TextKey textKey(const QString &t, const QCollator &collator)
{
    TextKey k;
    qsizetype start = 0;
    bool runChinese = false;
    for (qsizetype i = 0; i < t.size();) {
        char32_t c = t.at(i).unicode();
        qsizetype len = 1;
        if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(t.at(i), t.at(i + 1));
            len = 2;
        }
        const bool chinese = isChinese(c);
        if (i > start && chinese != runChinese) {
            k.runs.push_back({runChinese, collator.sortKey(t.mid(start, i - start))});
            start = i;
        }
        runChinese = chinese;
        i += len;
    }
    if (start < t.size())
        k.runs.push_back({runChinese, collator.sortKey(t.mid(start))});
    return k;
}

// Run by run: other text before Chinese text, then the collation order (Chinese
// by pinyin); a text that is the beginning of another comes first. The Chinese
// collation alone would file a Latin letter among the Chinese by its pinyin.
int compareText(const TextKey &a, const TextKey &b)
{
    const size_t n = std::min(a.runs.size(), b.runs.size());
    for (size_t i = 0; i < n; ++i) {
        const TextKey::Run &x = a.runs[i], &y = b.runs[i];
        if (x.chinese != y.chinese)
            return x.chinese ? 1 : -1;
        if (const int c = x.key.compare(y.key))
            return c;
    }
    return a.runs.size() < b.runs.size() ? -1 : a.runs.size() > b.runs.size() ? 1 : 0;
}

// What the sort compares a shown text by: numbers (as the number pattern reads
// them) by value, the rest as text.
struct SortKey {
    bool numeric;
    double number;
    TextKey text;
};

SortKey sortKey(const QString &t, const QCollator &collator)
{
    // A number starts with a blank, a sign, a point or a digit, never a letter
    // (a Chinese character is one): most texts need no pattern.
    const bool num = !t.isEmpty() && !t.front().isLetter() && dates::isNumeric(t);
    return {num, num ? t.trimmed().remove(QLatin1Char(' ')).toDouble() : 0.0, num ? TextKey() : textKey(t, collator)};
}

// Numbers before text.
int compareKeys(const SortKey &x, const SortKey &y)
{
    if (x.numeric != y.numeric)
        return x.numeric ? -1 : 1;
    if (x.numeric)
        return x.number < y.number ? -1 : y.number < x.number ? 1 : 0;
    return compareText(x.text, y.text);
}

// A cell told apart from the others of its column without making its text:
// where it comes from (0 empty, 1 written, 2 row number, 3 stored) and its kind,
// and its value, a text by where it lies. Cells of one identity read the same.
struct CellIdentity {
    quint64 bits;
    quint32 tag; // source << 8 | kind
};

// The identities met, in a flat table: a list of half a million rows holds a
// few thousand values, and a lookup per row must cost next to nothing.
class IdentityTable {
public:
    // The number of the identity, a new one the next number.
    int find(const CellIdentity &k)
    {
        if (m_count * 2 >= m_slots.size())
            grow();
        size_t i = slotOf(k.bits, k.tag);
        while (m_slots[i].id >= 0) {
            if (m_slots[i].bits == k.bits && m_slots[i].tag == k.tag)
                return m_slots[i].id;
            i = (i + 1) & (m_slots.size() - 1);
        }
        m_slots[i] = {k.bits, k.tag, int(m_count++)};
        return m_slots[i].id;
    }

private:
    struct Slot { // 16 bytes: a long list's table is the ranking's largest
        quint64 bits;
        quint32 tag;
        int id;
    };
    size_t slotOf(quint64 bits, quint32 tag) const
    {
        const quint64 h = (bits ^ (quint64(tag) << 40)) * 0x9E3779B97F4A7C15ull;
        return size_t(h >> 20) & (m_slots.size() - 1);
    }
    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(std::max<size_t>(size_t(1) << 14, old.size() * 2), Slot{0, 0, -1});
        for (const Slot &o : old) {
            if (o.id < 0)
                continue;
            size_t i = slotOf(o.bits, o.tag);
            while (m_slots[i].id >= 0)
                i = (i + 1) & (m_slots.size() - 1);
            m_slots[i] = o;
        }
    }
    std::vector<Slot> m_slots;
    size_t m_count = 0;
};

// Whether a cell's text starts with what was typed into the list, letters
// compared by their case folding, as Qt's case-insensitive comparison does.
// Stored text is compared as the engine keeps it (UTF-8), without making a
// string of it: a key compares it with many thousand cells. Typed text that
// only its own characters fold to (Chinese, digits, signs) is compared byte
// by byte.
class TypedPrefix {
public:
    explicit TypedPrefix(const QString &typed) : m_typed(typed), m_utf8(typed.toUtf8())
    {
        // U+FFFD is what text that is not well formed reads as.
        m_bytewise = !typed.isEmpty() && !typed.contains(QChar::ReplacementCharacter);
        for (const char32_t c : typed.toUcs4()) {
            m_folded.push_back(fold(c));
            m_bytewise = m_bytewise && onlyItself(c);
        }
        // An integer is written as an optional minus and its digits, the
        // first of them never 0 but in 0 itself.
        static const QRegularExpression numberStart(QStringLiteral("^(-?)([0-9]*)$"));
        const QRegularExpressionMatch m = numberStart.match(typed);
        const QString digits = m.captured(2);
        bool fits = true; // more digits than a number holds start none
        m_number.digits = digits.isEmpty() ? 0 : digits.toULongLong(&fits);
        m_number.count = int(digits.size());
        m_number.negative = !m.captured(1).isEmpty();
        m_number.possible = m.hasMatch() && fits
            && !(digits.startsWith(QLatin1Char('0')) && (digits.size() > 1 || m_number.negative));
    }

    // Whether the integer's written form (as the list shows it) starts with
    // what was typed, without writing it out: a column of numbers compares
    // every one of its rows.
    bool startsNumber(qint64 n) const
    {
        if (!m_number.possible || (n < 0) != m_number.negative)
            return false;
        const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
        if (m_number.count == 0) // "-"
            return true;
        if (m_number.digits == 0) // "0"
            return magnitude == 0;
        // The typed digits p begin m when p·10^k <= m < (p + 1)·10^k for some k.
        for (quint64 low = m_number.digits, span = 1; low <= magnitude; low *= 10, span *= 10) {
            if (magnitude - low < span)
                return true;
            if (low > std::numeric_limits<quint64>::max() / 10)
                break;
        }
        return false;
    }

    bool starts(QStringView text) const { return text.startsWith(m_typed, Qt::CaseInsensitive); }

    bool startsUtf8(QByteArrayView text) const
    {
        if (m_bytewise) // the first byte tells most cells apart
            return text.size() >= m_utf8.size() && text.front() == m_utf8.front()
                && std::memcmp(text.data(), m_utf8.constData(), size_t(m_utf8.size())) == 0;
        const auto *p = reinterpret_cast<const unsigned char *>(text.data());
        const auto *const end = p + text.size();
        for (const char32_t want : m_folded) {
            if (p == end)
                return false;
            char32_t c = *p;
            if (c < 0x80)
                ++p;
            else if (!decode(p, end, c))
                return starts(QString::fromUtf8(text)); // not well formed: as the cell shows it
            if (c != want && fold(c) != want)
                return false;
        }
        return true;
    }

private:
    static char32_t fold(char32_t c)
    {
        if (c < 0x80)
            return c - U'A' < 26u ? c + 32 : c;
        return QChar::toCaseFolded(c);
    }

    // No other character folds to c, nor c to another. The cased scripts lie
    // below U+20000; found once, by folding each of those characters.
    static bool onlyItself(char32_t c)
    {
        static const std::vector<bool> foldedTo = [] {
            std::vector<bool> v(0x20000);
            for (char32_t x = 0; x < 0x20000; ++x)
                if (const char32_t f = fold(x); f != x && f < 0x20000)
                    v[f] = true;
            return v;
        }();
        return c >= 0x20000 || (fold(c) == c && !foldedTo[c]);
    }

    // One well-formed UTF-8 sequence of two to four bytes at p, which moves past it.
    static bool decode(const unsigned char *&p, const unsigned char *end, char32_t &c)
    {
        const unsigned lead = p[0];
        int more;
        unsigned low = 0x80, high = 0xBF; // the second byte's range
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= more || p[1] < low || p[1] > high)
            return false;
        c = lead & (0x3F >> more);
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = c << 6 | (p[i] & 0x3F);
        }
        p += more + 1;
        return true;
    }

    QString m_typed;
    QByteArray m_utf8;
    std::vector<char32_t> m_folded;
    bool m_bytewise;
    struct {
        bool possible = false; // some integer's written form starts with the typed text
        bool negative = false;
        int count = 0;         // of the typed digits
        quint64 digits = 0;    // their value
    } m_number;
};

} // namespace

// Data rows are rows of a recordset's block, shared with it, whose display
// text is made only for the cells that are read (the visible ones, sorting,
// export). Cells the program writes are kept beside them, per column.
class TextGridModel : public QAbstractTableModel {
public:
    using Rule = TextGrid::ColumnRule;
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols(); }

    QVariant data(const QModelIndex &idx, int role) const override
    {
        if (!idx.isValid())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return cell(idx.row(), idx.column());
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

    QString cell(int r, int c) const
    {
        if (r == 0)
            return m_header[size_t(c)];
        const size_t i = size_t(r - 1);
        if (const Written *w = m_written[size_t(c)].get(); w && w->set[i])
            return w->text[i];
        const Rule rule = size_t(c) < m_rules.size() ? m_rules[size_t(c)] : Rule::AsStored;
        if (rule == Rule::RowNumber && i < m_numbers.size() && m_numbers[i] > 0)
            return QString::number(m_numbers[i]);
        if (c < m_srcCols && m_src[i] >= 0)
            return rule == Rule::AsStored || rule == Rule::RowNumber ? m_block->text(m_src[i], c)
                                                                     : ruled(rule, m_src[i], c);
        return QString();
    }

    void setRule(int c, Rule rule)
    {
        if (m_rules.size() < size_t(cols()))
            m_rules.resize(size_t(cols()), Rule::AsStored);
        m_rules[size_t(c)] = rule;
        if (rule == Rule::RowNumber) {
            m_numbers.resize(m_src.size());
            for (size_t i = 0; i < m_numbers.size(); ++i)
                m_numbers[i] = int(i) + 1;
        }
        if (rows() > 1) // every data cell of the column may read differently
            emit dataChanged(index(1, c), index(rows() - 1, c), {Qt::DisplayRole});
    }

    void bind(const db::Recordset &rs)
    {
        const int cols = rs.fieldCount();
        beginResetModel();
        m_header.assign(size_t(cols), QString());
        for (int c = 0; c < cols; ++c)
            m_header[size_t(c)] = rs.fieldName(c);
        m_block = rs.rowBlock();
        m_src = rs.blockRows();
        m_srcCols = cols;
        m_written.clear();
        m_written.resize(size_t(cols));
        dropRules();
        endResetModel();
    }

    void setAll(const QStringList &headers, const QVector<QStringList> &rows)
    {
        const int cols = int(headers.size());
        const size_t n = size_t(rows.size());
        beginResetModel();
        m_header.assign(headers.begin(), headers.end());
        m_block.reset();
        m_src.assign(n, -1);
        m_srcCols = 0;
        m_written.clear();
        m_written.resize(size_t(cols));
        for (int c = 0; c < cols; ++c) {
            auto w = std::make_unique<Written>();
            w->text.resize(n);
            w->set.assign(n, 0);
            for (size_t r = 0; r < n; ++r) {
                if (c < rows.at(qsizetype(r)).size()) {
                    w->text[r] = rows.at(qsizetype(r)).at(c);
                    w->set[r] = 1;
                }
            }
            m_written[size_t(c)] = std::move(w);
        }
        dropRules();
        endResetModel();
    }

    // notify: tell the views, which only matters for a cell they show now;
    // any other cell is read afresh when it comes into view.
    void setCell(int r, int c, const QString &t, bool notify = true)
    {
        if (r == 0) {
            m_header[size_t(c)] = t;
        } else {
            auto &w = m_written[size_t(c)];
            if (!w) {
                // A column is written whole (row numbers, 是/否) or not at all.
                w = std::make_unique<Written>();
                w->text.resize(m_src.size());
                w->set.assign(m_src.size(), 0);
            }
            w->text[size_t(r - 1)] = t;
            w->set[size_t(r - 1)] = 1;
        }
        if (!notify)
            return;
        const QModelIndex i = index(r, c);
        emit dataChanged(i, i, {Qt::DisplayRole});
    }

    void resizeRows(int rows)
    {
        auto apply = [&] {
            const size_t n = size_t(rows - 1);
            m_src.resize(n, -1);
            if (!m_numbers.empty())
                m_numbers.resize(n, 0);
            for (auto &w : m_written) {
                if (w) {
                    w->text.resize(n);
                    w->set.resize(n, 0);
                }
            }
        };
        if (rows > this->rows()) {
            beginInsertRows(QModelIndex(), this->rows(), rows - 1);
            apply();
            endInsertRows();
        } else if (rows < this->rows()) {
            beginRemoveRows(QModelIndex(), rows, this->rows() - 1);
            apply();
            endRemoveRows();
        }
    }

    void resizeCols(int cols)
    {
        if (cols == this->cols())
            return;
        auto apply = [&] {
            m_header.resize(size_t(cols));
            m_written.resize(size_t(cols));
            if (m_rules.size() > size_t(cols))
                m_rules.resize(size_t(cols));
            // A column dropped and added again comes back empty.
            m_srcCols = std::min(m_srcCols, cols);
        };
        if (cols > this->cols()) {
            beginInsertColumns(QModelIndex(), this->cols(), cols - 1);
            apply();
            endInsertColumns();
        } else {
            beginRemoveColumns(QModelIndex(), cols, this->cols() - 1);
            apply();
            endRemoveColumns();
        }
    }

    // Every cell empty; the shape stays.
    void clearCells()
    {
        beginResetModel();
        std::fill(m_header.begin(), m_header.end(), QString());
        m_block.reset();
        std::fill(m_src.begin(), m_src.end(), -1);
        m_srcCols = 0;
        for (auto &w : m_written)
            w.reset();
        dropRules();
        endResetModel();
    }

    // The data rows in the order of column c's shown texts (see sortGeneric
    // and RankSort).
    std::vector<int> sortedOrder(int c, bool descending) const;

    // The first data row from row `from` on, then from row 1 on, whose cell
    // of column c starts with typed; 0 for none (see PrefixSearch).
    int firstStartingWith(int c, const TypedPrefix &typed, int from) const;

    // Reorders data rows: row 1 + i takes the old row 1 + order[i].
    void permuteDataRows(const std::vector<int> &order)
    {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> src(order.size());
        for (size_t i = 0; i < order.size(); ++i)
            src[i] = m_src[size_t(order[i])];
        m_src = std::move(src);
        if (!m_numbers.empty()) {
            std::vector<int> numbers(order.size());
            for (size_t i = 0; i < order.size(); ++i)
                numbers[i] = m_numbers[size_t(order[i])];
            m_numbers = std::move(numbers);
        }
        for (auto &w : m_written) {
            if (!w)
                continue;
            std::vector<QString> text(order.size());
            std::vector<char> set(order.size());
            for (size_t i = 0; i < order.size(); ++i) {
                text[i] = std::move(w->text[size_t(order[i])]);
                set[i] = w->set[size_t(order[i])];
            }
            w->text = std::move(text);
            w->set = std::move(set);
        }
        // Persistent indexes (the current cell) keep their row numbers, as the
        // current row of the grid does.
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    class RankSort;
    class PrefixSearch;

    void dropRules()
    {
        m_rules.clear();
        m_numbers.clear();
    }

    // The text a rule makes of a stored cell.
    QString ruled(Rule rule, int row, int c) const
    {
        if (rule == Rule::DateNumber) {
            const QVariant v = m_block->value(row, c);
            if (v.typeId() == QMetaType::QDate) {
                const QDate d = v.toDate();
                return QString::number(qint64(d.year()) * 10000 + d.month() * 100 + d.day());
            }
        }
        const QString t = m_block->text(row, c);
        switch (rule) {
        case Rule::YesNo:
            return t == QLatin1String("False") || t == QLatin1String("0") ? QStringLiteral("否") : QStringLiteral("是");
        case Rule::DateNumber:
            if (!t.isEmpty())
                if (const auto d = dates::parseDate(t))
                    return QString::number(qint64(d->year()) * 10000 + d->month() * 100 + d->day());
            return t;
        case Rule::LongDate:
            if (const auto d = dates::parseDate(t))
                return dates::longDate(*d);
            return t;
        default:
            return t;
        }
    }

    struct Written {
        std::vector<QString> text; // per data row
        std::vector<char> set;     // whether the row's cell was written
    };

    // Row 0 and one row per data row; one column per header cell.
    int rows() const { return int(m_src.size()) + 1; }
    int cols() const { return int(m_header.size()); }

    std::vector<QString> m_header;             // row 0
    std::shared_ptr<const db::RowBlock> m_block;
    std::vector<int> m_src;                    // per data row: its block row, or -1
    int m_srcCols = 0;                         // columns that come from the block
    std::vector<std::unique_ptr<Written>> m_written; // per column; null until written
    std::vector<Rule> m_rules;                 // per column, as far as any is set
    std::vector<int> m_numbers;                // per data row: its number, 0 = none (RowNumber)
};

// The rank sort of one column: each distinct stored value of the column is
// ranked once, by its text, and the rows are then put in the order of their
// values' ranks, equal ones keeping their order. A long list holds far fewer
// values than rows. Each step lets go of the tables the next ones do not
// need: on a long list they are as large as the list.
class TextGridModel::RankSort {
public:
    RankSort(const TextGridModel &model, int c)
        : m_model(model), m_src(model.m_src), m_col(c), m_rows(model.m_src.size()),
          m_written(model.m_written[size_t(c)].get()),
          m_numbered(size_t(c) < model.m_rules.size() && model.m_rules[size_t(c)] == Rule::RowNumber)
    {
    }

    std::vector<int> order(bool descending)
    {
        identifyCells();
        mergeEqualTexts();
        rankIdentities(descending);
        return placeRowsByRank();
    }

private:
    // Each row's identity; the texts of the identities, once each.
    void identifyCells()
    {
        m_identity.resize(m_rows);
        IdentityTable table;
        const std::shared_ptr<const db::RowBlock> &block = m_model.m_block;
        const size_t blockRows = block ? size_t(block->rowCount()) : 0;
        if (!m_written && !m_numbered && m_col < m_model.m_srcCols && blockRows <= 2 * m_rows)
            identifyInStoredOrder(table, blockRows);
        else
            identifyInRowOrder(table);
    }

    // A sorted list shows the stored rows out of their order: they are read
    // in their own order, which keeps to the block's memory.
    void identifyInStoredOrder(IdentityTable &table, size_t blockRows)
    {
        std::vector<int> shownAt(blockRows, -1); // per stored row: the data row that shows it
        for (size_t i = 0; i < m_rows; ++i) {
            const int src = m_src[i];
            if (src < 0)
                take(table, i, {0, 0}, {}, false);
            else if (shownAt[size_t(src)] >= 0)
                takeStored(table, i, src); // shown twice
            else
                shownAt[size_t(src)] = int(i);
        }
        for (size_t src = 0; src < blockRows; ++src)
            if (shownAt[src] >= 0)
                takeStored(table, size_t(shownAt[src]), int(src));
    }

    // Written cells, row numbers and stored cells mixed, row by row.
    void identifyInRowOrder(IdentityTable &table)
    {
        const std::vector<int> &numbers = m_model.m_numbers;
        for (size_t i = 0; i < m_rows; ++i) {
            if (m_written && m_written->set[i]) {
                const QString &t = m_written->text[i];
                const QByteArrayView bytes(reinterpret_cast<const char *>(t.utf16()), t.size() * 2);
                take(table, i, {quint64(quintptr(bytes.data())), 1u << 8}, bytes, false);
            } else if (m_numbered && i < numbers.size() && numbers[i] > 0) {
                take(table, i, {quint64(numbers[i]), 2u << 8}, {}, false);
            } else if (m_col < m_model.m_srcCols && m_src[i] >= 0) {
                takeStored(table, i, m_src[i]);
            } else {
                take(table, i, {0, 0}, {}, false);
            }
        }
    }

    void take(IdentityTable &table, size_t i, const CellIdentity &k, QByteArrayView bytes, bool stored)
    {
        const int id = table.find(k);
        if (id == int(m_firstRow.size())) {
            m_firstRow.push_back(int(i));
            m_text.push_back(stored ? m_model.m_block->utf8(m_src[i], m_col) : bytes);
        }
        m_identity[i] = id;
    }

    void takeStored(IdentityTable &table, size_t i, int src)
    {
        const db::RowBlock::StoredKey s = m_model.m_block->storedKey(src, m_col);
        take(table, i, {s.bits, 3u << 8 | s.kind}, {}, s.text);
    }

    bool writtenAt(int row) const { return m_written && m_written->set[size_t(row)]; }

    // One value per text, wherever it lies: a text kept more than once is
    // ranked once. Written texts (UTF-16) and stored ones (UTF-8) apart.
    void mergeEqualTexts()
    {
        m_value.resize(m_firstRow.size());
        std::vector<int> valueId; // per value of a text: its first identity
        size_t tableSize = 1024;
        while (tableSize < 2 * m_firstRow.size())
            tableSize *= 2;
        std::vector<int> table(tableSize, -1); // values by their text's hash
        for (size_t id = 0; id < m_firstRow.size(); ++id) {
            const QByteArrayView t = m_text[id];
            if (!t.data()) {
                m_value[id] = int(m_valueRow.size());
                m_valueRow.push_back(m_firstRow[id]);
                valueId.push_back(int(id));
                continue;
            }
            const bool written = writtenAt(m_firstRow[id]);
            size_t i = (qHash(t) ^ size_t(written)) & (tableSize - 1);
            for (;; i = (i + 1) & (tableSize - 1)) {
                const int v = table[i];
                if (v < 0) {
                    table[i] = m_value[id] = int(m_valueRow.size());
                    m_valueRow.push_back(m_firstRow[id]);
                    valueId.push_back(int(id));
                    break;
                }
                const size_t other = size_t(valueId[size_t(v)]);
                if (m_text[other] == t && m_text[other].data() && written == writtenAt(m_firstRow[other])) {
                    m_value[id] = v;
                    break;
                }
            }
        }
        // The identities' tables are done with; the ranking's own come next.
        std::vector<QByteArrayView>().swap(m_text);
        std::vector<int>().swap(m_firstRow);
    }

    // Values that read alike share a rank; per value its rank, counted from 0.
    std::vector<int> rankValues()
    {
        const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
        std::vector<SortKey> keys;
        keys.reserve(m_valueRow.size());
        for (int r : m_valueRow)
            keys.push_back(sortKey(m_model.cell(r + 1, m_col), collator));
        std::vector<int>().swap(m_valueRow);
        std::vector<int> byKey(keys.size());
        for (size_t v = 0; v < byKey.size(); ++v)
            byKey[v] = int(v);
        std::sort(byKey.begin(), byKey.end(),
                  [&](int a, int b) { return compareKeys(keys[size_t(a)], keys[size_t(b)]) < 0; });
        std::vector<int> valueRank(keys.size());
        m_ranks = 0;
        for (size_t i = 0; i < byKey.size(); ++i) {
            if (i > 0 && compareKeys(keys[size_t(byKey[i - 1])], keys[size_t(byKey[i])]) < 0)
                ++m_ranks;
            valueRank[size_t(byKey[i])] = m_ranks;
        }
        ++m_ranks;
        return valueRank;
    }

    // Each identity takes its value's rank. Descending is the ranks reversed;
    // equal ones keep their order.
    void rankIdentities(bool descending)
    {
        const std::vector<int> valueRank = rankValues();
        m_rank.resize(m_value.size());
        for (size_t id = 0; id < m_rank.size(); ++id) {
            const int r = valueRank[size_t(m_value[id])];
            m_rank[id] = descending ? m_ranks - 1 - r : r;
        }
        std::vector<int>().swap(m_value);
    }

    // Counting the rows per rank places each row in one pass.
    std::vector<int> placeRowsByRank() const
    {
        std::vector<int> start(size_t(m_ranks) + 1, 0);
        for (size_t i = 0; i < m_rows; ++i)
            ++start[size_t(m_rank[size_t(m_identity[i])]) + 1];
        for (size_t r = 1; r < start.size(); ++r)
            start[r] += start[r - 1];
        std::vector<int> order(m_rows);
        for (size_t i = 0; i < m_rows; ++i)
            order[size_t(start[size_t(m_rank[size_t(m_identity[i])])]++)] = int(i);
        return order;
    }

    const TextGridModel &m_model;
    const std::vector<int> &m_src; // per data row: its block row, or -1
    const int m_col;
    const size_t m_rows;
    const Written *m_written; // the column's written cells, if any
    const bool m_numbered;    // the column shows row numbers

    std::vector<int> m_identity;        // per data row
    std::vector<int> m_firstRow;        // per identity: a row that holds it
    std::vector<QByteArrayView> m_text; // per identity: its text's bytes, if any
    std::vector<int> m_value;           // per identity: its value
    std::vector<int> m_valueRow;        // per value: a row that shows it
    std::vector<int> m_rank;            // per identity: its place in the order
    int m_ranks = 0;
};

std::vector<int> TextGridModel::sortedOrder(int c, bool descending) const
{
    return RankSort(*this, c).order(descending);
}

// The row a key typed into the list goes to. A key must answer at once in a
// list of half a million rows: stored cells are judged in the order the
// block keeps them, reading its memory front to back (a sorted list shows
// them out of that order, and reading them as shown would cost a cache miss
// or two per row), stored text without decoding it, and a value of any other
// kind by its text, made once per distinct value.
class TextGridModel::PrefixSearch {
public:
    PrefixSearch(const TextGridModel &model, int c, const TypedPrefix &typed)
        : m_model(model), m_col(c), m_typed(typed), m_written(model.m_written[size_t(c)].get()),
          m_rule(size_t(c) < model.m_rules.size() ? model.m_rules[size_t(c)] : Rule::AsStored)
    {
    }

    int first(int from)
    {
        const int rows = m_model.rows();
        from = std::clamp(from, 1, std::max(1, rows - 1));
        // Typing on in a sorted list mostly finds its row close by: the rows
        // just below are looked at as shown before the whole column is.
        const int near = std::min(rows, from + 64);
        for (int r = from; r < near; ++r)
            if (m_typed.starts(m_model.cell(r, m_col)))
                return r;
        for (int r = near; r < rows; ++r)
            if (starts(size_t(r - 1)))
                return r;
        for (int r = 1; r < from; ++r)
            if (starts(size_t(r - 1)))
                return r;
        return 0;
    }

private:
    bool starts(size_t i)
    {
        if (m_written && m_written->set[i])
            return m_typed.starts(m_written->text[i]);
        const std::vector<int> &numbers = m_model.m_numbers;
        if (m_rule == Rule::RowNumber && i < numbers.size() && numbers[i] > 0)
            return m_typed.startsNumber(numbers[i]);
        const int src = m_model.m_src[i];
        if (m_col >= m_model.m_srcCols || src < 0)
            return false; // an empty cell
        if (m_stored.empty())
            judgeStored();
        return m_stored[size_t(src) / 64] >> (src % 64) & 1;
    }

    // Every stored cell of the column, whether it starts with what was typed.
    void judgeStored()
    {
        const db::RowBlock &block = *m_model.m_block;
        const int n = block.rowCount();
        m_stored.assign(size_t(n) / 64 + 1, 0);
        const bool asStored = m_rule == Rule::AsStored || m_rule == Rule::RowNumber;
        IdentityTable seen;
        std::vector<char> verdict; // per distinct value met
        constexpr int kBatch = 1024;
        db::RowBlock::StoredKey keys[kBatch];
        for (int first = 0; first < n; first += kBatch) {
            const int here = std::min(kBatch, n - first);
            block.storedKeys(m_col, first, here, keys);
            // The texts lie far apart in the pages: fetched ahead, their reads overlap.
            constexpr int kAhead = 16;
            for (int i = 0; i < std::min(kAhead, here); ++i)
                block.prefetchText(keys[i]);
            for (int i = 0; i < here; ++i) {
                if (i + kAhead < here)
                    block.prefetchText(keys[i + kAhead]);
                const db::RowBlock::StoredKey &k = keys[i];
                const int row = first + i;
                bool yes;
                if (asStored && k.text) {
                    yes = m_typed.startsUtf8(block.utf8At(k.bits));
                } else if (const auto number = asStored ? db::RowBlock::integerOf(k) : std::nullopt) {
                    yes = m_typed.startsNumber(*number);
                } else {
                    const int id = seen.find({k.bits, k.kind});
                    if (id == int(verdict.size()))
                        verdict.push_back(m_typed.starts(asStored ? block.text(row, m_col) : m_model.ruled(m_rule, row, m_col)));
                    yes = verdict[size_t(id)];
                }
                m_stored[size_t(row) / 64] |= quint64(yes) << (row % 64);
            }
        }
    }

    const TextGridModel &m_model;
    const int m_col;
    const TypedPrefix &m_typed;
    const Written *m_written; // the column's written cells, if any
    const Rule m_rule;
    std::vector<quint64> m_stored; // a bit per stored row, once a row needs it
};

int TextGridModel::firstStartingWith(int c, const TypedPrefix &typed, int from) const
{
    return PrefixSearch(*this, c, typed).first(from);
}

TextGrid::TextGrid(QWidget *parent)
    : QTableView(parent), m_model(new TextGridModel(this)), m_headerRow(new QTableView(this))
{
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setMinimumSectionSize(1); // widths as set, not the style's minimum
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
    m_headerRow->horizontalHeader()->setMinimumSectionSize(1);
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
        if (i.isValid() && i.row() > 0) {
            m_mouseRow = i.row();
            emit Click();
        }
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
    for (int c = 0; c < m_colTwips.size(); ++c)
        applyColWidth(c); // a column may now be too narrow for a character, or wide enough again
    updateGeometries();
    updateGeometry(); // the least rows are as high as the font makes them
}

void TextGrid::setLeastRows(int rows)
{
    m_leastRows = std::max(0, rows);
    updateGeometry();
}

int TextGrid::heightForRows(int rows) const
{
    // The header row is drawn in the viewport's top margin, one row high.
    const int rowHeight = verticalHeader()->defaultSectionSize();
    return 2 * frameWidth() + rowHeight * (rows + 1) + horizontalScrollBar()->sizeHint().height();
}

QSize TextGrid::minimumSizeHint() const
{
    QSize s = QTableView::minimumSizeHint();
    if (m_leastRows > 0)
        s.setHeight(std::max(s.height(), heightForRows(m_leastRows)));
    return s;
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
        if (m_headerPressCol >= 0 && i.isValid() && i.row() == 0 && i.column() == m_headerPressCol) {
            m_mouseRow = 0;
            emit Click();
        }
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
    m_model->bind(rs);
    afterReset();
}

void TextGrid::setData(const QStringList &headers, const QVector<QStringList> &rows)
{
    m_model->setAll(headers, rows);
    afterReset();
}

void TextGrid::setColumnRule(int col, ColumnRule rule)
{
    checkCell(0, col);
    m_model->setRule(col, rule);
}

void TextGrid::Clear()
{
    // The model reset forgets the column widths the view holds: keep them.
    QVector<int> widths(Cols());
    QVector<bool> hidden(Cols());
    for (int c = 0; c < Cols(); ++c) {
        widths[c] = columnWidth(c);
        hidden[c] = isColumnHidden(c);
    }
    const QVector<double> twips = m_colTwips;
    const int row = Row(), col = Col();
    m_model->clearCells();
    for (int c = 0; c < Cols(); ++c) {
        setColumnWidth(c, widths[c]);
        setColumnHidden(c, hidden[c]);
    }
    m_colTwips = twips;
    syncHeaderRow();
    setCurrentCell(row, col);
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
    // A list rewrites whole columns of many thousand rows after loading; a
    // signal per cell would cost more than the writing. Row 0 is always shown
    // (by the strip above the rows).
    const int y = rowViewportPosition(row);
    const bool shown = row == 0 || (y > -rowHeight(row) && y < viewport()->height());
    m_model->setCell(row, col, text, shown);
    if (row == 0)
        applyColWidth(col); // a longer header may need a wider column
}

void TextGrid::setColWidthTwips(int col, double twips)
{
    if (col < 0 || col >= Cols())
        throw std::out_of_range("grid column out of range");
    m_colTwips[col] = twips;
    applyColWidth(col);
}

int TextGrid::headerTextWidth(int col) const
{
    // The cell's text margins (the style's focus frame margin, each side) and its grid line.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
    return m_headerRow->fontMetrics().horizontalAdvance(m_model->cell(0, col)) + margin;
}

// A column narrower than one character could show only "…" or a sliver of its
// text, so it is hidden; its cells stay readable. A column shown is never
// narrower than its header text, whatever fraction of a narrow list it has.
void TextGrid::applyColWidth(int col)
{
    if (m_colTwips[col] < 0)
        return;
    int px = twipsToPixelsX(m_colTwips[col]);
    const bool hidden = px < fontMetrics().horizontalAdvance(QLatin1Char('0'));
    px = std::max(px, headerTextWidth(col));
    setColumnHidden(col, hidden);
    m_headerRow->setColumnHidden(col, hidden);
    if (!hidden) {
        setColumnWidth(col, px);
        m_headerRow->setColumnWidth(col, px);
    }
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
    if (Rows() - 1 < 2 || col < 0 || col >= Cols())
        return;
    // A selection of whole runs of data rows (a header click selects its
    // column's) is the same after any reordering. Left in place, the selection
    // model would keep a persistent index per selected row over the reordering
    // and merge them back: most of a sort's time on a long list.
    QItemSelection kept;
    {
        const QItemSelection sel = selectionModel()->selection();
        const bool allRows = !sel.isEmpty() && std::all_of(sel.cbegin(), sel.cend(), [this](const QItemSelectionRange &r) {
            return r.top() == 1 && r.bottom() == Rows() - 1;
        });
        if (allRows) {
            kept = sel;
            selectionModel()->clearSelection();
        }
    }
    m_model->permuteDataRows(m_model->sortedOrder(col, descending));
    if (!kept.isEmpty())
        selectionModel()->select(kept, QItemSelectionModel::Select);
    // The ranking's tables and the rows' old order were as large as the list.
    ReleaseFreedMemory();
}

void TextGrid::keyboardSearch(const QString &search)
{
    const bool printable = std::any_of(search.cbegin(), search.cend(), [](QChar c) { return c.isPrint(); });
    const bool together = m_typedAt.isValid() && m_typedAt.elapsed() <= QApplication::keyboardInputInterval();
    m_typedAt.start();
    if (!printable) {
        m_typed.clear();
        return;
    }
    // Keys typed in quick succession make one text, looked for from the
    // current row on; a new text starts below it, and so does a key typed
    // again and again (王, 王, 王 steps through the rows that start with 王).
    bool below = true;
    if (together && !m_typed.isEmpty()) {
        m_typed += search;
        below = false;
    } else {
        m_typed = search;
    }
    QString sought = m_typed;
    if (sought.size() > 1 && sought.count(sought.back()) == sought.size()) {
        sought = sought.back();
        below = true;
    }
    const int col = Col();
    if (Rows() < 2 || col < 0 || col >= Cols())
        return;
    const int from = Row() < 1 ? 1 : below ? Row() % (Rows() - 1) + 1 : Row();
    if (const int row = m_model->firstStartingWith(col, TypedPrefix(sought), from)) {
        setCurrentCell(row, col);
        scrollTo(m_model->index(row, col));
    }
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
