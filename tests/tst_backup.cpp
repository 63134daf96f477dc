/*
 * Exercises backup (BackupDatabase) and import (ImportDatabase) of the program's database file
 * through scripted dialogs. Each test checks the messages shown, the bytes on disk, the folder's
 * contents and whether the shared connection still answers queries. A test builds a DbFixture,
 * queues file names into the Dialogs double through InstallDialogs, and runs one or more
 * transfers. It then reads the recorded list of dialogs, which holds the file dialog first and the
 * message after it. Faults come from a replacement chunk writer, file permissions, symbolic links
 * and small mounted disks. cleanup resets the chunk writer after every test so that a failing
 * writer never carries over.
 */
#include "app/DatabaseTransfer.h"
#include "common/Mdl.h"
#include "platform/ScriptedDialogs.h"
#include "schema/Schema.h"
#include "tests/support/DbFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The scripted double, also noting whether each save dialog asks before overwriting.
class Dialogs : public ui::ScriptedDialogs {
public:
    // One entry per save dialog, in the order shown; the tests expect true for a backup and false
    // for an import.
    QList<bool> confirmOverwrite;
    QString saveFileName(const QString &title, const QString &filter, const QString &presetName, const QString &dir,
                         bool confirm) override
    {
        // Recorded before delegating, so the flag is noted even when the scripted base returns no
        // name and the dialog counts as cancelled.
        confirmOverwrite << confirm;
        return ScriptedDialogs::saveFileName(title, filter, presetName, dir, confirm);
    }
};

QString native(const QString &p)
{
    // Expected message texts show paths with the platform's separators, so every fixture path is
    // passed through here before comparing.
    return QDir::toNativeSeparators(p);
}

// A second program database holding one case under the given title.
void makeDatabase(const QString &path, const QString &caseTitle)
{
    // Created with the program's own password and schema, so ImportDatabase should accept it; the
    // otherkey row in importRefusesWhatIsNoDatabase uses another password instead.
    schema::createDatabase(path, mdl::DatabasePassword());
    db::Connection c;
    c.open(path, mdl::DatabasePassword());
    // The client row comes first because the case row takes its ID as 委托人ID through
    // lastInsertRowId.
    c.execute(db::SqlQuery("INSERT INTO 客户通讯录 (客户名称) VALUES ('导入客户')"));
    c.execute(db::SqlQuery("INSERT INTO 受理案件 (委托人ID, 案由) VALUES (?, ?)", {c.lastInsertRowId(), caseTitle}));
}

// The shared connection answers queries again (what the reminders run on).
QStringList caseTitles()
{
    QStringList out;
    // Counts first, then fetches one title per OFFSET in 案件ID order, so titles come back in
    // insertion order; with two cases n is 2 and OFFSET runs 0, then 1.
    const int n = mdl::DbConn().scalar(db::SqlQuery("SELECT count(*) FROM 受理案件")).toInt();
    for (int i = 0; i < n; ++i)
        out << mdl::DbConn()
                   .scalar(db::SqlQuery("SELECT 案由 FROM 受理案件 ORDER BY 案件ID LIMIT 1 OFFSET ?", {i}))
                   .toString();
    return out;
}

QStringList filesIn(const QString &dir)
{
    // Hidden entries and folders are listed too, so a leftover temporary or journal file beside
    // the database makes the comparisons fail.
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

} // namespace

class TstBackup : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs cleanup after each test function; the empty function restores the default
    // writer that writeFailingHalfWayLeavesTheOldFileWhole replaces.
    void cleanup() { transfer::setChunkWriter({}); }

    void backupCopiesTheClosedFileAndReopens();
    void backupCancelled();
    void backupFailureIsNeverSuccess_data();
    void backupFailureIsNeverSuccess();
    void importReplacesTheDatabase();
    void importRefusesWhatIsNoDatabase_data();
    void importRefusesWhatIsNoDatabase();
    void importOntoItselfCopiesNothing();
    void importRepairsAFailedStart_data();
    void importRepairsAFailedStart();
    void writeFailingHalfWayLeavesTheOldFileWhole();
    void importNamesAnUnreadableFile_data();
    void importNamesAnUnreadableFile();
    void fullDiskIsNamed();
    void dialogKeepsTheLastFileName();
};

void TstBackup::backupCopiesTheClosedFileAndReopens()
{
    DbFixture fx;
    QVERIFY(fx.isValid());
    fx.insertCase(fx.insertClient(QStringLiteral("甲公司")), QStringLiteral("合同纠纷"));
    QTemporaryDir out;
    const QString target = QDir(out.path()).filePath(QStringLiteral("lawyer.mdb"));
    // The target already holds other bytes, so the test proves that the backup overwrites an
    // existing file once the dialog has confirmed it.
    writeBytes(target, "an older backup");

    InstallDialogs<Dialogs> dlg;
    dlg.d.pushFileName(target);
    BackupDatabase(nullptr);

    const auto &shown = dlg.d.shown();
    // Exactly one save dialog and one message; an extra warning would fail here.
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].kind, QStringLiteral("save"));
    QCOMPARE(shown[0].title, QStringLiteral("保存文件: ") + native(fx.dbPath()));
    QCOMPARE(shown[0].filter, QStringLiteral("数据库文件(*.mdb)"));
    QCOMPARE(shown[0].preset, QStringLiteral("lawyer.mdb"));
    QCOMPARE(dlg.d.confirmOverwrite, QList<bool>{true});
    QCOMPARE(shown[1].text, QStringLiteral("文件导出成功！从：\n\n") + native(fx.dbPath()) + QStringLiteral("\n到\n")
                                + native(target));
    QCOMPARE(shown[1].title, QStringLiteral("Tamrivo"));
    QCOMPARE(shown[1].buttons, ui::Buttons::Ok);

    // The copy must equal the live database file byte for byte, and afterwards the connection must
    // be open again and return the inserted case.
    QCOMPARE(fileBytes(target), fileBytes(fx.dbPath()));
    QVERIFY(mdl::DbConn().isOpen());
    QCOMPARE(caseTitles(), QStringList{QStringLiteral("合同纠纷")});
    // Only the copy is in the target folder, with no temporary file next to it.
    QCOMPARE(filesIn(out.path()), QStringList{QStringLiteral("lawyer.mdb")});
}

void TstBackup::backupCancelled()
{
    DbFixture fx;
    QVERIFY(fx.isValid());
    const QByteArray before = fileBytes(fx.dbPath());
    const QStringList dirBefore = filesIn(fx.dir());

    InstallDialogs<Dialogs> dlg; // no file name queued: the dialog is cancelled
    BackupDatabase(nullptr);

    // Only the save dialog: a cancel shows no message.
    QCOMPARE(dlg.d.shown().size(), 1);
    QCOMPARE(dlg.d.shown()[0].kind, QStringLiteral("save"));
    QCOMPARE(fileBytes(fx.dbPath()), before);
    QCOMPARE(filesIn(fx.dir()), dirBefore);
    QVERIFY(mdl::DbConn().isOpen());
    // The fixture holds no cases here, so the empty list shows the connection answers; it says
    // nothing about the data.
    QCOMPARE(caseTitles(), QStringList());
}

void TstBackup::backupFailureIsNeverSuccess_data()
{
    QTest::addColumn<QString>("target"); // relative to the program folder; "@" = the folder itself
    QTest::addColumn<QString>("message");
    QTest::newRow("folder missing") << "nowhere/lawyer.mdb" << "文件导出失败！";
    QTest::newRow("target is a folder") << "sub" << "文件导出失败！";
    // The three rows name the database directly, through sub/.. and through a link made in the
    // test body; all of them must be recognised as the same file.
    QTest::newRow("the database itself") << "lawyer.mdb" << "所选文件就是数据库文件本身，未导出！";
    QTest::newRow("itself by another spelling") << "sub/../lawyer.mdb" << "所选文件就是数据库文件本身，未导出！";
    QTest::newRow("itself by a link") << "link.mdb" << "所选文件就是数据库文件本身，未导出！";
}

void TstBackup::backupFailureIsNeverSuccess()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    DbFixture fx;
    QVERIFY(fx.isValid());
    fx.insertClient(QStringLiteral("乙公司"));
    mdl::DbConn().close(); // the file as it is on disk
    mdl::OpenDatabase();
    QVERIFY(QDir(fx.dir()).mkdir(QStringLiteral("sub")));
    // QFile::link makes a symbolic link on Unix-like systems and a shortcut on Windows; the
    // "itself by a link" row targets it.
    QVERIFY(QFile::link(fx.dbPath(), QDir(fx.dir()).filePath(QStringLiteral("link.mdb"))));
    const QByteArray before = fileBytes(fx.dbPath());
    const QStringList dirBefore = filesIn(fx.dir());

    InstallDialogs<Dialogs> dlg;
    dlg.d.pushFileName(QDir(fx.dir()).filePath(target));
    BackupDatabase(nullptr);

    QCOMPARE(dlg.d.shown().size(), 2);
    const QString shown = dlg.d.shown()[1].text;
    // Only a prefix is compared because a reason may follow it; QVERIFY2 prints the whole text
    // when it does not match.
    QVERIFY2(shown.startsWith(message), qPrintable(shown));
    // Rejects any text that mixes a failure prefix with success wording.
    QVERIFY(!shown.contains(QStringLiteral("成功")));
    QCOMPARE(fileBytes(fx.dbPath()), before);
    // The listing, including sub and link.mdb, must be unchanged, so no partial copy may be left
    // beside them.
    QCOMPARE(filesIn(fx.dir()), dirBefore);
    QVERIFY(mdl::DbConn().isOpen());
    // The client inserted before the attempt still reads back, so the connection was reopened on
    // the same data.
    QCOMPARE(mdl::DbConn().scalar(db::SqlQuery("SELECT 客户名称 FROM 客户通讯录")).toString(), QStringLiteral("乙公司"));
}

void TstBackup::importReplacesTheDatabase()
{
    DbFixture fx;
    QVERIFY(fx.isValid());
    fx.insertCase(fx.insertClient(QStringLiteral("旧客户")), QStringLiteral("旧案件"));
    QTemporaryDir src;
    const QString source = QDir(src.path()).filePath(QStringLiteral("备份.mdb"));
    makeDatabase(source, QStringLiteral("导入的案件"));
    // Snapshot taken before the import, so both the replaced database and the untouched source are
    // compared against the same bytes.
    const QByteArray imported = fileBytes(source);

    InstallDialogs<Dialogs> dlg;
    dlg.d.pushFileName(source);
    ImportDatabase(nullptr);

    const auto &shown = dlg.d.shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].title, QStringLiteral("数据库文件导入"));
    QCOMPARE(shown[0].filter, QStringLiteral("数据库文件(*.mdb)"));
    // The import's file dialog asks no overwrite question, because the user picks an existing file
    // to read.
    QCOMPARE(dlg.d.confirmOverwrite, QList<bool>{false});
    QCOMPARE(shown[1].text, QStringLiteral("文件导入成功！从：\n\n") + native(source) + QStringLiteral("\n到\n")
                                + native(fx.dbPath()));
    QCOMPARE(shown[1].title, QStringLiteral("Tamrivo"));

    QCOMPARE(fileBytes(fx.dbPath()), imported);
    // The import must leave the source file as it was.
    QCOMPARE(fileBytes(source), imported);
    QVERIFY(mdl::DbConn().isOpen());
    QCOMPARE(caseTitles(), QStringList{QStringLiteral("导入的案件")});
    // After the replacement only lawyer.mdb is in the program folder.
    QCOMPARE(filesIn(fx.dir()), QStringList{QStringLiteral("lawyer.mdb")});
}

void TstBackup::importRefusesWhatIsNoDatabase_data()
{
    QTest::addColumn<QString>("kind");
    // Each kind is a different way for a file to be unusable: plain text, nothing at all, a
    // cut-off file, a damaged page, another password, or a database with only one table.
    QTest::newRow("text file") << "text";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("truncated to its header") << "head";
    QTest::newRow("truncated to half") << "half";
    QTest::newRow("a damaged page") << "damaged";
    QTest::newRow("other password") << "otherkey";
    QTest::newRow("tables missing") << "fewtables";
}

void TstBackup::importRefusesWhatIsNoDatabase()
{
    QFETCH(QString, kind);
    DbFixture fx;
    QVERIFY(fx.isValid());
    fx.insertCase(fx.insertClient(QStringLiteral("旧客户")), QStringLiteral("旧案件"));

    QTemporaryDir src;
    const QString source = QDir(src.path()).filePath(QStringLiteral("other.mdb"));
    if (kind == QLatin1String("text")) {
        writeBytes(source, "客户名单\r\n甲公司\r\n乙公司\r\n");
    } else if (kind == QLatin1String("empty")) {
        writeBytes(source, QByteArray());
    } else if (kind == QLatin1String("head") || kind == QLatin1String("half")) {
        const QString full = QDir(src.path()).filePath(QStringLiteral("full.mdb"));
        makeDatabase(full, QStringLiteral("新案件"));
        const QByteArray all = fileBytes(full);
        // head keeps the first 1024 bytes; half keeps nine tenths, so a 40960-byte file becomes
        // 36864 bytes.
        writeBytes(source, all.left(kind == QLatin1String("head") ? 1024 : all.size() * 9 / 10));
    } else if (kind == QLatin1String("damaged")) {
        // Its last page is overwritten; the tables' list at the start still reads.
        const QString full = QDir(src.path()).filePath(QStringLiteral("full.mdb"));
        makeDatabase(full, QStringLiteral("新案件"));
        QByteArray all = fileBytes(full);
        // Overwrites 256 bytes starting 512 bytes before the end with 'x'; in a 40960-byte file
        // that is bytes 40448 to 40703.
        all.replace(all.size() - 512, 256, QByteArray(256, 'x'));
        writeBytes(source, all);
    } else if (kind == QLatin1String("otherkey")) {
        // A complete schema, but under a password other than the program's.
        schema::createDatabase(source, QStringLiteral("other"));
    } else if (kind == QLatin1String("fewtables")) {
        db::Connection c;
        // The program's password with only one table, so the file opens but the other tables are
        // absent.
        c.create(source, mdl::DatabasePassword());
        c.execute(db::SqlQuery("CREATE TABLE 受理案件 (案件ID INTEGER PRIMARY KEY, 案由 TEXT)"));
    }
    mdl::DbConn().close();
    mdl::OpenDatabase();
    const QByteArray before = fileBytes(fx.dbPath());

    InstallDialogs<Dialogs> dlg;
    dlg.d.pushFileName(source);
    ImportDatabase(nullptr);

    QCOMPARE(dlg.d.shown().size(), 2);
    // Every kind ends in the same refusal text.
    QCOMPARE(dlg.d.shown()[1].text, QStringLiteral("所选文件不是有效的数据库文件，未导入！"));
    QCOMPARE(dlg.d.shown()[1].title, QStringLiteral("Tamrivo"));
    QCOMPARE(dlg.d.shown()[1].buttons, ui::Buttons::Ok);
    QCOMPARE(fileBytes(fx.dbPath()), before);
    // No copied or temporary file is left beside the database.
    QCOMPARE(filesIn(fx.dir()), QStringList{QStringLiteral("lawyer.mdb")});
    QVERIFY(mdl::DbConn().isOpen());
    // The old case still reads, so the refusal keeps the connection open on the old data.
    QCOMPARE(caseTitles(), QStringList{QStringLiteral("旧案件")});
}

void TstBackup::importOntoItselfCopiesNothing()
{
    DbFixture fx;
    QVERIFY(fx.isValid());
    fx.insertClient(QStringLiteral("丙公司"));
    mdl::DbConn().close();
    mdl::OpenDatabase();
    const QByteArray before = fileBytes(fx.dbPath());

    InstallDialogs<Dialogs> dlg;
    // "./lawyer.mdb" is another spelling of the database path; the import must recognise the same
    // file and not merely compare strings.
    dlg.d.pushFileName(QDir(fx.dir()).filePath(QStringLiteral("./lawyer.mdb")));
    ImportDatabase(nullptr);

    QCOMPARE(dlg.d.shown().size(), 2);
    // The import uses its own wording (未导入), unlike the backup's 未导出.
    QCOMPARE(dlg.d.shown()[1].text, QStringLiteral("所选文件就是数据库文件本身，未导入！"));
    QCOMPARE(fileBytes(fx.dbPath()), before);
    QCOMPARE(mdl::DbConn().scalar(db::SqlQuery("SELECT 客户名称 FROM 客户通讯录")).toString(), QStringLiteral("丙公司"));
}

void TstBackup::importRepairsAFailedStart_data()
{
    QTest::addColumn<bool>("missing"); // lawyer.mdb is missing, else damaged
    QTest::addColumn<bool>("usable");  // the chosen file is a database of the program
    QTest::newRow("damaged database") << false << true;
    QTest::newRow("missing database") << true << true;
    QTest::newRow("missing database, chosen file refused") << true << false;
}

void TstBackup::importRepairsAFailedStart()
{
    QFETCH(bool, missing);
    QFETCH(bool, usable);
    // The fixture is built with false, and the test then deletes the database file itself before
    // the program tries to open it.
    DbFixture fx(false);
    QVERIFY(fx.isValid());
    // The file is removed in both rows; the damaged row writes plain text in its place.
    QFile::remove(fx.dbPath());
    if (!missing)
        writeBytes(fx.dbPath(), "damaged beyond use");
    QTemporaryDir src;
    const QString source = QDir(src.path()).filePath(QStringLiteral("good.mdb"));
    if (usable)
        makeDatabase(source, QStringLiteral("恢复的案件"));
    else
        writeBytes(source, "客户名单");

    InstallDialogs<Dialogs> dlg;
    // The dialogs are installed before the failing start so that its message goes to the double;
    // clear below drops it, so the indices start at the import's dialog.
    QVERIFY(!mdl::OpenDatabase()); // the start fails and says so
    QVERIFY(!mdl::DbConn().isOpen());
    dlg.d.clear();

    dlg.d.pushFileName(source);
    ImportDatabase(nullptr);

    const auto &shown = dlg.d.shown();
    // A refused file adds the reopen's failure message, giving three entries instead of two.
    QCOMPARE(shown.size(), usable ? 2 : 3);
    QCOMPARE(shown[0].kind, QStringLiteral("save"));
    if (usable) {
        QVERIFY(shown[1].text.startsWith(QStringLiteral("文件导入成功！")));
        QCOMPARE(fileBytes(fx.dbPath()), fileBytes(source));
        QVERIFY(mdl::DbConn().isOpen());
        QCOMPARE(caseTitles(), QStringList{QStringLiteral("恢复的案件")});
        QCOMPARE(filesIn(fx.dir()), QStringList{QStringLiteral("lawyer.mdb")});
    } else {
        // Refused as ever; the reopening reports the missing file and creates none.
        QCOMPARE(shown[1].text, QStringLiteral("所选文件不是有效的数据库文件，未导入！"));
        QVERIFY(shown[2].text.endsWith(QStringLiteral("  无法打开数据库！")));
        // The folder stays empty: neither the refused import nor the reopen creates a fresh
        // database.
        QCOMPARE(filesIn(fx.dir()), QStringList());
        QVERIFY(!mdl::DbConn().isOpen());
    }
}

void TstBackup::writeFailingHalfWayLeavesTheOldFileWhole()
{
    DbFixture fx;
    QVERIFY(fx.isValid());
    fx.insertCase(fx.insertClient(QStringLiteral("旧客户")), QStringLiteral("旧案件"));
    mdl::DbConn().close();
    mdl::OpenDatabase();
    QTemporaryDir other;
    const QString source = QDir(other.path()).filePath(QStringLiteral("new.mdb"));
    makeDatabase(source, QStringLiteral("新案件"));
    const QString oldBackup = QDir(other.path()).filePath(QStringLiteral("lawyer.mdb"));
    writeBytes(oldBackup, "yesterday's backup");
    const QByteArray before = fileBytes(fx.dbPath());

    // The disk fills after half of the first chunk.
    transfer::setChunkWriter([](QIODevice &out, const QByteArray &chunk) -> qint64 {
        out.write(chunk.left(chunk.size() / 2));
        return -1;
    });

    InstallDialogs<Dialogs> dlg;
    dlg.d.pushFileName(source);
    ImportDatabase(nullptr);
    QCOMPARE(dlg.d.shown().size(), 2);
    QVERIFY2(dlg.d.shown()[1].text.startsWith(QStringLiteral("文件导入失败！")), qPrintable(dlg.d.shown()[1].text));
    // The old bytes are intact and no partly written file lies beside them, although half a chunk
    // really was written somewhere.
    QCOMPARE(fileBytes(fx.dbPath()), before);
    QCOMPARE(filesIn(fx.dir()), QStringList{QStringLiteral("lawyer.mdb")});
    QVERIFY(mdl::DbConn().isOpen());
    QCOMPARE(caseTitles(), QStringList{QStringLiteral("旧案件")});

    // A backup over an older backup keeps the older one whole as well.
    dlg.d.clear();
    dlg.d.pushFileName(oldBackup);
    BackupDatabase(nullptr);
    QCOMPARE(dlg.d.shown().size(), 2);
    QVERIFY(dlg.d.shown()[1].text.startsWith(QStringLiteral("文件导出失败！")));
    QCOMPARE(fileBytes(oldBackup), QByteArray("yesterday's backup"));
    // new.mdb is the import's source and lawyer.mdb the old backup; no third file appears.
    QCOMPARE(filesIn(other.path()), (QStringList{QStringLiteral("lawyer.mdb"), QStringLiteral("new.mdb")}));
    QVERIFY(mdl::DbConn().isOpen());
}

void TstBackup::importNamesAnUnreadableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // The expected reason depends on the failure: a missing source, one without read permission
    // (which also quotes the system's error text), or a folder.
    QTest::newRow("vanished") << "missing" << "文件不存在，可能已被移走或删除";
    QTest::newRow("no permission") << "unreadable" << "没有读取这个文件的权限（Permission denied）";
    QTest::newRow("a folder") << "folder" << "这是一个文件夹";
}

void TstBackup::importNamesAnUnreadableFile()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    DbFixture fx;
    QVERIFY(fx.isValid());
    fx.insertCase(fx.insertClient(QStringLiteral("旧客户")), QStringLiteral("旧案件"));
    mdl::DbConn().close();
    mdl::OpenDatabase();
    const QByteArray before = fileBytes(fx.dbPath());
    QTemporaryDir src;
    const QString source = QDir(src.path()).filePath(QStringLiteral("备份.mdb"));
    if (kind == QLatin1String("unreadable")) {
        makeDatabase(source, QStringLiteral("新案件"));
        // The owner may write but not read, so opening the file for reading fails with a
        // permission error.
        QVERIFY(QFile::setPermissions(source, QFile::WriteOwner));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(source));
    }

    InstallDialogs<Dialogs> dlg;
    dlg.d.pushFileName(source);
    {
        // The import runs only while asUser exists; the braces end it before the checks below read
        // any files.
        ObeyFilePermissions asUser;
        ImportDatabase(nullptr);
    }

    QCOMPARE(dlg.d.shown().size(), 2);
    // The whole text is compared: failure, database unchanged, the source path in native form,
    // then the reason. This is what tells the three rows apart.
    QCOMPARE(dlg.d.shown()[1].text, QStringLiteral("文件导入失败！数据库文件没有改动。\n\n无法读取文件 ") + native(source)
                                        + QStringLiteral("：") + reason + QStringLiteral("。"));
    // The warning icon is checked here.
    QCOMPARE(dlg.d.shown()[1].icon, ui::Icon::Warning);
    QCOMPARE(fileBytes(fx.dbPath()), before);
    QCOMPARE(filesIn(fx.dir()), QStringList{QStringLiteral("lawyer.mdb")});
    QCOMPARE(caseTitles(), QStringList{QStringLiteral("旧案件")});
}

void TstBackup::fullDiskIsNamed()
{
    // The program folder on a disk with room for the database but not for a
    // larger one imported over it; the backup goes to a disk even smaller.
    SmallDisk home(128), backups(16);
    // SmallDisk needs the rights to mount; without them the test is skipped, not failed.
    if (!home.isValid() || !backups.isValid())
        QSKIP("mounting a small disk needs the administrator's rights");
    // Remembers whether the variable was set at all, so the end can unset it instead of leaving an
    // empty value.
    const bool hadHome = qEnvironmentVariableIsSet("LAWYER_HOME");
    const QByteArray oldHome = qgetenv("LAWYER_HOME");
    qputenv("LAWYER_HOME", QFile::encodeName(home.path()));
    // With LAWYER_HOME pointing at the small disk, DatabasePath lands there, and makeDatabase
    // writes it before OpenDatabase opens it.
    const QString d = mdl::DatabasePath();
    makeDatabase(d, QStringLiteral("旧案件"));
    // quiet takes any message from OpenDatabase before the recording double is installed.
    ui::ScopedDialogs quiet;
    QVERIFY(mdl::OpenDatabase());
    QTemporaryDir src;
    const QString big = QDir(src.path()).filePath(QStringLiteral("大.mdb"));
    makeDatabase(big, QStringLiteral("新案件"));
    {
        db::Connection c;
        c.open(big, mdl::DatabasePassword());
        // A 100000-character note in every case row inflates big, so it no longer fits where the
        // current database does.
        c.execute(db::SqlQuery("UPDATE 受理案件 SET 备注 = ?", {QString(100000, QLatin1Char('x'))}));
    }
    const QByteArray before = fileBytes(d);
    // The current database is larger than 16384 bytes, which the backup disk made with 16 is meant
    // to be too small for.
    QVERIFY(before.size() > 16 * 1024);

    InstallDialogs<Dialogs> dlg;
    dlg.d.pushFileName(big);
    ImportDatabase(nullptr);
    const QString target = backups.filePath(QStringLiteral("lawyer.mdb"));
    dlg.d.pushFileName(target);
    BackupDatabase(nullptr);

    // Two save dialogs and two messages; indices 1 and 3 are the messages of the import and of the
    // backup.
    QCOMPARE(dlg.d.shown().size(), 4);
    QCOMPARE(dlg.d.shown()[1].text, QStringLiteral("文件导入失败！数据库文件没有改动。\n\n写入文件 ") + native(d)
                                        + QStringLiteral(" 时磁盘已满（No space left on device）。"));
    QCOMPARE(dlg.d.shown()[3].text, QStringLiteral("文件导出失败！\n\n写入文件 ") + native(target)
                                        + QStringLiteral(" 时磁盘已满（No space left on device）。"));
    QCOMPARE(fileBytes(d), before);
    QCOMPARE(filesIn(home.path()), QStringList{QStringLiteral("lawyer.mdb")});
    // No partial copy is left on the backup disk.
    QCOMPARE(filesIn(backups.path()), QStringList());
    QVERIFY(mdl::DbConn().isOpen());
    QCOMPARE(caseTitles(), QStringList{QStringLiteral("旧案件")});
    // The shared connection is released before the environment is restored and before home and
    // backups are destroyed at the end of the function.
    mdl::ReleaseDbConn();
    if (hadHome)
        qputenv("LAWYER_HOME", oldHome);
    else
        qunsetenv("LAWYER_HOME");
}

void TstBackup::dialogKeepsTheLastFileName()
{
    DbFixture fx;
    QVERIFY(fx.isValid());
    QTemporaryDir out;
    const QString backup = QDir(out.path()).filePath(QStringLiteral("周五.mdb"));

    InstallDialogs<Dialogs> dlg;
    dlg.d.pushFileName(backup);
    BackupDatabase(nullptr);
    ImportDatabase(nullptr); // cancelled, but it starts from the backup's name
    dlg.d.pushFileName(QDir(out.path()).filePath(QStringLiteral("typed.mdb")));
    ImportDatabase(nullptr); // a typed name that does not exist: refused
    BackupDatabase(nullptr); // cancelled

    QList<ui::ScriptedDialogs::Shown> saves;
    for (const auto &s : dlg.d.shown())
        if (s.kind == QLatin1String("save"))
            saves << s;
    // Four save dialogs in order (backup, import, import, backup); messages are filtered out.
    QCOMPARE(saves.size(), 4);
    // saves[1], the first import, starts from the full backup path; saves[2] still shows it
    // because the refused typed name did not replace it.
    QCOMPARE(saves[1].preset, backup);
    QCOMPARE(saves[2].preset, backup);
    // The last backup presets the default name but opens in the folder of the last file used.
    QCOMPARE(saves[3].preset, QStringLiteral("lawyer.mdb"));
    QCOMPARE(saves[3].dir, out.path());
    // The refused import created nothing at the typed path.
    QVERIFY(!QFile::exists(QDir(out.path()).filePath(QStringLiteral("typed.mdb"))));
    QVERIFY(mdl::DbConn().isOpen());
}

LAWYER_TEST_MAIN(TstBackup)
#include "tst_backup.moc"
