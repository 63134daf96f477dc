#pragma once
#include <QString>
#include <QVariant>

namespace db { class Recordset; }
namespace ui { class TextGrid; }

// The total of the amounts a list shows, exact to the ten-thousandth of a yuan
// as the money columns keep them: no rounding in floating point, no wrapping
// whatever the number of rows, and written out in full (no grouping, no
// trailing zeros, never an exponent form). The status panels of the record
// windows show their fee totals through it.
class MoneyTotal {
public:
    // Adds an amount as a list cell shows it ("300", "200.5", "-12.25"); an
    // empty text, or one that is no number, adds nothing.
    void add(const QString &amountText);
    // Adds a stored amount (a number, or text as above); Null adds nothing.
    void add(const QVariant &stored);
    // "500.5", "0", "-12.25".
    QString text() const;

    // A total counted elsewhere in the same ten-thousandths (sums of the database).
    static MoneyTotal ofUnits(__int128 tenThousandths);
    __int128 units() const { return m_units; }

    // The total of one grid column over its data rows (the header row left out).
    // When rows holds exactly the grid's rows, in order, its stored values are
    // summed instead of the texts the grid shows.
    static MoneyTotal ofColumn(const ui::TextGrid &grid, int column, const db::Recordset *rows = nullptr);

private:
    void addDouble(double v);
    void addWhole(qint64 v) { m_units += __int128(v) * 10000; }
    __int128 m_units = 0; // ten-thousandths
};
