/*
 * Tests for the database-creation tool and the schema it builds. runInitdb starts the
 * lawyer-initdb program found beside the test binary on a folder and returns its exit code and
 * merged output. The initdb tests check that the new file is encrypted, holds one administrator
 * row and the latest schema version, and that a second run leaves an existing file byte-for-byte
 * unchanged. The remaining tests open a DbFixture database and check the table list, each table's
 * column order and the defaults of rows inserted with only a name or key.
 */
#include "common/Mdl.h"
#include "platform/Recordset.h"
#include "schema/Schema.h"
#include "tests/support/DbFixture.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QtTest>

class TstSchema : public QObject {
    Q_OBJECT

private slots:
    void initdbCreatesKeyedFile();
    void initdbRefusesExistingFile();
    void tablesAndFixedColumnOrder_data();
    void tablesAndFixedColumnOrder();
    void hasAllTables();
    void defaultsOfNameOnlyRows();

private:
    static int runInitdb(const QString &folder, QString *output);
};

int TstSchema::runInitdb(const QString &folder, QString *output)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/lawyer-initdb"));
    p.setArguments({folder});
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    // A run that outlasts 60 seconds returns -1, so a hung tool fails the comparison with 0
    // instead of blocking the test.
    if (!p.waitForFinished(60000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    // A crash reports -1 rather than the meaningless exit code of an abnormal exit.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void TstSchema::initdbCreatesKeyedFile()
{
    QTemporaryDir dir;
    QString out;
    QCOMPARE(runInitdb(dir.path(), &out), 0);
    const QString path = dir.filePath(QStringLiteral("lawyer.mdb"));
    QVERIFY2(out.contains(QStringLiteral("lawyer.mdb")), qPrintable(out));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The first 16 bytes of a plain SQLite file are its fixed header, so a mismatch shows the file
    // is encrypted on disk.
    QVERIFY(f.read(16) != QByteArray("SQLite format 3\0", 16)); // not readable without the key
    f.close();

    db::Connection c;
    // Opening with a wrong password must throw; only the program's own password opens it.
    QVERIFY_THROWS_EXCEPTION(db::DbError, c.open(path, QStringLiteral("vantV")));
    c.open(path, mdl::DatabasePassword());
    db::Recordset rs;
    rs.Open("SELECT 姓名, 口令, 使用权限 FROM 事务所名录", c);
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.text(0), QStringLiteral("管理员"));
    QCOMPARE(rs.text(1), QStringLiteral("3927"));
    QCOMPARE(rs.text(2), QStringLiteral("系统管理员"));
    QVERIFY(schema::hasAllTables(c));
    QCOMPARE(schema::schemaVersion(c), schema::latestVersion());
}

void TstSchema::initdbRefusesExistingFile()
{
    QTemporaryDir dir;
    QCOMPARE(runInitdb(dir.path(), nullptr), 0);
    const QString path = dir.filePath(QStringLiteral("lawyer.mdb"));
    // Each call reopens and rereads the file, so a later call sees any change a second run made.
    auto hash = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    const QByteArray before = hash();
    QString out;
    QVERIFY(runInitdb(dir.path(), &out) != 0);
    QVERIFY2(out.contains(QStringLiteral("已经存在")), qPrintable(out));
    QCOMPARE(hash(), before);
    // The library call refuses an existing file just as the tool does, and the hash below proves
    // it wrote nothing.
    QVERIFY_THROWS_EXCEPTION(db::DbError, schema::createDatabase(path, mdl::DatabasePassword()));
    QCOMPARE(hash(), before);
}

void TstSchema::tablesAndFixedColumnOrder_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    // The table name doubles as the row's data tag.
    auto row = [](const char *t, const char *cols) {
        QTest::newRow(t) << QString::fromUtf8(t) << QString::fromUtf8(cols);
    };
    row("客户通讯录", "客户名称ID 客户名称 类别 地址 邮编 电话 Email 传真 顾问单位 网址 备注 主要联系人 顾问律师 委托代理 法人代表");
    row("公务记事", "记事ID 当事人ID 公务标题 日期 时间 地点 公务记事 完成 日期ymd 收入 支出 承办人 收费用途");
    row("事务所名录", "职员ID 姓名 口令 使用权限 证件类型 证件号码 入所日期 性别 地址 配偶或家庭电话 电话 Email 备注");
    row("本所制度", "制度ID 制度名称 文件路径 文件名称");
    row("图书资料", "ISBN 书名 作者 出版商 定价 书号 书籍种类 出版日期 备注");
    row("收支分析", "分析ID 期间 代理案件收费 收入 支出 顾问费 合计");
    row("客户工作分析", "分析ID 日期 事由 承办人 日期ymd");
}

void TstSchema::tablesAndFixedColumnOrder()
{
    QFETCH(QString, table);
    QFETCH(QString, columns);
    DbFixture fx;
    db::Recordset rs;
    // SELECT * on an empty table still reports its columns, in declared order.
    rs.Open(QStringLiteral("SELECT * FROM %1").arg(table), fx.conn());
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.fieldName(i);
    QCOMPARE(names.join(QLatin1Char(' ')), columns);
}

void TstSchema::hasAllTables()
{
    DbFixture fx;
    QCOMPARE(schema::tableNames(),
             QString::fromUtf8("受理案件 客户通讯录 客户联系人 公务记事 法律文书 常年法律顾问 事务所名录 本所制度 "
                               "图书资料 固定资产 收支分析 客户工作分析")
                 .split(QLatin1Char(' ')));
    QVERIFY(schema::hasAllTables(fx.conn()));
    // Removing any one table must make the check fail.
    fx.conn().execute("DROP TABLE 法律文书");
    QVERIFY(!schema::hasAllTables(fx.conn()));
}

void TstSchema::defaultsOfNameOnlyRows()
{
    DbFixture fx;
    fx.insertClient(QStringLiteral("甲"));
    fx.insertRow(QStringLiteral("事务所名录"), {{QStringLiteral("姓名"), QStringLiteral("张三")}});
    fx.insertRow(QStringLiteral("收支分析"), {{QStringLiteral("分析ID"), 1}, {QStringLiteral("期间"), QStringLiteral("2005-5")}});
    fx.insertRow(QStringLiteral("图书资料"), {{QStringLiteral("ISBN"), QStringLiteral("007")}});
    db::Connection &c = fx.conn();
    // quote() gives 0 for a numeric zero and NULL for a missing value, so "00NULL" means the first
    // two columns default to 0 and 类别 has no default.
    QCOMPARE(c.scalar("SELECT quote(顾问单位) || quote(委托代理) || quote(类别) FROM 客户通讯录").toString(),
             QStringLiteral("00NULL"));
    QVERIFY(c.scalar("SELECT 口令 FROM 事务所名录 WHERE 姓名 = '张三'").isNull());
    // A NULL in any term would make the sum NULL; the next line rules that out for 代理案件收费
    // directly.
    QCOMPARE(c.scalar("SELECT 代理案件收费 + 收入 + 支出 + 顾问费 + 合计 FROM 收支分析").toInt(), 0);
    QCOMPARE(c.scalar("SELECT count(*) FROM 收支分析 WHERE 代理案件收费 IS NULL").toInt(), 0);
    QCOMPARE(c.scalar("SELECT ISBN FROM 图书资料").toString(), QStringLiteral("007"));
}

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
