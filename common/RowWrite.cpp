#include "common/RowWrite.h"

#include "common/Mdl.h"
#include "platform/DbError.h"
#include "platform/Recordset.h"

namespace {

// Table and column names come from the program, never from what is typed.
QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

void assign(db::Recordset &rs, const ColumnValues &values)
{
    for (const auto &v : values)
        rs.setValue(v.first, v.second);
}

} // namespace

qint64 InsertRow(const QString &table, const QString &keyColumn, const ColumnValues &values)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(quotedName(table))), mdl::DbConn(),
            db::WriteTarget{table, keyColumn});
    rs.AddNew();
    assign(rs, values);
    rs.Update();
    // The recordset reads the stored row back: its key is the new one.
    bool ok = false;
    qint64 key = rs.value(keyColumn).toLongLong(&ok);
    if (!ok)
        key = mdl::DbConn().lastInsertRowId();
    rs.Close();
    return key;
}

void UpdateRow(const QString &table, const QString &keyColumn, qint64 key, const ColumnValues &values,
               const QString &goneText)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(quotedName(table), quotedName(keyColumn)),
                         {key}),
            mdl::DbConn(), db::WriteTarget{table, keyColumn});
    if (rs.RecordCount() == 0)
        throw db::DbError(db::DbError::NoCurrentRecord, goneText);
    assign(rs, values);
    rs.Update();
    rs.Close();
}

void DeleteRow(const QString &table, const QString &keyColumn, qint64 key)
{
    mdl::DbConn().execute(db::SqlQuery(
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quotedName(table), quotedName(keyColumn)), {key}));
}
