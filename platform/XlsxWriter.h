#pragma once
#include <QString>
#include <memory>

namespace xlsx {

// Letters of a sheet column in A1 style, counted from 1: 1 "A", 26 "Z", 27 "AA".
// Empty for a number below 1.
QString columnLetters(int column);
// "B7" -> row 6, column 1 (both from 0). False for anything that is no A1 address.
bool parseAddress(const QString &address, int *row, int *column);

// A workbook with one sheet of cells given as texts; a text that reads as a plain
// number (no leading zero, at most 15 significant digits) is written as a number,
// as a spreadsheet takes it when typed, so a column of fees can be summed. Cells are kept until save(), which
// writes the whole .xlsx file at once, so a failed run leaves no half-written file
// behind except what save() itself reports and removes.
class Workbook {
public:
    Workbook();
    virtual ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    // Rows and columns from 0. False (with errorText()) for a position outside the
    // sheet or a text longer than a cell holds.
    virtual bool writeString(int row, int column, const QString &text);
    virtual bool writeString(const QString &address, const QString &text);
    // Writes the file; on failure returns false, removes any partial file and
    // leaves the reason in errorText().
    virtual bool save(const QString &path);

    QString errorText() const;
    int cellCount() const;

protected:
    void setError(const QString &text);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace xlsx
