#include "platform/MouseGesture.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ui::mouse {

namespace {

// The phases and steps of a gesture are listed in the header.
enum class Phase { PressedAtWindow, ReachedWidget, LetGoUnderModal, TakenBack, Ended };

struct Gesture {
    Phase phase = Phase::Ended;
    QPointer<QWindow> window; // the window the window system gave the press
    QPointer<QWidget> widget; // the widget the press reached
    Qt::MouseButton button = Qt::NoButton;
    QPointF pressAt;          // global, as are all points here
    QPointF releaseAt;        // once let go
    bool moved = false;       // farther than the drag distance while held
    bool doubleClick = false; // its press was the second of a double-click
};

bool beyondDragDistance(const QPointF &from, const QPointF &to)
{
    return (to - from).manhattanLength() >= QApplication::startDragDistance();
}

// Sees every mouse event twice: as the window system gives it to a window, and
// as Qt hands it to the widget under the pointer (or to the widget pressed).
class GestureFilter : public QObject {
public:
    // The one installFilter made; null before.
    static QPointer<GestureFilter> &instance()
    {
        static QPointer<GestureFilter> f;
        return f;
    }

    static void install()
    {
        instance() = new GestureFilter(qApp);
        qApp->installEventFilter(instance());
    }

    void dropPress(const QWidget *inWindow)
    {
        Gesture *g = onTheWayAt(inWindow->window()->windowHandle());
        if (g && (g->phase == Phase::PressedAtWindow || g->phase == Phase::LetGoUnderModal))
            g->phase = Phase::TakenBack;
    }

    bool isClick(const QMouseEvent *release) const
    {
        const Gesture &g = m_current;
        return g.phase == Phase::Ended && release->button() == g.button && !g.doubleClick && !g.moved
            && !beyondDragDistance(g.pressAt, release->globalPosition());
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return false;
        }
        const auto *me = static_cast<const QMouseEvent *>(e);
        if (obj->isWindowType()) {
            atWindow(static_cast<QWindow *>(obj), me);
            return false;
        }
        return obj->isWidgetType() && atWidget(static_cast<QWidget *>(obj), me);
    }

private:
    using QObject::QObject;

    // The gesture whose press window got and Qt has not yet handed to a widget.
    Gesture *onTheWayAt(const QWindow *window)
    {
        for (Gesture &g : m_onTheWay)
            if (window && g.window == window)
                return &g;
        return nullptr;
    }

    static bool initialPress(const QMouseEvent *e) { return e->buttons() == e->button(); }

    // The gesture whose button is held at window, or nullptr.
    Gesture *heldAt(const QWindow *window)
    {
        if (Gesture *g = onTheWayAt(window); g && g->phase == Phase::PressedAtWindow)
            return g;
        if (m_current.phase == Phase::ReachedWidget && window && m_current.window == window)
            return &m_current;
        return nullptr;
    }

    void atWindow(QWindow *window, const QMouseEvent *e)
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            // A gesture begins with the press of a button while no other is
            // held, as for Qt's own windows: a press whose release no window
            // got (a widget's press handler opened a modal window) is over then.
            if (initialPress(e))
                begin(window, e);
            return;
        case QEvent::MouseButtonDblClick:
            // Follows the press it comes from, which Qt does not hand on as a press.
            if (Gesture *g = onTheWayAt(window))
                g->doubleClick = true;
            return;
        case QEvent::MouseMove:
            if (Gesture *g = heldAt(window);
                g && (e->buttons() & g->button) && beyondDragDistance(g->pressAt, e->globalPosition()))
                g->moved = true;
            return;
        case QEvent::MouseButtonRelease:
            if (Gesture *g = onTheWayAt(window); g && g->phase == Phase::PressedAtWindow && e->button() == g->button) {
                // Let go before the press reached a widget: nothing of it reaches one.
                m_onTheWay.removeIf([window](const Gesture &x) { return x.window == window; });
                watchForKeptRelease();
            } else if (m_current.phase == Phase::ReachedWidget && e->button() == m_current.button) {
                // At any window: a drop-down that opened on the press gets the release at its own.
                m_current.phase = Phase::Ended;
                m_current.releaseAt = e->globalPosition();
            }
            return;
        default:
            return;
        }
    }

    // The window got the press that begins a gesture: one gesture a window is on its way.
    void begin(QWindow *window, const QMouseEvent *press)
    {
        m_onTheWay.removeIf([window](const Gesture &g) { return !g.window || g.window == window; });
        Gesture g;
        g.phase = Phase::PressedAtWindow;
        g.window = window;
        g.button = press->button();
        g.pressAt = press->globalPosition();
        m_onTheWay.append(g);
        watchForKeptRelease();
    }

    // True when the event is to be dropped.
    bool atWidget(QWidget *w, const QMouseEvent *e)
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A copy handed on to a parent, a press the program sends, or
            // another button while one is held, is no new gesture.
            if (!e->spontaneous() || !initialPress(e))
                return takenBackAndHeld(e);
            return reach(w);
        case QEvent::MouseMove:
            return takenBackAndHeld(e);
        case QEvent::MouseButtonRelease:
            if (m_replaying)
                m_replayReached = true;
            return m_current.phase == Phase::TakenBack;
        default:
            return false;
        }
    }

    bool takenBackAndHeld(const QMouseEvent *e) const
    {
        return m_current.phase == Phase::TakenBack && (e->buttons() & m_current.button);
    }

    // A press reaches w: the gesture on its way from w's window arrives there.
    // True when it is to be dropped.
    bool reach(QWidget *w)
    {
        const QWindow *window = w->window()->windowHandle();
        Gesture *g = onTheWayAt(window);
        if (!g) {
            // Sent straight to the widget, by no window: no gesture of the user's.
            m_current = Gesture{};
            return false;
        }
        m_current = *g;
        m_onTheWay.removeIf([window](const Gesture &x) { return x.window == window; });
        watchForKeptRelease();
        m_current.widget = w;
        switch (m_current.phase) {
        case Phase::PressedAtWindow:
            m_current.phase = Phase::ReachedWidget;
            break;
        case Phase::LetGoUnderModal:
            // The kept release, once the press has been handled.
            QMetaObject::invokeMethod(this, [this] { replayKeptRelease(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return m_current.phase == Phase::TakenBack;
    }

    // The window system gives the release to the window pressed, where a modal
    // window blocks it: Qt then only notes that the button is up. Looked at
    // each time the event loop has nothing more to do, while a press waits on
    // its way.
    void watchForKeptRelease()
    {
        const bool on = std::any_of(m_onTheWay.cbegin(), m_onTheWay.cend(),
                                    [](const Gesture &g) { return g.phase == Phase::PressedAtWindow; });
        if (on && !m_watch) {
            if (auto *dispatcher = QAbstractEventDispatcher::instance())
                m_watch = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                                  [this] { noteKeptRelease(); });
        } else if (!on && m_watch) {
            disconnect(m_watch);
            m_watch = {};
        }
    }

    void noteKeptRelease()
    {
        const QWindow *modal = QGuiApplication::modalWindow();
        if (!modal)
            return;
        const Qt::MouseButtons down = QGuiApplication::mouseButtons();
        for (Gesture &g : m_onTheWay) {
            if (g.phase == Phase::PressedAtWindow && g.window && g.window != modal && !(down & g.button)) {
                g.phase = Phase::LetGoUnderModal;
                g.releaseAt = QCursor::pos(g.window->screen());
            }
        }
        watchForKeptRelease();
    }

    // One release reaches one widget. Through the window, as the window system
    // delivers it, so that Qt is done with the press there too: Qt gives it to
    // the widget pressed, or to a drop-down the press opened. Only where Qt
    // gave it to no widget, having forgotten the widget pressed (a click on
    // the message box pressed another), straight to that widget.
    void replayKeptRelease()
    {
        if (m_current.phase != Phase::LetGoUnderModal || !m_current.widget)
            return; // a later gesture has reached a widget since
        m_current.phase = Phase::Ended;
        const QPointer<QWindow> window = m_current.window;
        const QPointer<QWidget> widget = m_current.widget;
        const Qt::MouseButton button = m_current.button;
        const QPointF at = m_current.releaseAt;
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons() & ~button;
        const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
        m_replayReached = false;
        if (window) {
            const QPointF local = window->mapFromGlobal(at);
            QMouseEvent release(QEvent::MouseButtonRelease, local, local, at, button, buttons, modifiers);
            m_replaying = true;
            QCoreApplication::sendEvent(window, &release);
            m_replaying = false;
        }
        if (!m_replayReached && widget) {
            const QPointF local = widget->mapFromGlobal(at);
            QMouseEvent release(QEvent::MouseButtonRelease, local, widget->window()->mapFromGlobal(at), at, button,
                                buttons, modifiers);
            QCoreApplication::sendEvent(widget, &release);
        }
    }

    // Pressed at a window, not yet at a widget (PressedAtWindow,
    // LetGoUnderModal, TakenBack): one a window, the innermost last.
    QList<Gesture> m_onTheWay;
    // The gesture that reached a widget last (ReachedWidget, LetGoUnderModal
    // until its release is replayed, TakenBack, Ended).
    Gesture m_current;
    bool m_replaying = false;     // the kept release is on its way through the window
    bool m_replayReached = false; // and a widget got it
    QMetaObject::Connection m_watch;
};

} // namespace

void dropPress(const QWidget *inWindow)
{
    if (inWindow && GestureFilter::instance())
        GestureFilter::instance()->dropPress(inWindow);
}

bool isClick(const QMouseEvent *release)
{
    return GestureFilter::instance() && GestureFilter::instance()->isClick(release);
}

void installFilter()
{
    if (!GestureFilter::instance())
        GestureFilter::install();
}

} // namespace ui::mouse
