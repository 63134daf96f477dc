#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace ui {

// One instance per window name. A live window of that name is raised and
// returned as it is; otherwise factory builds one, which is shown and deleted
// when closed, so the next open builds it afresh. A factory returning nullptr
// opens nothing.
QWidget *openWindow(const QString &name, const std::function<QWidget *()> &factory);
// The live window of that name, or nullptr.
QWidget *findWindow(const QString &name);
void closeAllWindows();

} // namespace ui
