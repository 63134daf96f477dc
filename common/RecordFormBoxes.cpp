// The record window's boxes: their binding to the list, the table that builds
// them, and the steps that read the record's key, delete and save it.
#include "common/RecordForm.h"

#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/RecordBoxes.h"
#include "common/RecordQuestions.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/TextGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

// ---------------------------------------------------------------- bound inputs

QWidget *RecordForm::FindBoxes() const
{
    return m_findBoxes;
}

QWidget *RecordForm::RecordBoxes() const
{
    return m_recordBoxes;
}

QPushButton *RecordForm::CmdButton(int index) const
{
    return index >= 0 && index < 11 ? m_buttons[index] : nullptr;
}

void RecordForm::BindInput(QWidget *box, int column, BoundFormat format)
{
    if (!box)
        return;
    if (!box->property("Tag").isValid())
        boundinputs::setTag(box, QStringLiteral("1"));
    // What the box holds now is its design text, shown while the list has no record.
    m_bindings.push_back({box, column, format, QString(), boundinputs::boxText(box), true});
}

void RecordForm::SetLockExtras(const QList<QWidget *> &controls)
{
    m_lockExtras.clear();
    for (QWidget *w : controls)
        m_lockExtras << w;
}

void RecordForm::attachList()
{
    for (auto &b : m_bindings)
        b.active = true;
    if (rsList)
        rsList->setChangeListener([this] { onListChanged(); });
    showCurrentRecord();
}

void RecordForm::onListChanged()
{
    if (m_suppressRefresh == 0)
        showCurrentRecord();
}

void RecordForm::showCurrentRecord()
{
    bool current = false;
    try {
        current = listOpen() && !rsList->BOF() && !rsList->EOF_();
    } catch (const std::exception &) {
        current = false;
    }
    for (auto &b : m_bindings) {
        if (!b.active || !b.box)
            continue;
        QString text = b.design;
        if (current) {
            try {
                const QVariant v = rsList->value(b.column);
                if (qobject_cast<QCheckBox *>(b.box.data()))
                    text = (v.isValid() && !v.isNull() && v.toBool()) ? QStringLiteral("1") : QStringLiteral("0");
                else
                    text = boundinputs::formatValue(v, rsList->fieldType(b.column), b.format);
            } catch (const std::exception &) {
                text.clear(); // a column the query does not have shows nothing
            }
            if (text.isEmpty() && qobject_cast<QCheckBox *>(b.box.data()))
                text = QStringLiteral("0");
        }
        boundinputs::setBoxText(b.box, text);
        // The box shows a stored record: a pick made for another names nothing.
        if (auto *c = qobject_cast<QComboBox *>(b.box.data()))
            ForgetPick(c);
        b.shown = boundinputs::boxText(b.box);
    }
}

void RecordForm::RefreshInputs()
{
    showCurrentRecord();
}

void RecordForm::UnbindInputs()
{
    for (auto &b : m_bindings)
        b.active = false;
}

void RecordForm::RebindInputs()
{
    attachList();
}

bool RecordForm::InputsBound() const
{
    for (const auto &b : m_bindings)
        if (b.box && !b.active)
            return false;
    return true;
}

bool RecordForm::InputsChanged() const
{
    for (const auto &b : m_bindings)
        if (b.active && b.box && boundinputs::boxText(b.box) != b.shown)
            return true;
    return false;
}

bool RecordForm::InputShowsStored(const QWidget *box) const
{
    if (!HasCurrentRecord())
        return false;
    for (const auto &b : m_bindings)
        if (b.box == box)
            return b.active && boundinputs::boxText(b.box) == b.shown;
    return false;
}

std::optional<QVariant> RecordForm::ChangedAmount(const QWidget *box, const QString &column, EmptyAmount empty) const
{
    const QString text = boundinputs::boxText(box);
    if (empty != EmptyAmount::Null && text.trimmed().isEmpty())
        return empty == EmptyAmount::Zero ? std::optional<QVariant>(0) : std::nullopt;
    // The box shows the amount to the cent; the column may hold more decimals.
    if (InputShowsStored(box))
        return std::nullopt;
    return boundinputs::parseText(text, db::FieldType::Money, BoundFormat::Money, column);
}

int RecordForm::BoundEditMode() const
{
    if (!listOpen())
        return 0;
    const int mode = rsList->EditMode();
    if (mode != db::Recordset::EditNone)
        return mode;
    return InputsChanged() ? db::Recordset::EditInProgress : db::Recordset::EditNone;
}

void RecordForm::PrepareInputsForAdd()
{
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (boundinputs::tag(w) != QLatin1String("1") || !boundinputs::isTextOrCombo(w))
            continue;
        boundinputs::setLocked(w, false);
        for (auto &b : m_bindings)
            if (b.box == w)
                b.active = false; // no longer shows the current record
        boundinputs::setBoxText(w, QString());
    }
    for (const auto &w : m_lockExtras)
        if (w)
            w->setEnabled(true);
    m_inputsLocked = false;
}

void RecordForm::WriteInputsToRecord()
{
    // The windows that save field by field never write through their inputs.
    if (!m_cfg.savesThroughBinding)
        return;
    if (!listOpen())
        throw db::DbError(db::DbError::NotOpen, QStringLiteral("记录集没有打开。"));
    // Every value is converted first, so that a text that does not fit writes nothing.
    std::vector<std::pair<int, QVariant>> values;
    for (const auto &b : m_bindings) {
        if (!b.active || !b.box)
            continue;
        const QString text = boundinputs::boxText(b.box);
        if (text == b.shown)
            continue; // unchanged: the stored value stays exactly as it is
        if (qobject_cast<QCheckBox *>(b.box.data())) {
            values.emplace_back(b.column, QVariant(text == QLatin1String("1")));
            continue;
        }
        values.emplace_back(b.column, boundinputs::parseText(text, rsList->fieldType(b.column), b.format,
                                                             rsList->fieldName(b.column)));
    }
    ++m_suppressRefresh; // the boxes keep what was typed until the row is stored
    try {
        for (const auto &v : values)
            rsList->setValue(v.first, v.second);
    } catch (...) {
        --m_suppressRefresh;
        throw;
    }
    --m_suppressRefresh;
}

void RecordForm::BeginBoundAdd(QWidget *focusBox)
{
    LockInputs(false);
    if (focusBox)
        focusBox->setFocus();
    if (rsList->RecordCount() >= 1) {
        if (rsList->EditMode() != db::Recordset::EditNone)
            varSavedBookmark = QString();
        else
            keepPlace();
    }
    rsList->AddNew();
    SetButtonsState();
}

void RecordForm::SaveThroughBinding()
{
    // Converting or storing may fail: the window then stays in its adding or
    // editing state with what was typed.
    WriteInputsToRecord();
    if (rsList->EditMode() != db::Recordset::EditNone)
        rsList->Update();
    rsList->Close();
    RefillList();
    ApplySavedBookmark();
    LockInputs(true);
    SetButtonsState();
}

void RecordForm::BoundUndo()
{
    if (BoundEditMode() != db::Recordset::EditNone) {
        Step([&] { HFlexGridRoom->unbind(); });
        Step([&] {
            if (rsList->EditMode() != db::Recordset::EditNone)
                rsList->CancelUpdate();
        });
        Step([&] {
            rsList->Close();
            RefillList();
        });
        Step([&] {
            if (HasSavedBookmark() && rsList->RecordCount() > 1)
                ApplySavedBookmark();
        });
    } else {
        Step([&] { RefreshInputs(); });
    }
    Step([&] { SetButtonsState(); });
    Step([&] { LockInputs(true); });
}

// ---------------------------------------------------------------- the table of boxes

FormGrid RecordForm::BuildBoxes(QWidget *frame, int columns, const QList<int> &widths, const QList<RecordBox> &boxes)
{
    std::vector<QWidget *> made;
    for (const RecordBox &b : boxes) {
        QWidget *w = b.member.make(b.kind, frame, b.name, b.caption, b.tip);
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && !b.entries.isEmpty()) {
            combo->addItems(b.entries);
            // The entry the design text names is current (the keys step on from
            // there); with none, no entry is.
            combo->setCurrentIndex(combo->findText(b.text));
        }
        if (!b.entries.isEmpty() || !b.text.isEmpty())
            boundinputs::setBoxText(w, b.text);
        made.push_back(w);
    }

    FormGrid grid(frame, columns);
    grid.setWidths(widths);
    std::vector<std::pair<int, QWidget *>> tabs;
    std::vector<std::pair<int, size_t>> bound;
    QList<QWidget *> extras;
    for (size_t i = 0; i < made.size(); ++i) {
        const RecordBox &b = boxes.at(int(i));
        QWidget *w = made[i];
        // Check boxes and buttons carry their caption themselves and, tagged
        // "1", are enabled while adding or editing rather than locked.
        const bool ownCaption = b.kind == BoxKind::Check || b.kind == BoxKind::Button;
        if (b.place.row == GridPlace::kNoPlace)
            w->setVisible(false);
        else
            grid.add(b.place.row, b.place.column,
                     {ownCaption ? QString() : b.caption, w, b.place.rowSpan, b.place.columnSpan,
                      b.captionName});
        if (b.tab > 0)
            tabs.emplace_back(b.tab, w);
        if (b.tag)
            boundinputs::setTag(w, *b.tag);
        if (b.field != kNoField)
            bound.emplace_back(b.field, i);
        const bool lockTag = b.tag ? *b.tag == QLatin1String("1") : b.field != kNoField;
        if (ownCaption && lockTag)
            extras << w;
        if (b.validate)
            ui::installValidate(w, b.validateWhileLocked ? b.validate : StandAsideWhenLocked(w, b.validate));
        if (b.keyPress)
            ui::installKeyPress(w, b.keyPressWhileLocked ? b.keyPress : StandAsideWhenLocked(w, b.keyPress));
    }
    // Bound by field position, as the list's columns stand.
    std::stable_sort(bound.begin(), bound.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &f : bound) {
        const BoxKind kind = boxes.at(int(f.second)).kind;
        const BoundFormat format = kind == BoxKind::Money ? BoundFormat::Money
            : kind == BoxKind::Date                       ? BoundFormat::Date
            : kind == BoxKind::Time                       ? BoundFormat::Time
            : kind == BoxKind::Rate                       ? BoundFormat::Rate
                                                          : BoundFormat::Text;
        BindInput(made[f.second], f.first, format);
    }
    if (!extras.isEmpty()) {
        for (const auto &w : m_lockExtras)
            if (w && !extras.contains(w))
                extras.prepend(w);
        SetLockExtras(extras);
    }
    std::stable_sort(tabs.begin(), tabs.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<QWidget *> chain;
    for (const auto &t : tabs)
        chain << t.second;
    if (chain.size() > 1)
        SetTabChain(chain);
    return grid;
}

// ---------------------------------------------------------------- key, delete, save

qint64 RecordForm::CurrentKey() const
{
    const QString none = QStringLiteral("没有当前记录。");
    if (!listOpen() || rsList->BOF() || rsList->EOF_())
        throw db::DbError(db::DbError::NoCurrentRecord, none);
    bool ok = false;
    const qint64 key = rsList->value(m_cfg.keyField).toLongLong(&ok);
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
                        DeleteRow(m_cfg.table, m_cfg.keyField, key);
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

bool RecordForm::StoreRow(bool adding, const ColumnValues &values, const QString &goneText)
{
    return StoreRow(adding, m_cfg.table, m_cfg.keyField, [this] { return CurrentKey(); }, values, goneText);
}
