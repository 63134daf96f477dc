#pragma once
#include "common/FormGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

/*
 * The table of boxes of a record window: each box once, with everything the
 * window needs to know of it. RecordForm::BuildBoxes makes the boxes from the
 * table, lays them out in one FormGrid, binds them to their fields, gives them
 * their tags, tips, tab order and checks, and sets the window's members.
 *
 *     BuildBoxes(RecordBoxes(), 3, {3, 2, 4}, {
 *         // member, name, kind, caption, field, {row, column, rowSpan, columnSpan}, tab, tip
 *         {&TxtBookName, "TxtBookName", BoxKind::Line, "书名", 1, {0, 0}, 1, "必填项目"},
 *         {&TxtPrice, "TxtPrice", BoxKind::Money, "定价", 4, {3, 1}, 5},
 *         {&TxtMemo, "TxtMemo", BoxKind::Memo, "", 8, {0, 2, 4}, 9, "备注"},
 *     });
 *
 * The rows are made in the order of the table, which is also the order in
 * which Tab leaves the chain's last box for the next control made.
 */

// What a box is, and how a bound one shows its field.
enum class BoxKind {
    Line,  // one-line text box
    Date,  // one-line box; a bound one shows its field as yyyy-M-d
    Money, // one-line box; a bound one shows its field as "￥"#,##0.00
    Time,  // one-line box; a bound one shows its field as hh:mm
    Combo, // editable pick list (MakeCombo)
    Check, // check box; the caption is its own text
    Memo,  // box of several lines, its scroll bar always shown
    Rate,  // one-line box; a bound one shows its field as 0.00 (a rate in percent)
    Button, // push button in the frame's grid ("文件定位"); the caption is its own text; never bound
};

// The window's member that receives the box; its type must fit the kind.
class BoxMember {
public:
    BoxMember(QLineEdit **line) : m_line(line) {}
    BoxMember(QComboBox **combo) : m_combo(combo) {}
    BoxMember(QCheckBox **check) : m_check(check) {}
    BoxMember(QPlainTextEdit **memo) : m_memo(memo) {}
    BoxMember(QPushButton **button) : m_button(button) {}
    // Makes the control of kind in parent, sets the member and returns it.
    QWidget *make(BoxKind kind, QWidget *parent, const QString &name, const QString &caption, const QString &tip) const;

private:
    QLineEdit **m_line = nullptr;
    QComboBox **m_combo = nullptr;
    QCheckBox **m_check = nullptr;
    QPlainTextEdit **m_memo = nullptr;
    QPushButton **m_button = nullptr;
};

// A box's cell in the form grid; row kNoPlace: the box is hidden (a key box).
struct GridPlace {
    static constexpr int kNoPlace = -1;
    int row = kNoPlace;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

// A box that shows no field of the record (a search box, a box a check fills).
constexpr int kNoField = -1;

struct RecordBox {
    BoxMember member;
    QString name;          // objectName, the control's name
    BoxKind kind = BoxKind::Line;
    QString caption;       // beside the box (a check box's own text); empty: none
    int field = kNoField;  // position of the bound field in the window's list
    GridPlace place;
    int tab = 0;           // position in the frame's tab chain, from 1; 0: not in it
    QString tip;
    // The lock tag: nullopt gives "1" to a bound box and none to another.
    // A check box or button tagged "1" is enabled only while the record is added or edited.
    std::optional<QString> tag;
    // The box's Validate check; it stands aside while the box is locked
    // (the window browses) unless validateWhileLocked.
    std::function<void(bool &cancel)> validate;
    bool validateWhileLocked = false;
    // The box's KeyPress filter (a money box's digits); stands aside while locked.
    std::function<void(int &keyAscii)> keyPress;
    // objectName of the caption; empty: "Lbl" + the box's name.
    QString captionName;
    // A pick list's fixed entries, and the text the box shows before any
    // record (its design text; no entry is picked). The entry equal to the
    // design text is the list's current one, where the arrow keys start;
    // with none equal, no entry is current.
    QStringList entries;
    QString text;
    // The KeyPress filter runs while the box is locked as well: a locked box
    // still takes the focus and the keys, and refuses them with its message.
    bool keyPressWhileLocked = false;
};
