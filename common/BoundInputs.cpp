/*
 * Converts between stored field values and the text of input boxes, and locks boxes against
 * editing. formatValue turns a value into box text by format (money with ￥ and grouping, rates to
 * the cent, short dates, hh:mm times), and parseText turns box text back into a value, throwing a
 * type-mismatch DbError when the text does not parse. parseRate is parseMoney behind a stricter
 * pattern, and both money formats round through toCents. setBoxText and isFilled handle line
 * edits, combo boxes, text edits and check boxes alike. setLocked marks a box read-only and
 * colours it; every locked combo box shares one event filter that reads the same property.
 */
#include "common/BoundInputs.h"

#include "common/FormControls.h"

#include "platform/Dates.h"
#include "platform/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <cmath>

namespace boundinputs {

namespace {

// Dynamic property name behind tag and setTag.
const char *const kTagProperty = "Tag";
const QChar kYen(0xFFE5);     // ￥ full-width
const QChar kYenHalf(0x00A5); // ¥

// "1234.50": rounded half away from zero to the cent on the decimal digits of
// the number itself, written out in full, so no size wraps or loses its cents.
QString toCents(double v)
{
    const QString plain = dates::plainDecimal(v, 2);
    const int dot = int(plain.indexOf(QLatin1Char('.')));
    // Pads the fraction to two digits: "1234.5" becomes "1234.50" and "12" becomes "12.00".
    const QString cents = (dot < 0 ? QString() : plain.mid(dot + 1)).leftJustified(2, QLatin1Char('0'));
    return (dot < 0 ? plain : plain.left(dot)) + QLatin1Char('.') + cents;
}

} // namespace

QString formatMoney(double amount)
{
    // Non-finite amounts get no ￥ and no grouping.
    if (!std::isfinite(amount))
        return dates::plainDecimal(amount, 2);
    const QString plain = toCents(amount);
    const bool negative = plain.startsWith(QLatin1Char('-'));
    const QString s = negative ? plain.mid(1) : plain;
    const int dot = int(s.indexOf(QLatin1Char('.')));
    QString digits = s.left(dot);
    // Inserts from the right so earlier positions stay valid: "1234567" takes a comma at 4, then
    // at 1, giving "1,234,567".
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    const QString out = QString(kYen) + digits + s.mid(dot);
    // The sign goes before the ￥: -1234.5 gives "-￥1,234.50".
    return negative ? QLatin1Char('-') + out : out;
}

namespace {

// The significant digits of a plain decimal without sign, counted down to the
// cent at least: "12.5" has four, "0.05" one.
int digitsToTheCent(const QString &plain)
{
    const int dot = int(plain.indexOf(QLatin1Char('.')));
    const QString whole = dot < 0 ? plain : plain.left(dot);
    // Padding the fraction counts whole numbers down to the cent: "12" gives "1200", four digits;
    // longer fractions count all their digits.
    const QString frac = (dot < 0 ? QString() : plain.mid(dot + 1)).leftJustified(2, QLatin1Char('0'));
    const QString all = whole + frac;
    int lead = 0;
    while (lead < all.size() && all.at(lead) == QLatin1Char('0'))
        ++lead;
    return int(all.size()) - lead;
}

} // namespace

bool parseMoney(const QString &text, double *amount)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-'))) {
        negative = true;
        s = s.mid(1).trimmed();
    }
    // A minus may stand before or after the ￥, so "-￥5" and "￥-5" both parse as -5.
    if (s.startsWith(kYen) || s.startsWith(kYenHalf))
        s = s.mid(1).trimmed();
    // Only one minus is taken: in "--5" the second one stays, and the check before rounding
    // refuses it.
    if (!negative && s.startsWith(QLatin1Char('-'))) {
        negative = true;
        s = s.mid(1).trimmed();
    }
    // Grouping separators only between digits of the whole part.
    const int dot = s.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? s : s.left(dot);
    if (whole.startsWith(QLatin1Char(',')) || whole.endsWith(QLatin1Char(',')) || whole.contains(QLatin1String(",,")))
        return false;
    // Commas after the point are refused: "1.2,3" fails.
    if (dot >= 0 && s.indexOf(QLatin1Char(','), dot) >= 0)
        return false;
    s.remove(QLatin1Char(','));
    // Digits and one point only: no sign left, no exponent.
    const QString plain = s.startsWith(QLatin1Char('-')) ? QString() : dates::roundDecimal(s, 4);
    // Too many significant digits, counted to the cent, refuse the text.
    if (plain.isEmpty() || digitsToTheCent(plain) > kMoneyDigits)
        return false;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    // A null amount makes this a validity check only.
    if (amount)
        *amount = negative ? -v : v;
    return true;
}

bool parseRate(const QString &text, double *rate)
{
    // Unsigned digits with an optional point only: no ￥, commas or sign. "5." passes, ".5" does
    // not. parseMoney then applies the digit limit.
    static const QRegularExpression plain(QStringLiteral("^\\s*\\d+(\\.\\d*)?\\s*$"));
    return plain.match(text).hasMatch() && parseMoney(text, rate);
}

QString formatValue(const QVariant &v, db::FieldType t, BoundFormat f)
{
    // Invalid and null values show as empty text in every format.
    if (!v.isValid() || v.isNull())
        return QString();
    switch (f) {
    case BoundFormat::Money: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Values that do not convert to a finite number show as the recordset displays them.
        return ok && std::isfinite(d) ? formatMoney(d) : db::Recordset::displayText(v, t);
    }
    case BoundFormat::Rate: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // Rates round to the cent like money but without ￥ or grouping.
        return ok && std::isfinite(d) ? toCents(d) : db::Recordset::displayText(v, t);
    }
    case BoundFormat::Date:
        if (v.typeId() == QMetaType::QDate)
            return dates::shortDate(v.toDate());
        if (v.typeId() == QMetaType::QDateTime)
            return dates::shortDate(v.toDateTime().date());
        // Values of other types, such as strings, are not reformatted as dates.
        return db::Recordset::displayText(v, t);
    case BoundFormat::Time:
        if (v.typeId() == QMetaType::QTime)
            return v.toTime().toString(QStringLiteral("hh:mm"));
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().time().toString(QStringLiteral("hh:mm"));
        return db::Recordset::displayText(v, t);
    case BoundFormat::Text:
        break;
    }
    return db::Recordset::displayText(v, t);
}

QVariant parseText(const QString &text, db::FieldType t, BoundFormat f, const QString &fieldName)
{
    // Declared to return QVariant so each case can return its call; it always throws.
    auto mismatch = [&]() -> QVariant {
        throw db::DbError(db::DbError::TypeMismatch,
                          QStringLiteral("字段“%1”的值“%2”类型不符。").arg(fieldName, text));
    };
    if (t == db::FieldType::Text)
        return text; // texts are stored as typed, the empty text included
    // For other field types a blank box stores null.
    if (text.trimmed().isEmpty())
        return QVariant();
    switch (f) {
    case BoundFormat::Money: {
        double d = 0;
        if (!parseMoney(text, &d))
            return mismatch();
        return d;
    }
    case BoundFormat::Rate: {
        double d = 0;
        if (!parseRate(text, &d))
            return mismatch();
        return d;
    }
    case BoundFormat::Date:
        if (auto d = dates::parseDate(text))
            return *d;
        return mismatch();
    case BoundFormat::Time:
        if (auto tm = dates::parseTimeOfDay(text))
            return *tm;
        return mismatch();
    case BoundFormat::Text:
        break;
    }
    return text; // the recordset converts, refusing what does not fit the column
}

void setBoxText(QWidget *box, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(box)) {
        e->setText(text);
        e->setCursorPosition(0); // long texts show their beginning
    } else if (auto *c = qobject_cast<QComboBox *>(box)) {
        if (c->isEditable()) {
            c->setEditText(text);
            if (c->lineEdit())
                c->lineEdit()->setCursorPosition(0);
        } else {
            // A text missing from the list gives index -1, which clears the selection.
            c->setCurrentIndex(c->findText(text));
        }
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(box)) {
        p->setPlainText(text);
    } else if (auto *t = qobject_cast<QTextEdit *>(box)) {
        t->setPlainText(text);
    } else if (auto *k = qobject_cast<QCheckBox *>(box)) {
        // Only "1" or "True" in any case checks the box; every other text unchecks it.
        k->setChecked(text == QLatin1String("1") || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    }
}

bool isFilled(const QWidget *box)
{
    // A check box counts as filled only when checked.
    if (const auto *k = qobject_cast<const QCheckBox *>(box))
        return k->isChecked();
    return !boxText(box).isEmpty();
}

bool isTextOrCombo(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

QString tag(const QWidget *w)
{
    return w ? w->property(kTagProperty).toString() : QString();
}

void setTag(QWidget *w, const QString &t)
{
    if (w)
        w->setProperty(kTagProperty, t);
}

namespace {

// Set by setLocked and read by the combo filter and by isLocked.
const char *const kLockedProperty = "recordInputLocked";

// Keeps a locked combo box from changing its entry; the focus still goes to it,
// so its Validate handler runs as for any other box.
class ComboLockFilter : public QObject {
public:
    static ComboLockFilter *instance()
    {
        // One filter, parented to the application, is created on the first combo lock and shared
        // by all combos.
        static ComboLockFilter *f = new ComboLockFilter(qApp);
        return f;
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        auto *combo = qobject_cast<QComboBox *>(obj);
        // Unlocked combos pass every event, so the filter may stay installed after unlocking.
        if (!combo || !combo->property(kLockedProperty).toBool())
            return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The press gives focus but is eaten, so the popup never opens.
            combo->setFocus(Qt::MouseFocusReason);
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(e);
            switch (k->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Focus and dialog keys pass so the user can leave the box.
                return false;
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Home:
            case Qt::Key_End:
                // In a non-editable combo these keys would step through the entries.
                return !combo->isEditable(); // moving the caret in the text is harmless
            default:
                // Typing is refused by the read-only line; everything else would pick an entry.
                return !combo->isEditable() || k->text().isEmpty() || k->modifiers() & Qt::AltModifier;
            }
        }
        default:
            return false;
        }
    }

private:
    using QObject::QObject;
};

} // namespace

// Locked boxes are tinted, unlocked ones white.
QColor lockedColor() { return QColor(220, 255, 253); }
QColor unlockedColor() { return QColor(255, 255, 255); }

void setLocked(QWidget *box, bool locked)
{
    if (!box)
        return;
    const QColor c = locked ? lockedColor() : unlockedColor();
    box->setProperty(kLockedProperty, locked);
    if (auto *e = qobject_cast<QLineEdit *>(box)) {
        e->setReadOnly(locked);
    } else if (auto *p = qobject_cast<QPlainTextEdit *>(box)) {
        p->setReadOnly(locked);
    } else if (auto *t = qobject_cast<QTextEdit *>(box)) {
        t->setReadOnly(locked);
    } else if (auto *cb = qobject_cast<QComboBox *>(box)) {
        // The filter is installed once per combo, however often it is locked or unlocked.
        if (!cb->property("recordInputLockFilter").toBool()) {
            cb->installEventFilter(ComboLockFilter::instance());
            cb->setProperty("recordInputLockFilter", true);
        }
        // An editable combo's own line edit is made read-only and coloured as well.
        if (cb->lineEdit()) {
            cb->lineEdit()->setReadOnly(locked);
            SetBoxColor(cb->lineEdit(), c);
        }
    }
    // Boxes of other kinds, such as check boxes, only get the colour and the property and stay
    // editable.
    SetBoxColor(box, c);
}

bool isLocked(const QWidget *box)
{
    // A null box counts as unlocked.
    return box && box->property(kLockedProperty).toBool();
}

} // namespace boundinputs
