/*
 * Builds the one control a box row asks for: make chooses the maker by kind, stores the new
 * control through the member pointer the row gave, and returns it. The caller thus gets the
 * window's member set and the widget to place.
 */
#include "common/RecordBoxes.h"

#include "common/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

QWidget *BoxMember::make(BoxKind kind, QWidget *parent, const QString &name, const QString &caption,
                         const QString &tip) const
{
    // The five one-line kinds share one line box; they differ only in how a bound box shows its
    // field.
    switch (kind) {
    case BoxKind::Line:
    case BoxKind::Date:
    case BoxKind::Money:
    case BoxKind::Time:
    case BoxKind::Rate:
        Q_ASSERT(m_line);
        return *m_line = MakeLine(parent, name, tip);
    case BoxKind::Combo:
        Q_ASSERT(m_combo);
        return *m_combo = MakeCombo(parent, name, tip);
    case BoxKind::Check: {
        Q_ASSERT(m_check);
        QCheckBox *c = MakeCheck(parent, name, caption);
        if (!tip.isEmpty())
            c->setToolTip(tip);
        return *m_check = c;
    }
    case BoxKind::Memo: {
        Q_ASSERT(m_memo);
        QPlainTextEdit *m = MakeMemo(parent, name);
        m->setToolTip(tip);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return *m_memo = m;
    }
    case BoxKind::Button: {
        Q_ASSERT(m_button);
        QPushButton *b = MakeButton(parent, name, caption);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        return *m_button = b;
    }
    }
    // Reached only for a kind value outside the listed enumerators.
    return nullptr;
}
