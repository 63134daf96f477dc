#include "platform/XlsxWriter.h"

#include <QFile>
#include <vector>
#include <xlsxwriter.h>

namespace xlsx {

namespace {
// The longest text a spreadsheet cell holds.
constexpr int kCellTextMax = 32767;
// Digits a spreadsheet keeps of a number; a longer one (an ID card number) stays text.
constexpr int kNumberDigitsMax = 15;

// Whether a spreadsheet would take the text for a number when it is typed into a
// cell: a plain decimal (an optional minus, digits, an optional point and digits)
// without a leading zero and of at most 15 significant digits. A post code
// "030001", "1e5" or " 12" stays text, as typed.
bool isNumberLike(const char *s, qsizetype n)
{
    qsizetype i = 0;
    if (i < n && s[i] == '-')
        ++i;
    const qsizetype intStart = i;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        ++i;
    const qsizetype intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && s[intStart] == '0'))
        return false;
    if (i < n && s[i] == '.') {
        const qsizetype fracStart = ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == fracStart)
            return false;
    }
    if (i != n)
        return false;
    int significant = 0;
    bool started = false;
    for (qsizetype k = intStart; k < n; ++k) {
        if (s[k] == '.')
            continue;
        started = started || s[k] != '0';
        if (started)
            ++significant;
    }
    return significant <= kNumberDigitsMax;
}
} // namespace

QString columnLetters(int column)
{
    QString letters;
    // Bijective base 26: there is no zero digit, so Z is followed by AA.
    while (column > 0) {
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
    while (i < address.size() && address.at(i).isLetter() && address.at(i).unicode() < 128) {
        col = col * 26 + (address.at(i).toUpper().unicode() - 'A' + 1);
        if (col > LXW_COL_MAX)
            return false;
        ++i;
    }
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
    if (r < 1)
        return false;
    if (row)
        *row = int(r - 1);
    if (column)
        *column = int(col - 1);
    return true;
}

struct Workbook::Impl {
    // The texts live one after another in one buffer, each ending in a NUL for
    // the library: a list of many thousand rows costs no allocation per cell.
    struct Cell {
        int row;
        int column;
        qsizetype offset;
        qsizetype size;
    };
    std::vector<Cell> cells;
    QByteArray texts;
    QString error;
};

Workbook::Workbook() : d(new Impl) {}
Workbook::~Workbook() = default;

QString Workbook::errorText() const { return d->error; }
int Workbook::cellCount() const { return int(d->cells.size()); }
void Workbook::setError(const QString &text) { d->error = text; }

bool Workbook::writeString(int row, int column, const QString &text)
{
    if (row < 0 || column < 0 || row >= int(LXW_ROW_MAX) || column >= int(LXW_COL_MAX)) {
        setError(QStringLiteral("cell outside the sheet"));
        return false;
    }
    if (text.size() > kCellTextMax) {
        setError(QStringLiteral("text longer than a cell holds"));
        return false;
    }
    const QByteArray utf8 = text.toUtf8();
    d->cells.push_back({row, column, d->texts.size(), utf8.size()});
    d->texts.append(utf8);
    d->texts.append('\0');
    return true;
}

bool Workbook::writeString(const QString &address, const QString &text)
{
    int row = 0, column = 0;
    if (!parseAddress(address, &row, &column)) {
        setError(QStringLiteral("bad cell address: ") + address);
        return false;
    }
    return writeString(row, column, text);
}

bool Workbook::save(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook *wb = workbook_new(name.constData());
    if (!wb) {
        setError(QStringLiteral("cannot create the workbook"));
        QFile::remove(path);
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_error err = ws ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    for (const auto &c : d->cells) {
        if (err != LXW_NO_ERROR)
            break;
        if (c.size == 0)
            continue; // an empty cell is simply not written
        const char *text = d->texts.constData() + c.offset;
        if (isNumberLike(text, c.size))
            err = worksheet_write_number(ws, lxw_row_t(c.row), lxw_col_t(c.column),
                                         QByteArray::fromRawData(text, c.size).toDouble(), nullptr);
        else
            err = worksheet_write_string(ws, lxw_row_t(c.row), lxw_col_t(c.column), text, nullptr);
    }
    const lxw_error closeErr = workbook_close(wb); // frees wb whatever happened
    if (err == LXW_NO_ERROR)
        err = closeErr;
    if (err != LXW_NO_ERROR) {
        setError(QString::fromUtf8(lxw_strerror(err)));
        QFile::remove(path);
        return false;
    }
    return true;
}

} // namespace xlsx
