#pragma once
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace db {

enum class FieldType;

// The rows a recordset has read, packed: per field a payload of 4 bytes (a
// number too wide for it goes to its chunk's side list) and a kind, kept once
// for a column of a chunk while all its cells there share it, the text in
// pages of a megabyte, each text after its length, so a list of many thousand
// rows is read and freed with a handful of allocations instead of one or two
// per cell. The block grows a chunk of rows and a page of text at a time, each
// allocated at its full size: a large list never copies what it has read into
// a doubled buffer. A text that a column held a short while before (a client's
// name, a court, a lawyer) is kept once, in the columns whose texts repeat. Text is kept as the engine gives it
// (UTF-8) and decoded when a cell is read: a list shows a screenful of its
// rows, and decoding them all at reading would cost more than the reading itself.
// Rows are only ever appended: a row once stored never changes, so a grid
// can keep the block and its row numbers while the recordset goes on.
class RowBlock {
public:
    explicit RowBlock(int cols);
    ~RowBlock();
    RowBlock(const RowBlock &) = delete;
    RowBlock &operator=(const RowBlock &) = delete;

    int columnCount() const { return m_cols; }
    int rowCount() const { return m_rows; }
    FieldType type(int col) const { return m_types[size_t(col)]; }
    void setTypes(std::vector<FieldType> types) { m_types = std::move(types); }

    QVariant value(int row, int col) const;
    QString text(int row, int col) const; // Recordset::displayText of value()
    bool isNull(int row, int col) const { return kindAt(row, col) == Null; }
    bool isInteger(int row, int col) const { return kindAt(row, col) == Int || kindAt(row, col) == WideInt; }
    // The number of an integer cell (isInteger).
    qint64 integer(int row, int col) const
    {
        return kindAt(row, col) == Int ? qint64(qint32(payloadAt(row, col))) : qint64(wideAt(row, col));
    }
    // The number of a real cell (isReal).
    double real(int row, int col) const
    {
        if (kindAt(row, col) == Real)
            return double(qint32(payloadAt(row, col)));
        const quint64 bits = wideAt(row, col);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    bool isReal(int row, int col) const { return kindAt(row, col) == Real || kindAt(row, col) == WideReal; }
    bool isText(int row, int col) const { return kindAt(row, col) == Text || kindAt(row, col) == EmptyText; }
    // The stored UTF-8 of a text cell, without decoding it; valid while no row is appended.
    QByteArrayView utf8(int row, int col) const
    {
        switch (kindAt(row, col)) {
        case Text:
            return textAt(payloadAt(row, col));
        case EmptyText:
            return QByteArrayView("", 0);
        default:
            return QByteArrayView();
        }
    }
    // The text a text cell's StoredKey names (bits, when text is set).
    QByteArrayView utf8At(quint64 bits) const { return textAt(quint32(bits)); }
    // A cell as stored, to tell values apart without making their text or
    // reading it: two cells of one column with equal keys read the same (a
    // text by where it lies). Cells that read the same may still differ here
    // (one text kept twice, an empty text and Null).
    struct StoredKey {
        quint64 bits = 0;
        quint8 kind = 0;
        bool text = false; // a text of the pages: utf8() reads it
        bool emptyText = false;
        bool null = false; // Null (isNull)
    };
    StoredKey storedKey(int row, int col) const
    {
        const Chunk &c = chunkOf(row);
        const auto &perRow = c.rowKinds[size_t(col)];
        const size_t at = size_t(row % kChunkRows);
        return keyOf(c, perRow ? perRow[at] : c.columnKinds[size_t(col)], c.column(col)[at]);
    }
    // The stored keys of column col of the rows [first, first + n), into out:
    // a pass over a whole list reads each cell without finding its chunk again.
    void storedKeys(int col, int first, int n, StoredKey *out) const
    {
        while (n > 0) {
            const Chunk &c = chunkOf(first);
            const size_t at = size_t(first % kChunkRows);
            const int here = std::min(n, kChunkRows - int(at));
            const Kind *perRow = c.rowKinds[size_t(col)].get();
            const quint32 *payload = c.column(col) + at;
            if (perRow)
                for (int i = 0; i < here; ++i)
                    out[i] = keyOf(c, perRow[at + size_t(i)], payload[i]);
            else
                for (int i = 0; i < here; ++i)
                    out[i] = keyOf(c, c.columnKinds[size_t(col)], payload[i]);
            out += here;
            first += here;
            n -= here;
        }
    }

    // The number an integer cell's key names (Int or WideInt); nothing for
    // any other cell.
    static std::optional<qint64> integerOf(const StoredKey &k)
    {
        if (k.kind == Int)
            return qint64(qint32(quint32(k.bits)));
        if (k.kind == WideInt)
            return qint64(k.bits);
        return std::nullopt;
    }

    // Asks the processor to fetch the bytes of the text a key names ahead of
    // reading them: a pass over one column of many thousand rows reads texts
    // that lie far apart in the pages.
    void prefetchText(const StoredKey &k) const
    {
        if (k.text)
            __builtin_prefetch(m_pages[k.bits >> 20].get() + (k.bits & 0xFFFFF));
    }

    // Building a row: one call per field, in order, then endRow(), which
    // returns the new row's number.
    void appendNull() { push(0, Null); }
    void appendText(const char *utf8, int bytes);
    void appendInt(qint64 v);
    void appendDate(qint64 julianDay);
    void appendReal(double v);
    void appendBool(bool v);
    void appendValue(const QVariant &v);
    int endRow();

private:
    // Wide*: the payload indexes the chunk's list of wide values.
    enum Kind : quint8 { Null, Text, EmptyText, NullText, Int, WideInt, Real, WideReal, Bool, Date, WideDate, Time, Other };
    static constexpr int kChunkRows = 4096;
    static constexpr size_t kFirstRows = 64; // the first chunk's room at first
    struct Chunk {
        // Per cell: a number, a day, milliseconds, an index, or where a text
        // starts; column by column, so that a pass over one column of a long
        // list (a sort, a key typed into it) reads its memory front to back.
        // A chunk has room for `capacity` rows a column; only the first of a
        // block starts smaller and grows, so a short list stays small.
        std::unique_ptr<quint32[]> payload;
        size_t capacity = 0;
        quint32 *column(int col) { return payload.get() + size_t(col) * capacity; }
        const quint32 *column(int col) const { return payload.get() + size_t(col) * capacity; }
        // A column's kind while all its cells in the chunk share it, else a kind per row.
        std::vector<Kind> columnKinds;
        std::vector<std::unique_ptr<Kind[]>> rowKinds;
        std::vector<quint64> wide; // numbers that take more than the payload's 4 bytes
    };
    static constexpr size_t kPageBytes = size_t(1) << 20;
    static constexpr size_t kMaxPages = size_t(1) << 12;  // a text's start is page << 20 | offset, in 32 bits
    static constexpr size_t kLongText = size_t(1) << 16; // from this length a text is a value of its own
    // Per column, texts remembered to be kept once: a few at first, more for a
    // long list, where a column names one of thousands (a client) row after row.
    static constexpr size_t kRecent = 1024;
    static constexpr size_t kRecentLong = size_t(1) << 14;
    static constexpr int kLongListRows = 16 * kChunkRows;
    // Over its first rows a column shows whether its texts repeat: one whose
    // texts were found again less than once in kRepeatShare is not looked up
    // any more (a note, a document's path), which spares hashing every text.
    static constexpr int kSampleRows = kChunkRows;
    static constexpr int kRepeatShare = 64;
    // A text is kept after its length: one byte below 128, else a mark and
    // two bytes (the long ones are values of their own).
    static size_t lengthBytes(size_t bytes) { return bytes < 0x80 ? 1 : 3; }
    QByteArrayView textAt(quint32 at) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(m_pages[at >> 20].get() + (at & 0xFFFFF));
        if (p[0] < 0x80)
            return QByteArrayView(reinterpret_cast<const char *>(p) + 1, qsizetype(p[0]));
        return QByteArrayView(reinterpret_cast<const char *>(p) + 3, qsizetype(p[1] << 8 | p[2]));
    }
    const Chunk &chunkOf(int row) const { return m_chunks[size_t(row / kChunkRows)]; }
    Kind kindAt(int row, int col) const
    {
        const Chunk &c = chunkOf(row);
        const auto &perRow = c.rowKinds[size_t(col)];
        return perRow ? perRow[size_t(row % kChunkRows)] : c.columnKinds[size_t(col)];
    }
    quint32 payloadAt(int row, int col) const { return chunkOf(row).column(col)[row % kChunkRows]; }
    quint64 wideAt(int row, int col) const { return chunkOf(row).wide[payloadAt(row, col)]; }
    static StoredKey keyOf(const Chunk &c, Kind kind, quint32 payload)
    {
        switch (kind) {
        case Null:
            return {0, kind, false, false, true};
        case NullText:
            return {0, kind, false, false, false};
        case EmptyText:
            return {0, kind, false, true, false};
        case WideInt:
        case WideReal:
        case WideDate:
            return {c.wide[payload], kind, false, false, false};
        default: // the payload is the value, where the text starts, or the index of a value of its own
            return {payload, kind, kind == Text, false, false};
        }
    }

    void startChunk();
    Kind *splitKinds(Chunk &c, size_t col);
    Chunk &current()
    {
        if (Q_UNLIKELY(!m_cur || m_rowInChunk == m_cur->capacity))
            makeRoom();
        return *m_cur;
    }
    void makeRoom();
    // Called before the cell's payload is appended.
    void setKind(Chunk &c, Kind kind)
    {
        const size_t col = size_t(m_col);
        Kind *perRow = c.rowKinds[col].get();
        if (Q_LIKELY(!perRow)) {
            Kind &shared = c.columnKinds[col];
            if (shared == kind || m_rowInChunk == 0) {
                shared = kind;
                return;
            }
            perRow = splitKinds(c, col);
        }
        perRow[m_rowInChunk] = kind;
    }
    void push(quint32 v, Kind kind)
    {
        Chunk &c = current();
        setKind(c, kind);
        c.column(m_col)[m_rowInChunk] = v;
        ++m_col;
    }
    void pushWide(quint64 v, Kind kind);
    void pushText(const char *utf8, size_t bytes);
    void pushOther(const char *utf8, size_t bytes);

    int m_cols;
    int m_rows = 0;
    int m_col = 0; // of the cell appended next
    std::vector<FieldType> m_types;
    std::vector<Chunk> m_chunks; // the last one takes the row being built
    Chunk *m_cur = nullptr;      // the last one, while it has room for a row
    size_t m_rowInChunk = 0;     // of the row being built
    std::vector<std::unique_ptr<char[]>> m_pages;
    size_t m_pageUsed = kPageBytes; // of the last page
    // Per column m_recentSlots texts met: where each starts (~0 = none) and its
    // hash's upper half, so that a slot holding another text is passed over
    // without reading that text from its page.
    struct Recent {
        quint32 at;
        quint32 tag;
    };
    void storeText(const char *utf8, size_t bytes, Recent *recent, quint32 tag);
    std::vector<Recent> m_recent;
    size_t m_recentSlots = kRecent;
    // Per column: whether its texts are remembered; and over the sample, the
    // texts stored and how many of them were found again.
    std::vector<char> m_remember;
    std::vector<int> m_sampleTexts, m_sampleHits;
    std::vector<QVariant> m_other; // values of a type the cells do not hold
};

} // namespace db
