/*
 * Drives the contact address-book window through its buttons, boxes and dialogs against a scratch
 * database, and checks what it lists, what it writes to the contact table and what it keeps in the
 * remembered-client file. For each test, init builds a fresh fixture: two named clients, one
 * unnamed client and four contacts, one of which points at a client key with no row. Cleanup tears
 * down the window, every registered window, the export and open hooks, and then the fixture.
 * Helpers open the window through Form_Load, reach controls by object name, press toolbar buttons
 * by number and read stored rows back by key. Dialogs are captured by ScopedDialogs with queued
 * answers, so a question is answered Yes only when an answer was pushed before the press.
 */
#include "addressbook/FrmWorker.h"
#include "app/FrmMain.h"
#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "common/GridExport.h"
#include "common/InputChecks.h"
#include "platform/DesktopOpen.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Screen.h"
#include "platform/TextFiles.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/XlsxWriter.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Warning the tests expect when the client box holds a name that matches no client. %1 takes the
// typed text exactly, blanks included, as the trailing-blank rows of clientNameWarning and
// clientNumberResolution show.
const QString kNoClient = QStringLiteral("客户信息中没有：%1 的记录。\n请先在“客户信息”窗口中添加客户信息，再添加客户的联系人信息");
// Refusal expected when 保存 is pressed with the client box or the name box empty. No row is written
// and the window stays in editing.
const QString kRequired = QStringLiteral("客户名称和联系人姓名为必填项！");
// Report expected after a search matches nothing. The window then lists the whole contact list
// again, three names here.
const QString kNotFound = QStringLiteral("没有找到一条相符合的记录!");

// Builds the confirmation asked before an add is written. The name goes in as typed, so " 王五 "
// keeps both of its blanks in saveAddStoresAsTyped.
QString question(const QString &name)
{
    return QStringLiteral("确定要将: ") + name
        + QStringLiteral(" 的相关信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。");
}

} // namespace

// Qt Test runs init before each slot and cleanup after it, so every case starts from the same
// clients and contacts with no window open.
class TstWorkerWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuOpensWindowWithListAndLists();
    // Each _data slot feeds named rows to the slot of the same name without the suffix. QFETCH
    // reads the columns by the names given to addColumn.
    void leavingBoxesChecks_data();
    void leavingBoxesChecks();
    void clientNameWarning_data();
    void clientNameWarning();
    void addPresetsFromGuestFile_data();
    void addPresetsFromGuestFile();
    void saveNeedsNameAndClient_data();
    void saveNeedsNameAndClient();
    void saveDraggedOffAfterClientWarning_data();
    void saveDraggedOffAfterClientWarning();
    void saveAddStoresAsTyped();
    void saveAnsweredNoWritesNoRow();
    void saveEditTwiceStoresSame();
    void clientNumberResolution_data();
    void clientNumberResolution();
    void saveChecksBeforeWriting();
    void deleteAsksAndDeletesOnlyThatContact();
    void undoStandsOnFirstRecord();
    void emptyListShowsDesignTexts();
    void search_data();
    void search();
    void searchAllEmptyDoesNothing();
    void failingSearchIsReported();
    void exportWritesColumnsAToM();
    void arrangement();

private:
    // Creates a new window, runs Form_Load, shows it and waits for activation. Every test but
    // menuOpensWindowWithListAndLists opens it this way rather than through the main menu.
    FrmWorker *openWindow();
    // The controls of the window under test.
    template <class T> T *c(const QString &name) const { return child<T>(win, name); }
    // These wrappers use the :: prefix because the member names shadow the probe's free functions
    // of the same name.
    QLineEdit *edit(const QString &name) const { return line(win, name); }
    QComboBox *combo(const QString &name) const { return ::combo(win, name); }
    ui::TextGrid *grid() const { return ::grid(win); }
    // Button numbers as the tests use them: 2 steps to the next record, 3 goes to the last, 4
    // adds, 5 edits, 6 saves, 7 deletes, 8 undoes and 9 opens the find frame.
    void press(int button) const { ::press(win, button); }
    // State mask of the window, compared against RecordForm's MaskFirst, MaskEditing and MaskNone.
    QString mask() const { return ::mask(win); }
    // Moves the focus out of box by Tab; true when the box kept it.
    bool leave(QWidget *box) const;
    // Columns of the one contact row with that key.
    QVariantMap stored(qint64 id) const;
    // Counts every contact row, including the one whose client key is 999. That row is never
    // listed, so this count runs one above the grid's data rows.
    int contactCount() const;
    // Returns "<missing>" when the file cannot be opened, which addPresetsFromGuestFile uses as
    // its no-file marker. An existing empty file gives an empty string.
    QString guestFile() const;
    // Types with the final false, so neither box is left and no leave check runs. Only 保存 then
    // judges the values.
    void fillNewContact(const QString &client, const QString &name);

    // Owns the scratch database. Cleanup deletes the window before resetting this, so the window
    // never runs against a closed connection.
    std::unique_ptr<DbFixture> fx;
    // QPointer goes null if the window is destroyed elsewhere, so deleting win.data() in cleanup
    // is then a no-op.
    QPointer<FrmWorker> win;
    // Keys returned by the fixture in init. Tests compare stored client keys and row ID texts
    // against them.
    qint64 east = 0, north = 0, zhang = 0, li = 0, oneil = 0;
};

void TstWorkerWindow::init()
{
    // A failed fixture stops init, and Qt Test then skips the slot.
    fx = std::make_unique<DbFixture>();
    QVERIFY(fx->isValid());
    const QString t = QStringLiteral("客户联系人");
    east = fx->insertClient(QStringLiteral("华东公司"));
    north = fx->insertClient(QStringLiteral("华北公司"));
    // The client boxes are expected to hold only the two named clients, so this unnamed one is
    // left out of them. It still counts in the client table, which
    // deleteAsksAndDeletesOnlyThatContact expects to keep three rows.
    fx->insertRow(QStringLiteral("客户通讯录"), {}); // a client without a name
    // The trailing blanks in position, address and post code are deliberate. The position list
    // keeps them, and saveEditTwiceStoresSame checks that they survive unchanged saves.
    zhang = fx->insertRow(t, {{QStringLiteral("客户名称ID"), east},
                              {QStringLiteral("姓名"), QStringLiteral("张三")},
                              {QStringLiteral("职务"), QStringLiteral("经理 ")},
                              {QStringLiteral("住址"), QStringLiteral("北京路1号 ")},
                              {QStringLiteral("性别"), QStringLiteral("男")},
                              {QStringLiteral("邮政编码"), QStringLiteral("100000 ")},
                              {QStringLiteral("出生日期"), QStringLiteral("1970-01-02")}});
    li = fx->insertRow(t, {{QStringLiteral("客户名称ID"), north},
                           {QStringLiteral("姓名"), QStringLiteral("李四")},
                           {QStringLiteral("职务"), QStringLiteral("总经理 ")},
                           {QStringLiteral("住址"), QStringLiteral("上海路2号 ")}});
    // The apostrophe lets the search tests check that a quote typed into a find box matches as
    // typed.
    oneil = fx->insertRow(t, {{QStringLiteral("客户名称ID"), east}, {QStringLiteral("姓名"), QStringLiteral("O'Neil张")}});
    // Client key 999 has no client row, so this contact is left off the list: the grid holds a
    // header plus three rows.
    fx->insertRow(t, {{QStringLiteral("客户名称ID"), 999}, {QStringLiteral("姓名"), QStringLiteral("孤儿")}});
}

void TstWorkerWindow::cleanup()
{
    // Deleted before closeAllWindows and before the fixture reset, while its database connection
    // still exists.
    delete win.data();
    ui::closeAllWindows();
    // Clears the workbook factory and open hook installed by exportWritesColumnsAToM, so they do
    // not leak into later tests.
    gridexport::setWorkbookFactory({});
    desktop::setOpenHook({});
    fx.reset();
}

FrmWorker *TstWorkerWindow::openWindow()
{
    win = new FrmWorker;
    // Form_Load fills the lists and the first record. The tests call it explicitly before showing
    // the window.
    win->Form_Load();
    win->show();
    win->activateWindow();
    // Only warns when activation times out. Focus-dependent checks such as leave then report the
    // real failure.
    if (!QTest::qWaitForWindowActive(win))
        qWarning("window not active");
    return win;
}

// Returns true when a leave check kept the focus in the box. A warning is logged if the box never
// took the focus, since Tab would then start elsewhere.
bool TstWorkerWindow::leave(QWidget *box) const
{
    box->setFocus();
    if (!box->hasFocus())
        qWarning("box did not take the focus");
    QTest::keyClick(box, Qt::Key_Tab);
    return box->hasFocus();
}

QVariantMap TstWorkerWindow::stored(qint64 id) const
{
    db::Recordset rs;
    // The key is bound through the ? placeholder rather than pasted into the SQL text.
    rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM 客户联系人 WHERE 联系人ID = ?"), {id}), fx->conn());
    QVariantMap m;
    // Anything but exactly one row gives an empty map, which deleteAsksAndDeletesOnlyThatContact
    // uses to prove the row is gone.
    if (rs.RecordCount() == 1)
        for (int i = 0; i < rs.fieldCount(); ++i)
            m.insert(rs.fieldName(i), rs.value(i));
    return m;
}

int TstWorkerWindow::contactCount() const
{
    return fx->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM 客户联系人")).toInt();
}

QString TstWorkerWindow::guestFile() const
{
    QFile f(FrmWorker::GuestFilePath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
}

void TstWorkerWindow::fillNewContact(const QString &client, const QString &name)
{
    // The client is typed rather than picked, so the window must resolve the client key from the
    // name when saving.
    typeInto(combo(QStringLiteral("CboGuest")), client, false);
    typeInto(edit(QStringLiteral("TxtName")), name, false);
}

// ---------------------------------------------------------------- opening

void TstWorkerWindow::menuOpensWindowWithListAndLists()
{
    // The main window lives on the stack. The contact window it opens is found through the window
    // registry by class name, not through the menu action.
    FrmMain main;
    auto *entry = main.findChild<QAction *>(QStringLiteral("MenuGuestM"));
    QVERIFY(entry);
    entry->trigger();
    win = qobject_cast<FrmWorker *>(ui::findWindow(QStringLiteral("FrmWorker")));
    QVERIFY(win);
    QVERIFY(win->isVisible());
    QCOMPARE(win->windowTitle(), QStringLiteral("Orvenda--客户联系人通讯录") + FirmCaptionSuffix());

    const ui::TextGrid *g = grid();
    const QStringList headers = {"联系人ID", "客户名称ID", "姓名", "职务", "电话", "手机", "Email",
                                 "性别", "住址", "民族", "邮政编码", "出生日期", "备注", "客户名称"};
    // Column 0 is the contact ID, 2 the name, 3 the position and 13 the client name, the indexes
    // used throughout.
    QCOMPARE(gridRow(g, 0), headers);
    // The contact of a missing client is not listed.
    QCOMPARE(g->Rows(), 4);
    // Sorted because the test does not rely on the order the list comes in.
    QStringList listed = gridColumn(g, 2);
    listed.sort();
    QCOMPARE(listed, (QStringList{"O'Neil张", "张三", "李四"}));
    // Widths are compared in twips as shares of the grid width. For a grid 10000 twips wide,
    // column 13 must be 1900 and column 2 must be 1200.
    const double width = ui::pixelsToTwipsX(g->width());
    QCOMPARE(g->colWidthTwips(13), std::round(width * 0.19));
    QCOMPARE(g->colWidthTwips(2), std::round(width * 0.12));

    // Browsing the first record, inputs locked; filling the lists left the
    // client box showing the record's client.
    QCOMPARE(mask(), RecordForm::MaskFirst());
    // Row 1 is the first data row, under the header row 0.
    QCOMPARE(edit(QStringLiteral("TxtName"))->text(), g->TextMatrix(1, 2));
    QCOMPARE(combo(QStringLiteral("CboGuest"))->currentText(), g->TextMatrix(1, 13));
    QCOMPARE(combo(QStringLiteral("CboJob"))->currentText(), g->TextMatrix(1, 3));
    // While browsing, every bound box carries the tag "1" and is locked.
    for (const char *name : {"CboGuest", "TxtName", "CboJob", "TxtDate", "TxtMemo", "TxtID", "TxtGuestID"}) {
        QWidget *box = c<QWidget>(QString::fromUtf8(name));
        QCOMPARE(boundinputs::tag(box), QStringLiteral("1"));
        QVERIFY2(boundinputs::isLocked(box), name);
    }

    QComboBox *guest = combo(QStringLiteral("CboGuest"));
    // Two entries: the unnamed client is left out. Each entry's item data holds that client's key.
    QCOMPARE(guest->count(), 2);
    QCOMPARE(guest->itemText(0), QStringLiteral("华东公司"));
    QCOMPARE(guest->itemData(0).toLongLong(), east);
    QCOMPARE(guest->itemText(1), QStringLiteral("华北公司"));
    QCOMPARE(guest->itemData(1).toLongLong(), north);
    QComboBox *guestF = combo(QStringLiteral("CboGuestF"));
    QCOMPARE(guestF->count(), 2);
    QCOMPARE(guestF->itemText(1), QStringLiteral("华北公司"));
    // The find frame's client box lists the same clients but starts with no text.
    QVERIFY(guestF->currentText().isEmpty());

    QComboBox *job = combo(QStringLiteral("CboJob"));
    QStringList jobs;
    for (int i = 0; i < job->count(); ++i)
        jobs << job->itemText(i);
    // The first six positions are fixed presets, the first ending in a tab. Stored positions
    // follow with their trailing blanks kept, one entry each for li and zhang.
    QCOMPARE(jobs.mid(0, 6), (QStringList{"总经理\t", "经理", "总裁", "主任", "所长", "厂长"}));
    QStringList storedJobs = jobs.mid(6);
    storedJobs.sort();
    QCOMPARE(storedJobs, (QStringList{"总经理 ", "经理 "})); // Null left out
    QComboBox *jobF = combo(QStringLiteral("CboJobF"));
    QStringList findJobs;
    for (int i = 0; i < jobF->count(); ++i)
        findJobs << jobF->itemText(i);
    findJobs.sort();
    // The find position box holds only stored positions, without the presets.
    QCOMPARE(findJobs, storedJobs);
    QComboBox *sex = combo(QStringLiteral("CboSex"));
    QCOMPARE(sex->count(), 2);
    QCOMPARE(sex->itemText(0), QStringLiteral("男"));
    QCOMPARE(sex->itemText(1), QStringLiteral("女"));
    // CmdButton4 is the add button that press(4) stands for.
    QCOMPARE(c<QPushButton>(QStringLiteral("CmdButton4"))->toolTip(), QStringLiteral("击“添加”按钮，添加一条记录。"));
}

// ---------------------------------------------------------------- checks on leaving a box

void TstWorkerWindow::leavingBoxesChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: the focus moves on silently

    // Messages a leave check may show. The rows pin the bounds: four characters pass the sex check
    // and five fail, twelve pass the name and nation checks and thirteen fail, seven digits pass
    // the post code check and eight fail.
    const QString sex = QStringLiteral("性别不能超过2个汉字");
    const QString name = QStringLiteral("姓名不能超过6个汉字");
    const QString nation = QStringLiteral("民族不能超过6个汉字");
    const QString post = QStringLiteral("邮政编码不能超过6位数(半角)");
    const QString date = QStringLiteral("请输入　1985-05-28　格式的日期");
    const QString twelve = QStringLiteral("一二三四五六七八九十甲乙");
    QTest::newRow("sex 4") << "CboSex" << "男男男男" << QString();
    QTest::newRow("sex 5") << "CboSex" << "男男男男男" << sex;
    QTest::newRow("name 12") << "TxtName" << twelve << QString();
    QTest::newRow("name 13") << "TxtName" << twelve + "丙" << name;
    // A trailing blank counts toward the name limit. Blanks after twelve characters of nation, and
    // blanks around a post code, do not push it over.
    QTest::newRow("name trailing blank counts") << "TxtName" << twelve + " " << name;
    QTest::newRow("nation 12 and blanks") << "TxtNation" << twelve + "  " << QString();
    QTest::newRow("nation 13") << "TxtNation" << twelve + "丙" << nation;
    QTest::newRow("post 7") << "TxtPostcode" << "1234567" << QString();
    QTest::newRow("post 8") << "TxtPostcode" << "12345678" << post;
    QTest::newRow("post blanks around") << "TxtPostcode" << "  1234567  " << QString();
    // An empty date passes, and a single-digit month or day passes. Letters or blanks alone are
    // refused.
    QTest::newRow("date empty") << "TxtDate" << "" << QString();
    QTest::newRow("date") << "TxtDate" << "1985-5-28" << QString();
    QTest::newRow("date abc") << "TxtDate" << "abc" << date;
    QTest::newRow("date blanks") << "TxtDate" << "  " << date;
}

void TstWorkerWindow::leavingBoxesChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    openWindow();
    // Adding, where the user types into the boxes.
    press(4);
    QWidget *w = c<QWidget>(box);
    QVERIFY(!boundinputs::isLocked(w));
    typeInto(w, text, false);
    // Dialogs are captured only from here, so nothing shown while opening or adding counts.
    ui::ScopedDialogs dlg;
    const bool kept = leave(w);
    // A refusing check keeps the focus, and only a refusing check shows a message.
    QCOMPARE(kept, !message.isEmpty());
    QCOMPARE(dlg->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
    // The box text is left exactly as typed, whether the check passes or refuses.
    QCOMPARE(boundinputs::boxText(w), text);
}

void TstWorkerWindow::clientNameWarning_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("warns");
    // The rows pin the match: the exact name is quiet, while a trailing blank or an unknown name
    // warns. A single character and blanks alone are not checked at all.
    QTest::newRow("listed") << "华东公司" << false;
    QTest::newRow("listed with a trailing blank") << "华东公司 " << true;
    QTest::newRow("not listed") << "西南公司" << true;
    QTest::newRow("one character") << "西" << false;
    QTest::newRow("blanks only") << "   " << false;
}

void TstWorkerWindow::clientNameWarning()
{
    QFETCH(QString, text);
    QFETCH(bool, warns);
    openWindow();
    press(4);
    QComboBox *guest = combo(QStringLiteral("CboGuest"));
    typeInto(guest, text, false);
    ui::ScopedDialogs dlg;
    QVERIFY(!leave(guest)); // only a warning: the focus moves on
    QCOMPARE(dlg->texts(), warns ? QStringList{kNoClient.arg(text)} : QStringList());
    QCOMPARE(guest->currentText(), text);
}

// ---------------------------------------------------------------- adding and saving

void TstWorkerWindow::addPresetsFromGuestFile_data()
{
    QTest::addColumn<QString>("file"); // "<missing>": no file
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("number");
    // The first line of the file presets the client box and the second presets the hidden client
    // number. Both CRLF and LF line ends are split.
    QTest::newRow("no file") << "<missing>" << "" << "";
    QTest::newRow("empty file") << "" << "" << "";
    QTest::newRow("one line") << "华北公司" << "华北公司" << "";
    QTest::newRow("two lines") << "华北公司\r\n2\r\n" << "华北公司" << "2";
    QTest::newRow("two lines LF") << "华北公司\n2\n" << "华北公司" << "2";
}

void TstWorkerWindow::addPresetsFromGuestFile()
{
    QFETCH(QString, file);
    QFETCH(QString, client);
    QFETCH(QString, number);
    // Written before the window opens, because the tests expect the add button to read it.
    if (file != QLatin1String("<missing>"))
        QVERIFY(textfiles::writeText(FrmWorker::GuestFilePath(), file));
    openWindow();
    ui::ScopedDialogs dlg;
    press(4);
    // Adding shows no dialog, and the file exists afterwards even when there was none before.
    QVERIFY(dlg->shown().isEmpty());
    QVERIFY(QFile::exists(FrmWorker::GuestFilePath()));
    QCOMPARE(mask(), RecordForm::MaskEditing());
    QCOMPARE(combo(QStringLiteral("CboGuest"))->currentText(), client);
    QCOMPARE(edit(QStringLiteral("TxtGuestID"))->text(), number);
    // Sex is preset to the first entry, while every other box and the memo start empty.
    QCOMPARE(combo(QStringLiteral("CboSex"))->currentText(), QStringLiteral("男"));
    for (const char *name : {"TxtID", "TxtName", "TxtTel", "TxtMtel", "TxtEmail", "TxtAddress", "TxtNation",
                             "TxtPostcode", "TxtDate"})
        QVERIFY2(edit(QString::fromUtf8(name))->text().isEmpty(), name);
    QVERIFY(combo(QStringLiteral("CboJob"))->currentText().isEmpty());
    QVERIFY(c<QPlainTextEdit>(QStringLiteral("TxtMemo"))->toPlainText().isEmpty());
    QVERIFY(!boundinputs::isLocked(edit(QStringLiteral("TxtName"))));
}

void TstWorkerWindow::saveNeedsNameAndClient_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("name");
    QTest::newRow("no name") << "华东公司" << "";
    QTest::newRow("no client") << "" << "王五";
}

void TstWorkerWindow::saveNeedsNameAndClient()
{
    QFETCH(QString, client);
    QFETCH(QString, name);
    openWindow();
    press(4);
    fillNewContact(client, name);
    const int before = contactCount();
    ui::ScopedDialogs dlg;
    press(6);
    QCOMPARE(dlg->texts(), QStringList{kRequired});
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
    // The refusal comes before any write, so the row count is unchanged.
    QCOMPARE(contactCount(), before);
    QCOMPARE(guestFile(), QStringLiteral("")); // "添加" created it empty; not rewritten
    QCOMPARE(mask(), RecordForm::MaskEditing());
    QCOMPARE(combo(QStringLiteral("CboGuest"))->currentText(), client);
}

void TstWorkerWindow::saveDraggedOffAfterClientWarning_data()
{
    QTest::addColumn<bool>("releaseOff"); // 保存 pressed, the pointer let go well away from it
    QTest::newRow("let go on 保存") << false;
    QTest::newRow("dragged off 保存") << true;
}

// The client box warns as 保存 is pressed (a real message box, the mouse let
// go while it stands): let go on 保存, the save goes on and refuses, saying
// so again; dragged off, the click is taken back and the warning stands alone.
void TstWorkerWindow::saveDraggedOffAfterClientWarning()
{
    QFETCH(bool, releaseOff);
    openWindow();
    press(4);
    typeInto(edit(QStringLiteral("TxtName")), QStringLiteral("王五"), false);
    typeInto(combo(QStringLiteral("CboGuest")), QStringLiteral("丁公司"), false);
    const int before = contactCount();
    // Answers each real message box with Yes and records its text, since the drag holds the
    // pointer while a box stands.
    MessageBoxClicker clicker(QMessageBox::Yes);
    auto *save = c<QPushButton>(QStringLiteral("CmdButton6"));
    ui::TextGrid *list = ::grid(win);
    // Presses 保存 and lets go either on its own centre or over the middle of the list, in global
    // coordinates.
    desktopDrag(save, QPoint(),
                releaseOff ? list->mapToGlobal(list->rect().center()) : save->mapToGlobal(save->rect().center()));
    const QString warning = kNoClient.arg(QStringLiteral("丁公司"));
    // Waits for the expected number of boxes, then waits 50 ms and counts again, so a late extra
    // box would fail the test.
    QTRY_COMPARE(clicker.seen.size(), releaseOff ? 1 : 2);
    QTest::qWait(50);
    QCOMPARE(clicker.seen.size(), releaseOff ? 1 : 2);
    for (const MessageBoxClicker::Seen &seen : clicker.seen)
        QCOMPARE(seen.text, warning);
    // The button must not be left stuck down after the drag, whichever branch ran.
    QVERIFY(!save->isDown());
    QCOMPARE(contactCount(), before);
    QCOMPARE(mask(), RecordForm::MaskEditing());
    QCOMPARE(combo(QStringLiteral("CboGuest"))->currentText(), QStringLiteral("丁公司"));
}

void TstWorkerWindow::saveAddStoresAsTyped()
{
    openWindow();
    press(4);
    QComboBox *guest = combo(QStringLiteral("CboGuest"));
    // Picking entry 1 selects the north client, so its key is set without relying on the name
    // lookup.
    pickEntry(guest, 1);
    // Without the final false, typeInto also leaves each box, so every leave check runs and must
    // pass.
    typeInto(edit(QStringLiteral("TxtName")), QStringLiteral(" 王五 "));
    typeInto(combo(QStringLiteral("CboSex")), QStringLiteral("女 "));
    typeInto(combo(QStringLiteral("CboJob")), QStringLiteral("主任  "));
    typeInto(edit(QStringLiteral("TxtTel")), QStringLiteral("123"));
    typeInto(edit(QStringLiteral("TxtPostcode")), QStringLiteral(" 200000"));
    typeInto(edit(QStringLiteral("TxtDate")), QStringLiteral("1985-5-28"));
    typeInto(c<QPlainTextEdit>(QStringLiteral("TxtMemo")), QStringLiteral("第一行\n第二行"), false);

    ui::ScopedDialogs dlg;
    dlg->pushAnswer(ui::Answer::Yes);
    press(6);
    QCOMPARE(dlg->texts(), QStringList{question(QStringLiteral(" 王五 "))});
    QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::YesNo);
    QCOMPARE(dlg->shown()[0].icon, ui::Icon::Question);
    // The file now names the saved contact's client on one line and its key on the next, both
    // ended by CRLF.
    QCOMPARE(guestFile(), QStringLiteral("华北公司\r\n%1\r\n").arg(north));

    // The new contact has the highest key.
    const qint64 id = fx->conn().scalar(QStringLiteral("SELECT MAX(联系人ID) FROM 客户联系人")).toLongLong();
    const QVariantMap row = stored(id);
    QCOMPARE(row.value("客户名称ID").toLongLong(), north);
    // Text columns keep leading blanks, drop trailing ones and gain a single trailing blank. " 王五
    // " stays " 王五 ", "主任  " becomes "主任 ", "123" becomes "123 " and an empty box becomes " ".
    QCOMPARE(row.value("姓名").toString(), QStringLiteral(" 王五 "));
    QCOMPARE(row.value("性别").toString(), QStringLiteral("女 "));
    QCOMPARE(row.value("职务").toString(), QStringLiteral("主任 "));
    QCOMPARE(row.value("电话").toString(), QStringLiteral("123 "));
    QCOMPARE(row.value("邮政编码").toString(), QStringLiteral(" 200000 "));
    QCOMPARE(row.value("住址").toString(), QStringLiteral(" "));
    QCOMPARE(row.value("民族").toString(), QStringLiteral(" "));
    QCOMPARE(row.value("Email").toString(), QStringLiteral(" "));
    QCOMPARE(row.value("备注").toString(), QStringLiteral("第一行\n第二行 "));
    // The typed "1985-5-28" is stored as a date.
    QCOMPARE(row.value("出生日期").toDate(), QDate(1985, 5, 28));

    // Browsing again over the refilled list, which holds the new contact.
    QVERIFY(boundinputs::isLocked(edit(QStringLiteral("TxtName"))));
    // Five rows: the header, the three earlier contacts and the new one.
    QCOMPARE(grid()->Rows(), 5);
    QCOMPARE(edit(QStringLiteral("TxtName"))->text(), grid()->TextMatrix(1, 2));

    // Without a birth date the column stays empty.
    press(4);
    // The client is typed here, and the name resolves to the east key.
    fillNewContact(QStringLiteral("华东公司"), QStringLiteral("赵六"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(6);
    const qint64 id2 = fx->conn().scalar(QStringLiteral("SELECT MAX(联系人ID) FROM 客户联系人")).toLongLong();
    QVERIFY(id2 > id);
    QVERIFY(stored(id2).value("出生日期").isNull());
    QCOMPARE(stored(id2).value("客户名称ID").toLongLong(), east);
}

// Answering No discards the add and leaves the window browsing from the first record.
void TstWorkerWindow::saveAnsweredNoWritesNoRow()
{
    openWindow();
    const int before = contactCount();
    press(4);
    fillNewContact(QStringLiteral("华北公司"), QStringLiteral("王五"));
    ui::ScopedDialogs dlg;
    dlg->pushAnswer(ui::Answer::No);
    press(6);
    QCOMPARE(dlg->texts(), QStringList{question(QStringLiteral("王五"))});
    QCOMPARE(contactCount(), before);
    QCOMPARE(mask(), RecordForm::MaskFirst());
    QVERIFY(boundinputs::isLocked(edit(QStringLiteral("TxtName"))));
    // The file was written before the question: the next add proposes that client.
    press(4);
    // The add proposes the north client and its key, which the refused save had already written to
    // the file.
    QCOMPARE(combo(QStringLiteral("CboGuest"))->currentText(), QStringLiteral("华北公司"));
    QCOMPARE(edit(QStringLiteral("TxtGuestID"))->text(), QString::number(north));
}

void TstWorkerWindow::saveEditTwiceStoresSame()
{
    openWindow();
    // Stand on 张三, wherever the list put him.
    int row = 1;
    // Finds zhang's row by ID because the list order is not fixed. Pressing 2 row − 1 times from
    // row 1 then stands on it.
    while (grid()->TextMatrix(row, 0) != QString::number(zhang))
        ++row;
    for (int i = 1; i < row; ++i)
        press(2);
    QCOMPARE(edit(QStringLiteral("TxtName"))->text(), QStringLiteral("张三"));
    const QVariantMap before = stored(zhang);

    ui::ScopedDialogs dlg;
    // Two edit-and-save rounds without typing, to show a save does not keep adding trailing
    // blanks.
    for (int round = 0; round < 2; ++round) {
        press(5);
        QCOMPARE(mask(), RecordForm::MaskEditing());
        dlg->pushAnswer(ui::Answer::Yes);
        press(6);
        // Back on the edited contact.
        QCOMPARE(edit(QStringLiteral("TxtID"))->text(), QString::number(zhang));
        QVERIFY(boundinputs::isLocked(edit(QStringLiteral("TxtName"))));
    }
    // One confirmation per round.
    QCOMPARE(dlg->texts().size(), 2);
    const QVariantMap after = stored(zhang);
    QCOMPARE(after.value("职务").toString(), QStringLiteral("经理 "));
    QCOMPARE(after.value("住址").toString(), QStringLiteral("北京路1号 "));
    // Boxes left as shown leave their columns as stored.
    QCOMPARE(after.value("邮政编码").toString(), QStringLiteral("100000 "));
    // The phone column stays null even though its box is empty, unlike an add, which stores " ".
    QVERIFY(after.value("电话").isNull());
    QCOMPARE(after.value("姓名"), before.value("姓名"));
    QCOMPARE(after.value("性别"), before.value("性别"));
    QCOMPARE(after.value("客户名称ID"), before.value("客户名称ID"));
    QCOMPARE(after.value("出生日期").toDate(), QDate(1970, 1, 2));

    // An emptied birth date keeps the stored one.
    press(5);
    // typeInto leaves the emptied date box, so its leave check accepts the empty text.
    typeInto(edit(QStringLiteral("TxtDate")), QString());
    dlg->pushAnswer(ui::Answer::Yes);
    press(6);
    QCOMPARE(stored(zhang).value("出生日期").toDate(), QDate(1970, 1, 2));
}

void TstWorkerWindow::clientNumberResolution_data()
{
    QTest::addColumn<QString>("client");   // typed into the client box
    QTest::addColumn<QString>("hidden");   // the hidden number: a client's key word, or a text
    QTest::addColumn<QString>("expected"); // the client's key word, or "refused"
    // A hidden number wins only when it belongs to a client of the typed name. Otherwise the first
    // client of that name is taken, with latin case ignored. A name no client has is refused.
    QTest::newRow("hidden number of that client") << "华北公司" << "north" << "north";
    QTest::newRow("name of another client") << "华北公司" << "east" << "north";
    QTest::newRow("no hidden number") << "华东公司" << "" << "east";
    QTest::newRow("hidden number of a namesake") << "华南公司" << "twin2" << "twin2";
    QTest::newRow("namesakes, first one") << "华南公司" << "x" << "twin1";
    QTest::newRow("latin case ignored") << "ACME公司" << "" << "acme";
    QTest::newRow("name of no client") << "西南公司" << "east" << "refused";
    QTest::newRow("name with a trailing blank") << "华东公司 " << "east" << "refused";
}

void TstWorkerWindow::clientNumberResolution()
{
    QFETCH(QString, client);
    QFETCH(QString, hidden);
    QFETCH(QString, expected);
    // Extra clients are added for each row: two that share a name, and one whose latin part
    // differs in case from the typed name.
    const QMap<QString, qint64> ids = {{"east", east},
                                       {"north", north},
                                       {"twin1", fx->insertClient(QStringLiteral("华南公司"))},
                                       {"twin2", fx->insertClient(QStringLiteral("华南公司"))},
                                       {"acme", fx->insertClient(QStringLiteral("Acme公司"))}};

    // The hidden number comes as the program keeps it: with the client of the
    // last saved contact, which 添加 proposes again.
    const QString last = client + QStringLiteral("\r\n")
        + (ids.contains(hidden) ? QString::number(ids[hidden]) : hidden) + QStringLiteral("\r\n");
    QVERIFY(textfiles::writeText(FrmWorker::GuestFilePath(), last));
    openWindow();
    press(4);
    // The add shows the hidden number from the file unchanged.
    QCOMPARE(edit(QStringLiteral("TxtGuestID"))->text(), ids.contains(hidden) ? QString::number(ids[hidden]) : hidden);
    fillNewContact(client, QStringLiteral("王五"));
    const int before = contactCount();
    ui::ScopedDialogs dlg;
    dlg->pushAnswer(ui::Answer::Yes);
    press(6);
    // A refused save leaves the file as written, keeps editing and keeps the typed name.
    if (expected == QLatin1String("refused")) {
        QCOMPARE(dlg->texts(), QStringList{kNoClient.arg(client)});
        QCOMPARE(contactCount(), before);
        QCOMPARE(guestFile(), last);
        QCOMPARE(mask(), RecordForm::MaskEditing());
        QCOMPARE(edit(QStringLiteral("TxtName"))->text(), QStringLiteral("王五"));
        return;
    }
    const qint64 want = ids[expected];
    QCOMPARE(dlg->texts(), QStringList{question(QStringLiteral("王五"))});
    QCOMPARE(contactCount(), before + 1);
    const qint64 id = fx->conn().scalar(QStringLiteral("SELECT MAX(联系人ID) FROM 客户联系人")).toLongLong();
    QCOMPARE(stored(id).value("客户名称ID").toLongLong(), want);
    // On success, the file is rewritten with the typed name and the resolved key.
    QCOMPARE(guestFile(), client + QStringLiteral("\r\n%1\r\n").arg(want));
    // The new contact is listed.
    bool listed = false;
    // Scans every data row for the new key, since its position in the list is not fixed.
    for (int r = 1; r < grid()->Rows(); ++r)
        listed = listed || grid()->TextMatrix(r, 0) == QString::number(id);
    QVERIFY(listed);
}

void TstWorkerWindow::saveChecksBeforeWriting()
{
    openWindow();
    press(4);
    fillNewContact(QStringLiteral("华东公司"), QStringLiteral("王五"));
    // Typed without leaving the box, so its own check never ran.
    typeInto(edit(QStringLiteral("TxtDate")), QStringLiteral("1985-2-30"), false);
    const int before = contactCount();
    ui::ScopedDialogs dlg;
    dlg->pushAnswer(ui::Answer::Yes);
    press(6);
    // Exactly one dialog, the date refusal. The queued Yes is never consumed by a question.
    QCOMPARE(dlg->shown().size(), 1);
    QVERIFY(dlg->lastText().contains(QStringLiteral("出生日期")));
    QCOMPARE(contactCount(), before);
    // The file is still empty, so the check runs before the file is written.
    QCOMPARE(guestFile(), QStringLiteral(""));
    QCOMPARE(mask(), RecordForm::MaskEditing());
    QCOMPARE(edit(QStringLiteral("TxtName"))->text(), QStringLiteral("王五"));
    QCOMPARE(edit(QStringLiteral("TxtDate"))->text(), QStringLiteral("1985-2-30"));

    // Mended, the same add saves.
    typeInto(edit(QStringLiteral("TxtDate")), QStringLiteral("1985-2-28"), false);
    dlg->clear();
    dlg->pushAnswer(ui::Answer::Yes);
    press(6);
    QCOMPARE(contactCount(), before + 1);
}

// ---------------------------------------------------------------- delete and undo

void TstWorkerWindow::deleteAsksAndDeletesOnlyThatContact()
{
    openWindow();
    // The last record is chosen so that the test can check the window returns to the first row
    // afterwards.
    press(3); // the last record
    const QString name = edit(QStringLiteral("TxtName"))->text();
    const qint64 id = edit(QStringLiteral("TxtID"))->text().toLongLong();
    const int before = contactCount();
    ui::ScopedDialogs dlg;
    // Answering No first must leave the row in place.
    dlg->pushAnswer(ui::Answer::No);
    press(7);
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("确定要删除: %1 的相应记录吗？").arg(name)});
    QCOMPARE(dlg->shown()[0].icon, ui::Icon::Question);
    QCOMPARE(contactCount(), before);

    dlg->pushAnswer(ui::Answer::Yes);
    press(7);
    QCOMPARE(contactCount(), before - 1);
    QVERIFY(stored(id).isEmpty());
    // Deleting a contact leaves the three client rows untouched.
    QCOMPARE(fx->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM 客户通讯录")).toInt(), 3);
    // The header plus the two contacts still listed.
    QCOMPARE(grid()->Rows(), 3);
    QCOMPARE(edit(QStringLiteral("TxtID"))->text(), grid()->TextMatrix(1, 0));
    QCOMPARE(mask(), RecordForm::MaskFirst());
}

void TstWorkerWindow::undoStandsOnFirstRecord()
{
    openWindow();
    press(3);
    // Edits the last record, changes the name and undoes with button 8.
    press(5);
    typeInto(edit(QStringLiteral("TxtName")), QStringLiteral("改过的名字"), false);
    press(8);
    QCOMPARE(edit(QStringLiteral("TxtID"))->text(), grid()->TextMatrix(1, 0));
    QCOMPARE(edit(QStringLiteral("TxtName"))->text(), grid()->TextMatrix(1, 2));
    QCOMPARE(mask(), RecordForm::MaskFirst());
    // The changed name is never written.
    QCOMPARE(fx->conn().scalar(QStringLiteral("SELECT COUNT(*) FROM 客户联系人 WHERE 姓名 = '改过的名字'")).toInt(), 0);
}

// With no contact to show, the boxes show their design texts: on opening over
// an empty table, and after the last contact is deleted.
void TstWorkerWindow::emptyListShowsDesignTexts()
{
    // Leaves only zhang, so one delete empties the table.
    fx->conn().execute(db::SqlQuery(QStringLiteral("DELETE FROM 客户联系人 WHERE 联系人ID <> ?"), {zhang}));
    // QCOMPARE inside the lambda returns only from the lambda, hence the currentTestFailed check
    // after the first call.
    auto designTexts = [this] {
        // The name box shows its design text rather than empty, while the other boxes are blank.
        QCOMPARE(edit(QStringLiteral("TxtName"))->text(), QStringLiteral("Kestrova所"));
        QCOMPARE(combo(QStringLiteral("CboSex"))->currentText(), QStringLiteral("男"));
        for (const char *name : {"TxtID", "TxtGuestID", "TxtTel", "TxtAddress", "TxtDate"})
            QVERIFY2(edit(QString::fromUtf8(name))->text().isEmpty(), name);
        for (const char *name : {"CboGuest", "CboJob"})
            QVERIFY2(combo(QString::fromUtf8(name))->currentText().isEmpty(), name);
        QCOMPARE(grid()->Rows(), 1);
        // No record is shown, so the state mask is MaskNone.
        QCOMPARE(mask(), RecordForm::MaskNone());
    };

    openWindow();
    QCOMPARE(edit(QStringLiteral("TxtName"))->text(), QStringLiteral("张三"));
    ui::ScopedDialogs dlg;
    dlg->pushAnswer(ui::Answer::Yes);
    press(7);
    QCOMPARE(contactCount(), 0);
    designTexts();
    if (QTest::currentTestFailed())
        return;

    // Reopening over the empty table must give the same design texts.
    delete win.data();
    openWindow();
    designTexts();
    // Only the one delete question was shown across both openings.
    QCOMPARE(dlg->shown().size(), 1);
}

// ---------------------------------------------------------------- search and export

void TstWorkerWindow::search_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found"); // names; empty: nothing found, whole list again

    // Name, address and client search by part of the text. "经理" finds both positions stored with a
    // trailing blank. A blank or a quoted name finds nothing.
    QTest::newRow("name part") << "TxtNameF" << "张" << QStringList{"O'Neil张", "张三"};
    QTest::newRow("quote as typed") << "TxtNameF" << "O'Neil" << QStringList{"O'Neil张"};
    QTest::newRow("address") << "TxtAddressF" << "上海" << QStringList{"李四"};
    QTest::newRow("client") << "CboGuestF" << "华北" << QStringList{"李四"};
    QTest::newRow("position with stored blank") << "CboJobF" << "经理" << QStringList{"张三", "李四"};
    QTest::newRow("blanks are a condition") << "TxtNameF" << " " << QStringList();
    QTest::newRow("no hits") << "TxtNameF" << "\"无此人\"" << QStringList();
}

void TstWorkerWindow::search()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    openWindow();
    // Button 9 shows the find frame.
    press(9);
    QVERIFY(c<QGroupBox>(QStringLiteral("FraFind"))->isVisible());
    typeInto(c<QWidget>(box), text, false);
    ui::ScopedDialogs dlg;
    // CmdSQL runs the search, hides the find frame and shows FraTxtShow.
    c<QPushButton>(QStringLiteral("CmdSQL"))->click();
    QVERIFY(!c<QGroupBox>(QStringLiteral("FraFind"))->isVisible());
    QVERIFY(c<QGroupBox>(QStringLiteral("FraTxtShow"))->isVisible());
    QStringList listed = gridColumn(grid(), 2);
    listed.sort();
    if (found.isEmpty()) {
        QCOMPARE(dlg->texts(), QStringList{kNotFound});
        // Nothing found: the report is shown and all three listed contacts come back.
        QCOMPARE(listed.size(), 3);
    } else {
        QVERIFY(dlg->shown().isEmpty());
        found.sort();
        QCOMPARE(listed, found);
    }
    // Boxes stay locked after a search.
    QVERIFY(boundinputs::isLocked(edit(QStringLiteral("TxtName"))));
}

void TstWorkerWindow::searchAllEmptyDoesNothing()
{
    openWindow();
    press(9);
    ui::ScopedDialogs dlg;
    // Leaving a box empties the other three, the box left being empty or not.
    QLineEdit *name = edit(QStringLiteral("TxtNameF"));
    typeInto(combo(QStringLiteral("CboGuestF")), QStringLiteral("华北"), false);
    typeInto(edit(QStringLiteral("TxtAddressF")), QStringLiteral("上海"), false);
    // The name box is empty and gives up the focus without a check. Leaving it clears the client
    // and address boxes.
    QVERIFY(!leave(name));
    QVERIFY(combo(QStringLiteral("CboGuestF"))->currentText().isEmpty());
    QVERIFY(edit(QStringLiteral("TxtAddressF"))->text().isEmpty());

    // With every find box empty, CmdSQL shows nothing, keeps the find frame open and leaves the
    // list at the header plus three rows.
    c<QPushButton>(QStringLiteral("CmdSQL"))->click();
    QVERIFY(dlg->shown().isEmpty());
    QVERIFY(c<QGroupBox>(QStringLiteral("FraFind"))->isVisible());
    QCOMPARE(grid()->Rows(), 4);
}

void TstWorkerWindow::failingSearchIsReported()
{
    openWindow();
    press(9);
    typeInto(edit(QStringLiteral("TxtNameF")), QStringLiteral("张"), false);
    // Renaming the table makes the search query fail.
    fx->conn().execute(QStringLiteral("ALTER TABLE 客户联系人 RENAME TO 旧联系人"));
    ui::ScopedDialogs dlg;
    c<QPushButton>(QStringLiteral("CmdSQL"))->click();
    // A failed query shows some dialog other than the not-found report.
    QVERIFY(!dlg->shown().isEmpty());
    QVERIFY(!dlg->texts().contains(kNotFound));
    QVERIFY(win->isVisible());
    // The window stays usable: the search works again once the table is back.
    fx->conn().execute(QStringLiteral("ALTER TABLE 旧联系人 RENAME TO 客户联系人"));
    dlg->clear();
    c<QPushButton>(QStringLiteral("CmdSQL"))->click();
    QVERIFY(dlg->shown().isEmpty());
    // The header plus the two names containing "张".
    QCOMPARE(grid()->Rows(), 3);
}

void TstWorkerWindow::exportWritesColumnsAToM()
{
    RecordingWorkbook::cells.clear();
    // The recording workbook captures cells by address instead of writing a file.
    gridexport::setWorkbookFactory([] { return std::make_unique<RecordingWorkbook>(); });
    // The open hook reports success without opening anything.
    desktop::setOpenHook([](const QString &) { return true; });
    QTemporaryDir tmp;
    // Cleared right after the click, before QTemporaryDir removes the folder.
    gridexport::setTempDir(tmp.path());
    openWindow();
    press(9);
    ui::ScopedDialogs dlg;
    c<QPushButton>(QStringLiteral("CmdOutFile"))->click();
    gridexport::setTempDir(QString());
    QVERIFY(dlg->shown().isEmpty());
    // Sheet columns A to M hold grid columns 1 to 13, and the contact ID column is left out. Sheet
    // row n holds grid row n − 1, so M4 equals TextMatrix(3, 13).
    QCOMPARE(RecordingWorkbook::cells.value("A1"), QStringLiteral("客户名称ID"));
    QCOMPARE(RecordingWorkbook::cells.value("B1"), QStringLiteral("姓名"));
    QCOMPARE(RecordingWorkbook::cells.value("M1"), QStringLiteral("客户名称"));
    QVERIFY(!RecordingWorkbook::cells.contains("N1"));
    QCOMPARE(RecordingWorkbook::cells.value("M4"), grid()->TextMatrix(3, 13));
    // 13 columns times 4 rows: the header and three contacts.
    QCOMPARE(RecordingWorkbook::cells.size(), 13 * 4);
}

void TstWorkerWindow::arrangement()
{
    openWindow();
    auto at = [&](const char *name) { return placeOf(win, name); };
    // Checked at a full-screen size and at a smaller one.
    for (const QSize size : {QSize(1885, 985), QSize(1100, 700)}) {
        // An empty result means arrangementFault found nothing amiss at this size.
        QCOMPARE(arrangementFault(win, size), QString());
        // Rows of three: client, name, sex; address, phone, job; mobile, birth, nation; post code, e-mail, remarks.
        const char *rows[4][3] = {{"CboGuest", "TxtName", "CboSex"},
                                  {"TxtAddress", "TxtTel", "CboJob"},
                                  {"TxtMtel", "TxtDate", "TxtNation"},
                                  {"TxtPostcode", "TxtEmail", "TxtMemo"}};
        for (int r = 0; r < 4; ++r) {
            QVERIFY(at(rows[r][0]).right() < at(rows[r][1]).left());
            QVERIFY(at(rows[r][1]).right() < at(rows[r][2]).left());
            if (r > 0)
                QVERIFY(at(rows[r][0]).top() > at(rows[r - 1][0]).bottom());
        }
        // The client column is the widest.
        QVERIFY(at("CboGuest").width() > at("TxtName").width());
        // The memo box is taller than the single-line e-mail box beside it.
        QVERIFY(at("TxtMemo").height() > at("TxtEmail").height());
    }
}

LAWYER_TEST_MAIN(TstWorkerWindow)
#include "tst_workerwindow.moc"
