#pragma once
#include "platform/Connection.h"
#include <QString>

// The pick lists of the windows show their entries in the order the rows were
// entered, whatever index the engine would otherwise read them through (an
// index on a name column hands the names back sorted).

// Every row of table, in the order of its key: "SELECT columns FROM table ORDER BY key".
db::SqlQuery EntryOrderQuery(const QString &table, const QString &columns, const QString &key);

// Each distinct value of column once (by the column's comparison, as SELECT
// DISTINCT), as it was first entered and at the place of that first row. A
// Null value is one row too; the fillers skip it.
db::SqlQuery FirstEntryOrderQuery(const QString &table, const QString &column, const QString &key);
