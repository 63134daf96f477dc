#include "platform/PresetText.h"
#include "platform/BoxText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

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

// One per box. The focus arrives before the click that brought it; the click
// would put the caret where it landed, so that one click (press and release)
// is taken and the selection stays.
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

    static bool installedOn(const QWidget *box)
    {
        return box->findChild<QObject *>(QLatin1String(kFilterName), Qt::FindDirectChildrenOnly) != nullptr;
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (obj == m_box && holdsPreset(m_box)) {
                selectAllOf(m_box);
                m_clickPending = static_cast<QFocusEvent *>(e)->reason() == Qt::MouseFocusReason;
                if (m_clickPending)
                    // Only the click of this focus change; it follows in the same dispatch.
                    QMetaObject::invokeMethod(this, [this] { m_clickPending = false; }, Qt::QueuedConnection);
            }
            break;
        case QEvent::MouseButtonPress:
            if (m_clickPending) {
                m_clickPending = false;
                if (obj == clickTarget(m_box) && holdsPreset(m_box)) {
                    selectAllOf(m_box);
                    m_eatRelease = true;
                    return true;
                }
            }
            break;
        case QEvent::KeyPress:
            // A memo box has no signal for typed text alone.
            if (obj == m_box && !static_cast<QKeyEvent *>(e)->text().isEmpty()
                && (qobject_cast<QPlainTextEdit *>(m_box) || qobject_cast<QTextEdit *>(m_box)))
                forgetPreset(m_box);
            break;
        case QEvent::MouseButtonRelease:
            if (m_eatRelease) {
                m_eatRelease = false;
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget *m_box;
    bool m_clickPending = false;
    bool m_eatRelease = false;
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
    if (!PresetFilter::installedOn(box))
        new PresetFilter(box);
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
