#pragma once
#include <QList>
#include <QString>
#include <utility>

class QGridLayout;
class QLabel;
class QWidget;

/*
 * FormGrid: the one way a record window lays out its boxes.
 *
 * The frame is a grid of columns; each column is a caption and its box side by
 * side, so the boxes of one column line up under each other. A window declares
 * which box sits where and how wide the columns are relative to each other;
 * Qt's layout gives the boxes the room the frame has, so they grow with the
 * window (RecordForm scrolls the frame when the window is too small for it).
 *
 *     FormGrid g(RecordBoxes(), 3);          // three columns of caption + box
 *     g.setWidths({3, 2, 2});                // the first column's boxes widest
 *     g.column(0, {{"委托人", CboWTR}, {"案件标题", TxtTitle}});   // down column 0
 *     g.row(4, {{"手机", TxtMtel}, {"Email", TxtEmail, 1, 2}});   // across row 4
 *     g.add(0, 3, {QString(), TxtMemo, 7});  // no caption: the box takes its cell too
 *
 * A box of several lines spanning rows (a remarks box) takes the height of the
 * rows it spans. Captions are made by MakeCaption (named "Lbl" + the box's name, the box as
 * buddy) unless the cell names its own. Reading order is the declaration's
 * geometry; the tab order stays the window's own (SetTabChain).
 */

// A box with its caption, one cell of a FormGrid.
struct FormCell {
    // Cells are written {caption, box[, rowSpan, columnSpan, captionName]}.
    FormCell(QString caption = QString(), QWidget *box = nullptr, int rowSpan = 1, int columnSpan = 1,
             QString captionName = QString())
        : caption(std::move(caption)), box(box), rowSpan(rowSpan), columnSpan(columnSpan),
          captionName(std::move(captionName))
    {
    }

    QString caption;      // empty: no caption; the box takes the caption's place as well
    QWidget *box = nullptr;
    int rowSpan = 1;
    int columnSpan = 1;   // in columns of the grid (each a caption and a box)
    QString captionName;  // objectName of the caption; empty: "Lbl" + the box's name
};

class FormGrid {
public:
    // Sets a grid layout of `columns` columns on frame.
    FormGrid(QWidget *frame, int columns);

    // Relative widths of the columns' boxes, first column first (default: equal).
    // A width of 0 keeps the column's boxes at the width they ask for.
    FormGrid &setWidths(const QList<int> &widths);

    // The cells down one column from firstRow, each below the previous one.
    FormGrid &column(int column, const QList<FormCell> &cells, int firstRow = 0);
    // The cells across one row from firstColumn, each right of the previous one.
    FormGrid &row(int row, const QList<FormCell> &cells, int firstColumn = 0);
    // One cell at (row, column); returns its caption (nullptr without one).
    QLabel *add(int row, int column, const FormCell &cell);

    // Gives row a share of the frame's spare height (a row of remarks boxes);
    // the space below the rows then takes none.
    FormGrid &setRowStretch(int row, int stretch);

    QGridLayout *layout() const { return m_grid; }
    QWidget *frame() const { return m_frame; }

private:
    QWidget *m_frame;
    QGridLayout *m_grid;
    int m_columns;
    int m_rows = 0; // rows used so far; the one below them takes the spare height
    bool m_rowsStretch = false; // a row of the window's takes the spare height instead
};
