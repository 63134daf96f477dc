#include "platform/PresetText.h"
#include "platform/BoxText.h"
#include "platform/MouseGesture.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <utility>

namespace ui {

namespace {

const char *const kPresetProperty = "presetText";
const char *const kFilterName = "presetTextFilter";

void selectAllOf(QWidget *box)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->selectAll();
    else if (auto *c = qobject_cast<QComboBox *>(box); c && c->lineEdit())
        c->lineEdit()->selectAll();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->selectAll();
    else if (auto *t = qobject_cast<QTextEdit *>(box))
        t->selectAll();
}

void deselect(QWidget *box)
{
    auto clear = [](auto *edit) {
        QTextCursor c = edit->textCursor();
        c.clearSelection();
        edit->setTextCursor(c);
    };
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->deselect();
    else if (auto *c = qobject_cast<QComboBox *>(box); c && c->lineEdit())
        c->lineEdit()->deselect();
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        clear(p);
    else if (auto *t = qobject_cast<QTextEdit *>(box))
        clear(t);
}

// The widget a click into the box's text lands on.
QWidget *clickTarget(QWidget *box)
{
    if (auto *c = qobject_cast<QComboBox *>(box))
        return c->lineEdit();
    if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        return p->viewport();
    if (auto *t = qobject_cast<QTextEdit *>(box))
        return t->viewport();
    return box;
}

// One per box. The first click into the box while it shows its preset selects
// the preset whole, whether the click brings the focus or the box has it
// already (the window's own focus after 添加 or at opening). What a click is,
// the gesture says (MouseGesture.h): a first press dragged over part of the
// text selects that part, and a double-click selects a word, as in any box. A
// later click is an ordinary one; the focus entering the box anew (Tab, a
// click) makes the next click a first one again.
class PresetFilter : public QObject {
public:
    explicit PresetFilter(QWidget *box) : QObject(box), m_box(box)
    {
        setObjectName(QLatin1String(kFilterName));
        box->installEventFilter(this);
        if (QWidget *t = clickTarget(box); t && t != box)
            t->installEventFilter(this);
        // What the user types is the user's: the box is an ordinary one from then on.
        QLineEdit *line = qobject_cast<QLineEdit *>(box);
        if (auto *c = qobject_cast<QComboBox *>(box))
            line = c->lineEdit();
        if (line)
            connect(line, &QLineEdit::textEdited, this, [box] { forgetPreset(box); });
    }

    static PresetFilter *of(const QWidget *box)
    {
        return static_cast<PresetFilter *>(
            box->findChild<QObject *>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly));
    }

    // A preset given anew: the next click into the box is a first one.
    void expectFirstClick() { m_clicked = false; }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (obj == m_box) {
                // The focus coming back with its window or from a drop-down is
                // no entering of the box.
                const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    m_clicked = false;
                if (holdsPreset(m_box))
                    selectAllOf(m_box);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (obj != clickTarget(m_box))
                break;
            m_selectOnRelease = false; // a new gesture
            if (e->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton
                || m_clicked || !holdsPreset(m_box))
                break;
            m_clicked = true;
            // The press puts the caret where it lands and a drag selects from
            // there, never moving the selected preset; only a click ends in the whole.
            deselect(m_box);
            m_selectOnRelease = true;
            break;
        case QEvent::KeyPress:
            // A memo box has no signal for typed text alone.
            if (obj == m_box && !static_cast<QKeyEvent *>(e)->text().isEmpty()
                && (qobject_cast<QPlainTextEdit *>(m_box) || qobject_cast<QTextEdit *>(m_box)))
                forgetPreset(m_box);
            break;
        case QEvent::MouseButtonRelease:
            if (obj == clickTarget(m_box) && std::exchange(m_selectOnRelease, false)
                && mouse::isClick(static_cast<QMouseEvent *>(e)) && holdsPreset(m_box))
                selectAllOf(m_box);
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_box;
    bool m_clicked = false;          // the first press since the preset or the focus came has been seen
    bool m_selectOnRelease = false;  // and this gesture began with it
};

} // namespace

void markPreset(QWidget *box)
{
    if (!box)
        return;
    if (auto *c = qobject_cast<QComboBox *>(box); c && !c->isEditable())
        return;
    if (!qobject_cast<QLineEdit *>(box) && !qobject_cast<QComboBox *>(box) && !qobject_cast<QPlainTextEdit *>(box)
        && !qobject_cast<QTextEdit *>(box))
        return;
    const QString text = boxText(box);
    if (text.isEmpty()) {
        forgetPreset(box); // nothing to replace
        return;
    }
    box->setProperty(kPresetProperty, text);
    PresetFilter *filter = PresetFilter::of(box);
    if (!filter)
        filter = new PresetFilter(box);
    filter->expectFirstClick();
    if (box->hasFocus())
        selectAllOf(box);
}

void setPresetText(QWidget *box, const QString &text)
{
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->setText(text);
    else if (auto *c = qobject_cast<QComboBox *>(box))
        c->setEditText(text);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->setPlainText(text);
    else if (auto *t = qobject_cast<QTextEdit *>(box))
        t->setPlainText(text);
    markPreset(box);
}

void forgetPreset(QWidget *box)
{
    if (box)
        box->setProperty(kPresetProperty, QVariant());
}

bool holdsPreset(const QWidget *box)
{
    if (!box)
        return false;
    const QVariant preset = box->property(kPresetProperty);
    return preset.isValid() && preset.toString() == boxText(box);
}

} // namespace ui
