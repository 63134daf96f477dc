#pragma once
#include <QString>
#include <memory>

namespace xlsx {

// Letters of a sheet column in A1 style, counted from 1: 1 "A", 26 "Z", 27 "AA".
// Empty for a number below 1.
QString columnLetters(int column);
// "B7" -> row 6, column 1 (both from 0). False for anything that is no A1 address.
bool parseAddress(const QString &address, int *row, int *column);

// Whether a cell text is a plain decimal number, as a spreadsheet application
// makes a number of what is typed: an optional minus, digits without a leading
// zero (except a lone 0 before the point), an optional point followed by
// digits, and at most 15 significant digits, which a number cell keeps exactly.
// "010020", an identity-card number or "1e5" are no such number.
bool isPlainNumber(const QString &text, double *value = nullptr);

// A workbook with one sheet, written to its file as the rows come: a row goes
// to disk when a later row begins, so a list of any length costs the memory of
// about one row. Rows come in order; a cell of a row before the current one is
// refused. Strings are written into the cells themselves (no shared table).
class Workbook {
public:
    Workbook();
    virtual ~Workbook(); // a file begun and not saved is removed
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Begins the file (replacing what the path holds). False, with errorText(), when it cannot.
    virtual bool open(const QString &path);
    // Rows and columns from 0. False (with errorText()) for a position outside
    // the sheet, a row before the current one, a text longer than a cell holds
    // or a workbook not open. An empty text writes no cell.
    virtual bool writeString(int row, int column, const QString &text);
    virtual bool writeNumber(int row, int column, double value);
    // A plain decimal number (isPlainNumber) as a number, any other text as text.
    virtual bool writeCell(int row, int column, const QString &text);
    // Finishes the file; on failure removes it and leaves the reason in errorText().
    virtual bool save();

    QString errorText() const;

protected:
    void setError(const QString &text);

private:
    bool checkCell(int row, int column);
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace xlsx
