#include "tests/support/WindowProbe.h"

#include "platform/TextGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QScreen>
#include <QtTest>

QLineEdit *line(const QObject *w, const QString &name)
{
    return child<QLineEdit>(w, name);
}

QComboBox *combo(const QObject *w, const QString &name)
{
    return child<QComboBox>(w, name);
}

QCheckBox *check(const QObject *w, const QString &name)
{
    return child<QCheckBox>(w, name);
}

ui::TextGrid *grid(const QObject *w)
{
    return child<ui::TextGrid>(w, QStringLiteral("HFlexGridRoom"));
}

QString panel(const QObject *w, int n)
{
    return child<QLabel>(w, QStringLiteral("StBarShowPanel%1").arg(n))->text();
}

void press(const QObject *w, int index)
{
    child<QPushButton>(w, QStringLiteral("CmdButton%1").arg(index))->click();
}

QString mask(const QObject *w)
{
    QString m;
    for (int i = 0; i < 11; ++i)
        m += child<QPushButton>(w, QStringLiteral("CmdButton%1").arg(i))->isEnabled() ? QLatin1Char('t')
                                                                                       : QLatin1Char('f');
    return m;
}

QStringList gridRow(const ui::TextGrid *g, int row)
{
    QStringList v;
    for (int c = 0; c < g->Cols(); ++c)
        v << g->TextMatrix(row, c);
    return v;
}

QStringList gridColumn(const ui::TextGrid *g, int col)
{
    QStringList v;
    for (int r = 1; r < g->Rows(); ++r)
        v << g->TextMatrix(r, col);
    return v;
}

QStringList comboItems(const QComboBox *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

void clickHeader(ui::TextGrid *g, int col)
{
    auto *strip = g->findChild<QTableView *>(QStringLiteral("HeaderRow"));
    QVERIFY(strip);
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualRect(strip->model()->index(0, col)).center());
}

void doubleClickRow(ui::TextGrid *g, int row)
{
    g->scrollTo(g->model()->index(row, 1));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
}

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        const int key = c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void commitText(QWidget *w, const QString &text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

void pickEntry(QComboBox *c, int row)
{
    c->showPopup();
    QAbstractItemView *view = c->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = view->model()->index(row, c->modelColumn(), view->rootIndex());
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_VERIFY(!view->isVisible());
}

bool showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

MessageBoxClicker::MessageBoxClicker(QMessageBox::StandardButton button) : m_button(button)
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxClicker::answer);
    m_timer.start();
}

void MessageBoxClicker::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || box == m_last || !box->isVisible())
        return;
    m_last = box;
    const QRect screen = box->screen()->availableGeometry();
    Seen s;
    s.text = box->text();
    s.onScreen = screen.contains(box->frameGeometry());
    for (QAbstractButton *b : box->buttons())
        s.onScreen = s.onScreen && screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
    s.buttons = int(box->buttons().size());
    s.defaultButton = box->standardButton(box->defaultButton());
    seen << s;
    const QString dir = qEnvironmentVariable("LAWYER_SCREENSHOTS");
    if (!screenshot.isEmpty() && !dir.isEmpty() && QTest::qWaitForWindowExposed(box)) {
        QTest::qWait(200);
        box->screen()->grabWindow(0).save(QDir(dir).filePath(screenshot));
    }
    if (QAbstractButton *b = box->button(m_button))
        QTest::mouseClick(b, Qt::LeftButton);
    else
        box->reject();
}
