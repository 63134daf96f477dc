#pragma once
#include <QList>
#include <QPair>
#include <QString>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The small controls the windows build their frames from. Each carries its
// name as objectName, so that tests and tools find it.

// The characters a one-line box holds: far more than anyone types, so a pasted
// text or a long stored one is kept whole instead of being cut at Qt's 32,767.
// A paste that would go past it is cut there, and the user is told.
constexpr int kOneLineLimit = 100000;

QLineEdit *MakeLine(QWidget *parent, const QString &name, const QString &tip = QString());
// Editable; typed text stays as typed: no completion, and Enter adds no entry to
// the list. Its line holds kOneLineLimit characters, as MakeLine's.
QComboBox *MakeCombo(QWidget *parent, const QString &name, const QString &tip = QString());
// A box of several lines that Tab leaves, as it leaves the other boxes.
QPlainTextEdit *MakeMemo(QWidget *parent, const QString &name);
QCheckBox *MakeCheck(QWidget *parent, const QString &name, const QString &caption);
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption);
QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text);
// The label of buddy, named "Lbl" followed by the buddy's name.
QLabel *MakeCaption(QWidget *parent, const QString &text, QWidget *buddy);

// A label and its box side by side: the label at (row, column), the box right of it.
void AddLabelled(QGridLayout *grid, int row, int column, QLabel *label, QWidget *box);
// Boxes with their captions (MakeCaption) row by row, perRow pairs to a row,
// from firstRow on.
void AddCaptionedRows(QGridLayout *grid, int perRow, const QList<QPair<QString, QWidget *>> &boxes,
                      int firstRow = 0);

// Tab moves through the controls in this order.
void SetTabChain(const QList<QWidget *> &order);

// Places w at a design position given in twips.
void PlaceTwips(QWidget *w, double left, double top, double width, double height);
