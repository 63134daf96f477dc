/*
 * Builds the entry-order queries by placing the given names into SQL text. FirstEntryOrderQuery
 * keeps, for each value of column, only the row with the smallest key.
 */
#include "common/ListOrder.h"

db::SqlQuery EntryOrderQuery(const QString &table, const QString &columns, const QString &key)
{
    return db::SqlQuery(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns, table, key));
}

db::SqlQuery FirstEntryOrderQuery(const QString &table, const QString &column, const QString &key)
{
    return db::SqlQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (SELECT MIN(%3) FROM %2 GROUP BY %1) ORDER BY %3")
                            .arg(column, table, key));
}
