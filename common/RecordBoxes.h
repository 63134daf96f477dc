#pragma once
#include "common/FormGrid.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

/*
 * The table of boxes of a record window: each box once, one row that says
 * only what differs from the default, by name. RecordForm::BuildBoxes makes
 * the boxes from the rows, lays them out in one FormGrid, binds them to the
 * list's columns by name, gives them their tags, tips and checks, chains them
 * for Tab in the rows' order and sets the window's members.
 *
 *     BuildBoxes(RecordBoxes(), 3, {3, 2, 4}, {
 *         Box(&TxtBookName, "TxtBookName").caption("书名").column("书名").at(0, 0).tip("必填项目"),
 *         Box(&TxtPrice, "TxtPrice").money().caption("定价").column("定价").at(3, 1),
 *         Box(&TxtMemo, "TxtMemo").column("备注").at(0, 2, 4).tip("备注"),
 *     });
 *
 * The member's type gives the box's kind (QLineEdit: a line, QComboBox: an
 * editable pick list, QCheckBox, QPlainTextEdit: a memo, QPushButton: a button
 * among the boxes); a line box may show a date, an amount, a time or a rate.
 * What belongs to one kind only is offered by that kind's rows alone: money()
 * on a combo box, or entries() on a line box, does not compile.
 *
 * Tab follows the rows; a window gives a chain of its own (SetTabChain) only
 * where its order is another. A row without at() is a hidden key box; a
 * shownOnly() box shows a value the record only carries (the client's contact
 * in a contract): the base locks it for good and empties it on 添加. How a
 * saved box is written is its row's too: saves(), savesWithBlank(),
 * savesWithBlankOnAdd(), savesId(), into(), ymd() and whenEmpty() below.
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

// The window's member that receives the box.
class BoxMember {
public:
    BoxMember() = default;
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

// How a save writes a box into the record's row (the windows that save field
// by field; the bound windows write every changed box as its column's type).
enum class SaveAs {
    Nothing,            // shown only, or written by the window itself
    Value,              // the text as typed; an amount, date, time or rate as its kind reads it; a tick 0/1
    TextWithBlank,      // the text with its trailing blanks replaced by exactly one
    TextWithBlankOnAdd, // so on add; on edit the text without its trailing blanks
    Id,                 // the number the box names (a client, case or staff member), through the shared look-up
};
// What an emptied (or blank) box writes, on add and on edit.
enum class WhenEmpty {
    AsTyped, // what the rule makes of the empty text: "" or " " for a text, Null for a value
    Null,
    Zero,
    Keep,    // nothing: the stored value stays (a new row: the column's default)
    Default, // on add nothing while the box is quite empty (a box of blanks
             // is written as typed): the new row takes the column's default;
             // on edit as typed
};
struct BoxSave {
    SaveAs as = SaveAs::Nothing;
    QString column;    // the table's column; empty: the row's list column
    QString ymdColumn; // a date's yyyymmdd number, written with the date
    WhenEmpty emptyOnAdd = WhenEmpty::AsTyped;
    WhenEmpty emptyOnEdit = WhenEmpty::AsTyped;
    // The number an Id box names; throws SaveRefusal (the window's words) when it names none.
    std::function<qint64()> id;
    // The hidden box that holds the number the record holds. What it holds
    // once 修改 has begun is the stored number: an edit writes the Id only
    // when the box now names another record.
    QLineEdit **held = nullptr;
};

// One row of the table, as BuildBoxes reads it; windows write Box rows.
struct RecordBox {
    BoxMember member;
    QString name;          // objectName, the control's name
    BoxKind kind = BoxKind::Line;
    QString caption;       // beside the box (a check box's own text); empty: none
    QString column;        // the list's column the box shows, by its name; empty: unbound
    GridPlace place;
    QString tip;
    // The lock tag: nullopt gives "1" to a bound box and none to another.
    // A check box or button tagged "1" is enabled only while the record is added or edited.
    std::optional<QString> tag;
    // The box's Validate check; it stands aside while the box is locked
    // (the window browses) unless validateWhileLocked.
    std::function<void(bool &cancel)> validate;
    bool validateWhileLocked = false;
    // The box's KeyPress filter (a money box's digits); stands aside while locked
    // unless keyPressWhileLocked (a locked box still takes the focus and the
    // keys, and refuses them with its message).
    std::function<void(int &keyAscii)> keyPress;
    bool keyPressWhileLocked = false;
    // objectName of the caption; empty: "Lbl" + the box's name.
    QString captionName;
    // A pick list's fixed entries, and the text the box shows before any
    // record (its design text; no entry is picked). The entry equal to the
    // design text is the list's current one, where the arrow keys start;
    // with none equal, no entry is current.
    QStringList entries;
    QString text;
    BoxSave save;
    // Shows a value the record only carries (a joined or computed one): never
    // typed into, locked for good (a tick disabled), emptied by 添加.
    bool shownOnly = false;
};

// The row of one box, built by name: Box(&member, "Name").caption(...).column(...).at(r, c)...
template <class W>
class Box {
    static_assert(std::is_same_v<W, QLineEdit> || std::is_same_v<W, QComboBox> || std::is_same_v<W, QCheckBox>
                      || std::is_same_v<W, QPlainTextEdit> || std::is_same_v<W, QPushButton>,
                  "a box is a line, combo, check, memo or button member");
    static constexpr bool kLine = std::is_same_v<W, QLineEdit>;
    static constexpr bool kCombo = std::is_same_v<W, QComboBox>;
    template <class T>
    static constexpr bool kTextKind =
        std::is_same_v<T, QLineEdit> || std::is_same_v<T, QComboBox> || std::is_same_v<T, QPlainTextEdit>;

public:
    Box(W **member, const QString &name)
    {
        m_row.member = BoxMember(member);
        m_row.name = name;
        m_row.kind = kLine ? BoxKind::Line
            : kCombo       ? BoxKind::Combo
            : std::is_same_v<W, QCheckBox> ? BoxKind::Check
            : std::is_same_v<W, QPlainTextEdit> ? BoxKind::Memo
                                                : BoxKind::Button;
    }

    // Beside the box; a check box's or button's own text.
    Box &caption(const QString &text) { m_row.caption = text; return *this; }
    // The caption's objectName, where it is not "Lbl" + the box's name.
    Box &captionName(const QString &name) { m_row.captionName = name; return *this; }
    // The list's column the box shows, as the list's query names it.
    Box &column(const QString &name) { m_row.column = name; return *this; }
    // The cell in the frame's grid; a row without one is a hidden box.
    Box &at(int row, int col, int rowSpan = 1, int columnSpan = 1)
    {
        m_row.place = {row, col, rowSpan, columnSpan};
        return *this;
    }
    Box &tip(const QString &text) { m_row.tip = text; return *this; }
    // The text the box shows before any record (its design text).
    Box &text(const QString &design) { m_row.text = design; return *this; }
    Box &tag(const QString &text) { m_row.tag = text; return *this; }
    // Shown only: locked for good (a tick disabled), emptied by 添加, tagged
    // "2" unless tag() says otherwise.
    Box &shownOnly() { m_row.shownOnly = true; return *this; }
    // The Validate check; it stands aside while the box is locked.
    Box &validate(std::function<void(bool &)> check)
    {
        m_row.validate = std::move(check);
        return *this;
    }
    // The Validate check, run while the window browses as well.
    Box &validateAlways(std::function<void(bool &)> check)
    {
        validate(std::move(check));
        m_row.validateWhileLocked = true;
        return *this;
    }
    Box &keyPress(std::function<void(int &)> filter)
    {
        m_row.keyPress = std::move(filter);
        return *this;
    }
    Box &keyPressAlways(std::function<void(int &)> filter)
    {
        keyPress(std::move(filter));
        m_row.keyPressWhileLocked = true;
        return *this;
    }

    // A line box that shows a date, an amount, a time or a rate.
    template <class T = W>
    std::enable_if_t<std::is_same_v<T, QLineEdit>, Box &> date() { m_row.kind = BoxKind::Date; return *this; }
    template <class T = W>
    std::enable_if_t<std::is_same_v<T, QLineEdit>, Box &> money() { m_row.kind = BoxKind::Money; return *this; }
    template <class T = W>
    std::enable_if_t<std::is_same_v<T, QLineEdit>, Box &> time() { m_row.kind = BoxKind::Time; return *this; }
    template <class T = W>
    std::enable_if_t<std::is_same_v<T, QLineEdit>, Box &> rate() { m_row.kind = BoxKind::Rate; return *this; }

    // A pick list's fixed entries and its design text.
    template <class T = W>
    std::enable_if_t<std::is_same_v<T, QComboBox>, Box &> entries(const QStringList &list, const QString &design = {})
    {
        m_row.entries = list;
        m_row.text = design;
        return *this;
    }

    // How a save writes the box: saves() the text as typed (an amount, date,
    // time or rate as its kind reads it, a tick as 0/1); savesWithBlank() the
    // text followed by one blank; savesWithBlankOnAdd() so on add and without
    // trailing blanks on edit; savesId() the number of the client, case or
    // staff member the box names into another column, given the hidden box
    // that holds the record's own number (an edit writes it only when the box
    // now names another record). into() writes another column than the one
    // shown, ymd() a date's number beside it, whenEmpty() what an emptied box
    // writes on add and on edit.
    Box &saves() { m_row.save.as = SaveAs::Value; return *this; }
    template <class T = W>
    std::enable_if_t<kTextKind<T>, Box &> savesWithBlank() { m_row.save.as = SaveAs::TextWithBlank; return *this; }
    template <class T = W>
    std::enable_if_t<kTextKind<T>, Box &> savesWithBlankOnAdd()
    {
        m_row.save.as = SaveAs::TextWithBlankOnAdd;
        return *this;
    }
    template <class T = W>
    std::enable_if_t<kTextKind<T>, Box &> savesId(const QString &column, QLineEdit **held, std::function<qint64()> lookUp)
    {
        m_row.save.as = SaveAs::Id;
        m_row.save.column = column;
        m_row.save.held = held;
        m_row.save.id = std::move(lookUp);
        return *this;
    }
    Box &into(const QString &column) { m_row.save.column = column; return *this; }
    template <class T = W>
    std::enable_if_t<std::is_same_v<T, QLineEdit>, Box &> ymd(const QString &column)
    {
        m_row.save.ymdColumn = column;
        return *this;
    }
    Box &whenEmpty(WhenEmpty onAdd, WhenEmpty onEdit)
    {
        m_row.save.emptyOnAdd = onAdd;
        m_row.save.emptyOnEdit = onEdit;
        return *this;
    }
    Box &whenEmpty(WhenEmpty both) { return whenEmpty(both, both); }

    operator RecordBox() const { return m_row; }

private:
    RecordBox m_row;
};
