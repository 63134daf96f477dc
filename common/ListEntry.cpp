#include "common/ListEntry.h"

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

std::optional<qint64> EntryNumber(const QComboBox *box, int index)
{
    if (!box || index < 0 || index >= box->count())
        return std::nullopt;
    bool ok = false;
    const qint64 n = box->itemData(index).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

ListMatch MatchBoxText(const QComboBox *box)
{
    ListMatch m;
    if (!box)
        return m;
    m.index = PickedEntry(box);
    if (m.index < 0)
        m.index = FindEqualEntry(box, box->currentText());
    m.number = EntryNumber(box, m.index);
    return m;
}
