#include "platform/DesktopOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace desktop {

namespace {
OpenHook &hook()
{
    static OpenHook h;
    return h;
}
} // namespace

bool openFile(const QString &path)
{
    if (hook())
        return hook()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void setOpenHook(OpenHook h) { hook() = std::move(h); }

} // namespace desktop
