#include "common/BoxBinding.h"

#include "common/FormControls.h"
#include "common/InputChecks.h"
#include "common/ListEntry.h"
#include "common/Mdl.h"
#include "common/RecordErrors.h"
#include "platform/InputEvents.h"
#include "platform/PresetText.h"
#include "platform/Recordset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <algorithm>

namespace record {

namespace {

BoundFormat formatOf(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Money:
        return BoundFormat::Money;
    case BoxKind::Date:
        return BoundFormat::Date;
    case BoxKind::Time:
        return BoundFormat::Time;
    case BoxKind::Rate:
        return BoundFormat::Rate;
    default:
        return BoundFormat::Text;
    }
}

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

// A tick or a button carries its own caption and is enabled or disabled
// where a text box is locked or unlocked.
bool ownCaption(BoxKind kind)
{
    return kind == BoxKind::Check || kind == BoxKind::Button;
}

} // namespace

BoxBinding::BoxBinding(QWidget *window) : m_window(window) {}

// ---------------------------------------------------------------- the rows

FormGrid BoxBinding::build(QWidget *frame, int columns, const QList<int> &widths, const QList<RecordBox> &rows)
{
    std::vector<QWidget *> made;
    for (const RecordBox &b : rows) {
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
    QList<QWidget *> chain;
    for (size_t i = 0; i < made.size(); ++i) {
        const RecordBox &b = rows.at(int(i));
        QWidget *w = made[i];
        if (b.place.row == GridPlace::kNoPlace)
            w->setVisible(false);
        else
            grid.add(b.place.row, b.place.column,
                     {ownCaption(b.kind) ? QString() : b.caption, w, b.place.rowSpan, b.place.columnSpan,
                      b.captionName});
        chain << w;
        const bool bound = !b.column.isEmpty();
        // A bound box is tagged "1" (locked while browsing, emptied by 添加),
        // a shown-only one "2" (locked for good), unless its row says otherwise.
        const std::optional<QString> tag = b.tag ? b.tag
            : b.shownOnly                         ? std::optional<QString>(QStringLiteral("2"))
            : bound                               ? std::optional<QString>(QStringLiteral("1"))
                                                  : std::nullopt;
        if (tag)
            boundinputs::setTag(w, *tag);
        if (bound) {
            // What the box holds now is its design text, shown while the list has no record.
            Binding binding;
            binding.box = w;
            binding.columnName = b.column;
            binding.format = formatOf(b.kind);
            binding.design = boundinputs::boxText(w);
            m_bindings.push_back(binding);
        }
        if (b.save.as != SaveAs::Nothing)
            m_saves.push_back({w, b.kind, b.column, b.save, std::nullopt});
        if (b.shownOnly) {
            m_shownOnly << w;
            if (ownCaption(b.kind))
                w->setEnabled(false);
            else
                boundinputs::setLocked(w, true);
        } else if (ownCaption(b.kind) && tag == QLatin1String("1")) {
            m_lockExtras << w;
        }
        if (b.validate)
            ui::installValidate(w, b.validateWhileLocked ? b.validate : StandAsideWhenLocked(w, b.validate));
        if (b.keyPress)
            ui::installKeyPress(w, b.keyPressWhileLocked ? b.keyPress : StandAsideWhenLocked(w, b.keyPress));
    }
    // Tab goes down the rows as the table gives them (a hidden box is passed over).
    if (chain.size() > 1)
        SetTabChain(chain);
    return grid;
}

// ---------------------------------------------------------------- showing the list

bool BoxBinding::hasCurrent(const db::Recordset *rs)
{
    try {
        return rs && rs->isOpen() && !rs->BOF() && !rs->EOF_();
    } catch (const std::exception &) {
        return false;
    }
}

void BoxBinding::attach(const db::Recordset *rs)
{
    // A list that did not open holds no columns: the boxes show their design texts.
    const bool open = rs && rs->isOpen();
    for (auto &b : m_bindings) {
        b.active = true;
        b.column = open ? rs->fieldIndex(b.columnName) : -1;
        if (open && b.column < 0) {
            const QString what = QStringLiteral("%1: box %2 is bound to column %3, which the list does not hold")
                                     .arg(m_window->objectName(), b.box ? b.box->objectName() : QString(), b.columnName);
            qCritical("%s", qPrintable(what));
            throw UnknownColumn(what.toStdString());
        }
    }
    showCurrent(rs);
}

void BoxBinding::showCurrent(const db::Recordset *rs)
{
    const bool current = hasCurrent(rs);
    m_showingRecord = current;
    for (auto &b : m_bindings) {
        if (!b.active || !b.box)
            continue;
        const bool tick = qobject_cast<QCheckBox *>(b.box.data()) != nullptr;
        QString text = b.design;
        if (current && b.column >= 0) {
            try {
                const QVariant v = rs->value(b.column);
                if (tick)
                    text = (v.isValid() && !v.isNull() && v.toBool()) ? QStringLiteral("1") : QStringLiteral("0");
                else
                    text = boundinputs::formatValue(v, rs->fieldType(b.column), b.format);
            } catch (const std::exception &) {
                text.clear(); // a column the query does not have shows nothing
            }
            if (text.isEmpty() && tick)
                text = QStringLiteral("0");
        }
        boundinputs::setBoxText(b.box, text);
        // The box shows a stored record: a pick made for another names nothing.
        if (auto *c = qobject_cast<QComboBox *>(b.box.data()))
            ForgetPick(c);
        b.shown = boundinputs::boxText(b.box);
    }
}

// ---------------------------------------------------------------- lock and add

void BoxBinding::lock(bool locked)
{
    const QList<QWidget *> all = m_window->findChildren<QWidget *>();
    for (QWidget *w : all)
        if (boundinputs::tag(w) == QLatin1String("1") && boundinputs::isTextOrCombo(w)) {
            boundinputs::setLocked(w, locked);
            ui::forgetPreset(w); // a stored or edited record's text is no proposal
        }
    for (const auto &w : m_lockExtras)
        if (w)
            w->setEnabled(!locked);
    m_locked = locked;
}

void BoxBinding::prepareForAdd()
{
    const QList<QWidget *> all = m_window->findChildren<QWidget *>();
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
    // What a record showed of its client or case waits for the new one's.
    for (const auto &w : m_shownOnly) {
        if (!w)
            continue;
        for (auto &b : m_bindings)
            if (b.box == w)
                b.active = false;
        boundinputs::setBoxText(w, qobject_cast<QCheckBox *>(w.data()) ? QStringLiteral("0") : QString());
    }
    for (const auto &w : m_lockExtras)
        if (w)
            w->setEnabled(true);
    m_locked = false;
}

void BoxBinding::emptyAll()
{
    for (auto &b : m_bindings) {
        if (!b.box)
            continue;
        b.active = false;
        boundinputs::setBoxText(b.box, qobject_cast<QCheckBox *>(b.box.data()) ? QStringLiteral("0") : QString());
    }
}

// ---------------------------------------------------------------- change tracking

bool BoxBinding::bound() const
{
    return std::all_of(m_bindings.begin(), m_bindings.end(), [](const auto &b) { return !b.box || b.active; });
}

bool BoxBinding::changed() const
{
    return std::any_of(m_bindings.begin(), m_bindings.end(),
                       [](const auto &b) { return b.active && b.box && boundinputs::boxText(b.box) != b.shown; });
}

bool BoxBinding::showsStored(const QWidget *box) const
{
    if (!m_showingRecord)
        return false;
    for (const auto &b : m_bindings)
        if (b.box == box)
            return b.active && boundinputs::boxText(b.box) == b.shown;
    return false;
}

QList<QWidget *> BoxBinding::boxes() const
{
    QList<QWidget *> out;
    for (const auto &b : m_bindings)
        if (b.box)
            out << b.box;
    return out;
}

// ---------------------------------------------------------------- what a save writes

QList<QPair<QWidget *, QString>> BoxBinding::savedBoxes() const
{
    QList<QPair<QWidget *, QString>> out;
    for (const auto &s : m_saves)
        if (s.box)
            out << qMakePair(s.box.data(), s.column());
    return out;
}

void BoxBinding::noteHeldIds(bool editing)
{
    for (auto &s : m_saves)
        if (s.save.as == SaveAs::Id)
            s.heldAtEdit = editing && s.save.held ? HeldNumber(*s.save.held) : std::nullopt;
}

ColumnValues BoxBinding::values(bool adding) const
{
    ColumnValues v;
    for (const auto &s : m_saves) {
        if (!s.box)
            continue;
        const QString column = s.column();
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
        if (!adding && showsStored(s.box))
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

} // namespace record
