#pragma once
#include <QString>

class QWidget;

namespace ui {

// The text of a text box, combo box (its edit text) or multi-line box; a check
// box gives "1" or "0". Other widgets give "".
QString boxText(const QWidget *box);

} // namespace ui
