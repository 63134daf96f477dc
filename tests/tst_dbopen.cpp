// What opening the database does besides opening it: the upgrade of a file
// made earlier, the indexes the lists rely on, the page cache, and waiting for
// a lock another desk holds briefly.
#include "addressbook/FrmGuest.h"
#include "app/Reminders.h"
#include "common/Mdl.h"
#include "common/PeriodFill.h"
#include "common/RowWrite.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "schema/Schema.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The indexes the upgrade adds for the lists, reminders and analyses.
const QStringList kListIndexes = {
    QStringLiteral("ix_公务记事_完成_日期ymd"), QStringLiteral("ix_公务记事_地点"),
    QStringLiteral("ix_受理案件_受理法院"),     QStringLiteral("ix_受理案件_对方当事人"),
    QStringLiteral("ix_受理案件_主审法官"),     QStringLiteral("ix_受理案件_合办律师"),
    QStringLiteral("ix_受理案件_结案日期"),     QStringLiteral("ix_客户通讯录_类别"),
    QStringLiteral("ix_客户联系人_职务"),
    QStringLiteral("ix_公务记事_日期_收入_支出"), QStringLiteral("ix_公务记事_承办人_日期_收入_支出"),
    QStringLiteral("ix_受理案件_收款日期_承办人_代理费用"),
    QStringLiteral("ix_常年法律顾问_实收日期_承办人ID_实收顾问费"),
};

QStringList column(db::Connection &c, const QString &sql, int col = 0)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(sql), c);
    QStringList v;
    for (int r = 0; r < rs.rowCount(); ++r)
        v << rs.cellText(r, col);
    return v;
}

QStringList indexNames(db::Connection &c)
{
    return column(c, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name"));
}

// Everything the schema is made of, without where it lies in the file.
QStringList schemaText(db::Connection &c)
{
    return column(c, QStringLiteral("SELECT type || ' ' || name || ' ' || tbl_name || ' ' || ifnull(sql, '') "
                                    "FROM sqlite_master ORDER BY type, name"));
}

// A program folder holding a file as the program made it before the upgrade
// steps existed, with a few rows; LAWYER_HOME names it while the object lives.
class EarlierFile {
public:
    EarlierFile()
    {
        QFile::remove(path());
        schema::createDatabase(path(), mdl::DatabasePassword(), 0);
        db::Connection c;
        c.open(path(), mdl::DatabasePassword());
        c.execute("INSERT INTO 客户通讯录 (客户名称ID, 客户名称) VALUES (7, '远洋公司')");
        c.execute("INSERT INTO 公务记事 (当事人ID, 公务标题, 日期, 完成, 日期ymd) VALUES (7, '交证据', '2024-03-20', 0, 20240320)");
        c.execute("INSERT INTO 收支分析 (分析ID, 期间, 收入, 合计) VALUES (1, '2005年1-6月', 1200.5, 1200.5)");
    }
    QString path() const { return m_home.dbPath(); }

private:
    DbFixture m_home{false}; // the folder, without its new file's shared connection
};

} // namespace

class TstDbOpen : public QObject {
    Q_OBJECT

private slots:
    void newFileIsAtNewestVersion()
    {
        DbFixture fx;
        QCOMPARE(schema::schemaVersion(fx.conn()), schema::latestVersion());
        const QStringList names = indexNames(fx.conn());
        for (const QString &ix : kListIndexes)
            QVERIFY2(names.contains(ix), qPrintable(ix));
    }

    void earlierFileUpgradedOnceAtOpening()
    {
        EarlierFile old;
        {
            db::Connection c;
            c.open(old.path(), mdl::DatabasePassword());
            QCOMPARE(schema::schemaVersion(c), 0);
            for (const QString &ix : kListIndexes)
                QVERIFY(!indexNames(c).contains(ix));
        }
        ui::ScopedDialogs dlg;
        QVERIFY(mdl::OpenDatabase());
        QVERIFY(dlg->shown().isEmpty());
        db::Connection &c = mdl::DbConn();
        QCOMPARE(schema::schemaVersion(c), schema::latestVersion());

        // The same schema as a file made new, and the rows as they were.
        QTemporaryDir freshDir;
        db::Connection fresh;
        schema::createDatabase(freshDir.filePath(QStringLiteral("lawyer.mdb")), mdl::DatabasePassword());
        fresh.open(freshDir.filePath(QStringLiteral("lawyer.mdb")), mdl::DatabasePassword());
        QCOMPARE(schemaText(c), schemaText(fresh));
        QCOMPARE(c.scalar("SELECT 客户名称 FROM 客户通讯录 WHERE 客户名称ID = 7").toString(), QStringLiteral("远洋公司"));
        QCOMPARE(column(c, QStringLiteral("SELECT 分析ID, 期间, 收入, 合计, 代理案件收费 FROM 收支分析")).size(), 1);
        QCOMPARE(c.scalar("SELECT 期间 || '|' || 收入 || '|' || 合计 || '|' || 代理案件收费 FROM 收支分析").toString(),
                 QStringLiteral("2005年1-6月|1200.5|1200.5|0"));

        // Opened again, a file at the newest version is not written at all.
        mdl::ReleaseDbConn();
        const QByteArray before = fileBytes(old.path());
        QVERIFY(mdl::OpenDatabase());
        mdl::ReleaseDbConn();
        QVERIFY(fileBytes(old.path()) == before);
    }

    void fileThatCannotBeWrittenWorksWithoutTheSteps()
    {
        EarlierFile old;
        db::Connection c;
        c.open(old.path(), mdl::DatabasePassword());
        // Writes now fail as on a write-protected file (which the tests, run
        // by any user, cannot count on: the owner of all files may write it).
        c.execute("PRAGMA query_only = 1");
        QVERIFY(!schema::upgrade(c));
        QCOMPARE(schema::schemaVersion(c), 0);
        QVERIFY(!indexNames(c).contains(kListIndexes.first()));
        QCOMPARE(c.scalar("SELECT count(*) FROM sqlite_master WHERE name LIKE '收支分析%'").toInt(), 1);

        ui::TextGrid lower;
        reminders::fillUnfinishedDiary(c, &lower);
        QCOMPARE(lower.Rows(), 2);
        QCOMPARE(lower.TextMatrix(1, 1), QStringLiteral("远洋公司"));
        QCOMPARE(lower.TextMatrix(1, 3), QStringLiteral("交证据"));
    }

    void analysisAmountsAcceptNull_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("new file") << false;
        QTest::newRow("file made earlier") << true;
    }

    void analysisAmountsAcceptNull()
    {
        QFETCH(bool, earlier);
        std::unique_ptr<EarlierFile> old;
        std::unique_ptr<DbFixture> fx;
        if (earlier) {
            old = std::make_unique<EarlierFile>();
            ui::ScopedDialogs dlg;
            QVERIFY(mdl::OpenDatabase());
        } else {
            fx = std::make_unique<DbFixture>();
        }
        db::Connection &c = mdl::DbConn();
        InsertRow(QStringLiteral("收支分析"),
                  {{QStringLiteral("分析ID"), 2}, {QStringLiteral("期间"), QStringLiteral("2005年7-12月")},
                   {QStringLiteral("收入"), QVariant()}});
        QCOMPARE(c.scalar("SELECT quote(收入) || ' ' || quote(支出) FROM 收支分析 WHERE 分析ID = 2").toString(),
                 QStringLiteral("NULL 0"));
    }

    void reminderQueriesUseTheirIndexes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QStringList>("indexes");
        const QDate today(2024, 3, 15);
        auto row = [](const char *name, const db::SqlQuery &q, const QStringList &ix) {
            QTest::newRow(name) << q.sql << q.params << ix;
        };
        row("coming hearings", reminders::comingHearingsQuery(today), {QStringLiteral("ix_受理案件_开庭日期ymd")});
        row("unfinished diary", reminders::unfinishedDiaryQuery(), {QStringLiteral("ix_公务记事_完成_日期ymd")});
        row("retainers due", reminders::retainersDueQuery(today), {QStringLiteral("ix_常年法律顾问_到期日ymd")});
        row("hearings of the coming days", reminders::hearingsBetweenQuery(20240315, 20240322),
            {QStringLiteral("ix_受理案件_开庭日期ymd")});
        row("diary of the coming days", reminders::diaryBetweenQuery(20240315, 20240322),
            {QStringLiteral("ix_公务记事_完成_日期ymd")});
        // Each period of an analysis reads its range from the covering index alone.
        using reports::PeriodKind;
        using reports::SourceTable;
        const QDate year2005(2005, 3, 1);
        const auto lawyer = reports::PeriodFilter::lawyer(QStringLiteral("张明"), 3);
        auto periodRows = [&](const char *name, SourceTable source, PeriodKind kind, const reports::PeriodFilter &f,
                              const QStringList &ix) {
            const reports::PeriodQueries q = reports::PeriodSumQueries(source, kind, year2005, f);
            row(qPrintable(QStringLiteral("%1, own dates").arg(QLatin1String(name))), q.own, ix);
            row(qPrintable(QStringLiteral("%1, texts between").arg(QLatin1String(name))), q.between, ix);
        };
        periodRows("one-year diary fill", SourceTable::Diary, PeriodKind::Year, reports::PeriodFilter::firm(),
                   {QStringLiteral("COVERING INDEX ix_公务记事_日期_收入_支出")});
        periodRows("case fees by year", SourceTable::Cases, PeriodKind::Year, reports::PeriodFilter::firm(),
                   {QStringLiteral("COVERING INDEX ix_受理案件_收款日期_承办人_代理费用")});
        // The staff number's index or the date's: either reads a few rows.
        periodRows("one lawyer's retainer fees", SourceTable::Retainers, PeriodKind::Month, lawyer, {});
    }

    void reminderQueriesUseTheirIndexes()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QStringList, indexes);
        DbFixture fx;
        const QString text = queryPlan(fx.conn(), {sql, params}).join(QLatin1Char('\n'));
        // Every table is reached through a key or an index, none read whole.
        QVERIFY2(!text.contains(QLatin1String("SCAN")), qPrintable(text));
        for (const QString &ix : indexes)
            QVERIFY2(text.contains(ix), qPrintable(text));
    }

    // The ranking reads the diary in 承办人 order from its covering index,
    // over the whole range or part of it: no sort of the rows by 承办人.
    void rankingReadsTheHandlerIndex_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::newRow("twenty years") << QDate(1985, 3, 1);
        QTest::newRow("one year") << QDate(2004, 3, 1);
    }

    void rankingReadsTheHandlerIndex()
    {
        QFETCH(QDate, first);
        DbFixture fx;
        const db::SqlQuery q = reports::ColumnSumQuery(reports::SourceTable::Diary, QStringLiteral("承办人"), first,
                                                       QDate(2005, 2, 28));
        const QString text = queryPlan(fx.conn(), q).join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("COVERING INDEX ix_公务记事_承办人_日期_收入_支出")), qPrintable(text));
        QVERIFY2(!text.contains(QLatin1String("TEMP B-TREE")), qPrintable(text));
    }

    // One lawyer's diary items: the 承办人 texts stepped through along the
    // index, then each text's own rows of the range, never the whole range.
    void lawyerDiaryReadsOnlyTheLawyersRows()
    {
        DbFixture fx;
        const reports::HandlerQueries q = reports::LawyerDiaryQueries(reports::PeriodKind::Month, QDate(1985, 3, 1), 240,
                                                                      QStringLiteral("张明"));
        for (const db::SqlQuery &query : {q.texts, q.sums}) {
            const QStringList plan = queryPlan(fx.conn(), query);
            const QString text = plan.join(QLatin1Char('\n'));
            for (const QString &line : plan)
                if (line.contains(QStringLiteral("公务记事")))
                    QVERIFY2(line.contains(QStringLiteral("SEARCH TABLE 公务记事 USING COVERING INDEX ix_公务记事_承办人_日期_收入_支出")),
                             qPrintable(text));
        }
    }

    void everyConnectionHasTheLargePageCache()
    {
        DbFixture fx;
        QCOMPARE(fx.conn().scalar("PRAGMA cache_size").toInt(), -65536);
        db::Connection other;
        other.open(fx.dbPath(), mdl::DatabasePassword());
        QCOMPARE(other.scalar("PRAGMA cache_size").toInt(), -65536);
    }

    // Another desk on the same file holds a write for a second; the user's
    // save waits for it instead of failing with "database is locked".
    void saveWaitsForABriefLock()
    {
        DbFixture fx;
        ui::ScopedDialogs dlg;
        fx.insertClient(QStringLiteral("甲公司"));
        FrmGuest w;
        w.Form_Load();
        w.show();
        press(&w, 4);
        QTest::keyClicks(line(&w, "TxtGuestName"), QStringLiteral("Beta Ltd"));

        std::atomic<bool> locked{false};
        std::thread otherDesk([&] {
            db::Connection c;
            c.open(fx.dbPath(), mdl::DatabasePassword());
            c.execute("BEGIN IMMEDIATE");
            c.execute("INSERT INTO 客户通讯录 (客户名称) VALUES ('另一台电脑')");
            locked = true;
            std::this_thread::sleep_for(std::chrono::seconds(1));
            c.execute("COMMIT");
        });
        while (!locked)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        press(&w, 6);
        otherDesk.join();

        QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
        // Stored after the other desk's row, which it waited for.
        QCOMPARE(column(fx.conn(), QStringLiteral("SELECT 客户名称 FROM 客户通讯录 ORDER BY 客户名称ID")),
                 (QStringList{"甲公司", "另一台电脑", "Beta Ltd"}));
        QVERIFY(!w.IsAddingOrEditing());
    }
};

LAWYER_TEST_MAIN(TstDbOpen)
#include "tst_dbopen.moc"
