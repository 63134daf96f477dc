#pragma once
#include <functional>

class QWidget;

namespace ui {

// Installs the program's application-wide input filters: the one that follows
// each mouse gesture (MouseGesture.h), the one that runs the checks of
// installValidate, and the Enter rule: Enter presses the command button that
// has the focus, and reaches the window's default button only while the focus
// is on another kind of control. Called once by every program with windows,
// right after its QApplication is made and before any window shows (the
// program's main, the test main, the benchmark and the pictures); without it
// no button acts on a click and no check runs. The filters watch different
// events, so the order among them does not matter.
void installInputFilters();

// Runs handler when the user moves the focus out of box to another control of
// the same window, by a mouse click, Tab/Backtab or an access key (Alt+letter
// of a button, or of a label that leads to a box). Setting cancel keeps the
// focus in the box, and the click or access key that would have moved it is
// dropped (the clicked control never sees it, the button does not act). Keys
// that work the default or cancel button, closing the window and switching
// windows do not run it. One handler per box; it goes away with the box.
void installValidate(QWidget *box, std::function<void(bool &cancel)> handler);

// A control that causes no validation (causes false): moving the focus onto
// it, by click, Tab or access key, runs no handler of the box left, so a
// button that abandons the input is never kept from acting.
void setCausesValidation(QWidget *control, bool causes);

// Runs handler for every typed character before box sees it: keyAscii is the
// character's code point (Backspace 8, Enter 13, Esc 27). Setting it to 0
// drops the key; another code types that character instead. Keys without a
// character (arrows, function keys, Tab) are not passed. Text committed by an
// input method passes character by character, as typed keys.
void installKeyPress(QWidget *box, std::function<void(int &keyAscii)> handler);

} // namespace ui
