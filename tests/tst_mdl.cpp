/*
 * Tests how mdl turns date text into a yyyymmdd number and how it opens the program's database
 * file. Each test builds its own DbFixture, whose directory and file mdl::ProgramDir and
 * mdl::DatabasePath must report. Calls run inside ui::ScopedDialogs so the message boxes they
 * raise can be read back through shown() and texts(). A refused open is checked for exactly one
 * message ending in the fixed refusal text, a connection that exists but is closed, and a file
 * left as it was; an accepted open is checked for no message and readable rows.
 */
#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "schema/Schema.h"
#include "tests/support/DbFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"

#include <QDir>

#include <QtTest>

class TstMdl : public QObject {
    Q_OBJECT

private slots:
    void dateToYmd_data();
    void dateToYmd();
    void programDirFollowsLawyerHome();
    void openDatabaseMissingFile();
    void openDatabaseWrongKey();
    void openDatabaseReplacesConnection();
    void openDatabaseRefusesWhatIsNoProgramDatabase_data();
    void openDatabaseRefusesWhatIsNoProgramDatabase();
    void openDatabaseReadOnly();
};

// Each row pairs a text with year*10000+month*100+day, e.g. 2005-5-28 gives 2005*10000+5*100+28 =
// 20050528; 0 marks a text that must be refused, including 30 February.
void TstMdl::dateToYmd_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<long>("ymd");
    QTest::newRow("short") << QStringLiteral("2005-5-28") << 20050528L;
    QTest::newRow("one-digit day") << QStringLiteral("2005-12-1") << 20051201L;
    QTest::newRow("two-digit parts") << QStringLiteral("2005-05-08") << 20050508L;
    QTest::newRow("both one digit") << QStringLiteral("1999-1-5") << 19990105L;
    QTest::newRow("with time") << QStringLiteral("2005-5-28 10:30") << 20050528L;
    QTest::newRow("long form") << QStringLiteral("2005年5月28日") << 20050528L;
    QTest::newRow("empty") << QString() << 0L;
    QTest::newRow("abc") << QStringLiteral("abc") << 0L;
    QTest::newRow("impossible") << QStringLiteral("2005-2-30") << 0L;
}

void TstMdl::dateToYmd()
{
    QFETCH(QString, text);
    QFETCH(long, ymd);
    // Created before the call so that the message raised for a refused text is recorded and can be
    // counted below.
    ui::ScopedDialogs dlg;
    QCOMPARE(mdl::DateToYmd(text), ymd);
    if (ymd) {
        // A date already held gives the same number straight from its parts.
        QCOMPARE(mdl::DateToYmd(*dates::parseDate(text)), ymd);
        QVERIFY(dlg->shown().isEmpty());
    } else {
        // A refused text raises exactly one message, with a fixed text, a fixed title and only an
        // OK button.
        QCOMPARE(dlg->shown().size(), 1);
        QCOMPARE(dlg->shown()[0].text, QStringLiteral("输入日期类型有错。请重新输入!"));
        QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
        QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::Ok);
    }
}

void TstMdl::programDirFollowsLawyerHome()
{
    DbFixture fx(false);
    QCOMPARE(mdl::ProgramDir(), fx.dir());
    QCOMPARE(mdl::DatabasePath(), fx.dbPath());
}

void TstMdl::openDatabaseMissingFile()
{
    DbFixture fx(false);
    // Removing the file makes OpenDatabase meet a missing file; QVERIFY also fails the test if the
    // fixture had not created it.
    QVERIFY(QFile::remove(fx.dbPath()));
    ui::ScopedDialogs dlg;
    QVERIFY(!mdl::OpenDatabase());
    QCOMPARE(dlg->shown().size(), 1);
    const QString text = dlg->shown()[0].text;
    QVERIFY2(text.endsWith(QStringLiteral("  无法打开数据库！")), qPrintable(text));
    // The message must hold more than the fixed suffix, so a reason is really present.
    QVERIFY(text.size() > QStringLiteral("  无法打开数据库！").size()); // the reason comes first
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
    // The failed open must not create the file as a side effect.
    QVERIFY(!QFile::exists(fx.dbPath()));
    // A connection object still exists but is closed, so a recordset opened on it raises
    // db::DbError instead of reaching a missing connection.
    QVERIFY(mdl::hasDbConn());
    QVERIFY(!mdl::DbConn().isOpen());
    db::Recordset rs; // a window opening its list now gets an error, not a crash
    QVERIFY_THROWS_EXCEPTION(db::DbError, rs.Open("SELECT * FROM 受理案件", mdl::DbConn()));
}

void TstMdl::openDatabaseWrongKey()
{
    DbFixture fx(false);
    QVERIFY(QFile::remove(fx.dbPath()));
    {
        // The block closes this connection before OpenDatabase runs, leaving a database file that
        // exists but was created with another key than the program's.
        db::Connection other;
        other.create(fx.dbPath(), QStringLiteral("other"));
    }
    ui::ScopedDialogs dlg;
    QVERIFY(!mdl::OpenDatabase());
    QCOMPARE(dlg->shown().size(), 1);
    QVERIFY(dlg->shown()[0].text.endsWith(QStringLiteral("  无法打开数据库！")));
    QVERIFY(!mdl::DbConn().isOpen());
}

void TstMdl::openDatabaseReplacesConnection()
{
    DbFixture fx(false);
    ui::ScopedDialogs dlg;
    QVERIFY(mdl::OpenDatabase());
    db::Recordset first;
    // rowid is selected last and RowKey::LastColumn takes that column as the row key, which must
    // be a positive integer.
    first.Open("SELECT *, rowid FROM 事务所名录", mdl::DbConn(), db::RowKey::LastColumn);
    const QVariant key = first.rowKey();
    QVERIFY(key.toLongLong() > 0);

    // A second open while the first recordset is still alive must succeed with no message.
    QVERIFY(mdl::OpenDatabase());
    QVERIFY(dlg->shown().isEmpty());
    QVERIFY(mdl::DbConn().isOpen());
    // The first connection was released: its rows, keys included, stay readable.
    QCOMPARE(first.text(QStringLiteral("姓名")), QStringLiteral("管理员"));
    QCOMPARE(first.rowKey(), key);
    QCOMPARE(mdl::DbConn().scalar("SELECT count(*) FROM 事务所名录").toInt(), 1);
}

void TstMdl::openDatabaseRefusesWhatIsNoProgramDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // %1 the database file
    // %2 and %3 are replaced with the first and second names of schema::tableNames(); the
    // fewtables case creates only the first table, so the second is reported missing.
    QTest::newRow("empty file") << "empty" << "文件 %1 不是本程序的数据库（没有数据表“%2”）。";
    QTest::newRow("a table missing") << "fewtables" << "文件 %1 不是本程序的数据库（没有数据表“%3”）。";
    QTest::newRow("a folder") << "folder" << "%1 是一个文件夹，不是数据库文件。";
}

void TstMdl::openDatabaseRefusesWhatIsNoProgramDatabase()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    DbFixture fx(false);
    QVERIFY(QFile::remove(fx.dbPath()));
    const QStringList tables = schema::tableNames();
    // Three ways the path can exist without being the program's database: a zero-byte file, a
    // database with the program's key holding one table, or a folder.
    if (kind == QLatin1String("empty")) {
        writeBytes(fx.dbPath(), QByteArray());
    } else if (kind == QLatin1String("fewtables")) {
        db::Connection c;
        c.create(fx.dbPath(), mdl::DatabasePassword());
        c.execute(db::SqlQuery(QStringLiteral("CREATE TABLE \"%1\" (x)").arg(tables.first())));
    } else {
        QVERIFY(QDir().mkdir(fx.dbPath()));
    }
    // Taken before the open so that any change to the file, or any new entry beside it, hidden
    // ones included, shows in the checks at the end.
    const QByteArray before = fileBytes(fx.dbPath());
    const QStringList filesBefore = QDir(fx.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    ui::ScopedDialogs dlg;
    QVERIFY(!mdl::OpenDatabase());
    // The path is written with native separators, as the message must show it.
    reason.replace(QLatin1String("%1"), QDir::toNativeSeparators(fx.dbPath()))
        .replace(QLatin1String("%2"), tables.at(0))
        .replace(QLatin1String("%3"), tables.at(1));
    // texts() must hold exactly one message: the reason followed directly by the fixed refusal
    // suffix.
    QCOMPARE(dlg->texts(), QStringList{reason + QStringLiteral("  无法打开数据库！")});
    QVERIFY(!mdl::DbConn().isOpen());
    // Refused before anything could be written into it.
    QCOMPARE(fileBytes(fx.dbPath()), before);
    QCOMPARE(QDir(fx.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), filesBefore);
}

void TstMdl::openDatabaseReadOnly()
{
    // A database the user may only read still opens: the lists show, and a
    // save says why it cannot be stored.
    DbFixture fx(false);
    ObeyFilePermissions asUser;
    // Only the owner read bit is left, so the file can be read but not written.
    QVERIFY(QFile::setPermissions(fx.dbPath(), QFile::ReadOwner));
    ui::ScopedDialogs dlg;
    QVERIFY(mdl::OpenDatabase());
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(mdl::DbConn().scalar("SELECT count(*) FROM 事务所名录").toInt(), 1);
}

LAWYER_TEST_MAIN(TstMdl)
#include "tst_mdl.moc"
