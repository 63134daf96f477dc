#include "platform/InputEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// True when w is box or lies inside it, popups of the box included.
bool insideBox(const QWidget *w, const QWidget *box)
{
    for (; w; w = w->parentWidget())
        if (w == box)
            return true;
    return false;
}

// The focus has already moved when the old widget sees FocusOut: the handler
// runs there, and a cancel puts the focus back and drops the mouse click that
// moved it, which Qt delivers right after the focus change.
class ValidateFilter : public QObject {
public:
    static ValidateFilter &instance()
    {
        static ValidateFilter *f = [] {
            auto *x = new ValidateFilter(qApp);
            qApp->installEventFilter(x);
            return x;
        }();
        return *f;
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
        case QEvent::FocusOut:
            if (obj->isWidgetType())
                focusOut(static_cast<QWidget *>(obj), static_cast<QFocusEvent *>(e));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_eatPress && obj->isWidgetType()) {
                m_eatPress = false;
                m_eatRelease = static_cast<QWidget *>(obj);
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (m_eatRelease && obj == m_eatRelease.data()) {
                m_eatRelease = nullptr;
                return true;
            }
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

    void focusOut(QWidget *w, QFocusEvent *e)
    {
        const Qt::FocusReason reason = e->reason();
        if (m_running || (reason != Qt::MouseFocusReason && reason != Qt::TabFocusReason
                          && reason != Qt::BacktabFocusReason))
            return;
        QWidget *box = boxOf(w);
        QWidget *next = QApplication::focusWidget();
        if (!box || !next || insideBox(next, box) || next->window() != box->window())
            return;

        QPointer<QWidget> guard(box);
        bool cancel = false;
        m_running = true;
        const auto handler = m_handlers.value(box); // the handler may reinstall itself
        handler(cancel);
        m_running = false;
        if (!cancel || !guard)
            return;

        box->setFocus(Qt::OtherFocusReason);
        if (reason == Qt::MouseFocusReason) {
            m_eatPress = true;
            // Only the press that caused this focus change; it follows in the same dispatch.
            QMetaObject::invokeMethod(this, [this] { m_eatPress = false; }, Qt::QueuedConnection);
        }
    }

    QHash<QWidget *, std::function<void(bool &)>> m_handlers;
    bool m_running = false;
    bool m_eatPress = false;
    QPointer<QWidget> m_eatRelease;
};

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QWidget *box, std::function<void(int &)> handler)
        : QObject(box), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || m_sending)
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
    std::function<void(int &)> m_handler;
    bool m_sending = false;
};

} // namespace

void installValidate(QWidget *box, std::function<void(bool &cancel)> handler)
{
    if (box && handler)
        ValidateFilter::instance().add(box, std::move(handler));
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
