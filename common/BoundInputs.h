#pragma once
#include "platform/BoxText.h"
#include "platform/Recordset.h"
#include <QColor>
#include <QString>
#include <QVariant>

class QWidget;

// How a record input shows the value of its column, and how its text is read
// back when a window saves through its bound inputs.
enum class BoundFormat {
    Text,  // the value as the recordset writes it
    Money, // "￥"#,##0.00 with the full-width yen sign: ￥1,234.50
    Date,  // yyyy-M-d
    Time,  // hh:mm
    Rate,  // 0.00, a rate in percent (年折旧率): a plain decimal without sign, see parseRate
};

namespace boundinputs {

// The text a box shows for a value of a field of type t.
QString formatValue(const QVariant &v, db::FieldType t, BoundFormat f);
// The value to store for the text of a box. An empty text is Null for every
// field that is not text. Text that is no amount, date or time throws
// db::DbError (TypeMismatch), naming the field.
QVariant parseText(const QString &text, db::FieldType t, BoundFormat f, const QString &fieldName);

// The money rule, one for every money box and search box; totals of amounts
// are exact through MoneyTotal (common/MoneyTotal.h).
//
// An amount is what a money column holds exactly to the cent: a plain decimal
// of at most kMoneyDigits significant digits, counted down to the cent (or to
// the ten-thousandth the column keeps, when given), so up to
// 9,999,999,999,999.99. Digits past the fourth decimal are rounded off, as the
// column does. Anything else (an exponent form, more digits, infinity) is no
// amount and is refused like any text that does not convert.
constexpr int kMoneyDigits = 15;

// "￥1,234.50"; negative amounts "-￥1,234.50"; exact to the cent, whatever
// the size (a stored amount that is no number shows as the engine gives it).
QString formatMoney(double amount);
// Reads "￥1,234.50", "1234.5", "-￥1,234.50", "¥12" (blanks around ignored);
// false for what is no amount by the rule above.
bool parseMoney(const QString &text, double *amount);
// A rate the column keeps exactly: digits with at most one point, no sign,
// yen sign, grouping or exponent, within the digits of an amount ("12", "12.50").
bool parseRate(const QString &text, double *rate);

// Text of a text box, combo box (its edit text) or multi-line box; a check box
// gives "1" or "0". Other widgets give "".
using ui::boxText;
// Sets the text the same way; a check box is ticked by "1"/"True", unticked otherwise.
void setBoxText(QWidget *box, const QString &text);
// A box is filled when its text is not the empty text (blanks count); a check
// box when it is ticked.
bool isFilled(const QWidget *box);

// Text boxes and combo boxes (the controls the lock and the add step act on).
bool isTextOrCombo(const QWidget *w);

// The design tag of a control ("1" marks a record input).
QString tag(const QWidget *w);
void setTag(QWidget *w, const QString &tag);

} // namespace boundinputs

namespace boundinputs {

// Locks (read-only, pale cyan RGB(220,255,253)) or unlocks (editable, white) a
// text box or combo box. A locked box still takes the focus; a locked combo box
// neither drops down nor changes its entry by key or wheel.
void setLocked(QWidget *box, bool locked);
bool isLocked(const QWidget *box);
QColor lockedColor();   // RGB(220,255,253)
QColor unlockedColor(); // white

} // namespace boundinputs
