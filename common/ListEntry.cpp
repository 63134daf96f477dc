/*
 * Finds and reads the numbered entries of combo boxes. MatchBoxText combines PickedEntry,
 * FindEqualEntry and EntryNumber to choose the entry, or the held number, that a box's text names.
 * A null box gives -1 or nothing in every function.
 */
#include "common/ListEntry.h"

#include "common/BoundInputs.h"
#include "common/FormControls.h"

#include <QComboBox>

int FindEqualEntry(const QComboBox *box, const QString &text, int from)
{
    if (!box)
        return -1;
    for (int i = std::max(0, from); i < box->count(); ++i)
        if (box->itemText(i) == text)
            return i;
    return -1;
}

int FindEntryWithin(const QComboBox *box, const QString &text)
{
    if (!box)
        return -1;
    for (int i = 0; i < box->count(); ++i) {
        const QString entry = box->itemText(i);
        if (!entry.isEmpty() && text.contains(entry, Qt::CaseSensitive))
            return i;
    }
    return -1;
}

std::optional<qint64> EntryNumber(const QComboBox *box, int index)
{
    if (!box || index < 0 || index >= box->count())
        return std::nullopt;
    bool ok = false;
    // An entry without data, or with data that does not convert to a whole number, gives nothing.
    const qint64 n = box->itemData(index).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<qint64> HeldNumber(const QWidget *idBox)
{
    if (!idBox)
        return std::nullopt;
    bool ok = false;
    // White space around the number is allowed; an empty box gives nothing.
    const qint64 n = boundinputs::boxText(idBox).trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

ListMatch MatchBoxText(const QComboBox *box, const NameRule &rule)
{
    if (!box)
        return {};
    const QString text = rule.text ? *rule.text : box->currentText();
    // Without stillNamed every entry counts, even one without a number; with it, only an entry
    // whose number it accepts counts.
    auto counts = [&](const std::optional<qint64> &n) { return !rule.stillNamed || (n && rule.stillNamed(*n)); };

    const int picked = PickedEntry(box);
    if (picked >= 0 && box->itemText(picked) == text) {
        const std::optional<qint64> n = EntryNumber(box, picked);
        if (counts(n))
            return {picked, n};
    }

    if (rule.held) {
        // counts(rule.held) is the same for every entry, so this loop returns the first entry of
        // this text that carries the held number, or falls through when none does.
        for (int i = FindEqualEntry(box, text); i >= 0; i = FindEqualEntry(box, text, i + 1))
            if (EntryNumber(box, i) == rule.held && counts(rule.held))
                return {i, rule.held};
        // A row added after the list was filled.
        if (rule.stillNamed && rule.stillNamed(*rule.held))
            return {-1, rule.held};
    }

    for (int i = FindEqualEntry(box, text); i >= 0; i = FindEqualEntry(box, text, i + 1)) {
        const std::optional<qint64> n = EntryNumber(box, i);
        if (counts(n))
            return {i, n};
    }
    return {};
}
