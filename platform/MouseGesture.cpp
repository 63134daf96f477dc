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

namespace ui::mouse {

namespace {

struct Gesture {
    QPointer<QWindow> window; // the window the window system gave the press
    QPointer<QWidget> widget; // the widget the press reached
    Qt::MouseButton button = Qt::NoButton;
    QPointF pressAt;          // global, as are all points here
    QPointF releaseAt;
    bool held = false;
    bool moved = false;       // farther than the drag distance while held
    bool doubleClick = false;
    bool dropped = false;
    bool releaseKept = false; // let go while a modal window stood over the window
};

bool beyondDragDistance(const QPointF &from, const QPointF &to)
{
    return (to - from).manhattanLength() >= QApplication::startDragDistance();
}

// Sees every mouse event twice: as the window system gives it to a window, and
// as Qt hands it to the widget under the pointer (or to the widget pressed).
class GestureFilter : public QObject {
public:
    static GestureFilter &instance()
    {
        static GestureFilter *f = [] {
            auto *x = new GestureFilter(qApp);
            qApp->installEventFilter(x);
            return x;
        }();
        return *f;
    }

    void dropPress(const QWidget *inWindow)
    {
        // On its way from the window to the widget that took the focus.
        if (Gesture *g = waitingAt(inWindow->window()->windowHandle()))
            g->dropped = true;
    }

    bool isClick(const QMouseEvent *release) const
    {
        const Gesture &g = m_last;
        return release->button() == g.button && !g.doubleClick && !g.moved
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

    Gesture *waitingAt(const QWindow *window)
    {
        for (Gesture &g : m_waiting)
            if (window && g.window == window)
                return &g;
        return nullptr;
    }

    // The gesture whose button is held at window, or nullptr.
    Gesture *heldAt(const QWindow *window)
    {
        if (Gesture *g = waitingAt(window); g && g->held)
            return g;
        if (m_last.held && window && m_last.window == window)
            return &m_last;
        return nullptr;
    }

    void atWindow(QWindow *window, const QMouseEvent *e)
    {
        Gesture *g = heldAt(window);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            if (g && (e->buttons() & g->button))
                return; // another button while one is held: part of the same gesture
            m_waiting.removeIf([window](const Gesture &w) { return !w.window || w.window == window; });
            m_waiting.append(Gesture{window, nullptr, e->button(), e->globalPosition(), {}, true});
            watchForKeptRelease(true);
            return;
        case QEvent::MouseButtonDblClick:
            // Follows the press it comes from, which Qt does not hand on as a press.
            if (Gesture *w = waitingAt(window))
                w->doubleClick = true;
            return;
        case QEvent::MouseMove:
            if (g && beyondDragDistance(g->pressAt, e->globalPosition()))
                g->moved = true;
            return;
        case QEvent::MouseButtonRelease:
            // A drop-down that opened on the press gets the release at its own window.
            if (!g && m_last.held)
                g = &m_last;
            if (g && e->button() == g->button) {
                g->held = false;
                g->releaseAt = e->globalPosition();
            }
            // A press let go before it reached a widget leaves nothing to wait for.
            m_waiting.removeIf([](const Gesture &w) { return !w.held && !w.releaseKept; });
            watchForKeptRelease(!m_waiting.isEmpty());
            return;
        default:
            return;
        }
    }

    // True when the event is to be dropped.
    bool atWidget(QWidget *w, const QMouseEvent *e)
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // A copy handed on to a parent, or a press the program sends, is no new gesture.
            if (!e->spontaneous())
                return m_last.held && m_last.dropped;
            reach(w);
            return m_last.dropped;
        case QEvent::MouseMove:
            return m_last.held && m_last.dropped;
        case QEvent::MouseButtonRelease:
            if (w == m_replayTo)
                m_replayTo = nullptr; // reached the widget pressed
            return m_last.dropped;
        default:
            return false;
        }
    }

    void reach(QWidget *w)
    {
        const QWindow *window = w->window()->windowHandle();
        if (Gesture *g = waitingAt(window)) {
            m_last = *g;
            m_waiting.removeIf([window](const Gesture &x) { return x.window == window; });
            watchForKeptRelease(!m_waiting.isEmpty());
            m_last.widget = w;
            if (m_last.releaseKept)
                QMetaObject::invokeMethod(this, [this, g = m_last] { replay(g); }, Qt::QueuedConnection);
            return;
        }
        // Sent straight to the widget, by no window: no gesture of the user's.
        m_last = Gesture{};
    }

    // The window system gives the release to the window pressed, where a modal
    // window blocks it: Qt then only notes that the button is up. Looked at
    // each time the event loop has nothing more to do, the pointer is still
    // where it was let go.
    void watchForKeptRelease(bool on)
    {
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
        for (Gesture &g : m_waiting) {
            if (g.held && g.window && g.window != modal && !(down & g.button)) {
                g.held = false;
                g.releaseKept = true;
                g.releaseAt = QCursor::pos(g.window->screen());
            }
        }
    }

    // The kept release, once the press has been handled. Through the window
    // first, as the window system delivers it, so that Qt is done with the
    // press there too; where Qt has forgotten the widget pressed (a click on
    // the message box pressed another), straight to that widget.
    void replay(const Gesture &g)
    {
        if (!g.widget)
            return;
        const Qt::MouseButtons buttons = QGuiApplication::mouseButtons() & ~g.button;
        const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
        m_replayTo = g.widget;
        if (g.window) {
            const QPointF local = g.window->mapFromGlobal(g.releaseAt);
            QMouseEvent release(QEvent::MouseButtonRelease, local, local, g.releaseAt, g.button, buttons, modifiers);
            QCoreApplication::sendEvent(g.window, &release);
        }
        if (m_replayTo) {
            m_replayTo = nullptr;
            const QPointF local = g.widget->mapFromGlobal(g.releaseAt);
            QMouseEvent release(QEvent::MouseButtonRelease, local, g.widget->window()->mapFromGlobal(g.releaseAt),
                                g.releaseAt, g.button, buttons, modifiers);
            QCoreApplication::sendEvent(g.widget, &release);
        }
    }

    QList<Gesture> m_waiting; // pressed at a window, not yet at a widget (one a window)
    Gesture m_last;           // the gesture that reached a widget last
    QPointer<QWidget> m_replayTo;
    QMetaObject::Connection m_watch;
};

// Follows the gestures from the program's start, before any window shows.
void installGestureFilter()
{
    GestureFilter::instance();
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installGestureFilter)

void dropPress(const QWidget *inWindow)
{
    if (inWindow)
        GestureFilter::instance().dropPress(inWindow);
}

bool isClick(const QMouseEvent *release)
{
    return GestureFilter::instance().isClick(release);
}

} // namespace ui::mouse
