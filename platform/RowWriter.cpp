/*
 * Builds and runs statements on one row of one table of a SQLite connection. Names are quoted,
 * values are bound as parameters, and each statement is stepped once. insert, update and remove
 * write rows, with update and remove finding the row by its key column. read fetches one row's
 * stored values with the key appended last. An engine failure raises DbError through throwEngine.
 */
#include "platform/RowWriter.h"
#include "platform/Connection.h"
#include "platform/SqlCipher.h"

namespace db {

using detail::Stmt;

namespace {

QString quoted(const QString &name)
{
    return quotedName(name);
}

QString quotedList(const QStringList &names)
{
    QStringList q;
    for (const QString &n : names)
        q << quoted(n);
    return q.join(QLatin1String(", "));
}

// A statement that returns a row does not give SQLITE_DONE, so it throws just as a failing one
// does.
void run(sqlite3 *h, const QString &sql, const QVariantList &params)
{
    Stmt s = detail::prepare(h, sql.toUtf8());
    detail::bindAll(h, s, params);
    if (sqlite3_step(s) != SQLITE_DONE)
        detail::throwEngine(h);
}

} // namespace

RowWriter::RowWriter(std::shared_ptr<ConnectionState> conn, const QString &table, const QString &key)
    : m_conn(std::move(conn)), m_table(table), m_key(key)
{
}

// False when there is no connection state or its handle is gone.
bool RowWriter::connected() const { return m_conn && m_conn->db; }

qint64 RowWriter::insert(const QStringList &columns, const QVariantList &values)
{
    sqlite3 *h = m_conn->db;
    if (columns.isEmpty()) {
        // With no columns the new row takes every column's default.
        run(h, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table)), {});
    } else {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        run(h, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(quoted(m_table), quotedList(columns), marks.join(QLatin1String(", "))),
            values);
    }
    // This is the rowid of the latest insert on this handle, so it is the new row's.
    return sqlite3_last_insert_rowid(h);
}

void RowWriter::update(const QVariant &key, const QStringList &columns, const QVariantList &values)
{
    // No columns means nothing is written, and a missing row is not reported.
    if (columns.isEmpty())
        return;
    sqlite3 *h = m_conn->db;
    QStringList sets;
    for (const QString &c : columns)
        sets << quoted(c) + QStringLiteral(" = ?");
    run(h, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(quoted(m_table), sets.join(QLatin1String(", ")), quoted(m_key)),
        values + QVariantList{key});
    // No row changed means no row held that key.
    if (sqlite3_changes(h) == 0)
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("要更新的记录已不在数据库中。"));
}

void RowWriter::remove(const QVariant &key)
{
    // Deleting a key that no row holds is not an error.
    run(m_conn->db, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(m_table), quoted(m_key)), {key});
}

std::vector<QVariant> RowWriter::read(const QStringList &columns, const QString &where, const QVariant &value) const
{
    sqlite3 *h = m_conn->db;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(quotedList(columns + QStringList{m_key}), quoted(m_table), quoted(where));
    Stmt s = detail::prepare(h, sql.toUtf8());
    detail::bindValue(h, s, 1, value);
    std::vector<QVariant> row;
    // Only the first matching row is read; its columns.size() + 1 values end with the key.
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        row.reserve(size_t(columns.size() + 1));
        for (int c = 0; c <= columns.size(); ++c)
            row.push_back(detail::rawColumn(s, c));
    } else if (rc != SQLITE_DONE) {
        detail::throwEngine(h);
    }
    return row;
}

} // namespace db
