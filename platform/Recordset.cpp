#include "platform/Recordset.h"
#include "platform/Dates.h"
#include "platform/SqlCipher.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace db {

using detail::Stmt;

namespace {

const char *const kRowidAlias = "__rowid__";

FieldType typeFromDecl(const char *decl)
{
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.contains("YESNO") || d.contains("BOOL") || d == "BIT")
        return FieldType::Bool;
    if (d.contains("CURRENCY") || d.contains("MONEY"))
        return FieldType::Money;
    if (d.contains("DATE"))
        return FieldType::Date;
    if (d.contains("TIME"))
        return FieldType::Time;
    if (d.contains("INT"))
        return FieldType::Integer;
    if (d.contains("CHAR") || d.contains("TEXT") || d.contains("CLOB"))
        return FieldType::Text;
    if (d.contains("REAL") || d.contains("FLOA") || d.contains("DOUB") || d.contains("NUM") || d.contains("DEC"))
        return FieldType::Real;
    return FieldType::Other;
}

double round4(double v)
{
    // Beyond this a double keeps no finer steps than a ten-thousandth, and
    // v * 10000 would no longer be exact: the value stays as it is.
    constexpr double kExactBelow = 4.5e11;
    if (!(std::fabs(v) < kExactBelow))
        return v;
    return std::round(v * 10000.0) / 10000.0;
}

bool isNullValue(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isIntegerType(const QVariant &v)
{
    return isNumberType(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Fast path for the stored form yyyy-MM-dd (optionally followed by a time).
QDate isoDate(const QString &s)
{
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && s.at(7) == QLatin1Char('-')) {
        auto dig = [&](int i) { return s.at(i).unicode() - '0'; };
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (dig(i) < 0 || dig(i) > 9)
                return QDate();
        if (s.size() > 10 && s.at(10) != QLatin1Char(' ') && s.at(10) != QLatin1Char('T'))
            return QDate();
        return QDate(dig(0) * 1000 + dig(1) * 100 + dig(2) * 10 + dig(3), dig(5) * 10 + dig(6),
                     dig(8) * 10 + dig(9));
    }
    if (auto d = dates::parseDate(s))
        return *d;
    return QDate();
}

// isoDate on the stored bytes, without making a string: 1 = a date (in *jd),
// 0 = text that stays text, -1 = not in the stored form (the slow path decides).
int isoDateBytes(const char *u, int n, qint64 *jd)
{
    if (n < 10 || u[4] != '-' || u[7] != '-')
        return -1;
    auto dig = [&](int i) { return int(static_cast<unsigned char>(u[i])) - '0'; };
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (dig(i) < 0 || dig(i) > 9)
            return -1;
    if (n > 10 && u[10] != ' ' && u[10] != 'T')
        return 0;
    const QDate d(dig(0) * 1000 + dig(1) * 100 + dig(2) * 10 + dig(3), dig(5) * 10 + dig(6), dig(8) * 10 + dig(9));
    if (!d.isValid())
        return 0;
    *jd = d.toJulianDay();
    return 1;
}

// Stored value (by storage class) -> value of the field's type. A stored value
// that does not fit the declared type is passed on as it is. Taken by value:
// most cells are text passed on unchanged, so they are moved, not copied.
QVariant fromStored(QVariant raw, FieldType t)
{
    if (isNullValue(raw))
        return QVariant();
    switch (t) {
    case FieldType::Text:
        if (raw.typeId() == QMetaType::QString)
            return raw;
        if (raw.typeId() == QMetaType::Double)
            return dates::plainDecimal(raw.toDouble(), 10);
        if (raw.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(raw.toByteArray());
        return raw.toString();
    case FieldType::Integer:
        if (raw.typeId() == QMetaType::Double) {
            const double v = raw.toDouble();
            if (v == std::floor(v) && std::fabs(v) < 9e18)
                return qlonglong(v);
            return raw;
        }
        if (raw.typeId() == QMetaType::QString) {
            bool ok = false;
            const qlonglong v = raw.toString().trimmed().toLongLong(&ok);
            return ok ? QVariant(v) : raw;
        }
        return raw;
    case FieldType::Money:
    case FieldType::Real: {
        bool ok = true;
        double v = 0;
        if (raw.typeId() == QMetaType::QString)
            v = raw.toString().trimmed().toDouble(&ok);
        else
            v = raw.toDouble(&ok);
        if (!ok)
            return raw;
        return t == FieldType::Money ? round4(v) : v;
    }
    case FieldType::Date:
        if (raw.typeId() == QMetaType::QString) {
            const QDate d = isoDate(raw.toString());
            return d.isValid() ? QVariant(d) : raw;
        }
        return raw;
    case FieldType::Time:
        if (raw.typeId() == QMetaType::QString) {
            const QString s = raw.toString();
            if (s.size() == 8 && s.at(2) == QLatin1Char(':') && s.at(5) == QLatin1Char(':')) {
                const QTime tm(s.mid(0, 2).toInt(), s.mid(3, 2).toInt(), s.mid(6, 2).toInt());
                if (tm.isValid())
                    return tm;
            }
            if (auto tm = dates::parseTime(s))
                return *tm;
        }
        return raw;
    case FieldType::Bool:
        if (isNumberType(raw))
            return raw.toDouble() != 0;
        if (raw.typeId() == QMetaType::QString) {
            const QString s = raw.toString().trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1")
                || s == QLatin1String("-1"))
                return true;
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
                return false;
        }
        return raw;
    case FieldType::Other:
        return raw;
    }
    return raw;
}

[[noreturn]] void mismatch(const QString &field, const QVariant &v)
{
    throw DbError(DbError::TypeMismatch,
                  QStringLiteral("字段“%1”的值“%2”类型不符。").arg(field, v.toString()));
}

// A value assigned by the program -> the value to store for a field of type t.
// Text that does not convert is refused: the engine would store it as it is.
QVariant toStored(const QVariant &v, FieldType t, const QString &field)
{
    const bool isText = v.typeId() == QMetaType::QString;
    if (t == FieldType::Text || t == FieldType::Other) {
        if (isNullValue(v))
            return QVariant();
        if (isText)
            return v;
        return Recordset::displayText(v, FieldType::Other);
    }
    const QString s = isText ? v.toString().trimmed() : QString();
    // A yes/no column holds no Null: nothing written means No.
    if (isNullValue(v) || (isText && s.isEmpty()))
        return t == FieldType::Bool ? QVariant(false) : QVariant();
    switch (t) {
    case FieldType::Integer: {
        if (v.typeId() == QMetaType::Bool)
            return qlonglong(v.toBool() ? 1 : 0);
        if (isIntegerType(v))
            return v.toLongLong();
        double d = 0;
        bool ok = false;
        if (isText) {
            const qlonglong n = s.toLongLong(&ok);
            if (ok)
                return n;
            d = s.toDouble(&ok);
        } else if (isNumberType(v)) {
            d = v.toDouble(&ok);
        }
        if (!ok || !std::isfinite(d) || std::fabs(d) > 9e18)
            mismatch(field, v);
        return qlonglong(std::llround(d));
    }
    case FieldType::Money:
    case FieldType::Real: {
        double d = 0;
        bool ok = false;
        if (isText)
            d = s.toDouble(&ok);
        else if (isNumberType(v) || v.typeId() == QMetaType::Bool)
            d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            mismatch(field, v);
        return t == FieldType::Money ? round4(d) : d;
    }
    case FieldType::Date: {
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().date()) : QVariant();
        if (isText)
            if (auto d = dates::parseDate(s))
                return *d;
        mismatch(field, v);
    }
    case FieldType::Time: {
        if (v.typeId() == QMetaType::QTime)
            return v.toTime().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().time()) : QVariant();
        if (isText)
            if (auto tm = dates::parseTime(s))
                return *tm;
        mismatch(field, v);
    }
    case FieldType::Bool: {
        if (v.typeId() == QMetaType::Bool)
            return v;
        if (isNumberType(v))
            return v.toDouble() != 0;
        if (isText) {
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("是")
                || s == QLatin1String("1") || s == QLatin1String("-1"))
                return true;
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s == QStringLiteral("否")
                || s == QLatin1String("0"))
                return false;
        }
        mismatch(field, v);
    }
    default:
        return v;
    }
}

QString quoted(const QString &name)
{
    QString s = name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Offset just after a leading SELECT keyword, or -1.
int afterLeadingSelect(const QString &sql)
{
    int i = 0;
    while (i < sql.size() && sql.at(i).isSpace())
        ++i;
    if (sql.mid(i, 6).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
        return -1;
    i += 6;
    if (i < sql.size() && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_')))
        return -1;
    return i;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Offset of the FROM that ends the outer column list (outside literals,
// quoted names and parentheses), or -1.
int outerFrom(const QString &sql, int from)
{
    int depth = 0;
    for (int i = from; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            const int end = sql.indexOf(close, i + 1);
            if (end < 0)
                return -1;
            i = end;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && (c == QLatin1Char('F') || c == QLatin1Char('f'))
                   && sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0
                   && (i == 0 || !isWordChar(sql.at(i - 1)))
                   && (i + 4 >= sql.size() || !isWordChar(sql.at(i + 4)))) {
            return i;
        }
    }
    return -1;
}

// Whether the query can be written back row by row: a plain SELECT (no
// DISTINCT, no GROUP BY) whose columns all come from one table.
bool plainSelect(const QString &sql, int after)
{
    QString rest = sql.mid(after);
    static const QRegularExpression literals(QStringLiteral("'(?:[^']|'')*'"));
    rest.replace(literals, QStringLiteral("''"));
    static const QRegularExpression distinct(QStringLiteral("^\\s*DISTINCT\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression groupBy(QStringLiteral("\\bGROUP\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !distinct.match(rest).hasMatch() && !groupBy.match(rest).hasMatch();
}

} // namespace

// ---------------------------------------------------------------- RowBlock

RowBlock::RowBlock(int cols) : m_cols(cols), m_types(size_t(std::max(cols, 0)), FieldType::Other) {}

RowBlock::~RowBlock() { std::free(m_bytes); }

void RowBlock::pushText(const char *utf8, size_t bytes)
{
    if (m_byteCount + bytes > m_byteCap) {
        const size_t cap = std::max({m_byteCap * 2, m_byteCount + bytes, size_t(8192)});
        auto *p = static_cast<char *>(std::realloc(m_bytes, cap));
        if (!p)
            throw std::bad_alloc();
        m_bytes = p;
        m_byteCap = cap;
    }
    if (bytes)
        std::memcpy(m_bytes + m_byteCount, utf8, bytes);
    push(qint64(m_byteCount), quint32(bytes), Text);
    m_byteCount += bytes;
}

void RowBlock::appendText(const char *utf8, int bytes)
{
    pushText(utf8, size_t(std::max(bytes, 0)));
}

void RowBlock::appendInt(qint64 v) { push(v, 0, Int); }

void RowBlock::appendDate(qint64 julianDay) { push(julianDay, 0, Date); }

void RowBlock::appendBool(bool v) { push(v ? 1 : 0, 0, Bool); }

void RowBlock::appendValue(const QVariant &v)
{
    if (!v.isValid()) {
        push(0, 0, Null);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString &s = *static_cast<const QString *>(v.constData());
        if (s.isNull()) {
            push(0, 0, NullText);
        } else {
            const QByteArray u = s.toUtf8();
            pushText(u.constData(), size_t(u.size()));
        }
        return;
    }
    case QMetaType::LongLong:
        push(v.toLongLong(), 0, Int);
        return;
    case QMetaType::Double: {
        const double d = v.toDouble();
        qint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        push(bits, 0, Real);
        return;
    }
    case QMetaType::Bool:
        push(v.toBool() ? 1 : 0, 0, Bool);
        return;
    case QMetaType::QDate:
        if (v.toDate().isValid()) {
            push(v.toDate().toJulianDay(), 0, Date);
            return;
        }
        break;
    case QMetaType::QTime:
        if (v.toTime().isValid()) {
            push(v.toTime().msecsSinceStartOfDay(), 0, Time);
            return;
        }
        break;
    default:
        break;
    }
    push(qint64(m_other.size()), 0, Other);
    m_other.push_back(v);
}

QVariant RowBlock::value(int row, int col) const
{
    const Cell &c = at(row, col);
    switch (c.kind) {
    case Null:
        return QVariant();
    case Text:
        return QVariant(text(row, col));
    case NullText:
        return QVariant(QString());
    case Int:
        return QVariant(qlonglong(c.v));
    case Real: {
        double d;
        std::memcpy(&d, &c.v, sizeof d);
        return QVariant(d);
    }
    case Bool:
        return QVariant(c.v != 0);
    case Date:
        return QVariant(QDate::fromJulianDay(c.v));
    case Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(int(c.v)));
    case Other:
        return m_other[size_t(c.v)];
    }
    return QVariant();
}

QString RowBlock::text(int row, int col) const
{
    const Cell &c = at(row, col);
    switch (c.kind) {
    case Text: {
        // Never a null string for stored text, even an empty one.
        static const char16_t empty[1] = {0};
        if (c.len == 0)
            return QString(reinterpret_cast<const QChar *>(empty), 0);
        return QString::fromUtf8(m_bytes + c.v, qsizetype(c.len));
    }
    case Null:
    case NullText:
        return QString();
    case Int:
        return QString::number(c.v);
    default:
        return Recordset::displayText(value(row, col), type(col));
    }
}

// ---------------------------------------------------------------- Recordset

struct Recordset::Impl {
    std::shared_ptr<ConnectionState> conn;
    bool open = false;
    int ncols = 0;
    QStringList names;   // as the query writes them
    QStringList origins; // the table column behind each field
    std::vector<FieldType> types;
    QHash<QString, int> index; // lower-case name -> first field of that name
    QString table;
    bool updatable = false;

    // The rows, shared with the grids that show them. A record's row in the
    // block is rows[record]; an edit stores the new values as a new block row.
    std::shared_ptr<RowBlock> block;
    std::vector<int> rows;
    std::vector<qint64> rowids;
    int cur = 0; // -1 = BOF, count() = EOF

    int mode = EditNone;
    int prevCur = 0;
    std::vector<QVariant> pending;
    std::vector<char> dirty;

    std::function<void()> listener;

    int nrows() const { return int(rows.size()); }
    int count() const { return nrows() + (mode == EditAdd ? 1 : 0); }
    bool hasCurrent() const { return cur >= 0 && cur < count(); }

    void requireOpen() const
    {
        if (!open)
            throw DbError(DbError::NotOpen, QStringLiteral("记录集没有打开。"));
    }
    void requireCurrent() const
    {
        requireOpen();
        if (!hasCurrent())
            throw DbError(DbError::NoCurrentRecord, QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除。"));
    }
    void requireNoEdit() const
    {
        if (mode != EditNone)
            throw DbError(DbError::EditPending, QStringLiteral("当前记录的添加或修改还没有保存或撤消。"));
    }
    void requireWritable() const
    {
        requireOpen();
        if (!updatable)
            throw DbError(DbError::ReadOnly, QStringLiteral("记录集是只读的，不能修改。"));
        if (!conn || !conn->db)
            throw DbError(DbError::ReadOnly, QStringLiteral("数据库连接已经关闭，不能修改。"));
    }
    int field(int i) const
    {
        requireOpen();
        if (i < 0 || i >= ncols)
            throw DbError(DbError::BadField, QStringLiteral("没有第 %1 个字段。").arg(i));
        return i;
    }
    int field(const QString &name) const
    {
        requireOpen();
        const int i = index.value(name.toLower(), -1);
        if (i < 0)
            throw DbError(DbError::BadField, QStringLiteral("找不到字段“%1”。").arg(name));
        return i;
    }
    // The block row of stored record row, once the field and the row are checked.
    int blockRow(int row, int col) const
    {
        field(col);
        if (row < 0 || row >= nrows())
            throw DbError(DbError::NoCurrentRecord, QStringLiteral("没有第 %1 行。").arg(row));
        return rows[size_t(row)];
    }
    QVariant currentValue(int i) const
    {
        if (mode != EditNone)
            return pending[size_t(i)];
        return block->value(rows[size_t(cur)], i);
    }
    void notify() const
    {
        if (listener)
            listener();
    }
    // Reads the stored row back (identity key, defaults, conversions).
    std::vector<QVariant> readRow(qint64 rowid) const
    {
        QStringList cols;
        for (const QString &o : origins)
            cols << quoted(o);
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols.join(QLatin1String(", ")), quoted(table));
        Stmt s = detail::prepare(conn->db, sql.toUtf8());
        detail::bindValue(conn->db, s, 1, rowid);
        std::vector<QVariant> row;
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            row.reserve(size_t(ncols));
            for (int c = 0; c < ncols; ++c)
                row.push_back(fromStored(detail::rawColumn(s, c), types[size_t(c)]));
        } else if (rc != SQLITE_DONE) {
            detail::throwEngine(conn->db);
        }
        return row;
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

void Recordset::Open(const SqlQuery &q, Connection &conn)
{
    Close();
    auto st = conn.state();
    if (!st || !st->db)
        throw DbError(DbError::NotOpen, QStringLiteral("数据库连接没有打开。"));
    sqlite3 *h = st->db;

    Stmt s = detail::prepare(h, q.sql.toUtf8());
    if (!s.get())
        throw DbError(DbError::CommandFailed, QStringLiteral("查询语句是空的。"));
    const int ncols = sqlite3_column_count(s);

    // Updatable when every column comes from one table and the rowid can be added.
    QString table;
    bool updatable = ncols > 0;
    for (int c = 0; c < ncols && updatable; ++c) {
        const char *t = sqlite3_column_table_name(s, c);
        if (!t || !sqlite3_column_origin_name(s, c))
            updatable = false;
        else if (c == 0)
            table = QString::fromUtf8(t);
        else if (table != QString::fromUtf8(t))
            updatable = false;
    }
    const int after = afterLeadingSelect(q.sql);
    if (updatable)
        updatable = after >= 0 && plainSelect(q.sql, after);
    const int from = updatable ? outerFrom(q.sql, after) : -1;
    if (from < 0)
        updatable = false;
    if (updatable) {
        // The rowid goes last so that ORDER BY 1 still means the first field. An
        // unqualified rowid is ambiguous over a join, so a join fails here and stays read-only.
        const QString withRowid = q.sql.left(from) + QStringLiteral(", rowid AS %1 ").arg(QLatin1String(kRowidAlias))
                                  + q.sql.mid(from);
        sqlite3_stmt *s2 = nullptr;
        const QByteArray u = withRowid.toUtf8();
        if (sqlite3_prepare_v2(h, u.constData(), u.size(), &s2, nullptr) == SQLITE_OK && s2
            && sqlite3_column_count(s2) == ncols + 1) {
            s = Stmt(s2);
        } else {
            if (s2)
                sqlite3_finalize(s2);
            updatable = false;
        }
    }
    detail::bindAll(h, s, q.params);

    auto impl = std::make_unique<Impl>();
    impl->listener = d->listener;
    impl->conn = st;
    impl->ncols = ncols;
    impl->table = table;
    impl->updatable = updatable;
    impl->types.resize(size_t(ncols));
    std::vector<char> declared(size_t(ncols), 0);
    for (int c = 0; c < ncols; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(s, c));
        impl->names << name;
        const char *origin = sqlite3_column_origin_name(s, c);
        impl->origins << (origin ? QString::fromUtf8(origin) : name);
        const char *decl = sqlite3_column_decltype(s, c);
        impl->types[size_t(c)] = decl ? typeFromDecl(decl) : FieldType::Other;
        declared[size_t(c)] = decl != nullptr;
        const QString key = name.toLower();
        if (!impl->index.contains(key))
            impl->index.insert(key, c);
    }

    impl->block = std::make_shared<RowBlock>(ncols);
    RowBlock &b = *impl->block;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (updatable)
            impl->rowids.push_back(sqlite3_column_int64(s, ncols));
        for (int c = 0; c < ncols; ++c) {
            const FieldType t = impl->types[size_t(c)];
            sqlite3_value *v = sqlite3_column_value(s, c);
            const int st = sqlite3_value_type(v);
            // The common cells go straight in; fromStored decides the rest.
            if (st == SQLITE_NULL) {
                b.appendValue(QVariant());
            } else if (st == SQLITE_TEXT && (t == FieldType::Text || t == FieldType::Date)) {
                const char *u = reinterpret_cast<const char *>(sqlite3_value_text(v));
                const int n = sqlite3_value_bytes(v);
                qint64 jd = 0;
                const int date = t == FieldType::Date ? isoDateBytes(u, n, &jd) : 0;
                if (date > 0)
                    b.appendDate(jd);
                else if (date == 0)
                    b.appendText(u, n);
                else
                    b.appendValue(fromStored(detail::rawValue(v), t));
            } else if (st == SQLITE_INTEGER && (t == FieldType::Integer || t == FieldType::Other)) {
                b.appendInt(sqlite3_value_int64(v));
            } else if (st == SQLITE_INTEGER && t == FieldType::Bool) {
                b.appendBool(sqlite3_value_int64(v) != 0);
            } else {
                b.appendValue(fromStored(detail::rawValue(v), t));
            }
        }
        impl->rows.push_back(b.endRow());
    }
    if (rc != SQLITE_DONE)
        detail::throwEngine(h);

    // An expression takes the type of its values.
    for (int c = 0; c < ncols; ++c) {
        if (declared[size_t(c)] && impl->types[size_t(c)] != FieldType::Other)
            continue;
        FieldType t = FieldType::Text;
        for (int r = 0; r < impl->nrows(); ++r) {
            if (b.isNull(r, c))
                continue;
            t = b.isInteger(r, c) ? FieldType::Integer : b.isReal(r, c) ? FieldType::Real : FieldType::Text;
            break;
        }
        impl->types[size_t(c)] = t;
    }
    b.setTypes(impl->types);

    impl->open = true;
    d = std::move(impl);
    d->notify();
}

void Recordset::Close()
{
    auto listener = std::move(d->listener);
    d = std::make_unique<Impl>();
    d->listener = std::move(listener);
}

bool Recordset::isOpen() const { return d->open; }

bool Recordset::isUpdatable() const
{
    return d->open && d->updatable && d->conn && d->conn->db;
}

int Recordset::fieldCount() const
{
    d->requireOpen();
    return d->ncols;
}

QString Recordset::fieldName(int i) const { return d->names.at(d->field(i)); }

int Recordset::fieldIndex(const QString &name) const
{
    d->requireOpen();
    return d->index.value(name.toLower(), -1);
}

FieldType Recordset::fieldType(int i) const { return d->types[size_t(d->field(i))]; }

QVariant Recordset::value(int i) const
{
    d->field(i);
    d->requireCurrent();
    return d->currentValue(i);
}

QVariant Recordset::value(const QString &name) const { return value(d->field(name)); }

QString Recordset::text(int i) const { return displayText(value(i), d->types[size_t(d->field(i))]); }

QString Recordset::text(const QString &name) const { return text(d->field(name)); }

bool Recordset::isNull(int i) const { return isNullValue(value(i)); }

bool Recordset::isNull(const QString &name) const { return isNull(d->field(name)); }

void Recordset::setValue(int i, const QVariant &v)
{
    d->field(i);
    d->requireWritable();
    d->requireCurrent();
    const QVariant stored = toStored(v, d->types[size_t(i)], d->names.at(i));
    if (d->mode == EditNone) {
        d->pending.resize(size_t(d->ncols));
        for (int c = 0; c < d->ncols; ++c)
            d->pending[size_t(c)] = d->block->value(d->rows[size_t(d->cur)], c);
        d->dirty.assign(size_t(d->ncols), 0);
        d->mode = EditInProgress;
    }
    d->pending[size_t(i)] = stored;
    d->dirty[size_t(i)] = 1;
    d->notify();
}

void Recordset::setValue(const QString &name, const QVariant &v) { setValue(d->field(name), v); }

int Recordset::RecordCount() const
{
    d->requireOpen();
    return d->count();
}

int Recordset::AbsolutePosition() const
{
    d->requireOpen();
    return d->hasCurrent() ? d->cur + 1 : -1;
}

bool Recordset::BOF() const
{
    d->requireOpen();
    return d->count() == 0 || d->cur < 0;
}

bool Recordset::EOF_() const
{
    d->requireOpen();
    return d->count() == 0 || d->cur >= d->count();
}

void Recordset::MoveFirst()
{
    d->requireOpen();
    d->requireNoEdit();
    d->cur = 0;
    d->notify();
}

void Recordset::MoveLast()
{
    d->requireOpen();
    d->requireNoEdit();
    d->cur = d->nrows() > 0 ? d->nrows() - 1 : 0;
    d->notify();
}

void Recordset::MoveNext()
{
    d->requireOpen();
    d->requireNoEdit();
    if (EOF_())
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("已经在最后一条记录之后。"));
    ++d->cur;
    d->notify();
}

void Recordset::MovePrevious()
{
    d->requireOpen();
    d->requireNoEdit();
    if (BOF())
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("已经在第一条记录之前。"));
    --d->cur;
    d->notify();
}

int Recordset::Bookmark() const
{
    d->requireCurrent();
    return d->cur + 1;
}

void Recordset::setBookmark(int bm)
{
    d->requireOpen();
    d->requireNoEdit();
    if (bm < 1 || bm > d->nrows())
        throw DbError(DbError::BadBookmark, QStringLiteral("书签 %1 无效。").arg(bm));
    d->cur = bm - 1;
    d->notify();
}

int Recordset::EditMode() const
{
    d->requireOpen();
    return d->mode;
}

void Recordset::AddNew()
{
    d->requireWritable();
    d->requireNoEdit();
    d->prevCur = d->cur;
    d->pending.assign(size_t(d->ncols), QVariant());
    d->dirty.assign(size_t(d->ncols), 0);
    d->mode = EditAdd;
    d->cur = d->nrows();
    d->notify();
}

void Recordset::Update()
{
    d->requireOpen();
    if (d->mode == EditNone)
        return;
    d->requireWritable();
    sqlite3 *h = d->conn->db;
    QStringList cols;
    QVariantList params;
    for (int c = 0; c < d->ncols; ++c) {
        if (d->dirty[size_t(c)]) {
            cols << quoted(d->origins.at(c));
            params << d->pending[size_t(c)];
        }
    }
    qint64 rowid = 0;
    if (d->mode == EditAdd) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(d->table));
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(d->table), cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        }
        Stmt s = detail::prepare(h, sql.toUtf8());
        detail::bindAll(h, s, params);
        if (sqlite3_step(s) != SQLITE_DONE)
            detail::throwEngine(h);
        rowid = sqlite3_last_insert_rowid(h);
    } else {
        rowid = d->rowids[size_t(d->cur)];
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString &c : cols)
                sets << c + QStringLiteral(" = ?");
            params << rowid;
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                    .arg(quoted(d->table), sets.join(QLatin1String(", ")));
            Stmt s = detail::prepare(h, sql.toUtf8());
            detail::bindAll(h, s, params);
            if (sqlite3_step(s) != SQLITE_DONE)
                detail::throwEngine(h);
            if (sqlite3_changes(h) == 0)
                throw DbError(DbError::NoCurrentRecord, QStringLiteral("要更新的记录已不在数据库中。"));
        }
    }
    // Stored: from here on the recordset follows the table.
    std::vector<QVariant> row;
    try {
        row = d->readRow(rowid);
    } catch (const DbError &) {
        // The write is done; a failed read-back must not leave the edit pending (a retry would insert twice).
    }
    if (row.empty())
        row = d->pending;
    // A new block row: a grid may still show the old one.
    for (const QVariant &v : row)
        d->block->appendValue(v);
    const int stored = d->block->endRow();
    if (d->mode == EditAdd) {
        d->cur = d->nrows();
        d->rows.push_back(stored);
        d->rowids.push_back(rowid);
    } else {
        d->rows[size_t(d->cur)] = stored;
    }
    d->mode = EditNone;
    d->pending.clear();
    d->dirty.clear();
    d->notify();
}

void Recordset::CancelUpdate()
{
    d->requireOpen();
    if (d->mode == EditNone)
        return;
    if (d->mode == EditAdd)
        d->cur = d->prevCur;
    d->mode = EditNone;
    d->pending.clear();
    d->dirty.clear();
    d->notify();
}

void Recordset::Delete()
{
    d->requireWritable();
    d->requireNoEdit();
    d->requireCurrent();
    sqlite3 *h = d->conn->db;
    Stmt s = detail::prepare(h, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(d->table)).toUtf8());
    detail::bindValue(h, s, 1, d->rowids[size_t(d->cur)]);
    if (sqlite3_step(s) != SQLITE_DONE)
        detail::throwEngine(h);
    d->rows.erase(d->rows.begin() + d->cur);
    d->rowids.erase(d->rowids.begin() + d->cur);
    // The following row becomes current (or EOF after the last).
    d->notify();
}

int Recordset::rowCount() const
{
    d->requireOpen();
    return d->nrows();
}

QVariant Recordset::cell(int row, int col) const
{
    return d->block->value(d->blockRow(row, col), col);
}

QString Recordset::cellText(int row, int col) const
{
    return d->block->text(d->blockRow(row, col), col);
}

std::shared_ptr<const RowBlock> Recordset::rowBlock() const
{
    d->requireOpen();
    return d->block;
}

const std::vector<int> &Recordset::blockRows() const
{
    d->requireOpen();
    return d->rows;
}

void Recordset::setChangeListener(std::function<void()> f) { d->listener = std::move(f); }

QString Recordset::displayText(const QVariant &v, FieldType t)
{
    if (isNullValue(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return *static_cast<const QString *>(v.constData());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: {
        // "yyyy-M-d" without parsing a format per cell: lists show many thousand dates.
        const QDate d = *static_cast<const QDate *>(v.constData());
        if (!d.isValid() || d.year() < 1 || d.year() > 9999)
            return d.toString(QStringLiteral("yyyy-M-d"));
        char16_t buf[10];
        int n = 0;
        const int y = d.year();
        for (int div : {1000, 100, 10, 1})
            buf[n++] = char16_t(u'0' + y / div % 10);
        for (int part : {d.month(), d.day()}) {
            buf[n++] = u'-';
            if (part >= 10)
                buf[n++] = char16_t(u'0' + part / 10);
            buf[n++] = char16_t(u'0' + part % 10);
        }
        return QString(reinterpret_cast<const QChar *>(buf), n);
    }
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("H:mm:ss"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-M-d H:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float:
        return dates::plainDecimal(v.toDouble(), t == FieldType::Money ? 4 : 10);
    default:
        if (isIntegerType(v))
            return QString::number(v.toLongLong());
        return v.toString();
    }
}

} // namespace db
