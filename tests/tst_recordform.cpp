/*
 * Exercises the shared record window through TestRecordWindow (Win) over a DbFixture holding the
 * 公务记事 table: button enabling, locking of bound boxes, undo, delete, search, sort and locate,
 * binding by column name, display formats, very long lists and the wait cursor. Each test builds
 * its own DbFixture and ScopedDialogs on the stack, inserts rows, then opens the window with
 * openWindow, which runs Form_Load before show. Buttons are driven by press(window, index): here 0
 * |<<, 1 <<, 2 >>, 3 >>|, 4 添加, 5 修改, 6 save, 7 delete, 8 undo, 9 search, 10 exit. ButtonMask()
 * gives one 't' or 'f' per index, and an answer to a question must be queued before the press that
 * asks it.
 */
#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/GridExport.h"
#include "platform/DesktopOpen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestRecordWindow.h"
#include "tests/support/WindowProbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>

using Win = TestRecordWindow;

// Each private slot is one QtTest case; a slot ending in _data fills the rows for the slot of the
// same name, which runs once per row.
class TstRecordForm : public QObject {
    Q_OBJECT
private slots:
    void masks_data();
    void masks();
    void lockColoursAndExtras();
    void lockedComboKeepsItsEntry();
    void undoShowsStoredRecord_data();
    void undoShowsStoredRecord();
    void movingNeverWrites_data();
    void movingNeverWrites();
    void modifyStartsFromStoredRecord();
    void locateIgnoredWhileEditing_data();
    void locateIgnoredWhileEditing();
    void declinedAddSaveRebindsInputs();
    void modifyAndDeleteNeedACurrentRecord_data();
    void modifyAndDeleteNeedACurrentRecord();
    void deleteStep_data();
    void deleteStep();
    void saveInKeyOrderTakesItsOneRow_data();
    void saveInKeyOrderTakesItsOneRow();
    void staleBookmarkIgnored_data();
    void staleBookmarkIgnored();
    void afterASearchTheEditedRecordComesBack_data();
    void afterASearchTheEditedRecordComesBack();
    void sortAlternatesAndLocateFindsSortedRow();
    void sortPutsLatinBeforeChinese();
    void keysInTheListOnlyMoveIt();
    void searchFrameSwapsAndCloses();
    void partsFollowWindowSize();
    void oneConditionSearch_data();
    void oneConditionSearch();
    void searchQueryThatFails_data();
    void searchQueryThatFails();
    void captionCarriesFirm();
    void listQueryThatCannotOpen_data();
    void listQueryThatCannotOpen();
    void boxesFollowTheirColumnByName();
    void listColumnsFollowTheirNames();
    void boundFormatsShowAndSaveBack();
    void boundSaveRefusesBadAmount();
    void boundAddStoresTypedValues();
    void exitClosesList();
    void listBeyond32767Rows();
    void waitCursorWhileBusy();
};

namespace {

// Inserts one 公务记事 row with extra columns from more; the title is inserted after them, so it
// replaces any 公务标题 in more. The returned value is what insertRow gives back, which
// afterASearchTheEditedRecordComesBack compares with TxtID as the record's key.
qint64 addItem(DbFixture &db, const QString &title, const QVariantMap &more = {})
{
    QVariantMap v = more;
    v.insert(QStringLiteral("公务标题"), title);
    return db.insertRow(QStringLiteral("公务记事"), v);
}

// Rows are numbered from 1, so on a fresh fixture 事项i sits at list position i with 地点i; tests that
// call storedTitle(db, 2) rely on that. With n of zero nothing is inserted.
void addItems(DbFixture &db, int n)
{
    for (int i = 1; i <= n; ++i)
        addItem(db, QStringLiteral("事项%1").arg(i), {{QStringLiteral("地点"), QStringLiteral("地点%1").arg(i)}});
}

// Form_Load runs before show, so the list is read and its first record is already in the boxes by
// the time the window appears; the caller owns the window and it closes when the pointer goes.
std::unique_ptr<Win> openWindow(const TestRecordOptions &o = TestRecordOptions())
{
    auto w = std::make_unique<Win>(o);
    w->Form_Load();
    w->show();
    return w;
}

// Reads the title back from the database rather than from the window, so a check on it shows what
// a save actually wrote.
QString storedTitle(DbFixture &db, qint64 id)
{
    return db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT 公务标题 FROM 公务记事 WHERE 记事ID = ?"), {id})).toString();
}

int itemCount(DbFixture &db)
{
    return db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM 公务记事"))).toInt();
}

// emptyAdd picks between the two ways of adding described under addingModes.
TestRecordOptions adding(bool emptyAdd)
{
    TestRecordOptions o;
    o.emptyAdd = emptyAdd;
    return o;
}

// A test that runs once for each way the windows add: the record's boxes
// emptied and a question before the save, or an empty record and none.
void addingModes()
{
    // Shared by several _data slots, so those tests run once per adding mode without repeating the
    // rows.
    QTest::addColumn<bool>("emptyAdd");
    QTest::newRow("boxes emptied, save asked") << false;
    QTest::newRow("empty record, no question") << true;
}

} // namespace

// ---------------------------------------------------------------- button masks

void TstRecordForm::masks_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("panel4");

    // Eleven characters, one per button index; with no record only 添加 (4) and exit (10) are
    // enabled, and status panel 4 stays empty.
    QTest::newRow("no record") << 0 << QList<int>{} << "fffftffffft" << "";
    // One record: the four move buttons are off, since there is nowhere to move.
    QTest::newRow("one record") << 1 << QList<int>{} << "ffffttftfft" << "浏览";
    QTest::newRow("three, first") << 3 << QList<int>{} << "ffttttftftt" << "浏览";
    // After one >> (index 2) from the first of three, all four move buttons are on.
    QTest::newRow("three, >>") << 3 << QList<int>{2} << "ttttttftftt" << "浏览";
    QTest::newRow("three, >>|") << 3 << QList<int>{3} << "ttffttftftt" << "浏览";
    // A disabled button does nothing, so >> past the end stays on the last record.
    QTest::newRow("three, >>| >>") << 3 << QList<int>{3, 2} << "ttffttftftt" << "浏览";
    QTest::newRow("three, >>| |<<") << 3 << QList<int>{3, 0} << "ffttttftftt" << "浏览";
    QTest::newRow("three, >>| <<") << 3 << QList<int>{3, 1} << "ttttttftftt" << "浏览";
    // While editing, the eleven buttons turn over to 'f' except save (6) and undo (8), and panel 4
    // keeps 浏览.
    QTest::newRow("editing") << 3 << QList<int>{2, 5} << "fffffftftff" << "浏览";
    // 添加 gives the same mask as editing but panel 4 switches to 添加, also on an empty list.
    QTest::newRow("adding") << 3 << QList<int>{4} << "fffffftftff" << "添加";
    QTest::newRow("adding to an empty list") << 0 << QList<int>{4} << "fffffftftff" << "添加";
    QTest::newRow("editing, undone") << 3 << QList<int>{2, 5, 8} << "ttttttftftt" << "浏览";
}

// The clicks are pressed in order before the mask and panel 4 are read; any dialog shown along the
// way fails the case.
void TstRecordForm::masks()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, clicks);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, rows);
    auto w = openWindow();
    for (int c : clicks)
        press(w.get(), c);
    QTEST(w->ButtonMask(), "mask");
    QTEST(w->StatusPanelText(4), "panel4");
    QVERIFY(dlg->shown().isEmpty());
}

// ---------------------------------------------------------------- locking

void TstRecordForm::lockColoursAndExtras()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 2);
    auto w = openWindow();
    // The base colour a locked bound box carries; unlocking sets it to white and undo sets the
    // cyan back.
    const QColor cyan(220, 255, 253);
    const QList<QWidget *> inputs{w->TxtTitle, w->TxtDate, w->TxtIncome, w->CboPlace, w->CboCBR, w->TxtMemo, w->TxtID};
    for (QWidget *box : inputs) {
        QCOMPARE(box->palette().color(QPalette::Base), cyan);
        // The object name in the message tells which of the seven boxes failed.
        QVERIFY2(boundinputs::isLocked(box), qPrintable(box->objectName()));
    }
    QVERIFY(w->TxtTitle->isReadOnly());
    QVERIFY(w->TxtMemo->isReadOnly());
    QVERIFY(w->CboPlace->lineEdit()->isReadOnly());
    // The check box is locked by disabling it, as it has no read-only state.
    QVERIFY(!w->ChkDone->isEnabled());
    // Search boxes carry no tag "1" and stay as they are.
    QVERIFY(!w->TxtTitleF->isReadOnly());

    // 修改 unlocks every bound box at once.
    press(w.get(), 5);
    for (QWidget *box : inputs) {
        QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
        QVERIFY(!boundinputs::isLocked(box));
    }
    QVERIFY(!w->TxtTitle->isReadOnly());
    QVERIFY(!w->CboPlace->lineEdit()->isReadOnly());
    QVERIFY(w->ChkDone->isEnabled());

    // Undo (8) locks the boxes again, so the read-only state follows the browse mode.
    press(w.get(), 8);
    QCOMPARE(w->TxtTitle->palette().color(QPalette::Base), cyan);
    QVERIFY(w->TxtTitle->isReadOnly());
    QVERIFY(!w->ChkDone->isEnabled());
}

void TstRecordForm::lockedComboKeepsItsEntry()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItem(db, QStringLiteral("开庭"), {{QStringLiteral("地点"), QStringLiteral("本所")}});
    auto w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->CboPlace->setFocus();
    QCOMPARE(w->CboPlace->currentText(), QStringLiteral("本所"));
    // Down and a typed letter are both ignored by the locked combo: its shown entry stays 本所.
    QTest::keyClick(w->CboPlace, Qt::Key_Down);
    QTest::keyClicks(w->CboPlace, QStringLiteral("x"));
    QCOMPARE(w->CboPlace->currentText(), QStringLiteral("本所"));

    press(w.get(), 5); // unlocked, the same keys change it
    w->CboPlace->setFocus();
    QTest::keyClick(w->CboPlace, Qt::Key_Down);
    // Unlocked, Down moves to the next item of the combo's list, which here is 法院.
    QCOMPARE(w->CboPlace->currentText(), QStringLiteral("法院"));
}

// ---------------------------------------------------------------- undo and implicit writes

void TstRecordForm::undoShowsStoredRecord_data()
{
    addingModes();
}

void TstRecordForm::undoShowsStoredRecord()
{
    QFETCH(bool, emptyAdd);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    auto w = openWindow(adding(emptyAdd));
    press(w.get(), 2);
    press(w.get(), 5);
    // The bookmark saved by 修改 is the record's list position, 2 after one >>.
    QCOMPARE(w->varSavedBookmark().toInt(), 2);
    w->TxtTitle->setText(QStringLiteral("改过的标题"));
    w->ChkDone->setChecked(true);
    // InputsChanged reports the typed title and the ticked box before undo discards them.
    QVERIFY(w->InputsChanged());
    press(w.get(), 8);

    // Undo returns to the bookmarked position and shows the stored values, not the typed ones.
    QCOMPARE(w->rsList()->AbsolutePosition(), 2);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项2"));
    QVERIFY(!w->ChkDone->isChecked());
    QCOMPARE(w->ButtonMask(), QStringLiteral("ttttttftftt"));
    QVERIFY(w->TxtTitle->isReadOnly());
    QCOMPARE(storedTitle(db, 2), QStringLiteral("事项2"));
    // A sum of zero shows the ticked 完成 reached no row.
    QCOMPARE(db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT SUM(完成) FROM 公务记事"))).toInt(), 0);
}

void TstRecordForm::movingNeverWrites_data()
{
    addingModes();
}

void TstRecordForm::movingNeverWrites()
{
    QFETCH(bool, emptyAdd);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    auto w = openWindow(adding(emptyAdd));
    // A check that rewrites bound boxes while the record is locked only changes what is shown.
    w->TxtTitle->setText(QStringLiteral("检查改写"));
    w->TxtIncome->setText(QStringLiteral("0"));
    w->CboPlace->setEditText(QStringLiteral("别处"));
    press(w.get(), 2);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项2"));
    press(w.get(), 0);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项1"));
    // Moving back to record 1 shows its stored values again, replacing the rewritten place.
    QCOMPARE(w->CboPlace->currentText(), QStringLiteral("地点1"));
    press(w.get(), 3);
    QCOMPARE(storedTitle(db, 1), QStringLiteral("事项1"));
    // Counting non-null 收入 proves the "0" typed into TxtIncome was never written.
    QCOMPARE(db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM 公务记事 WHERE 收入 IS NOT NULL"))).toInt(), 0);
    QCOMPARE(db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT 地点 FROM 公务记事 WHERE 记事ID = 1"))).toString(),
             QStringLiteral("地点1"));
    QVERIFY(dlg->shown().isEmpty());
}

void TstRecordForm::modifyStartsFromStoredRecord()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    auto w = openWindow();
    press(w.get(), 2);
    // Checks rewrote what the locked boxes show.
    w->TxtTitle->setText(QStringLiteral("检查改写"));
    w->CboPlace->setEditText(QStringLiteral("别处"));
    press(w.get(), 5);
    // 修改 reloads the boxes from the stored record, so the rewritten text is gone.
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项2"));
    QCOMPARE(w->CboPlace->currentText(), QStringLiteral("地点2"));
    QVERIFY(!w->TxtTitle->isReadOnly());
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    // Saving with a queued Yes writes back the stored values, leaving the row as it was.
    QCOMPARE(storedTitle(db, 2), QStringLiteral("事项2"));
    QCOMPARE(db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT 地点 FROM 公务记事 WHERE 记事ID = 2"))).toString(),
             QStringLiteral("地点2"));
}

void TstRecordForm::locateIgnoredWhileEditing_data()
{
    QTest::addColumn<int>("editButton");
    // Both editing buttons must block locating from the grid.
    QTest::newRow("修改") << 5;
    QTest::newRow("添加") << 4;
}

void TstRecordForm::locateIgnoredWhileEditing()
{
    QFETCH(int, editButton);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    auto w = openWindow(adding(true));
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    press(w.get(), editButton);
    w->TxtTitle->setText(QStringLiteral("正在输入"));
    // A double-click on a grid row during editing must leave the typed title in place.
    doubleClickRow(w->grid(), 3);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("正在输入"));
    QCOMPARE(w->ButtonMask(), QStringLiteral("fffffftftff"));
    press(w.get(), 8);
    // After undo the count stays 3 and record 1 keeps its title, so neither the edit nor the
    // locate wrote anything.
    QCOMPARE(itemCount(db), 3);
    QCOMPARE(storedTitle(db, 1), QStringLiteral("事项1"));

    // Browsing again, the double-click shows the row's record.
    doubleClickRow(w->grid(), 3);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项3"));
}

void TstRecordForm::declinedAddSaveRebindsInputs()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 2);
    auto w = openWindow();
    press(w.get(), 4);
    // 添加 unbinds the inputs and empties them before anything is typed.
    QVERIFY(!w->InputsBound());
    QCOMPARE(w->TxtTitle->text(), QString());
    w->TxtTitle->setText(QStringLiteral("新事项"));
    dlg->pushAnswer(ui::Answer::No);
    press(w.get(), 6);
    // The answer No to the save question rejects the typed add.
    QCOMPARE(dlg->lastText(), QStringLiteral("确定要保存吗？"));
    // The inputs show the record on display again, locked.
    QVERIFY(w->InputsBound());
    // Back on record 1, bound and locked, showing its stored title.
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项1"));
    QVERIFY(w->TxtTitle->isReadOnly());

    // A later edit of that record saves what it shows, never the typed add.
    press(w.get(), 5);
    // strEditMode tells 修改 apart from 添加; after the declined add it must read edit.
    QCOMPARE(w->strEditMode, QStringLiteral("edit"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QCOMPARE(storedTitle(db, 1), QStringLiteral("事项1"));
    QCOMPARE(itemCount(db), 2);
    // No row with the declined add's title exists, so nothing of it survived rebinding.
    QCOMPARE(db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM 公务记事 WHERE 公务标题 = '新事项'"))).toInt(), 0);
}

void TstRecordForm::modifyAndDeleteNeedACurrentRecord_data()
{
    addingModes();
}

void TstRecordForm::modifyAndDeleteNeedACurrentRecord()
{
    QFETCH(bool, emptyAdd);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    auto w = openWindow(adding(emptyAdd));
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // A row whose key the list no longer has: the double-click walks past the end.
    w->grid()->setTextMatrix(2, 2, QStringLiteral("999"));
    doubleClickRow(w->grid(), 2);
    QVERIFY(w->rsList()->EOF_());
    const QString before = w->ButtonMask();
    // Index 5 in the mask is 修改, still marked enabled although no record is current.
    QCOMPARE(before.mid(5, 1), QStringLiteral("t"));

    press(w.get(), 5);
    // With no current record 修改 does nothing: the mask, lock, edit mode and bookmark stay as they
    // were.
    QCOMPARE(w->ButtonMask(), before);
    QVERIFY(w->TxtTitle->isReadOnly());
    QVERIFY(w->strEditMode.isEmpty());
    QVERIFY(!w->varSavedBookmark().isValid() || w->varSavedBookmark().toString().isEmpty());

    dlg->pushAnswer(ui::Answer::Yes);
    // The queued Yes is never asked for: delete on no record shows no question and removes
    // nothing.
    press(w.get(), 7);
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(itemCount(db), 3);

    // On a record again, both act as before.
    doubleClickRow(w->grid(), 3);
    // Once a row is located again, 修改 enters editing as usual.
    press(w.get(), 5);
    QCOMPARE(w->ButtonMask(), QStringLiteral("fffffftftff"));
}

void TstRecordForm::deleteStep_data()
{
    QTest::addColumn<bool>("yes");
    // readAnyway sets readListEvenIfKept on the window's options.
    QTest::addColumn<bool>("readAnyway"); // the list is read again whether or not the row went
    QTest::addColumn<bool>("refused"); // the database refuses the delete
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("messages");
    // Declined: only the question was shown, all three rows remain, and the list stays on record
    // 2.
    QTest::newRow("no") << false << false << false << 3 << 3 << 2 << 1;
    // Accepted: the row is deleted, the list is read again and stands on the first record.
    QTest::newRow("yes") << true << false << false << 2 << 2 << 1 << 1;
    QTest::newRow("yes, read again either way") << true << true << false << 2 << 2 << 1 << 1;
    // A refused delete keeps the list where it was, unless it is read again either way.
    QTest::newRow("refused") << true << false << true << 3 << 3 << 2 << 2;
    // Reading the list again after a refused delete moves back to the first record although
    // nothing was removed.
    QTest::newRow("refused, read again either way") << true << true << true << 3 << 3 << 1 << 2;
}

void TstRecordForm::deleteStep()
{
    QFETCH(bool, yes);
    QFETCH(bool, readAnyway);
    QFETCH(bool, refused);
    QFETCH(int, left);
    QFETCH(int, listed);
    QFETCH(int, position);
    QFETCH(int, messages);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    if (refused)
        db.conn().execute(db::SqlQuery(QStringLiteral(
            "CREATE TRIGGER keep BEFORE DELETE ON 公务记事 BEGIN SELECT RAISE(ABORT, '不许删除'); END")));
    TestRecordOptions o;
    o.readListEvenIfKept = readAnyway;
    auto w = openWindow(o);
    press(w.get(), 2);
    const QString title = w->TxtTitle->text();
    dlg->pushAnswer(yes ? ui::Answer::Yes : ui::Answer::No);
    press(w.get(), 7);

    QCOMPARE(dlg->shown().size(), messages);
    QCOMPARE(itemCount(db), left);
    QCOMPARE(w->rsList()->RecordCount(), listed);
    QCOMPARE(w->rsList()->AbsolutePosition(), position);
    // The shown title is unchanged exactly when the list stayed on record 2.
    QCOMPARE(w->TxtTitle->text() == title, position == 2);
    // The expected mask follows the position: the first-record mask at 1, the in-between mask at
    // 2.
    QCOMPARE(w->ButtonMask(), position == 1 ? RecordForm::MaskFirst() : RecordForm::MaskBetween());
}

void TstRecordForm::saveInKeyOrderTakesItsOneRow_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("a box changed") << true;
    QTest::newRow("nothing changed") << false;
}

// A list read in key order takes back the one row its save wrote, or keeps
// the row a save with nothing changed left as it was, and reads no more: the
// list holds the very rows it held, as a fresh read gives them.
void TstRecordForm::saveInKeyOrderTakesItsOneRow()
{
    QFETCH(bool, typed);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    TestRecordOptions o;
    // listInKeyOrder makes the window read its list in key order.
    o.listInKeyOrder = true;
    auto w = openWindow(o);
    // Held here, the rows read stay apart from any read after them.
    const auto rows = w->rsList()->rowBlock();
    press(w.get(), 2);
    press(w.get(), 5);
    if (typed)
        typeOver(w->TxtTitle, QStringLiteral("改过"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    // If the save did not finish, the last dialog text explains why.
    QVERIFY2(!w->IsAddingOrEditing(), qPrintable(dlg->lastText()));
    // The row block held before the save must equal the one after, so the save took back only its
    // own row and read nothing else.
    QCOMPARE(w->rsList()->rowBlock(), rows);
    QCOMPARE(w->TxtTitle->text(), typed ? QStringLiteral("改过") : QStringLiteral("事项2"));
    auto fresh = openWindow(o);
    // A freshly opened window shows the same titles, confirming that the list held after the save
    // matches a new read.
    QCOMPARE(gridColumn(w->grid(), 1), gridColumn(fresh->grid(), 1));
}

void TstRecordForm::staleBookmarkIgnored_data()
{
    addingModes();
}

void TstRecordForm::staleBookmarkIgnored()
{
    QFETCH(bool, emptyAdd);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 4);
    auto w = openWindow(adding(emptyAdd));
    press(w.get(), 3);
    press(w.get(), 5);
    // After >>| on four records the saved bookmark is position 4.
    QCOMPARE(w->varSavedBookmark().toInt(), 4);
    w->TxtTitle->setText(QStringLiteral("改"));
    // Another window removes rows meanwhile.
    db.conn().execute(db::SqlQuery(QStringLiteral("DELETE FROM 公务记事 WHERE 记事ID IN (3, 4)")));
    press(w.get(), 8);
    // Undo reads the list again, finds two rows and, the bookmark being stale, falls back to the
    // first.
    QCOMPARE(w->rsList()->RecordCount(), 2);
    QCOMPARE(w->rsList()->AbsolutePosition(), 1);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项1"));
    QCOMPARE(w->ButtonMask(), QStringLiteral("ffttttftftt"));
    QVERIFY(dlg->shown().isEmpty());
}

void TstRecordForm::afterASearchTheEditedRecordComesBack_data()
{
    addingModes();
}

void TstRecordForm::afterASearchTheEditedRecordComesBack()
{
    QFETCH(bool, emptyAdd);
    DbFixture db;
    ui::ScopedDialogs dlg;
    qint64 ids[5] = {};
    // Only the second and fourth places contain 上海, so the search below lists exactly those two
    // items.
    const char *places[5] = {"北京", "上海法院", "广州", "上海仲裁", "深圳"};
    for (int i = 0; i < 5; ++i)
        ids[i] = addItem(db, QStringLiteral("事项%1").arg(i + 1), {{QStringLiteral("地点"), QString::fromUtf8(places[i])}});
    auto w = openWindow(adding(emptyAdd));
    // The search lists the second and the fourth item; 修改 on the fourth, second of that list.
    press(w.get(), 9);
    w->TxtPlaceF->setFocus();
    typeKeys(w->TxtPlaceF, QStringLiteral("上海"));
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdSQL"), Qt::LeftButton);
    QCOMPARE(gridColumn(w->grid(), 1), (QStringList{"事项2", "事项4"}));
    // >> moves to the second row of the search result, which is the fourth item.
    press(w.get(), 2);
    press(w.get(), 5);
    typeOver(w->TxtTitle, QStringLiteral("事项4改"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    // The whole list, on the edited item.
    QCOMPARE(w->grid()->Rows(), 6);
    // The edited item stays current after the whole list comes back: its key matches ids[3].
    QCOMPARE(w->TxtID->text(), QString::number(ids[3]));
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项4改"));
    QCOMPARE(storedTitle(db, ids[3]), QStringLiteral("事项4改"));
    QCOMPARE(w->ButtonMask(), QStringLiteral("ttttttftftt"));
}

// ---------------------------------------------------------------- sort and locate

void TstRecordForm::sortAlternatesAndLocateFindsSortedRow()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    // Titles mixing digit runs and a Chinese character show that digit runs sort by number, with 2
    // before 9 before 10.
    for (const char *t : {"9", "10", "2", "甲"})
        addItem(db, QString::fromUtf8(t), {{QStringLiteral("地点"), QStringLiteral("在") + QString::fromUtf8(t)}});
    auto w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::TextGrid *g = w->grid();
    auto column = [g](int col) { return gridColumn(g, col); };

    // The first header click sorts descending: 甲, 10, 9, 2.
    clickHeader(g, 1);
    QCOMPARE(column(1), (QStringList{"甲", "10", "9", "2"}));
    QVERIFY(w->blnSortDesc);
    // Only the grid moved: the list keeps its order and its current record.
    QCOMPARE(w->rsList()->AbsolutePosition(), 1);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("9"));

    // The second click on the same header sorts ascending.
    clickHeader(g, 1);
    QCOMPARE(column(1), (QStringList{"2", "9", "10", "甲"}));
    QVERIFY(!w->blnSortDesc);

    clickHeader(g, 1); // descending again
    press(w.get(), 5);
    // A refill after 修改 and undo puts the grid back in list order.
    press(w.get(), 8); // a refill
    QCOMPARE(column(1), (QStringList{"9", "10", "2", "甲"}));
    // The refill does not reset the alternation: the click after the descending one sorts
    // ascending.
    clickHeader(g, 1); // the alternation goes on: ascending
    QCOMPARE(column(1), (QStringList{"2", "9", "10", "甲"}));

    // The key column 2 is practically hidden; its cells still find the record.
    QVERIFY(g->colWidthTwips(2) < 15);
    doubleClickRow(g, 2);
    // In ascending order grid row 2 holds the title 9, and its place 在9 comes with it.
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("9"));
    QCOMPARE(w->CboPlace->currentText(), QStringLiteral("在9"));
    doubleClickRow(g, 4);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("甲"));
    // The located record 甲 is at list position 4 because the list keeps its stored order under the
    // sorted grid.
    QCOMPARE(w->rsList()->AbsolutePosition(), 4);
    // The buttons are not recomputed by the look-up.
    QCOMPARE(w->ButtonMask(), QStringLiteral("ffttttftftt"));

    // A click on a cell of another row is no header click: nothing is sorted.
    const QStringList before = column(1);
    // Row 3 of column 1 is a body cell; clicking it must not be taken for a header click.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(3, 1)).center());
    QCOMPARE(column(1), before);
}

// Titles starting with digits or Latin letters come before the Chinese ones,
// and the Chinese by pinyin; the descending order is the exact mirror.
// Keys typed while the list has the focus (the user thinks a box has it)
// only move the list to a row that starts with them: nothing is written,
// nothing is said, and the boxes keep the record they show.
void TstRecordForm::keysInTheListOnlyMoveIt()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    for (const char *t : {"王五", "张三", "王小二", "apple"})
        addItem(db, QString::fromUtf8(t));
    auto w = openWindow();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    ui::TextGrid *g = w->grid();
    QCOMPARE(gridColumn(g, 1), (QStringList{"王五", "张三", "王小二", "apple"}));
    // Clicking the second grid row gives the grid the focus, as a user does before typing.
    desktopClick(g->viewport(), g->visualRect(g->model()->index(2, 1)).center());
    QCOMPARE(g->Row(), 2);
    QVERIFY(g->hasFocus());
    const QString shown = w->TxtTitle->text();
    // SQLite's total_changes() counts rows changed on the connection, so an unchanged count proves
    // no write happened.
    auto changes = [] { return mdl::DbConn().scalar(db::SqlQuery(QStringLiteral("SELECT total_changes()"))).toLongLong(); };
    const qint64 before = changes();

    // 王 moves from 张三 on row 2 to the next row starting with 王, row 3.
    typeKeys(g, QStringLiteral("王"));
    QCOMPARE(g->Row(), 3);
    // Keys matching no row leave the grid where it is.
    typeKeys(g, QStringLiteral("x9"));
    QCOMPARE(g->Row(), 3);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("赵六"));
    // An input-method commit string goes through the same rule: no row starts with 赵, so the grid
    // stays.
    QApplication::sendEvent(g, &commit);
    QCOMPARE(g->Row(), 3);
    // None of these keys saves, deletes, edits or cancels while the list has the focus.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space, Qt::Key_Escape})
        QTest::keyClick(g, key);
    // After all the keys the current row still starts with 王.
    QVERIFY(g->text().startsWith(QStringLiteral("王")));
    QCOMPARE(w->TxtTitle->text(), shown);
    QVERIFY(!w->IsAddingOrEditing());
    QCOMPARE(changes(), before);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
}

void TstRecordForm::sortPutsLatinBeforeChinese()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    for (const char *t : {"张三诉李四", "bank of Ning", "阿里合同", "Apple合同", "北京会议", "2017年度顾问",
                          "(2017)某民初字第1号", "张三 Zoe", "张三A"})
        addItem(db, QString::fromUtf8(t));
    auto w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::TextGrid *g = w->grid();
    // The ascending order puts the bracketed title first, then digits, then Latin titles without
    // regard to case, then Chinese by pinyin: 阿, 北, 张.
    const QStringList ascending{"(2017)某民初字第1号", "2017年度顾问", "Apple合同", "bank of Ning", "阿里合同",
                                "北京会议", "张三 Zoe", "张三A", "张三诉李四"};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    // The first click gives the descending order, the exact reverse of the ascending list.
    clickHeader(g, 1);
    QCOMPARE(gridColumn(g, 1), descending);
    clickHeader(g, 1);
    QCOMPARE(gridColumn(g, 1), ascending);
}

// ---------------------------------------------------------------- search

void TstRecordForm::partsFollowWindowSize()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 30);
    auto w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    const QSize opening = w->size();
    // arrangementFault returns an empty string when every part fits and is arranged at the given
    // size.
    QCOMPARE(arrangementFault(w.get(), opening), QString());
    auto *title = line(w.get(), QStringLiteral("TxtTitle"));
    const int openingWidth = title->width();
    QCOMPARE(arrangementFault(w.get(), QSize(1100, 700)), QString());
    // The boxes share the room the window has.
    QVERIFY(title->width() < openingWidth || opening.width() <= 1100);
    auto *scroll = w->findChild<QAbstractScrollArea *>(QStringLiteral("FraTxtShowScroll"));
    QVERIFY(scroll);
    // A scroll maximum of zero means the whole frame of boxes is visible without scrolling.
    QCOMPARE(scroll->verticalScrollBar()->maximum(), 0); // the whole frame shows
    press(w.get(), 9);
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("FraFind"))->isVisible());
    QCOMPARE(arrangementFault(w.get(), QSize(1100, 700)), QString());
    // CmdExit closes the search frame and brings back the button bar and the boxes.
    w->findChild<QPushButton *>(QStringLiteral("CmdExit"))->click();
    // As low as the window goes, the frame scrolls rather than being cut.
    QCOMPARE(arrangementFault(w.get(), QSize(1100, w->minimumHeight())), QString());
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
    // A minimum height under 500 lets the window shrink; the scrolling frame keeps its contents
    // reachable.
    QVERIFY(w->minimumHeight() < 500);
    QVERIFY(w->minimumWidth() <= 1100);
}

void TstRecordForm::searchFrameSwapsAndCloses()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    auto w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    press(w.get(), 2);
    auto *fraButton = w->findChild<QGroupBox *>(QStringLiteral("FraButton"));
    auto *fraTxtShow = w->findChild<QGroupBox *>(QStringLiteral("FraTxtShow"));
    auto *fraFind = w->findChild<QGroupBox *>(QStringLiteral("FraFind"));
    QVERIFY(fraFind && !fraFind->isVisible());
    QCOMPARE(fraFind->title(), QStringLiteral("单一条件模糊查寻"));
    // The mask before the search must come back unchanged when the frame closes.
    const QString mask = w->ButtonMask();

    press(w.get(), 9);
    QVERIFY(fraFind->isVisible());
    QVERIFY(!fraButton->isVisible());
    QVERIFY(!fraTxtShow->isVisible());
    // The search frame takes the place of both: no band where the bar was.
    QCOMPARE(fraFind->pos(), fraButton->pos());
    // presetCalls counts the window's preset hook; opening the search frame calls it once.
    QCOMPARE(w->presetCalls, 1);

    auto *close = w->findChild<QPushButton *>(QStringLiteral("CmdExit"));
    // The close button carries 关闭(&Close), with Alt+C as its shortcut.
    QCOMPARE(close->text(), QStringLiteral("关闭(&Close)"));
    close->click();
    QVERIFY(!fraFind->isVisible());
    QVERIFY(fraButton->isVisible());
    QVERIFY(fraTxtShow->isVisible());
    QCOMPARE(w->ButtonMask(), mask);
    // Four grid rows are the header plus three records, and the current record 事项2 is kept, since
    // no search ran.
    QCOMPARE(w->grid()->Rows(), 4);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项2"));
}

void TstRecordForm::oneConditionSearch_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<bool>("notFound");

    // All five titles, in stored order, as a search that filters nothing lists them.
    const QStringList all{"O'Neil 会见", "\"引号\"案", "起诉 准备", "仲裁", "50%"};
    // Quotes in a condition are matched as plain characters.
    QTest::newRow("single quote") << "O'Neil" << "" << false << QStringList{"O'Neil 会见"} << false;
    QTest::newRow("double quote") << "\"引号\"" << "" << false << QStringList{"\"引号\"案"} << false;
    // A single blank is a filled condition: it matches the titles containing a space.
    QTest::newRow("blank counts as filled") << " " << "" << false << QStringList{"O'Neil 会见", "起诉 准备"} << false;
    // With the title filled, the place and the check box are ignored: 仲裁 is found although its
    // place is not 法院.
    QTest::newRow("first filled wins") << "仲裁" << "法院" << true << QStringList{"仲裁"} << false;
    // The place condition alone applies: 起诉 准备 is found although its 完成 is not set, so the check
    // box is ignored.
    QTest::newRow("second condition") << "" << "法院" << true << QStringList{"起诉 准备"} << false;
    // Only the check box set: the rows whose 完成 is 1.
    QTest::newRow("check box") << "" << "" << true << QStringList{"\"引号\"案", "仲裁"} << false;
    QTest::newRow("nothing filled: whole list") << "" << "" << false << all << false;
    // A typed % keeps its LIKE wildcard meaning and matches every title.
    QTest::newRow("percent keeps its wildcard") << "%" << "" << false << all << false;
    // A search finding nothing reports it and lists the whole list again.
    QTest::newRow("not found: whole list") << "不存在" << "" << false << all << true;
}

void TstRecordForm::oneConditionSearch()
{
    QFETCH(QString, title);
    QFETCH(QString, place);
    QFETCH(bool, done);
    QFETCH(QStringList, found);
    QFETCH(bool, notFound);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItem(db, QStringLiteral("O'Neil 会见"));
    addItem(db, QStringLiteral("\"引号\"案"), {{QStringLiteral("完成"), 1}});
    addItem(db, QStringLiteral("起诉 准备"), {{QStringLiteral("地点"), QStringLiteral("中级法院")}});
    addItem(db, QStringLiteral("仲裁"), {{QStringLiteral("完成"), 1}});
    addItem(db, QStringLiteral("50%"));
    auto w = openWindow();
    press(w.get(), 9);
    w->TxtTitleF->setText(title);
    w->TxtPlaceF->setText(place);
    w->ChkDoneF->setChecked(done);
    w->findChild<QPushButton *>(QStringLiteral("CmdSQL"))->click();

    QCOMPARE(gridColumn(w->grid(), 1), found);
    // The first row found becomes the current record.
    QCOMPARE(w->TxtTitle->text(), found.first());
    QCOMPARE(dlg->texts(), notFound ? QStringList{"没有找到一条相符合的记录!"} : QStringList());
    QVERIFY(!w->findChild<QGroupBox *>(QStringLiteral("FraFind"))->isVisible());
    QVERIFY(w->TxtTitle->isReadOnly());
    // More than one row found gives the first-record mask; a single row gives the one-record mask
    // with the moves off.
    QCOMPARE(w->ButtonMask(), found.size() > 1 ? QStringLiteral("ffttttftftt") : QStringLiteral("ffffttftfft"));
    // The base query stays as it was.
    QCOMPARE(w->strListSQL().sql, Win::ListQuery().sql);
}

void TstRecordForm::searchQueryThatFails_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<int>("text");
    QTest::addColumn<QString>("message");
    // The engine's message is framed by the window's own text; the rows below differ in where a
    // space follows the error number 1019.
    const QString syntax = QStringLiteral("数据库命令执行失败。（数据库引擎：near \"where\": syntax error）");
    QTest::newRow("list errors skipped") << int(RecordForm::OnError::Skip) << int(RecordForm::ErrorText::Number)
                                         << QStringLiteral("1019 ") + syntax;
    QTest::newRow("list errors shown") << int(RecordForm::OnError::ShowAndStop)
                                       << int(RecordForm::ErrorText::NumberDescription) << QStringLiteral("1019") + syntax;
    QTest::newRow("list errors left to the caller")
        << int(RecordForm::OnError::PassToCaller) << int(RecordForm::ErrorText::NumberBlankDescription)
        << QStringLiteral("1019 ") + syntax;
}

void TstRecordForm::searchQueryThatFails()
{
    QFETCH(int, policy);
    QFETCH(int, text);
    QFETCH(QString, message);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    // The list opens; with a condition appended after its ORDER BY the search cannot.
    TestRecordOptions o;
    // The list query ends in ORDER BY, so it opens, but the search appends its condition after it,
    // which the engine rejects as a syntax error.
    o.listSql = db::SqlQuery(Win::ListQuery().sql + QStringLiteral("ORDER BY 记事ID"));
    // setNewAdoErrors gives the window the error policy and the error-text style of each row.
    o.setNewAdoErrors = {RecordForm::OnError(policy), RecordForm::ErrorText(text)};
    auto w = openWindow(o);
    press(w.get(), 2);
    press(w.get(), 9);
    w->TxtTitleF->setText(QStringLiteral("事项"));
    w->findChild<QPushButton *>(QStringLiteral("CmdSQL"))->click();

    // The failure itself, once, and the whole list again.
    QCOMPARE(dlg->texts(), QStringList{message});
    QCOMPARE(w->grid()->Rows(), 4);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项1"));
    QVERIFY(!w->findChild<QGroupBox *>(QStringLiteral("FraFind"))->isVisible());
    QVERIFY(w->TxtTitle->isReadOnly());
    QCOMPARE(w->ButtonMask(), QStringLiteral("ffttttftftt"));
}

// ---------------------------------------------------------------- binding

void TstRecordForm::boxesFollowTheirColumnByName()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItem(db, QStringLiteral("开庭"), {{QStringLiteral("地点"), QStringLiteral("一号庭")},
                                         {QStringLiteral("承办人"), QStringLiteral("王律师")}});
    // Columns put before and between the bound ones move no box off its column.
    TestRecordOptions moved;
    // An extra column first and the bound columns reordered show that each box finds its column by
    // name, not by position.
    moved.listSql = db::SqlQuery(QStringLiteral(
        "SELECT 99 AS 多余, 承办人, 地点, 公务标题, 当事人ID, 记事ID, 日期, 时间, 公务记事, 完成, 收入, 支出 FROM 公务记事"));
    auto w = openWindow(moved);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("开庭"));
    QCOMPARE(w->CboPlace->currentText(), QStringLiteral("一号庭"));
    QCOMPARE(w->CboCBR->currentText(), QStringLiteral("王律师"));
    QVERIFY(dlg->texts().isEmpty());

    // A list that lacks a bound column is a wrong table of boxes: no error
    // policy passes over it.
    TestRecordOptions lacking;
    lacking.listSql = db::SqlQuery(QStringLiteral(
        "SELECT 当事人ID, 公务标题, 记事ID, 日期, 时间, 地点, 公务记事, 完成, 收入, 支出 FROM 公务记事"));
    auto bad = std::make_unique<Win>(lacking);
    // 承办人 is missing from this query, so Form_Load throws UnknownColumn rather than showing a
    // wrong column.
    QVERIFY_THROWS_EXCEPTION(RecordForm::UnknownColumn, bad->Form_Load());
}

void TstRecordForm::listColumnsFollowTheirNames()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    // The list's rows name their columns: moved in the query, each keeps its
    // width, header and rule, and the key still finds the record.
    TestRecordOptions moved;
    moved.listSql = db::SqlQuery(QStringLiteral(
        "SELECT 99 AS 多余, 承办人, 地点, 公务标题, 当事人ID, 记事ID, 日期, 时间, 公务记事, 完成, 收入, 支出 FROM 公务记事"));
    auto w = openWindow(moved);
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::TextGrid *g = w->grid();
    // The header keeps the query's order; 当事人ID is headed ID, while the other names show as they
    // are.
    QCOMPARE(gridRow(g, 0).mid(0, 6), (QStringList{"多余", "承办人", "地点", "公务标题", "ID", "记事ID"}));
    QCOMPARE(widthFault(g, {-1, 0.1, 0.12, 0.25, 0.03, 0}), QString());
    // Located from the moved key column, grid row 3 still shows record 3.
    doubleClickRow(g, 3);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项3"));

    // A row naming a column the list lacks is a wrong description: it fails at
    // once, whatever the error policies.
    TestRecordOptions lacking;
    lacking.listSql = db::SqlQuery(QStringLiteral(
        "SELECT 公务标题, 记事ID, 日期, 时间, 地点, 公务记事, 完成, 收入, 支出, 承办人 FROM 公务记事"));
    // Even with errors set to Skip, a missing described column must still throw.
    lacking.setNewAdoErrors = {RecordForm::OnError::Skip, RecordForm::ErrorText::Number};
    auto bad = std::make_unique<Win>(lacking);
    try {
        bad->Form_Load();
        QFAIL("no UnknownColumn");
    } catch (const RecordForm::UnknownColumn &e) {
        // The exception's text names the missing column, here 当事人ID.
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("当事人ID")), e.what());
    }
}

// ---------------------------------------------------------------- load

void TstRecordForm::captionCarriesFirm()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--测试记录   Kestrova律师事务所  %1  %2 %3")
                                   .arg(firm::Address(), firm::ContactLawyer(), firm::Telephone()));
    QCOMPARE(w->objectName(), QStringLiteral("FrmTestRecord"));
    // The grid's header shows the rewritten cell and the field names.
    QCOMPARE(w->grid()->TextMatrix(0, 0), QStringLiteral("ID"));
    QCOMPARE(w->grid()->TextMatrix(0, 1), QStringLiteral("公务标题"));
}

void TstRecordForm::listQueryThatCannotOpen_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<int>("messages");
    QTest::newRow("skipped silently") << int(RecordForm::OnError::Skip) << 0;
    QTest::newRow("reported by SetNewADO") << int(RecordForm::OnError::ShowAndStop) << 1;
    QTest::newRow("left to the load") << int(RecordForm::OnError::PassToCaller) << 1;
}

void TstRecordForm::listQueryThatCannotOpen()
{
    QFETCH(int, policy);
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    TestRecordOptions o;
    // A query on a table that does not exist, so the list cannot open.
    o.listSql = db::SqlQuery(QStringLiteral("SELECT 公务标题 FROM 没有这个表"));
    o.setNewAdoErrors = {RecordForm::OnError(policy), RecordForm::ErrorText::NumberDescription};
    auto w = openWindow(o);
    QVERIFY(w->isVisible());
    QCOMPARE(w->ButtonMask(), QStringLiteral("fffftffffft"));
    // Skip shows no message; ShowAndStop and PassToCaller each show one.
    QTEST(int(dlg->shown().size()), "messages");
    // Only the header row remains, and the boxes are left empty.
    QCOMPARE(w->grid()->Rows(), 1);
    QCOMPARE(w->TxtTitle->text(), QString());

    // The window stays usable: its buttons and the grid do nothing harmful.
    press(w.get(), 4);
    // 添加 still enters adding, and undo returns to the no-record mask.
    QCOMPARE(w->ButtonMask(), QStringLiteral("fffffftftff"));
    press(w.get(), 8);
    QCOMPARE(w->ButtonMask(), QStringLiteral("fffftffffft"));
    w->findChild<ui::TextGrid *>(QStringLiteral("HFlexGridRoom"))->DblClick();
    // The grid's double-click on an empty list touches no row: the count stays 3.
    QCOMPARE(itemCount(db), 3);
}

// ---------------------------------------------------------------- bound formats

void TstRecordForm::boundFormatsShowAndSaveBack()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItem(db, QStringLiteral("会见"),
            {{QStringLiteral("收入"), 1234.5678}, {QStringLiteral("日期"), QStringLiteral("2005-05-28")},
             {QStringLiteral("时间"), QStringLiteral("09:05:00")}, {QStringLiteral("完成"), 1},
             {QStringLiteral("公务记事"), QStringLiteral("第一行\n第二行")}});
    addItem(db, QStringLiteral("开庭"), {{QStringLiteral("支出"), -20}});
    auto w = openWindow(adding(true));
    // Amounts show with the currency sign, thousands separators and two decimals: 1234.5678 shows
    // as ￥1,234.57.
    QCOMPARE(w->TxtIncome->text(), QStringLiteral("￥1,234.57"));
    // A NULL amount shows empty rather than as zero.
    QCOMPARE(w->TxtPay->text(), QString());
    // Dates drop leading zeros (2005-05-28 shows as 2005-5-28) and times drop seconds (09:05:00
    // shows as 09:05).
    QCOMPARE(w->TxtDate->text(), QStringLiteral("2005-5-28"));
    QCOMPARE(w->TxtTime->text(), QStringLiteral("09:05"));
    QVERIFY(w->ChkDone->isChecked());
    QCOMPARE(w->TxtMemo->toPlainText(), QStringLiteral("第一行\n第二行"));
    QCOMPARE(w->TxtID->text(), QStringLiteral("1"));
    press(w.get(), 2);
    // A negative amount puts the minus sign before the currency sign: -20 shows as -￥20.00.
    QCOMPARE(w->TxtPay->text(), QStringLiteral("-￥20.00"));
    QVERIFY(!w->ChkDone->isChecked());
    QCOMPARE(w->TxtDate->text(), QString());

    // An edit of the title alone leaves every shown amount, date and time as stored.
    press(w.get(), 0);
    press(w.get(), 5);
    w->TxtTitle->setText(QStringLiteral("会见当事人"));
    press(w.get(), 6);
    auto stored = [&](const char *col, qint64 id) {
        return db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT %1 FROM 公务记事 WHERE 记事ID = ?").arg(QString::fromUtf8(col)), {id}));
    };
    QCOMPARE(stored("公务标题", 1).toString(), QStringLiteral("会见当事人"));
    // An edit of the title alone keeps the stored 1234.5678; the rounded display is not written
    // back.
    QCOMPARE(stored("收入", 1).toDouble(), 1234.5678);
    QCOMPARE(stored("日期", 1).toString(), QStringLiteral("2005-05-28"));
    QCOMPARE(stored("时间", 1).toString(), QStringLiteral("09:05:00"));
    QCOMPARE(stored("完成", 1).toInt(), 1);
    QCOMPARE(w->ButtonMask(), QStringLiteral("ffttttftftt"));
    QCOMPARE(w->rsList()->AbsolutePosition(), 1);

    // Typed values in the display forms are read back.
    press(w.get(), 5);
    w->TxtIncome->setText(QStringLiteral("￥2,000.50"));
    w->TxtPay->setText(QStringLiteral("15"));
    w->TxtDate->setText(QStringLiteral("2006-1-2"));
    w->TxtTime->setText(QStringLiteral("14:30"));
    w->ChkDone->setChecked(false);
    w->TxtMemo->setPlainText(QString());
    press(w.get(), 6);
    // ￥2,000.50 is parsed back to 2000.5 and a bare 15 is accepted as well.
    QCOMPARE(stored("收入", 1).toDouble(), 2000.5);
    QCOMPARE(stored("支出", 1).toDouble(), 15.0);
    // Display forms are stored in the columns' own formats: 2006-1-2 as 2006-01-02 and 14:30 as
    // 14:30:00.
    QCOMPARE(stored("日期", 1).toString(), QStringLiteral("2006-01-02"));
    QCOMPARE(stored("时间", 1).toString(), QStringLiteral("14:30:00"));
    QCOMPARE(stored("完成", 1).toInt(), 0);
    // An emptied memo is stored empty.
    QCOMPARE(stored("公务记事", 1).toString(), QString());
    QCOMPARE(w->TxtIncome->text(), QStringLiteral("￥2,000.50"));
    QVERIFY(dlg->shown().isEmpty());
}

void TstRecordForm::boundSaveRefusesBadAmount()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItem(db, QStringLiteral("会见"), {{QStringLiteral("收入"), 100}});
    auto w = openWindow(adding(true));
    press(w.get(), 5);
    w->TxtTitle->setText(QStringLiteral("新标题"));
    // 一百元 is no amount the window can read, so the save must refuse.
    w->TxtIncome->setText(QStringLiteral("一百元"));
    press(w.get(), 6);
    // A single message reports the refusal; no save question is shown in this adding mode.
    QCOMPARE(dlg->shown().size(), 1);
    // Nothing was written, and the window is still editing with what was typed.
    QCOMPARE(storedTitle(db, 1), QStringLiteral("会见"));
    QCOMPARE(w->ButtonMask(), QStringLiteral("fffffftftff"));
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("新标题"));
    QCOMPARE(w->TxtIncome->text(), QStringLiteral("一百元"));

    // A corrected amount saves on the next press, together with the title typed earlier.
    w->TxtIncome->setText(QStringLiteral("￥120.00"));
    press(w.get(), 6);
    QCOMPARE(storedTitle(db, 1), QStringLiteral("新标题"));
    QCOMPARE(db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT 收入 FROM 公务记事"))).toDouble(), 120.0);
}

void TstRecordForm::boundAddStoresTypedValues()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 3);
    auto w = openWindow(adding(true));
    // Starting from record 2 shows the add returning to the position current before 添加.
    press(w.get(), 2); // on the second record
    press(w.get(), 4);
    QCOMPARE(w->TxtTitle->text(), QString());
    QCOMPARE(w->ButtonMask(), QStringLiteral("fffffftftff"));
    w->TxtTitle->setText(QStringLiteral("新增事项"));
    w->TxtIncome->setText(QStringLiteral("88"));
    press(w.get(), 6);
    QCOMPARE(itemCount(db), 4);
    QCOMPARE(db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT 收入 FROM 公务记事 WHERE 公务标题 = '新增事项'"))).toDouble(), 88.0);
    // Back at the position that was current before 添加.
    QCOMPARE(w->rsList()->AbsolutePosition(), 2);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项2"));
    // Five grid rows are the header plus the four records, the new one included.
    QCOMPARE(w->grid()->Rows(), 5);

    // An add undone leaves nothing behind.
    press(w.get(), 4);
    w->TxtTitle->setText(QStringLiteral("不要了"));
    press(w.get(), 8);
    // The add undone writes nothing and the list returns to record 2.
    QCOMPARE(itemCount(db), 4);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项2"));
}

void TstRecordForm::exitClosesList()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    addItems(db, 1);
    auto w = openWindow();
    press(w.get(), 10);
    // Exit (10) hides the window and closes its recordset.
    QVERIFY(!w->isVisible());
    QVERIFY(!w->rsList()->isOpen());
}

// ---------------------------------------------------------------- size

void TstRecordForm::listBeyond32767Rows()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    {
        // One transaction for all 33000 inserts, committed once, keeps the setup fast.
        db::Transaction t(db.conn());
        // 33000 rows go past 32767, the largest signed 16-bit count, so row counts and positions
        // must not wrap there.
        for (int i = 1; i <= 33000; ++i)
            db.conn().execute(db::SqlQuery(QStringLiteral("INSERT INTO 公务记事 (公务标题) VALUES (?)"),
                                           {QStringLiteral("事项%1").arg(i)}));
        t.commit();
    }
    auto w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->grid()->Rows(), 33001);
    // Column 0 of the last grid row holds its key, 33000.
    QCOMPARE(w->grid()->TextMatrix(33000, 0), QStringLiteral("33000"));
    // Status panel 2 shows the total record count.
    QCOMPARE(w->StatusPanelText(2), QStringLiteral("共：33000 条记录"));
    press(w.get(), 3);
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项33000"));
    QCOMPARE(w->ButtonMask(), QStringLiteral("ttffttftftt"));
    press(w.get(), 0);
    w->grid()->setRow(32800);
    // The grid's double-click handler, called directly after setRow, locates a row beyond 32767 at
    // the matching list position.
    w->HFlexGridRoom_DblClick();
    QCOMPARE(w->TxtTitle->text(), QStringLiteral("事项32800"));
    QCOMPARE(w->rsList()->AbsolutePosition(), 32800);
}

// ---------------------------------------------------------------- look

void TstRecordForm::waitCursorWhileBusy()
{
    DbFixture db;
    // CursorDialogs records the cursor shape in effect whenever a message is shown.
    InstallDialogs<CursorDialogs> dlg;
    addItems(db, 3);
    auto w = openWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    const int wait = int(Qt::WaitCursor);
    // cursorsWhileFilling collects the cursor at each fill of the list: the load shows the wait
    // cursor once.
    QCOMPARE(w->cursorsWhileFilling, QList<int>{wait}); // the list loads
    // cursorShape() reads -1 again after the load, so the busy state ended there.
    QCOMPARE(cursorShape(), -1);

    // A search, one that finds nothing and one the engine refuses: a message
    // shown meanwhile has the usual arrow.
    press(w.get(), 9);
    QTest::keyClicks(w->TxtTitleF, QStringLiteral("2"));
    w->findChild<QPushButton *>(QStringLiteral("CmdSQL"))->click();
    press(w.get(), 9);
    QTest::keyClicks(w->TxtTitleF, QStringLiteral("none"));
    w->findChild<QPushButton *>(QStringLiteral("CmdSQL"))->click();
    press(w.get(), 9);
    // 60000 characters go beyond the length the engine accepts for a LIKE pattern, so it refuses
    // this search.
    w->TxtTitleF->setText(QString(60000, QLatin1Char('x'))); // past the engine's limit of a pattern
    w->findChild<QPushButton *>(QStringLiteral("CmdSQL"))->click();
    QCOMPARE(w->cursorsWhileFilling, (QList<int>{wait, wait, wait, wait, wait})); // a failed fill does not get that far
    QCOMPARE(dlg.d.texts().size(), 2);
    QCOMPARE(dlg.d.texts().at(0), QStringLiteral("没有找到一条相符合的记录!"));
    // The refused search reports an error starting with the number 1014.
    QVERIFY(dlg.d.texts().at(1).startsWith(QStringLiteral("1014")));
    // The not-found message appeared with the shape read as -1 and the error with the arrow, so
    // neither showed under the wait cursor.
    QCOMPARE(dlg.d.cursors, (QList<int>{-1, int(Qt::ArrowCursor)}));
    QCOMPARE(cursorShape(), -1);

    // An export, until the workbook is handed to the spreadsheet program.
    QTemporaryDir out;
    // The export writes its workbook into the temporary directory, which is removed when out goes
    // out of scope.
    gridexport::setTempDir(out.path());
    QList<int> whileExporting;
    // The open hook stands in for handing the workbook to the spreadsheet program: it records the
    // cursor at that moment and reports success without launching anything.
    desktop::setOpenHook([&](const QString &) {
        whileExporting << cursorShape();
        return true;
    });
    press(w.get(), 9);
    w->findChild<QPushButton *>(QStringLiteral("CmdOutFile"))->click();
    // Clearing the hook and the temp directory keeps later tests from using them.
    desktop::setOpenHook({});
    gridexport::setTempDir(QString());
    // The wait cursor is set exactly once, while the workbook is being handed over.
    QCOMPARE(whileExporting, QList<int>{wait});
    QCOMPARE(cursorShape(), -1);
}

LAWYER_TEST_MAIN(TstRecordForm)
#include "tst_recordform.moc"
