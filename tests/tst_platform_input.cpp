#include "platform/BoxText.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/PresetText.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>
#include <memory>

// A window with a validated box, another box and a button.
struct ValidateWindow {
    QDialog w;
    QWidget *box = nullptr;
    QLineEdit *other = new QLineEdit(&w);
    QPushButton *button = new QPushButton(QStringLiteral("确定"), &w);
    int runs = 0;
    int clicks = 0;
    bool cancel = true;
    QString message; // shown in a real message box by the check, when set

    explicit ValidateWindow(const QString &kind)
    {
        if (kind == "combo") {
            auto *c = new QComboBox(&w);
            c->setEditable(true);
            c->addItems({QStringLiteral("张三"), QStringLiteral("李四")});
            box = c;
        } else if (kind == "plaintext") {
            box = new QPlainTextEdit(&w);
        } else if (kind == "check") {
            box = new QCheckBox(QStringLiteral("保存密码"), &w);
        } else {
            box = new QLineEdit(&w);
        }
        auto *lay = new QVBoxLayout(&w);
        lay->addWidget(box);
        lay->addWidget(other);
        lay->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        ui::installValidate(box, [this](bool &c) {
            ++runs;
            if (!message.isEmpty())
                ui::msgBox(message);
            c = cancel;
        });
    }

    bool show()
    {
        w.show();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        box->setFocus();
        return box->hasFocus();
    }
};

// A control whose own press handler shows a message: the window never gets
// the release of that press, which the user lets go while the message stands.
class MessageOnPress : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {80, 24}; }

protected:
    void mousePressEvent(QMouseEvent *) override { ui::msgBox(QStringLiteral("已锁定")); }
};

class TstPlatformInput : public QObject {
    Q_OBJECT
private slots:
    void clickElsewhere_data();
    void clickElsewhere();
    void clickWhileCheckSpeaks_data();
    void clickWhileCheckSpeaks();
    void keptReleaseReachesOneWidget();
    void tabRuns_data();
    void tabRuns();
    void clickInsideBoxDoesNotRun();
    void defaultButtonByEnterDoesNotRun();
    void otherWindowDoesNotRun();
    void hiddenBoxDoesNotRun();
    void keyPressFilters();
    void keyPressCodes();
    void inputMethodTextIsFiltered_data();
    void inputMethodTextIsFiltered();
    void accessKeyRunsValidateFirst_data();
    void accessKeyRunsValidateFirst();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void presetIsReplacedByTyping_data();
    void presetIsReplacedByTyping();
    void presetTakesDragAndDoubleClick_data();
    void presetTakesDragAndDoubleClick();
};

void TstPlatformInput::clickElsewhere_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("cancel");
    for (const char *k : {"line", "combo", "plaintext", "check"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 cancels").arg(k))) << QString(k) << true;
        QTest::newRow(qPrintable(QStringLiteral("%1 passes").arg(k))) << QString(k) << false;
    }
}

void TstPlatformInput::clickElsewhere()
{
    QFETCH(QString, kind);
    QFETCH(bool, cancel);
    ValidateWindow v(kind);
    v.cancel = cancel;
    QVERIFY(v.show());

    desktopClick(v.button);
    QCOMPARE(v.runs, 1);
    QCOMPARE(v.clicks, cancel ? 0 : 1);
    QCOMPARE(v.box->hasFocus(), cancel);

    // The next click is not swallowed: the first was dropped as a whole.
    if (cancel) {
        v.cancel = false;
        desktopClick(v.other);
        QCOMPARE(v.runs, 2);
        QVERIFY(v.other->hasFocus());
        desktopClick(v.button);
        QCOMPARE(v.clicks, 1);
        QCOMPARE(v.runs, 2); // leaving the other box runs nothing
    }
}

void TstPlatformInput::clickWhileCheckSpeaks_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<bool>("releaseOff"); // the pointer is let go well away from the button
    QTest::addColumn<bool>("unseenRelease"); // after a press whose release no window got
    QTest::newRow("keeps the focus") << true << false << false;
    QTest::newRow("lets it go") << false << false << false;
    QTest::newRow("keeps the focus, let go off the button") << true << true << false;
    QTest::newRow("lets it go, let go off the button") << false << true << false;
    QTest::newRow("lets it go, after a release no window got") << false << false << true;
}

// The check shows a real message box as the button is pressed; the user lets
// go of the mouse while it stands (the window gets no release then) and
// answers it. The click is dropped or acts as the check says, once, and only
// when let go over the button; the next click is the user's. A press before,
// whose release the program never saw, has no part in it.
void TstPlatformInput::clickWhileCheckSpeaks()
{
    QFETCH(bool, cancel);
    QFETCH(bool, releaseOff);
    QFETCH(bool, unseenRelease);
    ValidateWindow v("combo");
    v.cancel = cancel;
    auto *locked = new MessageOnPress(&v.w);
    v.w.layout()->addWidget(locked);
    QVERIFY(v.show());
    MessageBoxClicker clicker(QMessageBox::Ok);
    if (unseenRelease) {
        // Let go while the control's message stands, which is answered by Enter.
        clicker.byKey = true;
        desktopClick(locked);
        QCOMPARE(clicker.seen.size(), 1);
        clicker.byKey = false;
        QTRY_VERIFY(v.w.isActiveWindow());
        QVERIFY(v.box->hasFocus());
    }
    const int shown = int(clicker.seen.size());
    v.message = QStringLiteral("没有找到");

    const QPoint away = v.other->mapToGlobal(v.other->rect().center());
    const QPoint onButton = v.button->mapToGlobal(v.button->rect().center());
    desktopDrag(v.button, QPoint(), releaseOff ? away : onButton);
    QCOMPARE(clicker.seen.size(), shown + 1);
    QCOMPARE(v.runs, 1);
    QTest::qWait(50);
    QCOMPARE(v.clicks, cancel || releaseOff ? 0 : 1);
    QVERIFY(!v.button->isDown());
    QTRY_VERIFY(v.w.isActiveWindow());
    QCOMPARE(v.box->hasFocus(), cancel);
    QVERIFY(!v.other->hasFocus()); // the release reached no other control

    v.message.clear();
    v.cancel = false;
    const int before = v.clicks;
    desktopClick(v.button);
    QTRY_COMPARE(v.clicks, before + 1);
    QCOMPARE(v.runs, cancel ? 2 : 1);
    QCOMPARE(clicker.seen.size(), shown + 1);
}

// Notes the windows whose widgets get a mouse release, message boxes aside.
class ReleaseProbe : public QObject {
public:
    ReleaseProbe() { qApp->installEventFilter(this); }
    QSet<QWidget *> windows;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && obj->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(obj)->window();
            if (!qobject_cast<QMessageBox *>(window))
                windows.insert(window);
        }
        return false;
    }
};

// A drop-down opens on the press that a check's message held up, and the user
// let go while the message stood: the release goes where the window system
// sends it with the drop-down open, to the drop-down, and to nothing else.
void TstPlatformInput::keptReleaseReachesOneWidget()
{
    ValidateWindow v("line");
    v.cancel = false;
    v.message = QStringLiteral("没有找到");
    auto *pick = new QComboBox(&v.w);
    pick->addItems({QStringLiteral("民事"), QStringLiteral("刑事"), QStringLiteral("行政")});
    v.w.layout()->addWidget(pick);
    QVERIFY(v.show());
    MessageBoxClicker clicker(QMessageBox::Ok);
    ReleaseProbe probe;

    desktopClick(pick);
    QCOMPARE(clicker.seen.size(), 1);
    QTRY_VERIFY(!probe.windows.isEmpty()); // the release comes once the press is done
    QCOMPARE(probe.windows, QSet<QWidget *>{pick->view()->window()});
    pick->hidePopup();
}

void TstPlatformInput::tabRuns_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("tab cancels") << int(Qt::Key_Tab) << true;
    QTest::newRow("tab passes") << int(Qt::Key_Tab) << false;
    QTest::newRow("backtab cancels") << int(Qt::Key_Backtab) << true;
}

void TstPlatformInput::tabRuns()
{
    QFETCH(int, key);
    QFETCH(bool, cancel);
    ValidateWindow v("line");
    v.cancel = cancel;
    QVERIFY(v.show());
    QTest::keyClick(v.box, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(v.runs, 1);
    QCOMPARE(v.box->hasFocus(), cancel);
}

void TstPlatformInput::clickInsideBoxDoesNotRun()
{
    ValidateWindow v("combo");
    QVERIFY(v.show());
    auto *combo = static_cast<QComboBox *>(v.box);
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QCOMPARE(v.runs, 0);
    QVERIFY(v.box->hasFocus());
}

void TstPlatformInput::defaultButtonByEnterDoesNotRun()
{
    ValidateWindow v("line");
    v.button->setDefault(true);
    QVERIFY(v.show());
    QTest::keyClick(v.box, Qt::Key_Return);
    QCOMPARE(v.clicks, 1);
    QCOMPARE(v.runs, 0);
    QVERIFY(v.box->hasFocus());
}

void TstPlatformInput::otherWindowDoesNotRun()
{
    ValidateWindow v("line");
    QVERIFY(v.show());
    QLineEdit other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTest::mouseClick(&other, Qt::LeftButton);
    QCOMPARE(v.runs, 0);
}

// The window hides the box (a search frame closing after its search): the
// focus moves on as by Tab, but the user left nothing.
void TstPlatformInput::hiddenBoxDoesNotRun()
{
    ValidateWindow v("line");
    QVERIFY(v.show());
    v.box->hide();
    QCOMPARE(v.runs, 0);
    QVERIFY(!v.box->hasFocus());
}

void TstPlatformInput::keyPressFilters()
{
    QLineEdit box;
    ui::installKeyPress(&box, [](int &k) {
        if (k == 'a')
            k = 'A'; // replaced
        else if (k != 8 && (k < '0' || k > '9'))
            k = 0; // dropped
    });
    QTest::keyClicks(&box, QStringLiteral("1x2a.3"));
    QCOMPARE(box.text(), QStringLiteral("12A3"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text(), QStringLiteral("12A"));
    QTest::keyClick(&box, Qt::Key_Left); // no character: passes untouched
    QTest::keyClick(&box, Qt::Key_0);
    QCOMPARE(box.text(), QStringLiteral("120A"));

    QComboBox combo;
    combo.setEditable(true);
    ui::installKeyPress(&combo, [](int &k) { if (k == ' ') k = 0; });
    typeText(&combo, QStringLiteral("张 三"));
    QCOMPARE(combo.currentText(), QStringLiteral("张三"));
}

void TstPlatformInput::keyPressCodes()
{
    QLineEdit box;
    QList<int> seen;
    ui::installKeyPress(&box, [&](int &k) { seen << k; });
    QTest::keyClick(&box, Qt::Key_A);
    typeText(&box, QStringLiteral("张"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Right);
    QTest::keyClick(&box, Qt::Key_F5);
    QCOMPARE(seen, QList<int>({'a', 0x5F20, 8, 13}));
}

void TstPlatformInput::inputMethodTextIsFiltered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("line") << "line";
    QTest::newRow("combo") << "combo";
}

// A Chinese input method commits whole texts, full-width digits among them.
void TstPlatformInput::inputMethodTextIsFiltered()
{
    QFETCH(QString, kind);
    QDialog w;
    QWidget *box = kind == u"combo" ? static_cast<QWidget *>(new QComboBox(&w)) : new QLineEdit(&w);
    if (auto *c = qobject_cast<QComboBox *>(box))
        c->setEditable(true);
    QList<int> seen;
    ui::installKeyPress(box, [&](int &k) {
        seen << k;
        if (k == 'a')
            k = 'A';
        else if (k < '0' || k > '9')
            k = 0;
    });
    auto text = [&] {
        auto *c = qobject_cast<QComboBox *>(box);
        return c ? c->currentText() : static_cast<QLineEdit *>(box)->text();
    };
    QVERIFY(showActive(&w));
    box->setFocus();

    QInputMethodEvent compose(QStringLiteral("er"), {});
    QApplication::sendEvent(box, &compose);
    QVERIFY(seen.isEmpty()); // composing types nothing yet

    commitText(box, QStringLiteral("1\uFF12a3元"));
    QCOMPARE(seen, QList<int>({'1', 0xFF12, 'a', '3', 0x5143}));
    QCOMPARE(text(), QStringLiteral("1A3"));

    // A commit the filter lets pass arrives unchanged.
    commitText(box, QStringLiteral("45"));
    QCOMPARE(text(), QStringLiteral("1A345"));
}

void TstPlatformInput::accessKeyRunsValidateFirst_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("button, cancelled") << "button" << true;
    QTest::newRow("button, passed") << "button" << false;
    QTest::newRow("label, cancelled") << "label" << true;
    QTest::newRow("label, passed") << "label" << false;
}

// Alt+letter leaves the box as Tab does: the check comes before the button acts.
void TstPlatformInput::accessKeyRunsValidateFirst()
{
    QFETCH(QString, to);
    QFETCH(bool, cancel);
    ValidateWindow v("line");
    v.cancel = cancel;
    v.button->setText(QStringLiteral("关闭(&C)"));
    auto *label = new QLabel(QStringLiteral("名称(&N)"), &v.w);
    label->setBuddy(v.other);
    v.w.layout()->addWidget(label);
    bool clickedInCheck = false;
    QObject::connect(v.button, &QPushButton::clicked, [&] { clickedInCheck = v.runs == 0; });
    QVERIFY(v.show());

    QTest::keyClick(&v.w, to == u"button" ? Qt::Key_C : Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(v.clicks, to == u"button" && !cancel ? 1 : 0);
    QCOMPARE(v.runs, 1);
    QVERIFY(!clickedInCheck);
    QWidget *expected = cancel ? v.box : to == u"button" ? static_cast<QWidget *>(v.button) : v.other;
    QCOMPARE(QApplication::focusWidget(), expected);
    QTest::qWait(150); // a dropped access key presses nothing later either
    QCOMPARE(v.clicks, to == u"button" && !cancel ? 1 : 0);
}

void TstPlatformInput::enterPressesFocusedButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("dialog, other button") << "dialog" << "cancel" << "cancel";
    QTest::newRow("dialog, default button") << "dialog" << "ok" << "ok";
    QTest::newRow("dialog, text box") << "dialog" << "box" << "ok";
    QTest::newRow("dialog, check box") << "dialog" << "check" << "ok";
    QTest::newRow("window, button") << "window" << "cancel" << "cancel";
    QTest::newRow("window, text box") << "window" << "box" << "";
}

void TstPlatformInput::enterPressesFocusedButton()
{
    QFETCH(QString, window);
    QFETCH(QString, focus);
    QFETCH(QString, pressed);
    std::unique_ptr<QWidget> w(window == u"dialog" ? new QDialog : new QWidget);
    auto *box = new QLineEdit(w.get());
    auto *check = new QCheckBox(QStringLiteral("保存密码"), w.get());
    auto *ok = new QPushButton(QStringLiteral("登录(&OK)"), w.get());
    auto *cancel = new QPushButton(QStringLiteral("退出(&Esc)"), w.get());
    ok->setDefault(true);
    cancel->setAutoDefault(false);
    auto *lay = new QVBoxLayout(w.get());
    for (QWidget *c : {static_cast<QWidget *>(box), static_cast<QWidget *>(check), static_cast<QWidget *>(ok),
                       static_cast<QWidget *>(cancel)})
        lay->addWidget(c);
    QStringList clicks;
    QObject::connect(ok, &QPushButton::clicked, [&] { clicks << QStringLiteral("ok"); });
    QObject::connect(cancel, &QPushButton::clicked, [&] { clicks << QStringLiteral("cancel"); });
    QVERIFY(showActive(w.get()));
    QWidget *f = focus == u"ok" ? static_cast<QWidget *>(ok)
        : focus == u"cancel"    ? static_cast<QWidget *>(cancel)
        : focus == u"check"     ? static_cast<QWidget *>(check)
                                : static_cast<QWidget *>(box);
    f->setFocus();
    QVERIFY(f->hasFocus());

    QTest::keyClick(f, Qt::Key_Return);
    QCOMPARE(clicks, pressed.isEmpty() ? QStringList() : QStringList{pressed});
    QTest::keyClick(f, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(clicks.size(), pressed.isEmpty() ? 0 : 2);
}

void TstPlatformInput::presetIsReplacedByTyping_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry"); // how the focus reaches the box
    for (const char *k : {"line", "combo", "plaintext"})
        for (const char *e : {"focused", "tab", "click", "focused+click", "tab+click"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(k, e))) << QString(k) << QString(e);
}

void TstPlatformInput::presetIsReplacedByTyping()
{
    QFETCH(QString, kind);
    QFETCH(QString, entry);
    QDialog w;
    auto *before = new QLineEdit(&w);
    QWidget *box = nullptr;
    QWidget *typed = nullptr; // where keys and clicks land
    if (kind == "combo") {
        auto *c = new QComboBox(&w);
        c->setEditable(true);
        c->addItems({QStringLiteral("南京龙亚进出口商行"), QStringLiteral("张三")});
        box = c;
        typed = c->lineEdit();
    } else if (kind == "plaintext") {
        auto *p = new QPlainTextEdit(&w);
        box = p;
        typed = p->viewport();
    } else {
        box = typed = new QLineEdit(&w);
    }
    auto *lay = new QVBoxLayout(&w);
    lay->addWidget(before);
    lay->addWidget(box);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    auto text = [&] {
        if (auto *p = qobject_cast<QPlainTextEdit *>(box))
            return p->toPlainText();
        if (auto *c = qobject_cast<QComboBox *>(box))
            return c->currentText();
        return static_cast<QLineEdit *>(box)->text();
    };
    QWidget *keys = kind == "combo" ? typed : box;

    const QString preset = QStringLiteral("南京龙亚进出口商行");
    (entry.startsWith("focused") ? box : before)->setFocus();
    ui::setPresetText(box, preset);
    if (entry.startsWith("tab"))
        QTest::keyClick(before, Qt::Key_Tab);
    else if (entry == "click")
        desktopClick(typed);
    QVERIFY(box->hasFocus());
    // A click amid the text, into the box that has the focus: the first selects it whole.
    const QFontMetrics fm = typed->fontMetrics();
    const int lineY = kind == "plaintext" ? fm.height() / 2 + 4 : typed->height() / 2;
    if (entry.endsWith("+click"))
        desktopClick(typed, QPoint(6 + fm.horizontalAdvance(preset.left(4)), lineY));
    typeText(keys, QStringLiteral("张宇"));
    QCOMPARE(text(), QStringLiteral("张宇"));

    // Typed text is the user's: coming back by a click puts the caret where it lands.
    before->setFocus();
    desktopClick(typed, QPoint(typed->width() - 4, 6));
    typeText(keys, QStringLiteral("x"));
    QCOMPARE(text(), QStringLiteral("张宇x"));

    // A preset again, the box keeping the focus: the first click selects it,
    // the next one puts the caret where it lands, here before the text.
    ui::setPresetText(box, preset);
    desktopClick(typed, QPoint(6 + fm.horizontalAdvance(preset.left(4)), lineY));
    desktopClick(typed, QPoint(1, lineY));
    typeText(keys, QStringLiteral("x"));
    QCOMPARE(text(), QStringLiteral("x") + preset);
}

namespace {

QWidget *textBox(const QString &kind, QWidget *parent)
{
    if (kind == "combo") {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        return c;
    }
    if (kind == "plaintext")
        return new QPlainTextEdit(parent);
    return new QLineEdit(parent);
}

} // namespace

void TstPlatformInput::presetTakesDragAndDoubleClick_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("focused"); // the box has the focus as the gesture begins
    for (const char *k : {"line", "combo", "plaintext"})
        for (const char *g : {"click", "drag", "double"})
            for (bool focused : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2%3").arg(k, g, focused ? ", focused" : "")))
                    << QString(k) << QString(g) << focused;
}

// The first click into a preset selects it whole; a drag selects what it
// covers and a double-click a word, as in a box that holds no preset.
void TstPlatformInput::presetTakesDragAndDoubleClick()
{
    QFETCH(QString, kind);
    QFETCH(QString, gesture);
    QFETCH(bool, focused);
    const QString text = QStringLiteral("2005-12-13 张宇");
    QDialog w;
    auto *lay = new QVBoxLayout(&w);
    auto *start = new QLineEdit(&w);
    QWidget *preset = textBox(kind, &w);
    QWidget *plain = textBox(kind, &w);
    for (QWidget *b : {static_cast<QWidget *>(start), preset, plain})
        lay->addWidget(b);
    QVERIFY(showActive(&w));
    ui::setPresetText(plain, text);
    ui::forgetPreset(plain);
    (focused ? preset : start)->setFocus();
    ui::setPresetText(preset, text);

    textGesture(plain, gesture);
    const QString ordinary = selectedText(plain);
    textGesture(preset, gesture);
    if (gesture == "click") {
        QCOMPARE(selectedText(preset), text);
    } else {
        QVERIFY2(!ordinary.isEmpty() && ordinary != text, qPrintable(ordinary));
        QCOMPARE(selectedText(preset), ordinary);
    }
    // What is typed replaces what is selected, and only that.
    typeKeys(preset, QStringLiteral("1999"));
    QString expected = text;
    expected.replace(expected.indexOf(ordinary), ordinary.size(), QStringLiteral("1999"));
    QCOMPARE(ui::boxText(preset), gesture == "click" ? QStringLiteral("1999") : expected);
}

LAWYER_TEST_MAIN(TstPlatformInput)
#include "tst_platform_input.moc"
