#pragma once
#include <QString>
#include <QVariant>
#include <vector>

namespace db {

enum class FieldType;

// The rows a recordset has read, packed: a 16-byte cell per field and all
// text in one buffer, so a list of many thousand rows is read and freed with
// a handful of allocations instead of one or two per cell. Text is kept as the
// engine gives it (UTF-8) and decoded when a cell is read: a list shows a
// screenful of its rows, and decoding them all at reading would cost more
// than the reading itself.
// Rows are only ever appended: a row once stored never changes, so a grid
// can keep the block and its row numbers while the recordset goes on.
class RowBlock {
public:
    explicit RowBlock(int cols);
    ~RowBlock();
    RowBlock(const RowBlock &) = delete;
    RowBlock &operator=(const RowBlock &) = delete;

    int columnCount() const { return m_cols; }
    int rowCount() const { return m_rows; }
    FieldType type(int col) const { return m_types[size_t(col)]; }
    void setTypes(std::vector<FieldType> types) { m_types = std::move(types); }

    QVariant value(int row, int col) const;
    QString text(int row, int col) const; // Recordset::displayText of value()
    bool isNull(int row, int col) const { return at(row, col).kind == Null; }
    bool isInteger(int row, int col) const { return at(row, col).kind == Int; }
    bool isReal(int row, int col) const { return at(row, col).kind == Real; }

    // Building a row: one call per field, in order, then endRow(), which
    // returns the new row's number.
    void appendText(const char *utf8, int bytes);
    void appendInt(qint64 v);
    void appendDate(qint64 julianDay);
    void appendBool(bool v);
    void appendValue(const QVariant &v);
    int endRow() { return m_rows++; }

private:
    enum Kind : quint8 { Null, Text, NullText, Int, Real, Bool, Date, Time, Other };
    struct Cell {
        qint64 v;   // number, day, milliseconds, text offset or index into m_other
        quint32 len; // text length in bytes
        Kind kind;
    };
    const Cell &at(int row, int col) const { return m_cells[size_t(row) * size_t(m_cols) + size_t(col)]; }

    void push(qint64 v, quint32 len, Kind kind) { m_cells.push_back({v, len, kind}); }
    void pushText(const char *utf8, size_t bytes);

    int m_cols;
    int m_rows = 0;
    std::vector<FieldType> m_types;
    std::vector<Cell> m_cells;
    // UTF-8, grown by realloc, without clearing what is about to be written.
    char *m_bytes = nullptr;
    size_t m_byteCount = 0;
    size_t m_byteCap = 0;
    std::vector<QVariant> m_other; // values of a type the cells do not hold
};

} // namespace db
