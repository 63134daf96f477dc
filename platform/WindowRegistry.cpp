#include "platform/WindowRegistry.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

QHash<QString, QPointer<QWidget>> &registry()
{
    static QHash<QString, QPointer<QWidget>> r;
    return r;
}

// A closed window waits for its deferred delete; Qt clears WA_DeleteOnClose
// when it schedules it, so a window without the flag is already gone for us.
bool isLive(const QWidget *w) { return w && w->testAttribute(Qt::WA_DeleteOnClose); }

} // namespace

QWidget *findWindow(const QString &name)
{
    QWidget *w = registry().value(name);
    return isLive(w) ? w : nullptr;
}

QWidget *openWindow(const QString &name, const std::function<QWidget *()> &factory)
{
    if (QWidget *w = findWindow(name)) {
        if (w->isMinimized())
            w->showNormal();
        else
            w->show();
        w->raise();
        w->activateWindow();
        return w;
    }
    QWidget *w = factory ? factory() : nullptr;
    if (!w)
        return nullptr;
    if (w->objectName().isEmpty())
        w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    registry().insert(name, w);
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void closeAllWindows()
{
    // A window may refuse to close; it stays registered.
    const auto windows = registry().values();
    for (const QPointer<QWidget> &w : windows)
        if (isLive(w))
            w->close();
    registry().removeIf([](const auto &it) { return !isLive(it.value()); });
}

} // namespace ui
