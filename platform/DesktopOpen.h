#pragma once
#include <QString>
#include <functional>

namespace desktop {

// Opens a file with the application the desktop associates with it.
// Returns false when the desktop refused.
bool openFile(const QString &path);

// Tests replace the opener so that nothing is launched; an empty function
// restores the desktop's own.
using OpenHook = std::function<bool(const QString &path)>;
void setOpenHook(OpenHook hook);

} // namespace desktop
