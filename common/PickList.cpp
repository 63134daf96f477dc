#include "common/PickList.h"

#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "platform/Recordset.h"

#include <QComboBox>
#include <unordered_set>
#include <QStandardItemModel>

QList<PickListEntry> ReadPickList(const db::SqlQuery &query, int textColumn, int dataColumn)
{
    QList<PickListEntry> entries;
    db::Recordset rs;
    rs.Open(query, mdl::DbConn());
    const int n = rs.rowCount();
    entries.reserve(n);
    for (int r = 0; r < n; ++r) {
        const QVariant v = rs.cell(r, textColumn);
        if (!v.isValid() || v.isNull())
            continue;
        entries.append({rs.cellText(r, textColumn), dataColumn >= 0 ? rs.cell(r, dataColumn) : QVariant()});
    }
    rs.Close();
    return entries;
}

void AppendPickList(QComboBox *box, const QList<PickListEntry> &entries)
{
    if (!box)
        return;
    const QString shown = box->currentText();
    if (auto *model = qobject_cast<QStandardItemModel *>(box->model()); model && box->modelColumn() == 0) {
        // One insertion for the whole list: a list of thousands of clients
        // added entry by entry would be redrawn and signalled thousands of times.
        QList<QStandardItem *> items;
        items.reserve(entries.size());
        for (const PickListEntry &e : entries) {
            auto *item = new QStandardItem(e.text);
            if (e.data.isValid())
                item->setData(e.data, Qt::UserRole);
            items << item;
        }
        model->invisibleRootItem()->appendRows(items);
    } else {
        for (const PickListEntry &e : entries)
            box->addItem(e.text, e.data);
    }
    box->setCurrentIndex(-1);
    box->setEditText(shown);
}

void FillPickList(const QList<QComboBox *> &boxes, const db::SqlQuery &query, int textColumn, int dataColumn)
{
    const QList<PickListEntry> entries = ReadPickList(query, textColumn, dataColumn);
    for (QComboBox *box : boxes)
        AppendPickList(box, entries);
}

namespace {

// Whether rows holds the whole table in ascending order of its key.
bool wholeTableInKeyOrder(const db::Recordset *rows, const QString &table, const QString &key)
{
    if (!rows || !rows->isOpen())
        return false;
    const int k = rows->fieldIndex(key);
    if (k < 0)
        return false;
    const auto block = rows->rowBlock();
    const int n = rows->rowCount();
    qint64 last = 0;
    for (int r = 0; r < n; ++r) {
        const int b = rows->blockRows()[size_t(r)];
        if (!block->isInteger(b, k))
            return false;
        const qint64 v = block->value(b, k).toLongLong();
        if (r > 0 && v <= last)
            return false;
        last = v;
    }
    // A row the list leaves out (a case whose client is gone) would be missing.
    const QString count = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QString(table).replace(QLatin1Char('"'), QLatin1String("\"\"")));
    return mdl::DbConn().scalar(db::SqlQuery(count)).toLongLong() == n;
}

// Stored text compared as a text column compares (NOCASE): Latin capitals as
// small letters, nothing else folded.
struct NocaseBytes {
    static char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
    size_t operator()(QByteArrayView t) const
    {
        size_t h = 14695981039346656037u;
        for (char c : t)
            h = (h ^ static_cast<unsigned char>(fold(c))) * 1099511628211u;
        return h;
    }
    bool operator()(QByteArrayView a, QByteArrayView b) const
    {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (fold(a[i]) != fold(b[i]))
                return false;
        return true;
    }
};

// Each value of column once, as first met; false when a cell holds no text
// (a value the query would group by its type).
bool firstEntries(const db::Recordset &rows, int column, QList<PickListEntry> *entries)
{
    const auto block = rows.rowBlock();
    std::unordered_set<QByteArrayView, NocaseBytes, NocaseBytes> seen;
    for (int r : rows.blockRows()) {
        if (block->isNull(r, column))
            continue;
        if (!block->isText(r, column))
            return false;
        const QByteArrayView t = block->utf8(r, column);
        if (seen.insert(t).second)
            entries->append({QString::fromUtf8(t), QVariant()});
    }
    return true;
}

} // namespace

void FillFirstEntryPickLists(const db::Recordset *rows, const QString &table, const QString &key,
                             const QList<QPair<QString, QList<QComboBox *>>> &columnBoxes)
{
    const bool fromRows = wholeTableInKeyOrder(rows, table, key);
    for (const auto &cb : columnBoxes) {
        const int column = fromRows ? rows->fieldIndex(cb.first) : -1;
        QList<PickListEntry> entries;
        if (column >= 0 && firstEntries(*rows, column, &entries)) {
            for (QComboBox *box : cb.second)
                AppendPickList(box, entries);
        } else {
            FillPickList(cb.second, FirstEntryOrderQuery(table, cb.first, key));
        }
    }
}
