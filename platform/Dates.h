#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

// Dates and numbers as text in the program's fixed forms, whatever the
// machine's locale, and the one clock tests replace.
namespace dates {

// Accepts "2005-5-28", "2005/05/28" and "2005年5月28日", optionally followed by
// a time "H:mm" or "H:mm:ss"; blanks around the whole are ignored.
// Impossible dates and times (2005-2-30, 24:00) are rejected.
std::optional<QDate> parseDate(const QString &text);
// "H:mm" or "H:mm:ss".
std::optional<QTime> parseTime(const QString &text);
// What a time box takes: a time, a date (its midnight) or a date with a time;
// the time of day it names.
std::optional<QTime> parseTimeOfDay(const QString &text);

QString shortDate(const QDate &d); // "2005-5-28"; "" for an invalid date
QString longDate(const QDate &d);  // "2005年5月28日"
QString longTime(const QTime &t);  // "10:05:09"

QDate today();
QDateTime now();
void setClock(std::function<QDateTime()> clock);
void resetClock();

// A decimal number: blanks around, an optional sign, digits with at most one
// decimal point and an optional exponent ("1e12"). No grouping separators.
bool isNumeric(const QString &text);

// A plain decimal text (an optional minus, digits, an optional point and
// digits) rounded half away from zero to at most maxDecimals decimals, leading
// zeros and the trailing zeros of the decimals dropped ("-0012.3450" -> "-12.345").
// "" for any other text (an exponent, grouping, blanks).
QString roundDecimal(const QString &text, int maxDecimals);
// A number written out in full, never in exponent form and never wrapped: the
// shortest decimal that reads back as v, rounded to at most maxDecimals
// decimals (1e20 -> "100000000000000000000", 0.1 + 0.2 -> "0.3" at 4). "inf"
// and "nan" for what is no number.
QString plainDecimal(double v, int maxDecimals);

// Same day of month n months later; a day past the end of the target month
// becomes its last day (1-31 + 1 month -> 2-28 or 2-29).
QDate addMonthsClamped(const QDate &d, int months);

} // namespace dates
