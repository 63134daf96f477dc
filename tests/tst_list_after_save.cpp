// After a save or a delete the list holds what a fresh read of the window's
// query gives: the same rows in the same order, on the record the window's
// rules name; also when a backup or an import has opened the database anew
// while the window stayed open, and after a save found its row gone.
#include "app/DatabaseTransfer.h"
#include "addressbook/FrmGuest.h"
#include "admin/FrmBooks.h"
#include "admin/FrmEmployee.h"
#include "admin/FrmRule.h"
#include "common/BoundInputs.h"
#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "tests/support/ClientWindows.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

using Window = ClientWindow;

// A search box of the window, and what it is given, over the rows of init().
std::pair<const char *, const char *> searchOf(Window w)
{
    // Retainers leaves the switch by break and takes the pair after it, which is also what any
    // other value gets. Each text matches fewer rows than init() lists: among 会见0 to 会见5 only 会见3
    // contains "会见3", which is what the check after the search relies on.
    switch (w) {
    case Window::Diary:
        return {"CboGWBTf", "会见3"};
    case Window::Cases:
        return {"TxtAJBTF", "纠纷3"};
    case Window::Retainers:
        break;
    }
    return {"CboDSRf", "乙"};
}

// Any name other than the first three opens FrmBooks, which is how the library window is asked
// for. Form_Load runs before the window is shown; the caller owns the window and it is destroyed
// with the returned pointer.
std::unique_ptr<RecordForm> openEmptyAddWindow(const QString &name)
{
    std::unique_ptr<RecordForm> w;
    if (name == QLatin1String("FrmGuest"))
        w = std::make_unique<FrmGuest>();
    else if (name == QLatin1String("FrmEmployee"))
        w = std::make_unique<FrmEmployee>();
    else if (name == QLatin1String("FrmRule"))
        w = std::make_unique<FrmRule>();
    else
        w = std::make_unique<FrmBooks>();
    w->Form_Load();
    showActive(w.get());
    return w;
}

// Reads titles through the shared connection mdl::DbConn(), not the fixture's, so after an import
// it sees whatever file that connection has open. ORDER BY rowid gives insertion order, the order
// the expected title lists are built in.
QStringList storedBooks()
{
    db::Recordset rs;
    rs.Open(db::SqlQuery("SELECT 书名 FROM 图书资料 ORDER BY rowid"), mdl::DbConn());
    QStringList t;
    for (int r = 0; r < rs.rowCount(); ++r)
        t << rs.cellText(r, rs.fieldIndex(QStringLiteral("书名")));
    return t;
}

// A backup to copy, or an import of it, as the menu runs them: true when it said it succeeded.
bool transferDatabase(ui::ScriptedDialogs &dlg, const QString &copy, bool import)
{
    // The queued file name answers the file dialog the menu action opens. Success is judged only
    // from the last message containing the phrase, so any message coming after it turns the result
    // false.
    dlg.pushFileName(copy);
    if (import)
        ImportDatabase(nullptr);
    else
        BackupDatabase(nullptr);
    return dlg.lastText().contains(import ? QStringLiteral("文件导入成功") : QStringLiteral("文件导出成功"));
}

QStringList gridRows(ui::TextGrid *g)
{
    QStringList rows;
    // Each row's cells are joined with '|' so two grids compare as one list of strings, where both
    // the rows and their order count.
    for (int r = 0; r < g->Rows(); ++r)
        rows << gridRow(g, r).join(QLatin1Char('|'));
    return rows;
}

} // namespace

// Every slot gets a fresh database from init() and loses it in cleanup(); m_db gives the slots the
// fixture's path and connection.
class TstListAfterSave : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listAsAFreshReadGivesIt_data();
    void listAsAFreshReadGivesIt();
    void listAfterBackupOrImportIsTheStoredOne_data();
    void listAfterBackupOrImportIsTheStoredOne();
    void emptyAddWindowsListAsAFreshRead_data();
    void emptyAddWindowsListAsAFreshRead();
    void libraryWritesAfterBackupOrImport_data();
    void libraryWritesAfterBackupOrImport();
    void rowSaidGoneIsNotListedAfterUndo_data();
    void rowSaidGoneIsNotListedAfterUndo();

private:
    std::unique_ptr<DbFixture> m_db;
};

void TstListAfterSave::init()
{
    // A fixed clock and user name make any date or name the windows store the same on every run.
    dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(18, 56, 30)); });
    mdl::setCurrentUserName(QStringLiteral("李明"));
    m_db = std::make_unique<DbFixture>();
    DbFixture &db = *m_db;
    // All seed rows go in under one transaction, committed only after the gap is made.
    db::Transaction tx(db.conn());
    const qint64 a = db.insertClient(QStringLiteral("甲公司"));
    const qint64 b = db.insertClient(QStringLiteral("乙公司"));
    const qint64 c = db.insertClient(QStringLiteral("丙公司"));
    const qint64 lawyer = db.insertStaff(QStringLiteral("李明"), QStringLiteral("1"));
    const QList<qint64> clients{a, b, c, a, 999, b}; // 999: a client that is gone, whose rows no list shows
    // Six rows in each of the three tables, one per clients entry, dated nine days apart; the
    // retainer of index 2 names staff ID 999, which no insertStaff here created.
    for (int i = 0; i < clients.size(); ++i) {
        const QDate day = QDate(2005, 1, 10).addDays(i * 9);
        db.insertCase(clients[i], QStringLiteral("合同纠纷%1").arg(i), {{"收案日期", day}, {"承办人", "李明 "}});
        db.insertRow("公务记事", {{"当事人ID", clients[i]}, {"公务标题", QStringLiteral("会见%1").arg(i)}, {"日期", day},
                                 {"日期ymd", day.toString("yyyyMMdd").toLongLong()}, {"承办人", "李明 "}});
        db.insertRow("常年法律顾问", {{"当事人ID", clients[i]}, {"签约日期", day}, {"承办人ID", i == 2 ? 999 : lawyer},
                                     {"备注", QStringLiteral("第%1份 ").arg(i)}});
    }
    // A gap in the keys, as deletions leave them.
    for (const char *table : {"受理案件", "公务记事", "常年法律顾问"})
        db.conn().execute(db::SqlQuery(QStringLiteral("DELETE FROM %1 WHERE rowid = 2").arg(QString::fromUtf8(table))));
    tx.commit();
}

void TstListAfterSave::cleanup()
{
    // Undoes init() in reverse: the database first, then the clock and the user name.
    m_db.reset();
    dates::resetClock();
    mdl::setCurrentUserName(QString());
}

void TstListAfterSave::listAsAFreshReadGivesIt_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("step");
    const QStringList steps{"add", "edit", "delete", "edit, list sorted", "edit after a search",
                            "edit, a row deleted elsewhere", "edit, a row deleted at another desk", "delete the last"};
    // Three windows times eight steps give 24 rows, each named "window: step".
    for (const auto &[name, w] : {std::pair{"diary", Window::Diary}, {"cases", Window::Cases}, {"retainers", Window::Retainers}})
        for (const QString &step : steps)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), step))) << int(w) << step;
}

void TstListAfterSave::listAsAFreshReadGivesIt()
{
    QFETCH(int, window);
    QFETCH(QString, step);
    const Window which = Window(window);
    // parts names the key, text and client boxes and the list column holding the key, for
    // whichever window is under test.
    const ClientWindowParts parts = partsOf(which);
    // dlg hands out the queued answers and keeps every message shown, whose texts appear in
    // failure output.
    ui::ScopedDialogs dlg;
    auto w = openClientWindow(which);
    QWidget *W = w.get();
    // Counted before any step, so the add and delete counts can be checked against it.
    const int before = grid(W)->Rows();

    if (step.contains(QLatin1String("sorted")))
        clickHeader(grid(W), 3);
    if (step.contains(QLatin1String("search"))) {
        // Index 9 opens the search boxes and CmdSQL runs the query; the shrunken list is checked
        // at once, while the final comparison is still against an unfiltered fresh window.
        press(W, 9);
        const auto [search, searched] = searchOf(which);
        typeInto(child<QWidget>(W, QString::fromLatin1(search)), QString::fromUtf8(searched));
        child<QPushButton>(W, QStringLiteral("CmdSQL"))->click();
        QVERIFY(grid(W)->Rows() < before);
    }
    // The record the step starts on: the second of the list (the last for "delete the last").
    press(W, step.contains(QLatin1String("last")) ? 3 : 0);
    if (!step.contains(QLatin1String("last")))
        press(W, 2);
    // Read before the step: for a delete this is the removed record's key, which must then be
    // absent from the list.
    const QString key = line(W, QString::fromLatin1(parts.key))->text();
    QString expectedKey = key;

    if (step == QLatin1String("add")) {
        press(W, 4);
        typeInto(child<QWidget>(W, QString::fromLatin1(parts.text)), QStringLiteral("新的一项"));
        typeInto(combo(W, QString::fromLatin1(parts.client)), QStringLiteral("丙公司"));
        // The retainers window also needs a lawyer picked before it saves.
        if (which == Window::Retainers)
            typeInto(combo(W, QStringLiteral("CboCBR")), QStringLiteral("李明"));
        // The save asks a question, so a Yes is queued before index 6 is pressed.
        dlg->pushAnswer(ui::Answer::Yes);
        press(W, 6);
        expectedKey = line(W, QString::fromLatin1(parts.key))->text(); // no 修改 yet: the list's first
    } else if (step.startsWith(QLatin1String("delete"))) {
        dlg->pushAnswer(ui::Answer::Yes);
        press(W, 7);
        // The delete removes exactly one row at once, before any other check.
        QCOMPARE(grid(W)->Rows(), before - 1);
    } else {
        press(W, 5);
        typeInto(child<QWidget>(W, QString::fromLatin1(parts.text)), QStringLiteral("改过的一项"));
        // Another client: a column the list joins from another table changes too.
        typeInto(combo(W, QString::fromLatin1(parts.client)), QStringLiteral("丙公司"));
        // Another window, or another desk on the same file, removes a client the list shows.
        const db::SqlQuery removal(QStringLiteral("DELETE FROM 客户通讯录 WHERE 客户名称 = '甲公司'"));
        // "elsewhere" deletes 甲公司 through the fixture's own connection, "desk" through a second
        // connection opened on the same file; in both the window still lists 甲公司's rows when it
        // saves.
        if (step.contains(QLatin1String("elsewhere")))
            m_db->conn().execute(removal);
        if (step.contains(QLatin1String("desk"))) {
            db::Connection desk;
            desk.open(m_db->dbPath(), mdl::DatabasePassword());
            desk.execute(removal);
        }
        dlg->pushAnswer(ui::Answer::Yes);
        press(W, 6);
    }
    // Exactly one message, the question answered Yes; any other text shows up in the failure
    // output.
    QVERIFY2(dlg->shown().size() == 1, qPrintable(dlg->texts().join(QLatin1Char('/'))));
    QVERIFY(!w->IsAddingOrEditing());

    // The same rows in the same order as a window opened now shows them.
    auto fresh = openClientWindow(which);
    const QStringList rows = gridRows(grid(W));
    QCOMPARE(rows, gridRows(grid(fresh.get())));
    const QStringList keys = gridColumn(grid(W), parts.keyColumn);
    if (step == QLatin1String("add"))
        QCOMPARE(rows.size(), before + 1);
    else if (step.startsWith(QLatin1String("delete")))
        QVERIFY(rows.size() == before - 1 && !keys.contains(key));
    else
        QVERIFY(rows.join(QLatin1Char('\n')).contains(QStringLiteral("改过的一项")));

    // On the record the rules name: the edited one; after an add (no 修改
    // before it) or a delete the list's first. The boxes show it as the
    // fresh window shows that record.
    if (step.startsWith(QLatin1String("delete")) || step == QLatin1String("add"))
        expectedKey = keys.value(0);
    // The fresh window is moved to the same record so its boxes can be compared; keys index 0 sits
    // on grid row 1, as TextMatrix(2, …) holding the second record elsewhere shows, hence the + 1.
    doubleClickRow(grid(fresh.get()), keys.indexOf(expectedKey) + 1);
    for (const char *box : {parts.key, parts.client})
        QCOMPARE(boundinputs::boxText(child<QWidget>(W, QString::fromLatin1(box))),
                 boundinputs::boxText(child<QWidget>(fresh.get(), QString::fromLatin1(box))));
    QCOMPARE(line(W, QString::fromLatin1(parts.key))->text(), expectedKey);
    // Worked example: with four keys, a record at index 0 must give MaskFirst, at index 3
    // MaskLast, at 1 or 2 MaskBetween; a single key gives MaskOne.
    const int at = keys.indexOf(expectedKey);
    QCOMPARE(mask(W), keys.size() < 2 ? RecordForm::MaskOne()
                      : at == 0       ? RecordForm::MaskFirst()
                      : at == keys.size() - 1 ? RecordForm::MaskLast()
                                              : RecordForm::MaskBetween());
}

void TstListAfterSave::listAfterBackupOrImportIsTheStoredOne_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("step");
    // A backup reopens the file as it is; an import puts an older copy in its
    // place. Either way the counts the one-row refresh trusts start again.
    const QStringList steps{"backup, a row deleted elsewhere, add", "backup, a row deleted at another desk, edit",
                            "backup, a row deleted at another desk, delete", "import of an older copy, edit",
                            "import of an older copy, delete"};
    // Three windows times five steps give 15 rows.
    for (const auto &[name, w] : {std::pair{"diary", Window::Diary}, {"cases", Window::Cases}, {"retainers", Window::Retainers}})
        for (const QString &step : steps)
            QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), step))) << int(w) << step;
}

void TstListAfterSave::listAfterBackupOrImportIsTheStoredOne()
{
    QFETCH(int, window);
    QFETCH(QString, step);
    const Window which = Window(window);
    const ClientWindowParts parts = partsOf(which);
    const bool import = step.startsWith(QLatin1String("import"));
    QTemporaryDir out;
    // The copy lives in a temporary folder removed with out; a backup writes to it, an import
    // reads from it.
    const QString copy = QDir(out.path()).filePath(QStringLiteral("lawyer.mdb"));
    const db::SqlQuery removal(QStringLiteral("DELETE FROM 客户通讯录 WHERE 客户名称 = '乙公司'"));
    if (import) {
        // The older copy lacks 乙公司 and its rows, which the list will show.
        db::Connection older;
        // Copied before any change, so the window lists rows the copy lacks once 乙公司 is removed
        // from it.
        QVERIFY(QFile::copy(m_db->dbPath(), copy));
        older.open(copy, mdl::DatabasePassword());
        older.execute(removal);
    }
    // As just after start-up: nothing written yet on the shared connection.
    QVERIFY(mdl::OpenDatabase());
    ui::ScopedDialogs dlg;
    auto w = openClientWindow(which);
    QWidget *W = w.get();
    // Counted after the reopen and before the removal, so the window's list still holds 乙公司's
    // rows.
    const int listed = grid(W)->Rows();

    if (step.contains(QLatin1String("elsewhere")))
        mdl::DbConn().execute(removal);
    if (step.contains(QLatin1String("desk"))) {
        db::Connection desk;
        desk.open(m_db->dbPath(), mdl::DatabasePassword());
        desk.execute(removal);
    }
    // A backup leaves the same file open and an import replaces it, both while the window stays
    // open.
    QVERIFY2(transferDatabase(*dlg, copy, import), qPrintable(dlg->texts().join(QLatin1Char('/'))));
    QCOMPARE(grid(W)->Rows(), listed); // nothing refreshes the window meanwhile

    // On the list's first record, which 乙公司 does not own.
    press(W, 0);
    if (step.endsWith(QLatin1String("add"))) {
        press(W, 4);
        typeInto(child<QWidget>(W, QString::fromLatin1(parts.text)), QStringLiteral("新的一项"));
        typeInto(combo(W, QString::fromLatin1(parts.client)), QStringLiteral("丙公司"));
        if (which == Window::Retainers)
            typeInto(combo(W, QStringLiteral("CboCBR")), QStringLiteral("李明"));
    } else if (step.endsWith(QLatin1String("edit"))) {
        press(W, 5);
        typeInto(child<QWidget>(W, QString::fromLatin1(parts.text)), QStringLiteral("改过的一项"));
    }
    dlg->pushAnswer(ui::Answer::Yes);
    // Index 7 deletes and index 6 saves an add or an edit; both ask, and the queued Yes answers.
    press(W, step.endsWith(QLatin1String("delete")) ? 7 : 6);
    QVERIFY(!w->IsAddingOrEditing());

    auto fresh = openClientWindow(which);
    // The add brings at most one row while 乙公司's removal takes away at least one listed row, so
    // the fresh count never exceeds the count before.
    QVERIFY(grid(fresh.get())->Rows() < listed + 1);
    QCOMPARE(gridRows(grid(W)), gridRows(grid(fresh.get())));
}

void TstListAfterSave::emptyAddWindowsListAsAFreshRead_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("step");
    // Three windows times four steps, less the staff delete, give 11 rows.
    for (const char *window : {"FrmGuest", "FrmEmployee", "FrmRule"})
        for (const char *step : {"add", "edit", "edit, a row deleted at another desk", "delete"})
            if (QByteArray(window) != "FrmEmployee" || QByteArray(step) != "delete") // no staff row is deleted
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(window), QLatin1String(step))))
                    << QString::fromLatin1(window) << QString::fromLatin1(step);
}

void TstListAfterSave::emptyAddWindowsListAsAFreshRead()
{
    QFETCH(QString, window);
    QFETCH(QString, step);
    // FrmRule's table gets three rules; the other windows list init()'s clients and staff.
    for (const char *name : {"请假制度", "考勤制度", "财务制度"})
        m_db->insertRow(QStringLiteral("本所制度"), {{"制度名称", QString::fromUtf8(name)}});
    // The window's table, the box that names a record and the key it shows in its list's first column.
    struct Parts {
        const char *table, *key, *nameBox;
    };
    const QMap<QString, Parts> parts{{"FrmGuest", {"客户通讯录", "客户名称ID", "TxtGuestName"}},
                                     {"FrmEmployee", {"事务所名录", "职员ID", "TxtWorker"}},
                                     {"FrmRule", {"本所制度", "制度ID", "CboZDMC"}}};
    // Only the three names of the data rows occur, so value() always finds an entry.
    const Parts p = parts.value(window);
    // The same name opens the fresh window later.
    auto open = [&] { return openEmptyAddWindow(window); };
    ui::ScopedDialogs dlg;
    auto w = open();
    QWidget *W = w.get();
    const int before = grid(W)->Rows();
    press(W, 0);
    press(W, 2); // the list's second record
    // The name text of the second record, read from grid row 2, column 1.
    const QString second = grid(W)->TextMatrix(2, 1);
    QWidget *nameBox = child<QWidget>(W, QString::fromLatin1(p.nameBox));

    if (step == QLatin1String("add")) {
        press(W, 4);
        typeInto(nameBox, QStringLiteral("新的一行"));
        // A staff row also needs a password before it saves.
        if (window == QLatin1String("FrmEmployee"))
            typeInto(line(W, QStringLiteral("TxtPassWord")), QStringLiteral("1"));
        press(W, 6);
    } else if (step == QLatin1String("delete")) {
        dlg->pushAnswer(ui::Answer::Yes);
        press(W, 7);
    } else {
        press(W, 5);
        typeOver(nameBox, QStringLiteral("改过的一行"));
        if (step.contains(QLatin1String("desk"))) {
            db::Connection desk;
            desk.open(m_db->dbPath(), mdl::DatabasePassword());
            // Another row than the one edited.
            desk.execute(db::SqlQuery(QStringLiteral("DELETE FROM %1 WHERE %2 = (SELECT max(%2) FROM %1 WHERE %2 <> ?)")
                                          .arg(QString::fromUtf8(p.table), QString::fromUtf8(p.key)),
                                      {grid(W)->TextMatrix(2, 0)}));
        }
        press(W, 6);
    }
    QVERIFY2(!w->IsAddingOrEditing(), qPrintable(dlg->texts().join(QLatin1Char('/'))));

    auto fresh = open();
    const QStringList rows = gridRows(grid(W));
    QCOMPARE(rows, gridRows(grid(fresh.get())));
    // An add gives one row more, a delete one fewer, the desk edit one fewer for the row deleted
    // elsewhere, and a plain edit the same count.
    QCOMPARE(rows.size(), step == QLatin1String("add") ? before + 1 : step == QLatin1String("delete") ? before - 1
                          : step.contains(QLatin1String("desk")) ? before - 1 : before);
    if (step.startsWith(QLatin1String("edit")))
        QCOMPARE(boundinputs::boxText(nameBox), QStringLiteral("改过的一行")); // back on the edited record
    else if (step == QLatin1String("add"))
        QCOMPARE(boundinputs::boxText(nameBox), second); // back on the record the add left
}


void TstListAfterSave::libraryWritesAfterBackupOrImport_data()
{
    QTest::addColumn<bool>("import");
    QTest::addColumn<bool>("remove");
    // Backup or import crossed with an edit or a delete: four rows.
    QTest::newRow("backup, edit") << false << false;
    QTest::newRow("backup, delete") << false << true;
    QTest::newRow("import of an older copy, edit") << true << false;
    QTest::newRow("import of an older copy, delete") << true << true;
}

void TstListAfterSave::libraryWritesAfterBackupOrImport()
{
    QFETCH(bool, import);
    QFETCH(bool, remove);
    // Two titles share ISBN 978-7-1, so the expected titles prove that only 合同法 was changed or
    // removed, not its namesake.
    for (const auto &[isbn, title] : {std::pair{"978-7-1", "民法总论"}, {"978-7-1", "合同法"}, {"7-5036", "公司法"}})
        m_db->insertRow(QStringLiteral("图书资料"), {{"ISBN", QString::fromUtf8(isbn)}, {"书名", QString::fromUtf8(title)}});
    QTemporaryDir out;
    const QString copy = QDir(out.path()).filePath(QStringLiteral("lawyer.mdb"));
    if (import) {
        // The older copy lacks 公司法, which the open list still shows.
        db::Connection older;
        QVERIFY(QFile::copy(m_db->dbPath(), copy));
        older.open(copy, mdl::DatabasePassword());
        // The older copy differs from the live file only in lacking 公司法.
        older.execute(db::SqlQuery("DELETE FROM 图书资料 WHERE 书名 = '公司法'"));
    }
    QVERIFY(mdl::OpenDatabase());
    ui::ScopedDialogs dlg;
    auto w = openEmptyAddWindow(QStringLiteral("FrmBooks"));
    QWidget *W = w.get();
    QVERIFY2(transferDatabase(*dlg, copy, import), qPrintable(dlg->texts().join(QLatin1Char('/'))));
    // Messages so far, the transfer's among them; the later counts are measured from here.
    const int shown = dlg->shown().size();

    // The second of the two books of one ISBN.
    press(W, 0);
    press(W, 2);
    QCOMPARE(line(W, QStringLiteral("TxtBookName"))->text(), QStringLiteral("合同法"));
    if (remove) {
        dlg->pushAnswer(ui::Answer::Yes);
        press(W, 7);
        // Only the question appears, so the delete reports no failure.
        QCOMPARE(dlg->shown().size(), shown + 1); // the question, and nothing after it
    } else {
        press(W, 5);
        typeOver(line(W, QStringLiteral("TxtBookName")), QStringLiteral("合同法新论"));
        press(W, 6);
        // The edit saves without any message at all, unlike the client windows.
        QVERIFY2(dlg->shown().size() == shown, qPrintable(dlg->lastText()));
        QCOMPARE(line(W, QStringLiteral("TxtBookName"))->text(), QStringLiteral("合同法新论"));
    }
    QVERIFY(!w->IsAddingOrEditing());
    // Worked example: an import with an edit expects 民法总论 and 合同法新论; a backup with a delete
    // expects 民法总论 and 公司法.
    QStringList expected{QStringLiteral("民法总论")};
    if (!remove)
        expected << QStringLiteral("合同法新论");
    if (!import)
        expected << QStringLiteral("公司法");
    QCOMPARE(storedBooks(), expected);
    auto fresh = openEmptyAddWindow(QStringLiteral("FrmBooks"));
    QCOMPARE(gridRows(grid(W)), gridRows(grid(fresh.get())));
}

void TstListAfterSave::rowSaidGoneIsNotListedAfterUndo_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("typed");
    // Four windows, each with and without typing over the name box: eight rows.
    for (const char *window : {"FrmGuest", "FrmEmployee", "FrmRule", "FrmBooks"})
        for (const bool typed : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(window),
                                                                  typed ? QStringLiteral("a box typed over")
                                                                        : QStringLiteral("nothing typed"))))
                << QString::fromLatin1(window) << typed;
}

void TstListAfterSave::rowSaidGoneIsNotListedAfterUndo()
{
    QFETCH(QString, window);
    QFETCH(bool, typed);
    // Seeds rules and three books of one ISBN, so FrmRule and FrmBooks have a second record.
    for (const char *name : {"请假制度", "考勤制度", "财务制度"})
        m_db->insertRow(QStringLiteral("本所制度"), {{"制度名称", QString::fromUtf8(name)}});
    for (const char *title : {"民法总论", "合同法", "公司法"})
        m_db->insertRow(QStringLiteral("图书资料"), {{"ISBN", QStringLiteral("978-7-1")}, {"书名", QString::fromUtf8(title)}});
    // The table and the column of the box that names the record.
    struct Parts {
        const char *table, *name, *nameBox;
    };
    const QMap<QString, Parts> parts{{"FrmGuest", {"客户通讯录", "客户名称", "TxtGuestName"}},
                                     {"FrmEmployee", {"事务所名录", "姓名", "TxtWorker"}},
                                     {"FrmRule", {"本所制度", "制度名称", "CboZDMC"}},
                                     {"FrmBooks", {"图书资料", "书名", "TxtBookName"}}};
    const Parts p = parts.value(window);
    ui::ScopedDialogs dlg;
    auto w = openEmptyAddWindow(window);
    QWidget *W = w.get();
    press(W, 0);
    press(W, 2);
    QWidget *nameBox = child<QWidget>(W, QString::fromLatin1(p.nameBox));
    // The name of the second record, checked non-empty so the later delete by name matches a row.
    const QString gone = boundinputs::boxText(nameBox);
    QVERIFY(!gone.isEmpty());
    press(W, 5);
    if (typed)
        typeOver(nameBox, QStringLiteral("改过的一行"));
    {
        db::Connection desk;
        desk.open(m_db->dbPath(), mdl::DatabasePassword());
        // Deletes every row carrying that name in the window's table.
        desk.execute(db::SqlQuery(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(QString::fromUtf8(p.table), QString::fromUtf8(p.name)),
                                  {gone}));
    }
    press(W, 6);
    QVERIFY2(dlg->lastText().endsWith(QStringLiteral("要更新的记录已不在数据库中。")), qPrintable(dlg->lastText()));
    // The failed save leaves the window still editing.
    QVERIFY(w->IsAddingOrEditing());

    // Index 8 leaves the edit without saving, and the list must then be the stored one.
    press(W, 8);
    QVERIFY(!w->IsAddingOrEditing());
    auto fresh = openEmptyAddWindow(window);
    QCOMPARE(gridRows(grid(W)), gridRows(grid(fresh.get())));
    // The name is absent from both of the first two columns, since the windows do not all show it
    // in the same one.
    QVERIFY(!gridColumn(grid(W), 1).contains(gone) && !gridColumn(grid(W), 0).contains(gone));
    // The name box has moved off the removed record.
    QVERIFY(boundinputs::boxText(nameBox) != gone);
}

LAWYER_TEST_MAIN(TstListAfterSave)
#include "tst_list_after_save.moc"
