#include "common/PickList.h"

#include "common/Mdl.h"
#include "platform/Recordset.h"

#include <QComboBox>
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
