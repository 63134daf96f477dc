#pragma once

class QMouseEvent;
class QWidget;

namespace ui::mouse {

// What the user does with a mouse button, from its press through the moves
// to its release, is one gesture; this is the one place that follows it, for
// the program's windows and dialogs. It sees each mouse event twice: as the
// window system gives it to a window (QWindow), and as Qt hands it on to the
// widget under the pointer or the widget pressed. It rests on an order inside
// Qt: the application's event filters see the window's event before Qt hands
// it to a widget, so a gesture is known before any widget hears of it.
//
// A gesture goes through these phases:
//   PressedAtWindow  the window system gave a window the press of a button
//                    while no other was held (as Qt's own windows tell a new
//                    press); Qt is handing it on (the focus moves first, and
//                    the check of the box left runs). A press while another
//                    button is held is part of the gesture under way.
//   ReachedWidget    the press reached a widget; the button is held
//   LetGoUnderModal  let go while a modal window stood over the window, the
//                    press still on its way: the window never gets that
//                    release, so it is kept for the widget the press reaches
//   TakenBack        a check took the press back on its way (dropPress)
//   Ended            let go
// and takes only these steps:
//   PressedAtWindow -> ReachedWidget    the press reaches a widget of its window
//   PressedAtWindow -> LetGoUnderModal  the event loop goes idle with a modal
//                                       window up and the button up
//   PressedAtWindow -> TakenBack        dropPress
//   LetGoUnderModal -> TakenBack        dropPress: the user let go while the
//                                       check's message stood
//   LetGoUnderModal -> Ended            the press reaches a widget; the kept
//                                       release follows it there
//   ReachedWidget   -> Ended            a window gets the release (a drop-down
//                                       the press opened, at its own window)
//   PressedAtWindow -> Ended            the window gets the release before the
//                                       press reached a widget: no widget gets it
// The widgets hear a gesture until the next one reaches a widget: one taken
// back stays so until then, and one whose release no window got (a widget's
// own press handler opened a modal window) is over then. Gestures nest: while
// a check's message box stands, the press that moved the focus waits in
// PressedAtWindow or LetGoUnderModal, and gestures on the message box begin
// and end meanwhile; one gesture a window is on its way. Two facts go with a
// gesture in any phase: moved (farther than the drag distance while held, as
// the window saw the moves) and doubleClick (its press was the second of a
// double-click).
//
// Three rules follow:
//  - A click is a press and a release at one place (within the desktop's drag
//    distance, never moved farther while held), its press not the second of a
//    double-click. Anything else selected what it covered or was a drag.
//  - A release that a modal window kept from the window counts where the user
//    let go (LetGoUnderModal). A box's check shows its message while the press
//    that leaves the box is being handled; the user lets go while the message
//    stands, and the window never gets that release. Once the press has
//    reached its widget, the widget gets the release at the place the pointer
//    was let go: a button acts only when released over it, as on any desktop.
//    This rests on Qt noting the buttons and the pointer before it drops an
//    event for a window a modal window blocks: QGuiApplication::mouseButtons()
//    says the button is up although no window got the release. Where it was
//    let go is read from QCursor::pos() when the event loop next goes idle:
//    on X11 that is where the pointer is then, on Wayland where the button was
//    let go, and on the offscreen platform the last QCursor::setPos (so a test
//    moves the pointer where it lets go).
//  - A gesture taken back reaches no widget: neither its press nor its moves
//    nor its release, nor a press of another button while it is held.

// Takes back the press being handled now in inWindow's window (the one that
// moved the focus): a box's check keeps the focus, so the click does nothing.
// Called from the check, which runs as the focus leaves the box. This rests on
// an order inside Qt: the focus moves to the widget clicked before the
// application's event filters see that widget's press, so the press is still
// on its way when the check takes it back.
void dropPress(const QWidget *inWindow);

// True when release ends a click (above). Asked by a widget's filter as the
// release reaches it: the window's release, which came first, ended the gesture.
bool isClick(const QMouseEvent *release);

// Starts following the gestures; ui::installInputFilters (InputEvents.h) calls
// it as the program starts.
void installFilter();

} // namespace ui::mouse
