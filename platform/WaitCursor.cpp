/*
 * Each constructor pushes a cursor onto Qt's override-cursor stack only when a GUI application
 * exists, and m_set makes the destructor pop just that push, so nested scopes unwind in order.
 */
#include "platform/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {

bool hasWindows()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

WaitCursor::WaitCursor()
{
    if (!hasWindows())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_set = true;
}

WaitCursor::~WaitCursor()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

ArrowWhileAsking::ArrowWhileAsking()
{
    // The arrow is pushed only over an override already set, such as a WaitCursor's.
    if (!hasWindows() || !QGuiApplication::overrideCursor())
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    m_set = true;
}

ArrowWhileAsking::~ArrowWhileAsking()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace ui
