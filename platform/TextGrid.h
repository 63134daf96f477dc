#pragma once
#include <QElapsedTimer>
#include <QStringList>
#include <QTableView>
#include <QVector>

namespace db { class Recordset; }

namespace ui {

class TextGridModel;

// Read-only list grid holding text cells. Row 0 is the header row with the
// field names, drawn as the first row of the table; data rows follow from row 1.
// Cells written by the program change only what the grid shows.
class TextGrid : public QTableView {
    Q_OBJECT
public:
    explicit TextGrid(QWidget *parent = nullptr);
    ~TextGrid() override;

    // Takes the field names and shares the recordset's rows; the grid keeps
    // them after the recordset closes or changes.
    void bindRecordset(const db::Recordset &rs);
    // Detaches from the data source; the rows shown stay until the next bind.
    void unbind() {}
    void setData(const QStringList &headers, const QVector<QStringList> &rows);

    // How a column shows the cells that come from the bound rows: made from
    // the stored value whenever a cell is read (shown, sorted, located,
    // printed, exported), so a long list keeps no text per cell. A cell the
    // program writes shows what was written. Holds until the next bind,
    // setData or Clear.
    enum class ColumnRule {
        AsStored,
        RowNumber,  // the row's place when the rule is set (1, 2, ...), kept with its row when sorted
        YesNo,      // 否 for False or 0, 是 for anything else
        DateNumber, // a date as its number yyyymmdd (20050528); other text as it is
        LongDate,   // a date in the long form (2005年5月28日); other text as it is
    };
    void setColumnRule(int col, ColumnRule rule);

    int Rows() const; // including the header row; never below 1
    int Cols() const;
    void setRows(int rows); // adds empty rows or drops the last ones
    void setCols(int cols);
    // Empties every cell, the header row included; the numbers of rows and columns stay.
    void Clear();

    // Row and column out of range throw std::out_of_range.
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);

    // A width narrower than one character of the grid's font hides the column;
    // its cells stay readable. A column shown is at least as wide as its header
    // text (colWidthTwips keeps the width as set).
    void setColWidthTwips(int col, double twips);
    double colWidthTwips(int col) const;

    // The least height the grid asks of its layout shows the header row and
    // this many data rows whole, a horizontal scroll bar below them (0: Qt's
    // own least height). It follows the grid's font. A minimum height set on
    // the grid itself goes before it.
    void setLeastRows(int rows);
    int leastRows() const { return m_leastRows; }
    // The height that shows the header row and `rows` data rows whole, with the
    // grid's frame and a horizontal scroll bar.
    int heightForRows(int rows) const;
    QSize minimumSizeHint() const override;

    // Current cell; row 0 is the header row.
    int Row() const;
    void setRow(int row);
    int Col() const;
    void setCol(int col);
    QString text() const; // text of the current cell
    // The row under the mouse pointer at the last click: 0 for the header row,
    // 1 for the first data row; -1 before any click.
    int MouseRow() const { return m_mouseRow; }

    // Sorts the data rows on the current column: numbers as numbers first, then
    // text, digits and Latin letters before Chinese characters and Chinese by
    // pinyin; descending is the exact mirror. Equal keys keep their order.
    // Each distinct value of the column is made into its text and ranked once:
    // a long list holds far fewer values than rows.
    void sortGeneric(bool descending);

    // A key typed into the list goes to the next row whose cell in the
    // current column starts with what was typed (letters in either case),
    // keys typed in quick succession making one text; where no row starts
    // with it, the list stays. Only data rows are looked at, and a key
    // costs next to nothing at any length of list.
    void keyboardSearch(const QString &search) override;

signals:
    // A click on a data cell makes it current; a click on a header cell
    // selects its column and makes row 1 current. Then Click follows.
    void Click();
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void changeEvent(QEvent *e) override;
    void updateGeometries() override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void setCurrentCell(int row, int col);
    void afterReset();
    void updateRowHeight();
    void applyColWidth(int col);
    int headerTextWidth(int col) const;
    void syncHeaderRow();
    void headerPressed(int col);
    void checkCell(int row, int col) const;

    TextGridModel *m_model;
    // Row 0 stays in view while the data rows scroll: it is drawn by this
    // strip above the viewport and hidden in the grid itself.
    QTableView *m_headerRow;
    QVector<double> m_colTwips; // as set; negative = never set
    int m_headerPressCol = -1;
    int m_mouseRow = -1;
    int m_leastRows = 0;
    QString m_typed; // what keys typed into the list have made so far
    QElapsedTimer m_typedAt;
};

} // namespace ui
