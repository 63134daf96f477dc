#pragma once
#include <QWidget>

// Stands in for a window whose subsystem is not built yet: it carries the
// window's name and caption, so the commands that open it work already.
class PlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    PlaceholderWindow(const QString &name, const QString &caption, QWidget *parent = nullptr);
};
