/*
 * Tests the database layer: opening a Connection, the DbError numbers and texts its failures
 * raise, Transaction rollback, the row writer (InsertRow, UpdateRow, DeleteRow) converting values
 * to each column's declared type, and the Recordset cursor, bookmarks, change listener, typed
 * cells and display texts, money rounding, the exact_sum aggregate and the stored date parser.
 * Each test builds its own database, either through DbFixture or with a Connection created in a
 * QTemporaryDir, so no state passes from one test to the next. QVERIFY_DBERROR runs an expression
 * and compares the number of the DbError it throws with the code given, counting no throw as 0.
 */
#include "common/Mdl.h"
#include "common/RowWrite.h"
#include "platform/Dates.h"
#include "platform/FieldConversion.h"
#include "platform/Recordset.h"
#include "tests/support/DbFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

using db::DbError;
using db::FieldType;
using db::Recordset;
using db::SqlQuery;

// Lets FieldType travel as a QTest data column, which displayTexts_data needs.
Q_DECLARE_METATYPE(db::FieldType)

#define QVERIFY_DBERROR(expr, code)                                                                \
    do {                                                                                           \
        int got_ = 0;                                                                              \
        try {                                                                                      \
            expr;                                                                                  \
        } catch (const DbError &e_) {                                                              \
            got_ = e_.number();                                                                    \
        }                                                                                          \
        QCOMPARE(got_, int(code));                                                                 \
    } while (0)

class TstRecordset : public QObject {
    Q_OBJECT

private slots:
    // Connection
    void openMissingFileCreatesNothing();
    void openRefusesWrongKeyAndForeignFile();
    void transactionRollsBackOnError();
    void executeBindsEveryType();
    void failuresNamedByCause_data();
    void failuresNamedByCause();
    void exactSum_data();
    void exactSum();

    // Adding and editing
    void insertGivesTheNewKeyNeverReused();
    void writerConvertsEachValue_data();
    void writerConvertsEachValue();
    void rowKeyIsNoField();
    void rowsTakenFromAnotherRecordset();

    // Cursor
    void navigationOnThreeRows();
    void emptyRecordset();
    void bookmarkSurvivesRefill();
    void badBookmarkThrows_data();
    void badBookmarkThrows();
    void changeListenerFollowsMovesAndRows();

    // Reading
    void boundParametersMatchExactly();
    void fieldLookupAndTypes();
    void closedConnectionKeepsRows();
    void closedRecordsetThrows();
    void displayTexts_data();
    void displayTexts();
    void storedFormsReadBack_data();
    void storedFormsReadBack();
    void mixedCellsAcrossChunks();
    void manyRowsReadBackExactly();
    void untypedColumnReadsAsStored();
    void moneyKeepsEveryAmountTheBoxesTake();
    void storedDatesCountAsTheCalendar();
};

// ---------------------------------------------------------------- Connection

void TstRecordset::openMissingFileCreatesNothing()
{
    // The folder starts empty, so the path names a file that does not exist.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lawyer.mdb"));
    db::Connection c;
    try {
        // The file is missing, so the open has to fail as FileMissing before any key is checked.
        c.open(path, QStringLiteral("vantu"));
        QFAIL("opened a missing file");
    } catch (const DbError &e) {
        QCOMPARE(e.number(), int(DbError::FileMissing));
        QVERIFY(e.description().contains(QStringLiteral("lawyer.mdb")));
    }
    // A failed open must not leave an empty file behind, and the connection stays closed.
    QVERIFY(!QFile::exists(path));
    QVERIFY(!c.isOpen());
    c.close(); // harmless when not open
}

void TstRecordset::openRefusesWrongKeyAndForeignFile()
{
    // The fixture's own database file, which the wrong key below cannot open.
    DbFixture fx(false);
    QVERIFY(fx.isValid());
    db::Connection c;
    // A wrong key gives NotDatabase, the same number a file of another program gets, and leaves
    // the connection closed.
    QVERIFY_DBERROR(c.open(fx.dbPath(), QStringLiteral("wrong")), DbError::NotDatabase);
    QVERIFY(!c.isOpen());

    const QString foreign = fx.dir() + QStringLiteral("/notes.mdb");
    // 4096 bytes of 'x' are no database file of any kind.
    writeBytes(foreign, QByteArray(4096, 'x'));
    QVERIFY_DBERROR(c.open(foreign, QStringLiteral("vantu")), DbError::NotDatabase);

    // After both refusals the same Connection object still opens the right file with its key, so a
    // failed open leaves it usable.
    c.open(fx.dbPath(), QStringLiteral("vantu"));
    QVERIFY(c.isOpen());
    QCOMPARE(c.scalar("SELECT count(*) FROM 事务所名录").toInt(), 1);
}

void TstRecordset::transactionRollsBackOnError()
{
    DbFixture fx;
    try {
        // The commit is never reached: execute throws on the missing table, the Transaction leaves
        // scope uncommitted, and the client inserted inside it has to be rolled back.
        db::Transaction tx(fx.conn());
        fx.insertClient(QStringLiteral("甲"));
        fx.conn().execute("INSERT INTO no_such_table VALUES (1)");
        tx.commit();
        QFAIL("no error");
    } catch (const DbError &) {
    }
    // A count of 0 proves the rollback took the earlier insert with it.
    QCOMPARE(fx.conn().scalar("SELECT count(*) FROM 客户通讯录").toInt(), 0);
    {
        // The same steps with a commit keep their row.
        db::Transaction tx(fx.conn());
        fx.insertClient(QStringLiteral("乙"));
        tx.commit();
    }
    QCOMPARE(fx.conn().scalar("SELECT count(*) FROM 客户通讯录").toInt(), 1);
}

void TstRecordset::executeBindsEveryType()
{
    DbFixture fx;
    // One statement binds a qlonglong, a QString, a QDate, a QTime, a bool, a double and a Null
    // QVariant; execute returns the number of rows it changed.
    const int n = fx.conn().execute(SqlQuery(
        QStringLiteral("INSERT INTO 公务记事 (当事人ID, 公务标题, 日期, 时间, 完成, 收入, 地点) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {qlonglong(7), QStringLiteral("开庭"), QDate(2005, 5, 8), QTime(9, 5, 0), true, 12.5, QVariant()}));
    QCOMPARE(n, 1);
    // The stored forms joined into one text: the date as yyyy-MM-dd, the time as hh:mm:ss, true as
    // 1, the double as written, and the Null still Null.
    QCOMPARE(fx.conn().scalar("SELECT 日期 || '|' || 时间 || '|' || 完成 || '|' || 收入 || '|' || (地点 IS NULL) FROM 公务记事")
                 .toString(),
             QStringLiteral("2005-05-08|09:05:00|1|12.5|1"));
    // A placeholder with no value is refused as CommandFailed, not bound as Null.
    QVERIFY_DBERROR(fx.conn().execute(SqlQuery(QStringLiteral("SELECT ?"), {})), DbError::CommandFailed);
    fx.insertRow(QStringLiteral("收支分析"), {{QStringLiteral("分析ID"), 1}});
    fx.insertRow(QStringLiteral("收支分析"), {{QStringLiteral("分析ID"), 2}});
    // DELETE reports both rows it removed.
    QCOMPARE(fx.conn().execute("DELETE FROM 收支分析"), 2);
    // A statement that changes no rows, such as CREATE TABLE, reports 0.
    QCOMPARE(fx.conn().execute("CREATE TABLE scratch (x)"), 0);
}

// Each row names a fault to set up, the DbError number it must raise, the program's own text for
// the cause, and the engine's message that follows it in parentheses.
void TstRecordset::failuresNamedByCause_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("cause"); // %1 the database file, %2 its folder
    QTest::addColumn<QString>("engine");
    QTest::newRow("read-only file") << "rofile" << int(DbError::FileReadOnly) << "数据库文件 %1 是只读的，不能保存修改。"
                                    << "attempt to write a readonly database";
    QTest::newRow("read-only folder") << "rofolder" << int(DbError::FileReadOnly)
                                      << "数据库文件所在的文件夹 %2 不允许写入，不能保存修改。"
                                      << "unable to open database file";
    QTest::newRow("locked by another program") << "locked" << int(DbError::FileLocked)
                                               << "数据库文件 %1 正被另一个程序使用（已锁定），请稍后再试。"
                                               << "database is locked";
    QTest::newRow("disk full") << "full" << int(DbError::DiskFull) << "磁盘已满，数据库文件 %1 无法写入。"
                               << "database or disk is full";
    QTest::newRow("damaged") << "damaged" << int(DbError::Damaged) << "数据库文件 %1 已损坏。"
                             << "database disk image is malformed";
    // A table the program needs, once dropped, makes the file count as not its database.
    QTest::newRow("table missing") << "notours" << int(DbError::NotDatabase)
                                   << "数据库文件 %1 不是本程序的数据库：缺少本程序需要的数据表或字段。"
                                   << "no such table: 客户通讯录";
    // The test inserts the client key that already exists, and the engine's UNIQUE message turns
    // into WrongValue.
    QTest::newRow("duplicate key") << "duplicate" << int(DbError::WrongValue)
                                   << "值不符合数据表的规则（必填的字段是空的，或不许重复的值已经存在）。"
                                   << "UNIQUE constraint failed: 客户通讯录.客户名称ID";
}

void TstRecordset::failuresNamedByCause()
{
    QFETCH(QString, fault);
    QFETCH(int, number);
    QFETCH(QString, cause);
    QFETCH(QString, engine);
    DbFixture fx;
    fx.insertClient(QStringLiteral("甲公司"));
    // The description shows the path with native separators, so the expected text is built the
    // same way.
    const QString file = QDir::toNativeSeparators(fx.dbPath());
    // Closing and opening again makes the connection see the file as its permissions now stand.
    const auto reopen = [&] {
        fx.conn().close();
        fx.conn().open(fx.dbPath(), mdl::DatabasePassword());
    };
    ObeyFilePermissions asUser;
    db::Connection other;
    if (fault == QLatin1String("rofile")) {
        // Owner may read only, so the engine can open the file but not write it.
        QVERIFY(QFile::setPermissions(fx.dbPath(), QFile::ReadOwner));
        reopen();
    } else if (fault == QLatin1String("rofolder")) {
        // The folder keeps read and search but loses write; the database file itself is left
        // writable.
        QVERIFY(QFile::setPermissions(fx.dir(), QFile::ReadOwner | QFile::ExeOwner));
    } else if (fault == QLatin1String("locked")) {
        // A second connection on the same file takes an exclusive transaction and writes inside
        // it; it lives to the end of the test, so the lock is still held when the insert below
        // runs.
        other.open(fx.dbPath(), mdl::DatabasePassword());
        other.execute("BEGIN EXCLUSIVE");
        other.execute("DELETE FROM 受理案件");
    } else if (fault == QLatin1String("full")) {
        // Holds the file to the pages it already has, so the 5000-character name below has no
        // room.
        fx.conn().execute("PRAGMA max_page_count = 1");
    } else if (fault == QLatin1String("damaged")) {
        // Enough clients for pages of their own at the end of the file, then those pages overwritten.
        for (int i = 0; i < 50; ++i)
            fx.insertClient(QString(200, QChar(0x4E59)));
        // Closed first, so every page is on disk before the last 4096 bytes are overwritten with
        // 'x'.
        fx.conn().close();
        QByteArray bytes = fileBytes(fx.dbPath());
        bytes.replace(bytes.size() - 4096, 4096, QByteArray(4096, 'x'));
        writeBytes(fx.dbPath(), bytes);
        reopen();
    } else if (fault == QLatin1String("notours")) {
        // Without 客户通讯录 even the list's read fails, which is why the Open stands inside the try.
        fx.conn().execute("DROP TABLE 客户通讯录");
    }

    QString description;
    int got = 0;
    try {
        // A client window's list, and the save of a new client.
        Recordset rs;
        // The list is read first, as a client window does, then the new client is saved; either
        // step may throw.
        rs.Open("SELECT * FROM 客户通讯录", fx.conn());
        // One character is enough for every fault but the full disk, where 5000 characters force
        // the file to grow.
        ColumnValues client{{QStringLiteral("客户名称"), QString(fault == QLatin1String("full") ? 5000 : 1, QChar(0x4E19))}};
        if (fault == QLatin1String("duplicate"))
            client << qMakePair(QStringLiteral("客户名称ID"), QVariant(1));
        InsertRow(QStringLiteral("客户通讯录"), client);
    } catch (const DbError &e) {
        got = e.number();
        description = e.description();
    }
    // Write access to the folder is given back before any compare, because a failed QCOMPARE
    // returns at once and the temporary folder still has to be removed.
    QFile::setPermissions(fx.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(got, number);
    // Fills the placeholders: %1 with the file, %2 with its folder, both in native form.
    cause.replace(QLatin1String("%1"), file).replace(QLatin1String("%2"), QDir::toNativeSeparators(fx.dir()));
    // The description is the cause, then the engine's message in full-width parentheses.
    QCOMPARE(description, cause + QStringLiteral("（数据库引擎：") + engine + QStringLiteral("）"));
}

// ---------------------------------------------------------------- Writing

// The writer gives the new row's key; a deleted highest key is never given again.
void TstRecordset::insertGivesTheNewKeyNeverReused()
{
    DbFixture fx;
    const qint64 client = fx.insertClient(QStringLiteral("甲公司"));
    fx.insertCase(client, QStringLiteral("旧案"));
    const QString cases = QStringLiteral("受理案件"), key = QStringLiteral("案件ID");
    // InsertRow returns the key the engine gave the new row.
    const qint64 id = InsertRow(cases, {{QStringLiteral("委托人ID"), client}, {QStringLiteral("案由"), QStringLiteral("合同纠纷")}});
    // The new key is the table's highest, and above the case the fixture inserted first.
    QCOMPARE(id, fx.conn().scalar("SELECT max(案件ID) FROM 受理案件").toLongLong());
    QVERIFY(id > 1);
    // The columns not given keep their defaults.
    QCOMPARE(fx.conn().scalar(SqlQuery("SELECT quote(案由) || quote(财产保全) FROM 受理案件 WHERE 案件ID = ?", {id})).toString(),
             QStringLiteral("'合同纠纷'0"));
    // Removing the highest key must not let the next insert reuse it: the key after deletion is
    // still larger than the deleted one.
    DeleteRow(cases, key, id);
    // A row without its client still saves; only the given column is written.
    QVERIFY(InsertRow(cases, {{QStringLiteral("案由"), QStringLiteral("三")}}) > id);
    // Nothing given: a row of defaults.
    QVERIFY(InsertRow(cases, {}) > id + 1);
}

// Each value is converted to its column's declared type before anything is
// written; one that does not convert, or a name the table lacks, writes
// nothing. An insert of the value stores what its update stores.
void TstRecordset::writerConvertsEachValue_data()
{
    // The update and the insert of each row use the same table, column and input.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("input");
    QTest::addColumn<int>("error");      // 0 = accepted
    QTest::addColumn<QString>("stored"); // typeof(column) || quote(column) of the row after the update

    // Adds one data row; an empty stored text means there is no column to read back.
    auto row = [](const char *tag, const char *table, const char *f, const QVariant &in, int err, const char *stored) {
        QTest::newRow(tag) << QString::fromUtf8(table) << QString::fromUtf8(f) << in << err << QString::fromUtf8(stored);
    };
    // Shorthand for the error most refused values raise.
    const int TM = DbError::TypeMismatch;
    const char *cases = "受理案件";
    // Refused, so the case row keeps the 100.0 it was created with, which the money column holds
    // as an integer.
    row("money abc", cases, "诉讼标的", QStringLiteral("abc"), TM, "integer100");
    // Blanks around an amount are dropped before it is converted.
    row("money blanks", cases, "诉讼标的", QStringLiteral(" 1500 "), 0, "integer1500");
    // An empty text stores Null in a money column, while the text column further down keeps ''.
    row("money empty", cases, "诉讼标的", QStringLiteral(""), 0, "nullNULL");
    row("money decimals", cases, "诉讼标的", QStringLiteral("12.5"), 0, "real12.5");
    // 0.1 + 0.2 is rounded to 4 decimals, so 0.3 is what is stored.
    row("money double", cases, "诉讼标的", 0.1 + 0.2, 0, "real0.3");
    row("money, 15 digits to the cent", cases, "诉讼标的", QStringLiteral("9999999999999.99"), 0, "real9999999999999.99");
    // A text column keeps digits as typed, leading zeros included.
    row("text digits", cases, "案件编号", QStringLiteral("010020"), 0, "text'010020'");
    row("text empty", cases, "案件编号", QStringLiteral(""), 0, "text''");
    // Refused; the case row had no value there, so it still reads Null.
    row("long abc", cases, "开庭日期ymd", QStringLiteral("12x"), TM, "nullNULL");
    row("long text", cases, "开庭日期ymd", QStringLiteral("20050528"), 0, "integer20050528");
    row("date text", cases, "收案日期", QStringLiteral("2005-5-28"), 0, "text'2005-05-28'");
    // The written Chinese form and the slash form with a time both become the ISO date; the time
    // is dropped.
    row("date long", cases, "收案日期", QStringLiteral("2005年5月28日"), 0, "text'2005-05-28'");
    row("date slash time", cases, "收案日期", QStringLiteral("2005/5/28 10:30"), 0, "text'2005-05-28'");
    row("date qdate", cases, "收案日期", QDate(2004, 2, 29), 0, "text'2004-02-29'");
    // February 30 is no date, so the value is refused.
    row("date impossible", cases, "收案日期", QStringLiteral("2005-2-30"), TM, "nullNULL");
    // Blanks alone count as no date and store Null.
    row("date blank", cases, "收案日期", QStringLiteral("  "), 0, "nullNULL");
    row("yesno 是", cases, "财产保全", QStringLiteral("是"), 0, "integer1");
    row("yesno True", cases, "财产保全", QStringLiteral("True"), 0, "integer1");
    row("yesno 1", cases, "财产保全", 1, 0, "integer1");
    // Null written to a yes/no column stores false, 0.
    row("yesno null", cases, "财产保全", QVariant(), 0, "integer0");
    // Refused, so the row keeps its default of 0.
    row("yesno maybe", cases, "财产保全", QStringLiteral("maybe"), TM, "integer0");
    // Column names are found whatever their letter case; a list's alias names no column.
    row("name in another case", "客户联系人", "EMAIL", QStringLiteral("x@y.z"), 0, "text'x@y.z'");
    // No such column: BadField, and nothing to read back.
    row("a list's alias", cases, "名称", QStringLiteral("x"), DbError::BadField, "");
    // A column declared without a type takes the value as its text.
    row("untyped, a number", "t", "v", 7, 0, "text'7'");
    row("untyped, leading zero", "t", "v", QStringLiteral("010"), 0, "text'010'");
}

void TstRecordset::writerConvertsEachValue()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QVariant, input);
    QFETCH(int, error);
    QFETCH(QString, stored);
    DbFixture fx;
    // The case row is created with an amount of 100.0, which the refused money rows leave
    // unchanged.
    const qint64 kase = fx.insertCase(1, QStringLiteral("案"), {{QStringLiteral("诉讼标的"), 100.0}});
    const qint64 contact = fx.insertRow(QStringLiteral("客户联系人"), {{QStringLiteral("姓名"), QStringLiteral("张")}});
    // A table of the test's own with an untyped column v, holding one row of key 1.
    fx.conn().execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v)");
    fx.conn().execute("INSERT INTO t (v) VALUES (1)");
    // The key column that matches each table.
    const QString key = table == QStringLiteral("受理案件") ? QStringLiteral("案件ID")
                        : table == QLatin1String("t")     ? QStringLiteral("id")
                                                          : QStringLiteral("联系人ID");
    // Reads the engine's storage class followed by the quoted value, e.g. "text'010020'", so both
    // kind and exact value are compared.
    const auto read = [&](qint64 id) {
        return fx.conn()
            .scalar(SqlQuery(QStringLiteral("SELECT typeof(\"%1\") || quote(\"%1\") FROM %2 WHERE %3 = ?").arg(column, table, key), {id}))
            .toString();
    };
    const auto rows = [&] { return fx.conn().scalar(SqlQuery(QStringLiteral("SELECT count(*) FROM %1").arg(table))).toInt(); };
    // The existing row each table's update targets.
    const qint64 edited = table == QStringLiteral("受理案件") ? kase : table == QLatin1String("t") ? 1 : contact;
    const int before = rows();
    // The update runs first; it and the insert must both raise the expected number, 0 when
    // accepted.
    QVERIFY_DBERROR(UpdateRow(table, key, edited, {{column, input}}, QStringLiteral("不在了")), error);
    qint64 added = 0;
    // The assignment sits inside the macro, so added stays 0 when the insert throws.
    QVERIFY_DBERROR(added = InsertRow(table, {{column, input}}), error);
    // The edited row is compared even after a refusal, proving a refused update changed nothing.
    if (!stored.isEmpty())
        QCOMPARE(read(edited), stored);
    // A refused insert adds no row; an accepted one adds exactly one.
    QCOMPARE(rows(), before + (error ? 0 : 1));
    // The inserted row holds what the update stored.
    if (!error)
        QCOMPARE(read(added), stored);
}

// A list that carries its rows' own key (a rowid) reads it last, as no field,
// and keeps it with each row.
void TstRecordset::rowKeyIsNoField()
{
    DbFixture fx;
    for (const char *n : {"甲", "乙", "丙"})
        fx.insertClient(QString::fromUtf8(n));
    // With 乙 gone the rowids left are 1 and 3, so a key differs from its row's position.
    fx.conn().execute("DELETE FROM 客户通讯录 WHERE 客户名称 = '乙'");
    Recordset rs;
    // LastColumn takes the last selected column as each row's key and keeps it out of the fields.
    rs.Open("SELECT 客户名称, rowid FROM 客户通讯录 ORDER BY 客户名称ID", fx.conn(), db::RowKey::LastColumn);
    // Only 客户名称 counts as a field, and rowid is not found by name.
    QCOMPARE(rs.fieldCount(), 1);
    QCOMPARE(rs.fieldIndex(QStringLiteral("rowid")), -1);
    QCOMPARE(rs.RecordCount(), 2);
    // Row 1, the second row, carries rowid 3.
    QCOMPARE(rs.rowKey(1), QVariant(qlonglong(3)));
    rs.MoveLast();
    // Without an index, rowKey reads the current record's key.
    QCOMPARE(rs.rowKey(), QVariant(qlonglong(3)));
    rs.MoveNext();
    // Past the last row there is no current record, so no key.
    QVERIFY_DBERROR(rs.rowKey(), DbError::NoCurrentRecord);
    Recordset plain;
    // Opened without LastColumn, rowid is an ordinary field and the rows have no key at all.
    plain.Open("SELECT 客户名称, rowid FROM 客户通讯录", fx.conn());
    QCOMPARE(plain.fieldCount(), 2);
    QVERIFY_DBERROR(plain.rowKey(0), DbError::BadField);
}

// A list follows one row read by a narrowed query: the current record stays
// the one it was, and a row taken keeps its own key.
void TstRecordset::rowsTakenFromAnotherRecordset()
{
    DbFixture fx;
    for (const char *n : {"甲", "乙", "丙"})
        fx.insertClient(QString::fromUtf8(n));
    const QString list = QStringLiteral("SELECT 客户名称ID, 客户名称, rowid FROM 客户通讯录 ORDER BY 客户名称ID");
    Recordset rs;
    // The list carries rowid as its row key.
    rs.Open(list, fx.conn(), db::RowKey::LastColumn);
    // The current record is now 乙, at index 1.
    rs.MoveNext(); // 乙
    // A client added and another renamed after the list was read; the list sees neither until
    // their rows are taken.
    const qint64 added = fx.insertClient(QStringLiteral("丁"));
    fx.conn().execute(SqlQuery("UPDATE 客户通讯录 SET 客户名称 = '甲方' WHERE 客户名称ID = 1"));
    // The narrowed query wraps the list's own query, so its one row has the same fields and its
    // own key.
    auto one = [&](qint64 key) {
        auto r = std::make_unique<Recordset>();
        r->Open(SqlQuery(QStringLiteral("SELECT * FROM (%1) WHERE 客户名称ID = ?").arg(list), {key}), fx.conn(),
                db::RowKey::LastColumn);
        return r;
    };
    // Row 0 of the narrowed result goes in at index 0; 乙 moves to index 2.
    rs.insertRowFrom(0, *one(added), 0);
    // Index 1 is now the old 甲 row, replaced by the stored 甲方.
    rs.replaceRowFrom(1, *one(1), 0);
    // The current record follows its row: still 乙, though its index went from 1 to 2.
    QCOMPARE(rs.text(1), QStringLiteral("乙"));
    QStringList names;
    for (int r = 0; r < rs.rowCount(); ++r)
        names << rs.cellText(r, 1);
    QCOMPARE(names, (QStringList{"丁", "甲方", "乙", "丙"}));

    // The taken rows keep their own keys; removing the current record makes the next current.
    QCOMPARE(rs.rowKey(0), QVariant(added));
    QCOMPARE(rs.rowKey(1), QVariant(qlonglong(1)));
    // Bookmarks count from 1, so bookmark 3 is index 2, 乙.
    rs.setBookmark(3);
    // removeRow takes a 0-based index: index 2 is 乙, the current record, and 丙 behind it becomes
    // current.
    rs.removeRow(2);
    QCOMPARE(rs.text(1), QStringLiteral("丙"));
    QCOMPARE(rs.RecordCount(), 3);
    // 丙 now sits at index 2 and keeps rowid 3.
    QCOMPARE(rs.rowKey(2), QVariant(qlonglong(3)));
    // Removing a row from the list deletes nothing from the table.
    QCOMPARE(fx.conn().scalar("SELECT count(*) FROM 客户通讯录").toInt(), 4); // the table keeps its rows

    // Rows of other fields, or rows without their key, are refused.
    Recordset other;
    // Different fields from the list's are refused as BadField.
    other.Open("SELECT 客户名称, 客户名称ID FROM 客户通讯录", fx.conn());
    QVERIFY_DBERROR(rs.insertRowFrom(0, other, 0), DbError::BadField);
    Recordset keyless;
    // The same fields without a row key are refused too.
    keyless.Open(list, fx.conn());
    QVERIFY_DBERROR(rs.insertRowFrom(0, keyless, 0), DbError::BadField);
    // The refused rows left the list at three.
    QCOMPARE(rs.RecordCount(), 3);
}

// ---------------------------------------------------------------- Cursor

void TstRecordset::navigationOnThreeRows()
{
    DbFixture fx;
    for (const char *n : {"甲", "乙", "丙"})
        fx.insertClient(QString::fromUtf8(n));
    Recordset rs;
    rs.Open("SELECT * FROM 客户通讯录 ORDER BY 客户名称ID", fx.conn());
    QCOMPARE(rs.RecordCount(), 3);
    QCOMPARE(rs.rowCount(), 3);
    // Open puts the cursor on the first row; positions count from 1.
    QCOMPARE(rs.AbsolutePosition(), 1);
    QVERIFY(!rs.BOF() && !rs.EOF_());

    // Before the first row: BOF, and the position becomes -1.
    rs.MovePrevious();
    QVERIFY(rs.BOF() && !rs.EOF_());
    QCOMPARE(rs.AbsolutePosition(), -1);
    // With no current record a value cannot be read.
    QVERIFY_DBERROR(rs.value(1), DbError::NoCurrentRecord);
    // Moving back again from BOF throws instead of staying put.
    QVERIFY_DBERROR(rs.MovePrevious(), DbError::NoCurrentRecord);
    // From BOF the next move lands on the first row again.
    rs.MoveNext();
    QCOMPARE(rs.text(1), QStringLiteral("甲"));

    rs.MoveNext();
    QCOMPARE(rs.AbsolutePosition(), 2);
    QCOMPARE(rs.text(QStringLiteral("客户名称")), QStringLiteral("乙"));

    rs.MoveLast();
    // On the last row the position equals the record count, and EOF is not yet set.
    QCOMPARE(rs.AbsolutePosition(), rs.RecordCount());
    QVERIFY(!rs.EOF_());
    rs.MoveNext();
    QVERIFY(rs.EOF_() && !rs.BOF());
    QCOMPARE(rs.AbsolutePosition(), -1);
    // A move past EOF throws.
    QVERIFY_DBERROR(rs.MoveNext(), DbError::NoCurrentRecord);

    rs.MoveFirst();
    QCOMPARE(rs.AbsolutePosition(), 1);
    QCOMPARE(rs.cellText(2, 1), QStringLiteral("丙")); // whole-result access does not move
    QCOMPARE(rs.AbsolutePosition(), 1);
    QCOMPARE(rs.RecordCount(), 3);
}

void TstRecordset::emptyRecordset()
{
    DbFixture fx;
    Recordset rs;
    rs.Open("SELECT * FROM 客户通讯录", fx.conn());
    // With no rows the cursor is both at BOF and at EOF.
    QVERIFY(rs.BOF() && rs.EOF_());
    QCOMPARE(rs.RecordCount(), 0);
    QCOMPARE(rs.AbsolutePosition(), -1);
    // The fields of 客户通讯录 are known even when no row came back.
    QCOMPARE(rs.fieldCount(), 15);
    // MoveFirst and MoveLast on an empty list do not throw, unlike MoveNext past EOF.
    rs.MoveFirst();
    rs.MoveLast();
    QVERIFY(rs.BOF() && rs.EOF_());
    QVERIFY_DBERROR(rs.value(1), DbError::NoCurrentRecord);
}

void TstRecordset::bookmarkSurvivesRefill()
{
    DbFixture fx;
    for (const char *n : {"甲", "乙", "丙"})
        fx.insertClient(QString::fromUtf8(n));
    const SqlQuery q("SELECT * FROM 客户通讯录 ORDER BY 客户名称ID");
    Recordset rs;
    rs.Open(q, fx.conn());
    rs.MoveNext();
    // The second row's bookmark, 2.
    const int bm = rs.Bookmark();
    const QVariant key = rs.value(0);

    Recordset refilled;
    // A second Open of the same ordered query starts on its first row again.
    refilled.Open(q, fx.conn());
    QCOMPARE(refilled.AbsolutePosition(), 1);
    refilled.setBookmark(bm);
    // The bookmark is the row's position, so under the same ORDER BY it reaches the same row, with
    // the same key.
    QCOMPARE(refilled.AbsolutePosition(), 2);
    QCOMPARE(refilled.value(0), key);
}

void TstRecordset::badBookmarkThrows_data()
{
    QTest::addColumn<int>("bookmark");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
    QTest::newRow("past the end") << 3;
}

void TstRecordset::badBookmarkThrows()
{
    QFETCH(int, bookmark);
    DbFixture fx;
    fx.insertClient(QStringLiteral("甲"));
    fx.insertClient(QStringLiteral("乙"));
    Recordset rs;
    rs.Open("SELECT * FROM 客户通讯录", fx.conn());
    rs.MoveLast();
    // Bookmarks 0, -1 and 3 all lie outside the two rows.
    QVERIFY_DBERROR(rs.setBookmark(bookmark), DbError::BadBookmark);
    // A refused bookmark leaves the cursor where it was, on the last row.
    QCOMPARE(rs.AbsolutePosition(), 2);
}

void TstRecordset::changeListenerFollowsMovesAndRows()
{
    DbFixture fx;
    fx.insertClient(QStringLiteral("甲"));
    fx.insertClient(QStringLiteral("乙"));
    Recordset rs;
    int calls = 0;
    // The listener is set before Open; however often Open calls it, that count is taken as the
    // baseline.
    rs.setChangeListener([&] { ++calls; });
    rs.Open("SELECT * FROM 客户通讯录", fx.conn());
    const int afterOpen = calls;
    rs.MoveNext();
    rs.setBookmark(1);
    rs.removeRow(1);
    // MoveNext, setBookmark and removeRow call it once each.
    QCOMPARE(calls - afterOpen, 3);
}

// ---------------------------------------------------------------- Reading

void TstRecordset::boundParametersMatchExactly()
{
    DbFixture fx;
    // Two names hold a quote; two others differ only by a leading word.
    for (const char *n : {"O'Neil", "O'Neill", "Li Ming", "Ming"})
        fx.insertClient(QString::fromUtf8(n));
    Recordset rs;
    // The value is bound, never pasted into the text, so the quote needs no escaping, and = finds
    // O'Neil but not O'Neill.
    rs.Open(SqlQuery(QStringLiteral("SELECT 客户名称 FROM 客户通讯录 WHERE 客户名称 = ?"), {QStringLiteral("O'Neil")}),
            fx.conn());
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.text(0), QStringLiteral("O'Neil"));

    // Bound inside a LIKE pattern it matches both O'Neil and O'Neill.
    rs.Open(SqlQuery(QStringLiteral("SELECT 客户名称 FROM 客户通讯录 WHERE 客户名称 LIKE '%' || ? || '%' ORDER BY 1"),
                     {QStringLiteral("O'Neil")}),
            fx.conn());
    QCOMPARE(rs.RecordCount(), 2);

    // The lower-case value finds "Li Ming" and not "Ming": this equality ignores Latin letter
    // case.
    rs.Open(SqlQuery(QStringLiteral("SELECT 客户名称 FROM 客户通讯录 WHERE 客户名称 = ?"), {QStringLiteral("li ming")}),
            fx.conn());
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.text(0), QStringLiteral("Li Ming"));
}

void TstRecordset::fieldLookupAndTypes()
{
    DbFixture fx;
    fx.insertRow(QStringLiteral("公务记事"), {{QStringLiteral("公务标题"), QStringLiteral("开庭")},
                                          {QStringLiteral("日期"), QDate(2005, 5, 28)},
                                          {QStringLiteral("时间"), QTime(10, 30)},
                                          {QStringLiteral("收入"), 1500},
                                          {QStringLiteral("日期ymd"), 20050528}});
    Recordset rs;
    // Adds an expression and an aggregate beside the table's own fields.
    rs.Open("SELECT *, 收入 * 1.5 AS 双倍, count(*) AS n FROM 公务记事", fx.conn());
    // Fields are numbered from 0 in the table's column order.
    QCOMPARE(rs.fieldIndex(QStringLiteral("公务标题")), 2);
    QCOMPARE(rs.fieldIndex(QStringLiteral("no such")), -1);
    QVERIFY_DBERROR(rs.value(QStringLiteral("no such")), DbError::BadField);
    // The field type comes from the declared column type, and the cell arrives as a QDate.
    QCOMPARE(rs.fieldType(rs.fieldIndex(QStringLiteral("日期"))), FieldType::Date);
    QCOMPARE(rs.value(QStringLiteral("日期")), QVariant(QDate(2005, 5, 28)));
    // The date's display text has no leading zeros: 2005-5-28.
    QCOMPARE(rs.text(QStringLiteral("日期")), QStringLiteral("2005-5-28"));
    QCOMPARE(rs.value(QStringLiteral("时间")), QVariant(QTime(10, 30)));
    QCOMPARE(rs.fieldType(rs.fieldIndex(QStringLiteral("收入"))), FieldType::Money);
    // A whole amount shows without decimals.
    QCOMPARE(rs.text(QStringLiteral("收入")), QStringLiteral("1500"));
    QCOMPARE(rs.fieldType(rs.fieldIndex(QStringLiteral("完成"))), FieldType::Bool);
    // 完成 was not given, so it holds its default, shown as False.
    QCOMPARE(rs.text(QStringLiteral("完成")), QStringLiteral("False"));
    QCOMPARE(rs.value(QStringLiteral("日期ymd")).typeId(), int(QMetaType::LongLong));
    // 1500 × 1.5 = 2250, a Real field shown without decimals.
    QCOMPARE(rs.fieldType(rs.fieldIndex(QStringLiteral("双倍"))), FieldType::Real);
    QCOMPARE(rs.text(QStringLiteral("双倍")), QStringLiteral("2250"));
    // Field names are found whatever their letter case: "N" finds the alias n.
    QCOMPARE(rs.fieldType(rs.fieldIndex(QStringLiteral("N"))), FieldType::Integer);

    fx.insertRow(QStringLiteral("客户联系人"), {{QStringLiteral("姓名"), QStringLiteral("张")},
                                           {QStringLiteral("Email"), QStringLiteral("a@b.c")}});
    rs.Open("SELECT * FROM 客户联系人", fx.conn());
    // The same holds for a table column: "email" finds Email.
    QCOMPARE(rs.text(QStringLiteral("email")), QStringLiteral("a@b.c"));
}

void TstRecordset::closedConnectionKeepsRows()
{
    DbFixture fx;
    fx.insertClient(QStringLiteral("甲"));
    fx.insertClient(QStringLiteral("乙"));
    Recordset rs;
    // The rowid is read as the row key and kept with each row.
    rs.Open("SELECT *, rowid FROM 客户通讯录", fx.conn(), db::RowKey::LastColumn);
    // The rows were all read on Open, so the list keeps working after the connection closes.
    fx.conn().close();
    rs.MoveLast();
    QCOMPARE(rs.text(QStringLiteral("客户名称")), QStringLiteral("乙"));
    QCOMPARE(rs.rowKey(), QVariant(qlonglong(2)));
    QCOMPARE(rs.RecordCount(), 2);
    // Everything that needs the connection now fails as NotOpen: a write, a new Open, an execute.
    QVERIFY_DBERROR(InsertRow(QStringLiteral("客户通讯录"), {}), DbError::NotOpen);
    Recordset other;
    QVERIFY_DBERROR(other.Open("SELECT 1", fx.conn()), DbError::NotOpen);
    QVERIFY_DBERROR(fx.conn().execute("SELECT 1"), DbError::NotOpen);
}

void TstRecordset::closedRecordsetThrows()
{
    DbFixture fx;
    Recordset rs;
    QVERIFY(!rs.isOpen());
    // A Recordset never opened throws NotOpen for every read and move.
    QVERIFY_DBERROR(rs.RecordCount(), DbError::NotOpen);
    QVERIFY_DBERROR(rs.MoveNext(), DbError::NotOpen);
    QVERIFY_DBERROR(rs.value(0), DbError::NotOpen);
    QVERIFY_DBERROR(rs.cell(0, 0), DbError::NotOpen);
    // A failed Open raises the engine's cause and leaves the Recordset closed.
    QVERIFY_DBERROR(rs.Open("SELECT * FROM no_such_table", fx.conn()), DbError::NotDatabase);
    QVERIFY(!rs.isOpen());
    rs.Open("SELECT 1", fx.conn());
    rs.Close();
    // After Close it throws NotOpen again.
    QVERIFY_DBERROR(rs.BOF(), DbError::NotOpen);
    rs.Close(); // harmless twice
}

void TstRecordset::displayTexts_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<QString>("text");
    // Null shows as the empty text whatever the field's type.
    QTest::newRow("null") << QVariant() << FieldType::Money << QString();
    QTest::newRow("true") << QVariant(true) << FieldType::Bool << QStringLiteral("True");
    QTest::newRow("false") << QVariant(false) << FieldType::Bool << QStringLiteral("False");
    QTest::newRow("integer") << QVariant(qlonglong(20050528)) << FieldType::Integer << QStringLiteral("20050528");
    QTest::newRow("money whole") << QVariant(1500.0) << FieldType::Money << QStringLiteral("1500");
    QTest::newRow("money half") << QVariant(12.5) << FieldType::Money << QStringLiteral("12.5");
    QTest::newRow("money large") << QVariant(12345678.0) << FieldType::Money << QStringLiteral("12345678");
    // Large amounts are written out in full digits, never in exponent form.
    QTest::newRow("money huge") << QVariant(1e15) << FieldType::Money << QStringLiteral("1000000000000000");
    QTest::newRow("money cents") << QVariant(0.1 + 0.2) << FieldType::Money << QStringLiteral("0.3");
    // -0.00001 rounds to 0 at 4 decimals and shows as "0", with no minus sign.
    QTest::newRow("money negative") << QVariant(-0.00001) << FieldType::Money << QStringLiteral("0");
    QTest::newRow("money to the cent") << QVariant(9999999999999.99) << FieldType::Money << QStringLiteral("9999999999999.99");
    QTest::newRow("money past the range") << QVariant(1e24) << FieldType::Money << QStringLiteral("1000000000000000000000000");
    // An infinite amount shows as "inf".
    QTest::newRow("money infinite") << QVariant(qInf()) << FieldType::Money << QStringLiteral("inf");
    QTest::newRow("date") << QVariant(QDate(2005, 5, 28)) << FieldType::Date << QStringLiteral("2005-5-28");
    // A time shows as hh:mm:ss.
    QTest::newRow("time") << QVariant(QTime(10, 30)) << FieldType::Time << QStringLiteral("10:30:00");
    QTest::newRow("text") << QVariant(QStringLiteral("010020")) << FieldType::Text << QStringLiteral("010020");
}

void TstRecordset::displayTexts()
{
    QFETCH(QVariant, value);
    QFETCH(FieldType, type);
    QFETCH(QString, text);
    QCOMPARE(Recordset::displayText(value, type), text);
}

// Each stored form comes back as the value the field's type makes of it, with
// its display text, when read and again after an edit has rewritten the row.
void TstRecordset::storedFormsReadBack_data()
{
    QTest::addColumn<QString>("decl");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("value");
    auto row = [](const char *tag, const char *decl, const char *stored, const QVariant &v) {
        QTest::newRow(tag) << QString::fromUtf8(decl) << QString::fromUtf8(stored) << v;
    };
    // decl is v's declared type; stored is the SQL expression inserted; value is what reading must
    // give.
    row("text", "TEXT COLLATE NOCASE", "'张三'", QStringLiteral("张三"));
    row("empty text", "TEXT COLLATE NOCASE", "''", QStringLiteral(""));
    // Bytes stored in a text column come back as text.
    row("text as bytes", "TEXT COLLATE NOCASE", "x'e5bca0'", QStringLiteral("张"));
    row("null", "TEXT COLLATE NOCASE", "NULL", QVariant());
    row("integer", "INTEGER", "42", qlonglong(42));
    // A cell that does not fit its column's type comes back in the kind it is stored in.
    row("text in integer", "INTEGER", "'abc'", QStringLiteral("abc"));
    row("real in integer", "INTEGER", "2.5", 2.5);
    row("bytes in integer", "INTEGER", "x'0001'", QByteArray("\x00\x01", 2));
    // Money is rounded to 4 decimals on reading: 12.34567 becomes 12.3457.
    row("money", "CURRENCY", "12.34567", 12.3457);
    row("whole money", "CURRENCY", "3", 3.0);
    row("date", "DATE", "'2005-05-28'", QDate(2005, 5, 28));
    // A stored date with a time reads as the date alone.
    row("date and time", "DATE", "'2005-05-28 10:00:00'", QDate(2005, 5, 28));
    // A day that does not exist comes back as its stored text, not as an invalid QDate.
    row("no such day", "DATE", "'2005-02-30'", QStringLiteral("2005-02-30"));
    // The calendar's edges: leap days, the first and last years, no year 0, no month 13.
    row("leap day 2000", "DATE", "'2000-02-29'", QDate(2000, 2, 29));
    row("leap day 2024", "DATE", "'2024-02-29'", QDate(2024, 2, 29));
    row("no leap day 1900", "DATE", "'1900-02-29'", QStringLiteral("1900-02-29"));
    row("no leap day 2026", "DATE", "'2026-02-29'", QStringLiteral("2026-02-29"));
    row("year 1", "DATE", "'0001-01-01'", QDate(1, 1, 1));
    row("year 9999", "DATE", "'9999-12-31'", QDate(9999, 12, 31));
    row("year 0", "DATE", "'0000-06-01'", QStringLiteral("0000-06-01"));
    row("month 13", "DATE", "'2005-13-01'", QStringLiteral("2005-13-01"));
    row("day 31 of a 30-day month", "DATE", "'2005-04-31'", QStringLiteral("2005-04-31"));
    row("money stored as integer", "CURRENCY", "7", 7.0);
    row("real", "REAL", "0.1", 0.1);
    row("date and more", "DATE", "'2005-05-28x'", QStringLiteral("2005-05-28x"));
    row("other date form", "DATE", "'2005/5/28'", QDate(2005, 5, 28));
    row("time", "TIME", "'10:30:00'", QTime(10, 30));
    row("yes", "YESNO", "1", true);
    row("no", "YESNO", "0", false);
    row("untyped", "", "7", qlonglong(7));
    // zeroblob(35000) in hex is 70000 zeros, each replaced by 'x'.
    row("long text", "TEXT COLLATE NOCASE", "replace(hex(zeroblob(35000)), '0', 'x')", QString(70000, QLatin1Char('x')));
    // Cells past 4 bytes, and texts whose length takes more than a byte.
    row("wide integer", "INTEGER", "9007199254740993", qlonglong(9007199254740993LL));
    row("wide negative integer", "INTEGER", "-2147483649", qlonglong(-2147483649LL));
    row("wide whole money", "CURRENCY", "3000000000", 3e9);
    row("negative money", "CURRENCY", "-12.5", -12.5);
    // Cents from 2^38 up, where ten-thousandths in floating point land a unit off.
    row("money at 2^38", "CURRENCY", "274877906944.03", 274877906944.03);
    row("money past 2^38", "CURRENCY", "356074437368.03", 356074437368.03);
    row("money below 4.5e11", "CURRENCY", "-449999999999.09", -449999999999.09);
    row("money of 15 digits", "CURRENCY", "9999999999999.99", 9999999999999.99);
    row("money of 15 digits, 4 decimals", "CURRENCY", "99999999999.9999", 99999999999.9999);
    row("text of 200 bytes", "TEXT COLLATE NOCASE", "replace(hex(zeroblob(100)), '0', 'y')", QString(200, QLatin1Char('y')));
    row("text of 40000 bytes", "TEXT COLLATE NOCASE", "replace(hex(zeroblob(20000)), '0', 'z')",
        QString(40000, QLatin1Char('z')));
}

void TstRecordset::storedFormsReadBack()
{
    QFETCH(QString, decl);
    QFETCH(QString, stored);
    QFETCH(QVariant, value);
    QTemporaryDir dir;
    db::Connection conn;
    // A fresh database of the test's own, outside the program's schema.
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    // w gives the row a second field; id, read last as the row key, keeps v at field 0.
    conn.execute(SqlQuery(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v %1, w INTEGER)").arg(decl)));
    conn.execute(SqlQuery(QStringLiteral("INSERT INTO t (v, w) VALUES (%1, 0)").arg(stored)));
    Recordset rs;
    // id is the row key, so rowKey() of the one row must be 1.
    rs.Open("SELECT v, w, id FROM t", conn, db::RowKey::LastColumn);
    {
        // The kind must match as well as the value, since QVariant equality can convert between
        // kinds.
        QCOMPARE(rs.value(0).typeId(), value.typeId());
        QCOMPARE(rs.value(0), value);
        QCOMPARE(rs.cell(0, 0), value);
        if (value.typeId() == QMetaType::Double) // QCOMPARE of doubles forgives the last digits
            QVERIFY(rs.value(0).toDouble() == value.toDouble() && rs.cell(0, 0).toDouble() == value.toDouble());
        // An empty stored text must read as an empty QString, not a null one that would stand for
        // Null.
        if (value.typeId() == QMetaType::QString)
            QVERIFY(!rs.value(0).toString().isNull());
        // The expected text is the display text of the expected value, so reading and formatting
        // must agree.
        const QString text = Recordset::displayText(value, rs.fieldType(0));
        QCOMPARE(rs.text(0), text);
        QCOMPARE(rs.cellText(0, 0), text);
        QCOMPARE(rs.rowKey(), QVariant(qlonglong(1)));
    }
}

// Rows past a chunk and a page of text, with texts that repeat, differ only
// in case or length, are empty or Null, come back exactly as stored; so do
// those of a column whose texts never repeat (not looked up once that shows).
void TstRecordset::manyRowsReadBackExactly()
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    conn.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT COLLATE NOCASE, b TEXT COLLATE NOCASE, n INTEGER)");
    // Texts that differ only in their last character, texts that differ only in case, an empty
    // text and Null, repeated every six rows.
    const QVariantList words = {QStringLiteral("北京市东城区人民法院"), QStringLiteral("北京市东城区人民法"), QStringLiteral("Abc"),
                                QStringLiteral("abc"), QStringLiteral(""), QVariant()};
    {
        // One transaction for all 10000 inserts.
        db::Transaction tx(conn);
        for (int i = 0; i < 10000; ++i)
            conn.execute(SqlQuery(QStringLiteral("INSERT INTO t (a, b, n) VALUES (?, ?, ?)"),
                                  {words.at(i % words.size()), QString(200, QChar(0x4E00 + i % 500)) + QString::number(i), i}));
        tx.commit();
    }
    Recordset rs;
    rs.Open("SELECT a, b, n FROM t ORDER BY id", conn);
    QCOMPARE(rs.rowCount(), 10000);
    for (int i = 0; i < 10000; ++i) {
        const QVariant a = words.at(i % words.size());
        // Validity tells Null apart from '', whose texts are both empty.
        QCOMPARE(rs.cell(i, 0).isValid(), a.isValid());
        QCOMPARE(rs.cellText(i, 0), a.toString());
        QCOMPARE(rs.cellText(i, 1), QString(200, QChar(0x4E00 + i % 500)) + QString::number(i));
        QCOMPARE(rs.cell(i, 2).toInt(), i);
    }
}

// A column whose cells change kind from row to row, some in the first rows of
// a block of rows and some after many rows of one kind, reads back cell by cell.
void TstRecordset::mixedCellsAcrossChunks()
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    // v is untyped, so its cells keep the kinds given; w is a money column.
    conn.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, v, w CURRENCY)");
    // Rows 1 to 4999 hold 'a' and their number; from 5000 on v cycles by i % 3: 5001 is Null, 5002
    // is 5002 × 2^32, 5003 is ''. w is i, plus 0.25 when i % 1000 is 7.
    conn.execute("INSERT INTO t (id, v, w) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                 "WHERE i < 9000) SELECT i, CASE WHEN i < 5000 THEN 'a' || i WHEN i % 3 = 0 THEN NULL "
                 "WHEN i % 3 = 1 THEN i * 4294967296 ELSE '' END, CASE WHEN i % 1000 = 7 THEN i + 0.25 "
                 "ELSE i END FROM n");
    Recordset rs;
    rs.Open("SELECT id, v, w FROM t ORDER BY id", conn);
    QCOMPARE(rs.rowCount(), 9000);
    for (int r = 0; r < 9000; ++r) {
        const qlonglong i = r + 1;
        const QVariant v = i < 5000          ? QVariant(QStringLiteral("a%1").arg(i))
                           : i % 3 == 0      ? QVariant()
                           : i % 3 == 1      ? QVariant(i * 4294967296LL)
                                             : QVariant(QString(QLatin1String("")));
        QCOMPARE(rs.cell(r, 1), v);
        // Money cells read as doubles even when stored as whole numbers; e.g. row 1007 reads
        // 1007.25.
        QCOMPARE(rs.cell(r, 2), QVariant(i % 1000 == 7 ? double(i) + 0.25 : double(i)));
    }
}

// A column declared without a type shows each cell as the engine stored it,
// not in the type of the column's first value.
void TstRecordset::untypedColumnReadsAsStored()
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    conn.execute("CREATE TABLE t (id INTEGER PRIMARY KEY, a, b)");
    conn.execute("INSERT INTO t (a, b) VALUES (7, 'x'), ('010', 5), (2.0, 2.5), ('2005-05-28', NULL)");
    Recordset rs;
    rs.Open("SELECT a, b, id FROM t ORDER BY id", conn);
    // The field types match the first row's kinds, integer and text, yet each cell below keeps its
    // own.
    QCOMPARE(rs.fieldType(0), FieldType::Integer);
    QCOMPARE(rs.fieldType(1), FieldType::Text);
    QCOMPARE(rs.cell(0, 0), QVariant(qlonglong(7)));
    // '010' stays text, leading zero kept.
    QCOMPARE(rs.cell(1, 0), QVariant(QStringLiteral("010")));
    // 2.0 stays a double.
    QCOMPARE(rs.cell(2, 0), QVariant(2.0));
    QCOMPARE(rs.cell(3, 0), QVariant(QStringLiteral("2005-05-28")));
    QCOMPARE(rs.cell(1, 1), QVariant(qlonglong(5)));
    QCOMPARE(rs.cell(2, 1), QVariant(2.5));
    QVERIFY(rs.cell(3, 1).isNull());
}

namespace {

// The decimal of m with that many decimals, e.g. (12345, 4) -> "1.2345".
std::string decimalText(quint64 m, int decimals, bool negative)
{
    // E.g. (5, 4): "5" has no more digits than decimals, so four zeros go in front, "00005", and
    // the point goes before the last four: "0.0005".
    std::string s = std::to_string(m);
    if (decimals > 0) {
        if (int(s.size()) <= decimals)
            s.insert(0, size_t(decimals + 1 - int(s.size())), '0');
        s.insert(s.size() - size_t(decimals), 1, '.');
    }
    // The sign goes before any leading zero.
    return negative ? '-' + s : s;
}

// The decimal as the list writes it: no trailing zeros after the point, no point without decimals.
QString listed(const std::string &s)
{
    // E.g. "12.50" gives "12.5" and "3.0000" gives "3"; zeros are dropped only after a point, so
    // "1500" stays as it is.
    QString t = QString::fromStdString(s);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

} // namespace

// Every amount a money box takes (at most 15 significant digits, at most 4
// decimals) is kept by the money columns as the double of what was typed, at
// any size, and the list shows it as typed; any other double becomes its
// shortest decimal rounded to 4 decimals, and stays that.
void TstRecordset::moneyKeepsEveryAmountTheBoxesTake()
{
    // A fixed seed, so every run checks the same amounts.
    std::mt19937_64 rng(20261213);
    // A number from from up to, but not including, to.
    const auto below = [&rng](quint64 from, quint64 to) { return from + rng() % (to - from); };
    struct Amount {
        quint64 digits;
        int decimals;
    };
    // Each Amount is its digits plus the number of them after the point. The first band, in cents,
    // covers amounts from 2.7e11 to 4.6e11.
    const std::vector<std::pair<const char *, std::function<Amount()>>> bands = {
        {"cents from 2.7e11 to 4.6e11", [&] { return Amount{below(27000000000000ULL, 46000000000000ULL), 2}; }},
        {"15 digits to the cent", [&] { return Amount{below(100000000000000ULL, 1000000000000000ULL), 2}; }},
        {"15 digits to the ten-thousandth", [&] { return Amount{below(100000000000000ULL, 1000000000000000ULL), 4}; }},
        {"any size", [&] {
             // top becomes 10 to the power 1 to 15, with 0 to 4 decimals.
             quint64 top = 10;
             for (int d = int(rng() % 15); d > 0; --d)
                 top *= 10;
             return Amount{below(0, top), int(rng() % 5)};
         }},
    };
    for (const auto &[what, next] : bands) {
        for (int i = 0; i < 100000; ++i) {
            const Amount a = next();
            // About a quarter come out negative; never zero, so no "-0" text arises.
            const std::string text = decimalText(a.digits, a.decimals, a.digits > 0 && rng() % 4 == 0);
            double typed = 0;
            // from_chars gives the double nearest to the typed text.
            std::from_chars(text.data(), text.data() + text.size(), typed);
            // roundMoney must give back the very double typed; memcmp compares every bit, the sign
            // of zero included, where == would not.
            const double kept = db::roundMoney(typed);
            if (std::memcmp(&kept, &typed, sizeof kept) != 0)
                QFAIL(qPrintable(QStringLiteral("%1: %2 kept as %3")
                                     .arg(QLatin1String(what), QString::fromStdString(text), QString::number(kept, 'f', 6))));
            // The display text is checked on every 16th amount only.
            if (i % 16 == 0 && Recordset::displayText(kept, FieldType::Money) != listed(text))
                QFAIL(qPrintable(QStringLiteral("%1: %2 listed as %3")
                                     .arg(QLatin1String(what), QString::fromStdString(text),
                                          Recordset::displayText(kept, FieldType::Money))));
        }
    }
    // Doubles that are no amount: sums, thirds, odd bit patterns.
    for (int i = 0; i < 20000; ++i) {
        double v = 0;
        switch (i % 3) {
        case 0:
            // Thirds of up to 14 digits, shifted by 0 to 4 decimal places.
            v = double(rng() % 100000000000000ULL) / 3.0 / std::pow(10.0, double(rng() % 5));
            break;
        case 1:
            // 53 random bits scaled by 2 to a power from -75 to -6: tiny values near zero.
            v = std::ldexp(double(rng() >> 11), int(rng() % 70) - 75);
            break;
        default:
            // Sums of tenths and fifths, which no double holds exactly.
            v = 0.1 * double(rng() % 1000000) + 0.2 * double(rng() % 1000000000);
        }
        const double kept = db::roundMoney(v);
        const QString shown = dates::plainDecimal(v, 4);
        // The kept double must show as plainDecimal of the input at 4 decimals, and rounding it
        // again must change nothing.
        if (Recordset::displayText(kept, FieldType::Money) != shown || db::roundMoney(kept) != kept)
            QFAIL(qPrintable(QStringLiteral("%1 kept as %2, shown %3")
                                 .arg(QString::number(v, 'g', 17), QString::number(kept, 'g', 17), shown)));
    }
}

void TstRecordset::exactSum_data()
{
    QTest::addColumn<QStringList>("values"); // as written in SQL
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("sum"); // empty: Null; "error": the query fails
    QTest::newRow("no rows") << QStringList{} << 1 << 4 << "";
    QTest::newRow("Null adds nothing") << QStringList{"NULL"} << 3 << 4 << "";
    // 300 + (-7) = 293; Null adds nothing, and 4 decimals pad it to 293.0000.
    QTest::newRow("whole amounts, stored as integers") << QStringList{"300", "NULL", "-7"} << 1 << 4 << "293.0000";
    QTest::newRow("the largest amount to the cent, 2,000 times")
        << QStringList{"9999999999999.99"} << 2000 << 4 << "19999999999999980.0000";
    // 9999999999999.99 + 0.01 + 0.01 = 10000000000000.01, four times over, is 40000000000000.04.
    QTest::newRow("cents past a double sum") << QStringList{"9999999999999.99", "0.01", "0.01"} << 4 << 2
                                            << "40000000000000.04";
    // The magnitudes add to -137160492592715.295, and the -0.0001 brings it to
    // -137160492592715.2951.
    QTest::newRow("every magnitude, negative") << QStringList{"-123456789012.345", "-1234567890123.45",
                                                             "-12345678901234.5", "-123456789012345", "-0.0001"}
                                               << 1 << 4 << "-137160492592715.2951";
    // 0.125 - 0.375 + 1.23456 = 0.98456, which at 2 decimals is 0.98.
    QTest::newRow("half away from zero") << QStringList{"0.125", "-0.375", "1.23456"} << 1 << 2 << "0.98";
    // '12.5' counts as 12.5 and 'abc' as 0; 12.5 at 0 decimals goes away from zero, to 13.
    QTest::newRow("text read as arithmetic reads it") << QStringList{"'12.5'", "'abc'"} << 1 << 0 << "13";
    // A sum of 10^21 lies past the 10^20 the function takes, so the query fails.
    QTest::newRow("beyond 10^20") << QStringList{"1e21"} << 1 << 4 << "error";
    QTest::newRow("decimals beyond 6") << QStringList{"1"} << 1 << 7 << "error";
}

void TstRecordset::exactSum()
{
    QFETCH(QStringList, values);
    QFETCH(int, times);
    QFETCH(int, decimals);
    QFETCH(QString, sum);
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    conn.execute("CREATE TABLE t (v CURRENCY)");
    // Each value goes in times times, through a recursive count from 1 to times.
    for (const QString &v : values)
        conn.execute(SqlQuery(QStringLiteral("INSERT INTO t (v) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                             "SELECT i + 1 FROM n WHERE i < %1) SELECT %2 FROM n")
                                  .arg(times)
                                  .arg(v)));
    Recordset rs;
    try {
        // The decimals are bound as the second argument; a refused sum makes Open itself throw.
        rs.Open(SqlQuery("SELECT exact_sum(v, ?) FROM t", {decimals}), conn);
    } catch (const db::DbError &e) {
        QVERIFY2(sum == "error", qPrintable(e.description()));
        return;
    }
    QVERIFY(sum != "error");
    const QVariant got = rs.cell(0, 0);
    QCOMPARE(got.isNull(), sum.isEmpty());
    if (!sum.isEmpty()) {
        // The sum comes back as text, so every digit survives without passing through a double.
        QCOMPARE(got.typeId(), QMetaType::QString);
        QCOMPARE(got.toString(), sum);
    }
}

// The Recordset tests need no GUI.
QTEST_GUILESS_MAIN(TstRecordset)
#include "tst_recordset.moc"

// Every day of the years where the calendar's rules turn (the first years,
// centuries with and without a leap day, the last year), and the days that
// do not exist, read from their stored form as QDate counts them.
void TstRecordset::storedDatesCountAsTheCalendar()
{
    int dates = 0;
    // Years where the leap rules change or the range ends; months 0 to 13 and days 0 to 32 take in
    // impossible dates as well.
    for (int y : {1, 2, 3, 4, 99, 100, 400, 1582, 1600, 1899, 1900, 1999, 2000, 2001, 2024, 2026, 2100, 2400, 9999})
        for (int m = 0; m <= 13; ++m)
            for (int d = 0; d <= 32; ++d) {
                // The stored form: year padded to four digits, month and day to two.
                const QByteArray stored = QStringLiteral("%1-%2-%3")
                                              .arg(y, 4, 10, QLatin1Char('0'))
                                              .arg(m, 2, 10, QLatin1Char('0'))
                                              .arg(d, 2, 10, QLatin1Char('0'))
                                              .toLatin1();
                // QDate is the reference: it is invalid for month 0 or 13, day 0 or 32, and days a
                // month lacks.
                const QDate date(y, m, d);
                qint64 jd = 0;
                // The date alone, with a time after a space, and with a time after T must all read
                // alike.
                for (const QByteArray &form : {stored, stored + " 10:00:00", stored + "T10:00"}) {
                    // Returns 1 for a real day and writes its Julian day, 0 for a stored form that
                    // names no day.
                    const int read = db::isoDateBytes(form.constData(), int(form.size()), &jd);
                    QVERIFY2(read == (date.isValid() ? 1 : 0), form.constData());
                    if (read == 1)
                        QVERIFY2(jd == date.toJulianDay(), form.constData());
                }
                dates += date.isValid();
            }
    // About 6900 of these are real days; more than 6000 proves the loop ran over the years.
    QVERIFY(dates > 6000);
    // Not the stored form: the slow path decides.
    qint64 jd = 0;
    // Forms other than yyyy-mm-dd give -1, leaving the decision to the slow path.
    for (const char *form : {"2005-5-28", "2005/05/28", "20050528xx", "2005-05-2", "2005-0a-28", "-005-05-28"})
        QCOMPARE(db::isoDateBytes(form, int(qstrlen(form)), &jd), -1);
    // The stored form with text after it gives 0, as a day that does not exist does.
    QCOMPARE(db::isoDateBytes("2005-05-28x", 11, &jd), 0);
}
