#pragma once
#include <QList>
#include <QString>

class QCheckBox;
class QColor;
class QComboBox;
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
// Editable; typed text stays as typed: no completion, Enter adds no entry to
// the list, and neither Enter nor leaving the box selects the entry of the
// typed text. Only the user's pick in the drop-down (mouse or keys) picks an
// entry. Its line holds kOneLineLimit characters, as MakeLine's.
QComboBox *MakeCombo(QWidget *parent, const QString &name, const QString &tip = QString());
// Box sizes itself to hold that many characters, whatever its entries, as Qt's
// AdjustToMinimumContentsLengthWithIcon with that minimum contents length.
void SizeComboByCharacters(QComboBox *box, int characters);
// The entry the user picked from box's list while the box still shows it, or
// -1: a typed text, even one equal to an entry, names no entry. Typing forgets
// the pick.
int PickedEntry(const QComboBox *box);
// Selects entry index as though the user had picked it (a proposed default);
// -1 selects none.
void PickEntry(QComboBox *box, int index);
// Forgets the pick; the text stays (the box starts showing a stored record).
void ForgetPick(QComboBox *box);
// A box of several lines that Tab leaves, as it leaves the other boxes.
QPlainTextEdit *MakeMemo(QWidget *parent, const QString &name);
QCheckBox *MakeCheck(QWidget *parent, const QString &name, const QString &caption);
QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption);
QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text);
// The label of buddy, named "Lbl" followed by the buddy's name.
QLabel *MakeCaption(QWidget *parent, const QString &text, QWidget *buddy);

// The pick lists of names (clients, staff, courts) grow long: each drops down
// this many entries at a time.
constexpr int kLongListEntries = 20;
// Every combo box of window drops down kLongListEntries entries.
void LengthenLists(QWidget *window);

// Tints the background of a box's text (a text box, a combo box's line).
void SetBoxColor(QWidget *box, const QColor &color);
// Tints the background of a frame and fills it with that colour.
void SetFrameColor(QWidget *frame, const QColor &color);
// Colours the text a box shows (a text box, a combo box's line and button).
void SetTextColor(QWidget *box, const QColor &color);

// Record windows lay their boxes out with FormGrid (common/FormGrid.h).

// Two halves of equal width in frame: the record's boxes at the left
// (FraRecordBoxes) and what stands beside them at the right (FraSide).
struct RecordFrameHalves {
    QWidget *record;
    QWidget *side;
};
RecordFrameHalves SplitRecordFrame(QWidget *frame);

// Tab moves through the controls in this order.
void SetTabChain(const QList<QWidget *> &order);

// Places w at a design position given in twips: only for the small dialogs of a
// fixed size; a record window's boxes follow the window (FormGrid).
void PlaceTwips(QWidget *w, double left, double top, double width, double height);
