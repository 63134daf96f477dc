// Keeps the benchmark data generator building and producing a usable file:
// a tiny firm, opened the way the program opens its database. Runs the
// benchmark once on it too: every operation goes through, and each floor is
// the statements its program path ran, with their values.
#include "app/FrmDatePassWord.h"
#include "app/FrmForFrmMain.h"
#include "app/WindowFactory.h"
#include "common/DocumentFilePicker.h"
#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "platform/Connection.h"
#include "platform/FileLists.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "schema/Schema.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QScopeGuard>

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

class TstGendbSmoke : public QObject {
    Q_OBJECT

private slots:
    void tinyFirmOpensWithTheKey();
    void sameArgumentsGiveTheSameRows();
    void refusesAnExistingFile();
    void valuesAreWhatTheWindowsAccept();
    void windowsProposeWhatAFirmInUseDoes();
    void benchFloorsAreTheProgramsOwnStatements();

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

// A generated firm opened by LAWYER_HOME is one in use: the settings files
// beside its records agree with them. The login offers 管理员 with its
// password, the firm's texts are set, the case window's 添加 proposes the
// number after the last case's, and the contact window's the client of the
// last contact.
void TstGendbSmoke::windowsProposeWhatAFirmInUseDoes()
{
    QTemporaryDir dir;
    QCOMPARE(runGendb({dir.path(), QStringLiteral("--size"), QStringLiteral("tiny"), QStringLiteral("--today"),
                       QStringLiteral("2024-03-15")}),
             0);
    const QByteArray oldHome = qgetenv("LAWYER_HOME");
    const bool hadHome = qEnvironmentVariableIsSet("LAWYER_HOME");
    qputenv("LAWYER_HOME", QFile::encodeName(dir.path()));
    ui::ScopedDialogs dialogs;
    const auto restore = qScopeGuard([&] {
        mdl::ReleaseDbConn();
        hadHome ? qputenv("LAWYER_HOME", oldHome) : qunsetenv("LAWYER_HOME");
    });

    FrmDatePassWord login;
    login.Form_Load(); // opens the firm's database as the program's connection
    QCOMPARE(child<QComboBox>(&login, "CboWaiterName")->currentText(), QStringLiteral("管理员"));
    QCOMPARE(child<QLineEdit>(&login, "TxtPassWord")->text(),
             mdl::DbConn().scalar("SELECT 口令 FROM 事务所名录 WHERE 姓名 = '管理员'").toString());
    QVERIFY(!child<QCheckBox>(&login, "ChkCode")->isChecked());

    const FrmForFrmMain settings;
    QCOMPARE(settings.TxtTital1->text(), firm::Name());
    QCOMPARE(settings.TxtTital2->text(), firm::Telephone());
    QCOMPARE(settings.TxtTital3->text(), firm::Address());

    db::Connection &c = mdl::DbConn();
    const std::unique_ptr<QWidget> cases(createWindow(QStringLiteral("FrmInput")));
    press(cases.get(), 4);
    const QString proposed = line(cases.get(), "TxtAJBH")->text();
    const qint64 last = c.scalar("SELECT max(CAST(案件编号 AS INTEGER)) FROM 受理案件").toLongLong();
    QVERIFY(last > 0);
    QCOMPARE(proposed, QString::number(last + 1));
    QCOMPARE(c.scalar(db::SqlQuery("SELECT count(*) FROM 受理案件 WHERE trim(案件编号) = ?", {proposed})).toLongLong(),
             0LL);

    const std::unique_ptr<QWidget> contacts(createWindow(QStringLiteral("FrmWorker")));
    press(contacts.get(), 4);
    db::Recordset client;
    client.Open("SELECT 客户名称ID, 客户名称 FROM 客户通讯录 WHERE 客户名称ID = "
                "(SELECT 客户名称ID FROM 客户联系人 ORDER BY 联系人ID DESC LIMIT 1)",
                c);
    QCOMPARE(client.rowCount(), 1);
    QCOMPARE(combo(contacts.get(), "CboGuest")->currentText(), client.cellText(0, 1));
    QCOMPARE(line(contacts.get(), "TxtGuestID")->text(), client.cellText(0, 0));
    QVERIFY2(dialogs->shown().isEmpty(), qPrintable(dialogs->lastText()));
}

// The benchmark's figures are not checked (nothing is timed here); what it
// ran is: the sorts, saves, deletion and exports did what they should (the
// benchmark warns otherwise),
// each floor replayed its program run's statements with their values (a
// quote and a question mark in a saved text included), and the session ran
// to its end.
void TstGendbSmoke::benchFloorsAreTheProgramsOwnStatements()
{
    QTemporaryDir dir;
    QCOMPARE(runGendb({dir.path(), QStringLiteral("--size"), QStringLiteral("tiny")}), 0);
    QProcess p;
    p.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/lawyer-bench"));
    p.setArguments({dir.path(), QStringLiteral("--repeat"), QStringLiteral("1"), QStringLiteral("--cold-runs"),
                    QStringLiteral("1"), QStringLiteral("--verbose")});
    p.start();
    QVERIFY(p.waitForFinished(600000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 0);
    // (A tiny firm may have no hit for a search's text: those warnings are the data's.)
    for (const char *fault : {"the floor cannot run", "taken as written", "did not store", "did not reorder",
                              "did not delete", "child run", "no workbook"})
        QVERIFY2(!err.contains(QString::fromUtf8(fault)), qPrintable(err));

    // Each operation's line, followed by its floor's statements.
    QMap<QString, QStringList> floors;
    QString op;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("    ")))
            floors[op] << line.trimmed();
        else if (!line.isEmpty())
            op = line.section(QStringLiteral("  "), 0, 0).trimmed();
    }
    for (const char *name : {"open case window", "open diary window", "case search by title", "save diary item (edit)",
                             "save case (add)", "delete client with dependants", "period report month list",
                             "staff ranking"}) {
        const QStringList floor = floors.value(QString::fromUtf8(name));
        QVERIFY2(floor.size() > 1 && !floor.first().startsWith(QStringLiteral("floor: 0 ")), name);
        QVERIFY2(std::none_of(floor.begin(), floor.end(), [](const QString &l) { return l.startsWith(QStringLiteral("-1 rows")); }),
                 name);
    }
    // A sort reads nothing from the database.
    QVERIFY(floors.value(QStringLiteral("diary sort by client")).value(0).startsWith(QStringLiteral("floor: 0 ")));
    const QString edit = floors.value(QStringLiteral("save diary item (edit)")).join(QLatin1Char('\n'));
    QVERIFY2(edit.contains(QStringLiteral("UPDATE \"公务记事\"")) && edit.contains(QStringLiteral("'A?'")), qPrintable(edit));
    // Each save reads back only its own row, never the whole list again: its
    // list was read after the last write of another connection.
    for (const char *name : {"save diary item (edit)", "save diary item (add)", "save case (edit)", "save case (add)"}) {
        const QString save = floors.value(QString::fromUtf8(name)).join(QLatin1Char('\n'));
        QVERIFY2(save.contains(QStringLiteral("SELECT * FROM (")), qPrintable(save));
    }
    // The deletion's floor deletes a client of its own, with its dependants.
    const QStringList deletion = floors.value(QStringLiteral("delete client with dependants"));
    QVERIFY(std::any_of(deletion.begin(), deletion.end(), [](const QString &l) {
        return l.contains(QStringLiteral("DELETE FROM 受理案件")) && !l.startsWith(QStringLiteral("0 rows"));
    }));
    QVERIFY2(out.contains(QStringLiteral("every window closed")) && out.contains(QStringLiteral("highest at any moment")),
             qPrintable(out));
}

LAWYER_TEST_MAIN(TstGendbSmoke)
#include "tst_gendb_smoke.moc"
