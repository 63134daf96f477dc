// The set-up scripts a newcomer runs: where run.sh keeps the firm's database
// (never inside build/, which a clean build deletes), the folder it starts the
// program in, and what install-deps.sh says when it cannot install.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString sourceFile(const QString &relative)
{
    return QDir(QStringLiteral(LAWYER_SOURCE_DIR)).filePath(relative);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct Ran {
    int exitCode = -1;
    QString out, err;
};

Ran runScript(const QString &script, const QProcessEnvironment &env, const QString &workingDir = QString(),
              const QString &program = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    if (program.isEmpty())
        p.start(script, {});
    else
        p.start(program, {script});
    Ran r;
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A copy of the sources' scripts folder in a folder of its own, with the
// files an earlier run.sh left in build/.
class Checkout {
public:
    Checkout()
    {
        QDir().mkpath(path(QStringLiteral("scripts")));
        QFile::copy(sourceFile(QStringLiteral("scripts/program-home.sh")), path(QStringLiteral("scripts/program-home.sh")));
        QFile(path(QStringLiteral("scripts/program-home.sh"))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    // The sources lie in 源码 of a folder of their own, beside which a test may make others.
    QString path(const QString &relative) const { return QDir(root()).filePath(relative); }
    QString root() const { return m_dir.path() + QStringLiteral("/源码"); }
    QString beside(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    // run.sh beside it, with a build that needs nothing: the installer and
    // cmake only say a line each, lawyer-initdb makes an empty database and
    // the program writes down the folder it runs in and its LAWYER_HOME.
    void addRunScript()
    {
        copyScript(sourceFile(QStringLiteral("run.sh")), path(QStringLiteral("run.sh")));
        stub(path(QStringLiteral("scripts/install-deps.sh")), "echo install-deps.sh >&2");
        stub(path(QStringLiteral("bin/cmake")), "echo cmake \"$@\" >&2");
        stub(path(QStringLiteral("build/lawyer-initdb")), "mkdir -p \"$1\" && : > \"$1/lawyer.mdb\"");
        stub(path(QStringLiteral("build/lawyer")), "printf '%s\\n%s\\n' \"$PWD\" \"$LAWYER_HOME\" > \""
                 + QFile::encodeName(path(QStringLiteral("ran"))) + "\"");
    }
    Ran programHome(const QString &lawyerHome = QString()) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("LAWYER_HOME"));
        if (!lawyerHome.isEmpty())
            env.insert(QStringLiteral("LAWYER_HOME"), lawyerHome);
        return runScript(path(QStringLiteral("scripts/program-home.sh")), env);
    }

private:
    static void copyScript(const QString &from, const QString &to)
    {
        QFile::copy(from, to);
        QFile(to).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    static void stub(const QString &path, const QByteArray &body)
    {
        writeFile(path, "#!/bin/sh\n" + body + "\n");
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QTemporaryDir m_dir;
};

} // namespace

class TstSetupScripts : public QObject {
    Q_OBJECT
private slots:
    void databaseLeftInBuildMovesToDataOnce();
    void nothingInDataIsOverwritten();
    void lawyerHomeIsTakenAsItIs();
    void runStartsWhereTheCommandWasTyped_data();
    void runStartsWhereTheCommandWasTyped();
    void runWithoutADisplaySaysSo_data();
    void runWithoutADisplaySaysSo();
    void installDepsSaysWhenItNeedsRoot();
    void includeClimbingOutStopsTheBuild_data();
    void includeClimbingOutStopsTheBuild();
};

void TstSetupScripts::databaseLeftInBuildMovesToDataOnce()
{
    Checkout c;
    writeFile(c.path(QStringLiteral("build/lawyer.mdb")), "the firm's records");
    writeFile(c.path(QStringLiteral("build/strPath.text")), "D:\r\nD:\\docs");
    writeFile(c.path(QStringLiteral("build/AJBH.txt")), "2005-118");
    writeFile(c.path(QStringLiteral("build/CMakeCache.txt")), "cmake's own");

    const Ran r = c.programHome();
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, c.path(QStringLiteral("data")));
    QCOMPARE(readFile(c.path(QStringLiteral("data/lawyer.mdb"))), QByteArray("the firm's records"));
    QCOMPARE(readFile(c.path(QStringLiteral("data/strPath.text"))), QByteArray("D:\r\nD:\\docs"));
    QCOMPARE(readFile(c.path(QStringLiteral("data/AJBH.txt"))), QByteArray("2005-118"));
    QVERIFY(!QFile::exists(c.path(QStringLiteral("build/lawyer.mdb"))));
    QVERIFY(QFile::exists(c.path(QStringLiteral("build/CMakeCache.txt"))));
    QVERIFY(!QFile::exists(c.path(QStringLiteral("data/CMakeCache.txt"))));

    // Cleaning the build leaves the records; the next run finds them in data/.
    QVERIFY(QDir(c.path(QStringLiteral("build"))).removeRecursively());
    const Ran again = c.programHome();
    QCOMPARE(again.out, c.path(QStringLiteral("data")));
    QCOMPARE(readFile(c.path(QStringLiteral("data/lawyer.mdb"))), QByteArray("the firm's records"));
}

void TstSetupScripts::nothingInDataIsOverwritten()
{
    // data/ with a database: build/'s stays where it is.
    {
        Checkout c;
        writeFile(c.path(QStringLiteral("data/lawyer.mdb")), "current");
        writeFile(c.path(QStringLiteral("build/lawyer.mdb")), "older");
        writeFile(c.path(QStringLiteral("build/strPath.text")), "older path");
        const Ran r = c.programHome();
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile(c.path(QStringLiteral("data/lawyer.mdb"))), QByteArray("current"));
        QCOMPARE(readFile(c.path(QStringLiteral("build/lawyer.mdb"))), QByteArray("older"));
        QVERIFY(!QFile::exists(c.path(QStringLiteral("data/strPath.text"))));
        QVERIFY2(r.err.contains(QLatin1String("left as it is")), qPrintable(r.err));
    }
    // data/ with a settings file of its own but no database: the database
    // moves, the settings file there stays.
    {
        Checkout c;
        writeFile(c.path(QStringLiteral("data/MainForm.txt")), "mine");
        writeFile(c.path(QStringLiteral("build/lawyer.mdb")), "records");
        writeFile(c.path(QStringLiteral("build/MainForm.txt")), "older");
        QCOMPARE(c.programHome().exitCode, 0);
        QCOMPARE(readFile(c.path(QStringLiteral("data/lawyer.mdb"))), QByteArray("records"));
        QCOMPARE(readFile(c.path(QStringLiteral("data/MainForm.txt"))), QByteArray("mine"));
        QCOMPARE(readFile(c.path(QStringLiteral("build/MainForm.txt"))), QByteArray("older"));
    }
}

void TstSetupScripts::lawyerHomeIsTakenAsItIs()
{
    Checkout c;
    QTemporaryDir elsewhere;
    writeFile(c.path(QStringLiteral("build/lawyer.mdb")), "records");
    const Ran r = c.programHome(elsewhere.path());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, elsewhere.path());
    QCOMPARE(readFile(c.path(QStringLiteral("build/lawyer.mdb"))), QByteArray("records"));
    QVERIFY(!QFile::exists(c.path(QStringLiteral("data"))));
    QVERIFY(!QFile::exists(QDir(elsewhere.path()).filePath(QStringLiteral("lawyer.mdb"))));
}

void TstSetupScripts::runStartsWhereTheCommandWasTyped_data()
{
    QTest::addColumn<QString>("typed");      // how run.sh is named, from the working folder; %S the checkout
    QTest::addColumn<QString>("lawyerHome"); // "" unset; %S the checkout
    QTest::addColumn<QString>("home");       // the program directory the program gets; %W the working folder
    QTest::newRow("by its full path") << "%S/run.sh" << "" << "%S/data";
    QTest::newRow("by a relative path") << "../源码/run.sh" << "" << "%S/data";
    QTest::newRow("a relative LAWYER_HOME") << "%S/run.sh" << "律所" << "%W/律所";
    QTest::newRow("a relative LAWYER_HOME with a way up") << "../源码/run.sh" << "./../别处/律所/" << "%W/../别处/律所";
    QTest::newRow("a full LAWYER_HOME") << "%S/run.sh" << "%S/firm" << "%S/firm";
}

// Backup, import and print to file offer the working folder: under run.sh it
// is the user's, never the sources.
void TstSetupScripts::runStartsWhereTheCommandWasTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, lawyerHome);
    QFETCH(QString, home);
    Checkout c;
    c.addRunScript();
    const QString checkout = c.root();
    const QString working = c.beside(QStringLiteral("文档"));
    QVERIFY(QDir().mkpath(working));
    auto fill = [&](QString text) {
        return text.replace(QStringLiteral("%S"), checkout).replace(QStringLiteral("%W"), working);
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LAWYER_HOME"));
    if (!lawyerHome.isEmpty())
        env.insert(QStringLiteral("LAWYER_HOME"), fill(lawyerHome));
    env.insert(QStringLiteral("PATH"), checkout + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));

    const Ran r = runScript(fill(typed), env, working, QStringLiteral("bash"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString expectedHome = QDir::cleanPath(fill(home));
    QCOMPARE(QString::fromUtf8(readFile(c.path(QStringLiteral("ran")))),
             working + QLatin1Char('\n') + expectedHome + QLatin1Char('\n'));
    // The database is made in the program directory, not in the working folder.
    QVERIFY(QFile::exists(QDir(expectedHome).filePath(QStringLiteral("lawyer.mdb"))));
    QVERIFY(!QFile::exists(QDir(working).filePath(QStringLiteral("lawyer.mdb"))));
}

void TstSetupScripts::runWithoutADisplaySaysSo_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<bool>("virtualScreen");
    QTest::newRow("X display") << ":0" << "" << false;
    QTest::newRow("Wayland display") << "" << "wayland-0" << false;
    QTest::newRow("no display") << "" << "" << true;
}

// Over a plain remote shell the program starts on a virtual screen, where it
// would seem to hang: run.sh says so in one line, before the install and the
// build say anything.
void TstSetupScripts::runWithoutADisplaySaysSo()
{
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, virtualScreen);
    Checkout c;
    c.addRunScript();
    const QString marker = c.path(QStringLiteral("virtual"));
    writeFile(c.path(QStringLiteral("bin/xvfb-run")),
              "#!/bin/sh\n: > \"" + QFile::encodeName(marker) + "\"\n[ \"$1\" = -a ] && shift\nexec \"$@\"\n");
    QFile(c.path(QStringLiteral("bin/xvfb-run"))).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("LAWYER_HOME"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    if (!wayland.isEmpty())
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
    env.insert(QStringLiteral("PATH"), c.path(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));

    const Ran r = runScript(c.path(QStringLiteral("run.sh")), env, c.root(), QStringLiteral("bash"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY(QFile::exists(c.path(QStringLiteral("ran")))); // the program was started either way
    QCOMPARE(QFile::exists(marker), virtualScreen);
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList said = lines.filter(QStringLiteral("virtual screen"));
    QCOMPARE(said.size(), virtualScreen ? 1 : 0);
    if (!virtualScreen)
        return;
    QVERIFY2(said.first().contains(QStringLiteral("No display")) && said.first().contains(QStringLiteral("Ctrl+C")),
             qPrintable(r.err));
    const qsizetype install = lines.indexOf(QStringLiteral("install-deps.sh"));
    const qsizetype build = lines.indexOf(QRegularExpression(QStringLiteral("cmake .*")));
    QVERIFY2(install >= 0 && build >= 0, qPrintable(r.err));
    QVERIFY2(lines.indexOf(said.first()) < std::min(install, build), qPrintable(r.err));
}

// A user without root on a machine without sudo: the script names the
// packages and what to do, and installs nothing.
void TstSetupScripts::installDepsSaysWhenItNeedsRoot()
{
    QTemporaryDir bin;
    auto stub = [&](const QString &name, const QByteArray &body) {
        const QString path = QDir(bin.path()).filePath(name);
        writeFile(path, "#!/bin/sh\n" + body + "\n");
        QFile(path).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    };
    stub(QStringLiteral("id"), "echo 1000");
    stub(QStringLiteral("dpkg-query"), "exit 1"); // every package missing
    const QString called = QDir(bin.path()).filePath(QStringLiteral("apt-get-called"));
    stub(QStringLiteral("apt-get"), "touch '" + QFile::encodeName(called) + "'");
    for (const char *tool : {"bash", "grep"})
        QVERIFY(QFile::link(QStandardPaths::findExecutable(QString::fromLatin1(tool)),
                            QDir(bin.path()).filePath(QString::fromLatin1(tool))));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PATH"), bin.path()); // no sudo on it

    const Ran r = runScript(sourceFile(QStringLiteral("scripts/install-deps.sh")), env);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QLatin1String("needs root")) && r.err.contains(QLatin1String("sudo is not installed"))
                 && r.err.contains(QLatin1String("libsqlcipher-dev")),
             qPrintable(r.err));
    QVERIFY(!QFile::exists(called));
}

void TstSetupScripts::includeClimbingOutStopsTheBuild_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("refused");
    QTest::newRow("from the root") << QByteArray("#include \"common/Mdl.h\"\n#include <QString>\n") << false;
    QTest::newRow("a comment about ../") << QByteArray("// see ../README.md\n#include \"diary/X.h\"\n") << false;
    QTest::newRow("quoted ../") << QByteArray("#include \"../cases/FrmInput.h\"\n") << true;
    QTest::newRow("angled, indented, inside") << QByteArray("  #  include <diary/../cases/FrmInput.h>\n") << true;
}

// The check the build runs over the sources before it compiles a library.
void TstSetupScripts::includeClimbingOutStopsTheBuild()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, refused);
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (cmake.isEmpty())
        QSKIP("cmake is not installed");
    QTemporaryDir root;
    writeFile(root.filePath(QStringLiteral("diary/Good.cpp")), "#include \"diary/Good.h\"\n");
    writeFile(root.filePath(QStringLiteral("diary/sub/Probe.h")), source);
    const QString stamp = root.filePath(QStringLiteral("checked"));
    QProcess p;
    p.start(cmake, {QStringLiteral("-DROOT=") + root.path(), QStringLiteral("-DDIRS=platform;diary"),
                    QStringLiteral("-DSTAMP=") + stamp, QStringLiteral("-P"),
                    sourceFile(QStringLiteral("scripts/check-includes.cmake"))});
    QVERIFY(p.waitForFinished(30000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode() != 0, refused);
    QCOMPARE(QFile::exists(stamp), !refused);
    QCOMPARE(err.contains(QStringLiteral("diary/sub/Probe.h: ")), refused);
    QVERIFY(!err.contains(QStringLiteral("Good.cpp")));
}

QTEST_GUILESS_MAIN(TstSetupScripts)
#include "tst_setup_scripts.moc"
