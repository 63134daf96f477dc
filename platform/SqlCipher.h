#pragma once
#include <string>
#include <unordered_map>
// The one place that includes the engine's C API. Only platform/*.cpp include this.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include "platform/DbError.h"
#include <QString>
#include <QVariant>

namespace db {

// Engine handle shared by a connection and the recordsets opened on it.
// Closing the connection sets db to nullptr; recordsets then keep their rows
// but refuse writes.
struct ConnectionState {
    sqlite3 *db = nullptr;
    QString path;
    // Which opening this is: no two openings in the process share it.
    qint64 generation = 0;
    int savepointDepth = 0;
    // Rows this connection has changed, per table (as the engine names it),
    // and the count of the table changed last (a bulk write changes one).
    std::unordered_map<std::string, qint64> changes;
    const std::string *lastTable = nullptr;
    qint64 *lastCount = nullptr;
};

namespace detail {

// Finalizes on scope exit.
class Stmt {
public:
    Stmt() = default;
    explicit Stmt(sqlite3_stmt *s) : m_s(s) {}
    ~Stmt() { if (m_s) sqlite3_finalize(m_s); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    Stmt(Stmt &&o) noexcept : m_s(o.m_s) { o.m_s = nullptr; }
    Stmt &operator=(Stmt &&o) noexcept { std::swap(m_s, o.m_s); return *this; }
    sqlite3_stmt *get() const { return m_s; }
    operator sqlite3_stmt *() const { return m_s; }

private:
    sqlite3_stmt *m_s = nullptr;
};

// The failure of the engine as our error: the number and the Chinese
// description of its cause, the engine's text after it. opening: the failure
// came while the file was being opened (rather than in a later command).
DbError engineError(int code, const QString &engineText, const QString &path, bool opening);
// Throws engineError of the handle's last failure.
[[noreturn]] void throwEngine(sqlite3 *db);
// Prepares the first statement of sql; *tail (if given) receives the byte offset of the rest.
Stmt prepare(sqlite3 *db, const QByteArray &sql, int *tail = nullptr);
// Binds params positionally; the count must match the statement's parameters.
void bindAll(sqlite3 *db, sqlite3_stmt *s, const QVariantList &params);
void bindValue(sqlite3 *db, sqlite3_stmt *s, int index, const QVariant &v);
// A value by its storage class: integer -> qlonglong, real -> double, text -> QString.
// From a column's value it takes one lock of the connection instead of one per call.
QVariant rawValue(sqlite3_value *v);
// The same for a column of the current row.
QVariant rawColumn(sqlite3_stmt *s, int col);
// Makes the aggregate exact_sum known to the handle (see Connection).
void registerExactSum(sqlite3 *db);

} // namespace detail
} // namespace db
