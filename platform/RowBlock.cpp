#include "platform/RowBlock.h"
#include "platform/FieldConversion.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace db {

RowBlock::RowBlock(int cols) : m_cols(std::max(cols, 0)), m_types(size_t(std::max(cols, 0)), FieldType::Other) {}

RowBlock::~RowBlock() = default;

void RowBlock::push(quint64 v, Kind kind)
{
    if (m_chunks.empty() || m_chunks.back().kinds.size() == size_t(kChunkRows) * size_t(m_cols)) {
        Chunk c;
        c.payload.reserve(size_t(kChunkRows) * size_t(m_cols));
        c.kinds.reserve(size_t(kChunkRows) * size_t(m_cols));
        m_chunks.push_back(std::move(c));
    }
    Chunk &c = m_chunks.back();
    c.payload.push_back(v);
    c.kinds.push_back(kind);
}

void RowBlock::pushText(const char *utf8, size_t bytes)
{
    if (bytes == 0) {
        push(0, Text); // no page needed
        return;
    }
    if (bytes >= kLongText) {
        push(quint64(m_other.size()), Other);
        m_other.push_back(QString::fromUtf8(utf8, qsizetype(bytes)));
        return;
    }
    const size_t col = m_chunks.empty() ? 0 : m_chunks.back().kinds.size() % size_t(m_cols);
    if (m_recent.empty())
        m_recent.assign(size_t(m_cols) * kRecent, ~quint64(0));
    quint64 &recent = m_recent[col * kRecent + (qHash(QByteArrayView(utf8, qsizetype(bytes))) & (kRecent - 1))];
    if (recent != ~quint64(0) && (recent & 0xFFFFF) == bytes && std::memcmp(textAt(recent), utf8, bytes) == 0) {
        push(recent, Text);
        return;
    }
    if (m_pageUsed + bytes > kPageBytes) {
        m_pages.emplace_back(new char[kPageBytes]);
        m_pageUsed = 0;
    }
    const quint64 payload = quint64(m_pages.size() - 1) << 40 | quint64(m_pageUsed) << 20 | quint64(bytes);
    std::memcpy(m_pages.back().get() + m_pageUsed, utf8, bytes);
    m_pageUsed += bytes;
    recent = payload;
    push(payload, Text);
}

int RowBlock::endRow() { return m_rows++; }

void RowBlock::appendText(const char *utf8, int bytes)
{
    pushText(utf8, size_t(std::max(bytes, 0)));
}

void RowBlock::appendInt(qint64 v) { push(quint64(v), Int); }

void RowBlock::appendDate(qint64 julianDay) { push(quint64(julianDay), Date); }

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
        if (s.isNull()) {
            push(0, NullText);
        } else {
            const QByteArray u = s.toUtf8();
            pushText(u.constData(), size_t(u.size()));
        }
        return;
    }
    case QMetaType::LongLong:
        push(quint64(v.toLongLong()), Int);
        return;
    case QMetaType::Double: {
        const double d = v.toDouble();
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        push(bits, Real);
        return;
    }
    case QMetaType::Bool:
        push(v.toBool() ? 1 : 0, Bool);
        return;
    case QMetaType::QDate:
        if (v.toDate().isValid()) {
            push(quint64(v.toDate().toJulianDay()), Date);
            return;
        }
        break;
    case QMetaType::QTime:
        if (v.toTime().isValid()) {
            push(quint64(v.toTime().msecsSinceStartOfDay()), Time);
            return;
        }
        break;
    default:
        break;
    }
    push(quint64(m_other.size()), Other);
    m_other.push_back(v);
}

QVariant RowBlock::value(int row, int col) const
{
    const quint64 v = payloadAt(row, col);
    switch (kindAt(row, col)) {
    case Null:
        return QVariant();
    case Text:
        return QVariant(text(row, col));
    case NullText:
        return QVariant(QString());
    case Int:
        return QVariant(qlonglong(v));
    case Real: {
        double d;
        std::memcpy(&d, &v, sizeof d);
        return QVariant(d);
    }
    case Bool:
        return QVariant(v != 0);
    case Date:
        return QVariant(QDate::fromJulianDay(qint64(v)));
    case Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(v)));
    case Other:
        return m_other[size_t(v)];
    }
    return QVariant();
}

QByteArrayView RowBlock::utf8(int row, int col) const
{
    if (kindAt(row, col) != Text)
        return QByteArrayView();
    const quint64 v = payloadAt(row, col);
    const qsizetype len = qsizetype(v & 0xFFFFF);
    return len ? QByteArrayView(textAt(v), len) : QByteArrayView("", 0);
}

QString RowBlock::text(int row, int col) const
{
    const quint64 v = payloadAt(row, col);
    switch (kindAt(row, col)) {
    case Text: {
        // Never a null string for stored text, even an empty one.
        static const char16_t empty[1] = {0};
        const qsizetype len = qsizetype(v & 0xFFFFF);
        if (len == 0)
            return QString(reinterpret_cast<const QChar *>(empty), 0);
        return QString::fromUtf8(textAt(v), len);
    }
    case Null:
    case NullText:
        return QString();
    case Int:
        return QString::number(qint64(v));
    default:
        return displayText(value(row, col), type(col));
    }
}

} // namespace db
