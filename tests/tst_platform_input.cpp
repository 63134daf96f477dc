#include "platform/InputEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// A window with a validated box, another box and a button.
struct ValidateWindow {
    QDialog w;
    QWidget *box = nullptr;
    QLineEdit *other = new QLineEdit(&w);
    QPushButton *button = new QPushButton(QStringLiteral("确定"), &w);
    int runs = 0;
    int clicks = 0;
    bool cancel = true;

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

// QTest types ASCII only; Chinese arrives as key events carrying text.
static void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.isLetterOrNumber() && c.unicode() < 128 ? c.toUpper().unicode() : 0,
                        Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

class TstPlatformInput : public QObject {
    Q_OBJECT
private slots:
    void clickElsewhere_data();
    void clickElsewhere();
    void tabRuns_data();
    void tabRuns();
    void clickInsideBoxDoesNotRun();
    void defaultButtonByEnterDoesNotRun();
    void otherWindowDoesNotRun();
    void keyPressFilters();
    void keyPressCodes();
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

    QTest::mouseClick(v.button, Qt::LeftButton);
    QCOMPARE(v.runs, 1);
    QCOMPARE(v.clicks, cancel ? 0 : 1);
    QCOMPARE(v.box->hasFocus(), cancel);

    // The next click is not swallowed: the first was dropped as a whole.
    if (cancel) {
        v.cancel = false;
        QTest::mouseClick(v.other, Qt::LeftButton);
        QCOMPARE(v.runs, 2);
        QVERIFY(v.other->hasFocus());
        QTest::mouseClick(v.button, Qt::LeftButton);
        QCOMPARE(v.clicks, 1);
        QCOMPARE(v.runs, 2); // leaving the other box runs nothing
    }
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

QTEST_MAIN(TstPlatformInput)
#include "tst_platform_input.moc"
