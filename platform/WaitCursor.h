#pragma once

namespace ui {

// The wait cursor over the whole program while it lives: a list loads, a
// search runs, an export is written. Scopes may nest. Does nothing in a
// program without windows.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_set = false;
};

// The usual arrow while the program waits for the user inside a WaitCursor
// (a message box shown half-way through a load); the wait cursor comes back
// after. The program's message and input boxes use it.
class ArrowWhileAsking {
public:
    ArrowWhileAsking();
    ~ArrowWhileAsking();
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;

private:
    bool m_set = false;
};

} // namespace ui
