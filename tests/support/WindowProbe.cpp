/*
 * Drives the program's windows in tests as a user would and checks what they show. Controls are
 * found by object name through child, which ends the program when one is missing; keys,
 * input-method commits and mouse events are then sent, the mouse ones to the window after the real
 * cursor is moved, so a modal box blocks them as on a desktop. MessageBoxClicker polls for a
 * message box, lets it stand a tick, records it and answers it. The export helpers set hooks
 * around a button press and clear them afterwards.
 */
#include "tests/support/WindowProbe.h"

#include "common/GridExport.h"
#include "platform/BoxText.h"
#include "platform/DesktopOpen.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest>
#include <cmath>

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
    // Status panels are looked up by the name StBarShowPanel<n>.
    return child<QLabel>(w, QStringLiteral("StBarShowPanel%1").arg(n))->text();
}

void press(const QObject *w, int index)
{
    child<QPushButton>(w, QStringLiteral("CmdButton%1").arg(index))->click();
}

QString mask(const QObject *w)
{
    QString m;
    // One letter per button CmdButton0 to CmdButton10: with only the first two enabled the mask is
    // ttfffffffff.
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
    // Row 0 is left out, so only data rows are returned.
    for (int r = 1; r < g->Rows(); ++r)
        v << g->TextMatrix(r, col);
    return v;
}

QString widthFault(const ui::TextGrid *g, const QList<double> &fractions)
{
    QStringList faults;
    // Widths are compared in whole twips: with a grid of 12000 twips a fraction of 0.25 needs
    // exactly 3000, and 0.3333 needs round(3999.6) = 4000; columns past the end of fractions are
    // not checked.
    const double gridTwips = ui::pixelsToTwipsX(g->width());
    for (int c = 0; c < fractions.size(); ++c) {
        const double f = fractions.at(c);
        if (f < 0)
            continue;
        const bool right = f == 0 ? g->isColumnHidden(c)
                                  : !g->isColumnHidden(c) && g->colWidthTwips(c) == std::round(gridTwips * f);
        if (!right)
            faults << QStringLiteral("%1: %2%3").arg(c).arg(g->colWidthTwips(c)).arg(g->isColumnHidden(c) ? " hidden" : "");
    }
    return faults.join(QStringLiteral(", "));
}

QStringList comboItems(const QComboBox *c)
{
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    return items;
}

void typeKeys(QWidget *box, const QString &text)
{
    QWidget *target = box;
    // Only an editable combo box has a line edit; keys to any other combo box go to the box
    // itself.
    if (auto *c = qobject_cast<QComboBox *>(box); c && c->lineEdit())
        target = c->lineEdit();
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void desktopClick(QWidget *target, QPoint pos)
{
    // A null point is (0, 0), so that corner cannot be asked for; the middle is used instead.
    if (pos.isNull())
        pos = target->rect().center();
    desktopDrag(target, pos, target->mapToGlobal(pos));
}

void desktopDrag(QWidget *target, QPoint pos, QPoint releaseAt)
{
    if (pos.isNull())
        pos = target->rect().center();
    QWindow *window = target->window()->windowHandle();
    QVERIFY(window);
    const QPoint at = window->mapFromGlobal(target->mapToGlobal(pos));
    bool released = false;
    // released is set first so that neither the timer nor the fallback below lets go a second
    // time.
    auto release = [&] {
        released = true;
        // The pointer goes there (the move reaches the window unless a modal
        // box stands), then the button is let go.
        QCursor::setPos(releaseAt);
        QCoreApplication::processEvents();
        QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(releaseAt));
    };
    QCursor::setPos(target->mapToGlobal(pos));
    QCoreApplication::processEvents();
    // Runs inside the modal box's own event loop, while the press is still being handled.
    QTimer whileBoxStands;
    whileBoxStands.setSingleShot(true);
    // Firing with no modal box standing does nothing, and being single-shot it does not fire
    // again; the release then comes after the press returns.
    QObject::connect(&whileBoxStands, &QTimer::timeout, [&] {
        if (!released && QApplication::activeModalWidget())
            release();
    });
    whileBoxStands.start(0);
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    if (!released)
        release();
}

QWidget *clickedPart(QWidget *box)
{
    if (auto *c = qobject_cast<QComboBox *>(box))
        return c->lineEdit();
    if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        return p->viewport();
    return box;
}

QPoint textPoint(QWidget *box, int n)
{
    QWidget *part = clickedPart(box);
    const QFontMetrics fm = part->fontMetrics();
    // x lies one pixel past the advance of the first n characters, inside the nth character; n = 0
    // gives 1.
    const int x = fm.horizontalAdvance(ui::boxText(box).left(n)) + 1;
    if (auto *e = qobject_cast<QLineEdit *>(part))
        return QPoint(e->contentsRect().left() + e->textMargins().left() + 2 + x, e->height() / 2);
    // In a memo's viewport the point lies 4 pixels in and half a line below the top of the first
    // line.
    return QPoint(4 + x, fm.height() / 2 + 4);
}

void textGesture(QWidget *box, const QString &gesture)
{
    QWidget *part = clickedPart(box);
    QWindow *window = part->window()->windowHandle();
    QVERIFY(window);
    // The pointer goes to the nth character; the point there in the window.
    auto at = [&](int n) {
        const QPoint global = part->mapToGlobal(textPoint(box, n));
        QCursor::setPos(global);
        QCoreApplication::processEvents();
        return window->mapFromGlobal(global);
    };
    if (gesture == "click") {
        QTest::mouseClick(window, Qt::LeftButton, {}, at(1));
    } else if (gesture == "double") {
        QTest::mouseDClick(window, Qt::LeftButton, {}, at(1));
    } else {
        QVERIFY2(gesture == "drag", qPrintable(gesture));
        // Pressing at character 0 and moving through 2 to 4 selects the first four characters.
        QTest::mousePress(window, Qt::LeftButton, {}, at(0));
        QTest::mouseMove(window, at(2));
        const QPoint end = at(4);
        QTest::mouseMove(window, end);
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    }
}

QString selectedText(QWidget *box)
{
    if (auto *c = qobject_cast<QComboBox *>(box))
        return c->lineEdit()->selectedText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        return p->textCursor().selectedText();
    return static_cast<QLineEdit *>(box)->selectedText();
}

void clickHeader(ui::TextGrid *g, int col)
{
    // The headings are a separate table view named HeaderRow inside the grid; its row 0 holds the
    // header cells.
    auto *strip = g->findChild<QTableView *>(QStringLiteral("HeaderRow"));
    QVERIFY(strip);
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualRect(strip->model()->index(0, col)).center());
}

void doubleClickRow(ui::TextGrid *g, int row)
{
    // Scrolling first keeps the row's rectangle inside the viewport, where the double-click can
    // land.
    g->scrollTo(g->model()->index(row, 1));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
}

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        // ASCII letters and digits carry their upper-case code, which equals Qt's key value: 'a'
        // gives Qt::Key_A with text "a", while any other character gets key 0 and only its text.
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
    QWindow *window = c->window()->windowHandle();
    // Whether the combo's window had the focus is noted before the popup opens, since the popup
    // can take it.
    const bool focused = window && QGuiApplication::focusWindow() == window;
    c->showPopup();
    QAbstractItemView *view = c->view();
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = view->model()->index(row, c->modelColumn(), view->rootIndex());
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTRY_VERIFY(!view->isVisible());
    // A drop-down never takes the keyboard from its window on a desktop; the
    // offscreen platform hands it to the closed list late, and it comes back here.
    QCoreApplication::processEvents();
    // Focus is only requested back when the window had it before; QTRY_VERIFY waits for it.
    if (focused && QGuiApplication::focusWindow() != window) {
        window->requestActivate();
        QTRY_VERIFY(QGuiApplication::focusWindow() == window);
    }
}

bool showActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

int cursorShape()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

QList<int> cursorsWhileExporting(QWidget *w, const QString &tempDir)
{
    gridexport::setTempDir(tempDir);
    QList<int> seen;
    // The hook runs when the export hands its file over to be opened, recording the cursor at that
    // moment, and returns true without opening anything.
    desktop::setOpenHook([&seen](const QString &) {
        seen << cursorShape();
        return true;
    });
    QTest::mouseClick(child<QPushButton>(w, QStringLiteral("CmdOutFile")), Qt::LeftButton);
    // The hook is cleared afterwards; the temporary directory stays set.
    desktop::setOpenHook({});
    return seen;
}

void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString arrangementFault(QWidget *w, const QSize &size)
{
    w->resize(size);
    QCoreApplication::processEvents();
    // A minimum or maximum size can keep the window from the asked size; that is reported before
    // anything else.
    if (w->size() != size)
        return QStringLiteral("window is %1x%2, not %3x%4")
            .arg(w->width()).arg(w->height()).arg(size.width()).arg(size.height());
    auto inWindow = [w](const QWidget *c) {
        return QRect(c->mapTo(w, QPoint(0, 0)), c->size());
    };
    const QRect all = w->rect();
    QWidget *bar = w->findChild<QWidget *>(QStringLiteral("FraButton"));
    QWidget *frame = w->findChild<QWidget *>(QStringLiteral("FraTxtShow"));
    QWidget *find = w->findChild<QWidget *>(QStringLiteral("FraFind"));
    QWidget *list = w->findChild<QWidget *>(QStringLiteral("HFlexGridRoom"));
    QWidget *status = w->findChild<QWidget *>(QStringLiteral("StBarShow"));
    if (!bar || !frame || !list)
        return QStringLiteral("a part of the window is missing");
    // When the search frame FraFind is shown it takes the record frame's place, so it is the one
    // checked.
    QWidget *shownFrame = find && find->isVisible() ? find : frame;
    if (!all.contains(inWindow(bar)) && bar->isVisible())
        return QStringLiteral("button bar cut");
    for (int i = 0; i < 11; ++i) {
        auto *b = w->findChild<QPushButton *>(QStringLiteral("CmdButton%1").arg(i));
        if (!b)
            return QStringLiteral("button %1 missing").arg(i);
        if (bar->isVisible() && !b->isVisible())
            return QStringLiteral("button %1 hidden").arg(i);
        if (!bar->rect().contains(QRect(b->mapTo(bar, QPoint(0, 0)), b->size())))
            return QStringLiteral("button %1 outside its bar").arg(i);
        // A button must be at least as wide as its caption's text advance, with no allowance for
        // margins.
        if (b->width() < b->fontMetrics().horizontalAdvance(b->text()))
            return QStringLiteral("button %1 narrower than its caption").arg(i);
    }
    const QRect f = inWindow(shownFrame), g = inWindow(list);
    if (!all.contains(f))
        return QStringLiteral("%1 cut").arg(shownFrame->objectName());
    // From top to bottom the order is bar, frame, list, status bar; QRect::bottom is the last
    // pixel row, so bottom >= top means the two share a row.
    if (bar->isVisible() && inWindow(bar).bottom() >= f.top())
        return QStringLiteral("%1 overlaps the button bar").arg(shownFrame->objectName());
    if (f.bottom() >= g.top())
        return QStringLiteral("list overlaps %1").arg(shownFrame->objectName());
    if (!all.contains(g))
        return QStringLiteral("list cut");
    // The list must be at least four text lines high: with a 16-pixel font, 64 pixels.
    if (g.height() < 4 * list->fontMetrics().height())
        return QStringLiteral("list too low: %1 px").arg(g.height());
    if (status) {
        const QRect s = inWindow(status);
        // The status bar, when there is one, must be visible, whole and end on the window's last
        // pixel row.
        if (!status->isVisible() || !all.contains(s) || s.bottom() != all.bottom())
            return QStringLiteral("status bar not whole at the bottom");
        if (g.bottom() >= s.top())
            return QStringLiteral("status bar over the list");
    }
    return QString();
}

QRect placeOf(const QWidget *window, const char *name)
{
    const auto *c = child<QWidget>(window, QString::fromUtf8(name));
    return QRect(c->mapTo(window, QPoint(0, 0)), c->size());
}

QString fillsRightOf(const QWidget *window, const char *left, const char *box)
{
    const QRect l = placeOf(window, left);
    const QRect b = placeOf(window, box);
    if (b.left() <= l.right())
        return QStringLiteral("%1 does not start right of %2").arg(QLatin1String(box), QLatin1String(left));
    // Level means left's vertical middle lies within box's span: left from y 10 to 29 has middle
    // 19, so a box from 8 to 31 passes.
    if (b.top() > l.center().y() || b.bottom() < l.center().y())
        return QStringLiteral("%1 is not level with %2").arg(QLatin1String(box), QLatin1String(left));
    const QWidget *frame = child<QWidget>(window, QString::fromUtf8(box))->parentWidget();
    // The strip from just past left to just before box, at left's height, must hold no visible
    // direct child of box's parent frame.
    const QRect between(l.right() + 1, l.top(), b.left() - l.right() - 1, l.height());
    for (const QWidget *c : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (c->isVisible() && QRect(c->mapTo(window, QPoint(0, 0)), c->size()).intersects(between))
            return QStringLiteral("%1 stands between %2 and %3").arg(c->objectName(), QLatin1String(left), QLatin1String(box));
    const int frameRight = frame->mapTo(window, QPoint(frame->width(), 0)).x();
    // frameRight is one past the frame's last pixel column; box may end up to 20 pixels before it,
    // so frameRight 500 with the box ending at 479 leaves 21 and is reported.
    if (frameRight - b.right() > 20)
        return QStringLiteral("%1 ends %2 px before the frame's edge").arg(QLatin1String(box)).arg(frameRight - b.right());
    return QString();
}

MessageBoxClicker::MessageBoxClicker(QMessageBox::StandardButton button) : m_button(button)
{
    // Polling starts at once and runs every 20 ms for the object's lifetime.
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &MessageBoxClicker::answer);
    m_timer.start();
}

void MessageBoxClicker::answer()
{
    QWidget *modal = QApplication::activeModalWidget();
    // Once no modal widget stands, the window the last box stood over is activated once, if it
    // still exists and is shown.
    if (!modal && m_reactivate) {
        m_reactivate = false;
        if (m_below && m_below->isVisible())
            m_below->activateWindow();
    }
    auto *box = qobject_cast<QMessageBox *>(modal);
    // Other modal widgets, a box already answered and a hidden one are passed over.
    if (!box || box == m_last || !box->isVisible())
        return;
    // The first tick that sees a box only notes it; it is answered on a later tick, so it stands
    // at least one interval.
    if (box != m_standing) {
        m_standing = box;
        return;
    }
    m_last = box;
    const QRect screen = box->screen()->availableGeometry();
    Seen s;
    s.text = box->text();
    // onScreen holds only when the frame and every button lie within the screen's available area.
    s.onScreen = screen.contains(box->frameGeometry());
    for (QAbstractButton *b : box->buttons())
        s.onScreen = s.onScreen && screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
    s.buttons = int(box->buttons().size());
    s.defaultButton = box->standardButton(box->defaultButton());
    seen << s;
    if (onShown && QTest::qWaitForWindowExposed(box))
        onShown(box);
    // A box shown while no window was active has no parent: the window below
    // is the one the last box stood over.
    if (box->parentWidget())
        m_below = box->parentWidget()->window();
    m_reactivate = true;
    // With neither the asked button nor a default one, the box is rejected, as closing it would.
    QAbstractButton *b = box->button(m_button);
    if (!b)
        b = box->defaultButton();
    if (!b) {
        box->reject();
        return;
    }
    QWindow *window = box->windowHandle();
    if (byKey) {
        QVERIFY2(b->hasFocus(), qPrintable(b->text()));
        QTest::keyClick(window, Qt::Key_Return);
        return;
    }
    // The pointer goes to the button, and the window system delivers the click.
    const QPoint at = b->mapToGlobal(b->rect().center());
    QCursor::setPos(at);
    QCoreApplication::processEvents();
    QTest::mouseClick(window, Qt::LeftButton, {}, window->mapFromGlobal(at));
}

void typeOver(QWidget *box, const QString &text)
{
    if (auto *c = qobject_cast<QComboBox *>(box))
        box = c->lineEdit();
    // The focus moves by a mouse click rather than by setFocus; after that only a line edit has
    // its text selected.
    QTest::mouseClick(box, Qt::LeftButton);
    if (auto *e = qobject_cast<QLineEdit *>(box))
        e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        typeKeys(box, text);
}

void typeInto(QWidget *box, const QString &text, bool leave)
{
    box->setFocus();
    QWidget *target = box;
    if (auto *c = qobject_cast<QComboBox *>(box); c && c->lineEdit())
        target = c->lineEdit();
    if (auto *e = qobject_cast<QLineEdit *>(target))
        e->selectAll();
    if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        p->selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(target, Qt::Key_Delete);
    } else {
        // Lines are split on \n, with Return pressed between them: "a\nb" types a, Return, b.
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(target, Qt::Key_Return);
            typeKeys(target, lines.at(i));
        }
    }
    if (leave)
        leaveBox(box);
}

void pasteOver(QWidget *box, const QString &text)
{
    box->setFocus();
    QWidget *target = box;
    if (auto *c = qobject_cast<QComboBox *>(box); c && c->lineEdit())
        target = c->lineEdit();
    QGuiApplication::clipboard()->setText(text);
    // Keys that carry no character, so a box's key filter lets them pass as it does on screen.
    QTest::keyClick(target, Qt::Key_Home);
    QTest::keyClick(target, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
}

void tickByKey(QWidget *checkBox)
{
    checkBox->setFocus();
    QTest::keyClick(checkBox, Qt::Key_Space);
}

bool leaveBox(QWidget *box)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    const QWidget *focused = QApplication::focusWidget();
    // Left means the focus is on none of box, its children or a widget whose focus proxy is box;
    // no focus at all counts as left.
    return !focused || !(focused == box || box->isAncestorOf(focused) || focused->focusProxy() == box);
}

QMap<QString, QString> exportedCells(QWidget *recordWindow, const QString &tempDir)
{
    // The static cells are cleared first, since every recording workbook writes into them.
    RecordingWorkbook::cells.clear();
    gridexport::setWorkbookFactory([] { return std::make_unique<RecordingWorkbook>(); });
    gridexport::setTempDir(tempDir);
    desktop::setOpenHook([](const QString &) { return true; });
    // Bar button 9 is pressed before the export button CmdOutFile.
    press(recordWindow, 9);
    child<QPushButton>(recordWindow, QStringLiteral("CmdOutFile"))->click();
    gridexport::setWorkbookFactory({});
    gridexport::setTempDir(QString());
    desktop::setOpenHook({});
    return RecordingWorkbook::cells;
}

int visibleWindows(const QString &name)
{
    int n = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        n += top->objectName() == name && top->isVisible();
    return n;
}
