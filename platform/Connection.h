#pragma once
#include "platform/DbError.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

namespace db {

struct ConnectionState; // engine handle, shared with the recordsets opened on it

// A query text with its bound parameters (positional '?').
struct SqlQuery {
    QString sql;
    QVariantList params;
    SqlQuery() = default;
    SqlQuery(const QString &s, const QVariantList &p = {}) : sql(s), params(p) {}
    SqlQuery(const char *s) : sql(QString::fromUtf8(s)) {}
    bool isEmpty() const { return sql.isEmpty(); }
};

// A table's or column's name as a statement writes it: in double quotes, a
// quote inside doubled. Names come from the program, never from what is typed.
QString quotedName(const QString &name);

// A keyed database file. Opening never creates the file; a wrong key or a
// file that is no database fails at open. A connection, and the recordsets
// opened on it, are used only by the thread that opened it: another thread
// opens a connection of its own.
//
// Its queries know the aggregate exact_sum(x, decimals), 0 to 6 decimals: the
// sum of the values, each rounded half away from zero to the decimals, or to
// the fewer decimals of the fifteen significant digits a REAL keeps faithfully
// (a value stored as 9999999999999.99 counts as that), added in 128-bit
// integers: exact and never wrapping, whatever the number of rows. Text is read
// as a number as arithmetic reads it; Null adds nothing. The result is plain
// decimal text with all its decimals ("-12.3400"), Null when no value counted.
// A value beyond 10^20 fails the query rather than count wrong.
class Connection {
public:
    Connection();
    ~Connection(); // closes
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void open(const QString &path, const QString &key); // throws DbError
    // Creates a new keyed file (only the initialiser and tests use this).
    void create(const QString &path, const QString &key);
    void close(); // harmless when not open
    bool isOpen() const;
    QString path() const;

    // Runs one statement; returns the rows changed.
    int execute(const SqlQuery &q);
    // First column of the first row, or a null QVariant.
    QVariant scalar(const SqlQuery &q);
    qint64 lastInsertRowId() const;
    // The type column of table is declared with ("CURRENCY", "TEXT"; "" for
    // none), nothing when the table has no such column (names in any case).
    // Taken from the schema the engine holds for this opening, which it reads
    // once and again after any change to it (a step of the upgrade, a
    // rollback of one): no statement runs. Throws DbError when the schema
    // cannot be read.
    std::optional<QString> declaredType(const QString &table, const QString &column) const;
    // Rows this connection has inserted, updated or deleted in these tables
    // since it was opened (names as the engine compares them, any case). A
    // DELETE without WHERE, which the engine runs as emptying the table,
    // counts nothing.
    qint64 changesTo(const QStringList &tables) const;
    // Changes with every commit another connection makes to the file.
    qint64 dataVersion();
    // Which opening of a file this connection is: a new number at every open
    // or create, never the same twice in the process; 0 while closed. The
    // change counts and the data version above hold only within one opening,
    // so whoever keeps them keeps this beside them.
    qint64 generation() const;

    std::shared_ptr<ConnectionState> state() const { return m_state; }

private:
    std::shared_ptr<ConnectionState> m_state;
};

// All-or-nothing: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection &c);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Connection &m_conn;
    std::shared_ptr<ConnectionState> m_state; // the handle it began on
    int m_depth = 0;
    bool m_done = false;
};

} // namespace db
