// Keeps the benchmark data generator building and producing a usable file:
// a tiny firm, opened the way the program opens its database.
#include "common/DocumentFilePicker.h"
#include "common/Mdl.h"
#include "platform/Connection.h"
#include "platform/FileLists.h"
#include "platform/Recordset.h"
#include "schema/Schema.h"

#include <QDir>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TstGendbSmoke : public QObject {
    Q_OBJECT

private slots:
    void tinyFirmOpensWithTheKey();
    void sameArgumentsGiveTheSameRows();
    void refusesAnExistingFile();
    void valuesAreWhatTheWindowsAccept();

private:
    static int runGendb(const QStringList &args, QString *output = nullptr);
    static QByteArray digest(const QString &path);
};

int TstGendbSmoke::runGendb(const QStringList &args, QString *output)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/lawyer-gendb"));
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The rows of the tables whose content comes from the generator alone.
QByteArray TstGendbSmoke::digest(const QString &path)
{
    db::Connection c;
    c.open(path, mdl::DatabasePassword());
    QByteArray all;
    for (const char *sql : {"SELECT group_concat(委托人ID || 案由 || ifnull(开庭日期ymd, '-'), '|') FROM 受理案件",
                            "SELECT group_concat(客户名称 || 顾问单位, '|') FROM 客户通讯录",
                            "SELECT group_concat(公务标题 || 日期 || 完成, '|') FROM 公务记事",
                            "SELECT group_concat(当事人ID || 到期日ymd, '|') FROM 常年法律顾问"})
        all += c.scalar(sql).toString().toUtf8() + '\n';
    return all;
}

void TstGendbSmoke::tinyFirmOpensWithTheKey()
{
    QTemporaryDir dir;
    QString out;
    QCOMPARE(runGendb({dir.path(), QStringLiteral("--size"), QStringLiteral("tiny"), QStringLiteral("--today"),
                       QStringLiteral("2024-03-15")},
                      &out),
             0);
    const QString path = dir.filePath(QStringLiteral("lawyer.mdb"));
    db::Connection c;
    c.open(path, mdl::DatabasePassword());
    QVERIFY(schema::hasAllTables(c));
    for (const QString &table : schema::tableNames()) {
        const qint64 n = c.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)).toLongLong();
        QVERIFY2(n > 0, qPrintable(table + QStringLiteral(" is empty\n") + out));
    }
    // The first login still works, and the lists the program starts with have something to show.
    QCOMPARE(c.scalar("SELECT 口令 FROM 事务所名录 WHERE 姓名 = '管理员'").toString(), QStringLiteral("3927"));
    QVERIFY(c.scalar("SELECT count(*) FROM 受理案件 WHERE 开庭日期ymd > 20240315").toLongLong() > 0);
    QVERIFY(c.scalar("SELECT count(*) FROM 公务记事 WHERE 完成 = 0").toLongLong() > 0);
    QVERIFY(c.scalar("SELECT count(*) FROM 受理案件 WHERE 结案日期 IS NULL").toLongLong() > 0);
    // Every reference points at an existing row.
    QCOMPARE(c.scalar("SELECT count(*) FROM 受理案件 WHERE 委托人ID NOT IN (SELECT 客户名称ID FROM 客户通讯录)")
                 .toLongLong(),
             0LL);
    QCOMPARE(c.scalar("SELECT count(*) FROM 常年法律顾问 WHERE 承办人ID NOT IN (SELECT 职员ID FROM 事务所名录)")
                 .toLongLong(),
             0LL);
    QCOMPARE(c.scalar("SELECT count(*) FROM 公务记事 WHERE 日期ymd <> CAST(replace(日期, '-', '') AS INTEGER)")
                 .toLongLong(),
             0LL);
}

void TstGendbSmoke::sameArgumentsGiveTheSameRows()
{
    QTemporaryDir a, b;
    const QStringList rest = {QStringLiteral("--size"), QStringLiteral("tiny"), QStringLiteral("--today"),
                              QStringLiteral("2024-03-15")};
    QCOMPARE(runGendb(QStringList{a.path()} + rest), 0);
    QCOMPARE(runGendb(QStringList{b.path()} + rest), 0);
    const QByteArray first = digest(a.filePath(QStringLiteral("lawyer.mdb")));
    QVERIFY(first.size() > 100);
    QCOMPARE(digest(b.filePath(QStringLiteral("lawyer.mdb"))), first);
}

void TstGendbSmoke::refusesAnExistingFile()
{
    QTemporaryDir dir;
    const QStringList args = {dir.path(), QStringLiteral("--size"), QStringLiteral("tiny")};
    QCOMPARE(runGendb(args), 0);
    const QString path = dir.filePath(QStringLiteral("lawyer.mdb"));
    const QByteArray before = digest(path);
    QCOMPARE(runGendb(args), 1);
    QCOMPARE(digest(path), before);
    QCOMPARE(runGendb(args + QStringList{QStringLiteral("--force")}), 0);
}

// The rates are typed into 年折旧率% as whole percentages, and every document
// of the archive and the regulations is one the document picker lists.
void TstGendbSmoke::valuesAreWhatTheWindowsAccept()
{
    QTemporaryDir dir;
    QCOMPARE(runGendb({dir.path(), QStringLiteral("--size"), QStringLiteral("tiny")}), 0);
    db::Connection c;
    c.open(dir.filePath(QStringLiteral("lawyer.mdb")), mdl::DatabasePassword());
    QVERIFY(c.scalar("SELECT count(*) FROM 固定资产").toLongLong() > 0);
    QCOMPARE(c.scalar("SELECT count(*) FROM 固定资产 WHERE 年折旧率 IS NULL OR 年折旧率 < 1 OR 年折旧率 > 100 "
                      "OR 年折旧率 <> CAST(年折旧率 AS INTEGER)")
                 .toLongLong(),
             0LL);

    // Documents as the picker stores them: a name it lists, in a full folder
    // path of this system.
    DocumentFilePicker picker(DocumentPickerHost{});
    const QStringList listed = picker.FileList->pattern().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    db::Recordset rs;
    rs.Open("SELECT 文件名称, 文件路径 FROM 法律文书 UNION ALL SELECT 文件名称, 文件路径 FROM 本所制度", c);
    QVERIFY(rs.rowCount() > 0);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QVERIFY2(QDir::match(listed, rs.cellText(r, 0)), qPrintable(rs.cellText(r, 0)));
        const QString folder = rs.cellText(r, 1);
        QVERIFY2(folder.startsWith(QLatin1Char('/')) && QDir::cleanPath(folder) == folder, qPrintable(folder));
    }
}

QTEST_MAIN(TstGendbSmoke)
#include "tst_gendb_smoke.moc"
