#pragma once
#include <functional>

class QWidget;

namespace ui {

// Runs handler when the user moves the focus out of box to another control of
// the same window, by a mouse click or Tab/Backtab. Setting cancel keeps the
// focus in the box, and the click that would have moved it is dropped (the
// clicked control never sees it). Keys that work the default or cancel button,
// closing the window and switching windows do not run it. One handler per box;
// it goes away with the box.
void installValidate(QWidget *box, std::function<void(bool &cancel)> handler);

// Runs handler for every typed character before box sees it: keyAscii is the
// character's code point (Backspace 8, Enter 13, Esc 27). Setting it to 0
// drops the key; another code types that character instead. Keys without a
// character (arrows, function keys, Tab) are not passed.
void installKeyPress(QWidget *box, std::function<void(int &keyAscii)> handler);

} // namespace ui
