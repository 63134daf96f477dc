/*
 * Reads a widget's current value as text, picking the reading by the widget's concrete Qt class.
 */
#include "platform/BoxText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

QString boxText(const QWidget *box)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(box))
        return e->text();
    if (const auto *c = qobject_cast<const QComboBox *>(box))
        return c->currentText();
    if (const auto *p = qobject_cast<const QPlainTextEdit *>(box))
        return p->toPlainText();
    if (const auto *t = qobject_cast<const QTextEdit *>(box))
        return t->toPlainText();
    if (const auto *k = qobject_cast<const QCheckBox *>(box))
        return k->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Any other widget gives an empty string, and so does a null pointer, since qobject_cast of
    // null yields null.
    return QString();
}

} // namespace ui
