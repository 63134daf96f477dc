// The command lines of the tools: lawyer-initdb, lawyer-gendb and lawyer-bench.
#include "tests/support/TestMain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Data-driven test that runs each tool as a separate process and checks its exit code, a fragment
// of its combined output, and that it leaves its working folder empty.
class TstCommandLine : public QObject {
    Q_OBJECT

private slots:
    void helpVersionAndRefusals_data();
    void helpVersionAndRefusals();
};

// Every tool gets the same six rows: help and version must exit 0, while unknown options and an
// option-like folder must exit 2. The rows after the loop cover refusals that are checked for one
// tool each.
void TstCommandLine::helpVersionAndRefusals_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a text the output holds
    for (const char *tool : {"lawyer-initdb", "lawyer-gendb", "lawyer-bench"}) {
        const QString t = QString::fromLatin1(tool);
        QTest::addRow("%s --help", tool) << t << QStringList{"--help"} << 0 << "--version";
        QTest::addRow("%s -h", tool) << t << QStringList{"-h"} << 0 << "--help";
        QTest::addRow("%s --version", tool) << t << QStringList{"--version"} << 0 << t + " 1.0.0";
        QTest::addRow("%s unknown option", tool) << t << QStringList{"--bogus", "folder"} << 2 << "bogus";
        QTest::addRow("%s unknown short option", tool) << t << QStringList{"-x"} << 2 << "x";
        // After --, -h is a folder name and not an option, so the tool must refuse it and name it
        // as ./-h.
        QTest::addRow("%s option-like folder", tool) << t << QStringList{"--", "-h"} << 2 << "./-h";
    }
    QTest::newRow("lawyer-initdb two folders") << "lawyer-initdb" << QStringList{"a", "b"} << 2 << "b";
    QTest::newRow("lawyer-gendb no folder") << "lawyer-gendb" << QStringList{"--size", "tiny"} << 2 << "--size";
    QTest::newRow("lawyer-gendb bad size") << "lawyer-gendb" << QStringList{"folder", "--size", "huge"} << 2 << "huge";
    QTest::newRow("lawyer-gendb size without value") << "lawyer-gendb" << QStringList{"folder", "--size"} << 2 << "size";
    QTest::newRow("lawyer-bench bad repeat") << "lawyer-bench" << QStringList{"folder", "--repeat", "x"} << 2 << "x";
}

void TstCommandLine::helpVersionAndRefusals()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QTemporaryDir work;
    QProcess p;
    p.setWorkingDirectory(work.path());
    // The tools are looked up beside the test executable, so they must be built into the same
    // folder.
    p.setProgram(QDir(QCoreApplication::applicationDirPath()).filePath(tool));
    p.setArguments(args);
    p.start();
    QVERIFY(p.waitForFinished(60000));
    // Both streams are joined so the expected text may appear on either one.
    const QString out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // On failure the whole output is printed, which shows what the tool actually said.
    QVERIFY2(p.exitCode() == exitCode, qPrintable(out));
    QVERIFY2(out.contains(output), qPrintable(out));
    // Nothing is made, least of all in a folder named after an option.
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

LAWYER_TEST_MAIN(TstCommandLine)
#include "tst_command_line.moc"
