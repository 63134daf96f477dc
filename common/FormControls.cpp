#include "common/FormControls.h"

#include "platform/Dialogs.h"
#include "platform/Screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>
#include <algorithm>

namespace {

const char *const kPickedProperty = "pickedEntry";

template <class W>
W *named(W *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

void holdLongTexts(QLineEdit *e)
{
    e->setMaxLength(kOneLineLimit);
    // Only the user's own edits can have run into the limit unnoticed.
    QObject::connect(e, &QLineEdit::textEdited, e, [e] {
        if (e->text().size() >= e->maxLength())
            ui::msgBox(QStringLiteral("这一栏最多容纳 %1 个字符，多出的文字没有放进来。").arg(e->maxLength()));
    });
}

// A name box. Sized by a number of characters, it answers its size as Qt's
// box does under AdjustToMinimumContentsLengthWithIcon, but without that
// policy: setting it builds the box's pop-up at once, which a window of many
// boxes paid for in milliseconds though most pop-ups are never opened.
class NameBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void setCharacters(int characters)
    {
        m_characters = characters;
        updateGeometry();
    }

    QSize sizeHint() const override { return m_characters > 0 ? sizedByCharacters() : QComboBox::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return m_characters > 0 ? sizedByCharacters() : QComboBox::minimumSizeHint();
    }

private:
    QSize sizedByCharacters() const
    {
        const QFontMetrics fm = fontMetrics();
        const QSize icon = iconSize();
        QSize size(m_characters * fm.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
                   std::max(qCeil(QFontMetricsF(fm).height()), 14) + 2);
        if (!placeholderText().isEmpty())
            size.setWidth(std::max(size.width(), fm.boundingRect(placeholderText()).width()));
        size.setHeight(std::max(size.height(), icon.height() + 2));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        return style()->sizeFromContents(QStyle::CT_ComboBox, &opt, size, this);
    }

    int m_characters = 0;
};

} // namespace

QLineEdit *MakeLine(QWidget *parent, const QString &name, const QString &tip)
{
    QLineEdit *e = named(new QLineEdit(parent), name);
    e->setToolTip(tip);
    holdLongTexts(e);
    return e;
}

QComboBox *MakeCombo(QWidget *parent, const QString &name, const QString &tip)
{
    QComboBox *c = named(new NameBox(parent), name);
    // Editable through a line edit of its own that brings a completer of its
    // own: a box made editable otherwise builds a completer over its list,
    // and the list's pop-up, only for the completer to be taken away below
    // (a window of many boxes took milliseconds for it).
    auto *edit = new QLineEdit;
    edit->setCompleter(new QCompleter(edit));
    c->setLineEdit(edit);
    c->setInsertPolicy(QComboBox::NoInsert);
    // Completion would turn a typed name into a listed one while it is typed.
    c->setCompleter(nullptr);
    c->setToolTip(tip);
    QLineEdit *line = c->lineEdit();
    holdLongTexts(line);
    // The combo box's own rule selects the entry equal to the text when
    // editing ends and reports it as the user's choice; here a typed name
    // stays a typed name.
    QObject::disconnect(line, &QLineEdit::editingFinished, c, nullptr);
    QObject::connect(c, qOverload<int>(&QComboBox::activated), c,
                     [c](int index) { c->setProperty(kPickedProperty, index); });
    QObject::connect(line, &QLineEdit::textEdited, c, [c] { ForgetPick(c); });
    return c;
}

void SizeComboByCharacters(QComboBox *box, int characters)
{
    if (auto *name = dynamic_cast<NameBox *>(box)) {
        name->setCharacters(characters);
    } else if (box) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(characters);
    }
}

int PickedEntry(const QComboBox *box)
{
    if (!box)
        return -1;
    bool ok = false;
    const int index = box->property(kPickedProperty).toInt(&ok);
    if (!ok || index < 0 || index >= box->count() || box->itemText(index) != box->currentText())
        return -1;
    return index;
}

void PickEntry(QComboBox *box, int index)
{
    if (!box)
        return;
    box->setCurrentIndex(index);
    if (index >= 0)
        box->setProperty(kPickedProperty, index);
    else
        ForgetPick(box);
}

void ForgetPick(QComboBox *box)
{
    if (box)
        box->setProperty(kPickedProperty, QVariant());
}

QPlainTextEdit *MakeMemo(QWidget *parent, const QString &name)
{
    QPlainTextEdit *t = named(new QPlainTextEdit(parent), name);
    t->setTabChangesFocus(true);
    return t;
}

QCheckBox *MakeCheck(QWidget *parent, const QString &name, const QString &caption)
{
    return named(new QCheckBox(caption, parent), name);
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption)
{
    return named(new QPushButton(caption, parent), name);
}

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

QLabel *MakeCaption(QWidget *parent, const QString &text, QWidget *buddy)
{
    QLabel *l = MakeLabel(parent, QStringLiteral("Lbl") + buddy->objectName(), text);
    l->setBuddy(buddy);
    return l;
}

void SetTabChain(const QList<QWidget *> &order)
{
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void PlaceTwips(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(width),
                   ui::twipsToPixelsY(height));
}

RecordFrameHalves SplitRecordFrame(QWidget *frame)
{
    auto *record = new QWidget(frame);
    record->setObjectName(QStringLiteral("FraRecordBoxes"));
    auto *side = new QWidget(frame);
    side->setObjectName(QStringLiteral("FraSide"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(record, 1);
    row->addWidget(side, 1);
    return {record, side};
}

void LengthenLists(QWidget *window)
{
    for (QComboBox *c : window->findChildren<QComboBox *>())
        c->setMaxVisibleItems(kLongListEntries);
}

void SetBoxColor(QWidget *box, const QColor &color)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, color);
    box->setPalette(p);
}

void SetFrameColor(QWidget *frame, const QColor &color)
{
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, color);
    frame->setPalette(p);
    frame->setAutoFillBackground(true);
}

void SetTextColor(QWidget *box, const QColor &color)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    box->setPalette(p);
}
