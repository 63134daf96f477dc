#include "common/MoneyTotal.h"

#include "platform/Dates.h"
#include "platform/Recordset.h"
#include "platform/RowBlock.h"
#include "platform/TextGrid.h"

#include <cmath>

namespace {

constexpr int kDecimals = 4;
// Far beyond any amount a money column holds, and far from the 128-bit edge.
constexpr int kMaxWholeDigits = 24;

// The amount of a plain decimal text ("-1234.5") in ten-thousandths, read digit
// by digit so that no floating-point step rounds it. False for any other form.
bool parsePlain(const QString &text, __int128 *units)
{
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    __int128 v = 0;
    int whole = 0, frac = 0;
    bool roundUp = false;
    for (; i < n && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        if (++whole > kMaxWholeDigits)
            return false;
        v = v * 10 + (text.at(i).unicode() - '0');
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        for (++i; i < n && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
            const int d = text.at(i).unicode() - '0';
            if (frac < kDecimals)
                v = v * 10 + d;
            else if (frac == kDecimals)
                roundUp = d >= 5; // half away from zero, as the columns are read back
            ++frac;
        }
    }
    if (i != n || whole + frac == 0)
        return false;
    for (; frac < kDecimals; ++frac)
        v *= 10;
    if (roundUp)
        ++v;
    *units = negative ? -v : v;
    return true;
}

} // namespace

void MoneyTotal::add(const QString &amountText)
{
    const QString t = amountText.trimmed();
    if (t.isEmpty())
        return;
    __int128 units = 0;
    if (parsePlain(t, &units)) {
        m_units += units;
        return;
    }
    // Other number forms ("1e3") are read as the engine would.
    if (!dates::isNumeric(t))
        return;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok)
        addDouble(v);
}

void MoneyTotal::addDouble(double v)
{
    if (!std::isfinite(v))
        return;
    // Whole amounts, most fees, are exact as they are.
    if (v == std::trunc(v) && std::fabs(v) < 9e14) {
        m_units += __int128(std::llround(v)) * 10000;
        return;
    }
    // An amount in ten-thousandths, as the money columns keep them, is the
    // nearest number to k / 10000 for one k; below 2^30 no other decimal of at
    // most four places lies that near, so the text the list shows reads k.
    if (std::fabs(v) < 1073741824.0) {
        const long long k = std::llround(v * 10000.0);
        if (double(k) / 10000.0 == v) {
            m_units += k;
            return;
        }
    }
    // Otherwise the amount the list shows for it: v * 10000 in floating point
    // would miss the last cents of large amounts (9999999999999.99).
    __int128 units = 0;
    if (parsePlain(dates::plainDecimal(v, kDecimals), &units))
        m_units += units;
}

void MoneyTotal::add(const QVariant &stored)
{
    if (!stored.isValid() || stored.isNull())
        return;
    switch (stored.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        addDouble(stored.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        addWhole(stored.toLongLong());
        return;
    default:
        add(stored.toString());
    }
}

QString MoneyTotal::text() const
{
    const bool negative = m_units < 0;
    unsigned __int128 u = negative ? static_cast<unsigned __int128>(-(m_units + 1)) + 1
                                   : static_cast<unsigned __int128>(m_units);
    const int frac = int(u % 10000);
    u /= 10000;
    QString whole;
    do {
        whole.prepend(QChar(char16_t('0' + int(u % 10))));
        u /= 10;
    } while (u > 0);
    QString s = whole;
    if (frac != 0) {
        QString f = QStringLiteral("%1").arg(frac, kDecimals, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return negative ? QLatin1Char('-') + s : s;
}

MoneyTotal MoneyTotal::ofUnits(__int128 tenThousandths)
{
    MoneyTotal total;
    total.m_units = tenThousandths;
    return total;
}

MoneyTotal MoneyTotal::ofColumn(const ui::TextGrid &grid, int column, const db::Recordset *rows)
{
    MoneyTotal total;
    if (column < 0 || column >= grid.Cols())
        return total;
    const bool stored = rows && rows->isOpen() && rows->rowCount() == grid.Rows() - 1 && column < rows->fieldCount();
    const int gridRows = grid.Rows();
    if (!stored) {
        for (int r = 1; r < gridRows; ++r)
            total.add(grid.TextMatrix(r, column));
        return total;
    }
    // The stored numbers straight from the rows read: a list of many thousand
    // amounts is summed without a value object per cell.
    const auto block = rows->rowBlock();
    const std::vector<int> &blockRows = rows->blockRows();
    for (int r = 0; r + 1 < gridRows; ++r) {
        const int b = blockRows[size_t(r)];
        if (block->isReal(b, column))
            total.addDouble(block->real(b, column));
        else if (block->isInteger(b, column))
            total.addWhole(block->integer(b, column));
        else if (!block->isNull(b, column))
            total.add(block->value(b, column));
    }
    return total;
}
