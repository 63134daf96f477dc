#pragma once
#include <QFile>
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/XlsxWriter.h"

#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QWidget;
namespace ui { class TextGrid; }

// The tests find a window's controls by their names and work them as the user
// does. A control that is missing ends the test program: the window is built wrong.
template <class T>
T *child(const QObject *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("control %s missing", qPrintable(name));
    return c;
}

QLineEdit *line(const QObject *w, const QString &name);
QComboBox *combo(const QObject *w, const QString &name);
QCheckBox *check(const QObject *w, const QString &name);
ui::TextGrid *grid(const QObject *w); // the record list HFlexGridRoom
QString panel(const QObject *w, int n); // status bar panel 1 to 4
void press(const QObject *w, int index); // button CmdButton<index> of the bar
QString mask(const QObject *w);          // the bar's buttons, "t" enabled, "f" not

// The texts of one grid row, or of one column's data rows.
QStringList gridRow(const ui::TextGrid *g, int row);
QStringList gridColumn(const ui::TextGrid *g, int col);
QStringList comboItems(const QComboBox *c);
// The columns of g whose width is not their fraction of the grid's width (in
// whole twips; 0: the column is hidden; below 0: not looked at), one
// "column: width" each; empty when all are.
QString widthFault(const ui::TextGrid *g, const QList<double> &fractions);
// Types text key by key into a box (an editable combo box: its line), Chinese
// included; QTest::keyClicks types ASCII only.
void typeKeys(QWidget *box, const QString &text);
// Clicks into box (an editable combo box: its line) as the user moves there,
// selects what it holds and types text over it; an empty text deletes it.
void typeOver(QWidget *box, const QString &text);
// Types into a box as the user does: the focus moves there (no check of the
// box left runs), its text is selected and typed over (an empty text deletes
// it; "\n" in a memo is Enter), then Tab leaves it unless leave is false.
void typeInto(QWidget *box, const QString &text, bool leave = true);
// Pastes text over what box holds, as the user does: Home, Shift+End, then
// Shift+Insert (a paste the box's key filter does not see).
void pasteOver(QWidget *box, const QString &text);
// Moves the focus to a check box (no check of the box left runs) and
// toggles it with the space bar.
void tickByKey(QWidget *checkBox);
// Leaves box with Tab, as the user does after looking at it; false when its
// check keeps the focus there.
bool leaveBox(QWidget *box);
// Presses the export button of a record window's search frame with a recording
// workbook and no spreadsheet program; returns the cells written.
QMap<QString, QString> exportedCells(QWidget *recordWindow, const QString &tempDir);
// The visible top-level windows of that name.
int visibleWindows(const QString &name);
// The mouse as a desktop works it: desktopClick, desktopDrag and textGesture
// send presses, moves and releases to the window, never straight to a widget,
// so a click that a box's check or a preset is to see goes through them (what
// a press and a release mean is decided as the window gets them,
// platform/MouseGesture.h). A release in a test goes with the pointer: they
// move it (QCursor::setPos) to where they let go, since a release a modal box
// kept from the window is read where the pointer is, on the offscreen
// platform the last setPos.
//
// Clicks target at pos (its middle when pos is null) as the window system
// delivers a click: press and release go to target's window, so a modal box
// that stands over it blocks them, as on a desktop. When the press brings up a
// modal box (a check of the box the focus leaves), the release comes while that
// box stands: the user has let go before answering it.
void desktopClick(QWidget *target, QPoint pos = QPoint());
// Presses target at pos as desktopClick does, moves the pointer to releaseAt
// (global) and lets go there; a modal box the press brings up stands while
// the pointer moves and the button is let go.
void desktopDrag(QWidget *target, QPoint pos, QPoint releaseAt);
// A gesture into a text box (a line, an editable combo box's line, a memo's
// first line) as the window system delivers it: "click" on the second
// character, "drag" over the first four characters, or
// "double" (a double-click) on the second character.
void textGesture(QWidget *box, const QString &gesture);
// Where the box's nth character begins, a pixel in, in the part of it a
// click lands on (clickedPart).
QWidget *clickedPart(QWidget *box);
QPoint textPoint(QWidget *box, int n);
// What a text box (as above) has selected.
QString selectedText(QWidget *box);
// Clicks a header cell of the grid, or double-clicks a data row, as the user does.
void clickHeader(ui::TextGrid *g, int col);
void doubleClickRow(ui::TextGrid *g, int row);
// Types text into w as key presses that carry the characters (Chinese too).
void typeText(QWidget *w, const QString &text);
// Commits text into w as a Chinese input method does: one event for the whole text.
void commitText(QWidget *w, const QString &text);
// Picks entry row of the box as the user does: opens the drop-down and clicks the entry.
void pickEntry(QComboBox *c, int row);
// Shows the window and waits until it is the active one.
bool showActive(QWidget *w);
// Resizes a shown record window and lets its layout follow. Returns what is
// wrong with its arrangement at that size, or "" when nothing is: every bar
// button visible, inside the bar and as wide as its caption needs; the record
// or search frame, the list and the status bar whole, inside the window, one
// under the other without overlapping; the list showing a few rows.
QString arrangementFault(QWidget *recordWindow, const QSize &size);
// Where the named control of window lies, in the window's coordinates.
QRect placeOf(const QWidget *window, const char *name);
// What is wrong with box standing directly right of left (level with it, no
// other control between) and reaching the right edge of its frame, or "".
QString fillsRightOf(const QWidget *window, const char *left, const char *box);
// Deletes what deleteLater left for the event loop.
void processDeletes();
// The shape of the program's override cursor (Qt::WaitCursor while busy), or -1 without one.
int cursorShape();

// Clicks the window's export button CmdOutFile (the workbook written into
// tempDir) and returns the cursor shapes seen while the workbook was handed
// to the spreadsheet program.
QList<int> cursorsWhileExporting(QWidget *w, const QString &tempDir);

// The scripted dialogs, noting the cursor each message is shown under.
class CursorDialogs : public ui::ScriptedDialogs {
public:
    QList<int> cursors;
    ui::Answer message(const QString &text, const QString &title, ui::Buttons b, ui::Icon i) override
    {
        cursors << cursorShape();
        return ScriptedDialogs::message(text, title, b, i);
    }
};

// Answers each real message box as it shows with a mouse click on its button
// `button` (its default button where it has none such), noting first what it
// shows and whether the box and its buttons lie within the screen. onShown,
// when set, sees each box before the click. A box stands a moment before it
// is answered; once no box stands, the window the last one stood over becomes
// the active one again, as the window manager makes it. With byKey set, the
// user answers by Enter on that button, which has the focus, and the mouse
// stays still.
class MessageBoxClicker : public QObject {
public:
    struct Seen {
        QString text;
        bool onScreen = false;
        int buttons = 0;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    explicit MessageBoxClicker(QMessageBox::StandardButton button);

    QList<Seen> seen;
    std::function<void(QMessageBox *)> onShown;
    bool byKey = false;

private:
    void answer();

    QMessageBox::StandardButton m_button;
    QTimer m_timer;
    QPointer<QMessageBox> m_standing; // seen, not yet answered
    QPointer<QMessageBox> m_last;
    QPointer<QWidget> m_below; // the window the boxes stand over
    bool m_reactivate = false; // made active again once no box stands
};

// Keeps every cell an export writes (empty ones too), by its address, as the
// text it was given, without a file or a spreadsheet program.
class RecordingWorkbook : public xlsx::Workbook {
public:
    static inline QMap<QString, QString> cells;
    // The export reserves its file before writing; nothing is written into it
    // here, so the empty file goes when the export is done with the workbook.
    ~RecordingWorkbook() override
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    bool open(const QString &path) override
    {
        m_path = path;
        return true;
    }
    bool writeCell(int row, int column, const QString &text) override
    {
        cells.insert(xlsx::columnLetters(column + 1) + QString::number(row + 1), text);
        return true;
    }
    bool save() override { return true; }

private:
    QString m_path;
};

// Installs d, a dialog double with records of its own, for its lifetime and
// puts the previous provider back.
template <class D>
class InstallDialogs {
public:
    InstallDialogs() : m_prev(&ui::dialogs()) { ui::setDialogs(&d); }
    ~InstallDialogs() { ui::setDialogs(m_prev); }
    InstallDialogs(const InstallDialogs &) = delete;
    InstallDialogs &operator=(const InstallDialogs &) = delete;

    D *operator->() { return &d; }
    D d;

private:
    ui::DialogProvider *m_prev;
};
