#pragma once
#include "common/BoundInputs.h"
#include "common/FormGrid.h"
#include "common/RecordBoxes.h"
#include "common/RowWrite.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

namespace db { class Recordset; }

namespace record {

// The record's boxes, made from the window's rows (common/RecordBoxes.h): they
// show the list's current record by their columns' names, are locked and
// unlocked by their tags, are emptied for an add, and give what a save writes
// from what the user changed. The boxes keep no list: the list's rows are
// handed to them each time they are to show a record.
class BoxBinding {
public:
    explicit BoxBinding(QWidget *window);

    // Makes the boxes of frame in the rows' order and lays them out in one
    // FormGrid of `columns` columns of the relative widths given; binds each
    // column() by name, gives tags, tips and checks, chains them for Tab.
    FormGrid build(QWidget *frame, int columns, const QList<int> &widths, const QList<RecordBox> &rows);

    // The list was read anew (rows): every box finds its column (a name the
    // list does not hold throws UnknownColumn) and shows the current record.
    void attach(const db::Recordset *rows);
    // The boxes show the current record of rows, or their design texts without one.
    void showCurrent(const db::Recordset *rows);

    // Locks (or unlocks) the tag "1" text and combo boxes of the window and
    // disables (enables) the tag "1" ticks and buttons.
    void lock(bool locked);
    bool locked() const { return m_locked; }
    // 添加: the tag "1" text and combo boxes unlocked, detached and emptied,
    // the shown-only ones emptied, ticks and buttons enabled.
    void prepareForAdd();
    // 添加 of an empty record: every bound box empty, every tick taken away.
    void emptyAll();

    bool bound() const;      // every box follows the list
    bool changed() const;    // a bound box no longer shows what it was given
    // box shows, unchanged, the value of the list's current record.
    bool showsStored(const QWidget *box) const;
    QList<QWidget *> boxes() const; // the bound boxes, in the rows' order
    // The boxes a save writes, in the rows' order, each with the column it writes.
    QList<QPair<QWidget *, QString>> savedBoxes() const;

    // 修改 has begun (editing) or failed: notes the number each Id box holds
    // now, the stored record's, which a save compares with, or forgets it.
    void noteHeldIds(bool editing);
    // What a save writes (BoxSave): every saved box on add; on edit only the
    // boxes the user changed, and an Id only where it names another record
    // than the one stored. Every Id box is looked up either way. Throws
    // db::DbError for a value that does not convert, naming its column, and
    // the Id look-up's SaveRefusal.
    ColumnValues values(bool adding) const;

private:
    struct Binding {
        QPointer<QWidget> box;
        QString columnName;
        int column = -1; // its position in the list last read; -1: none
        BoundFormat format = BoundFormat::Text;
        QString shown;
        QString design; // the box's text before any record was shown
        bool active = true;
    };
    struct SavedBox {
        QPointer<QWidget> box;
        BoxKind kind;
        QString listColumn;
        BoxSave save;
        // An Id box's record number as 修改 began: the stored one.
        std::optional<qint64> heldAtEdit;
        // The column a save writes: its row's own, or the list's it shows.
        QString column() const { return save.column.isEmpty() ? listColumn : save.column; }
    };
    static bool hasCurrent(const db::Recordset *rows);

    QWidget *m_window;
    std::vector<Binding> m_bindings;
    std::vector<SavedBox> m_saves;
    QList<QPointer<QWidget>> m_lockExtras;   // ticks and buttons enabled while adding or editing
    QList<QPointer<QWidget>> m_shownOnly;    // never typed into, emptied by 添加
    bool m_locked = false; // the boxes are editable until the window's load locks them
    bool m_showingRecord = false; // the boxes were last given a record to show
};

} // namespace record
