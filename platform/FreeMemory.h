#pragma once

class QObject;

namespace ui {

// Hands the memory the program has freed back to the system. The allocator
// keeps what a large list or export freed for reuse; after the window or step
// that needed it is gone, the process would otherwise go on holding it.
void ReleaseFreedMemory();

// ReleaseFreedMemory once object is gone, from the event loop: its children
// (a list's rows in a grid) are deleted after it reports being destroyed.
void ReleaseFreedMemoryWhenGone(QObject *object);

} // namespace ui
