#pragma once
#include <QString>

class QWidget;

namespace ui {

// A text the program puts into a box for the user to replace (a proposal
// after 添加, a date a check filled in). While the box still shows that text,
// the focus entering it (Tab, a click, or the program's own setFocus, also
// the focus it already has) selects all of it, and so does the first click
// into it, whether or not the box had the focus, so what the user types
// replaces it; a drag selects what it covers and a double-click a word, as
// in any box, and a later click puts the caret where it lands. Once the text
// changes (typed, picked, or the box shows another record) the box behaves as
// any other. Line boxes, editable combo boxes and memo boxes (QPlainTextEdit,
// QTextEdit); other widgets are left alone.

// The box's present text is such a preset.
void markPreset(QWidget *box);
// Puts text into the box as a preset (setText, setEditText or setPlainText).
void setPresetText(QWidget *box, const QString &text);
// The box no longer holds a preset.
void forgetPreset(QWidget *box);
// True while the box shows the preset it was given.
bool holdsPreset(const QWidget *box);

} // namespace ui
