/*
 * Runs a record window's save and delete as fixed sequences over its RecordList, BoxBinding and
 * SaveHost. save gathers checked values through collect, asks, writes one row through store, then
 * shows the list again through showListAfterSave. remove writes through the list's noteWrite and
 * then follows the row or refills the list. Errors are caught and reported inside collect and
 * store, so a failed save returns with the window still adding or editing. List and button work
 * goes through SaveHost::step, and remove reads its bool as whether that step went through.
 */
#include "common/RecordSave.h"

#include "common/BoxBinding.h"
#include "common/RecordList.h"
#include "common/RecordQuestions.h"
#include "platform/DbError.h"

#include <QPointer>

namespace record {

RecordSave::RecordSave(RecordList &list, BoxBinding &boxes, SaveHost &host, const QString &table)
    : m_list(list), m_boxes(boxes), m_host(host), m_table(table)
{
}

// ---------------------------------------------------------------- the save

bool RecordSave::collect(const std::function<void()> &collect)
{
    try {
        collect();
        return true;
    } catch (const SaveRefusal &r) {
        ShowRefusal(r);
    } catch (const std::exception &e) {
        // Any other exception, such as a value that RowWrite cannot convert or a column it lacks,
        // is reported under the host's error-text policy; the false result stops the save before
        // the question or the write.
        ReportError(e, m_host.buttonErrorText());
    }
    return false;
}

std::optional<WrittenRow> RecordSave::store(bool adding, const std::function<qint64()> &editedKey,
                                            const ColumnValues &values, const QString &goneText)
{
    try {
        const QString keyColumn = m_list.writeKey();
        // The key is read only when editing, inside the try, so a failure to read it is reported
        // here; an add passes 0 to noteWrite and sets written.key from InsertRow's result below.
        const qint64 edited = adding ? 0 : editedKey();
        qint64 key = edited;
        WrittenRow written = m_list.noteWrite(edited, false, [&] {
            if (adding)
                key = InsertRow(m_table, values);
            else
                try {
                    UpdateRow(m_table, keyColumn, edited, values, goneText);
                } catch (const db::DbError &e) {
                    // A vanished row, which UpdateRow reports as NoCurrentRecord, is first noted
                    // on the list; the rethrow lets the outer catch still report it.
                    if (e.number() == db::DbError::NoCurrentRecord)
                        m_list.noteRowGone();
                    throw;
                }
        });
        written.key = key;
        return written;
    } catch (const std::exception &e) {
        // Said with its description, also where the window's errors show only their number.
        const ErrorText text = m_host.buttonErrorText();
        ReportError(e, text == ErrorText::Number ? ErrorText::NumberBlankDescription : text);
        return std::nullopt;
    }
}

void RecordSave::showListAfterSave(const std::optional<WrittenRow> &written, AfterSave where)
{
    // With no write result, or when the list cannot follow the written row, the list is released
    // and read again from the table; otherwise the refill is skipped.
    if (!written || !m_list.followRow(*written)) {
        m_host.step([&] { m_list.release(); });
        m_host.step([&] { m_list.refill(); });
    }
    // With FirstRecord no move is made after the refill or follow.
    if (where == AfterSave::BackToRecord)
        m_host.step([&] { m_list.backToSavedPlace(); });
    m_host.step([&] { m_host.setButtonsFromList(); });
    m_host.step([&] { m_host.lockBoxes(true); });
}

void RecordSave::keepTypedAfterDecline(const QList<QWidget *> &typedBoxes, bool toSavedPlace)
{
    // Texts are read before the steps because going back to the saved place makes the boxes follow
    // the list again; QPointer skips a box destroyed meanwhile.
    QList<QPair<QPointer<QWidget>, QString>> typed;
    for (QWidget *box : typedBoxes)
        typed << qMakePair(QPointer<QWidget>(box), boundinputs::boxText(box));
    if (toSavedPlace)
        m_host.step([&] { m_list.backToSavedPlace(); });
    m_host.step([&] { m_host.setButtonsFromList(); });
    m_host.step([&] { m_host.lockBoxes(true); });
    for (const auto &t : typed)
        if (t.first)
            boundinputs::setBoxText(t.first, t.second);
}

void RecordSave::save(const SaveSteps &steps, State state)
{
    const bool adding = state == State::Adding;
    // A lambda, so the values can be filled into the same v either before the question or, with
    // convertAfterQuestion, after it.
    const auto values = [&](ColumnValues &v) {
        v = m_boxes.values(adding);
        if (steps.more)
            steps.more(v, adding);
    };
    // Every box is checked and converted before the question; a refusal or a
    // value that does not convert writes nothing and leaves what was typed.
    ColumnValues v;
    if (!collect([&] {
            if (steps.check)
                steps.check();
            if (!steps.convertAfterQuestion)
                values(v);
        }))
        return;
    if (steps.beforeQuestion)
        m_host.step([&] { steps.beforeQuestion(); });
    // ask is still called when set, but browsing always takes the decline path, so nothing is
    // written; without declined an empty box list restores no text and leaves the list where it
    // is.
    if ((steps.ask && !steps.ask()) || state == State::Browsing) {
        if (steps.declined)
            steps.declined();
        else
            keepTypedAfterDecline({}, false);
        return;
    }
    if (steps.convertAfterQuestion && !collect([&] { values(v); }))
        return;
    // An edit with nothing changed gives no values: UpdateRow writes nothing
    // and only looks that the row is still there (a row deleted meanwhile is
    // said), and the list takes no row back.
    const std::function<qint64()> key = steps.editedKey ? steps.editedKey : [this] { return m_list.currentKey(); };
    const std::optional<WrittenRow> written = store(adding, key, v, steps.goneText);
    if (!written)
        return;
    // stored runs only after a successful write and before the list is shown again.
    if (steps.stored)
        steps.stored(adding);
    showListAfterSave(written, steps.where);
}

// ---------------------------------------------------------------- the delete

void RecordSave::remove(bool confirmed, const DeleteStep &step)
{
    if (confirmed) {
        qint64 key = 0;
        // A failed key read skips the delete; deleted then carries whether the delete step went
        // through.
        bool deleted = m_host.step([&] { key = m_list.currentKey(); });
        WrittenRow gone;
        if (deleted) {
            deleted = m_host.step([&] {
                gone = m_list.noteWrite(key, true, [&] {
                    if (step.remove == RemoveRow::Own)
                        step.removeOwn(key);
                    else
                        DeleteRow(m_table, m_list.writeKey(), key);
                });
            });
        }
        // With readListEvenIfKept the list is refilled after a failed delete too, but following
        // the row is tried only when the delete went through.
        if (deleted || step.readListEvenIfKept)
            m_host.step([&] {
                if (deleted && m_list.followRow(gone))
                    return;
                m_list.release();
                m_list.refill();
            });
    }
    // Buttons are set on either answer, even when no step succeeded.
    m_host.step([&] { m_host.setButtonsFromList(); });
}

} // namespace record
