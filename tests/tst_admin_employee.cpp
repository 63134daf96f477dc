/*
 * Drives the staff directory window FrmEmployee against a DbFixture database with scripted
 * dialogs, and checks its list, boxes, saves, refusals, search panel, layout and export. The
 * fixture already holds one administrator row, and Staff adds three more. Tests open the window
 * with openStaff and press numbered buttons with press: 2 steps one row on, 4 adds, 5 edits and 6
 * saves. 7 asks to delete, 8 undoes and 9 opens the search panel. Outcomes are read from the
 * window and also straight from the table with count. init fixes the clock and cleanup restores it
 * and closes every window.
 */
#include "admin/FrmEmployee.h"
#include "app/FrmMain.h"
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "common/GridExport.h"
#include "common/InputChecks.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/Screen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Table that insertRow and insertStaff seed; count spells the same table name inside its SQL.
const QString kTable = QStringLiteral("事务所名录");

// Loads before showing, so the grid and boxes are filled when a test first reads them.
std::unique_ptr<FrmEmployee> openStaff()
{
    auto w = std::make_unique<FrmEmployee>();
    w->Form_Load();
    w->show();
    return w;
}

// Adds a WHERE clause only when where is non-empty, and params bind to its ? placeholders in
// order.
int count(DbFixture &db, const QString &where = QString(), const QVariantList &params = {})
{
    return db.conn()
        .scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM 事务所名录") + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                             params))
        .toInt();
}

// The administrator of a new file, then three people; the last one holds only
// a name, as the asset window stores it.
struct Staff {
    // admin is 1, the administrator row an empty fixture already holds: requiredFields counts one
    // row before anything is saved, so a seeded table has four. The other ids come back from the
    // inserts and let tests check a row by 职员ID.
    qint64 admin = 1, zhou, xu, onlyName;
    explicit Staff(DbFixture &db)
    {
        // The passwords carry both quote kinds, and % and _, so saves and searches meet quoting
        // and LIKE wildcards.
        zhou = db.insertStaff(QStringLiteral("周明远"), QStringLiteral("pw'1\""),
                              {{"证件类型", "律师证"}, {"证件号码", "33010219800101"}, {"地址", "青石路1号"},
                               {"入所日期", "1999-03-01"}, {"性别", "男"}, {"Email", "zhou@example.com"},
                               {"备注", "合伙人"}});
        xu = db.insertStaff(QStringLiteral("许文涛"), QStringLiteral("50%_off"),
                            {{"证件类型", "护照"}, {"证件号码", "E1234"}, {"地址", "江滨路9号"}});
        // Inserted as a bare row with only a name, so its date, kind and every other field stay
        // empty.
        onlyName = db.insertRow(kTable, {{"姓名", "只有姓名"}});
    }
};

// Shows the staff member of that name by double-clicking its row.
void showMember(FrmEmployee *w, const QString &name)
{
    // The one-based grid row of the name is double-clicked, and the name box must then show that
    // member.
    const int row = gridColumn(grid(w), 1).indexOf(name) + 1;
    QVERIFY(row > 0);
    doubleClickRow(grid(w), row);
    QCOMPARE(line(w, "TxtWorker")->text(), name);
}

} // namespace

class TstAdminEmployee : public QObject {
    Q_OBJECT
private slots:
    // Every test starts at 2005-05-28 09:05:07.
    void init() { dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(9, 5, 7)); }); }
    // Posted deferred deletes are processed, so closed windows go before the next test builds its
    // fixture.
    void cleanup()
    {
        dates::resetClock();
        ui::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadShowsTheDirectory();
    void openedOnceFromTheMenu();
    void addAndSave_data();
    void addAndSave();
    void arrowKeysStartAtTheFirstEntry();
    void requiredFields_data();
    void requiredFields();
    void modifyReturnsToTheMember();
    void deleteIsRefused();
    void dateOfJoining_data();
    void dateOfJoining();
    void undoDropsWhatWasTyped();
    void arrangement();
    void refusedSaveStaysInEditing();
    void search_data();
    void search();
    void leavingASearchBoxEmptiesTheOthers();
    void exportWritesAToL();
    void failingLoadStopsWithItsMessage();
};

// ---------------------------------------------------------------- load

void TstAdminEmployee::loadShowsTheDirectory()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    // Two extra members, one with a NULL kind and one whose kind is already a fixed entry, show
    // how the kinds list treats both cases.
    db.insertStaff(QStringLiteral("Null 种类"), QStringLiteral("x"), {{"证件类型", QVariant()}});
    db.insertStaff(QStringLiteral("身份证者"), QStringLiteral("y"), {{"证件类型", "身份证"}});
    auto w = openStaff();

    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--事务所名录") + FirmCaptionSuffix());
    QVERIFY(dlg->shown().isEmpty());
    ui::TextGrid *g = grid(w.get());
    QCOMPARE(gridRow(g, 0), (QStringList{"职员ID", "姓名", "口令", "使用权限", "证件类型", "证件号码", "入所日期", "性别",
                                         "地址", "配偶或家庭电话", "电话", "Email", "备注"}));
    // 0: hidden.
    QCOMPARE(widthFault(g, {0, 0.14, 0.08, 0.08, 0.08, 0.12, 0.06, 0.06, 0.14, 0.08, 0.11, 0, 0}), QString());
    // Rows counts the header: six members plus the header make 7.
    QCOMPARE(g->Rows(), 7);
    // The password is plain text, in the grid and in its box.
    QCOMPARE(gridColumn(g, 2).mid(0, 3), (QStringList{"3927", "pw'1\"", "50%_off"}));
    QCOMPARE(line(w.get(), "TxtPassWord")->echoMode(), QLineEdit::Normal);
    QCOMPARE(line(w.get(), "TxtWorker")->text(), QStringLiteral("管理员"));
    QCOMPARE(line(w.get(), "TxtPassWord")->text(), QStringLiteral("3927"));
    QCOMPARE(combo(w.get(), "CboLimit")->currentText(), QStringLiteral("系统管理员"));
    for (const char *name : {"TxtWorker", "TxtPassWord", "CboLimit", "CboKind", "TxtNum", "TxtRSRQ", "CboSex",
                             "TxtAddress", "TxtWifeTel", "TxtTel", "TxtEmail", "TxtMemo"}) {
        QWidget *box = child<QWidget>(w.get(), QString::fromLatin1(name));
        QVERIFY2(boundinputs::isLocked(box), name);
        QCOMPARE(boundinputs::tag(box), QStringLiteral("1"));
    }
    // The search boxes carry tag 2, which sets them apart from the record boxes.
    for (const char *name : {"TxtWorkerF", "TxtPassWordF", "TxtAddressF", "TxtNumF"})
        QCOMPARE(boundinputs::tag(child<QWidget>(w.get(), QString::fromLatin1(name))), QStringLiteral("2"));
    QCOMPARE(w->ButtonMask(), RecordForm::MaskFirst());

    // The second permission ends in a tab character, and addAndSave shows it is stored with that
    // tab.
    QCOMPARE(comboItems(combo(w.get(), "CboLimit")), (QStringList{"系统管理员", "律师\t"}));
    QCOMPARE(comboItems(combo(w.get(), "CboSex")), (QStringList{"男", "女"}));
    // The stored kinds in the order entered, Null skipped, a designed one listed again.
    QCOMPARE(comboItems(combo(w.get(), "CboKind")), (QStringList{"身份证", "律师证", "律师证", "护照", "身份证"}));

    // A staff row's date shows in the short form.
    showMember(w.get(), QStringLiteral("周明远"));
    // 1999-03-01 shows as 1999-3-1.
    QCOMPARE(line(w.get(), "TxtRSRQ")->text(), QStringLiteral("1999-3-1"));
    QCOMPARE(child<QPlainTextEdit>(w.get(), QStringLiteral("TxtMemo"))->toPlainText(), QStringLiteral("合伙人"));
}

void TstAdminEmployee::openedOnceFromTheMenu()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    auto *main = new FrmMain;
    main->Form_Load();
    auto *entry = main->findChild<QAction *>(QStringLiteral("MenuEmployee"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("本所职员名录"));
    entry->trigger();
    auto *w = qobject_cast<FrmEmployee *>(ui::findWindow(QStringLiteral("FrmEmployee")));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // A second trigger brings back the same window instead of opening another.
    entry->trigger();
    QCOMPARE(ui::findWindow(QStringLiteral("FrmEmployee")), w);
    QCOMPARE(visibleWindows(QStringLiteral("FrmEmployee")), 1);
    ui::closeAllWindows();
    delete main;
}

// ---------------------------------------------------------------- add, modify, save

void TstAdminEmployee::addAndSave_data()
{
    // movesBeforeAdd presses of 2 choose the member shown before 添加. After saving, the window
    // returns to that member: 0 stays on 管理员 and 2 reach the third row.
    QTest::addColumn<int>("movesBeforeAdd");
    QTest::addColumn<QString>("shownAfterSave");
    QTest::newRow("from the first") << 0 << "管理员";
    QTest::newRow("from the third") << 2 << "许文涛";
}

void TstAdminEmployee::addAndSave()
{
    QFETCH(int, movesBeforeAdd);
    QFETCH(QString, shownAfterSave);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    QVERIFY(showActive(w.get()));
    for (int i = 0; i < movesBeforeAdd; ++i)
        press(w.get(), 2);

    press(w.get(), 4);
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QVERIFY(line(w.get(), "TxtWorker")->hasFocus());
    // With the clock at 2005-05-28, adding proposes a join date of 2001-8-1.
    QCOMPARE(line(w.get(), "TxtRSRQ")->text(), QStringLiteral("2001-8-1"));
    QCOMPARE(line(w.get(), "TxtPassWord")->text(), QString());
    QVERIFY(!boundinputs::isLocked(line(w.get(), "TxtWorker")));

    typeKeys(line(w.get(), "TxtWorker"), QStringLiteral("林 晓"));
    typeOver(line(w.get(), "TxtPassWord"), QStringLiteral("a'b\"c"));
    // Entry 1 is the permission ending in a tab.
    pickEntry(combo(w.get(), "CboLimit"), 1);
    typeOver(line(w.get(), "TxtAddress"), QStringLiteral("湖滨路3号"));
    press(w.get(), 6);

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    // The saved row holds the tab-suffixed permission, the padded date 2001-08-01 and a NULL kind,
    // since no kind was picked.
    QCOMPARE(count(db, "姓名 = ? AND 口令 = ? AND 使用权限 = ? AND 地址 = ? AND 入所日期 = '2001-08-01' AND 证件类型 IS NULL",
                   {QStringLiteral("林 晓"), QStringLiteral("a'b\"c"), QStringLiteral("律师\t"), QStringLiteral("湖滨路3号")}),
             1);
    QVERIFY(gridColumn(grid(w.get()), 1).contains(QStringLiteral("林 晓")));
    QCOMPARE(line(w.get(), "TxtWorker")->text(), shownAfterSave);
    QVERIFY(boundinputs::isLocked(line(w.get(), "TxtWorker")));
    QVERIFY(!w->IsAddingOrEditing());
}

// No entry of the three fixed lists is current until one is picked: the first
// Down arrow gives the first entry.
void TstAdminEmployee::arrowKeysStartAtTheFirstEntry()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    auto w = openStaff();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    // For each fixed list after 添加, one Down press must select the entry paired with it here.
    for (const auto &[name, first] : {std::pair{"CboLimit", "系统管理员"}, {"CboKind", "身份证"}, {"CboSex", "男"}}) {
        QComboBox *box = combo(w.get(), name);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentText(), QString::fromUtf8(first));
    }
}

void TstAdminEmployee::requiredFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("saved");
    // Both a name and a password are needed, and blank strings count as given.
    QTest::newRow("no name") << "" << "1" << false;
    QTest::newRow("no password") << "新人" << "" << false;
    QTest::newRow("neither") << "" << "" << false;
    QTest::newRow("blanks are a name and a password") << "  " << " " << true;
}

void TstAdminEmployee::requiredFields()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, saved);
    DbFixture db;
    ui::ScopedDialogs dlg;
    auto w = openStaff();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    typeOver(line(w.get(), "TxtWorker"), name);
    typeOver(line(w.get(), "TxtPassWord"), password);
    press(w.get(), 6);

    // The administrator is already stored, so a successful save makes two rows.
    QCOMPARE(count(db), saved ? 2 : 1);
    if (saved) {
        QVERIFY(dlg->shown().isEmpty());
        QCOMPARE(count(db, "姓名 = ? AND 口令 = ?", {name, password}), 1);
        return;
    }
    // A refusal shows one message naming both required fields and puts focus back on the name. The
    // typed password is kept.
    QCOMPARE(dlg->texts(), QStringList{"事务所名录名称和登录口令为必填项！"});
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QVERIFY(line(w.get(), "TxtWorker")->hasFocus());
    QCOMPARE(line(w.get(), "TxtPassWord")->text(), password);
}

void TstAdminEmployee::modifyReturnsToTheMember()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    QVERIFY(showActive(w.get()));
    press(w.get(), 2);
    press(w.get(), 2); // 许文涛
    press(w.get(), 5);
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    typeOver(line(w.get(), "TxtTel"), QStringLiteral("0571-1"));
    press(w.get(), 6);

    QVERIFY(dlg->shown().isEmpty());
    // Checked by id: the phone changed, and the password with % and _ came through untouched.
    QCOMPARE(count(db, "职员ID = ? AND 电话 = '0571-1' AND 口令 = '50%_off'", {staff.xu}), 1);
    QCOMPARE(count(db), 4);
    QCOMPARE(line(w.get(), "TxtWorker")->text(), QStringLiteral("许文涛"));
    // The third of four rows is shown, so the mask is MaskBetween.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskBetween());
}

void TstAdminEmployee::deleteIsRefused()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    press(w.get(), 2);
    const QString before = w->ButtonMask();
    // Delete is refused outright with an OK-only message. No row goes, and the shown member and
    // the buttons stay as they were.
    press(w.get(), 7);
    QCOMPARE(dlg->texts(), QStringList{"事务所名录记录不能删除！如果删空，无法登录系统!"});
    QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::Ok);
    QCOMPARE(count(db), 4);
    QCOMPARE(line(w.get(), "TxtWorker")->text(), QStringLiteral("周明远"));
    QCOMPARE(w->ButtonMask(), before);
}

// ---------------------------------------------------------------- checks

void TstAdminEmployee::dateOfJoining_data()
{
    QTest::addColumn<int>("startButton"); // 0: browsing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // Unlike the book date, the join date is required, so an empty or blank entry is refused when
    // adding. Impossible dates and words are refused too.
    QTest::newRow("adding, a date") << 4 << "2003-2-28" << false;
    QTest::newRow("adding, empty") << 4 << "" << true;
    QTest::newRow("adding, blanks") << 4 << "  " << true;
    QTest::newRow("editing, no date") << 5 << "2003-2-30" << true;
    QTest::newRow("editing, words") << 5 << "去年" << true;
    // The name-only row has no date; its locked box lets the focus go.
    QTest::newRow("browsing a row without a date") << 0 << "" << false;
}

void TstAdminEmployee::dateOfJoining()
{
    QFETCH(int, startButton);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    QVERIFY(showActive(w.get()));
    // Starts from the name-only row, so the date box begins empty.
    showMember(w.get(), QStringLiteral("只有姓名"));
    QLineEdit *date = line(w.get(), "TxtRSRQ");
    if (startButton) {
        // Focus, select-all and Delete empty the box, then typeKeys enters the row's text.
        press(w.get(), startButton);
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        typeKeys(date, typed);
    } else {
        date->setFocus();
    }
    // Tab leaves the box and runs the check. A refusal shows DateHint1985 and keeps the focus; the
    // text stays as typed either way.
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(dlg->texts(), refused ? QStringList{DateHint1985()} : QStringList());
    QCOMPARE(DateHint1985(), QStringLiteral("请输入\u30001985-05-28\u3000格式的日期"));
    QCOMPARE(date->hasFocus(), refused);
    QCOMPARE(date->text(), typed);
    if (!startButton)
        return;
    // 撤消, clicked while the box holds what its check refuses, still leaves the record.
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdButton8"), Qt::LeftButton);
    QCOMPARE(dlg->texts().size(), refused ? 1 : 0);
    QVERIFY(!w->IsAddingOrEditing());
    // The record is left as stored: four rows, with the name-only row's date still NULL and its
    // box locked and empty.
    QCOMPARE(date->text(), QString());
    QVERIFY(boundinputs::isLocked(date));
    QCOMPARE(count(db), 4);
    QCOMPARE(count(db, "姓名 = ? AND 入所日期 IS NULL", {QStringLiteral("只有姓名")}), 1);
}

void TstAdminEmployee::undoDropsWhatWasTyped()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    QVERIFY(showActive(w.get()));
    press(w.get(), 2); // 周明远
    // Adding while on the second row and then undoing returns to that row and stores nothing.
    press(w.get(), 4);
    typeOver(line(w.get(), "TxtWorker"), QStringLiteral("不要的人"));
    typeOver(line(w.get(), "TxtPassWord"), QStringLiteral("1"));
    press(w.get(), 8);
    QCOMPARE(count(db), 4);
    QCOMPARE(line(w.get(), "TxtWorker")->text(), QStringLiteral("周明远"));
    QCOMPARE(w->ButtonMask(), RecordForm::MaskBetween());

    // Editing and then undoing brings back the stored address and locks the box again.
    press(w.get(), 5);
    typeOver(line(w.get(), "TxtAddress"), QStringLiteral("改了"));
    press(w.get(), 8);
    QCOMPARE(count(db, "地址 = '青石路1号'"), 1);
    QCOMPARE(line(w.get(), "TxtAddress")->text(), QStringLiteral("青石路1号"));
    QVERIFY(boundinputs::isLocked(line(w.get(), "TxtAddress")));
    QVERIFY(dlg->shown().isEmpty());
}

void TstAdminEmployee::arrangement()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto at = [&](const char *name) { return placeOf(w.get(), name); };
    // A large and a small window size must each give the same arrangement.
    for (const QSize size : {QSize(1885, 985), QSize(1100, 700)}) {
        QCOMPARE(arrangementFault(w.get(), size), QString());
        // Three columns of caption and box, top to bottom; the remarks directly right of Email.
        const char *columns[3][4] = {{"TxtWorker", "TxtAddress", "CboKind", "TxtNum"},
                                     {"TxtPassWord", "TxtTel", "CboSex", nullptr},
                                     {"CboLimit", "TxtWifeTel", "TxtRSRQ", "TxtEmail"}};
        // Consecutive boxes in a column stack without overlapping and share a left edge.
        for (const auto &column : columns)
            for (int r = 1; r < 4 && column[r]; ++r) {
                QVERIFY(at(column[r - 1]).bottom() < at(column[r]).top());
                QCOMPARE(at(column[r - 1]).left(), at(column[r]).left());
            }
        // The columns run left to right: name, password, permission.
        QVERIFY(at("TxtWorker").right() < at("TxtPassWord").left());
        QVERIFY(at("TxtPassWord").right() < at("CboLimit").left());
        // The memo fills the space to the right of Email and reaches from the top row down to
        // Email's bottom.
        QCOMPARE(fillsRightOf(w.get(), "TxtEmail", "TxtMemo"), QString());
        QVERIFY(at("TxtMemo").top() <= at("TxtWorker").top());
        QVERIFY(at("TxtMemo").bottom() >= at("TxtEmail").bottom());
    }
}

void TstAdminEmployee::refusedSaveStaysInEditing()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    QVERIFY(showActive(w.get()));
    press(w.get(), 2);
    press(w.get(), 5);
    typeOver(line(w.get(), "TxtAddress"), QStringLiteral("新地址"));
    // This trigger aborts every UPDATE on the table, so the save reaches the database and fails
    // there.
    db.conn().execute(db::SqlQuery(
        "CREATE TRIGGER refuse BEFORE UPDATE ON 事务所名录 BEGIN SELECT RAISE(ABORT, '拒绝保存'); END"));
    press(w.get(), 6);

    QCOMPARE(dlg->shown().size(), 1);
    // Our number, a blank, the engine's description.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ .*拒绝保存")).match(dlg->lastText()).hasMatch(),
             qPrintable(dlg->lastText()));
    // Nothing was stored. The window stays in editing with the typed address in an unlocked box.
    QCOMPARE(count(db, "地址 = '新地址'"), 0);
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QCOMPARE(line(w.get(), "TxtAddress")->text(), QStringLiteral("新地址"));
    QVERIFY(!boundinputs::isLocked(line(w.get(), "TxtAddress")));

    // 撤消 still works: what is stored shows again.
    press(w.get(), 8);
    // Undo shows the stored address again and raises no further message.
    QCOMPARE(line(w.get(), "TxtAddress")->text(), QStringLiteral("青石路1号"));
    QVERIFY(!w->IsAddingOrEditing());
    QCOMPARE(dlg->shown().size(), 1);
}

// ---------------------------------------------------------------- search and export

void TstAdminEmployee::search_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // Each row fills one search box. Password searches match quotes literally, and treat % as any
    // run and _ as any one character. The address fragment matches both seeded addresses.
    QTest::newRow("name") << "TxtWorkerF" << "明" << QStringList{"周明远"};
    QTest::newRow("password with quotes") << "TxtPassWordF" << "'1\"" << QStringList{"周明远"};
    QTest::newRow("password, % is a wildcard") << "TxtPassWordF" << "5%f" << QStringList{"许文涛"};
    QTest::newRow("password, _ is a wildcard") << "TxtPassWordF" << "39_7" << QStringList{"管理员"};
    QTest::newRow("address") << "TxtAddressF" << "路" << QStringList{"周明远", "许文涛"};
    QTest::newRow("document number") << "TxtNumF" << "E12" << QStringList{"许文涛"};
    QTest::newRow("no hits") << "TxtWorkerF" << "无此人" << QStringList{};
}

void TstAdminEmployee::search()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    QVERIFY(child<QGroupBox>(w.get(), QStringLiteral("FraFind"))->isVisible());
    // Only the row's box is filled before CmdSQL runs the search.
    typeOver(line(w.get(), box), text);
    QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdSQL")), Qt::LeftButton);

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(gridColumn(grid(w.get()), 1), found);
    // After a search the search panel hides and the button panel returns, and the mask follows the
    // number of hits.
    QVERIFY(!child<QGroupBox>(w.get(), QStringLiteral("FraFind"))->isVisible());
    QVERIFY(child<QGroupBox>(w.get(), QStringLiteral("FraButton"))->isVisible());
    const QString mask = found.isEmpty() ? RecordForm::MaskNone()
                         : found.size() == 1 ? RecordForm::MaskOne()
                                             : RecordForm::MaskFirst();
    QCOMPARE(w->ButtonMask(), mask);
}

void TstAdminEmployee::leavingASearchBoxEmptiesTheOthers()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    QLineEdit *name = line(w.get(), "TxtWorkerF");
    QLineEdit *password = line(w.get(), "TxtPassWordF");
    QLineEdit *address = line(w.get(), "TxtAddressF");
    QLineEdit *number = line(w.get(), "TxtNumF");
    typeOver(address, QStringLiteral("路"));
    typeOver(number, QStringLiteral("E"));
    // Leaving a box empties the other three. By the time the name is typed the address is gone.
    // The number, typed just before the name, lasts until the name box is left.
    typeOver(name, QStringLiteral("周"));
    QCOMPARE(address->text(), QString());
    QCOMPARE(number->text(), QStringLiteral("E"));
    // Through the empty password box to the button: the name goes too.
    QTest::keyClick(name, Qt::Key_Tab);
    QVERIFY(password->hasFocus());
    QCOMPARE(number->text(), QString());
    QCOMPARE(name->text(), QStringLiteral("周"));
    QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdSQL")), Qt::LeftButton);
    QCOMPARE(name->text(), QString());
    // Every box ends empty, so all four members are listed: Rows is 5 with the header.
    QCOMPARE(grid(w.get())->Rows(), 5);
    QVERIFY(dlg->shown().isEmpty());
}

void TstAdminEmployee::exportWritesAToL()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Staff staff(db);
    auto w = openStaff();
    // Columns A to L hold twelve fields starting at 姓名, so 职员ID is left out. Row 2 is the
    // administrator and row 3 the first seeded member; K holds Email, L holds 备注, and there is no
    // column M.
    const QMap<QString, QString> cells = exportedCells(w.get(), db.dir());

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(cells.value("A1"), QStringLiteral("姓名"));
    QCOMPARE(cells.value("B1"), QStringLiteral("口令"));
    QCOMPARE(cells.value("L1"), QStringLiteral("备注"));
    QCOMPARE(cells.value("B3"), QStringLiteral("pw'1\""));
    QCOMPARE(cells.value("K3"), QStringLiteral("zhou@example.com"));
    QCOMPARE(cells.value("L3"), QStringLiteral("合伙人"));
    QVERIFY(!cells.contains("M1"));
}

// ---------------------------------------------------------------- failures

void TstAdminEmployee::failingLoadStopsWithItsMessage()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    // Dropping the table makes every query on it fail.
    db.conn().execute(db::SqlQuery("DROP TABLE 事务所名录"));
    auto w = openStaff();
    // The list step is passed over; the kinds list fails, says so, and the
    // caption is not extended.
    QCOMPARE(dlg->shown().size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ \\S")).match(dlg->lastText()).hasMatch(), qPrintable(dlg->lastText()));
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--事务所名录"));
    // No rows loaded, so the mask is MaskNone.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskNone());
    // Still usable: 添加 and 撤消 answer.
    press(w.get(), 4);
    press(w.get(), 8);
    // Adding and then undoing on the broken table leaves the mask at MaskNone, with no crash along
    // the way.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskNone());
}

LAWYER_TEST_MAIN(TstAdminEmployee)
#include "tst_admin_employee.moc"
