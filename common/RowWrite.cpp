/*
 * Writes single rows of a table from column/value pairs: InsertRow, UpdateRow and DeleteRow build
 * parameterised statements with quoted names over mdl::DbConn(). Insert and update first run every
 * value through converted, which converts it to its column's declared type, so a bad value or
 * unknown column fails before any statement runs. UpdateRow raises a missing row as
 * NoCurrentRecord with the caller's goneText.
 */
#include "common/RowWrite.h"

#include "common/Mdl.h"
#include "platform/DbError.h"
#include "platform/FieldConversion.h"

#include <optional>

namespace {

using db::quotedName;

// The values converted to their columns' declared types, each column quoted;
// a value that does not convert, or a column the table lacks, throws before
// anything is written.
void converted(const QString &table, const ColumnValues &values, QStringList *names, QVariantList *stored)
{
    for (const auto &v : values) {
        // declaredType gives nothing for a column the table lacks; that becomes a BadField error
        // naming the column.
        const std::optional<QString> type = mdl::DbConn().declaredType(table, v.first);
        if (!type)
            throw db::DbError(db::DbError::BadField, v.first);
        *names << quotedName(v.first);
        *stored << db::toStored(v.second, db::typeFromDecl(type->toUtf8().constData()), v.first);
    }
}

} // namespace

qint64 InsertRow(const QString &table, const ColumnValues &values)
{
    QStringList names;
    QVariantList stored;
    converted(table, values, &names, &stored);
    // With no columns, DEFAULT VALUES still inserts a row, so an add with no values gets a key.
    if (names.isEmpty()) {
        mdl::DbConn().execute(db::SqlQuery(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(table))));
    } else {
        // One placeholder per column, bound in the order of stored; for example, three columns
        // give VALUES (?, ?, ?).
        const QStringList marks(names.size(), QStringLiteral("?"));
        mdl::DbConn().execute(db::SqlQuery(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(quotedName(table), names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                                           stored));
    }
    // The key is the table's integer key: the new row's rowid.
    return mdl::DbConn().lastInsertRowId();
}

void UpdateRow(const QString &table, const QString &keyColumn, qint64 key, const ColumnValues &values,
               const QString &goneText)
{
    QStringList names;
    QVariantList stored;
    converted(table, values, &names, &stored);
    // UPDATE needs at least one SET item, so with no values only the row's presence is checked.
    if (names.isEmpty()) {
        // Nothing to write; the row must still be there.
        const QVariant there = mdl::DbConn().scalar(db::SqlQuery(
            QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(quotedName(table), quotedName(keyColumn)), {key}));
        if (!there.isValid() || there.isNull())
            throw db::DbError(db::DbError::NoCurrentRecord, goneText);
        return;
    }
    QStringList sets;
    for (const QString &n : names)
        sets << n + QStringLiteral(" = ?");
    // The key is bound last, after the SET values, to match the WHERE placeholder.
    const int changed = mdl::DbConn().execute(db::SqlQuery(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(quotedName(table), sets.join(QLatin1String(", ")), quotedName(keyColumn)),
        stored + QVariantList{key}));
    // Zero changed rows is taken as no row having that key, reported like the empty-update case.
    if (changed == 0)
        throw db::DbError(db::DbError::NoCurrentRecord, goneText);
}

void DeleteRow(const QString &table, const QString &keyColumn, qint64 key)
{
    // A key with no row deletes nothing and raises no error here.
    mdl::DbConn().execute(db::SqlQuery(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quotedName(table), quotedName(keyColumn)), {key}));
}
