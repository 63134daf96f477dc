/*
 * Wraps one handle of the sqlite3 engine, opened with a key through sqlite3_key. Connection opens
 * or creates the file and keeps the handle in a shared ConnectionState, together with per-table
 * change counts fed by an update hook and a generation number for each opening. The detail helpers
 * prepare statements, bind QVariants by their type, read values back, and turn engine result codes
 * into DbError with messages naming the file or its folder. Transaction nests through numbered
 * savepoints whose depth lives in that shared state, and rolls back in its destructor unless
 * commit() ran.
 */
#include "platform/Connection.h"

#include "platform/SqlCipher.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <atomic>
#include <cstring>

namespace db {

namespace detail {

namespace {

// A path that does not exist is not read-only here, so a missing file or folder never picks a
// read-only message.
bool isReadOnly(const QString &path)
{
    const QFileInfo fi(path);
    return fi.exists() && !fi.isWritable();
}

} // namespace

// Switches on the primary code, which is the low byte of an extended code, so SQLITE_IOERR_WRITE
// is handled as SQLITE_IOERR. The engine's own text is appended in parentheses when there is one.
// opening separates a failure while opening from one on a file already open.
DbError engineError(int code, const QString &engineText, const QString &path, bool opening)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    auto error = [&](int number, const QString &cause) {
        return DbError(number, engineText.isEmpty() ? cause : cause + QStringLiteral("（数据库引擎：%1）").arg(engineText));
    };
    switch (code & 0xff) {
    case SQLITE_READONLY:
        // Names the folder only when the file itself can be written and its folder cannot; in
        // every other case, including a missing file, the file is named.
        if (!isReadOnly(path) && isReadOnly(QFileInfo(path).absolutePath()))
            return error(DbError::FileReadOnly, QStringLiteral("数据库文件所在的文件夹 %1 是只读的，不能保存修改。").arg(folder));
        return error(DbError::FileReadOnly, QStringLiteral("数据库文件 %1 是只读的，不能保存修改。").arg(file));
    case SQLITE_CANTOPEN:
        // Once the file is open, a write that cannot open its journal beside
        // the file fails this way: the folder may not be written.
        if (!opening)
            return error(DbError::FileReadOnly,
                         QStringLiteral("数据库文件所在的文件夹 %1 不允许写入，不能保存修改。").arg(folder));
        // While opening, a file that exists but cannot be read gets the permission message; a
        // missing file falls through to the general one.
        if (QFileInfo::exists(path) && !QFileInfo(path).isReadable())
            return error(DbError::CannotOpen, QStringLiteral("没有读取数据库文件 %1 的权限。").arg(file));
        return error(DbError::CannotOpen, QStringLiteral("无法打开数据库文件 %1。").arg(file));
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return error(DbError::CannotOpen, QStringLiteral("没有访问数据库文件 %1 的权限。").arg(file));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return error(DbError::FileLocked,
                     QStringLiteral("数据库文件 %1 正被另一个程序使用（已锁定），请稍后再试。").arg(file));
    case SQLITE_FULL:
        return error(DbError::DiskFull, QStringLiteral("磁盘已满，数据库文件 %1 无法写入。").arg(file));
    case SQLITE_CORRUPT:
        return error(DbError::Damaged, QStringLiteral("数据库文件 %1 已损坏。").arg(file));
    // At opening, a wrong key and a foreign file fail alike, so the message names both. After
    // opening, the key has already been checked, so the same code means damage.
    case SQLITE_NOTADB:
        if (!opening)
            return error(DbError::Damaged, QStringLiteral("数据库文件 %1 已损坏。").arg(file));
        return error(DbError::NotDatabase, QStringLiteral("文件 %1 不是本程序的数据库，或数据库口令不对。").arg(file));
    case SQLITE_IOERR:
        return error(DbError::IoError,
                     QStringLiteral("读写数据库文件 %1 时出错（磁盘故障、网络中断或文件已被移走）。").arg(file));
    case SQLITE_TOOBIG:
        return error(DbError::ValueTooLong, QStringLiteral("值太长，数据库无法保存。"));
    case SQLITE_MISMATCH:
        return error(DbError::TypeMismatch, QStringLiteral("值的类型与字段的类型不符。"));
    case SQLITE_CONSTRAINT:
        return error(DbError::WrongValue, QStringLiteral("值不符合数据表的规则（必填的字段是空的，或不许重复的值已经存在）。"));
    case SQLITE_NOMEM:
        return error(DbError::CommandFailed, QStringLiteral("内存不足，数据库命令没有完成。"));
    default:
        // Codes not listed are told apart by the engine's English text. For example, "table t has
        // no column named x" is reported as a file of another program.
        if (engineText.startsWith(QLatin1String("LIKE or GLOB pattern too complex")))
            return error(DbError::ValueTooLong, QStringLiteral("查找的文字太长。"));
        if (engineText.startsWith(QLatin1String("no such table")) || engineText.startsWith(QLatin1String("no such column"))
            || (engineText.startsWith(QLatin1String("table ")) && engineText.contains(QLatin1String(" has no column"))))
            return error(DbError::NotDatabase,
                         QStringLiteral("数据库文件 %1 不是本程序的数据库：缺少本程序需要的数据表或字段。").arg(file));
        return error(DbError::CommandFailed, QStringLiteral("数据库命令执行失败。"));
    }
}

// Always throws. A null handle gives NotOpen. Otherwise it uses the extended code and message of
// the last failure on db, names the "main" file, and treats the error as arising on an open file.
void throwEngine(sqlite3 *db)
{
    if (!db)
        throw DbError(DbError::NotOpen, QStringLiteral("数据库连接没有打开。"));
    const char *file = sqlite3_db_filename(db, "main");
    throw engineError(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)),
                      file ? QString::fromUtf8(file) : QString(), false);
}

// Compiles only the first statement of sql. *tail receives the byte offset where the rest begins,
// or the whole size when the engine reports no rest. Text of only blanks or comments yields a Stmt
// holding null. A statement the engine half made is finalized before throwing.
Stmt prepare(sqlite3 *db, const QByteArray &sql, int *tail)
{
    if (!db)
        throwEngine(db);
    sqlite3_stmt *s = nullptr;
    const char *rest = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), sql.size(), &s, &rest) != SQLITE_OK) {
        if (s)
            sqlite3_finalize(s);
        throwEngine(db);
    }
    if (tail)
        *tail = rest ? int(rest - sql.constData()) : sql.size();
    return Stmt(s);
}

static void check(sqlite3 *db, int rc)
{
    if (rc != SQLITE_OK)
        throwEngine(db);
}

// An invalid or null variant binds NULL whatever its type. Texts and blobs are bound with
// SQLITE_TRANSIENT, so the engine copies them; the local byte arrays die before the statement
// runs.
void bindValue(sqlite3 *db, sqlite3_stmt *s, int i, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        check(db, sqlite3_bind_null(s, i));
        return;
    }
    auto bindText = [&](const QString &t) {
        const QByteArray u = t.toUtf8();
        // A null pointer would bind NULL; an empty text stays an empty text.
        check(db, sqlite3_bind_text(s, i, u.constData() ? u.constData() : "", u.size(), SQLITE_TRANSIENT));
    };
    // A date or time that is not valid binds NULL.
    auto bindValid = [&](bool valid, const QString &t) {
        if (valid)
            bindText(t);
        else
            check(db, sqlite3_bind_null(s, i));
    };
    switch (v.typeId()) {
    case QMetaType::Bool:
        check(db, sqlite3_bind_int64(s, i, v.toBool() ? 1 : 0));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        check(db, sqlite3_bind_int64(s, i, v.toLongLong()));
        break;
    // Unsigned values are reinterpreted as signed 64-bit, so 18446744073709551615 binds -1.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        check(db, sqlite3_bind_int64(s, i, qint64(v.toULongLong())));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        check(db, sqlite3_bind_double(s, i, v.toDouble()));
        break;
    // Dates and times are stored as text in fixed forms. Milliseconds are dropped, because the
    // formats stop at seconds.
    case QMetaType::QDate:
        bindValid(v.toDate().isValid(), v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
        break;
    case QMetaType::QTime:
        bindValid(v.toTime().isValid(), v.toTime().toString(QStringLiteral("HH:mm:ss")));
        break;
    case QMetaType::QDateTime:
        bindValid(v.toDateTime().isValid(), v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        check(db, sqlite3_bind_blob(s, i, b.constData(), b.size(), SQLITE_TRANSIENT));
        break;
    }
    // Any other type binds its toString() text. A type with no text form binds an empty text, not
    // NULL.
    default:
        bindText(v.toString());
        break;
    }
}

// The count must match exactly. A statement with 2 placeholders given 3 values throws before
// anything is bound. Parameters are numbered from 1, so params[0] goes to position 1.
void bindAll(sqlite3 *db, sqlite3_stmt *s, const QVariantList &params)
{
    const int n = sqlite3_bind_parameter_count(s);
    if (n != params.size())
        throw DbError(DbError::CommandFailed, QStringLiteral("参数个数不符：语句需要 %1 个，给出 %2 个。")
                                        .arg(n).arg(params.size()));
    for (int i = 0; i < n; ++i)
        bindValue(db, s, i + 1, params.at(i));
}

// Follows the storage class of the stored value, not the declared column type. Integers come back
// as qlonglong, text is decoded from UTF-8 by its byte length, blobs are copied, and NULL gives an
// invalid QVariant.
QVariant rawValue(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                                          sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

// Reads column col of the row s is on, so it is only meaningful after a step returned SQLITE_ROW.
QVariant rawColumn(sqlite3_stmt *s, int col)
{
    return rawValue(sqlite3_column_value(s, col));
}

} // namespace detail

using detail::Stmt;

QString quotedName(const QString &name)
{
    // Inner quotes are doubled: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

namespace {

// Counts each row change by its table: the lists ask whether theirs changed.
void noteChange(void *state, int, const char *, const char *table, sqlite3_int64)
{
    // A change with no table name is not counted.
    if (!table)
        return;
    auto *st = static_cast<ConnectionState *>(state);
    // Caches the entry of the last table, so a run of changes to one table skips the map lookup.
    // The cached pointers stay usable only while the map keeps its entries in place as others are
    // added; nothing here removes any.
    if (!st->lastTable || std::strcmp(st->lastTable->c_str(), table) != 0) {
        const auto it = st->changes.try_emplace(std::string(table), 0).first;
        st->lastTable = &it->first;
        st->lastCount = &it->second;
    }
    ++*st->lastCount;
}

// The hook is given a raw pointer to the state, so the state must outlive the open handle. close()
// closes the handle before dropping its share. The counter is shared by the whole process: the
// first opening is 1, which leaves 0 for "not open" in generation().
std::shared_ptr<ConnectionState> newState(sqlite3 *h, const QString &path)
{
    // The change counts and the data version start afresh with every opening;
    // the generation tells a reader which opening they belong to.
    static std::atomic<qint64> openings{0};
    auto st = std::make_shared<ConnectionState>();
    st->db = h;
    st->path = path;
    st->generation = ++openings;
    sqlite3_update_hook(h, noteChange, st.get());
    return st;
}

} // namespace


Connection::Connection() = default;

Connection::~Connection()
{
    close();
}

// The static runs once, on the first call, so the allocation setting is made before the first
// handle is opened.
static sqlite3 *openHandle(const QString &path, const QString &key, int flags)
{
    // The engine counts every allocation under a lock of its own unless told
    // before it starts: the program reads lists of millions of values.
    static const int noAllocationCount = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)noAllocationCount;
    // A connection is used by the one thread that opened it (another thread
    // opens its own), so the engine need not lock it on every call.
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3 *h = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, flags, nullptr);
    // The engine may hand back a handle even when opening fails, so it is closed. The message
    // comes from that handle if there is one, and otherwise from the code.
    if (rc != SQLITE_OK) {
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(h);
        throw detail::engineError(rc, msg, path, true);
    }
    const QByteArray k = key.toUtf8();
    if (sqlite3_key(h, k.constData(), k.size()) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_close(h);
        // A key the engine refuses is reported as a wrong key or a foreign file.
        throw detail::engineError(SQLITE_NOTADB, msg, path, true);
    }
    // Waits up to 3 seconds for another program's lock before failing with SQLITE_BUSY, which
    // engineError reports as FileLocked.
    sqlite3_busy_timeout(h, 3000);
    // A page cache that holds a firm's lists: the case window reads its table
    // once for the list and again for each pick list.
    sqlite3_exec(h, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    detail::registerExactSum(h);
    return h;
}

// Closes first, so a failed open leaves the connection closed rather than on the old file. A
// folder gives IsFolder; any path that is not a regular file gives FileMissing.
void Connection::open(const QString &path, const QString &key)
{
    close();
    const QFileInfo fi(path);
    if (fi.isDir())
        throw DbError(DbError::IsFolder,
                      QStringLiteral("%1 是一个文件夹，不是数据库文件。").arg(QDir::toNativeSeparators(path)));
    if (!fi.isFile())
        throw DbError(DbError::FileMissing, QStringLiteral("找不到文件 %1。").arg(QDir::toNativeSeparators(path)));
    sqlite3 *h = openHandle(path, key, SQLITE_OPEN_READWRITE);
    // The key is only checked when the first page is read: read it now, so a
    // wrong key or a foreign file fails here and not at the first query.
    sqlite3_stmt *s = nullptr;
    int rc = sqlite3_prepare_v2(h, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    sqlite3_finalize(s);
    // count(*) always yields one row, so anything other than SQLITE_ROW is a failure of the key or
    // of the file.
    if (rc != SQLITE_ROW) {
        const int code = sqlite3_extended_errcode(h);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_close(h);
        throw detail::engineError(code, msg, path, true);
    }
    m_state = newState(h, path);
}

// Refuses an existing path, so an existing file is never overwritten. If the first write fails,
// the half-made file is removed, and the error is CannotOpen whatever the engine's code.
void Connection::create(const QString &path, const QString &key)
{
    close();
    if (QFileInfo::exists(path))
        throw DbError(DbError::CannotOpen, QStringLiteral("文件 %1 已经存在。").arg(QDir::toNativeSeparators(path)));
    sqlite3 *h = openHandle(path, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // Write the first page now so the file exists and carries the key even before any table.
    char *err = nullptr;
    if (sqlite3_exec(h, "CREATE TABLE __init__(x); DROP TABLE __init__;", nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : sqlite3_errmsg(h));
        sqlite3_free(err);
        sqlite3_close(h);
        QFile::remove(path);
        throw DbError(DbError::CannotOpen, QStringLiteral("无法创建文件 %1（数据库引擎：%2）").arg(QDir::toNativeSeparators(path), msg));
    }
    m_state = newState(h, path);
}

void Connection::close()
{
    if (!m_state)
        return;
    // db is set to null before the state is dropped. A Transaction keeps its own share of the
    // state, so after close its destructor does nothing and its commit throws NotOpen.
    if (m_state->db) {
        // Recordsets finalize their statements at Open, so nothing is left pending.
        sqlite3_close_v2(m_state->db);
        m_state->db = nullptr;
    }
    m_state.reset();
}

bool Connection::isOpen() const
{
    return m_state && m_state->db;
}

QString Connection::path() const
{
    return m_state ? m_state->path : QString();
}

static sqlite3 *handleOf(const std::shared_ptr<ConnectionState> &st)
{
    if (!st || !st->db)
        throw DbError(DbError::NotOpen, QStringLiteral("数据库连接没有打开。"));
    return st->db;
}

// Runs each statement of the text in turn; rows a SELECT returns are stepped through and dropped.
// Parameters bind to the first statement only. A parameterized text with a second statement runs
// the first one before it throws. The result counts only the last statement: "DELETE ... (5 rows);
// CREATE TABLE ..." returns 0.
int Connection::execute(const SqlQuery &q)
{
    sqlite3 *h = handleOf(m_state);
    const QByteArray sql = q.sql.toUtf8();
    int offset = 0;
    int changes = 0;
    bool first = true;
    while (offset < sql.size()) {
        int tail = 0;
        Stmt s = detail::prepare(h, sql.mid(offset), &tail);
        // tail is relative to the slice, so it is added to offset. For "A; B", the first tail is
        // 2, and the next prepare starts at " B".
        offset += tail;
        if (!s.get()) // only blanks or comments were left
            break;
        if (first) {
            detail::bindAll(h, s, q.params);
        } else if (!q.params.isEmpty()) {
            throw DbError(DbError::CommandFailed, QStringLiteral("带参数的命令只能有一条语句。"));
        }
        first = false;
        // Counted from the running total, so a statement that changes no rows
        // (CREATE, SELECT) does not report the count of an earlier one.
        const int before = sqlite3_total_changes(h);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            detail::throwEngine(h);
        changes = sqlite3_total_changes(h) - before;
    }
    return changes;
}

// Only the first statement is run; any further text is ignored. No row, a NULL value and empty
// text all give an invalid QVariant.
QVariant Connection::scalar(const SqlQuery &q)
{
    sqlite3 *h = handleOf(m_state);
    Stmt s = detail::prepare(h, q.sql.toUtf8());
    if (!s.get())
        return QVariant();
    detail::bindAll(h, s, q.params);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW)
        return detail::rawColumn(s, 0);
    if (rc != SQLITE_DONE)
        detail::throwEngine(h);
    return QVariant();
}

qint64 Connection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(handleOf(m_state));
}

std::optional<QString> Connection::declaredType(const QString &table, const QString &column) const
{
    sqlite3 *h = handleOf(m_state);
    const QByteArray t = table.toUtf8();
    const QByteArray c = column.toUtf8();
    const char *type = nullptr;
    // A column with no declared type gives an empty text. A column the table lacks gives nullopt.
    // The engine's message is matched on its first 20 characters, the length of "no such table
    // column".
    const int rc = sqlite3_table_column_metadata(h, "main", t.constData(), c.constData(), &type, nullptr, nullptr,
                                                 nullptr, nullptr);
    // Only a name the table lacks is no failure: a schema that cannot be read is.
    if (rc == SQLITE_ERROR && std::strncmp(sqlite3_errmsg(h), "no such table column", 20) == 0)
        return std::nullopt;
    if (rc != SQLITE_OK)
        detail::throwEngine(h);
    return QString::fromUtf8(type ? type : "");
}

// Sums the counts of the listed tables, matching names without regard to case. With counts {A: 3,
// b: 2} and tables ["a", "B"], the result is 5. Counts start at 0 with each opening. The handleOf
// call only makes a closed connection throw.
qint64 Connection::changesTo(const QStringList &tables) const
{
    handleOf(m_state);
    qint64 n = 0;
    for (const auto &[table, count] : m_state->changes)
        if (tables.contains(QString::fromStdString(table), Qt::CaseInsensitive))
            n += count;
    return n;
}

qint64 Connection::generation() const
{
    // A closed connection reports 0, which no opening ever receives.
    return m_state && m_state->db ? m_state->generation : 0;
}

qint64 Connection::dataVersion()
{
    // The engine changes this value when another connection commits to the file, not for this
    // connection's own writes; changesTo() covers those.
    return scalar("PRAGMA data_version").toLongLong();
}

// Savepoints rather than BEGIN, so a transaction may run inside another
// (e.g. creating the tables inside creating the file): the outermost one commits.
Transaction::Transaction(Connection &c) : m_conn(c), m_state(c.state())
{
    // Throws before anything is changed when the connection is closed.
    handleOf(m_state);
    m_depth = m_state->savepointDepth;
    c.execute(SqlQuery(QStringLiteral("SAVEPOINT tx%1").arg(m_depth)));
    // The depth is raised only after SAVEPOINT succeeded. The first transaction is tx0, and one
    // inside it is tx1.
    ++m_state->savepointDepth;
}

Transaction::~Transaction()
{
    // Restores the depth first. ROLLBACK TO undoes the work but leaves the savepoint open, so the
    // RELEASE that follows is needed to end it. Errors are ignored, since a destructor must not
    // throw. An inner transaction undoes only its own work.
    if (m_done || !m_state || !m_state->db)
        return;
    m_state->savepointDepth = m_depth;
    const QByteArray name = "tx" + QByteArray::number(m_depth);
    sqlite3_exec(m_state->db, ("ROLLBACK TO " + name + "; RELEASE " + name).constData(), nullptr, nullptr, nullptr);
}

// Releasing tx0 commits to the file. Releasing an inner savepoint folds its work into the outer
// one, which can still roll it back. If RELEASE fails, m_done stays false, so the destructor rolls
// back. A second call does nothing.
void Transaction::commit()
{
    if (m_done)
        return;
    sqlite3 *h = handleOf(m_state);
    const QByteArray name = "tx" + QByteArray::number(m_depth);
    if (sqlite3_exec(h, ("RELEASE " + name).constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        detail::throwEngine(h);
    m_state->savepointDepth = m_depth;
    m_done = true;
}

} // namespace db
