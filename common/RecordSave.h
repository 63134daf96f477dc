#pragma once
#include "common/RecordErrors.h"
#include "common/RowWrite.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace record {

class BoxBinding;
class RecordList;
struct WrittenRow;

// What the save and delete ask of their window: a step under its button
// policy, the buttons set from the list, the inputs locked or unlocked.
class SaveHost {
public:
    virtual bool step(const std::function<void()> &fn) = 0;
    virtual void setButtonsFromList() = 0;
    virtual void lockBoxes(bool locked) = 0;
    virtual ErrorText buttonErrorText() const = 0;

protected:
    ~SaveHost() = default;
};

// Where the list stands after a stored save: on the record 修改 last started
// on, or on its first record.
enum class AfterSave { BackToRecord, FirstRecord };

// The save of a window, one sequence for all: the window's own checks (check,
// throwing SaveRefusal) and every box's value, then beforeQuestion, the
// question (ask; none: no question), one INSERT or UPDATE into the window's
// table, stored (a number file, a picker closed) and the list. A 否 runs
// declined (default: the typed texts are dropped and the record is shown).
struct SaveSteps {
    std::function<void()> check;
    // Columns the window computes from several boxes (an expiry from a
    // term), added to the boxes' values; adding tells add from edit.
    std::function<void(ColumnValues &values, bool adding)> more;
    std::function<void()> beforeQuestion;
    std::function<bool()> ask;
    std::function<void()> declined;
    std::function<void(bool adding)> stored;
    QString goneText;
    // The key of the edited row; default: the list's current record's.
    std::function<qint64()> editedKey;
    AfterSave where = AfterSave::BackToRecord;
    // The boxes' values are converted after the question (the window's own
    // checks still come first): a value that does not convert is reported
    // after the user said yes.
    bool convertAfterQuestion = false;
};

// How 删除 removes the record's row.
enum class RemoveRow {
    ByKey, // DELETE FROM the window's table WHERE its key = the record's
    Own,   // DeleteStep::removeOwn(key): the window's own statements (a cascade)
};
struct DeleteStep {
    RemoveRow remove = RemoveRow::ByKey;
    std::function<void(qint64 key)> removeOwn;
    // The list is read again whether or not the delete went through;
    // otherwise only after a delete that went through.
    bool readListEvenIfKept = false;
};

// The save and delete sequences of a record window, over its list and boxes.
class RecordSave {
public:
    RecordSave(RecordList &list, BoxBinding &boxes, SaveHost &host, const QString &table);

    // The save of the record as the window stands: being added or edited
    // (browsing: nothing is written, as after a 否).
    enum class State { Browsing, Adding, Editing };
    void save(const SaveSteps &steps, State state);
    // 删除 after the user's answer: on yes the record's row goes and the list
    // shows what is stored; on either answer the buttons are set.
    void remove(bool confirmed, const DeleteStep &step);
    // 否 to the save question: nothing is written and the texts of typedBoxes
    // stay in view, locked. Underneath, the boxes of an add follow the list
    // again (back on the record 修改 last started on, with toSavedPlace), so
    // 修改 and 删除 act on the record on display and no typed value of the add
    // can be saved over it.
    void keepTypedAfterDecline(const QList<QWidget *> &typedBoxes, bool toSavedPlace);

private:
    // Runs collect, which checks and converts the values of a save: a
    // SaveRefusal it throws is shown, another error reported under the
    // button policy's text; true when the values are ready.
    bool collect(const std::function<void()> &collect);
    // The write: values inserted as a new row (adding) or written over the
    // row whose key editedKey gives (goneText when the row is gone). A
    // failure, of the key included, is shown with its number and description;
    // nothing is stored and the window stays adding or editing.
    std::optional<WrittenRow> store(bool adding, const std::function<qint64()> &editedKey, const ColumnValues &values,
                                    const QString &goneText);
    // The list read again (or its one row refreshed) and back on the record
    // 修改 last started on, the buttons set, the inputs locked.
    void showListAfterSave(const std::optional<WrittenRow> &written, AfterSave where);

    RecordList &m_list;
    BoxBinding &m_boxes;
    SaveHost &m_host;
    QString m_table;
};

} // namespace record
