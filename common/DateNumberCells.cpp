#include "common/DateNumberCells.h"

#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/Recordset.h"
#include "platform/TextGrid.h"

void WriteDateNumbers(ui::TextGrid *grid, const db::Recordset *rs, const QList<int> &columns)
{
    const int rows = grid->Rows();
    const bool stored = rs && rs->isOpen() && rs->rowCount() == rows - 1;
    for (int c : columns) {
        if (c >= grid->Cols())
            continue;
        // A column is written as one change: a list of thousands of rows
        // would otherwise be announced to the grid cell by cell.
        QStringList texts;
        texts.reserve(rows - 1);
        for (int r = 1; r < rows; ++r) {
            const QVariant v = stored && c < rs->fieldCount() ? rs->cell(r - 1, c) : QVariant();
            if (v.typeId() == QMetaType::QDate) {
                texts << (v.toDate().isValid() ? QString::number(mdl::DateToYmd(v.toDate())) : grid->TextMatrix(r, c));
                continue;
            }
            // A value that is no stored date: as the grid shows it.
            const QString t = grid->TextMatrix(r, c);
            texts << (!t.isEmpty() && dates::parseDate(t) ? QString::number(mdl::DateToYmd(t)) : t);
        }
        grid->setColumnTexts(c, texts);
    }
}
