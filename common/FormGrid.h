#pragma once
#include <QList>
#include <QString>
#include <utility>

class QGridLayout;
class QLabel;
class QWidget;

/*
 * FormGrid: the one way a record window's boxes are laid out.
 *
 * The frame is a grid of columns; each column is a caption and its box side by
 * side, so the boxes of one column line up under each other. Qt's layout
 * gives the boxes the room the frame has, so they grow with the window
 * (RecordForm scrolls the frame when the window is too small for it).
 *
 * A window never places its boxes by hand: each box row's at(row, column,
 * rowSpan, columnSpan) (common/RecordBoxes.h) says where it sits, and
 * RecordForm::BuildBoxes makes the FormGrid of the frame, sets the columns'
 * relative widths and adds each cell through the calls below, in the rows'
 * order. A box of several lines spanning rows (a remarks box) takes the
 * height of the rows it spans. Captions are made by MakeCaption (named "Lbl"
 * + the box's name, the box as buddy) unless the row names its own. Tab
 * follows the rows (BuildBoxes chains them); a window gives a chain of its
 * own (SetTabChain) only where its order is another. BuildBoxes returns the
 * grid for what the rows cannot say, such as a row that takes the spare
 * height.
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
