#pragma once
#include <QList>

namespace db { class Recordset; }
namespace ui { class TextGrid; }

// The lists that show a date column as its yyyymmdd number (20050528): each
// data row's cell of those columns is rewritten from the value stored in rs
// (the grid's rows are rs's rows in order), or, without one, from the date the
// cell shows. An empty cell, and a cell that holds no date, stays as it is.
void WriteDateNumbers(ui::TextGrid *grid, const db::Recordset *rs, const QList<int> &columns);
