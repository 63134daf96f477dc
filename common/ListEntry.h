#pragma once
#include <QString>
#include <QtGlobal>
#include <optional>

class QComboBox;

// Which list entry an editable combo box's text names, for the boxes whose
// entries carry a number as item data (a client's 客户名称ID, a case's 案件ID).

// The first entry, from index `from` on, whose text equals text exactly (every
// character, letter case and blanks included); -1 when none does.
int FindEqualEntry(const QComboBox *box, const QString &text, int from = 0);

// The number entry index keeps as item data; nothing when it keeps none.
std::optional<qint64> EntryNumber(const QComboBox *box, int index);

// The entry the box's text names: the one the user picked while the box still
// shows it (of two equal texts the chosen one), else the first equal entry.
struct ListMatch {
    int index = -1; // -1: the text names no entry
    std::optional<qint64> number;
    bool found() const { return index >= 0; }
};
ListMatch MatchBoxText(const QComboBox *box);
