/*
 * Drives the regulations form through its numbered toolbar buttons, record boxes and document
 * picker, and checks both what the window shows and what reaches the 本所制度 table. Each test builds
 * its own DbFixture, seeds it through makeDocs and Rules, opens the form with openRules, and reads
 * the captured message boxes from ScopedDialogs, which can also be given queued answers. Button
 * numbers follow the data rows and comments: 2 moves to the next record, 3 to the last, 4 adds, 5
 * modifies, 6 saves, 7 deletes and 8 undoes. cleanup resets the desktop open hook and the drive
 * roots provider after every test, so a hook installed by one test never reaches the next.
 */
#include "admin/FrmRule.h"
#include "app/FrmMain.h"
#include "common/BoundInputs.h"
#include "common/DocumentFilePicker.h"
#include "common/FirmCaption.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/FileLists.h"
#include "platform/Screen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Used for inserts; count spells the same table name out inside its SQL text.
const QString kTable = QStringLiteral("本所制度");

// Form_Load fills the form before it is shown, and the unique_ptr ends the window with the test's
// scope.
std::unique_ptr<FrmRule> openRules()
{
    auto w = std::make_unique<FrmRule>();
    w->Form_Load();
    w->show();
    return w;
}

// The where text is appended after WHERE as written, and params bind its ? placeholders in order.
// An empty where counts every row, so count(db) right after seeding Rules gives 4.
int count(DbFixture &db, const QString &where = QString(), const QVariantList &params = {})
{
    return db.conn()
        .scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM 本所制度") + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                             params))
        .toInt();
}

// Seeds four regulations and keeps their generated IDs. Insertion order is record order: leave
// first, money second, unnamed third, seal last, which is why pressing 2 once reaches money and
// pressing 3 reaches seal. The money name holds both quote kinds.
struct Rules {
    qint64 leave, money, seal, unnamed;
    Rules(DbFixture &db, const QString &docs)
    {
        leave = db.insertRow(kTable, {{"制度名称", "请假制度"}, {"文件路径", docs}, {"文件名称", "请假.doc"}});
        money = db.insertRow(kTable, {{"制度名称", "O'Brien \"财务\"制度"}, {"文件路径", docs}, {"文件名称", "财务.rtf"}});
        // No 制度名称 and no path, so the name list must skip a Null name.
        unnamed = db.insertRow(kTable, {{"文件名称", "无名.doc"}});
        // An empty file name, which openFile uses to reach the "no file chosen" message.
        seal = db.insertRow(kTable, {{"制度名称", "印章管理"}, {"文件路径", docs}, {"文件名称", ""}});
    }
};

// A folder of documents in the program folder.
QString makeDocs(DbFixture &db)
{
    // The folder lies under the fixture's directory, which the picker treats as the program
    // folder.
    const QString docs = QDir(db.dir()).filePath(QStringLiteral("制度文件"));
    QDir().mkpath(docs);
    writeBytes(QDir(docs).filePath(QStringLiteral("请假.doc")), "doc");
    writeBytes(QDir(docs).filePath(QStringLiteral("考勤.rtf")), "rtf");
    // The .txt file is written so pickerTakesAFile can check that the picker's file list leaves it
    // out.
    writeBytes(QDir(docs).filePath(QStringLiteral("说明.txt")), "txt");
    return docs;
}

DocumentFilePicker *picker(QObject *w)
{
    return child<DocumentFilePicker>(w, QStringLiteral("FraPath"));
}

// A click on a file of the picker's file list, as the user does.
void clickFile(QObject *w, const QString &name)
{
    // Clicks at the centre of the item's visual rect on the viewport, so the picker's own mouse
    // handling runs rather than a programmatic selection.
    ui::FileList *files = picker(w)->FileList;
    const auto items = files->findItems(name, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(items.first()).center());
}

} // namespace

// Each private slot is a test function; a slot ending in _data supplies the rows for the slot of
// the same name.
class TstAdminRules : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after every test function, including after each data row.
    void cleanup()
    {
        desktop::setOpenHook({});
        ui::DriveList::setRootsProvider({});
        ui::closeAllWindows();
        // Runs pending deleteLater deletions now, before the next test function starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadShowsTheRegulations();
    void emptyTableFromTheMenu();
    void saveRules_data();
    void saveRules();
    void unchangedSaveWritesNothing();
    void keyBoxIsNeverEditable();
    void refusedSaveStaysInEditing();
    void deleteAsks_data();
    void deleteAsks();
    void undoDropsTheNewRowAndClosesThePicker();
    void pickerTakesAFile();
    void closedPickerLeavesOpenHidden();
    void pickerReadsItsListsAnewEachTime();
    void shrunkWindowKeepsThePickersCloseReachable();
    void openFile_data();
    void openFile();
    void executableIsNeverOpened_data();
    void executableIsNeverOpened();
    void doubleClickShowsTheRow();
};

// ---------------------------------------------------------------- load

void TstAdminRules::loadShowsTheRegulations()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    auto w = openRules();
    // The caption ends with the firm suffix taken from FirmCaptionSuffix.
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--本所制度") + FirmCaptionSuffix());
    QVERIFY(dlg->shown().isEmpty());
    ui::TextGrid *g = grid(w.get());
    // Row 0 of the grid holds the column headers.
    QCOMPARE(gridRow(g, 0), (QStringList{"制度ID", "制度名称", "文件路径", "文件名称"}));
    // 0: hidden.
    QCOMPARE(widthFault(g, {0.03, 0.32, 0.31, 0.31}), QString());
    // One header row plus the four seeded regulations.
    QCOMPARE(g->Rows(), 5);
    // After loading, the first regulation is the current record.
    QCOMPARE(line(w.get(), "TxtID")->text(), QString::number(r.leave));
    QCOMPARE(combo(w.get(), "CboZDMC")->currentText(), QStringLiteral("请假制度"));
    QCOMPARE(line(w.get(), "TxtFileName")->text(), QStringLiteral("请假.doc"));
    // The names once, Null skipped, in the order entered.
    QCOMPARE(comboItems(combo(w.get(), "CboZDMC")), (QStringList{"请假制度", "O'Brien \"财务\"制度", "印章管理"}));
    // Every bound box is locked while browsing; editing unlocks them.
    for (const char *name : {"TxtID", "CboZDMC", "TxtFilePath", "TxtFileName"})
        QVERIFY2(boundinputs::isLocked(child<QWidget>(w.get(), QString::fromLatin1(name))), name);
    // The find-file button is enabled only while adding or modifying, as saveRules checks.
    QVERIFY(!child<QPushButton>(w.get(), "CmdFindFile")->isEnabled());
    QVERIFY(picker(w.get())->isHidden());
    QVERIFY(child<QPushButton>(w.get(), "CmdOpenFile")->isVisible());
    // The first record is current, so the first-record mask applies.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskFirst());
    // 查找 stays enabled and does nothing.
    press(w.get(), 9);
    QVERIFY(child<QWidget>(w.get(), "FraTxtShow")->isVisible());
    // Pressing 9 creates no find frame at all.
    QVERIFY(!w->findChild<QWidget *>(QStringLiteral("FraFind")));
    // The picker stands beside the record's boxes.
    QVERIFY(placeOf(w.get(), "CmdOpenFile").left() > placeOf(w.get(), "TxtFileName").right());
}

void TstAdminRules::emptyTableFromTheMenu()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    // main is owned here and deleted at the end, after its windows are closed.
    auto *main = new FrmMain;
    main->Form_Load();
    auto *entry = main->findChild<QAction *>(QStringLiteral("MenuRule"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("本所制度"));
    entry->trigger();
    // A second trigger must not open another visible FrmRule window.
    entry->trigger();
    auto *w = qobject_cast<FrmRule *>(ui::findWindow(QStringLiteral("FrmRule")));
    QVERIFY(w && w->isVisible());
    // With an empty table no record is current, so the mask has no buttons.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskNone());
    QCOMPARE(combo(w, "CboZDMC")->count(), 0);
    QCOMPARE(visibleWindows(QStringLiteral("FrmRule")), 1);
    ui::closeAllWindows();
    delete main;
}

// ---------------------------------------------------------------- add, modify, save

void TstAdminRules::saveRules_data()
{
    // button is 4 (添加) or 5 (修改); saved says whether the save should go through.
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("saved");
    QTest::newRow("添加 without a name") << 4 << "" << false;
    // Blanks count as a name: only an empty name is refused.
    QTest::newRow("添加 with blanks") << 4 << "  " << true;
    QTest::newRow("添加 with a name") << 4 << "保密制度" << true;
    QTest::newRow("修改 emptied") << 5 << "" << false;
    QTest::newRow("修改 renamed") << 5 << "财务管理制度" << true;
}

void TstAdminRules::saveRules()
{
    QFETCH(int, button);
    QFETCH(QString, name);
    QFETCH(bool, saved);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    auto w = openRules();
    QVERIFY(showActive(w.get()));
    // Moves from leave to money, so both the add and the modify start from money.
    press(w.get(), 2); // the second regulation
    press(w.get(), button);
    // Adding and modifying share the editing mask.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QVERIFY(child<QPushButton>(w.get(), "CmdFindFile")->isEnabled());
    typeOver(combo(w.get(), "CboZDMC"), name);
    typeOver(line(w.get(), "TxtFileName"), QStringLiteral("新.doc"));
    press(w.get(), 6);

    if (!saved) {
        // Exactly one message, naming the required field.
        QCOMPARE(dlg->texts(), QStringList{"制度名称为必填项！"});
        QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
        // Focus goes back to the name box so the user can type the missing name.
        QVERIFY(combo(w.get(), "CboZDMC")->hasFocus());
        QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
        // A refused save writes neither a new row nor the modified one.
        QCOMPARE(count(db, "文件名称 = '新.doc'"), 0);
        return;
    }
    // No question; the regulation current before is current again.
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    // Adding makes 5 rows; modifying keeps 4.
    QCOMPARE(count(db), button == 4 ? 5 : 4);
    // The name is matched as typed, so the "  " row shows blanks are stored untrimmed.
    QCOMPARE(count(db, "制度名称 = ? AND 文件名称 = '新.doc'", {name}), 1);
    if (button == 5)
        QCOMPARE(count(db, "制度ID = ? AND 制度名称 = ?", {r.money, name}), 1);
    // After a save, even an add, money is current again rather than the new row.
    QCOMPARE(line(w.get(), "TxtID")->text(), QString::number(r.money));
    QVERIFY(!w->IsAddingOrEditing());
    QVERIFY(!child<QPushButton>(w.get(), "CmdFindFile")->isEnabled());
    // The name list is filled at load only.
    QCOMPARE(comboItems(combo(w.get(), "CboZDMC")).size(), 3);
}

void TstAdminRules::unchangedSaveWritesNothing()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    auto w = openRules();
    // Any UPDATE now aborts and would come back as a message, so a save without changes must not
    // write at all.
    db.conn().execute(db::SqlQuery(
        "CREATE TRIGGER refuse BEFORE UPDATE ON 本所制度 BEGIN SELECT RAISE(ABORT, '不应写入'); END"));
    press(w.get(), 3); // the last
    press(w.get(), 5);
    press(w.get(), 6);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(line(w.get(), "TxtID")->text(), QString::number(r.seal));
    QVERIFY(boundinputs::isLocked(combo(w.get(), "CboZDMC")));
    // seal is the last record, so the last-record mask applies.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskLast());
}

void TstAdminRules::keyBoxIsNeverEditable()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    auto w = openRules();
    QVERIFY(showActive(w.get()));
    QLineEdit *id = line(w.get(), "TxtID");
    // Modify then undo, then add then undo; the ID box stays read-only in both modes.
    for (int button : {5, 4}) {
        press(w.get(), button);
        QVERIFY(!boundinputs::isLocked(combo(w.get(), "CboZDMC")));
        QVERIFY(id->isReadOnly());
        QTest::mouseClick(id, Qt::LeftButton);
        QTest::keyClicks(id, "99");
        // Typed digits are ignored: modifying keeps leave's ID, adding leaves the box empty.
        QCOMPARE(id->text(), button == 5 ? QString::number(r.leave) : QString());
        press(w.get(), 8);
    }
    QVERIFY(boundinputs::isLocked(id));
    // No row was written with the typed ID.
    QCOMPARE(count(db, "制度ID = 99"), 0);
}

void TstAdminRules::refusedSaveStaysInEditing()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    auto w = openRules();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    typeOver(combo(w.get(), "CboZDMC"), QStringLiteral("考勤制度"));
    // The trigger is created after typing, so only the save's INSERT is refused.
    db.conn().execute(db::SqlQuery(
        "CREATE TRIGGER refuse BEFORE INSERT ON 本所制度 BEGIN SELECT RAISE(ABORT, '拒绝保存'); END"));
    press(w.get(), 6);
    QCOMPARE(dlg->shown().size(), 1);
    // The message starts with a number and a space and carries the database's abort text.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ .*拒绝保存")).match(dlg->lastText()).hasMatch(), qPrintable(dlg->lastText()));
    QCOMPARE(count(db), 4);
    // A refused save stays in editing with the typed name intact, so the user can retry or undo.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QCOMPARE(combo(w.get(), "CboZDMC")->currentText(), QStringLiteral("考勤制度"));
    press(w.get(), 8);
    QVERIFY(!w->IsAddingOrEditing());
    // Undo returns to leave, the record current when the add began.
    QCOMPARE(combo(w.get(), "CboZDMC")->currentText(), QStringLiteral("请假制度"));
    QCOMPARE(count(db), 4);
}

// ---------------------------------------------------------------- delete, undo

void TstAdminRules::deleteAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("是") << int(ui::Answer::Yes);
    QTest::newRow("否") << int(ui::Answer::No);
}

void TstAdminRules::deleteAsks()
{
    QFETCH(int, answer);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    auto w = openRules();
    // Three moves from leave reach seal, the fourth record.
    press(w.get(), 2);
    press(w.get(), 2); // the third
    press(w.get(), 2); // 印章管理
    // The answer is queued before the delete press, so the question box takes it.
    dlg->pushAnswer(ui::Answer(answer));
    press(w.get(), 7);
    // The question names the record to be deleted.
    QCOMPARE(dlg->texts(), QStringList{"确定要删除 印章管理 的记录吗？"});
    QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::YesNo);
    QCOMPARE(dlg->shown()[0].icon, ui::Icon::Question);
    const bool yes = answer == int(ui::Answer::Yes);
    QCOMPARE(count(db), yes ? 3 : 4);
    QCOMPARE(count(db, "制度ID = ?", {r.seal}), yes ? 0 : 1);
    // Yes: the first regulation is current; No: nothing moves.
    QCOMPARE(line(w.get(), "TxtID")->text(), QString::number(yes ? r.leave : r.seal));
    // After a deletion leave is first again; after No, seal is still the last record.
    QCOMPARE(w->ButtonMask(), yes ? RecordForm::MaskFirst() : RecordForm::MaskLast());
}

void TstAdminRules::undoDropsTheNewRowAndClosesThePicker()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    auto w = openRules();
    QVERIFY(showActive(w.get()));
    // money is current when the add begins, so undo returns to it.
    press(w.get(), 2);
    press(w.get(), 4);
    typeOver(combo(w.get(), "CboZDMC"), QStringLiteral("不要的制度"));
    child<QPushButton>(w.get(), "CmdFindFile")->click();
    QVERIFY(picker(w.get())->isOpen());
    press(w.get(), 8);
    // Undo closes an open picker.
    QVERIFY(!picker(w.get())->isOpen());
    // A picker closed by undo leaves the open-file button hidden.
    QVERIFY(child<QPushButton>(w.get(), "CmdOpenFile")->isHidden());
    QCOMPARE(count(db), 4);
    QCOMPARE(line(w.get(), "TxtID")->text(), QString::number(r.money));
    QVERIFY(!w->IsAddingOrEditing());
    QVERIFY(dlg->shown().isEmpty());
}

// ---------------------------------------------------------------- picker and opener

void TstAdminRules::pickerTakesAFile()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const QString docs = makeDocs(db);
    const Rules r(db, docs);
    // The remembered-folder file lives in the program folder and is absent before the first
    // opening.
    const QString settings = QDir(db.dir()).filePath(QStringLiteral("strRulePath.text"));
    QVERIFY(!QFile::exists(settings));
    auto w = openRules();
    QVERIFY(showActive(w.get()));
    press(w.get(), 5);
    child<QPushButton>(w.get(), "CmdFindFile")->click();

    // Nothing remembered: the file is made, empty, and the lists show the program folder.
    QVERIFY(dlg->shown().isEmpty());
    // The first opening creates it empty and shows no message.
    QCOMPARE(fileBytes(settings), QByteArray());
    DocumentFilePicker *p = picker(w.get());
    QVERIFY(p->isOpen());
    // With nothing remembered the folder list starts at the program folder.
    QCOMPARE(QDir(p->DirList->path()), QDir(db.dir()));
    // The open-file button is hidden while the picker is open.
    QVERIFY(child<QPushButton>(w.get(), "CmdOpenFile")->isHidden());

    p->DirList->setPath(docs);
    // Only the .rtf and .doc files are listed; 说明.txt is left out.
    QCOMPARE(p->FileList->names(), (QStringList{"考勤.rtf", "请假.doc"}));
    // Taking a file closes the picker, fills both file boxes and shows the open-file button again.
    clickFile(w.get(), QStringLiteral("考勤.rtf"));
    QVERIFY(!p->isOpen());
    QVERIFY(child<QPushButton>(w.get(), "CmdOpenFile")->isVisible());
    QCOMPARE(line(w.get(), "TxtFileName")->text(), QStringLiteral("考勤.rtf"));
    QCOMPARE(QDir(line(w.get(), "TxtFilePath")->text()), QDir(docs));
    // The saved file ends with the chosen folder's absolute path.
    QVERIFY(fileBytes(settings).endsWith(QDir(docs).absolutePath().toUtf8()));

    press(w.get(), 6);
    // The modify began on leave, so the taken file name is saved on leave's row.
    QCOMPARE(count(db, "制度ID = ? AND 文件名称 = '考勤.rtf'", {r.leave}), 1);
    QVERIFY(dlg->shown().isEmpty());

    // The next time it opens where the file was taken.
    press(w.get(), 5);
    child<QPushButton>(w.get(), "CmdFindFile")->click();
    // The next opening starts in the folder remembered from the last file taken.
    QCOMPARE(QDir(p->DirList->path()), QDir(docs));
}

void TstAdminRules::closedPickerLeavesOpenHidden()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    auto w = openRules();
    QVERIFY(showActive(w.get()));
    press(w.get(), 5);
    child<QPushButton>(w.get(), "CmdFindFile")->click();
    // Closing with the picker's X takes no file.
    picker(w.get())->CmdExitFra->click();
    QVERIFY(!picker(w.get())->isOpen());
    // Unlike taking a file, closing leaves the open-file button hidden.
    QVERIFY(child<QPushButton>(w.get(), "CmdOpenFile")->isHidden());
    press(w.get(), 8);
    // Undo does not bring it back either.
    QVERIFY(child<QPushButton>(w.get(), "CmdOpenFile")->isHidden());
    QVERIFY(dlg->shown().isEmpty());
}

// Each opening reads the drive, folder and file lists anew (a file saved since
// is offered), and the folders in the current one show without scrolling,
// however long the way up to it.
void TstAdminRules::pickerReadsItsListsAnewEachTime()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const QString docs = makeDocs(db);
    // Five folder levels below docs, so the folder list's way up from the current folder is long.
    const QString deep = docs + QStringLiteral("/2006/合同/审核/定稿/归档");
    for (const char *sub : {"/甲", "/乙"})
        QVERIFY(QDir().mkpath(deep + QString::fromUtf8(sub)));
    writeBytes(deep + QStringLiteral("/章程.doc"), "x");
    // Written in the same form as the saved file, two CRLF-separated lines ending with the folder,
    // so the first opening starts in deep.
    writeBytes(QDir(db.dir()).filePath(QStringLiteral("strRulePath.text")), ("/\r\n" + deep).toUtf8());
    const Rules r(db, docs);
    auto w = openRules();
    QVERIFY(showActive(w.get()));
    DocumentFilePicker *p = picker(w.get());
    // Items are compared trimmed, since their text may carry padding, and a folder counts as shown
    // only if its whole rect lies inside the viewport.
    auto inView = [p](const QString &folder) {
        for (int i = 0; i < p->DirList->count(); ++i)
            if (p->DirList->item(i)->text().trimmed() == folder)
                return p->DirList->viewport()->rect().contains(p->DirList->visualItemRect(p->DirList->item(i)));
        return false;
    };
    press(w.get(), 5);
    child<QPushButton>(w.get(), "CmdFindFile")->click();
    // Only the file placed in deep is offered.
    QCOMPARE(p->FileList->names(), QStringList{"章程.doc"});
    for (const QString &folder : {QStringLiteral("归档"), QStringLiteral("甲"), QStringLiteral("乙")})
        QVERIFY2(inView(folder), qPrintable(folder));
    p->CmdExitFra->click();

    // A file and a folder are added while the picker is closed; reopening must offer both without
    // reloading the form.
    writeBytes(deep + QStringLiteral("/细则.doc"), "x");
    QVERIFY(QDir().mkpath(deep + QStringLiteral("/丙")));
    child<QPushButton>(w.get(), "CmdFindFile")->click();
    QCOMPARE(p->FileList->names(), (QStringList{"章程.doc", "细则.doc"}));
    for (const QString &folder : {QStringLiteral("归档"), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")})
        QVERIFY2(inView(folder), qPrintable(folder));
    QVERIFY(dlg->shown().isEmpty());
}

// Shrunk to its least size, narrower or lower, the window still lets the user
// reach the picker's "X": in view, or scrolled into view in the record frame.
void TstAdminRules::shrunkWindowKeepsThePickersCloseReachable()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    // A long second drive name widens what the drive list must hold.
    ui::DriveList::setRootsProvider([] { return QStringList{"/", "/media/办公室/二〇一六年案卷备份移动硬盘"}; });
    auto w = openRules();
    QVERIFY(showActive(w.get()));
    const QSize least = w->minimumSize();
    // The least size, then 80 pixels taller, then 200 pixels wider.
    for (const QSize size : {least, QSize(least.width(), least.height() + 80), QSize(least.width() + 200, least.height())}) {
        w->resize(size);
        press(w.get(), 5);
        child<QPushButton>(w.get(), "CmdFindFile")->click();
        // Gives the layout time to settle before geometry is measured.
        QTest::qWait(20);
        QPushButton *x = picker(w.get())->CmdExitFra;
        auto *frame = child<QScrollArea>(w.get(), "FraTxtShowScroll");
        // Every frame from the button up to the scrolled boxes holds it whole.
        for (QWidget *c = x; c != frame->widget(); c = c->parentWidget())
            QVERIFY2(c->parentWidget()->rect().contains(c->geometry()), qPrintable(c->objectName()));
        // Zero margins ask for just enough scrolling to show the button.
        frame->ensureWidgetVisible(x, 0, 0);
        // Maps the button's origin into viewport coordinates to get its shown rect.
        const QRect shown(x->mapTo(frame->viewport(), QPoint(0, 0)), x->size());
        QVERIFY2(frame->viewport()->rect().contains(shown), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        QTest::mouseClick(x, Qt::LeftButton);
        QVERIFY(!picker(w.get())->isOpen());
        // Undo leaves editing so the next pass can press 5 again.
        press(w.get(), 8);
    }
    QVERIFY(dlg->shown().isEmpty());
}

void TstAdminRules::openFile_data()
{
    // moves counts presses of 2 from leave: 1 reaches money, whose 财务.rtf is not in docs; 3
    // reaches seal, whose file name is empty.
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("message"); // empty: opened
    QTest::newRow("browsing, a file") << 0 << false << "";
    // Opening works while modifying too.
    QTest::newRow("editing, a file") << 0 << true << "";
    QTest::newRow("a file that was moved") << 1 << false << "没有找到文件：";
    QTest::newRow("no file name") << 3 << false << "没有选择被打开的文件";
}

void TstAdminRules::openFile()
{
    QFETCH(int, moves);
    QFETCH(bool, editing);
    QFETCH(QString, message);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const QString docs = makeDocs(db);
    const Rules r(db, docs);
    QStringList opened;
    // The hook records the path instead of opening it and reports success.
    desktop::setOpenHook([&opened](const QString &path) {
        opened << path;
        return true;
    });
    auto w = openRules();
    for (int i = 0; i < moves; ++i)
        press(w.get(), 2);
    if (editing)
        press(w.get(), 5);
    child<QPushButton>(w.get(), "CmdOpenFile")->click();
    if (message.isEmpty()) {
        QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
        // The path joins the record's folder and its file name.
        QCOMPARE(opened, QStringList{QDir(docs).filePath(QStringLiteral("请假.doc"))});
        return;
    }
    QVERIFY(opened.isEmpty());
    QCOMPARE(dlg->shown().size(), 1);
    QVERIFY2(dlg->lastText().startsWith(message), qPrintable(dlg->lastText()));
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
}

void TstAdminRules::executableIsNeverOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refused"); // "": opened; else what the refusal says after the path
    const QString program = QStringLiteral("这是程序、脚本或桌面启动文件，不是文书。\n为了安全，这里只打开文书，不运行程序。");
    const QString executeBit = QStringLiteral("这个文件带有可执行权限，可能被当作脚本运行，为了安全，这里不打开它。\n"
                                              "去掉它的可执行权限（例如用 chmod -x，或在文件的属性中）后即可打开。");
    QTest::newRow("commands named .doc") << "考勤制度.doc" << QByteArray("echo 已运行\n") << executeBit;
    // The first 4096 bytes of the running test program serve as real program content under a
    // document name.
    QTest::newRow("a program named .rtf") << "考勤制度.rtf" << fileBytes(QCoreApplication::applicationFilePath()).left(4096)
                                          << program;
    // Text of any kind with the bit is a script; a Word document is not text.
    QTest::newRow("an RTF document") << "考勤制度.rtf" << QByteArray("{\\rtf1\\ansi 考勤\\par}") << executeBit;
    // Compound document content is opened even with the execute bit set.
    QTest::newRow("a Word document") << "考勤制度.doc" << compoundDocumentBytes() << QString();
}

// A file with the execute bit, taken in the picker and then saved with the
// regulation: judged by its content both times.
void TstAdminRules::executableIsNeverOpened()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refused);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const QString docs = makeDocs(db);
    const Rules r(db, docs);
    const QString path = QDir(docs).filePath(name);
    writeBytes(path, bytes);
    // Sets the execute bit for owner, group and others.
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    QStringList opened;
    desktop::setOpenHook([&opened](const QString &p) {
        opened << p;
        return true;
    });
    auto w = openRules();
    QVERIFY(showActive(w.get()));
    press(w.get(), 5);
    child<QPushButton>(w.get(), "CmdFindFile")->click();
    picker(w.get())->DirList->setPath(docs);
    clickFile(w.get(), name);
    // The first pass checks the file right after it is taken in the picker, the second after the
    // regulation is saved.
    for (const char *from : {"the picker", "the saved record"}) {
        dlg->clear();
        opened.clear();
        child<QPushButton>(w.get(), "CmdOpenFile")->click();
        if (refused.isEmpty()) {
            QVERIFY2(dlg->shown().isEmpty(), from);
            QCOMPARE(opened, QStringList{path});
        } else {
            // The refusal reads: prefix, full path, a line break, then the reason.
            QCOMPARE(dlg->texts(), QStringList{QStringLiteral("不能打开文件：") + path + QLatin1Char('\n') + refused});
            QCOMPARE(opened, QStringList());
        }
        // Only the first pass saves, so the second pass opens from the saved row.
        if (QByteArray(from) == "the picker") {
            press(w.get(), 6);
            QCOMPARE(count(db, "制度ID = ? AND 文件名称 = ?", {r.leave, name}), 1);
        }
    }
}

void TstAdminRules::doubleClickShowsTheRow()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Rules r(db, makeDocs(db));
    auto w = openRules();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::TextGrid *g = grid(w.get());
    clickHeader(g, 1); // sorted by name, descending
    // gridColumn's index is one less than the grid row, since row 0 holds the headers.
    const int row = gridColumn(g, 1).indexOf(QStringLiteral("印章管理")) + 1;
    doubleClickRow(g, row);
    QCOMPARE(line(w.get(), "TxtID")->text(), QString::number(r.seal));
    // While adding it does nothing.
    press(w.get(), 4);
    doubleClickRow(g, 1);
    // During an add the double-click leaves the new record's empty ID in place.
    QCOMPARE(line(w.get(), "TxtID")->text(), QString());
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    press(w.get(), 8);
    // Undo discards the add, so the table keeps its four rows.
    QCOMPARE(count(db), 4);
}


LAWYER_TEST_MAIN(TstAdminRules)
#include "tst_admin_rules.moc"
