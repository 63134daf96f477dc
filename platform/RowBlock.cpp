/*
 * Packs a result's cells into chunks of 4-byte payloads laid out column by column, with one kind
 * per column or per cell, and keeps texts in shared pages. Each append call stores one cell at
 * m_col of the row being built, and endRow closes the row, so cells must come in field order with
 * one endRow per row. A remembered column finds texts it met recently through a hashed slot table
 * and keeps each only once. Values the payload cannot hold go to a chunk's wide list or to
 * m_other. value() and text() read a cell back by its kind and decode text only then.
 */
#include "platform/RowBlock.h"
#include "platform/FieldConversion.h"
#include "platform/TextHash.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace db {

// A negative column count is taken as zero; every column starts out remembering its texts, with
// empty sample counts.
RowBlock::RowBlock(int cols)
    : m_cols(std::max(cols, 0)), m_types(size_t(m_cols), FieldType::Other), m_remember(size_t(m_cols), 1),
      m_sampleTexts(size_t(m_cols), 0), m_sampleHits(size_t(m_cols), 0)
{
}

RowBlock::~RowBlock() = default;

void RowBlock::startChunk()
{
    Chunk c;
    // Only the first chunk starts small, at 64 rows, and grows in makeRoom; every later chunk gets
    // all 4096 rows at once. rowKinds starts with one empty pointer per column, so each column
    // begins with a shared kind.
    c.capacity = m_chunks.empty() ? kFirstRows : size_t(kChunkRows);
    c.payload.reset(new quint32[c.capacity * size_t(m_cols)]);
    c.columnKinds.assign(size_t(m_cols), Null);
    c.rowKinds.resize(size_t(m_cols));
    m_chunks.push_back(std::move(c));
    // m_cur points into m_chunks, so it is set again after push_back, which may move the chunks.
    m_cur = &m_chunks.back();
}

// A new chunk, or twice the room in the first one for the rows it holds.
void RowBlock::makeRoom()
{
    if (!m_cur) {
        startChunk();
        return;
    }
    Chunk &c = *m_cur;
    // The payload's columns are spaced by capacity, so a new capacity means copying each column's
    // filled rows to their new place: 64 grows to 128, 256 and so on up to 4096. A later chunk
    // starts at full size, and endRow clears m_cur when a chunk fills, so only the first chunk is
    // ever grown here.
    const size_t capacity = std::min(c.capacity * 2, size_t(kChunkRows));
    std::unique_ptr<quint32[]> payload(new quint32[capacity * size_t(m_cols)]);
    for (int col = 0; col < m_cols; ++col)
        std::copy_n(c.column(col), m_rowInChunk, payload.get() + size_t(col) * capacity);
    c.payload = std::move(payload);
    c.capacity = capacity;
}

// The first cell of a column that differs from the kind its chunk's cells have shared so far.
RowBlock::Kind *RowBlock::splitKinds(Chunk &c, size_t col)
{
    std::unique_ptr<Kind[]> &perRow = c.rowKinds[col];
    // The per-row array has room for a full chunk, so growing the first chunk never resizes it;
    // the rows already built take the kind they shared.
    perRow.reset(new Kind[kChunkRows]);
    std::fill(perRow.get(), perRow.get() + m_rowInChunk, c.columnKinds[col]);
    return perRow.get();
}


void RowBlock::pushWide(quint64 v, Kind kind)
{
    Chunk &c = current();
    setKind(c, kind);
    // The payload holds the value's index in the chunk's wide list, which integer(), real() and
    // value() follow back.
    c.column(m_col)[m_rowInChunk] = quint32(c.wide.size());
    c.wide.push_back(v);
    ++m_col;
}

namespace {
bool fitsPayload(qint64 v) { return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max(); }

// Two texts of the same length compared in place: most of a list's texts are
// short, and a call for each would cost more than the comparison.
bool sameBytes(const char *a, const char *b, size_t n)
{
    if (n < 8)
        return tailWord(a, qsizetype(n)) == tailWord(b, qsizetype(n));
    // From 8 to 16 bytes the first and last eight bytes overlap and together cover every byte: for
    // 12 bytes they are bytes 0-7 and 4-11.
    if (n <= 16) {
        quint64 a0, b0, a1, b1;
        std::memcpy(&a0, a, 8);
        std::memcpy(&b0, b, 8);
        std::memcpy(&a1, a + n - 8, 8);
        std::memcpy(&b1, b + n - 8, 8);
        return a0 == b0 && a1 == b1;
    }
    return std::memcmp(a, b, n) == 0;
}
} // namespace

void RowBlock::pushText(const char *utf8, size_t bytes)
{
    if (bytes == 0) {
        push(0, EmptyText); // no page needed
        return;
    }
    // From 65536 bytes a length no longer fits the two bytes after the 0x80 mark, so such a text
    // becomes a QString of its own in m_other.
    if (Q_UNLIKELY(bytes >= kLongText)) {
        pushOther(utf8, bytes);
        return;
    }
    const size_t col = size_t(m_col);
    // A column that stopped remembering after the sample stores each text anew, without hashing
    // it.
    if (!m_remember[col]) {
        storeText(utf8, bytes, nullptr, 0);
        return;
    }
    // The slot table is made at the first remembered text, with every slot marked empty by at =
    // ~0.
    if (Q_UNLIKELY(m_recent.empty()))
        m_recent.assign(size_t(m_cols) * m_recentSlots, Recent{~quint32(0), 0});
    const quint64 h = hashUtf8(QByteArrayView(utf8, qsizetype(bytes)));
    const quint32 tag = quint32(h >> 32);
    // The slot count is a power of two, so the hash's low bits pick the slot; its upper half, the
    // tag, turns away most other texts before their bytes are read.
    Recent *recent = &m_recent[col * m_recentSlots + (h & (m_recentSlots - 1))];
    bool found = false;
    if (recent->tag == tag && recent->at != ~quint32(0)) {
        const QByteArrayView met = textAt(recent->at);
        found = size_t(met.size()) == bytes && sameBytes(met.data(), utf8, bytes);
    }
    // Only the first kSampleRows rows count towards endRow's decision whether the column keeps
    // remembering.
    if (m_rows < kSampleRows) {
        ++m_sampleTexts[col];
        m_sampleHits[col] += found;
    }
    if (found)
        push(recent->at, Text);
    else
        storeText(utf8, bytes, recent, tag);
}

// A text of its own, past the length the pages keep or once they are all used.
void RowBlock::pushOther(const char *utf8, size_t bytes)
{
    push(quint32(m_other.size()), Other);
    m_other.push_back(QString::fromUtf8(utf8, qsizetype(bytes)));
}

// A text not met a short while before: into the pages, and remembered in recent.
void RowBlock::storeText(const char *utf8, size_t bytes, Recent *recent, quint32 tag)
{
    const size_t need = lengthBytes(bytes) + bytes;
    // m_pageUsed starts at kPageBytes, so the first text always opens the first page. Once 4096
    // pages are used, another would not fit the 12 bits of page number in a text's start, so the
    // text goes to m_other and is not remembered.
    if (m_pageUsed + need > kPageBytes) {
        if (m_pages.size() == kMaxPages) {
            pushOther(utf8, bytes);
            return;
        }
        m_pages.emplace_back(new char[kPageBytes]);
        m_pageUsed = 0;
    }
    // Page 2 at offset 0x100 gives 0x00200100; the offset stays below 2^20 because a page holds 1
    // MB.
    const quint32 at = quint32((m_pages.size() - 1) << 20 | m_pageUsed);
    auto *p = reinterpret_cast<unsigned char *>(m_pages.back().get() + m_pageUsed);
    // A length below 128 takes one byte. A longer one takes the mark 0x80 and then the length,
    // high byte first, which textAt reads back as p[1] << 8 | p[2].
    if (bytes < 0x80) {
        *p++ = static_cast<unsigned char>(bytes);
    } else {
        *p++ = 0x80;
        *p++ = static_cast<unsigned char>(bytes >> 8);
        *p++ = static_cast<unsigned char>(bytes & 0xFF);
    }
    std::memcpy(p, utf8, bytes);
    m_pageUsed += need;
    if (recent)
        *recent = {at, tag};
    push(at, Text);
}

int RowBlock::endRow()
{
    // When the 4096th row ends, a column whose texts were found again less than once in 64 stops
    // remembering. For example, 4000 texts with 50 hits gives 3200 < 4000 and stops, while 70 hits
    // gives 4480 and keeps it.
    if (m_rows + 1 == kSampleRows)
        for (size_t c = 0; c < size_t(m_cols); ++c)
            if (m_sampleHits[c] * kRepeatShare < m_sampleTexts[c])
                m_remember[c] = 0;
    if (Q_UNLIKELY(m_rows + 1 == kLongListRows)) {
        // A long list: more slots, started over, which forgets what was met
        // (those texts are only kept once more).
        m_recentSlots = kRecentLong;
        // A table not yet made stays unmade; pushText makes it later with the new slot count.
        if (!m_recent.empty())
            m_recent.assign(size_t(m_cols) * m_recentSlots, Recent{~quint32(0), 0});
    }
    m_col = 0;
    // The 4096th row fills the chunk, and clearing m_cur makes the next cell start a new chunk
    // through current().
    if (++m_rowInChunk == size_t(kChunkRows)) {
        m_rowInChunk = 0;
        m_cur = nullptr;
    }
    // Returns the number, from 0, of the row just ended.
    return m_rows++;
}

void RowBlock::appendText(const char *utf8, int bytes)
{
    // A negative length is stored as an empty text.
    pushText(utf8, size_t(std::max(bytes, 0)));
}

void RowBlock::appendInt(qint64 v)
{
    // Values in the qint32 range sit in the payload and come back sign-extended through integer();
    // larger ones go to the wide list.
    if (fitsPayload(v))
        push(quint32(qint32(v)), Int);
    else
        pushWide(quint64(v), WideInt);
}

void RowBlock::appendDate(qint64 julianDay)
{
    if (fitsPayload(julianDay))
        push(quint32(qint32(julianDay)), Date);
    else
        pushWide(quint64(julianDay), WideDate);
}

void RowBlock::appendReal(double d)
{
    // Whole amounts, the most of them, fit the payload; -0.0 keeps its sign.
    if (d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<qint32>::max() && d == std::trunc(d)
        && !(d == 0 && std::signbit(d))) {
        push(quint32(qint32(d)), Real);
        return;
    }
    // Fractions, values out of range, NaN and infinities fail a test above and are kept whole as
    // their bit pattern: 3.0 becomes payload 3, while 3.5 goes wide.
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    pushWide(bits, WideReal);
}

void RowBlock::appendBool(bool v) { push(v ? 1 : 0, Bool); }

void RowBlock::appendValue(const QVariant &v)
{
    if (!v.isValid()) {
        push(0, Null);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(v.constData());
        // A null QString becomes NullText, which stays apart from an empty text and from an
        // invalid QVariant, which is Null.
        if (s.isNull()) {
            push(0, NullText);
        } else {
            const QByteArray u = s.toUtf8();
            pushText(u.constData(), size_t(u.size()));
        }
        return;
    }
    case QMetaType::LongLong:
        appendInt(v.toLongLong());
        return;
    case QMetaType::Double:
        appendReal(v.toDouble());
        return;
    case QMetaType::Bool:
        push(v.toBool() ? 1 : 0, Bool);
        return;
    case QMetaType::QDate:
        if (v.toDate().isValid()) {
            appendDate(v.toDate().toJulianDay());
            return;
        }
        break;
    case QMetaType::QTime:
        if (v.toTime().isValid()) {
            push(quint32(v.toTime().msecsSinceStartOfDay()), Time);
            return;
        }
        break;
    default:
        break;
    }
    // An invalid date or time, and any type not listed above, is kept as the QVariant itself in
    // m_other, with the payload as its index.
    push(quint32(m_other.size()), Other);
    m_other.push_back(v);
}

QVariant RowBlock::value(int row, int col) const
{
    const quint32 v = payloadAt(row, col);
    switch (kindAt(row, col)) {
    case Null:
        return QVariant();
    case Text:
    case EmptyText:
        return QVariant(text(row, col));
    case NullText:
        return QVariant(QString());
    case Int:
    case WideInt:
        return QVariant(qlonglong(integer(row, col)));
    case Real:
    case WideReal:
        return QVariant(real(row, col));
    case Bool:
        return QVariant(v != 0);
    case Date:
        // The payload bits hold the signed qint32 day that appendDate stored.
        return QVariant(QDate::fromJulianDay(qint32(v)));
    case WideDate:
        return QVariant(QDate::fromJulianDay(qint64(wideAt(row, col))));
    case Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(v)));
    case Other:
        return m_other[size_t(v)];
    }
    return QVariant();
}

QString RowBlock::text(int row, int col) const
{
    // Texts and integers are turned into strings directly; other kinds go through value() and the
    // column type's displayText.
    switch (kindAt(row, col)) {
    case Text: {
        const QByteArrayView u = textAt(payloadAt(row, col));
        return QString::fromUtf8(u.data(), u.size());
    }
    case EmptyText: {
        // Never a null string for stored text, even an empty one.
        static const char16_t empty[1] = {0};
        // A non-null pointer with length 0 gives an empty string that is not null, keeping it
        // apart from the null string of Null and NullText.
        return QString(reinterpret_cast<const QChar *>(empty), 0);
    }
    case Null:
    case NullText:
        return QString();
    case Int:
        return QString::number(qint32(payloadAt(row, col)));
    case WideInt:
        return QString::number(qint64(wideAt(row, col)));
    default:
        return displayText(value(row, col), type(col));
    }
}

} // namespace db
