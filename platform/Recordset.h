#pragma once
#include "platform/Connection.h"
#include "platform/FieldConversion.h"
#include "platform/RowBlock.h"
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// Client-side cursor: all rows are read into memory at Open and the statement
// is finished; the rows stay readable after the connection closes. A
// recordset only reads: rows are written by their own statements.
//
// With RowKey::LastColumn the query's last column is the row's own key (a
// rowid, for a table whose shown key may repeat), kept with each row and no
// field:  SELECT *, rowid FROM 图书资料
enum class RowKey { None, LastColumn };

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void Open(const SqlQuery &q, Connection &conn, RowKey key = RowKey::None); // throws DbError
    void Close();
    bool isOpen() const;
    QStringList tablesRead() const; // the tables the query reads

    // Fields
    int fieldCount() const;
    QString fieldName(int i) const;          // alias as written in the query
    int fieldIndex(const QString &name) const; // case-insensitive; -1 when missing
    FieldType fieldType(int i) const;
    QVariant value(int i) const;              // current record; null QVariant = Null
    QVariant value(const QString &name) const;
    // The key of the current row (of row, from 0), opened with
    // RowKey::LastColumn; throws without one.
    QVariant rowKey() const;
    QVariant rowKey(int row) const;
    QString text(int i) const;                // display text (see displayText)
    QString text(const QString &name) const;
    bool isNull(int i) const;
    bool isNull(const QString &name) const;
    // Cursor
    int RecordCount() const;
    int AbsolutePosition() const; // 1-based; -1 when BOF/EOF/no record
    bool BOF() const;
    bool EOF_() const;
    void MoveFirst();
    void MovePrevious();
    void MoveNext();
    void MoveLast();
    // Bookmark = ordinal position (1-based); works across refills of the same query.
    int Bookmark() const;
    void setBookmark(int bm); // throws BadBookmark when the position does not exist

    // The recordset follows one row its caller has just stored or deleted,
    // without reading its whole query again. `from` holds rows read by a
    // query of the same fields (this one's, narrowed to the row's key): row
    // fromRow of it goes in before record `row` (insertRowFrom; rowCount()
    // appends) or in place of record `row` (replaceRowFrom). removeRow drops
    // record `row` from the recordset only; the table is not touched. The
    // current record stays the one it was (after a removal of it, the next).
    // Throws DbError where the fields differ.
    void insertRowFrom(int row, const Recordset &from, int fromRow);
    void replaceRowFrom(int row, const Recordset &from, int fromRow);
    void removeRow(int row);

    // Whole-result access for grids and exports (no cursor move).
    int rowCount() const; // the same as RecordCount()
    QVariant cell(int row, int col) const;
    QString cellText(int row, int col) const;
    // The stored rows for a grid to keep without copying them: the block and
    // the block row of each record. Close and a refill of the recordset
    // leave what they describe as it is.
    std::shared_ptr<const RowBlock> rowBlock() const;
    const std::vector<int> &blockRows() const;

    // Called after every change of the current record or of its row.
    void setChangeListener(std::function<void()> f);

    static QString displayText(const QVariant &v, FieldType t);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
