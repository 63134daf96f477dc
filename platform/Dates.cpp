/*
 * Parses and formats dates, times and decimal numbers in fixed forms that do not depend on the
 * locale, and holds the clock that now() and today() read. parseDate tries a fast scan for the
 * hyphen form first and falls back to the full pattern only when the text has another shape;
 * parseTimeOfDay builds on both parsers. setClock installs a clock function and resetClock clears
 * it, returning now() to the system time. roundDecimal rounds by editing digit text, so binary
 * rounding never enters, and plainDecimal feeds it the shortest text that reads back as a double.
 */
#include "platform/Dates.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace dates {

namespace {

std::function<QDateTime()> &clock()
{
    // An empty function means the system clock; a function-local static so it exists before the
    // first call to now().
    static std::function<QDateTime()> c;
    return c;
}

// Year, separator, month, the same separator, day; or 年月日; then an optional time.
const QRegularExpression &dateRe()
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{4})(?:(-)(\\d{1,2})-(\\d{1,2})|(/)(\\d{1,2})/(\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日)"
        "(?:\\s+(\\d{1,2}:\\d{2}(?::\\d{2})?))?\\s*$"));
    return re;
}

const QRegularExpression &timeRe()
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*$"));
    return re;
}

const QRegularExpression &numberRe()
{
    static const QRegularExpression re(QStringLiteral(
        "^\\s*[+-]?\\s*(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?\\s*$"));
    return re;
}

// The stored and the short form "2005-5-28", without blanks or time: most of
// the dates a list rewrites. Nothing when the text has another form, which the
// full pattern then decides; else the date, or nothing inside for no date.
std::optional<std::optional<QDate>> parsePlainDate(const QString &text)
{
    // Lengths 8 to 10 cover "2005-5-8" to "2005-05-28"; any other length goes to the full pattern.
    const int n = int(text.size());
    if (n < 8 || n > 10)
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int part = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= u'0' && c <= u'9') {
            parts[part] = parts[part] * 10 + (c - u'0');
            ++digits[part];
        } else if (c == u'-' && part < 2) {
            ++part;
        } else {
            return std::nullopt;
        }
    }
    // "2005-05-28" gives parts 2005, 5, 28 with digit counts 4, 2, 2 and passes; "05-2005-28"
    // fails the four-digit year and falls through to the full pattern.
    if (part != 2 || digits[0] != 4 || digits[1] < 1 || digits[1] > 2 || digits[2] < 1 || digits[2] > 2)
        return std::nullopt;
    const QDate d(parts[0], parts[1], parts[2]);
    // An outer value holding an empty inner one tells parseDate that the text had the plain form
    // but names no day (2005-2-30), so the pattern is not tried again.
    return d.isValid() ? std::optional<QDate>(d) : std::optional<QDate>();
}

} // namespace

std::optional<QDate> parseDate(const QString &text)
{
    if (const auto plain = parsePlainDate(text))
        return *plain;
    const auto m = dateRe().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // Groups 2 to 4 hold the hyphen form, 5 to 7 the slash form, 8 and 9 the 年月日 form, and 10 the
    // time; mi is the month group and mi + 1 the day.
    int mi = 3;
    if (!m.captured(5).isEmpty())
        mi = 6;
    else if (m.captured(2).isEmpty())
        mi = 8;
    const QDate d(m.captured(1).toInt(), m.captured(mi).toInt(), m.captured(mi + 1).toInt());
    if (!d.isValid())
        return std::nullopt;
    // The pattern accepts "24:00" or "1:99", so the time is checked again by parseTime, which
    // rejects it through QTime's validity.
    if (!m.captured(10).isEmpty() && !parseTime(m.captured(10)))
        return std::nullopt;
    return d;
}

std::optional<QTime> parseTime(const QString &text)
{
    const auto m = timeRe().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt(),
                  m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QTime> parseTimeOfDay(const QString &text)
{
    if (const auto t = parseTime(text))
        return t;
    if (!parseDate(text))
        return std::nullopt;
    // A date without a time still matches the full pattern, with group 10 empty, so it yields
    // midnight.
    const QString time = dateRe().match(text).captured(10);
    return time.isEmpty() ? QTime(0, 0) : parseTime(time);
}

QString shortDate(const QDate &d)
{
    if (!d.isValid())
        return QString();
    // No zero padding, so the output is the short form that parsePlainDate reads back.
    return QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day());
}

QString longDate(const QDate &d)
{
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1年%2月%3日").arg(d.year()).arg(d.month()).arg(d.day());
}

QString longTime(const QTime &t)
{
    if (!t.isValid())
        return QString();
    return QStringLiteral("%1:%2:%3")
        .arg(t.hour())
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QDateTime now() { return clock() ? clock()() : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setClock(std::function<QDateTime()> c) { clock() = std::move(c); }
void resetClock() { clock() = nullptr; }

bool isNumeric(const QString &text) { return numberRe().match(text).hasMatch(); }

QString roundDecimal(const QString &text, int maxDecimals)
{
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString s = negative ? text.mid(1) : text;
    const int dot = int(s.indexOf(QLatin1Char('.')));
    QString whole = dot < 0 ? s : s.left(dot);
    QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    if (whole.isEmpty() && frac.isEmpty())
        return QString();
    auto digitsOnly = [](const QString &t) {
        return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    if (!digitsOnly(whole) || !digitsOnly(frac))
        return QString();
    if (frac.size() > maxDecimals) {
        // Rounding works on the magnitude and the sign is put back at the end, which makes it half
        // away from zero: "-1.25" at 1 gives "1.3", then "-1.3".
        const bool up = frac.at(maxDecimals) >= QLatin1Char('5');
        frac.truncate(maxDecimals);
        if (up) {
            // Carried through the decimals into the whole part: 9.995 -> 10.00.
            QString all = whole + frac;
            // Trace for "9.995" at 2: all is "999", every 9 becomes 0, a 1 is prepended to give
            // "1000", whole becomes "10", frac becomes "00", and the zeros are then dropped,
            // giving "10".
            int i = int(all.size()) - 1;
            while (i >= 0 && all.at(i) == QLatin1Char('9'))
                all[i--] = QLatin1Char('0');
            if (i < 0)
                all.prepend(QLatin1Char('1'));
            else
                all[i] = QChar(all.at(i).unicode() + 1);
            whole = all.left(all.size() - frac.size());
            frac = all.right(frac.size());
        }
    }
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    int lead = 0;
    // The last digit is kept, so "000" becomes "0".
    while (lead < whole.size() - 1 && whole.at(lead) == QLatin1Char('0'))
        ++lead;
    QString out = whole.isEmpty() ? QStringLiteral("0") : whole.mid(lead);
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    // "-0.001" at 2 rounds to "0" and gets no sign, so "-0" never appears.
    if (negative && out != QLatin1String("0"))
        out.prepend(QLatin1Char('-'));
    return out;
}

QString plainDecimal(double v, int maxDecimals)
{
    if (!std::isfinite(v))
        return QString::number(v);
    // Whole amounts, most fees and sums, come out the same as integers and much faster.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qlonglong(v));
    // FloatingPointShortest in 'f' form writes no exponent, so roundDecimal accepts the text; 0.1
    // + 0.2 gives "0.30000000000000004", which becomes "0.3" at 4.
    return roundDecimal(QString::number(v, 'f', QLocale::FloatingPointShortest), maxDecimals);
}

// QDate::addMonths already moves a day past the target month's end to that month's last day.
QDate addMonthsClamped(const QDate &d, int months) { return d.addMonths(months); }

} // namespace dates
