/*
 * Tests the login window FrmDatePassWord: its start-up state, its name and password checks, what
 * Enter and Esc do, the three remembered-settings files, a database it cannot open, and the
 * hand-over to FrmMain. init() installs a fixed clock, WatchingDialogs as the message sink and a
 * handler that counts program ends, so every test runs against scripted messages and never really
 * quits. Each test builds its own DbFixture, calls startLogin() to create and load the window,
 * fills the boxes with fillIn() or the keyboard, then clicks or presses keys. loggedIn() reads
 * FrmMain's instance, and cleanup() deletes both windows, runs pending deletes, unhooks everything
 * and releases the shared connection.
 */
#include "app/FrmDatePassWord.h"
#include "app/FrmMain.h"
#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextFiles.h"
#include "platform/WindowRegistry.h"
#include "schema/Schema.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The single instant the clock reports during a test, so the date and time labels can be compared
// as exact strings.
const QDateTime kNow(QDate(2024, 3, 15), QTime(10, 20, 30));

// Reads one settings file by its bare name from a folder by delegating to the global ::fileBytes
// with the joined path; the tests expect an empty result for a file that exists but holds nothing.
QByteArray fileBytes(const QString &dir, const char *name)
{
    return ::fileBytes(QDir(dir).filePath(QString::fromLatin1(name)));
}

// Records whether the login window was still on the screen when each message came.
class WatchingDialogs : public ui::ScriptedDialogs {
public:
    // One entry per message, in the order the messages came: true when a visible top-level widget
    // named FrmDatePassWord existed at that moment.
    QList<bool> loginVisible;
    // Scans every top-level widget before passing the call on, so the record is taken while the
    // message is still being shown and the scripted answer is unchanged.
    ui::Answer message(const QString &text, const QString &title, ui::Buttons b, ui::Icon i) override
    {
        bool visible = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"FrmDatePassWord" && w->isVisible())
                visible = true;
        loginVisible << visible;
        return ui::ScriptedDialogs::message(text, title, b, i);
    }
};

} // namespace

// Holds one login window at a time, reached through m_login, together with the message sink and
// the count of program ends that every slot checks.
class TstLogin : public QObject {
    Q_OBJECT

private:
    // Installed by init() through ui::setDialogs and removed in cleanup(), so all messages of a
    // test, the start message included, land here.
    WatchingDialogs m_dialogs;
    // Raised by the end-program handler that init() sets, so a test reads how many times the
    // window asked the program to end while the test process keeps running.
    int m_ended = 0;
    // QPointer turns null once the window is destroyed, so after the window removes itself
    // cleanup() deletes a null pointer, which does nothing.
    QPointer<FrmDatePassWord> m_login;

    // The window is created without a parent and loaded at once; Form_Load is what reads the
    // settings files and the database, so every check of the start-up state comes after this call.
    FrmDatePassWord *startLogin()
    {
        m_login = new FrmDatePassWord;
        m_login->Form_Load();
        return m_login;
    }

    QComboBox *nameBox() { return child<QComboBox>(m_login, "CboWaiterName"); }
    QLineEdit *passwordBox() { return child<QLineEdit>(m_login, "TxtPassWord"); }
    QCheckBox *saveBox() { return child<QCheckBox>(m_login, "ChkCode"); }

    // Sets the three inputs directly, without keyboard events, so no focus-out check of the name
    // box runs; keep ticks or clears the save-password box.
    void fillIn(const QString &name, const QString &password, bool keep = false)
    {
        nameBox()->setEditText(name);
        passwordBox()->setText(password);
        saveBox()->setChecked(keep);
    }

    void clickLogin() { child<QPushButton>(m_login, "CmdPassWord")->click(); }

    // A passed login is recognised only by FrmMain's instance existing, not by anything on the
    // login window itself.
    bool loggedIn() const { return !FrmMain::instance().isNull(); }

private slots:
    // Clearing both the recorded messages and the visibility list, and zeroing m_ended, keeps
    // counts from leaking between data rows that share m_dialogs.
    void init()
    {
        dates::setClock([] { return kNow; });
        ui::setDialogs(&m_dialogs);
        m_dialogs.clear();
        m_dialogs.loginVisible.clear();
        m_ended = 0;
        ui::setEndProgramHandler([this] { ++m_ended; });
        mdl::setCurrentUserName(QString());
    }

    // Deleted windows are gone before processDeletes() runs any deferred deletions, and the
    // dialogs and end handler are unhooked only afterwards, so messages raised during teardown
    // still reach the sink; releasing the connection lets the next fixture's database be opened
    // fresh.
    void cleanup()
    {
        delete m_login;
        if (FrmMain *m = FrmMain::instance())
            delete m;
        ui::closeAllWindows();
        processDeletes();
        ui::setEndProgramHandler({});
        ui::setDialogs(nullptr);
        dates::resetClock();
        mdl::ReleaseDbConn();
    }

    void firstStartShowsDefaults()
    {
        // With no staff rows added, the name list holds 管理员 alone, the name box is empty and the
        // password box carries the initial password, masked with '*'.
        DbFixture fx(false);
        startLogin();
        QCOMPARE(m_login->windowTitle(), QStringLiteral("Kestrova律师事务所管理系统--登录"));
        QCOMPARE(nameBox()->currentText(), QString());
        QCOMPARE(nameBox()->count(), 1);
        QCOMPARE(nameBox()->itemText(0), QStringLiteral("管理员"));
        QCOMPARE(passwordBox()->text(), QStringLiteral("3927"));
        QCOMPARE(passwordBox()->echoMode(), QLineEdit::Password);
        QCOMPARE(passwordBox()->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, passwordBox()),
                 int('*'));
        QVERIFY(!saveBox()->isChecked());
        // The three files exist after loading but are empty.
        for (const char *f : {"strname.text", "strcode.text", "strcheck.text"})
            QCOMPARE(fileBytes(fx.dir(), f), QByteArray());
        QCOMPARE(child<QLabel>(m_login, "LblDate")->text(), QStringLiteral("2024年3月15日"));
        QCOMPARE(child<QLabel>(m_login, "LblTime")->text(), QStringLiteral("10:20:30"));
        QVERIFY(m_dialogs.shown().isEmpty());

        // The clock runs: each tick shows the current time.
        QCOMPARE(child<QTimer>(m_login, "Timer1")->interval(), 200);
        QVERIFY(child<QTimer>(m_login, "Timer1")->isActive());
        // Timer1_Timer is called directly with a moved clock instead of waiting 200 ms; the time
        // label shows the hour without a leading zero.
        dates::setClock([] { return QDateTime(QDate(2024, 3, 16), QTime(0, 0, 5)); });
        m_login->Timer1_Timer();
        QCOMPARE(child<QLabel>(m_login, "LblDate")->text(), QStringLiteral("2024年3月16日"));
        QCOMPARE(child<QLabel>(m_login, "LblTime")->text(), QStringLiteral("0:00:05"));
    }

    void nameMessages_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Enter and Tab give different texts and titles for the same unknown name; the click row
        // has no name at all.
        QTest::newRow("empty name, button") << QString() << "click" << QStringLiteral("尚未填写用户名")
                                            << QStringLiteral("操作提示");
        QTest::newRow("unknown name, Enter") << QStringLiteral("张三") << "enter"
                                             << QStringLiteral("没有登记：张三 请重新输入！") << QStringLiteral("操作提示");
        QTest::newRow("unknown name, Tab") << QStringLiteral("张三") << "tab"
                                           << QStringLiteral("系统中没有：张三 的记录") << QStringLiteral("Tamrivo");
        // The list comparison is exact, the database's is not.
        QTest::newRow("other case, Tab") << QStringLiteral("LI MING") << "tab"
                                         << QStringLiteral("系统中没有：LI MING 的记录") << QStringLiteral("Tamrivo");
    }

    void nameMessages()
    {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, text);
        QFETCH(QString, title);
        // The row 'Li Ming' is added so that LI MING differs from a stored name only by case,
        // which the Tab check still rejects.
        DbFixture fx(false);
        {
            db::Connection c;
            c.open(fx.dbPath(), mdl::DatabasePassword());
            c.execute(db::SqlQuery(QStringLiteral("INSERT INTO 事务所名录 (姓名, 口令) VALUES ('Li Ming', 'x')")));
        }
        startLogin();
        // The window must be active for the key events and the focus check at the end to reach the
        // name box.
        QVERIFY(QTest::qWaitForWindowActive(m_login));
        nameBox()->setFocus();
        nameBox()->setEditText(typed);
        if (how == u"click")
            clickLogin();
        else if (how == u"enter")
            QTest::keyClick(nameBox()->lineEdit(), Qt::Key_Return);
        else
            QTest::keyClick(nameBox()->lineEdit(), Qt::Key_Tab);

        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().at(0).text, text);
        QCOMPARE(m_dialogs.shown().at(0).title, title);
        QVERIFY(!loggedIn());
        // After Enter or Tab reject a name, focus stays in the name box or its line edit.
        if (how != u"click")
            QVERIFY(nameBox()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == nameBox());
    }

    void knownNameLeavesBoxSilently()
    {
        DbFixture fx(false);
        startLogin();
        QVERIFY(QTest::qWaitForWindowActive(m_login));
        nameBox()->setFocus();
        nameBox()->setEditText(QStringLiteral("管理员"));
        QTest::keyClick(nameBox()->lineEdit(), Qt::Key_Tab);
        QVERIFY(m_dialogs.shown().isEmpty());
        // A listed name passes Tab without a message and focus moves on to the password box.
        QCOMPARE(QApplication::focusWidget(), passwordBox());
    }

    void passwordCheck_data()
    {
        // Each pair is a name and its password; "<null>" stores a database null.
        QTest::addColumn<QStringList>("staff"); // name, password ("<null>" = Null), ...
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("passes");
        const QString null = QStringLiteral("<null>");
        QTest::newRow("right") << QStringList{"Li Ming", "pw1"} << "Li Ming" << "pw1" << true;
        QTest::newRow("wrong password") << QStringList{"Li Ming", "pw1"} << "Li Ming" << "pw2" << false;
        QTest::newRow("password in other case") << QStringList{"Li Ming", "pw1"} << "Li Ming" << "PW1" << false;
        QTest::newRow("name in other case") << QStringList{"Li Ming", "pw1"} << "li ming" << "pw1" << false;
        QTest::newRow("quote in name") << QStringList{"O'Neil", "k9"} << "O'Neil" << "k9" << true;
        // A null stored password matches neither an empty entry nor the initial password.
        QTest::newRow("null password, empty typed") << QStringList{"赵六", null} << "赵六" << "" << false;
        QTest::newRow("null password, initial typed") << QStringList{"赵六", null} << "赵六" << "3927" << false;
        // With two rows of one name only the first row's password is accepted, so the second
        // password fails.
        QTest::newRow("same name twice, second password")
            << QStringList{"张伟", "a1", "张伟", "b2"} << "张伟" << "b2" << false;
    }

    void passwordCheck()
    {
        QFETCH(QStringList, staff);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, passes);
        DbFixture fx(false);
        {
            db::Connection c;
            c.open(fx.dbPath(), mdl::DatabasePassword());
            // i + 1 < size stops at the last whole pair, so an odd trailing name would be skipped.
            for (int i = 0; i + 1 < staff.size(); i += 2) {
                const QVariant pw = staff[i + 1] == u"<null>" ? QVariant() : QVariant(staff[i + 1]);
                c.execute(db::SqlQuery(QStringLiteral("INSERT INTO 事务所名录 (姓名, 口令) VALUES (?, ?)"),
                                       {staff[i], pw}));
            }
        }
        startLogin();
        QVERIFY(QTest::qWaitForWindowActive(m_login));
        fillIn(name, password);
        clickLogin();

        if (passes) {
            QVERIFY(loggedIn());
            // staff[0] is the first stored name, which equals the typed one in every passing row.
            QCOMPARE(mdl::CurrentUserName(), staff[0]);
            return;
        }
        QVERIFY(!loggedIn());
        QCOMPARE(mdl::CurrentUserName(), QString());
        QCOMPARE(m_dialogs.shown().size(), 1);
        // The failure text starts with the name as typed, not as stored, and ends by naming the
        // initial password.
        QCOMPARE(m_dialogs.shown().at(0).text,
                 name + QStringLiteral(" 的登录口令未通过核对！请重新登录。\n初始密码为: 3927 ."));
        QCOMPARE(m_dialogs.shown().at(0).title, QStringLiteral("Tamrivo"));
        // After a failure the focus returns to the password box with its whole text selected,
        // ready to be typed over, and the login stays on screen.
        QCOMPARE(QApplication::focusWidget(), passwordBox());
        QCOMPARE(passwordBox()->selectedText(), password);
        QVERIFY(m_login->isVisible());
    }

    // The name is compared as typed: the box never turns it into a listed name.
    void typedNameAndEnter_data()
    {
        QTest::addColumn<QString>("how"); // typed text, or "pick" from the list
        QTest::addColumn<bool>("passes");
        QTest::newRow("other case typed") << "li ming" << false;
        QTest::newRow("exact name typed") << "Li Ming" << true;
        QTest::newRow("picked from the list") << "pick" << true;
    }

    void typedNameAndEnter()
    {
        QFETCH(QString, how);
        QFETCH(bool, passes);
        DbFixture fx(false);
        {
            db::Connection c;
            c.open(fx.dbPath(), mdl::DatabasePassword());
            c.execute(db::SqlQuery(QStringLiteral("INSERT INTO 事务所名录 (姓名, 口令) VALUES ('Li Ming', 'pw1')")));
        }
        startLogin();
        QVERIFY(QTest::qWaitForWindowActive(m_login));
        passwordBox()->setFocus();
        passwordBox()->selectAll();
        QTest::keyClicks(passwordBox(), QStringLiteral("pw1"));
        nameBox()->setFocus();
        if (how == u"pick") {
            // 管理员, then Li Ming: the second entry, by the keyboard.
            QTest::keyClick(nameBox(), Qt::Key_Down);
            QTest::keyClick(nameBox(), Qt::Key_Down);
            QCOMPARE(nameBox()->currentText(), QStringLiteral("Li Ming"));
        } else {
            // Selecting all first makes the typed text replace whatever the box held.
            nameBox()->lineEdit()->selectAll();
            QTest::keyClicks(nameBox()->lineEdit(), how);
            QCOMPARE(nameBox()->currentText(), how);
        }
        // Enter in the name box both checks the name and tries the login; a name differing in case
        // fails as a password mismatch, quoting the typed text.
        QTest::keyClick(nameBox()->lineEdit(), Qt::Key_Return);

        QCOMPARE(loggedIn(), passes);
        if (passes) {
            QCOMPARE(mdl::CurrentUserName(), QStringLiteral("Li Ming"));
            return;
        }
        QCOMPARE(mdl::CurrentUserName(), QString());
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().at(0).text,
                 QStringLiteral("li ming 的登录口令未通过核对！请重新登录。\n初始密码为: 3927 ."));
        QCOMPARE(nameBox()->currentText(), QStringLiteral("li ming"));
        QCOMPARE(QApplication::focusWidget(), passwordBox());
    }

    // Enter presses the focused button; the default button only answers it
    // while the focus is on another kind of control.
    void enterOnFocusedControl_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<bool>("logsIn");
        // Only the exit button ends the program on Enter; the login button, the password box and
        // the checkbox all lead to a login.
        QTest::newRow("退出(&Esc)") << "CmdEnd" << true << false;
        QTest::newRow("登录(&OK)") << "CmdPassWord" << false << true;
        QTest::newRow("password box") << "TxtPassWord" << false << true;
        QTest::newRow("保存密码") << "ChkCode" << false << true;
    }

    void enterOnFocusedControl()
    {
        QFETCH(QString, focus);
        QFETCH(bool, ends);
        QFETCH(bool, logsIn);
        DbFixture fx(false);
        startLogin();
        QVERIFY(QTest::qWaitForWindowActive(m_login));
        fillIn(QStringLiteral("管理员"), QStringLiteral("3927"));
        auto *w = child<QWidget>(m_login, focus);
        w->setFocus();
        QCOMPARE(QApplication::focusWidget(), w);
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(m_ended, ends ? 1 : 0);
        QCOMPARE(loggedIn(), logsIn);
        // The name file is written only on a passed login.
        QCOMPARE(fileBytes(fx.dir(), "strname.text"), logsIn ? QStringLiteral("管理员").toUtf8() : QByteArray());
    }

    void secondAttemptPasses()
    {
        DbFixture fx(false);
        startLogin();
        fillIn(QStringLiteral("管理员"), QStringLiteral("1234"));
        // A failed attempt leaves the window usable: setting the right password and clicking again
        // passes.
        clickLogin();
        QVERIFY(!loggedIn());
        passwordBox()->setText(QStringLiteral("3927"));
        clickLogin();
        QVERIFY(loggedIn());
        QCOMPARE(mdl::CurrentUserName(), QStringLiteral("管理员"));
    }

    void passedLoginHandsOver()
    {
        DbFixture fx(false);
        startLogin();
        fillIn(QStringLiteral("管理员"), QStringLiteral("3927"));
        clickLogin();
        QVERIFY(loggedIn());
        QVERIFY(FrmMain::instance()->isVisible());
        QCOMPARE(FrmMain::instance()->windowTitle(), QStringLiteral("Orvenda"));
        // The working connection is the main window's own, opened after the login's was released.
        QVERIFY(mdl::DbConn().isOpen());
        // The start message came while the login was still on the screen; then it went.
        QCOMPARE(m_dialogs.shown().size(), 1);
        QVERIFY(m_dialogs.shown().at(0).text.startsWith(QStringLiteral("从 2024年3月15日 起您")));
        // One message, recorded while the login window was visible.
        QCOMPARE(m_dialogs.loginVisible, QList<bool>{true});
        // The login window removes itself by a deferred delete, so m_login turns null only after
        // processDeletes(), and its closing does not end the program.
        processDeletes();
        QVERIFY(m_login.isNull());
        QCOMPARE(m_ended, 0);
    }

    void rememberedSettings_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("password kept") << true;
        QTest::newRow("password not kept") << false;
    }

    void rememberedSettings()
    {
        QFETCH(bool, keep);
        DbFixture fx(false);
        {
            db::Connection c;
            c.open(fx.dbPath(), mdl::DatabasePassword());
            c.execute(db::SqlQuery(QStringLiteral("INSERT INTO 事务所名录 (姓名, 口令) VALUES ('王芳', 'secret')")));
        }
        startLogin();
        fillIn(QStringLiteral("王芳"), QStringLiteral("secret"), keep);
        clickLogin();
        QVERIFY(loggedIn());
        // After a login the name file always holds the name in UTF-8; the password file holds the
        // password only when kept, and the check file holds "1" or "0".
        QCOMPARE(fileBytes(fx.dir(), "strname.text"), QStringLiteral("王芳").toUtf8());
        QCOMPARE(fileBytes(fx.dir(), "strcode.text"), keep ? QByteArray("secret") : QByteArray());
        QCOMPARE(fileBytes(fx.dir(), "strcheck.text"), keep ? QByteArray("1") : QByteArray("0"));

        // The next start.
        delete FrmMain::instance().data();
        processDeletes();
        m_dialogs.clear();
        startLogin();
        QCOMPARE(nameBox()->currentText(), QStringLiteral("王芳"));
        // An unkept password falls back to the initial one.
        QCOMPARE(passwordBox()->text(), keep ? QStringLiteral("secret") : QStringLiteral("3927"));
        QCOMPARE(saveBox()->isChecked(), keep);
        if (keep) {
            QVERIFY(QTest::qWaitForWindowActive(m_login));
            nameBox()->setFocus();
            // With the password kept, Enter in the name box alone logs in.
            QTest::keyClick(nameBox()->lineEdit(), Qt::Key_Return);
            QVERIFY(loggedIn());
            QCOMPARE(mdl::CurrentUserName(), QStringLiteral("王芳"));
        }
    }

    void checkFileValues_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ticked");
        // Only "1", with or without a line end, ticks the box; "2", "-1" and letters leave it
        // clear without any message.
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("1 with line end") << QByteArray("1\r\n") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("letters") << QByteArray("abc") << false;
        QTest::newRow("-1") << QByteArray("-1") << false;
    }

    void checkFileValues()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, ticked);
        DbFixture fx(false);
        writeBytes(QDir(fx.dir()).filePath(QStringLiteral("strcheck.text")), content);
        startLogin();
        QCOMPARE(saveBox()->isChecked(), ticked);
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    void unwritableSettingsArePassedOver()
    {
        DbFixture fx(false);
        // Folders in place of the files: they can be neither read nor written.
        for (const char *f : {"strname.text", "strcode.text", "strcheck.text"})
            QVERIFY(QDir(fx.dir()).mkdir(QString::fromLatin1(f)));
        startLogin();
        QCOMPARE(nameBox()->currentText(), QString());
        QCOMPARE(passwordBox()->text(), QStringLiteral("3927"));
        fillIn(QStringLiteral("管理员"), QStringLiteral("3927"), true);
        clickLogin();
        QVERIFY(loggedIn());
        QCOMPARE(m_dialogs.shown().size(), 1); // the start message only
        QVERIFY(m_dialogs.shown().at(0).text.startsWith(QStringLiteral("从 ")));
    }

    void unusableDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("wrong key") << "wrong key";
        QTest::newRow("not a database") << "not a database";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("a folder of that name") << "folder";
    }

    void unusableDatabase()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // LAWYER_HOME is pointed at an empty temporary folder, so the window looks for its
        // database there; the old value is put back at the end.
        const QByteArray oldHome = qgetenv("LAWYER_HOME");
        qputenv("LAWYER_HOME", QFile::encodeName(dir.path()));
        const QString db = QDir(dir.path()).filePath(QStringLiteral("lawyer.mdb"));
        if (kind == u"wrong key") {
            schema::createDatabase(db, QStringLiteral("other"));
        } else if (kind == u"not a database") {
            writeBytes(db, QByteArray(4096, 'x'));
        } else if (kind == u"empty") {
            writeBytes(db, QByteArray());
        } else if (kind == u"folder") {
            QVERIFY(QDir().mkdir(db));
        }
        // The folder listing taken before loading must match the one after, so opening creates no
        // database or file beside it.
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);

        startLogin();
        QCOMPARE(m_dialogs.shown().size(), 1);
        QVERIFY2(m_dialogs.shown().at(0).text.endsWith(QStringLiteral("  无法打开数据库！")),
                 qPrintable(m_dialogs.shown().at(0).text));
        // Something precedes the common ending of the message, so it carries more than that fixed
        // text.
        QVERIFY(m_dialogs.shown().at(0).text.size() > QStringLiteral("  无法打开数据库！").size());
        QCOMPARE(m_dialogs.shown().at(0).title, QStringLiteral("Tamrivo"));
        QVERIFY(m_login->isVisible());
        // No database means an empty name list, not even 管理员.
        QCOMPARE(nameBox()->count(), 0);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
        if (kind == u"empty")
            QCOMPARE(::fileBytes(db), QByteArray()); // nothing written into it

        // A login attempt reports the failure instead of crashing.
        m_dialogs.clear();
        fillIn(QStringLiteral("管理员"), QStringLiteral("3927"));
        // A login attempt then yields one message and no main window.
        clickLogin();
        QCOMPARE(m_dialogs.shown().size(), 1);
        QVERIFY(!loggedIn());

        child<QPushButton>(m_login, "CmdEnd")->click();
        QCOMPARE(m_ended, 1);
        qputenv("LAWYER_HOME", oldHome);
    }

    void passwordFileForItsOwnerOnly()
    {
        DbFixture fx(false);
        const QString code = QDir(fx.dir()).filePath(QStringLiteral("strcode.text"));
        // Read and write bits for group and others.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // The empty password file created on loading has no bits for group or others.
        startLogin(); // creates the empty file
        QVERIFY(QFile::exists(code));
        QCOMPARE(QFile::permissions(code) & others, QFileDevice::Permissions());
        // A file others could read, from before, is replaced by one they cannot.
        QVERIFY(QFile::setPermissions(code, QFile::permissions(code) | QFileDevice::ReadOther | QFileDevice::ReadGroup));
        fillIn(QStringLiteral("管理员"), QStringLiteral("3927"), true);
        clickLogin();
        QVERIFY(loggedIn());
        QCOMPARE(fileBytes(fx.dir(), "strcode.text"), QByteArray("3927"));
        QCOMPARE(QFile::permissions(code) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(code) & QFileDevice::ReadOwner);
    }

    void exitEndsProgram_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << "button";
        QTest::newRow("Esc") << "esc";
    }

    void exitEndsProgram()
    {
        QFETCH(QString, how);
        DbFixture fx(false);
        startLogin();
        QVERIFY(QTest::qWaitForWindowActive(m_login));
        if (how == u"button")
            child<QPushButton>(m_login, "CmdEnd")->click();
        else
            QTest::keyClick(passwordBox(), Qt::Key_Escape);
        QCOMPARE(m_ended, 1);
        QVERIFY(!loggedIn());
        // Leaving this way writes no name.
        QCOMPARE(fileBytes(fx.dir(), "strname.text"), QByteArray());
    }
};

LAWYER_TEST_MAIN(TstLogin)
#include "tst_login.moc"
