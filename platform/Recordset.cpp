#include "platform/Recordset.h"
#include "platform/RowWriter.h"
#include "platform/SqlCipher.h"

#include <QHash>
#include <utility>

namespace db {

using detail::Stmt;

struct Recordset::Impl {
    bool open = false;
    int ncols = 0;
    QStringList tables; // read by the query
    QStringList names;   // as the query writes them
    QStringList origins; // the table column behind each field
    std::vector<FieldType> types;
    // The types the cells were read with: a column declared without a type
    // takes the type of its first value only after the read (types), its
    // cells keep what the engine stored.
    std::vector<FieldType> readTypes;
    QHash<QString, int> index; // lower-case name -> first field of that name
    // Set when the caller named a table and key the query's fields come from.
    std::unique_ptr<RowWriter> writer;
    int keyColumn = -1; // the field that holds the key; -1 = the query's extra last column

    // The rows, shared with the grids that show them. A record's row in the
    // block is rows[record]; an edit stores the new values as a new block row.
    std::shared_ptr<RowBlock> block;
    std::vector<int> rows;
    std::vector<QVariant> keys; // per record, as stored; only when keyed
    bool keyed = false;         // the rows carry their key (written to, or the query's extra key column)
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
        if (!writer)
            throw DbError(DbError::ReadOnly, QStringLiteral("记录集是只读的，不能修改。"));
        if (!writer->connected())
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
    // Row fromRow of another recordset of the same fields as a new block row
    // of this one, with its key where this one is written.
    std::pair<int, QVariant> copyRow(const Impl &from, int fromRow)
    {
        if (from.ncols != ncols || from.names != names || from.types != types)
            throw DbError(DbError::BadField, QStringLiteral("两个记录集的字段不同。"));
        if (fromRow < 0 || fromRow >= from.nrows())
            throw DbError(DbError::NoCurrentRecord, QStringLiteral("没有第 %1 行。").arg(fromRow));
        if (keyed && (!from.keyed || from.keys.size() != size_t(from.nrows())))
            throw DbError(DbError::ReadOnly, QStringLiteral("记录集的行没有主键。"));
        const int src = from.rows[size_t(fromRow)];
        for (int c = 0; c < ncols; ++c)
            block->appendValue(from.block->value(src, c));
        return {block->endRow(), keyed ? from.keys[size_t(fromRow)] : QVariant()};
    }
    // The stored row whose column where holds value, read back (identity key,
    // defaults, conversions): its fields, then its key. Empty when it is not there.
    std::vector<QVariant> readRow(const QString &where, const QVariant &value) const
    {
        std::vector<QVariant> row = writer->read(origins, where, value);
        for (int c = 0; c < ncols && !row.empty(); ++c)
            row[size_t(c)] = fromStored(std::move(row[size_t(c)]), readTypes[size_t(c)]);
        return row;
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

namespace {

// What the engine reads to prepare a statement: whether any table besides one.
struct ReadsOnly {
    QString table;
    bool other = false;
    QStringList read = {}; // every table the statement reads
};

int noteRead(void *p, int action, const char *table, const char *, const char *, const char *)
{
    auto *r = static_cast<ReadsOnly *>(p);
    if (action != SQLITE_READ || !table)
        return SQLITE_OK;
    const QString name = QString::fromUtf8(table);
    if (!r->read.contains(name, Qt::CaseInsensitive))
        r->read << name;
    if (name.compare(r->table, Qt::CaseInsensitive) != 0)
        r->other = true;
    return SQLITE_OK;
}

} // namespace

void Recordset::Open(const SqlQuery &q, Connection &conn) { Open(q, conn, WriteTarget()); }

void Recordset::Open(const SqlQuery &q, Connection &conn, const WriteTarget &target)
{
    Close();
    auto st = conn.state();
    if (!st || !st->db)
        throw DbError(DbError::NotOpen, QStringLiteral("数据库连接没有打开。"));
    sqlite3 *h = st->db;

    const bool toWrite = !target.table.isEmpty() && !target.key.isEmpty();
    ReadsOnly reads{target.table};
    sqlite3_set_authorizer(h, noteRead, &reads);
    Stmt s;
    try {
        s = detail::prepare(h, q.sql.toUtf8());
    } catch (...) {
        sqlite3_set_authorizer(h, nullptr, nullptr);
        throw;
    }
    sqlite3_set_authorizer(h, nullptr, nullptr);
    if (!s.get())
        throw DbError(DbError::CommandFailed, QStringLiteral("查询语句是空的。"));
    const int columns = sqlite3_column_count(s);
    // The caller's extra key column is no field.
    const int ncols = target.extraKeyColumn && columns > 0 ? columns - 1 : columns;

    // Written only when every field comes from the named table, the statement
    // reads no other table (a join, a subquery) and the key is there.
    auto origin = [&](int c, const char *(*name)(sqlite3_stmt *, int)) {
        const char *t = name(s, c);
        return t ? QString::fromUtf8(t) : QString();
    };
    int keyColumn = -1;
    bool updatable = toWrite && !reads.other && columns > 0;
    // The caller's extra key column is kept with each row, written to or not:
    // the rows stay identified once the connection is closed.
    const int extraKey = target.extraKeyColumn && columns > 0 ? ncols : -1;
    for (int c = 0; c < columns && updatable; ++c) {
        const QString table = origin(c, sqlite3_column_table_name);
        const QString column = origin(c, sqlite3_column_origin_name);
        if (table.compare(target.table, Qt::CaseInsensitive) != 0 || column.isEmpty())
            updatable = false;
        else if (keyColumn < 0 && column.compare(target.key, Qt::CaseInsensitive) == 0
                 && (!target.extraKeyColumn || c == ncols))
            keyColumn = c;
    }
    if (keyColumn < 0)
        updatable = false;
    const int keyFrom = updatable ? keyColumn : extraKey;
    detail::bindAll(h, s, q.params);

    auto impl = std::make_unique<Impl>();
    impl->listener = d->listener;
    impl->ncols = ncols;
    impl->tables = reads.read;
    impl->keyed = keyFrom >= 0;
    if (updatable) {
        impl->writer = std::make_unique<RowWriter>(st, target.table, target.key);
        impl->keyColumn = keyColumn < ncols ? keyColumn : -1;
    }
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
        if (keyFrom >= 0)
            impl->keys.push_back(detail::rawColumn(s, keyFrom));
        for (int c = 0; c < ncols; ++c) {
            const FieldType t = impl->types[size_t(c)];
            sqlite3_value *v = sqlite3_column_value(s, c);
            const int st = sqlite3_value_type(v);
            // The common cells go straight in; fromStored decides the rest.
            if (st == SQLITE_NULL) {
                b.appendNull();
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
            } else if ((st == SQLITE_FLOAT || st == SQLITE_INTEGER) && (t == FieldType::Money || t == FieldType::Real)) {
                const double d = sqlite3_value_double(v);
                b.appendReal(t == FieldType::Money ? roundMoney(d) : d);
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
    impl->readTypes = impl->types;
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
    return d->open && d->writer && d->writer->connected();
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

QVariant Recordset::rowKey() const
{
    d->requireCurrent();
    return rowKey(d->cur);
}

QVariant Recordset::rowKey(int row) const
{
    d->requireOpen();
    if (!d->keyed)
        throw DbError(DbError::BadField, QStringLiteral("记录集的行没有主键。"));
    if (row < 0 || row >= int(d->keys.size()))
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("没有第 %1 行。").arg(row));
    return d->keys[size_t(row)];
}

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
    QStringList cols;
    QVariantList params;
    for (int c = 0; c < d->ncols; ++c) {
        if (d->dirty[size_t(c)]) {
            cols << d->origins.at(c);
            params << d->pending[size_t(c)];
        }
    }
    RowWriter &w = *d->writer;
    // Where the stored row is read back: a new row by its rowid, an edited one
    // by its key, which the edit may have changed.
    QString where = w.key();
    QVariant at;
    if (d->mode == EditAdd) {
        where = QStringLiteral("rowid");
        at = w.insert(cols, params);
    } else {
        const QVariant key = d->keys[size_t(d->cur)];
        w.update(key, cols, params);
        at = d->keyColumn >= 0 && d->dirty[size_t(d->keyColumn)] ? d->pending[size_t(d->keyColumn)] : key;
    }
    // Stored: from here on the recordset follows the table.
    std::vector<QVariant> row;
    try {
        row = d->readRow(where, at);
    } catch (const DbError &) {
        // The write is done; a failed read-back must not leave the edit pending (a retry would insert twice).
    }
    QVariant key = at;
    if (row.empty()) {
        row = d->pending;
        if (d->keyColumn >= 0 && d->dirty[size_t(d->keyColumn)])
            key = d->pending[size_t(d->keyColumn)];
    } else {
        key = row.back();
        row.pop_back();
    }
    // A new block row: a grid may still show the old one.
    for (const QVariant &v : row)
        d->block->appendValue(v);
    const int stored = d->block->endRow();
    if (d->mode == EditAdd) {
        d->cur = d->nrows();
        d->rows.push_back(stored);
        d->keys.push_back(key);
    } else {
        d->rows[size_t(d->cur)] = stored;
        d->keys[size_t(d->cur)] = key;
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
    d->writer->remove(d->keys[size_t(d->cur)]);
    d->rows.erase(d->rows.begin() + d->cur);
    d->keys.erase(d->keys.begin() + d->cur);
    // The following row becomes current (or EOF after the last).
    d->notify();
}

namespace {

void requireRow(int row, int count)
{
    if (row < 0 || row >= count)
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("没有第 %1 行。").arg(row));
}

} // namespace

void Recordset::insertRowFrom(int row, const Recordset &from, int fromRow)
{
    d->requireOpen();
    from.d->requireOpen();
    d->requireNoEdit();
    if (row < 0 || row > d->nrows())
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("没有第 %1 行。").arg(row));
    const auto [stored, key] = d->copyRow(*from.d, fromRow);
    d->rows.insert(d->rows.begin() + row, stored);
    if (d->keyed)
        d->keys.insert(d->keys.begin() + row, key);
    if (d->cur >= row)
        ++d->cur;
    d->notify();
}

void Recordset::replaceRowFrom(int row, const Recordset &from, int fromRow)
{
    d->requireOpen();
    from.d->requireOpen();
    d->requireNoEdit();
    requireRow(row, d->nrows());
    const auto [stored, key] = d->copyRow(*from.d, fromRow);
    // A new block row: a grid may still show the old one.
    d->rows[size_t(row)] = stored;
    if (d->keyed)
        d->keys[size_t(row)] = key;
    d->notify();
}

void Recordset::removeRow(int row)
{
    d->requireOpen();
    d->requireNoEdit();
    requireRow(row, d->nrows());
    d->rows.erase(d->rows.begin() + row);
    if (d->keyed)
        d->keys.erase(d->keys.begin() + row);
    if (d->cur > row)
        --d->cur;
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

QStringList Recordset::tablesRead() const
{
    d->requireOpen();
    return d->tables;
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

QString Recordset::displayText(const QVariant &v, FieldType t) { return db::displayText(v, t); }

} // namespace db
