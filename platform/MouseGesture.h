#pragma once

class QMouseEvent;
class QWidget;

namespace ui::mouse {

// What the user does with a mouse button, from its press through the moves
// to its release, is one gesture; this is the one place that follows it, for
// the program's windows and dialogs from their start. It watches the window
// system's events as a window gets them, before the widget under the pointer
// does, and three rules follow from it:
//  - A click is a press and a release at one place (within the desktop's drag
//    distance, never moved farther while held), its press not the second of a
//    double-click. Anything else selected what it covered or was a drag.
//  - A release that a modal window kept from the window counts where the user
//    let go. A box's check shows its message while the press that leaves the
//    box is being handled; the user lets go while the message stands, and the
//    window never gets that release. Once the press has reached its widget,
//    the widget gets the release at the place the pointer was let go: a button
//    acts only when released over it, as on any desktop.
//  - A gesture taken back reaches no widget: neither its press nor its moves
//    nor its release.

// Takes back the press being handled now in inWindow's window (the one that
// moved the focus): a box's check keeps the focus, so the click does nothing.
void dropPress(const QWidget *inWindow);

// True when release ends a click (above).
bool isClick(const QMouseEvent *release);

} // namespace ui::mouse
