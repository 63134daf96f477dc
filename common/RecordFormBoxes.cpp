// The record window's boxes: the table that builds them and their binding to
// the list's columns by name.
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
    // Only indexes 0 to 10 read m_buttons; any other index, such as -1 or 11, yields null and
    // never reaches past the array.
    return index >= 0 && index < 11 ? m_buttons[index] : nullptr;
}

void RecordForm::BindInput(QWidget *box, const QString &column, BoundFormat format)
{
    if (!box)
        return;
    // A box with no Tag yet is tagged "1", which PrepareInputsForAdd takes as the mark of a box to
    // unlock and empty for an add; a tag already set stays as it is.
    if (!box->property("Tag").isValid())
        boundinputs::setTag(box, QStringLiteral("1"));
    // What the box holds now is its design text, shown while the list has no record.
    Binding b;
    b.box = box;
    b.columnName = column;
    b.format = format;
    // The design text is read at bind time, so a box's design text must be set before it is bound,
    // as BuildBoxes does.
    b.design = boundinputs::boxText(box);
    m_bindings.push_back(b);
}

void RecordForm::findBoundColumns()
{
    // A list that did not open holds no columns: the boxes show their design texts.
    const bool open = listOpen();
    for (auto &b : m_bindings) {
        // On a closed list every binding gets -1, which showCurrentRecord treats as "show the
        // design text".
        b.column = open ? rsList->fieldIndex(b.columnName) : -1;
        // The first unknown column stops the loop with a logged UnknownColumn; bindings before it
        // keep their new indexes, and those after it keep their old ones.
        if (open && b.column < 0) {
            const QString what = QStringLiteral("%1: box %2 is bound to column %3, which the list does not hold")
                                     .arg(objectName(), b.box ? b.box->objectName() : QString(), b.columnName);
            qCritical("%s", qPrintable(what));
            throw UnknownColumn(what.toStdString());
        }
    }
}

void RecordForm::SetLockExtras(const QList<QWidget *> &controls)
{
    m_lockExtras.clear();
    for (QWidget *w : controls)
        m_lockExtras << w;
}

void RecordForm::attachList()
{
    // Columns are resolved before anything else, so a throw here leaves the bindings' active flags
    // and the list's listener untouched.
    findBoundColumns();
    for (auto &b : m_bindings)
        b.active = true;
    if (rsList)
        rsList->setChangeListener([this] { onListChanged(); });
    showCurrentRecord();
}

void RecordForm::onListChanged()
{
    showCurrentRecord();
}

void RecordForm::showCurrentRecord()
{
    bool current = false;
    try {
        // A recordset that throws while its position is read counts as standing on no record.
        current = listOpen() && !rsList->BOF() && !rsList->EOF_();
    } catch (const std::exception &) {
        current = false;
    }
    for (auto &b : m_bindings) {
        if (!b.active || !b.box)
            continue;
        // Each box starts from its design text and keeps it unless the list stands on a record and
        // its column was found.
        QString text = b.design;
        if (current && b.column >= 0) {
            try {
                const QVariant v = rsList->value(b.column);
                // A check box shows "1" only for a valid, non-null value that converts to true:
                // NULL gives "0", as does 0.
                if (qobject_cast<QCheckBox *>(b.box.data()))
                    text = (v.isValid() && !v.isNull() && v.toBool()) ? QStringLiteral("1") : QStringLiteral("0");
                else
                    text = boundinputs::formatValue(v, rsList->fieldType(b.column), b.format);
            } catch (const std::exception &) {
                text.clear(); // a column the query does not have shows nothing
            }
            // A check box never shows empty text from a record: a failed read also gives "0".
            if (text.isEmpty() && qobject_cast<QCheckBox *>(b.box.data()))
                text = QStringLiteral("0");
        }
        boundinputs::setBoxText(b.box, text);
        // The box shows a stored record: a pick made for another names nothing.
        if (auto *c = qobject_cast<QComboBox *>(b.box.data()))
            ForgetPick(c);
        // shown is read back from the box rather than taken from text, so that InputsChanged and
        // InputShowsStored compare against what the box actually holds.
        b.shown = boundinputs::boxText(b.box);
    }
}

void RecordForm::RefreshInputs()
{
    showCurrentRecord();
}

void RecordForm::UnbindInputs()
{
    // Inactive bindings are skipped by showCurrentRecord, so the boxes keep what was typed while
    // the list moves.
    for (auto &b : m_bindings)
        b.active = false;
}

void RecordForm::RebindInputs()
{
    attachList();
}

bool RecordForm::InputsBound() const
{
    // A binding whose box has been destroyed does not count; any live box that is not active makes
    // this false.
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

QList<QWidget *> RecordForm::BoundBoxes() const
{
    QList<QWidget *> boxes;
    for (const auto &b : m_bindings)
        if (b.box)
            boxes << b.box;
    return boxes;
}

bool RecordForm::InputShowsStored(const QWidget *box) const
{
    // This is false without a current record, for a box with no binding, and for a bound box that
    // is inactive.
    if (!HasCurrentRecord())
        return false;
    for (const auto &b : m_bindings)
        if (b.box == box)
            return b.active && boundinputs::boxText(b.box) == b.shown;
    return false;
}

void RecordForm::PrepareInputsForAdd()
{
    // All child widgets are walked, not only bound boxes: any text or combo box tagged "1" is
    // unlocked and emptied.
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (boundinputs::tag(w) != QLatin1String("1") || !boundinputs::isTextOrCombo(w))
            continue;
        boundinputs::setLocked(w, false);
        for (auto &b : m_bindings)
            if (b.box == w)
                b.active = false; // no longer shows the current record
        boundinputs::setBoxText(w, QString());
        // An emptied box names no entry picked for the record shown before.
        if (auto *c = qobject_cast<QComboBox *>(w))
            ForgetPick(c);
    }
    // The lock extras (check boxes and buttons kept by BuildBoxes) are enabled for typing the new
    // record.
    for (const auto &w : m_lockExtras)
        if (w)
            w->setEnabled(true);
    m_inputsLocked = false;
}

void RecordForm::AddEmptyRecord(QWidget *focusBox)
{
    // The place is kept only when the list holds at least one record to come back to.
    if (listOpen() && rsList->RecordCount() >= 1)
        keepPlace();
    PrepareInputsForAdd();
    for (auto &b : m_bindings) {
        if (!b.box)
            continue;
        // Bound boxes that PrepareInputsForAdd passed over, such as check boxes, are also detached
        // and cleared here; a check box gets "0" instead of empty text.
        b.active = false;
        boundinputs::setBoxText(b.box, qobject_cast<QCheckBox *>(b.box.data()) ? QStringLiteral("0") : QString());
    }
    if (focusBox)
        focusBox->setFocus();
    SetButtons(MaskEditing());
    // The mode is set last, after the buttons have been set for editing.
    strEditMode = QStringLiteral("add");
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
        // A box with neither entries nor text keeps whatever text make gave it.
        if (!b.entries.isEmpty() || !b.text.isEmpty())
            boundinputs::setBoxText(w, b.text);
        made.push_back(w);
    }

    FormGrid grid(frame, columns);
    grid.setWidths(widths);
    QList<QWidget *> chain;
    QList<QWidget *> extras;
    for (size_t i = 0; i < made.size(); ++i) {
        const RecordBox &b = boxes.at(int(i));
        QWidget *w = made[i];
        // Check boxes and buttons carry their caption themselves and, tagged
        // "1", are enabled while adding or editing rather than locked.
        const bool ownCaption = b.kind == BoxKind::Check || b.kind == BoxKind::Button;
        // A box with no place is hidden but is still bound, saved and kept in the tab chain.
        if (b.place.row == GridPlace::kNoPlace)
            w->setVisible(false);
        else
            grid.add(b.place.row, b.place.column,
                     {ownCaption ? QString() : b.caption, w, b.place.rowSpan, b.place.columnSpan,
                      b.captionName});
        chain << w;
        if (b.tag)
            boundinputs::setTag(w, *b.tag);
        const bool bound = !b.column.isEmpty();
        if (bound) {
            // Money, Date, Time and Rate boxes get their own format; every other kind is bound as
            // plain text.
            const BoundFormat format = b.kind == BoxKind::Money ? BoundFormat::Money
                : b.kind == BoxKind::Date                       ? BoundFormat::Date
                : b.kind == BoxKind::Time                       ? BoundFormat::Time
                : b.kind == BoxKind::Rate                       ? BoundFormat::Rate
                                                                : BoundFormat::Text;
            BindInput(w, b.column, format);
        }
        if (b.save.as != SaveAs::Nothing)
            m_saves.push_back({w, b.kind, b.column, b.save, std::nullopt});
        // An explicit tag decides; without one, being bound does. For example, an untagged check
        // box with a column joins extras, while one tagged "0" does not.
        const bool lockTag = b.tag ? *b.tag == QLatin1String("1") : bound;
        if (ownCaption && lockTag)
            extras << w;
        if (b.validate)
            ui::installValidate(w, b.validateWhileLocked ? b.validate : StandAsideWhenLocked(w, b.validate));
        if (b.keyPress)
            ui::installKeyPress(w, b.keyPressWhileLocked ? b.keyPress : StandAsideWhenLocked(w, b.keyPress));
    }
    if (!extras.isEmpty()) {
        // Extras kept from earlier calls are put in front, so that SetLockExtras, which replaces
        // the whole list, does not drop them.
        for (const auto &w : m_lockExtras)
            if (w && !extras.contains(w))
                extras.prepend(w);
        SetLockExtras(extras);
    }
    // Tab goes down the rows as the table gives them (a hidden box is passed over).
    if (chain.size() > 1)
        SetTabChain(chain);
    return grid;
}
