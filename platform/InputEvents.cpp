#include "platform/InputEvents.h"
#include "platform/MouseGesture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace ui {

namespace {

const char *const kNoValidation = "causesNoValidation";

// True when w is box or lies inside it, popups of the box included.
bool insideBox(const QWidget *w, const QWidget *box)
{
    for (; w; w = w->parentWidget())
        if (w == box)
            return true;
    return false;
}

// The focus has already moved when the old widget sees FocusOut: the handler
// runs there, and a cancel puts the focus back and takes back the mouse press
// that moved it, which Qt delivers right after the focus change. What the
// press and its release then mean is the gesture's to say (MouseGesture.h).
class ValidateFilter : public QObject {
public:
    // The one installInputFilters made; null before.
    static QPointer<ValidateFilter> &instance()
    {
        static QPointer<ValidateFilter> f;
        return f;
    }

    static void install()
    {
        instance() = new ValidateFilter(qApp);
        qApp->installEventFilter(instance());
    }

    void add(QWidget *box, std::function<void(bool &)> handler)
    {
        if (!m_handlers.contains(box))
            connect(box, &QObject::destroyed, this, [this, box] { m_handlers.remove(box); });
        m_handlers.insert(box, std::move(handler));
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Hide:
            // The focus moves on from a widget the window hides (a search frame
            // closing after its search); the user left nothing then.
            if (obj->isWidgetType()) {
                QWidget *focus = QApplication::focusWidget();
                if (focus && (focus == obj || static_cast<QWidget *>(obj)->isAncestorOf(focus))) {
                    m_hidden = focus;
                    // Only the focus change of this hide; it follows in the same call.
                    QMetaObject::invokeMethod(this, [this] { m_hidden = nullptr; }, Qt::QueuedConnection);
                }
            }
            break;
        case QEvent::FocusOut:
            if (obj->isWidgetType()) {
                const bool hidden = obj == m_hidden.data();
                m_hidden = nullptr;
                if (!hidden)
                    focusOut(static_cast<QWidget *>(obj), static_cast<QFocusEvent *>(e));
            }
            break;
        case QEvent::Shortcut:
            if (obj->isWidgetType())
                return accessKey(static_cast<QWidget *>(obj), static_cast<QShortcutEvent *>(e));
            break;
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    QWidget *boxOf(QWidget *w) const
    {
        for (auto it = m_handlers.cbegin(); it != m_handlers.cend(); ++it)
            if (insideBox(w, it.key()))
                return it.key();
        return nullptr;
    }

    // The box that holds the focus when it would move to next, or nullptr when
    // that move leaves no validated box of next's window.
    QWidget *boxLeftFor(QWidget *from, const QWidget *next) const
    {
        if (m_running || !from || !next)
            return nullptr;
        if (next->property(kNoValidation).toBool())
            return nullptr;
        QWidget *box = boxOf(from);
        if (!box || insideBox(next, box) || next->window() != box->window())
            return nullptr;
        return box;
    }

    // Runs the box's handler; true when it cancels and the box is still there.
    bool cancelled(QWidget *box)
    {
        QPointer<QWidget> guard(box);
        bool cancel = false;
        m_running = true;
        const auto handler = m_handlers.value(box); // the handler may reinstall itself
        handler(cancel);
        m_running = false;
        return cancel && guard;
    }

    // An access key (Alt+letter of a button, or of a label that leads to its
    // box) leaves the box like Tab does: the check comes first, and a cancel
    // drops the key, so the button does not act and the focus stays.
    bool accessKey(QWidget *target, QShortcutEvent *e)
    {
        const QKeySequence key = e->key();
        if (key.isEmpty() || !(key[0].keyboardModifiers() & Qt::AltModifier))
            return false;
        QWidget *dest = target;
        if (auto *label = qobject_cast<QLabel *>(target))
            dest = label->buddy();
        if (!dest || !dest->isEnabled())
            return false;
        QWidget *box = boxLeftFor(QApplication::focusWidget(), dest);
        if (!box)
            return false;
        if (cancelled(box))
            return true;
        // The focus goes to the button before it acts, as with a click.
        if (qobject_cast<QAbstractButton *>(dest) && (dest->focusPolicy() & Qt::TabFocus)) {
            m_running = true;
            dest->setFocus(Qt::ShortcutFocusReason);
            m_running = false;
        }
        return false;
    }

    void focusOut(QWidget *w, QFocusEvent *e)
    {
        const Qt::FocusReason reason = e->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            return;
        QWidget *box = boxLeftFor(w, QApplication::focusWidget());
        if (!box || !cancelled(box))
            return;
        box->setFocus(Qt::OtherFocusReason);
        if (reason == Qt::MouseFocusReason)
            mouse::dropPress(box);
    }

    QHash<QWidget *, std::function<void(bool &)>> m_handlers;
    bool m_running = false;
    QPointer<QWidget> m_hidden; // holds the focus while the window hides it
};

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QWidget *box, std::function<void(int &)> handler)
        : QObject(box), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (m_sending)
            return false;
        if (e->type() == QEvent::InputMethod)
            return inputMethod(obj, static_cast<QInputMethodEvent *>(e));
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *ke = static_cast<QKeyEvent *>(e);
        int code = 0;
        switch (ke->key()) {
        case Qt::Key_Backspace: code = 8; break;
        case Qt::Key_Return:
        case Qt::Key_Enter: code = 13; break;
        case Qt::Key_Escape: code = 27; break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return false;
        default:
            if (ke->text().isEmpty())
                return false;
            code = int(ke->text().toUcs4().value(0));
            if (code == 0 || code == 127)
                return false;
        }
        const int typed = code;
        m_handler(code);
        if (code == typed)
            return false;
        if (code == 0)
            return true;
        // Deliver the replacement in place of the typed key.
        int key = 0;
        QString text;
        if (code == 8) {
            key = Qt::Key_Backspace;
        } else if (code == 13) {
            key = Qt::Key_Return;
            text = QStringLiteral("\r");
        } else {
            text = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
            key = text.size() == 1 ? text.at(0).toUpper().unicode() : 0;
        }
        QKeyEvent replacement(QEvent::KeyPress, key, ke->modifiers(), text);
        m_sending = true;
        QCoreApplication::sendEvent(obj, &replacement);
        m_sending = false;
        return true;
    }

private:
    // Text committed by an input method is typed text too: each of its
    // characters meets the handler as a typed key, in order, and only what
    // the handler lets pass (or types instead) reaches the box. The text being
    // composed is not typed yet and passes untouched.
    bool inputMethod(QObject *obj, QInputMethodEvent *ime)
    {
        const QString commit = ime->commitString();
        if (commit.isEmpty())
            return false;
        QString kept;
        bool changed = false;
        for (const char32_t c : commit.toUcs4()) {
            int code = int(c);
            m_handler(code);
            changed = changed || code != int(c);
            // A box takes no control characters from an input method.
            if (code >= 32 && code != 127) {
                const char32_t out = char32_t(code);
                kept += QString::fromUcs4(&out, 1);
            }
        }
        if (!changed)
            return false;
        QInputMethodEvent replacement(ime->preeditString(), ime->attributes());
        replacement.setCommitString(kept, ime->replacementStart(), ime->replacementLength());
        m_sending = true;
        QCoreApplication::sendEvent(obj, &replacement);
        m_sending = false;
        return true;
    }

    std::function<void(int &)> m_handler;
    bool m_sending = false;
};

// Enter presses the command button that has the focus; only while the focus
// is on another kind of control does Enter reach the window's default button.
class ButtonEnterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *ke = static_cast<QKeyEvent *>(e);
        if ((ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter)
            || (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QPushButton *>(obj);
        if (!button || button != QApplication::focusWidget() || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void installInputFilters()
{
    if (ValidateFilter::instance())
        return;
    mouse::installFilter();
    ValidateFilter::install();
    qApp->installEventFilter(new ButtonEnterFilter(qApp));
}

void installValidate(QWidget *box, std::function<void(bool &cancel)> handler)
{
    if (!box || !handler)
        return;
    if (!ValidateFilter::instance()) {
        qWarning("installValidate: the input filters are not installed (ui::installInputFilters)");
        return;
    }
    ValidateFilter::instance()->add(box, std::move(handler));
}

void setCausesValidation(QWidget *control, bool causes)
{
    if (control)
        control->setProperty(kNoValidation, !causes);
}

void installKeyPress(QWidget *box, std::function<void(int &keyAscii)> handler)
{
    if (!box || !handler)
        return;
    auto *f = new KeyPressFilter(box, std::move(handler));
    box->installEventFilter(f);
    // An editable combo box hands typed keys to its line edit.
    if (auto *combo = qobject_cast<QComboBox *>(box))
        if (QLineEdit *le = combo->lineEdit())
            le->installEventFilter(f);
}

} // namespace ui
