#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QWidget;

// Which list entry an editable combo box's text names, for the boxes whose
// entries carry a number as item data (a client's 客户名称ID, a case's 案件ID,
// a staff member's 职员ID). Two clients, cases or staff members may share a
// name: they are two entries, told apart only by their numbers.

// The first entry, from index `from` on, whose text equals text exactly (every
// character, letter case and blanks included); -1 when none does.
int FindEqualEntry(const QComboBox *box, const QString &text, int from = 0);

// The first entry, in list order, whose text (not empty) occurs in text,
// letter case as it stands; -1 when none does. A fixed list of kinds read
// out of a title (a case title names its case type).
int FindEntryWithin(const QComboBox *box, const QString &text);

// The number entry index keeps as item data; nothing when it keeps none.
std::optional<qint64> EntryNumber(const QComboBox *box, int index);

// The number a hidden id box holds (a record's 客户名称ID, 案件ID, 职员ID);
// nothing when it holds none.
std::optional<qint64> HeldNumber(const QWidget *idBox);

// The entry the box's text names.
struct ListMatch {
    int index = -1; // -1: no entry (number may still be a held number the list lacks)
    std::optional<qint64> number;
    bool found() const { return index >= 0 || number.has_value(); }
};

// What a name box's text is matched with besides the list.
struct NameRule {
    // Rules are written {held[, text, stillNamed]}.
    NameRule(std::optional<qint64> held = std::nullopt, std::optional<QString> text = std::nullopt,
             std::function<bool(qint64)> stillNamed = {})
        : held(held), text(std::move(text)), stillNamed(std::move(stillNamed))
    {
    }

    // The number the record holds: while the box still shows that row's name,
    // the record keeps it, whichever entry of that name comes first.
    std::optional<qint64> held;
    // The text to match; none: the box's text as it stands.
    std::optional<QString> text;
    // Whether a number still carries the text where it is stored (a list may
    // be older than the table); none: the list's word is taken. With it, a
    // held number that the list lacks counts as well.
    std::function<bool(qint64)> stillNamed;
};

// The one rule by which every box that names a client, a case or a staff
// member is resolved:
//   1. the entry the user picked, while the box still shows it (a pick
//      resolves anew);
//   2. the held number, while its row carries the text (an unchanged box keeps
//      the record's own row);
//   3. the first entry of exactly that text.
// Nothing found when the text names none of them.
ListMatch MatchBoxText(const QComboBox *box, const NameRule &rule = NameRule());
