/*
 * Wraps one prepared SQLite statement tied to a connection's shared state. The constructor
 * prepares it once. Each run or read then resets it, clears and rebinds the parameters, steps it
 * to its end and resets it again, so every call starts a fresh execution.
 */
#include "platform/PreparedCommand.h"
#include "platform/SqlCipher.h"

namespace db {

struct PreparedCommand::Impl {
    std::shared_ptr<ConnectionState> state; // keeps the handle's owner alive as long as the statement
    detail::Stmt stmt;
};

PreparedCommand::PreparedCommand(Connection &conn, const QString &sql) : d(std::make_unique<Impl>())
{
    d->state = conn.state();
    if (!d->state || !d->state->db)
        throw DbError(DbError::NotOpen, QStringLiteral("数据库连接没有打开。"));
    d->stmt = detail::prepare(d->state->db, sql.toUtf8());
    // A null statement means the text held nothing to run; it is refused here rather than at each
    // run.
    if (!d->stmt.get())
        throw DbError(SQLITE_MISUSE, QStringLiteral("没有要执行的语句。"));
}

PreparedCommand::~PreparedCommand() = default;

int PreparedCommand::run(const QVariantList &params)
{
    sqlite3 *h = d->state->db;
    if (!h)
        throw DbError(DbError::NotOpen, QStringLiteral("数据库连接没有打开。"));
    // Counts the rows this run changed, triggers included: an INSERT whose trigger inserts a
    // second row returns 2.
    const int before = sqlite3_total_changes(h);
    read(params, {});
    return sqlite3_total_changes(h) - before;
}

void PreparedCommand::read(const QVariantList &params, const std::function<void(const QVariantList &)> &row)
{
    sqlite3 *h = d->state->db;
    if (!h)
        throw DbError(DbError::NotOpen, QStringLiteral("数据库连接没有打开。"));
    sqlite3_reset(d->stmt);
    // Clearing first makes a parameter that params leaves out NULL, not the previous run's value.
    sqlite3_clear_bindings(d->stmt);
    detail::bindAll(h, d->stmt, params);
    const int columns = row ? sqlite3_column_count(d->stmt) : 0;
    QVariantList values;
    int rc;
    while ((rc = sqlite3_step(d->stmt)) == SQLITE_ROW) {
        if (!row)
            continue;
        values.clear();
        for (int c = 0; c < columns; ++c)
            values << detail::rawColumn(d->stmt, c);
        try {
            row(values);
        } catch (...) {
            // A throwing callback still leaves the statement reset before the exception goes on.
            sqlite3_reset(d->stmt);
            throw;
        }
    }
    if (rc != SQLITE_DONE) {
        // Leave the statement reusable and its locks released before reporting.
        const int code = sqlite3_errcode(h) & 0xff;
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(d->stmt);
        throw DbError(code, msg);
    }
    sqlite3_reset(d->stmt);
}

int PreparedCommand::fieldIndex(const QString &name) const
{
    const int columns = sqlite3_column_count(d->stmt);
    for (int c = 0; c < columns; ++c)
        if (QString::fromUtf8(sqlite3_column_name(d->stmt, c)).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

} // namespace db
