#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The write of a record window's save: the window converts and checks every
// value first, then writes the row in one statement; each value is converted
// to its column's declared type as the recordset converts it (the types as
// the connection holds the schema: no statement asks for them). A value that
// does not convert throws before anything is written. No row is read before or
// after the write.

// The values of one row by column name, in the order they are assigned. A
// column left out keeps what is stored (on insert: its default).
using ColumnValues = QList<QPair<QString, QVariant>>;

// Inserts one row into table and returns its new key (the table's integer
// key: the new row's rowid). Throws db::DbError.
qint64 InsertRow(const QString &table, const ColumnValues &values);

// Updates the row of table whose keyColumn holds key (no values: writes
// nothing). A row no longer in the database throws db::DbError
// NoCurrentRecord with goneText (the window's own words, e.g.
// "该案件已不在数据库中。"). Throws db::DbError.
void UpdateRow(const QString &table, const QString &keyColumn, qint64 key, const ColumnValues &values,
               const QString &goneText);

// Deletes the row of table whose keyColumn holds key (none when it is gone).
// Throws db::DbError.
void DeleteRow(const QString &table, const QString &keyColumn, qint64 key);
