#include "common/RowWrite.h"

#include "common/Mdl.h"
#include "platform/DbError.h"
#include "platform/FieldConversion.h"
#include "platform/Recordset.h"

#include <QHash>

namespace {

using db::quotedName;

// The columns of table with their declared types, from the schema (no row is read).
QHash<QString, QPair<QString, db::FieldType>> tableColumns(const QString &table)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table))), mdl::DbConn());
    const int name = rs.fieldIndex(QStringLiteral("name"));
    const int type = rs.fieldIndex(QStringLiteral("type"));
    QHash<QString, QPair<QString, db::FieldType>> columns;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString n = rs.cellText(r, name);
        columns.insert(n.toLower(), qMakePair(n, db::typeFromDecl(rs.cellText(r, type).toUtf8().constData())));
    }
    rs.Close();
    return columns;
}

// The values converted to their columns' types, each column by its stored
// name; a value that does not convert throws before anything is written.
void converted(const QString &table, const ColumnValues &values, QStringList *names, QVariantList *stored)
{
    const auto columns = tableColumns(table);
    for (const auto &v : values) {
        const auto c = columns.constFind(v.first.toLower());
        if (c == columns.constEnd())
            throw db::DbError(db::DbError::BadField, v.first);
        *names << quotedName(c->first);
        *stored << db::toStored(v.second, c->second, c->first);
    }
}

} // namespace

qint64 InsertRow(const QString &table, const QString &, const ColumnValues &values)
{
    QStringList names;
    QVariantList stored;
    converted(table, values, &names, &stored);
    if (names.isEmpty()) {
        mdl::DbConn().execute(db::SqlQuery(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(table))));
    } else {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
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
    const int changed = mdl::DbConn().execute(db::SqlQuery(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(quotedName(table), sets.join(QLatin1String(", ")), quotedName(keyColumn)),
        stored + QVariantList{key}));
    if (changed == 0)
        throw db::DbError(db::DbError::NoCurrentRecord, goneText);
}

void DeleteRow(const QString &table, const QString &keyColumn, qint64 key)
{
    mdl::DbConn().execute(db::SqlQuery(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quotedName(table), quotedName(keyColumn)), {key}));
}
