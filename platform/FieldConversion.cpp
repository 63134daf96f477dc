#include "platform/FieldConversion.h"
#include "platform/Dates.h"
#include "platform/DbError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace db {

namespace {

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isIntegerType(const QVariant &v)
{
    return isNumberType(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Fast path for the stored form yyyy-MM-dd (optionally followed by a time).
QDate isoDate(const QString &s)
{
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        auto dig = [&](int i) { return s.at(i).unicode() - '0'; };
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (dig(i) < 0 || dig(i) > 9)
                return QDate();
        if (s.size() > 10 && s.at(10) != QLatin1Char(' ') && s.at(10) != QLatin1Char('T'))
            return QDate();
        return QDate(dig(0) * 1000 + dig(1) * 100 + dig(2) * 10 + dig(3), dig(5) * 10 + dig(6),
                     dig(8) * 10 + dig(9));
    }
    if (auto d = dates::parseDate(s))
        return *d;
    return QDate();
}

[[noreturn]] void mismatch(const QString &field, const QVariant &v)
{
    throw DbError(DbError::TypeMismatch,
                  QStringLiteral("字段“%1”的值“%2”类型不符。").arg(field, v.toString()));
}

} // namespace

double roundMoney(double v)
{
    // Whole amounts, most fees, are kept as they are; so is every double from
    // 2^52 up, and what is no number.
    if (!std::isfinite(v) || v == std::trunc(v))
        return v;
    // Most amounts already have at most four decimals: when the whole
    // ten-thousandths nearest to v * 10000 divide back to v, v is the double
    // of a decimal with at most four decimals, which then is its shortest
    // decimal, and it stays. The product alone is no rule: from 2^38 up it can
    // land half a unit off (356074437368.03 * 10000 gives ...0300.5) and would
    // add a ten-thousandth to a cent amount; such a value takes the exact path.
    if (std::fabs(v) < 1e14) {
        const double units = std::round(v * 10000.0);
        if (units / 10000.0 == v)
            return v;
    }
    // The shortest decimal that reads back as v, rounded half away from zero,
    // is the amount as it was typed or written; the double nearest to it.
    return dates::plainDecimal(v, 4).toDouble();
}

FieldType typeFromDecl(const char *decl)
{
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("YESNO") || d.contains("BOOL") || d == "BIT")
        return FieldType::Bool;
    if (d.contains("CURRENCY") || d.contains("MONEY"))
        return FieldType::Money;
    if (d.contains("DATE"))
        return FieldType::Date;
    if (d.contains("TIME"))
        return FieldType::Time;
    if (d.contains("INT"))
        return FieldType::Integer;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return FieldType::Text;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") || d.contains("DEC"))
        return FieldType::Real;
    return FieldType::Other;
}

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// isoDate on the stored bytes, without making a string: 1 = a date (in *jd),
// 0 = text that stays text, -1 = not in the stored form (the slow path decides).
int isoDateBytes(const char *u, int n, qint64 *jd)
{
    if (n < 10 || u[4] != '-' || u[7] != '-')
        return -1;
    // A list reads thousands of dates: each is checked and counted in a few
    // steps of whole numbers, without a QDate per cell.
    auto dig = [u](int i) { return unsigned(static_cast<unsigned char>(u[i])) - unsigned('0'); };
    const unsigned y0 = dig(0), y1 = dig(1), y2 = dig(2), y3 = dig(3), m0 = dig(5), m1 = dig(6), d0 = dig(8),
                   d1 = dig(9);
    if (y0 > 9 || y1 > 9 || y2 > 9 || y3 > 9 || m0 > 9 || m1 > 9 || d0 > 9 || d1 > 9)
        return -1;
    if (n > 10 && u[10] != ' ' && u[10] != 'T')
        return 0;
    const unsigned y = y0 * 1000 + y1 * 100 + y2 * 10 + y3, m = m0 * 10 + m1, day = d0 * 10 + d1;
    static constexpr unsigned char kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || day < 1)
        return 0;
    if (day > kDays[m - 1]) { // only the 29th of February of a leap year
        const bool leap = y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
        if (m != 2 || day != 29 || !leap)
            return 0;
    }
    // The day counted as QDate counts it (proleptic Gregorian, no year 0).
    const unsigned a = m <= 2 ? 1 : 0;
    const unsigned yy = y + 4800 - a, mm = m + 12 * a - 3;
    *jd = qint64(day + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400) - 32045;
    return 1;
}

// Stored value (by storage class) -> value of the field's type. A stored value
// that does not fit the declared type is passed on as it is. Taken by value:
// most cells are text passed on unchanged, so they are moved, not copied.
QVariant fromStored(QVariant raw, FieldType t)
{
    if (isNullValue(raw))
        return QVariant();
    switch (t) {
    case FieldType::Text:
        if (raw.typeId() == QMetaType::QString)
            return raw;
        if (raw.typeId() == QMetaType::Double)
            return dates::plainDecimal(raw.toDouble(), 10);
        if (raw.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(raw.toByteArray());
        return raw.toString();
    case FieldType::Integer:
        if (raw.typeId() == QMetaType::Double) {
            const double v = raw.toDouble();
            if (v == std::floor(v) && std::fabs(v) < 9e18)
                return qlonglong(v);
            return raw;
        }
        if (raw.typeId() == QMetaType::QString) {
            bool ok = false;
            const qlonglong v = raw.toString().trimmed().toLongLong(&ok);
            return ok ? QVariant(v) : raw;
        }
        return raw;
    case FieldType::Money:
    case FieldType::Real: {
        bool ok = true;
        double v = 0;
        if (raw.typeId() == QMetaType::QString)
            v = raw.toString().trimmed().toDouble(&ok);
        else
            v = raw.toDouble(&ok);
        if (!ok)
            return raw;
        return t == FieldType::Money ? roundMoney(v) : v;
    }
    case FieldType::Date:
        if (raw.typeId() == QMetaType::QString) {
            const QDate d = isoDate(raw.toString());
            return d.isValid() ? QVariant(d) : raw;
        }
        return raw;
    case FieldType::Time:
        if (raw.typeId() == QMetaType::QString) {
            const QString s = raw.toString();
            if (s.size() == 8 && s.at(2) == QLatin1Char(':') && s.at(5) == QLatin1Char(':')) {
                const QTime tm(s.mid(0, 2).toInt(), s.mid(3, 2).toInt(), s.mid(6, 2).toInt());
                if (tm.isValid())
                    return tm;
            }
            if (auto tm = dates::parseTime(s))
                return *tm;
        }
        return raw;
    case FieldType::Bool:
        if (isNumberType(raw))
            return raw.toDouble() != 0;
        if (raw.typeId() == QMetaType::QString) {
            const QString s = raw.toString().trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1")
                || s == QLatin1String("-1"))
                return true;
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
                return false;
        }
        return raw;
    case FieldType::Other:
        return raw;
    }
    return raw;
}

// A value assigned by the program -> the value to store for a field of type t.
// Text that does not convert is refused: the engine would store it as it is.
QVariant toStored(const QVariant &v, FieldType t, const QString &field)
{
    const bool isText = v.typeId() == QMetaType::QString;
    if (t == FieldType::Text || t == FieldType::Other) {
        if (isNullValue(v))
            return QVariant();
        if (isText)
            return v;
        return displayText(v, FieldType::Other);
    }
    const QString s = isText ? v.toString().trimmed() : QString();
    // A yes/no column holds no Null: nothing written means No.
    if (isNullValue(v) || (isText && s.isEmpty()))
        return t == FieldType::Bool ? QVariant(false) : QVariant();
    switch (t) {
    case FieldType::Integer: {
        if (v.typeId() == QMetaType::Bool)
            return qlonglong(v.toBool() ? 1 : 0);
        if (isIntegerType(v))
            return v.toLongLong();
        double d = 0;
        bool ok = false;
        if (isText) {
            const qlonglong n = s.toLongLong(&ok);
            if (ok)
                return n;
            d = s.toDouble(&ok);
        } else if (isNumberType(v)) {
            d = v.toDouble(&ok);
        }
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9e18)
            mismatch(field, v);
        return qlonglong(std::llround(d));
    }
    case FieldType::Money:
    case FieldType::Real: {
        double d = 0;
        bool ok = false;
        if (isText)
            d = s.toDouble(&ok);
        else if (isNumberType(v) || v.typeId() == QMetaType::Bool)
            d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            mismatch(field, v);
        return t == FieldType::Money ? roundMoney(d) : d;
    }
    case FieldType::Date: {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().date()) : QVariant();
        if (isText)
            if (auto d = dates::parseDate(s))
                return *d;
        mismatch(field, v);
    }
    case FieldType::Time: {
        if (v.typeId() == QMetaType::QTime)
            return v.toTime().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().time()) : QVariant();
        if (isText)
            if (auto tm = dates::parseTime(s))
                return *tm;
        mismatch(field, v);
    }
    case FieldType::Bool: {
        if (v.typeId() == QMetaType::Bool)
            return v;
        if (isNumberType(v))
            return v.toDouble() != 0;
        if (isText) {
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("是")
                || s == QLatin1String("1") || s == QLatin1String("-1"))
                return true;
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("否")
                || s == QLatin1String("0"))
                return false;
        }
        mismatch(field, v);
    }
    default:
        return v;
    }
}

QString displayText(const QVariant &v, FieldType t)
{
    if (isNullValue(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString *>(v.constData());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: {
        // "yyyy-M-d" without parsing a format per cell: lists show many thousand dates.
        const QDate d = *static_cast<const QDate *>(v.constData());
        if (!d.isValid() || d.year() < 1 || d.year() > 9999)
            return d.toString(QStringLiteral("yyyy-M-d"));
        char16_t buf[10];
        int n = 0;
        const int y = d.year();
        for (int div : {1000, 100, 10, 1})
            buf[n++] = char16_t(u'0' + y / div % 10);
        for (int part : {d.month(), d.day()}) {
            buf[n++] = u'-';
            if (part >= 10)
                buf[n++] = char16_t(u'0' + part / 10);
            buf[n++] = char16_t(u'0' + part % 10);
        }
        return QString(reinterpret_cast<const QChar *>(buf), n);
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("H:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-M-d H:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return dates::plainDecimal(v.toDouble(), t == FieldType::Money ? 4 : 10);
    default:
        if (isIntegerType(v))
            return QString::number(v.toLongLong());
        return v.toString();
    }
}

} // namespace db
