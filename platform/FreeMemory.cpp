/*
 * Hands freed heap memory back to the system through glibc's malloc_trim, either at once or from
 * the event loop after an object is destroyed; elsewhere it does nothing.
 */
#include "platform/FreeMemory.h"

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ui {

void ReleaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReleaseFreedMemoryWhenGone(QObject *object)
{
    if (!object)
        return;
    QObject::connect(object, &QObject::destroyed, [] {
        if (QCoreApplication::instance())
            QTimer::singleShot(0, QCoreApplication::instance(), [] { ReleaseFreedMemory(); });
    });
}

} // namespace ui
