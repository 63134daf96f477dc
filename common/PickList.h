#pragma once
#include "platform/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>

class QComboBox;
namespace db { class Recordset; }

// The pick lists of the record windows: the entries of a combo box read from a
// query. The query gives the order (the order the rows were entered:
// EntryOrderQuery / FirstEntryOrderQuery of common/ListOrder.h); these
// functions keep whatever order comes back.

// One entry: the text shown and, where the window needs it, a value kept with
// it as the entry's item data (a client's 客户名称ID).
struct PickListEntry {
    QString text;
    QVariant data; // invalid: no item data
};

// The text of every row of a query of one field, in the order returned; a
// row whose text is Null is skipped. Throws db::DbError when the query fails.
QList<PickListEntry> ReadPickList(const db::SqlQuery &query);

// Appends the entries to box. The box keeps the text it showed and no entry is
// selected: filling an empty editable list would otherwise put its first entry
// into the box, where it would read as the record's value.
void AppendPickList(QComboBox *box, const QList<PickListEntry> &entries);

// ReadPickList once, then AppendPickList to each box.
void FillPickList(const QList<QComboBox *> &boxes, const db::SqlQuery &query);
// The same with the texts and the item data from the fields the query names
// so: FillPickList(boxes, "SELECT 客户名称ID, 客户名称 ...", "客户名称", "客户名称ID").
// A name the query does not hold throws record::UnknownColumn.
void FillPickList(const QList<QComboBox *> &boxes, const db::SqlQuery &query, const QString &textField,
                  const QString &dataField);

// The boxes of each column filled with the entries
// FirstEntryOrderQuery(table, column, key) gives (each distinct value once, by the column's comparison:
// Latin letters in either case are one; as first entered; Null skipped). When
// rows holds every row of table once, in any order, as a window's list just
// read may, the entries come from those rows and the table is not read again.
void FillFirstEntryPickLists(const db::Recordset *rows, const QString &table, const QString &key,
                             const QList<QPair<QString, QList<QComboBox *>>> &columnBoxes);
