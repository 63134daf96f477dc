#include "platform/RowBlock.h"
#include "platform/FieldConversion.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace db {

RowBlock::RowBlock(int cols) : m_cols(cols), m_types(size_t(std::max(cols, 0)), FieldType::Other) {}

RowBlock::~RowBlock() { std::free(m_bytes); }

void RowBlock::pushText(const char *utf8, size_t bytes)
{
    if (m_byteCount + bytes > m_byteCap) {
        const size_t cap = std::max({m_byteCap * 2, m_byteCount + bytes, size_t(8192)});
        auto *p = static_cast<char *>(std::realloc(m_bytes, cap));
        if (!p)
            throw std::bad_alloc();
        m_bytes = p;
        m_byteCap = cap;
    }
    if (bytes)
        std::memcpy(m_bytes + m_byteCount, utf8, bytes);
    push(qint64(m_byteCount), quint32(bytes), Text);
    m_byteCount += bytes;
}

void RowBlock::appendText(const char *utf8, int bytes)
{
    pushText(utf8, size_t(std::max(bytes, 0)));
}

void RowBlock::appendInt(qint64 v) { push(v, 0, Int); }

void RowBlock::appendDate(qint64 julianDay) { push(julianDay, 0, Date); }

void RowBlock::appendBool(bool v) { push(v ? 1 : 0, 0, Bool); }

void RowBlock::appendValue(const QVariant &v)
{
    if (!v.isValid()) {
        push(0, 0, Null);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(v.constData());
        if (s.isNull()) {
            push(0, 0, NullText);
        } else {
            const QByteArray u = s.toUtf8();
            pushText(u.constData(), size_t(u.size()));
        }
        return;
    }
    case QMetaType::LongLong:
        push(v.toLongLong(), 0, Int);
        return;
    case QMetaType::Double: {
        const double d = v.toDouble();
        qint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        push(bits, 0, Real);
        return;
    }
    case QMetaType::Bool:
        push(v.toBool() ? 1 : 0, 0, Bool);
        return;
    case QMetaType::QDate:
        if (v.toDate().isValid()) {
            push(v.toDate().toJulianDay(), 0, Date);
            return;
        }
        break;
    case QMetaType::QTime:
        if (v.toTime().isValid()) {
            push(v.toTime().msecsSinceStartOfDay(), 0, Time);
            return;
        }
        break;
    default:
        break;
    }
    push(qint64(m_other.size()), 0, Other);
    m_other.push_back(v);
}

QVariant RowBlock::value(int row, int col) const
{
    const Cell &c = at(row, col);
    switch (c.kind) {
    case Null:
        return QVariant();
    case Text:
        return QVariant(text(row, col));
    case NullText:
        return QVariant(QString());
    case Int:
        return QVariant(qlonglong(c.v));
    case Real: {
        double d;
        std::memcpy(&d, &c.v, sizeof d);
        return QVariant(d);
    }
    case Bool:
        return QVariant(c.v != 0);
    case Date:
        return QVariant(QDate::fromJulianDay(c.v));
    case Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(c.v)));
    case Other:
        return m_other[size_t(c.v)];
    }
    return QVariant();
}

QString RowBlock::text(int row, int col) const
{
    const Cell &c = at(row, col);
    switch (c.kind) {
    case Text: {
        // Never a null string for stored text, even an empty one.
        static const char16_t empty[1] = {0};
        if (c.len == 0)
            return QString(reinterpret_cast<const QChar *>(empty), 0);
        return QString::fromUtf8(m_bytes + c.v, qsizetype(c.len));
    }
    case Null:
    case NullText:
        return QString();
    case Int:
        return QString::number(c.v);
    default:
        return displayText(value(row, col), type(col));
    }
}

} // namespace db
