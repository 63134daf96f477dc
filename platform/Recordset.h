#pragma once
#include "platform/Connection.h"
#include "platform/FieldConversion.h"
#include "platform/RowBlock.h"
#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace db {

// Where a recordset's changes are written: the table its fields come from and
// the column that identifies a row (the table's key, or rowid for a table
// without one). The query returns the key among its fields or, with
// extraKeyColumn, as its last column, which is then no field:
//   SELECT *, rowid FROM 图书资料      {"图书资料", "rowid", true}
struct WriteTarget {
    QString table;
    QString key;
    bool extraKeyColumn = false;
};

// Client-side cursor: all rows are read into memory at Open and the statement
// is finished. Only a recordset opened with a WriteTarget is written, one
// parameterized INSERT, UPDATE or DELETE at a time (RowWriter), rows
// identified by their key; every other one is read-only.
class Recordset {
public:
    enum EditModeEnum { EditNone = 0, EditInProgress = 1, EditAdd = 2 };

    Recordset();
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    void Open(const SqlQuery &q, Connection &conn); // read-only; throws DbError
    // Written to target when every field comes from its table, the statement
    // reads no other table and returns the key; otherwise read-only.
    void Open(const SqlQuery &q, Connection &conn, const WriteTarget &target);
    void Close();
    bool isOpen() const;
    bool isUpdatable() const; // opened to be written, and the connection still open
    QStringList tablesRead() const; // the tables the query reads

    // Fields
    int fieldCount() const;
    QString fieldName(int i) const;          // alias as written in the query
    int fieldIndex(const QString &name) const; // case-insensitive; -1 when missing
    FieldType fieldType(int i) const;
    QVariant value(int i) const;              // current record; null QVariant = Null
    QVariant value(const QString &name) const;
    // The key of the current row (of row, from 0) where the rows carry it: a
    // written recordset's WriteTarget key, or the query's extra key column.
    // Readable after the connection closed; throws without one.
    QVariant rowKey() const;
    QVariant rowKey(int row) const;
    QString text(int i) const;                // display text (see displayText)
    QString text(const QString &name) const;
    bool isNull(int i) const;
    bool isNull(const QString &name) const;
    // Assign to the current record (starts an edit when none is pending).
    // Converts to the column type; text that does not convert throws TypeMismatch.
    void setValue(int i, const QVariant &v);
    void setValue(const QString &name, const QVariant &v);

    // Cursor
    int RecordCount() const;     // a pending AddNew row counts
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

    // Editing
    int EditMode() const;
    void AddNew();
    void Update();       // writes the pending add or edit; new identity readable afterwards
    void CancelUpdate(); // drops a pending add or edit
    void Delete();       // deletes the current record from the table and the recordset

    // The recordset follows one row its caller has just stored or deleted,
    // without reading its whole query again. `from` holds rows read by a
    // query of the same fields (this one's, narrowed to the row's key): row
    // fromRow of it goes in before record `row` (insertRowFrom; rowCount()
    // appends) or in place of record `row` (replaceRowFrom). removeRow drops
    // record `row` from the recordset only; the table is not touched. The
    // current record stays the one it was (after a removal of it, the next).
    // Throws DbError where the fields differ or no edit may be pending.
    void insertRowFrom(int row, const Recordset &from, int fromRow);
    void replaceRowFrom(int row, const Recordset &from, int fromRow);
    void removeRow(int row);

    // Whole-result access for grids and exports (no cursor move).
    int rowCount() const; // stored rows (without a pending add)
    QVariant cell(int row, int col) const;
    QString cellText(int row, int col) const;
    // The stored rows for a grid to keep without copying them: the block and
    // the block row of each record. Edits, Close and a refill of the
    // recordset leave what they describe as it is.
    std::shared_ptr<const RowBlock> rowBlock() const;
    const std::vector<int> &blockRows() const;

    // Called after every change of the current record or of its values.
    void setChangeListener(std::function<void()> f);

    static QString displayText(const QVariant &v, FieldType t);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
