/*
 * Rewrites chosen date columns of a text grid as yyyymmdd numbers, reading each cell's stored date
 * from the recordset when its rows line up with the grid's, else parsing the date text the cell
 * already shows.
 */
#include "common/DateNumberCells.h"

#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/Recordset.h"
#include "platform/TextGrid.h"

void WriteDateNumbers(ui::TextGrid *grid, const db::Recordset *rs, const QList<int> &columns)
{
    const int rows = grid->Rows();
    // Grid row 0 is the header, so stored values are used only when the counts match: a grid of 11
    // rows needs 10 records.
    const bool stored = rs && rs->isOpen() && rs->rowCount() == rows - 1;
    for (int r = 1; r < rows; ++r) {
        for (int c : columns) {
            if (c >= grid->Cols())
                continue;
            const QVariant v = stored && c < rs->fieldCount() ? rs->cell(r - 1, c) : QVariant();
            if (v.typeId() == QMetaType::QDate) {
                if (v.toDate().isValid())
                    grid->setTextMatrix(r, c, QString::number(mdl::DateToYmd(v.toDate())));
                // A stored date that is invalid leaves the cell as shown and skips the text parse.
                continue;
            }
            // A value that is no stored date: as the grid shows it.
            const QString t = grid->TextMatrix(r, c);
            if (!t.isEmpty() && dates::parseDate(t))
                grid->setTextMatrix(r, c, QString::number(mdl::DateToYmd(t)));
        }
    }
}
