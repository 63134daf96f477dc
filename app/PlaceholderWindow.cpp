/*
 * Builds a separate top-level window with the given object name and title that shows one centred
 * notice, at 480×240 pixels.
 */
#include "app/PlaceholderWindow.h"

#include <QLabel>
#include <QVBoxLayout>

PlaceholderWindow::PlaceholderWindow(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *text = new QLabel(QStringLiteral("本窗口尚未启用。"), this);
    text->setObjectName(QStringLiteral("LblPlaceholder"));
    text->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    resize(480, 240);
}
