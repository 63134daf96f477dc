/*
 * Drives the client address-book window FrmGuest end to end: loading, adding, editing, undoing,
 * deleting with its dependants, searching, exporting, printing and layout. Each test builds its
 * own DbFixture database and ScopedDialogs, opens the window with openGuest(), and works it
 * through press(), typing and clicks as a user would. It then checks the window state, the dialogs
 * shown and the rows stored. init() fixes the clock so printed times are exact, and cleanup()
 * closes every window and destroys those queued for deletion. Printing, export and file opening go
 * through recording hooks or factories that are installed for one test and reset afterwards.
 */
#include "addressbook/FrmGuest.h"
#include "common/FirmInfo.h"
#include "app/FrmMain.h"
#include "common/Mdl.h"
#include "app/WindowFactory.h"
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "common/GridExport.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/LinePrinter.h"
#include "platform/RecordingPrinter.h"
#include "platform/Screen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/XlsxWriter.h"
#include "tests/support/DbFixture.h"
#include "tests/support/FileFaults.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The table the window edits; count() and the direct queries read it to see what a save or delete
// stored.
const QString kTable = QStringLiteral("客户通讯录");

// The five tables that hold a client's key, with the column that holds it and
// one more column each row needs.
struct Dependant {
    const char *table;
    const char *keyColumn;
    const char *textColumn;
};
// cascadeDelete gives each of the three clients two rows in every table here, 30 rows in all, and
// then counts them per client through the key column.
const Dependant kDependants[] = {
    {"客户联系人", "客户名称ID", "姓名"},       {"常年法律顾问", "当事人ID", "备注"},
    {"受理案件", "委托人ID", "案由"},           {"公务记事", "当事人ID", "公务标题"},
    {"法律文书", "客户名称ID", "文件名称"},
};

// Form_Load fills the grid and the lists before the window is shown; the unique_ptr owns the
// window and deletes it when the test returns.
std::unique_ptr<FrmGuest> openGuest()
{
    auto w = std::make_unique<FrmGuest>();
    w->Form_Load();
    w->show();
    return w;
}

// 添加, then the client's name typed into its box, as the user does.
QLineEdit *addTyping(FrmGuest *w, const QString &latinName)
{
    // Button 4 is 添加. keyClicks sends real key events rather than setting the text, so the box's
    // typing handlers run. The box is returned so a caller can check it still holds the text after
    // a refused save.
    press(w, 4);
    QLineEdit *name = line(w, "TxtGuestName");
    name->setFocus();
    QTest::keyClicks(name, latinName);
    return name;
}

int count(DbFixture &db, const QString &table, const QString &where = QString(), const QVariantList &params = {})
{
    // The table name is pasted in double quotes and the condition is appended with its ?
    // placeholders bound from params. For example, count(db, kTable, "客户名称ID = ?", {id}) runs
    // SELECT COUNT(*) FROM "客户通讯录" WHERE 客户名称ID = ?.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return db.conn().scalar(db::SqlQuery(sql, params)).toInt();
}

QVariant clientField(DbFixture &db, qint64 id, const QString &column)
{
    // The column name is pasted in double quotes and the client key is bound; a column that was
    // never set comes back as a null QVariant, which toInt() reads as 0.
    return db.conn().scalar(
        db::SqlQuery(QStringLiteral("SELECT \"%1\" FROM 客户通讯录 WHERE 客户名称ID = ?").arg(column), {id}));
}

// Three clients and the staff names of the lists.
struct ThreeClients {
    // The keys are in insertion order. The search and print checks rest on these data: a and c
    // live on 青石路 and b on 江滨路, a and b have 0571 numbers, b and c have a blank in their names,
    // and a and c are advisers. b's name holds both quote characters.
    qint64 a, b, c;
    explicit ThreeClients(DbFixture &db)
    {
        a = db.insertClient(QStringLiteral("甲公司"),
                            {{QStringLiteral("类别"), QStringLiteral("企业")},
                             {QStringLiteral("地址"), QStringLiteral("青石路1号")},
                             {QStringLiteral("电话"), QStringLiteral("0571-111")},
                             {QStringLiteral("顾问单位"), 1},
                             {QStringLiteral("委托代理"), 0},
                             {QStringLiteral("主要联系人"), QStringLiteral("张三")},
                             {QStringLiteral("顾问律师"), QStringLiteral("周明远")},
                             {QStringLiteral("法人代表"), QStringLiteral("李四")}});
        b = db.insertClient(QStringLiteral("O'Brien \"Law\""),
                            {{QStringLiteral("地址"), QStringLiteral("江滨路")},
                             {QStringLiteral("电话"), QStringLiteral("0571-222")},
                             {QStringLiteral("委托代理"), 1}});
        c = db.insertClient(QStringLiteral("丙 事务所"), {{QStringLiteral("类别"), QStringLiteral("个人")},
                                                          {QStringLiteral("地址"), QStringLiteral("青石路9号")},
                                                          {QStringLiteral("电话"), QStringLiteral("139")},
                                                          {QStringLiteral("顾问单位"), 1}});
    }
};

} // namespace

class TstGuestWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(9, 5, 7)); }); }
    void cleanup()
    {
        dates::resetClock();
        ui::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadShowsListAndLockedFirstClient();
    void openedOnceFromMenuAndToolbar();
    void addAndSave_data();
    void addAndSave();
    void emptyNameRefusedWhileAdding();
    void modifyAndUndo_data();
    void modifyAndUndo();
    void refusedSaveKeepsTypedValues_data();
    void refusedSaveKeepsTypedValues();
    void saveOnAReadOnlyDatabase_data();
    void saveOnAReadOnlyDatabase();
    void longPastedTextStoredWhole();
    void cascadeDelete_data();
    void cascadeDelete();
    void search_data();
    void search();
    void clearingFollowsTyping();
    void sortAndLocate();
    void exportWritesColumnsAToN();
    void printsGridInItsOrder();
    void printRefusals_data();
    void printRefusals();
    void printsIntoPdf();
    void arrangement();
    void noPrinterAndNoFilePrintsNothing();
};

// ---------------------------------------------------------------- load

void TstGuestWindow::loadShowsListAndLockedFirstClient()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    db.insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    // A staff row without a name, placed between named ones, must not appear in CboFLGW.
    db.insertRow(QStringLiteral("事务所名录"), {{QStringLiteral("口令"), QStringLiteral("2")}}); // no name
    db.insertStaff(QStringLiteral("许文涛"), QStringLiteral("3"));
    db.insertStaff(QStringLiteral("Bob"), QStringLiteral("4"));
    db.insertStaff(QStringLiteral("alice"), QStringLiteral("5"));
    auto w = openGuest();

    QCOMPARE(w->objectName(), QStringLiteral("FrmGuest"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--客户信息") + FirmCaptionSuffix());
    QVERIFY(dlg->shown().isEmpty());

    ui::TextGrid *g = grid(w.get());
    // One header row plus the three clients.
    QCOMPARE(g->Rows(), 4);
    QStringList headers;
    for (int c = 0; c < g->Cols(); ++c)
        headers << g->TextMatrix(0, c);
    QCOMPARE(headers, (QStringList{"ID", "客户名称", "类别", "地址", "邮编", "电话", "Email", "传真", "顾问单位", "网址",
                                   "备注", "主要联系人", "顾问律师", "委托代理", "法人代表"}));
    // 0: hidden.
    QCOMPARE(widthFault(g, {0.03, 0.19, 0.06, 0.19, 0.08, 0.15, 0.09, 0.12, 0.06, 0, 0, 0, 0}), QString());
    QCOMPARE(gridColumn(g, 1), (QStringList{"甲公司", "O'Brien \"Law\"", "丙 事务所"}));
    // 顾问单位 is shown as 是/否, while 委托代理 is shown as the text False/True.
    QCOMPARE(gridColumn(g, 8), (QStringList{"是", "否", "是"}));
    QCOMPARE(gridColumn(g, 13), (QStringList{"False", "True", "False"}));

    // The first client, locked; the marks disabled.
    QCOMPARE(line(w.get(), "TxtGuestID")->text(), QString::number(clients.a));
    QCOMPARE(line(w.get(), "TxtGuestName")->text(), QStringLiteral("甲公司"));
    QCOMPARE(combo(w.get(), "CboKind")->currentText(), QStringLiteral("企业"));
    QCOMPARE(combo(w.get(), "CboFLGW")->currentText(), QStringLiteral("周明远"));
    QCOMPARE(line(w.get(), "TxtFRDB")->text(), QStringLiteral("李四"));
    QVERIFY(check(w.get(), "ChkAdviser")->isChecked());
    QVERIFY(!check(w.get(), "ChkWTDL")->isChecked());
    for (const char *name : {"TxtGuestName", "CboKind", "TxtAddress", "TxtPostcode", "TxtTel", "TxtEmail", "TxtFax",
                             "TxtHttp", "TxtMemo", "TxtZYLXR", "CboFLGW", "TxtFRDB"}) {
        QWidget *box = child<QWidget>(w.get(), QString::fromLatin1(name));
        QVERIFY2(boundinputs::isLocked(box), name);
        // Every bound box carries the tag "1" while the record is locked for browsing.
        QCOMPARE(boundinputs::tag(box), QStringLiteral("1"));
    }
    QVERIFY(!check(w.get(), "ChkAdviser")->isEnabled());
    QVERIFY(!check(w.get(), "ChkWTDL")->isEnabled());
    // MaskFirst is the button state for standing on the first of several records.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskFirst());

    // Categories once each and staff names, both without Null, in the order
    // they were entered (not in the order of the index on the names).
    QCOMPARE(comboItems(combo(w.get(), "CboKind")), (QStringList{"企业", "个人"}));
    QCOMPARE(comboItems(combo(w.get(), "CboFLGW")), (QStringList{"管理员", "周明远", "许文涛", "Bob", "alice"}));
    // Filling the lists changed nothing: the record shows as stored.
    QVERIFY(!w->IsAddingOrEditing());
}

void TstGuestWindow::openedOnceFromMenuAndToolbar()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    ThreeClients clients(db);
    // The main window is created with new and deleted at the end, after closeAllWindows() has
    // closed the client window it opened.
    auto *main = new FrmMain;
    main->Form_Load();
    main->findChild<QAction *>(QStringLiteral("menuGuest"))->trigger();
    auto *w = qobject_cast<FrmGuest *>(ui::findWindow(QStringLiteral("FrmGuest")));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--客户信息") + FirmCaptionSuffix());
    QCOMPARE(grid(w)->Rows(), 4);

    QAction *tb = nullptr;
    // The toolbar action is found by its text, surrounding blanks included.
    for (QAction *a : main->Tbar()->actions())
        if (a->text() == QStringLiteral(" 客户信息 "))
            tb = a;
    QVERIFY(tb);
    // Triggering the toolbar action afterwards must bring back the same window, and only one
    // FrmGuest may be visible.
    tb->trigger();
    QCOMPARE(ui::findWindow(QStringLiteral("FrmGuest")), w);
    int windows = 0;
    for (QWidget *top : QApplication::topLevelWidgets())
        windows += top->objectName() == QLatin1String("FrmGuest") && top->isVisible();
    QCOMPARE(windows, 1);
    ui::closeAllWindows();
    delete main;
}

// ---------------------------------------------------------------- add, modify, save, undo

void TstGuestWindow::addAndSave_data()
{
    // The columns hold how many clients exist, how many times button 2 moves forward before 添加,
    // and the name expected in TxtGuestName after saving.
    QTest::addColumn<int>("clients");
    QTest::addColumn<int>("movesBeforeAdd");
    QTest::addColumn<QString>("shownAfterSave");
    // The list comes back at the position that was current before 添加.
    QTest::newRow("from the first") << 3 << 0 << "客户1";
    QTest::newRow("from the second") << 3 << 1 << "客户2";
    QTest::newRow("from the last") << 3 << 2 << "客户3";
    // No record, no bookmark: the list stands on its first record, the new one.
    QTest::newRow("empty table") << 0 << 0 << "新客户";
}

void TstGuestWindow::addAndSave()
{
    QFETCH(int, clients);
    QFETCH(int, movesBeforeAdd);
    QFETCH(QString, shownAfterSave);
    DbFixture db;
    ui::ScopedDialogs dlg;
    // lastId stays 0 for the empty table, so the new client is expected to get key 1.
    qint64 lastId = 0;
    for (int i = 1; i <= clients; ++i)
        lastId = db.insertClient(QStringLiteral("客户%1").arg(i), {{QStringLiteral("顾问单位"), 1}});
    auto w = openGuest();
    for (int i = 0; i < movesBeforeAdd; ++i)
        press(w.get(), 2);

    press(w.get(), 4);
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    // After 添加 the bound boxes are empty and unlocked, and the marks are enabled and unticked.
    for (const char *name : {"TxtGuestID", "TxtGuestName", "TxtAddress", "TxtTel", "TxtMemo", "TxtFRDB"}) {
        QWidget *box = child<QWidget>(w.get(), QString::fromLatin1(name));
        QVERIFY2(boundinputs::boxText(box).isEmpty(), name);
    }
    QVERIFY(!boundinputs::isLocked(line(w.get(), "TxtGuestName")));
    QVERIFY(check(w.get(), "ChkAdviser")->isEnabled());
    QVERIFY(!check(w.get(), "ChkAdviser")->isChecked());

    typeInto(line(w.get(), "TxtGuestName"), QStringLiteral("新客户"));
    typeInto(combo(w.get(), "CboKind"), QStringLiteral("企业"));
    typeInto(child<QPlainTextEdit>(w.get(), QStringLiteral("TxtMemo")), QStringLiteral("第一行\n第二行"), false);
    QTest::mouseClick(check(w.get(), "ChkWTDL"), Qt::LeftButton);
    // Button 6 saves.
    press(w.get(), 6);

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(count(db, kTable), clients + 1);
    const qint64 id = db.conn().scalar(db::SqlQuery("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 = '新客户'")).toLongLong();
    // A new client's key is one past the last key stored.
    QCOMPARE(id, lastId + 1);
    QCOMPARE(clientField(db, id, QStringLiteral("类别")).toString(), QStringLiteral("企业"));
    QCOMPARE(clientField(db, id, QStringLiteral("备注")).toString(), QStringLiteral("第一行\n第二行"));
    // Unticked marks are stored as 0, never Null.
    const QVariant adviser = clientField(db, id, QStringLiteral("顾问单位"));
    QVERIFY(adviser.isValid() && !adviser.isNull());
    QCOMPARE(adviser.toInt(), 0);
    QCOMPARE(clientField(db, id, QStringLiteral("委托代理")).toInt(), 1);

    QVERIFY(gridColumn(grid(w.get()), 1).contains(QStringLiteral("新客户")));
    // In "from the second", one move stands on 客户2, so after saving the box shows 客户2 and not the
    // new 新客户.
    QCOMPARE(line(w.get(), "TxtGuestName")->text(), shownAfterSave);
    QVERIFY(boundinputs::isLocked(line(w.get(), "TxtGuestName")));
    QVERIFY(!check(w.get(), "ChkAdviser")->isEnabled());
    QVERIFY(!w->IsAddingOrEditing());
}

void TstGuestWindow::emptyNameRefusedWhileAdding()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    ThreeClients clients(db);
    auto w = openGuest();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    typeInto(line(w.get(), "TxtAddress"), QStringLiteral("江滨路"));
    press(w.get(), 6);

    // The refusal is a single message with only an Ok button, and nothing is stored.
    QCOMPARE(dlg->shown().size(), 1);
    QCOMPARE(dlg->shown()[0].text, QStringLiteral("客户名称为必填项！"));
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
    QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::Ok);
    QCOMPARE(count(db, kTable), 3);
    // Still adding, with what was typed.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QCOMPARE(line(w.get(), "TxtAddress")->text(), QStringLiteral("江滨路"));
    QVERIFY(!boundinputs::isLocked(line(w.get(), "TxtGuestName")));

    // A name of blanks is a name.
    typeInto(line(w.get(), "TxtGuestName"), QStringLiteral("  "));
    press(w.get(), 6);
    QCOMPARE(dlg->shown().size(), 1);
    // Saving two blanks as the name shows no further dialog and stores one row with that name and
    // the typed address.
    QCOMPARE(count(db, kTable, QStringLiteral("客户名称 = '  ' AND 地址 = '江滨路'")), 1);
}

void TstGuestWindow::modifyAndUndo_data()
{
    QTest::addColumn<int>("startButton");
    QTest::addColumn<QString>("typedName"); // empty: nothing typed
    QTest::addColumn<int>("endButton");
    QTest::addColumn<QString>("storedName");
    QTest::addColumn<int>("rows");

    // Button 5 is 修改 and button 8 is 撤消; every row ends with three clients, since undoing an add
    // stores nothing.
    QTest::newRow("修改 change 保存") << 5 << "改名公司" << 6 << "改名公司" << 3;
    QTest::newRow("修改 保存 unchanged") << 5 << "" << 6 << "O'Brien \"Law\"" << 3;
    QTest::newRow("修改 change 撤消") << 5 << "改名公司" << 8 << "O'Brien \"Law\"" << 3;
    QTest::newRow("修改 撤消 unchanged") << 5 << "" << 8 << "O'Brien \"Law\"" << 3;
    QTest::newRow("添加 撤消") << 4 << "不要的客户" << 8 << "O'Brien \"Law\"" << 3;
}

void TstGuestWindow::modifyAndUndo()
{
    QFETCH(int, startButton);
    QFETCH(QString, typedName);
    QFETCH(int, endButton);
    QFETCH(QString, storedName);
    QFETCH(int, rows);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    auto w = openGuest();
    press(w.get(), 2); // the second client
    press(w.get(), startButton);
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QVERIFY(!boundinputs::isLocked(line(w.get(), "TxtGuestName")));
    // ChkAdviser is clicked only together with a typed name, so the "unchanged" rows leave 顾问单位 as
    // stored.
    if (!typedName.isEmpty()) {
        typeInto(line(w.get(), "TxtGuestName"), typedName);
        QTest::mouseClick(check(w.get(), "ChkAdviser"), Qt::LeftButton);
    }
    press(w.get(), endButton);

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(count(db, kTable), rows);
    QCOMPARE(clientField(db, clients.b, QStringLiteral("客户名称")).toString(), storedName);
    // b was stored without 顾问单位, which reads as 0; it becomes 1 only when the change is saved with
    // button 6.
    const bool saved = endButton == 6 && !typedName.isEmpty();
    QCOMPARE(clientField(db, clients.b, QStringLiteral("顾问单位")).toInt(), saved ? 1 : 0);
    // Back on the same client, showing what is stored, locked.
    QCOMPARE(line(w.get(), "TxtGuestID")->text(), QString::number(clients.b));
    QCOMPARE(line(w.get(), "TxtGuestName")->text(), storedName);
    QCOMPARE(check(w.get(), "ChkAdviser")->isChecked(), saved);
    // MaskBetween fits b, the second of three records.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskBetween());
    QVERIFY(boundinputs::isLocked(line(w.get(), "TxtGuestName")));
    // gridColumn leaves out the header row, so index 1 is b's row.
    QCOMPARE(gridColumn(grid(w.get()), 1).at(1), storedName);
}

void TstGuestWindow::refusedSaveKeepsTypedValues_data()
{
    QTest::addColumn<int>("startButton");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("adding") << 4
                            << "CREATE TRIGGER refuse BEFORE INSERT ON 客户通讯录 BEGIN SELECT RAISE(ABORT, '拒绝保存'); END";
    QTest::newRow("editing") << 5
                             << "CREATE TRIGGER refuse BEFORE UPDATE ON 客户通讯录 BEGIN SELECT RAISE(ABORT, '拒绝保存'); END";
}

void TstGuestWindow::refusedSaveKeepsTypedValues()
{
    QFETCH(int, startButton);
    QFETCH(QString, trigger);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    auto w = openGuest();
    press(w.get(), 2);
    press(w.get(), startButton);
    typeInto(line(w.get(), "TxtGuestName"), QStringLiteral("新名称"));
    typeInto(line(w.get(), "TxtAddress"), QStringLiteral("新地址"));
    // The trigger is created after the window loaded and the values were typed, so only the save
    // meets it.
    db.conn().execute(db::SqlQuery(trigger));

    press(w.get(), 6);
    QCOMPARE(dlg->shown().size(), 1);
    // The one message shown carries the database engine's text, which includes the trigger's RAISE
    // message.
    QVERIFY2(dlg->shown()[0].text.contains(QStringLiteral("拒绝保存")), qPrintable(dlg->shown()[0].text));
    QCOMPARE(count(db, kTable), 3);
    QCOMPARE(count(db, kTable, QStringLiteral("客户名称 = '新名称'")), 0);
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QCOMPARE(line(w.get(), "TxtGuestName")->text(), QStringLiteral("新名称"));
    QCOMPARE(line(w.get(), "TxtAddress")->text(), QStringLiteral("新地址"));
    QVERIFY(!boundinputs::isLocked(line(w.get(), "TxtGuestName")));

    // Once the database accepts it, the same save goes through, once.
    db.conn().execute(db::SqlQuery("DROP TRIGGER refuse"));
    // Once the trigger is dropped, the same pending values save with no new message. Adding makes
    // a fourth row, while editing renames b and keeps three rows.
    press(w.get(), 6);
    QCOMPARE(dlg->shown().size(), 1);
    QCOMPARE(count(db, kTable, QStringLiteral("客户名称 = '新名称' AND 地址 = '新地址'")), 1);
    QCOMPARE(count(db, kTable), startButton == 4 ? 4 : 3);
    QVERIFY(!w->IsAddingOrEditing());
}

void TstGuestWindow::saveOnAReadOnlyDatabase_data()
{
    QTest::addColumn<bool>("folder"); // the folder read-only, else the file
    QTest::addColumn<QString>("message");
    QTest::newRow("read-only file") << false
                                    << "1010数据库文件 %1 是只读的，不能保存修改。（数据库引擎：attempt to write a readonly database）";
    QTest::newRow("read-only folder") << true
                                      << "1010数据库文件所在的文件夹 %2 不允许写入，不能保存修改。（数据库引擎：unable to open database file）";
}

void TstGuestWindow::saveOnAReadOnlyDatabase()
{
    QFETCH(bool, folder);
    QFETCH(QString, message);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    ObeyFilePermissions asUser;
    // The owner keeps only read and execute rights on either the database folder or the file
    // itself.
    QVERIFY(QFile::setPermissions(folder ? db.dir() : db.dbPath(), QFile::ReadOwner | QFile::ExeOwner));
    // Opening still succeeds, because only writing is denied.
    QVERIFY(mdl::OpenDatabase()); // the program starts on it: reading works
    auto w = openGuest();
    QVERIFY(showActive(w.get()));
    QLineEdit *name = addTyping(w.get(), QStringLiteral("Acme Ltd"));
    press(w.get(), 6);

    // The folder gets its write right back before any check, so a failing QCOMPARE, which returns
    // at once, still leaves the fixture's folder writable.
    QFile::setPermissions(db.dir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // %1 becomes the database file and %2 its folder, both with native separators, as the message
    // shows them.
    message.replace(QLatin1String("%1"), QDir::toNativeSeparators(db.dbPath()))
        .replace(QLatin1String("%2"), QDir::toNativeSeparators(db.dir()));
    QCOMPARE(dlg->texts(), QStringList{message});
    QCOMPARE(count(db, kTable), 3);
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QCOMPARE(name->text(), QStringLiteral("Acme Ltd"));
}

void TstGuestWindow::longPastedTextStoredWhole()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    auto w = openGuest();
    QVERIFY(showActive(w.get()));
    addTyping(w.get(), QStringLiteral("Acme Ltd"));
    QLineEdit *address = line(w.get(), "TxtAddress");
    address->setFocus();
    // 40,000 characters that end in '!', so a cut at any length loses the '!' and the comparison
    // fails.
    const QString longAddress = QString(39999, QChar(0x8DEF)) + QLatin1Char('!');
    QGuiApplication::clipboard()->setText(longAddress);
    // The text goes in by Ctrl+V through the clipboard, not by typing.
    QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
    press(w.get(), 6);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText().left(200)));
    // The stored value is trimmed before the comparison.
    QCOMPARE(db.conn().scalar(db::SqlQuery("SELECT 地址 FROM 客户通讯录 WHERE 客户名称 = 'Acme Ltd'")).toString().trimmed(),
             longAddress);
}

// ---------------------------------------------------------------- delete

void TstGuestWindow::cascadeDelete_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("failingTable"); // a table whose delete is refused
    QTest::addColumn<bool>("deleted");
    // A refused delete in any one dependant table must keep the client and all of its dependant
    // rows; 受理案件 and 法律文书 are refused in separate rows.
    QTest::newRow("yes") << true << "" << true;
    QTest::newRow("no") << false << "" << false;
    QTest::newRow("cases refused") << true << "受理案件" << false;
    QTest::newRow("documents refused") << true << "法律文书" << false;
}

void TstGuestWindow::cascadeDelete()
{
    QFETCH(bool, yes);
    QFETCH(QString, failingTable);
    QFETCH(bool, deleted);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    // Two rows per client in each dependant table.
    for (qint64 id : {clients.a, clients.b, clients.c})
        for (const Dependant &d : kDependants)
            for (int i = 0; i < 2; ++i)
                db.insertRow(QString::fromUtf8(d.table),
                             {{QString::fromUtf8(d.keyColumn), id}, {QString::fromUtf8(d.textColumn), QStringLiteral("行")}});
    if (!failingTable.isEmpty())
        db.conn().execute(db::SqlQuery(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN "
                                                      "SELECT RAISE(ABORT, '不能删除'); END")
                                           .arg(failingTable)));
    auto w = openGuest();
    press(w.get(), 2); // O'Brien "Law"
    // The answer is queued before button 7, so the confirmation question receives it.
    dlg->pushAnswer(yes ? ui::Answer::Yes : ui::Answer::No);
    press(w.get(), 7);

    const QString name = QStringLiteral("O'Brien \"Law\"");
    QVERIFY(!dlg->shown().isEmpty());
    const ui::ScriptedDialogs::Shown &q = dlg->shown()[0];
    QCOMPARE(q.text, QStringLiteral("确定要删除 ") + name + QStringLiteral(" 的记录吗？\n") + name
                         + QStringLiteral(" 的相关：\n1、联系人记录\n2、案件记录\n3、常年法律顾问记录\n4、公务记事\n5、归档文书\n也将一并删除！"));
    QCOMPARE(q.buttons, ui::Buttons::YesNo);
    QCOMPARE(q.icon, ui::Icon::Question);
    QCOMPARE(q.title, ui::appTitle());

    // Only a confirmed delete that the database refuses adds a second message carrying the
    // trigger's text; answering No shows the question alone.
    const int expectedMessages = yes && !failingTable.isEmpty() ? 2 : 1;
    QCOMPARE(dlg->shown().size(), expectedMessages);
    if (expectedMessages == 2)
        QVERIFY2(dlg->shown()[1].text.contains(QStringLiteral("不能删除")), qPrintable(dlg->shown()[1].text));

    QCOMPARE(count(db, kTable, QStringLiteral("客户名称ID = ?"), {clients.b}), deleted ? 0 : 1);
    for (const Dependant &d : kDependants) {
        const QString table = QString::fromUtf8(d.table);
        const QString where = QString::fromUtf8(d.keyColumn) + QStringLiteral(" = ?");
        // b's rows are gone from every dependant table only if the delete went through, and a's
        // and c's two rows each always remain.
        QCOMPARE(count(db, table, where, {clients.b}), deleted ? 0 : 2);
        // Nothing of another client goes.
        QCOMPARE(count(db, table, where, {clients.a}), 2);
        QCOMPARE(count(db, table, where, {clients.c}), 2);
    }
    QCOMPARE(count(db, kTable), deleted ? 2 : 3);
    // The grid holds the header row plus the clients that remain.
    QCOMPARE(grid(w.get())->Rows(), deleted ? 3 : 4);
    // The window browses on: after a deletion the list stands on its first client.
    QVERIFY(!w->IsAddingOrEditing());
    QCOMPARE(line(w.get(), "TxtGuestName")->text(), deleted ? QStringLiteral("甲公司") : name);
    QCOMPARE(w->ButtonMask(), deleted ? RecordForm::MaskFirst() : RecordForm::MaskBetween());
}

// ---------------------------------------------------------------- search

void TstGuestWindow::search_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("tel");
    QTest::addColumn<bool>("adviser");
    QTest::addColumn<QStringList>("found");

    const QStringList all{"甲公司", "O'Brien \"Law\"", "丙 事务所"};
    // The row names show which condition counts when several are filled. In "address before
    // telephone", 江滨 alone picks b, whereas 0571 would also pick a, and b is no adviser, so only
    // the address was applied.
    QTest::newRow("nothing filled") << "" << "" << "" << false << all;
    QTest::newRow("quotes as typed") << "'Brien \"L" << "" << "" << false << QStringList{"O'Brien \"Law\""};
    QTest::newRow("name before address") << "甲" << "江滨" << "" << false << QStringList{"甲公司"};
    QTest::newRow("address") << "" << "青石路" << "" << false << QStringList{"甲公司", "丙 事务所"};
    QTest::newRow("address before telephone") << "" << "江滨" << "0571" << true << QStringList{"O'Brien \"Law\""};
    QTest::newRow("telephone") << "" << "" << "0571" << false << QStringList{"甲公司", "O'Brien \"Law\""};
    QTest::newRow("adviser") << "" << "" << "" << true << QStringList{"甲公司", "丙 事务所"};
    // A single blank matches names that contain a blank: b and c.
    QTest::newRow("a blank") << " " << "" << "" << false << QStringList{"O'Brien \"Law\"", "丙 事务所"};
    QTest::newRow("no hits") << "无此客户" << "" << "" << false << QStringList{};
}

void TstGuestWindow::search()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, tel);
    QFETCH(bool, adviser);
    QFETCH(QStringList, found);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    auto w = openGuest();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    QVERIFY(child<QGroupBox>(w.get(), QStringLiteral("FraFind"))->isVisible());
    // Typed, none left: the address first, as typing it empties the others.
    if (!address.isEmpty())
        typeInto(line(w.get(), "TxtAddressF"), address, false);
    if (!name.isEmpty())
        typeInto(line(w.get(), "TxtGuestF"), name, false);
    if (!tel.isEmpty())
        typeInto(line(w.get(), "TxtTelF"), tel, false);
    // The mark is ticked from the keyboard.
    if (adviser)
        tickByKey(check(w.get(), "ChkAdviserF"));
    // CmdSQL runs the search, then hides FraFind and shows the record boxes again.
    child<QPushButton>(w.get(), QStringLiteral("CmdSQL"))->click();

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(gridColumn(grid(w.get()), 1), found);
    QVERIFY(!child<QGroupBox>(w.get(), QStringLiteral("FraFind"))->isVisible());
    QVERIFY(child<QGroupBox>(w.get(), QStringLiteral("FraTxtShow"))->isVisible());
    // The buttons follow how many clients were found: none, one, or the first of several.
    const QString mask = found.isEmpty()        ? RecordForm::MaskNone()
                         : found.size() == 1 ? RecordForm::MaskOne()
                                             : RecordForm::MaskFirst();
    QCOMPARE(w->ButtonMask(), mask);
    // value(0) yields an empty string when nothing was found, so the name box must then be empty.
    QCOMPARE(line(w.get(), "TxtGuestName")->text(), found.value(0));
}

void TstGuestWindow::clearingFollowsTyping()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    db.insertClient(QStringLiteral("Acme Ltd"), {{QStringLiteral("地址"), QStringLiteral("1 River Rd")}});
    db.insertClient(QStringLiteral("Bolt Co"), {{QStringLiteral("地址"), QStringLiteral("2 Hill Rd")}});
    auto w = openGuest();
    QVERIFY(showActive(w.get()));
    // Esc closes the search frame as its close button does.
    press(w.get(), 9);
    line(w.get(), "TxtTelF")->setFocus();
    QTest::keyClick(line(w.get(), "TxtTelF"), Qt::Key_Escape);
    QVERIFY(!child<QGroupBox>(w.get(), QStringLiteral("FraFind"))->isVisible());
    QVERIFY(child<QGroupBox>(w.get(), QStringLiteral("FraButton"))->isVisible());
    // The frame is opened again for the typing checks.
    press(w.get(), 9);
    QLineEdit *nameF = line(w.get(), "TxtGuestF");
    QLineEdit *addressF = line(w.get(), "TxtAddressF");
    QLineEdit *telF = line(w.get(), "TxtTelF");
    typeInto(telF, QStringLiteral("0571"), false);
    tickByKey(check(w.get(), "ChkAdviserF"));

    // Typing an address empties the other conditions at once.
    addressF->setFocus();
    QTest::keyClicks(addressF, QStringLiteral("Rd"));
    QCOMPARE(telF->text(), QString());
    QVERIFY(!check(w.get(), "ChkAdviserF")->isChecked());

    // Then a name: leaving its box empties the address, and that emptying
    // must not take the name away with it.
    QTest::mouseClick(nameF, Qt::LeftButton);
    QVERIFY(nameF->hasFocus());
    QTest::keyClicks(nameF, QStringLiteral("Acme"));
    // Both addresses contain "Rd", so a result of Acme Ltd alone shows that only the name
    // condition was applied.
    QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdSQL")), Qt::LeftButton);
    QCOMPARE(addressF->text(), QString());
    QCOMPARE(nameF->text(), QStringLiteral("Acme"));
    QCOMPARE(gridColumn(grid(w.get()), 1), QStringList{"Acme Ltd"});
}

void TstGuestWindow::sortAndLocate()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    auto w = openGuest();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::TextGrid *g = grid(w.get());

    clickHeader(g, 0); // the key column
    // The first click on the key column puts the keys in descending order: c, b, a.
    QCOMPARE(gridColumn(g, 0), (QStringList{QString::number(clients.c), QString::number(clients.b),
                                            QString::number(clients.a)}));
    // A double-click shows the clicked row's client.
    doubleClickRow(g, 2);
    // Row 0 of the grid is the header, so row 2 after the sort is b.
    QCOMPARE(line(w.get(), "TxtGuestID")->text(), QString::number(clients.b));
    QCOMPARE(line(w.get(), "TxtGuestName")->text(), QStringLiteral("O'Brien \"Law\""));

    // While adding it does nothing: the unsaved record stays, nothing is stored.
    press(w.get(), 4);
    typeInto(line(w.get(), "TxtAddress"), QStringLiteral("无名之址"), false);
    doubleClickRow(g, 1);
    // Row 1 would be c, yet the ID box stays empty, so the unsaved new record is still shown.
    QCOMPARE(line(w.get(), "TxtGuestID")->text(), QString());
    QCOMPARE(line(w.get(), "TxtAddress")->text(), QStringLiteral("无名之址"));
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    // Button 8 discards the new record; no row and no message follow.
    press(w.get(), 8);
    QCOMPARE(count(db, kTable), 3);
    QVERIFY(dlg->shown().isEmpty());
}

// ---------------------------------------------------------------- export and print

void TstGuestWindow::exportWritesColumnsAToN()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    // The map is shared by all RecordingWorkbook objects, so it is cleared before the export fills
    // it.
    QMap<QString, QString> &cells = RecordingWorkbook::cells;
    cells.clear();
    gridexport::setWorkbookFactory([] { return std::make_unique<RecordingWorkbook>(); });
    gridexport::setTempDir(db.dir());
    int opened = 0;
    // The open hook counts each file the export asks to open and reports success.
    desktop::setOpenHook([&opened](const QString &) { return ++opened > 0; });
    auto w = openGuest();
    press(w.get(), 9);
    child<QPushButton>(w.get(), QStringLiteral("CmdOutFile"))->click();
    // The hooks are reset before the checks, so a failing check cannot leave them installed for
    // later tests.
    gridexport::setWorkbookFactory({});
    gridexport::setTempDir(QString());
    desktop::setOpenHook({});

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(opened, 1);
    // 4 rows × 14 columns: the header and three clients in columns A to N. The ID column is not
    // exported, so A1 is 客户名称 and no O1 exists.
    QCOMPARE(cells.size(), 4 * 14);
    QCOMPARE(cells.value("A1"), QStringLiteral("客户名称"));
    QCOMPARE(cells.value("H1"), QStringLiteral("顾问单位"));
    QCOMPARE(cells.value("N1"), QStringLiteral("法人代表"));
    QCOMPARE(cells.value("A3"), QStringLiteral("O'Brien \"Law\""));
    // Column H holds 顾问单位 and M holds 委托代理; row 2 is 甲公司 and row 3 is b, in grid order.
    QCOMPARE(cells.value("H2"), QStringLiteral("是"));
    QCOMPARE(cells.value("M3"), QStringLiteral("True"));
    QCOMPARE(cells.value("N2"), QStringLiteral("李四"));
    QVERIFY(!cells.contains("O1"));
}

void TstGuestWindow::printsGridInItsOrder()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    print::RecordingPrinterHook printer;
    auto w = openGuest();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    clickHeader(grid(w.get()), 0); // newest client first
    press(w.get(), 9);
    child<QPushButton>(w.get(), QStringLiteral("CmdPrint"))->click();

    QCOMPARE(dlg->shown().size(), 1);
    QCOMPARE(dlg->shown()[0].text, QStringLiteral("请检查打印机是否已经联接通电并装好打印纸"));
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("操作提示"));
    QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::Ok);
    QCOMPARE(printer.jobs.size(), size_t(1));
    const print::RecordedJob &job = printer.jobs[0];
    QVERIFY(job.begun && job.ended && !job.aborted);

    using print::TabLine;
    // Five columns print at stops 1, 26, 42, 60 and 72. The rows follow the grid as sorted, c then
    // b then a, and empty cells still print at their stops.
    const QList<TabLine> expected = {
        TabLine{},
        TabLine{{1, QStringLiteral("          Kestrova律师事务所 客户通讯录:\"")}},
        TabLine{},
        TabLine{{1, "客户名称"}, {26, "类别"}, {42, "电话"}, {60, "主要联系人"}, {72, "顾问律师"}},
        TabLine{{1, "丙 事务所"}, {26, "个人"}, {42, "139"}, {60, ""}, {72, ""}},
        TabLine{{1, "O'Brien \"Law\""}, {26, ""}, {42, "0571-222"}, {60, ""}, {72, ""}},
        TabLine{{1, "甲公司"}, {26, "企业"}, {42, "0571-111"}, {60, "张三"}, {72, "周明远"}},
        TabLine{},
        TabLine{{1, QString(24, ' ') + QStringLiteral("打印时间: 2005-5-28 9:05:07")}},
    };
    QCOMPARE(job.lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(job.lines[i] == expected[i], qPrintable(QString::number(i)));
}

void TstGuestWindow::printRefusals_data()
{
    QTest::addColumn<bool>("emptyList");
    QTest::addColumn<bool>("failBegin");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("choices");
    // With only the header row the window refuses before the prompt, and no printer is ever
    // chosen.
    QTest::newRow("header only") << true << false << false << QStringList{" 没有列表数据"} << 0;
    QTest::newRow("printer cannot start")
        << false << true << false
        << QStringList{"请检查打印机是否已经联接通电并装好打印纸", "无法打印：打印机无法启动。"} << 1;
    QTest::newRow("dialog cancelled") << false << false << true
                                      << QStringList{"请检查打印机是否已经联接通电并装好打印纸"} << 1;
}

void TstGuestWindow::printRefusals()
{
    QFETCH(bool, emptyList);
    QFETCH(bool, failBegin);
    QFETCH(bool, cancel);
    QFETCH(QStringList, messages);
    QFETCH(int, choices);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    print::RecordingPrinterHook printer;
    printer.failBegin = failBegin;
    printer.cancelChoice = cancel;
    auto w = openGuest();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    // A search with no match leaves only the header row. Because the search hides the frame,
    // button 9 opens it again to reach CmdPrint.
    if (emptyList) {
        typeInto(line(w.get(), "TxtGuestF"), QStringLiteral("无此客户"), false);
        child<QPushButton>(w.get(), QStringLiteral("CmdSQL"))->click();
        QCOMPARE(grid(w.get())->Rows(), 1);
        press(w.get(), 9);
    }
    child<QPushButton>(w.get(), QStringLiteral("CmdPrint"))->click();

    QCOMPARE(dlg->texts(), messages);
    if (emptyList)
        QCOMPARE(dlg->shown()[0].title, QStringLiteral("Orvenda"));
    // choices counts how often a printer was chosen: never for an empty list, once otherwise.
    QCOMPARE(printer.choices, choices);
    for (const print::RecordedJob &job : printer.jobs) {
        QVERIFY(job.lines.isEmpty());
        QVERIFY(!job.ended);
    }
}

void TstGuestWindow::printsIntoPdf()
{
    // The PDF's text is read back with pdftotext, so the case is skipped without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    // Forty more clients make the list long; the fortieth name must appear in the file.
    for (int i = 1; i <= 40; ++i)
        db.insertClient(QStringLiteral("临江市第%1建筑工程有限公司").arg(i),
                        {{QStringLiteral("类别"), QStringLiteral("企业")},
                         {QStringLiteral("电话"), QStringLiteral("0571-8612%1").arg(i, 4, 10, QLatin1Char('0'))},
                         {QStringLiteral("主要联系人"), QStringLiteral("王经理")},
                         {QStringLiteral("顾问律师"), QStringLiteral("周明远")}});
    // Past the category's stop: the rest of its line continues on the next one.
    db.insertClient(QStringLiteral("临江市第一百二十八建筑安装工程有限责任公司"),
                    {{QStringLiteral("类别"), QStringLiteral("企业")}, {QStringLiteral("电话"), QStringLiteral("0571-1")}});
    // A machine without a printer: after the prompt the pages go into the PDF file the user names.
    const QString pdf = QDir(db.dir()).filePath(QStringLiteral("clients.pdf"));
    // The probe reports that no printer exists, so printing goes to a file.
    print::ScopedPrinterProbe noPrinter([] { return false; });
    // The queued name answers the save dialog that follows the prompt.
    dlg->pushFileName(pdf);
    auto w = openGuest();
    press(w.get(), 9);
    child<QPushButton>(w.get(), QStringLiteral("CmdPrint"))->click();
    QCOMPARE(dlg->shown().size(), 2);
    QCOMPARE(dlg->shown()[0].text, QStringLiteral("请检查打印机是否已经联接通电并装好打印纸"));
    QCOMPARE(dlg->shown()[1].kind, QStringLiteral("save"));
    QCOMPARE(dlg->shown()[1].title, QStringLiteral("没有打印机，打印到PDF文件"));
    QCOMPARE(dlg->shown()[1].filter, QStringLiteral("PDF文件(*.pdf)|*.pdf"));

    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Kestrova律师事务所 客户通讯录:\"")), qPrintable(text));
    for (const QString &s : {QStringLiteral("客户名称"), QStringLiteral("主要联系人"), QStringLiteral("甲公司"),
                             QStringLiteral("O'Brien"), QStringLiteral("0571-222"),
                             QStringLiteral("临江市第40建筑工程有限公司"),
                             QStringLiteral("临江市第一百二十八建筑安装工程有限责任公司"), QStringLiteral("打印时间: 2005-5-28 9:05:07")})
        QVERIFY2(text.contains(s), qPrintable(s));
}

void TstGuestWindow::arrangement()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    db.insertClient(QStringLiteral("临江港口集团有限公司"));
    auto w = openGuest();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto at = [&](const char *name) { return placeOf(w.get(), name); };
    // The same arrangement rules must hold at a large and a small window size.
    for (const QSize size : {QSize(1885, 985), QSize(1100, 700)}) {
        QCOMPARE(arrangementFault(w.get(), size), QString());
        // The left column top to bottom, the right column beside it, the remarks right of both.
        const char *left[] = {"TxtGuestName", "TxtAddress", "CboKind", "TxtTel", "TxtHttp"};
        const char *right[] = {"TxtEmail", "TxtFax", "TxtPostcode", "TxtFRDB", "TxtZYLXR", "CboFLGW"};
        for (size_t i = 1; i < std::size(left); ++i)
            QVERIFY(at(left[i]).top() > at(left[i - 1]).bottom());
        for (size_t i = 1; i < std::size(right); ++i)
            QVERIFY(at(right[i]).top() > at(right[i - 1]).bottom());
        // The name and email boxes share a row, their centres at most 2 pixels apart.
        QVERIFY(qAbs(at("TxtGuestName").center().y() - at("TxtEmail").center().y()) <= 2);
        QVERIFY(at("LblTxtGuestName").right() < at("TxtGuestName").left());
        QVERIFY(at("TxtGuestName").right() < at("LblTxtEmail").left());
        QVERIFY(at("TxtEmail").right() < at("TxtMemo").left());
        QCOMPARE(at("TxtMemo").top(), at("TxtEmail").top());
        QCOMPARE(at("TxtMemo").bottom(), at("CboFLGW").bottom());
        // The category box is narrower than the name, its two marks stacked beside it.
        QVERIFY(at("CboKind").width() < at("TxtGuestName").width());
        QVERIFY(at("ChkWTDL").left() > at("CboKind").right());
        // ChkAdviser sits below ChkWTDL, allowing them to overlap by up to 2 pixels.
        QVERIFY(at("ChkAdviser").top() > at("ChkWTDL").bottom() - 2);
        QVERIFY(at("ChkWTDL").right() <= at("TxtGuestName").right());
    }
}

void TstGuestWindow::noPrinterAndNoFilePrintsNothing()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const ThreeClients clients(db);
    print::ScopedPrinterProbe noPrinter([] { return false; });
    auto w = openGuest();
    press(w.get(), 9);
    child<QPushButton>(w.get(), QStringLiteral("CmdPrint"))->click(); // the file dialog is cancelled

    // The prompt and the save dialog are both shown, but with no file name queued the dialog gives
    // none.
    QCOMPARE(dlg->shown().size(), 2);
    QCOMPARE(dlg->shown()[0].text, QStringLiteral("请检查打印机是否已经联接通电并装好打印纸"));
    QCOMPARE(dlg->shown()[1].kind, QStringLiteral("save"));
    // No PDF file was written in the database folder.
    QCOMPARE(QDir(db.dir()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
}

LAWYER_TEST_MAIN(TstGuestWindow)
#include "tst_guestwindow.moc"
