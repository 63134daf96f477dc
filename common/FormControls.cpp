#include "common/FormControls.h"

#include "platform/Dialogs.h"
#include "platform/Screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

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
    QComboBox *c = named(new QComboBox(parent), name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->setToolTip(tip);
    holdLongTexts(c->lineEdit());
    return c;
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

void AddLabelled(QGridLayout *grid, int row, int column, QLabel *label, QWidget *box)
{
    grid->addWidget(label, row, column);
    grid->addWidget(box, row, column + 1);
}

void SetTabChain(const QList<QWidget *> &order)
{
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void AddCaptionedRows(QGridLayout *grid, int perRow, const QList<QPair<QString, QWidget *>> &boxes, int firstRow)
{
    for (int i = 0; i < boxes.size(); ++i) {
        QWidget *box = boxes.at(i).second;
        AddLabelled(grid, firstRow + i / perRow, i % perRow * 2, MakeCaption(grid->parentWidget(), boxes.at(i).first, box),
                    box);
    }
}

void PlaceTwips(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(width),
                   ui::twipsToPixelsY(height));
}
