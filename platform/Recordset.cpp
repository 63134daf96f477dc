/*
 * Runs a query once, reads every row into a RowBlock that the grids share, and serves the rows as
 * a cursor of records. Impl holds all of it. Its rows vector maps each record to a block row, so
 * inserting, replacing and removing records edit only that list and the keys beside it, while
 * copied rows are appended to the block. Open builds a fresh Impl and swaps it in only after every
 * row is read. Close and Open both carry the change listener over, and Open, every move and every
 * row edit call it.
 */
#include "platform/Recordset.h"
#include "platform/SqlCipher.h"

#include <QHash>
#include <utility>

namespace db {

using detail::Stmt;

struct Recordset::Impl {
    bool open = false;
    int ncols = 0;
    QStringList tables; // read by the query
    QStringList names;  // as the query writes them
    std::vector<FieldType> types;
    QHash<QString, int> index; // lower-case name -> first field of that name

    // The rows, shared with the grids that show them. A record's row in the
    // block is rows[record].
    std::shared_ptr<RowBlock> block;
    std::vector<int> rows;
    std::vector<QVariant> keys; // per record, as stored; only when keyed
    bool keyed = false;         // opened with RowKey::LastColumn
    int cur = 0; // -1 = BOF, count() = EOF

    std::function<void()> listener;

    int count() const { return int(rows.size()); }
    bool hasCurrent() const { return cur >= 0 && cur < count(); }

    void requireOpen() const
    {
        if (!open)
            throw DbError(DbError::NotOpen, QStringLiteral("记录集没有打开。"));
    }
    // An empty recordset, a cursor at -1 and a cursor at count() all fail here.
    void requireCurrent() const
    {
        requireOpen();
        if (!hasCurrent())
            throw DbError(DbError::NoCurrentRecord, QStringLiteral("BOF 或 EOF 中有一个是“真”，或者当前记录已被删除。"));
    }
    int field(int i) const
    {
        requireOpen();
        if (i < 0 || i >= ncols)
            throw DbError(DbError::BadField, QStringLiteral("没有第 %1 个字段。").arg(i));
        return i;
    }
    // Names match regardless of case, and the first of two like-named fields wins as Open fills
    // index: in SELECT a, A the name a finds field 0.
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
        // The column is checked before the row, so a bad column reports BadField even when the row
        // is bad too.
        field(col);
        if (row < 0 || row >= count())
            throw DbError(DbError::NoCurrentRecord, QStringLiteral("没有第 %1 行。").arg(row));
        return rows[size_t(row)];
    }
    void notify() const
    {
        if (listener)
            listener();
    }
    // Row fromRow of another recordset of the same fields as a new block row
    // of this one, with its key where the rows carry one.
    std::pair<int, QVariant> copyRow(const Impl &from, int fromRow)
    {
        // The rows must match field for field, keyed or not, because the values go into this
        // block's columns in the same order.
        if (from.ncols != ncols || from.names != names || from.types != types || from.keyed != keyed)
            throw DbError(DbError::BadField, QStringLiteral("两个记录集的字段不同。"));
        if (fromRow < 0 || fromRow >= from.count())
            throw DbError(DbError::NoCurrentRecord, QStringLiteral("没有第 %1 行。").arg(fromRow));
        const int src = from.rows[size_t(fromRow)];
        for (int c = 0; c < ncols; ++c)
            block->appendValue(from.block->value(src, c));
        return {block->endRow(), keyed ? from.keys[size_t(fromRow)] : QVariant()};
    }
};

Recordset::Recordset() : d(std::make_unique<Impl>()) {}
Recordset::~Recordset() = default;

namespace {

// Every table the engine reads to prepare a statement.
int noteRead(void *p, int action, const char *table, const char *, const char *, const char *)
{
    auto *read = static_cast<QStringList *>(p);
    // Only reads of a named table are noted; returning SQLITE_OK for every action lets the
    // statement prepare as it would without the hook.
    if (action != SQLITE_READ || !table)
        return SQLITE_OK;
    const QString name = QString::fromUtf8(table);
    if (!read->contains(name, Qt::CaseInsensitive))
        *read << name;
    return SQLITE_OK;
}

} // namespace

void Recordset::Open(const SqlQuery &q, Connection &conn, RowKey rowKey)
{
    Close();
    auto st = conn.state();
    if (!st || !st->db)
        throw DbError(DbError::NotOpen, QStringLiteral("数据库连接没有打开。"));
    sqlite3 *h = st->db;

    QStringList tables;
    // The hook is set only while preparing and is removed on both paths, because it points at the
    // local tables list.
    sqlite3_set_authorizer(h, noteRead, &tables);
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
    // The row's own key, read last, is no field.
    const int keyColumn = rowKey == RowKey::LastColumn && columns > 0 ? columns - 1 : -1;
    const int ncols = keyColumn >= 0 ? keyColumn : columns;
    detail::bindAll(h, s, q.params);

    // Built apart from d, so if a step fails below, the closed recordset stays as Close left it
    // and is not notified.
    auto impl = std::make_unique<Impl>();
    impl->listener = d->listener;
    impl->ncols = ncols;
    impl->tables = tables;
    impl->keyed = keyColumn >= 0;
    impl->types.resize(size_t(ncols));
    std::vector<char> declared(size_t(ncols), 0);
    for (int c = 0; c < ncols; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(s, c));
        impl->names << name;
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
        if (keyColumn >= 0)
            impl->keys.push_back(detail::rawColumn(s, keyColumn));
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
                // A positive result appends the date as the value written to jd, zero keeps the
                // bytes as text, and a negative one leaves the value to fromStored.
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
    for (int c = 0; c < ncols; ++c) {
        // Only columns with no declared type, or one that typeFromDecl maps to Other, are typed
        // from their values: the first non-null cell decides, and an all-null column is Text. With
        // count(*) and a first value of 3, the column becomes Integer.
        if (declared[size_t(c)] && impl->types[size_t(c)] != FieldType::Other)
            continue;
        FieldType t = FieldType::Text;
        for (int r = 0; r < impl->count(); ++r) {
            if (b.isNull(r, c))
                continue;
            t = b.isInteger(r, c) ? FieldType::Integer : b.isReal(r, c) ? FieldType::Real : FieldType::Text;
            break;
        }
        impl->types[size_t(c)] = t;
    }
    // The block learns the final types only now, after every cell is in.
    b.setTypes(impl->types);

    impl->open = true;
    d = std::move(impl);
    // The listener copied at the start is the old one, so the new contents notify it.
    d->notify();
}

void Recordset::Close()
{
    // The listener outlives Close, so a grid stays attached across reopening.
    auto listener = std::move(d->listener);
    d = std::make_unique<Impl>();
    d->listener = std::move(listener);
}

bool Recordset::isOpen() const { return d->open; }

int Recordset::fieldCount() const
{
    d->requireOpen();
    return d->ncols;
}

QString Recordset::fieldName(int i) const { return d->names.at(d->field(i)); }

int Recordset::fieldIndex(const QString &name) const
{
    d->requireOpen();
    // Unlike value(name), an unknown name gives -1 instead of throwing.
    return d->index.value(name.toLower(), -1);
}

FieldType Recordset::fieldType(int i) const { return d->types[size_t(d->field(i))]; }

QVariant Recordset::value(int i) const
{
    // The field is checked before the record, so a bad index reports BadField even at EOF.
    d->field(i);
    d->requireCurrent();
    return d->block->value(d->rows[size_t(d->cur)], i);
}

QVariant Recordset::value(const QString &name) const { return value(d->field(name)); }

QVariant Recordset::rowKey() const
{
    d->requireCurrent();
    return rowKey(d->cur);
}

QVariant Recordset::rowKey(int row) const
{
    // row counts records in their present order, independent of the cursor.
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

int Recordset::RecordCount() const
{
    d->requireOpen();
    return d->count();
}

int Recordset::AbsolutePosition() const
{
    d->requireOpen();
    // 1-based, and -1 at BOF or EOF.
    return d->hasCurrent() ? d->cur + 1 : -1;
}

bool Recordset::BOF() const
{
    d->requireOpen();
    // An empty recordset is at both BOF and EOF.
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
    // On an empty recordset this puts the cursor at 0, which is EOF, without throwing; MoveLast
    // does the same.
    d->cur = 0;
    d->notify();
}

void Recordset::MoveLast()
{
    d->requireOpen();
    d->cur = d->count() > 0 ? d->count() - 1 : 0;
    d->notify();
}

void Recordset::MoveNext()
{
    d->requireOpen();
    if (EOF_())
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("已经在最后一条记录之后。"));
    // From BOF (-1) this reaches the first record.
    ++d->cur;
    d->notify();
}

void Recordset::MovePrevious()
{
    d->requireOpen();
    if (BOF())
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("已经在第一条记录之前。"));
    // From EOF this reaches the last record.
    --d->cur;
    d->notify();
}

int Recordset::Bookmark() const
{
    d->requireCurrent();
    // A bookmark is the position, so inserting or removing an earlier row shifts what it points
    // to.
    return d->cur + 1;
}

void Recordset::setBookmark(int bm)
{
    d->requireOpen();
    if (bm < 1 || bm > d->count())
        throw DbError(DbError::BadBookmark, QStringLiteral("书签 %1 无效。").arg(bm));
    d->cur = bm - 1;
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
    // row may equal count(), which appends.
    if (row < 0 || row > d->count())
        throw DbError(DbError::NoCurrentRecord, QStringLiteral("没有第 %1 行。").arg(row));
    const auto [stored, key] = d->copyRow(*from.d, fromRow);
    d->rows.insert(d->rows.begin() + row, stored);
    if (d->keyed)
        d->keys.insert(d->keys.begin() + row, key);
    // Shifting keeps the cursor on the same record: cur 2 with an insert at 1 becomes 3, while BOF
    // (-1) stays put and EOF stays EOF.
    if (d->cur >= row)
        ++d->cur;
    d->notify();
}

void Recordset::replaceRowFrom(int row, const Recordset &from, int fromRow)
{
    d->requireOpen();
    from.d->requireOpen();
    requireRow(row, d->count());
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
    requireRow(row, d->count());
    d->rows.erase(d->rows.begin() + row);
    if (d->keyed)
        d->keys.erase(d->keys.begin() + row);
    // A cursor on the removed row keeps its position, now the next record: with cur 2 of three
    // records and row 2 removed, cur 2 equals count(), which is EOF.
    if (d->cur > row)
        --d->cur;
    d->notify();
}

int Recordset::rowCount() const
{
    d->requireOpen();
    return d->count();
}

QVariant Recordset::cell(int row, int col) const
{
    // row is a record index, mapped through rows to its block row.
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
    // The reference is into the present Impl, which Open and Close replace.
    return d->rows;
}

void Recordset::setChangeListener(std::function<void()> f) { d->listener = std::move(f); }

QString Recordset::displayText(const QVariant &v, FieldType t) { return db::displayText(v, t); }

} // namespace db
