#include "common/FormControls.h"

#include "platform/Screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QLineEdit *MakeLine(QWidget *parent, const QString &name, const QString &tip)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setToolTip(tip);
    return e;
}

QComboBox *MakeCombo(QWidget *parent, const QString &name, const QString &tip)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->setToolTip(tip);
    return c;
}

QPlainTextEdit *MakeMemo(QWidget *parent, const QString &name)
{
    auto *t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setTabChangesFocus(true);
    return t;
}

QCheckBox *MakeCheck(QWidget *parent, const QString &name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QPushButton *MakeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel *MakeLabel(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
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

void PlaceTwips(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(ui::twipsToPixelsX(left), ui::twipsToPixelsY(top), ui::twipsToPixelsX(width),
                   ui::twipsToPixelsY(height));
}
