/*
 * Writes a one-sheet xlsx file through libxlsxwriter, with helpers for A1 addresses and for
 * telling numbers from text. Workbook keeps the library handles in Impl. open creates them, each
 * write passes checkCell and then advances Impl::row, and save closes the library workbook, which
 * is what produces the file. Impl::close clears the handles before closing, so a second close does
 * nothing. The destructor removes a file that is still open, meaning save never ran. Every failure
 * leaves its message for errorText.
 */
#include "platform/XlsxWriter.h"

#include <QFile>
#include <QFileInfo>
#include <xlsxwriter.h>

namespace xlsx {

namespace {
// The longest text a spreadsheet cell holds.
constexpr int kCellTextMax = 32767;
} // namespace

QString columnLetters(int column)
{
    QString letters;
    // Bijective base 26: there is no zero digit, so Z is followed by AA.
    while (column > 0) {
        // Example: 28 gives rem 1, so "B" and column 1; then rem 0, so "A" and column 0, which
        // yields "AB".
        const int rem = (column - 1) % 26;
        letters.prepend(QChar('A' + rem));
        column = (column - 1) / 26;
    }
    return letters;
}

bool parseAddress(const QString &address, int *row, int *column)
{
    int i = 0;
    qint64 col = 0;
    // Only ASCII letters count. Each letter multiplies by 26, so "AB" is 1*26+2=28. The limit is
    // checked after every letter, so col stays small.
    while (i < address.size() && address.at(i).isLetter() && address.at(i).unicode() < 128) {
        col = col * 26 + (address.at(i).toUpper().unicode() - 'A' + 1);
        if (col > LXW_COL_MAX)
            return false;
        ++i;
    }
    // No letters, or letters with no digits after them, is no address.
    if (i == 0 || i == address.size())
        return false;
    qint64 r = 0;
    for (int j = i; j < address.size(); ++j) {
        const QChar c = address.at(j);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        r = r * 10 + (c.unicode() - '0');
        if (r > LXW_ROW_MAX)
            return false;
    }
    // A1 rows count from 1, so row 0 is refused. Leading zeros pass: "A007" is row 6.
    if (r < 1)
        return false;
    if (row)
        *row = int(r - 1);
    if (column)
        *column = int(col - 1);
    return true;
}

bool isPlainNumber(const QString &text, double *value)
{
    const int n = int(text.size());
    int i = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    auto digit = [&](int at) { return at < n && text.at(at) >= QLatin1Char('0') && text.at(at) <= QLatin1Char('9'); };
    const int intStart = i;
    while (digit(i))
        ++i;
    const int intDigits = i - intStart;
    // Fails when the integer part is empty (".5", "-", or "") or has a leading zero ("010"). A
    // lone "0" or "-0" passes.
    if (intDigits == 0 || (intDigits > 1 && text.at(intStart) == QLatin1Char('0')))
        return false;
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        const int fracStart = i;
        while (digit(i))
            ++i;
        if (i == fracStart)
            return false;
    }
    if (i != n)
        return false;
    // Significant digits: from the first digit that is not 0 to the last digit.
    int significant = 0;
    bool started = false;
    // Example: "-0.00120" skips the zeros before the 1 and then counts 1, 2 and 0, which is 3
    // significant digits. Trailing zeros count.
    for (int j = intStart; j < n; ++j) {
        const QChar c = text.at(j);
        if (c == QLatin1Char('.'))
            continue;
        started = started || c != QLatin1Char('0');
        if (started)
            ++significant;
    }
    if (significant > 15)
        return false;
    if (value) {
        const double v = text.toDouble();
        *value = v == 0 ? 0.0 : v; // "-0" is a plain 0
    }
    return true;
}

struct Workbook::Impl {
    lxw_workbook *book = nullptr;
    lxw_worksheet *sheet = nullptr;
    QString path;
    int row = 0; // the row being written; earlier ones are on disk
    QString error;

    // Closes the library's workbook, which writes the file; the error of that.
    lxw_error close()
    {
        // The handles are cleared first, so after save, failed or not, the destructor neither
        // closes again nor removes the file again.
        lxw_workbook *b = book;
        book = nullptr;
        sheet = nullptr;
        return b ? workbook_close(b) : LXW_NO_ERROR;
    }
};

Workbook::Workbook() : d(new Impl) {}

Workbook::~Workbook()
{
    // A book still open means save never ran; closing it writes the file, which is then removed.
    if (d->book) {
        d->close();
        QFile::remove(d->path);
    }
}

QString Workbook::errorText() const { return d->error; }
void Workbook::setError(const QString &text) { d->error = text; }

bool Workbook::open(const QString &path)
{
    if (d->book) {
        setError(QStringLiteral("the workbook is already open"));
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    // The library's own temporary files go beside the workbook, not into a
    // system folder that may live in memory.
    const QByteArray tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options options = {};
    // Constant-memory mode flushes each row once a later row starts, which is why checkCell
    // refuses earlier rows.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    d->book = workbook_new_opt(name.constData(), &options);
    d->sheet = d->book ? workbook_add_worksheet(d->book, nullptr) : nullptr;
    d->path = path;
    d->row = 0;
    // If workbook_new_opt failed, book is null and close does nothing. In either case, whatever
    // the path now holds is removed.
    if (!d->sheet) {
        d->close();
        QFile::remove(path);
        setError(QStringLiteral("cannot create the workbook"));
        return false;
    }
    return true;
}

bool Workbook::checkCell(int row, int column)
{
    if (!d->sheet) {
        setError(QStringLiteral("the workbook is not open"));
        return false;
    }
    // The limits are counts, so the last valid index is one below each.
    if (row < 0 || column < 0 || row >= int(LXW_ROW_MAX) || column >= int(LXW_COL_MAX)) {
        setError(QStringLiteral("cell outside the sheet"));
        return false;
    }
    // The current row itself passes, so its cells may come in any order; only an earlier row is
    // refused.
    if (row < d->row) {
        setError(QStringLiteral("a row before the one being written"));
        return false;
    }
    return true;
}

bool Workbook::writeString(int row, int column, const QString &text)
{
    if (!checkCell(row, column))
        return false;
    if (text.size() > kCellTextMax) {
        setError(QStringLiteral("text longer than a cell holds"));
        return false;
    }
    // An empty text leaves the cell blank and does not advance the current row.
    if (text.isEmpty())
        return true;
    d->row = row;
    const lxw_error err =
        worksheet_write_string(d->sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), nullptr);
    if (err != LXW_NO_ERROR) {
        setError(QString::fromUtf8(lxw_strerror(err)));
        return false;
    }
    return true;
}

bool Workbook::writeNumber(int row, int column, double value)
{
    if (!checkCell(row, column))
        return false;
    d->row = row;
    const lxw_error err = worksheet_write_number(d->sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr);
    if (err != LXW_NO_ERROR) {
        setError(QString::fromUtf8(lxw_strerror(err)));
        return false;
    }
    return true;
}

bool Workbook::writeCell(int row, int column, const QString &text)
{
    double v = 0;
    // Example: "12.50" is written as the number 12.5; "0012" and "1e5" are written as text.
    return isPlainNumber(text, &v) ? writeNumber(row, column, v) : writeString(row, column, text);
}

bool Workbook::save()
{
    if (!d->book) {
        setError(QStringLiteral("the workbook is not open"));
        return false;
    }
    // Closing the library's workbook is what writes the file; if that fails, the partly written
    // file is removed.
    const lxw_error err = d->close();
    if (err != LXW_NO_ERROR) {
        setError(QString::fromUtf8(lxw_strerror(err)));
        QFile::remove(d->path);
        return false;
    }
    return true;
}

} // namespace xlsx
