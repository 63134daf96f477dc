// The record window's save and delete: the record's key, the values the
// boxes' rows give, the one save sequence of the field-by-field windows and
// the delete by key.
#include "common/RecordForm.h"

#include "common/InputChecks.h"
#include "common/ListEntry.h"
#include "common/Mdl.h"
#include "common/RecordQuestions.h"
#include "platform/DbError.h"

#include <QCheckBox>
#include <QLineEdit>

qint64 RecordForm::CurrentKey() const
{
    const QString none = QStringLiteral("没有当前记录。");
    if (!listOpen() || rsList->BOF() || rsList->EOF_())
        throw db::DbError(db::DbError::NoCurrentRecord, none);
    bool ok = false;
    // A list whose rows are written by a key it does not show (a rowid) holds
    // that key beside its fields.
    const qint64 key = (m_cfg.writes.extraKeyColumn ? rsList->rowKey() : rsList->value(writeKey())).toLongLong(&ok);
    if (!ok)
        throw db::DbError(db::DbError::NoCurrentRecord, none);
    return key;
}

void RecordForm::DeleteCurrentRecord(bool confirmed, const DeleteStep &step)
{
    if (confirmed) {
        qint64 key = 0;
        const bool byList = step.remove == RemoveRow::ListRow;
        const bool releaseFirst = step.releaseListFirst && !byList; // the list's own row needs the list
        bool deleted = byList || Step([&] { key = CurrentKey(); });
        // The rows let go of, taken back once the row is gone.
        std::unique_ptr<db::Recordset> released;
        if (deleted && releaseFirst)
            Step([&] {
                released = std::move(rsList);
                ReleaseList();
            });
        WrittenRow gone;
        if (deleted) {
            deleted = Step([&] {
                gone = noteWrite(key, true, [&] {
                    switch (step.remove) {
                    case RemoveRow::ByKey:
                        DeleteRow(m_cfg.table, writeKey(), key);
                        break;
                    case RemoveRow::ListRow:
                        rsList->Delete();
                        break;
                    case RemoveRow::Own:
                        step.removeOwn(key);
                        break;
                    }
                });
            });
        }
        if (deleted || releaseFirst)
            Step([&] {
                if (deleted && !byList) {
                    if (released)
                        rsList = std::move(released);
                    if (followRow(gone))
                        return;
                }
                ReleaseList();
                RefillList();
            });
    }
    Step([&] { SetButtonsState(); });
}

bool RecordForm::CollectForSave(const std::function<void()> &collect)
{
    try {
        collect();
        return true;
    } catch (const SaveRefusal &r) {
        ShowRefusal(r);
    } catch (const std::exception &e) {
        ReportError(e, m_cfg.buttonErrors.text);
    }
    return false;
}

// ---------------------------------------------------------------- the boxes' values

namespace {

QVariant boxValue(BoxKind kind, const QString &text, const QString &column)
{
    using boundinputs::parseText;
    switch (kind) {
    case BoxKind::Money:
        return parseText(text, db::FieldType::Money, BoundFormat::Money, column);
    case BoxKind::Date:
        return parseText(text, db::FieldType::Date, BoundFormat::Date, column);
    case BoxKind::Time:
        return parseText(text, db::FieldType::Time, BoundFormat::Time, column);
    case BoxKind::Rate:
        return parseText(text, db::FieldType::Real, BoundFormat::Rate, column);
    case BoxKind::Check:
        return text == QLatin1String("1") ? 1 : 0;
    default:
        return text;
    }
}

} // namespace

void RecordForm::noteHeldIds()
{
    for (auto &s : m_saves)
        if (s.save.as == SaveAs::Id)
            s.heldAtEdit = strEditMode == QLatin1String("edit") && s.save.held ? HeldNumber(*s.save.held)
                                                                                : std::nullopt;
}

ColumnValues RecordForm::BoxValues(bool adding) const
{
    ColumnValues v;
    for (const auto &s : m_saves) {
        if (!s.box)
            continue;
        const QString column = s.save.column.isEmpty() ? s.listColumn : s.save.column;
        const QString text = boundinputs::boxText(s.box);
        if (s.save.as == SaveAs::Id) {
            // Looked up on every save, a name that names nobody refused. On
            // edit the number is written only where it differs from the one
            // stored: a box whose text stays may still name another row after
            // another box changed (a case of the same title under another
            // client), and an unchanged one must not put back a number another
            // desk wrote meanwhile.
            const qint64 id = s.save.id();
            if (!adding && s.heldAtEdit == id)
                continue;
            v << qMakePair(column, QVariant(id));
            continue;
        }
        // A box left as shown leaves its column as stored: to the last decimal
        // of an amount, the second of a time, without a blank the save would add.
        if (!adding && InputShowsStored(s.box))
            continue;
        const WhenEmpty empty = adding ? s.save.emptyOnAdd : s.save.emptyOnEdit;
        if (empty == WhenEmpty::Default) {
            if (adding && text.isEmpty())
                continue;
        } else if (empty != WhenEmpty::AsTyped && text.trimmed().isEmpty()) {
            if (empty == WhenEmpty::Keep)
                continue;
            const QVariant none = empty == WhenEmpty::Zero ? QVariant(0) : QVariant();
            v << qMakePair(column, none);
            if (!s.save.ymdColumn.isEmpty())
                v << qMakePair(s.save.ymdColumn, none);
            continue;
        }
        QVariant value;
        switch (s.save.as) {
        case SaveAs::TextWithBlank:
            value = WithOneBlank(text);
            break;
        case SaveAs::TextWithBlankOnAdd:
            value = adding ? WithOneBlank(text) : TrimBlanks(text);
            break;
        default:
            value = boxValue(s.kind, text, column);
            break;
        }
        v << qMakePair(column, value);
        if (!s.save.ymdColumn.isEmpty())
            v << qMakePair(s.save.ymdColumn,
                           value.isNull() ? QVariant() : QVariant(qlonglong(mdl::DateToYmd(text))));
    }
    return v;
}

// ---------------------------------------------------------------- the save

bool RecordForm::StoreRow(bool adding, const QString &table, const QString &keyColumn,
                          const std::function<qint64()> &editedKey, const ColumnValues &values,
                          const QString &goneText)
{
    m_stored.reset();
    try {
        const qint64 edited = adding ? 0 : editedKey();
        qint64 key = edited;
        const WrittenRow written = noteWrite(edited, false, [&] {
            if (adding)
                key = InsertRow(table, keyColumn, values);
            else
                UpdateRow(table, keyColumn, edited, values, goneText);
        });
        if (table.compare(m_cfg.table, Qt::CaseInsensitive) == 0
            && keyColumn.compare(m_cfg.keyField, Qt::CaseInsensitive) == 0 && !m_cfg.writes.extraKeyColumn) {
            m_stored = written;
            m_stored->key = key;
        }
        return true;
    } catch (const std::exception &e) {
        // Said with its description, also where the window's errors show only their number.
        const ErrorText text = m_cfg.buttonErrors.text == ErrorText::Number ? ErrorText::NumberBlankDescription
                                                                            : m_cfg.buttonErrors.text;
        ReportError(e, text);
        return false;
    }
}

void RecordForm::KeepTypedAfterDecline(const QList<QWidget *> &typedBoxes, bool toSavedBookmark)
{
    QList<QPair<QPointer<QWidget>, QString>> typed;
    for (QWidget *box : typedBoxes)
        typed << qMakePair(QPointer<QWidget>(box), boundinputs::boxText(box));
    if (toSavedBookmark)
        Step([&] { ApplySavedBookmark(); });
    Step([&] { SetButtonsState(); });
    Step([&] { LockInputs(true); });
    for (const auto &t : typed)
        if (t.first)
            boundinputs::setBoxText(t.first, t.second);
}

void RecordForm::SaveByRows(const SaveSteps &steps)
{
    const bool adding = strEditMode == QLatin1String("add");
    const bool editing = strEditMode == QLatin1String("edit");
    // Every box is checked and converted before the question; a refusal or a
    // value that does not convert writes nothing and leaves what was typed.
    ColumnValues values;
    if (!CollectForSave([&] {
            if (steps.check)
                steps.check();
            if (!steps.convertAfterQuestion) {
                values = BoxValues(adding);
                if (steps.more)
                    steps.more(values, adding);
            }
        }))
        return;
    if (steps.beforeQuestion)
        Step([&] { steps.beforeQuestion(); });
    if ((steps.ask && !steps.ask()) || (!adding && !editing)) {
        if (steps.declined)
            steps.declined();
        else
            KeepTypedAfterDecline({});
        return;
    }
    if (steps.convertAfterQuestion && !CollectForSave([&] {
            values = BoxValues(adding);
            if (steps.more)
                steps.more(values, adding);
        }))
        return;
    // Nothing changed on edit: nothing is written, the row stays as stored
    // (a row deleted meanwhile is still said).
    const std::function<qint64()> key = steps.editedKey ? steps.editedKey : [this] { return CurrentKey(); };
    if (!StoreRow(adding, m_cfg.table, writeKey(), key, values, steps.goneText))
        return;
    if (steps.stored)
        steps.stored(adding);
    ShowListAfterSave(steps.where);
}
