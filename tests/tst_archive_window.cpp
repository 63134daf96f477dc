// The document archive window: its list, load, the client and case boxes,
// 添加, 保存, 修改, 删除, 撤消, and the picker and the opener as it hosts them.
#include "app/WindowFactory.h"
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "common/Mdl.h"
#include "diary/FrmLawPaper.h"
#include "platform/DesktopOpen.h"
#include "platform/FileLists.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/support/ArchiveSeed.h"
#include "tests/support/DbFixture.h"
#include "tests/support/FakeDesktopOpener.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// The refusal 保存 gives when the client, the case or the file name is missing.
const QString kRequired = QStringLiteral("当事人/客户名称、案由和文件名称为必填项！");
// The message raised on leaving the case box with a title that is not in its list.
const QString kNoCase = QStringLiteral("无此案由(件)记录。请在已经收录到“案件信息”列表的记录中选择!");
const QString kNoClientLink = QStringLiteral("当事人不是已收录的客户。请在“当事人”的下拉菜单中选择!");
const QString kNoCaseLink = QStringLiteral("案由不是该当事人的案件。请在“案由”的下拉菜单中重新选择!");
// The button mask while a record is being added or edited; it is compared exactly as given.
const QString kEditing = QStringLiteral("fffffftftff");
// The boxes that loading locks and 添加 empties and unlocks, including the search frame's hidden
// numbers.
const QStringList kTagOne{"CboGuest", "CboAJBT", "CboWSLB", "TxtFilePath", "TxtFileName", "TxtIDguest", "TxtIDajbt",
                          "TxtSARQ", "TxtJARQ", "TxtAJBH", "TxtSJ", "TxtHBLS", "TxtCBR", "TxtZSFG", "TxtAJLX",
                          "TxtIDguestF", "TxtIDajbtF", "TxtIDcbrF"};
// The case detail boxes, which are filled from the confirmed case.
const QStringList kDetails{"TxtSARQ", "TxtJARQ", "TxtAJBH", "TxtSJ", "TxtHBLS", "TxtCBR", "TxtZSFG", "TxtAJLX"};

// The message raised when the client text matches no client. It names the text exactly as typed.
QString notFound(const QString &client)
{
    return QStringLiteral("没有找到：") + client
        + QStringLiteral(" 的相关记录!\n请先在“客户信息”窗口中填写客户信息，再填写常年法律顾问等信息。\n“当事人”栏目为必填项");
}

// The question 保存 asks before writing, naming the client.
QString confirmation(const QString &client)
{
    return QStringLiteral("确定要将: ") + client
        + QStringLiteral(" 的相关信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。");
}

// Counts every row in 法律文书, including the two whose case or client is gone and which the list does
// not show.
int docCount(DbFixture &db)
{
    return db.conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 法律文书")).toInt();
}

// Reads one stored document as a map from field name to value. When no row has that id, the
// RecordCount check stops the loop and the map stays empty.
QVariantMap storedDoc(DbFixture &db, qint64 id)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM 法律文书 WHERE 文书ID = ?"), {id}), db.conn());
    QVariantMap m;
    for (int c = 0; rs.RecordCount() > 0 && c < rs.fieldCount(); ++c)
        m.insert(rs.fieldName(c), rs.value(c));
    return m;
}

// Joins the box text of each named widget with '|', whether it is a combo box or a line edit.
QString texts(QWidget *w, const QStringList &names)
{
    QStringList t;
    for (const QString &n : names)
        t << boundinputs::boxText(child<QWidget>(w, n));
    return t.join(QLatin1Char('|'));
}

// The grid row that lists the document of this file name; -1 when none.
int rowOf(ui::TextGrid *g, const QString &fileName)
{
    // Starts at row 1 to skip the header; column 6 holds the file name.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 6) == fileName)
            return r;
    return -1;
}

void showDoc(QWidget *w, const QString &fileName)
{
    doubleClickRow(grid(w), rowOf(grid(w), fileName));
}

// Types text into an empty box and leaves it with Tab, as the user does.
void enter(QWidget *w, const QString &name, const QString &text)
{
    // The focus comes first, so that the Tab leaves the box and starts the window's handling of
    // that box.
    QWidget *box = child<QWidget>(w, name);
    box->setFocus();
    typeKeys(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// Empties a box as the user does.
void erase(QWidget *w, const QString &name)
{
    // For a combo box, the keys go to its line edit, where Ctrl+A and Delete act on the text.
    QWidget *box = child<QWidget>(w, name);
    if (auto *c = qobject_cast<QComboBox *>(box))
        box = c->lineEdit();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
}

} // namespace

// Qt Test cases for the document archive window. Each test gets a freshly seeded fixture and an
// open hook that records paths, both set in init and undone in cleanup.
class TstArchiveWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listColumnsAndCells();
    void emptyListKeepsItsFieldName();
    void loadLocksAndFillsLists();
    void openedOnceByName();
    void arrangement();

    void clientBox_data();
    void clientBox();
    void caseBox_data();
    void caseBox();
    void anotherClientKeepsTheCaseConfirmedBefore();
    void browsingChangesNothing();

    void addEmptiesEveryTagOneBox();
    void addAndSave_data();
    void addAndSave();
    void saveRefuses_data();
    void saveRefuses();
    void oneClickAfterARefusal_data();
    void oneClickAfterARefusal();
    void oneClickLeavingATitleNotListed_data();
    void oneClickLeavingATitleNotListed();
    void declinedSaveWritesNothing();
    void editKeepsTheRecordsOwnLink();
    void savedEditShowsTheFirstRecord();
    void equalNamesKeepTheRecordsOwnRow_data();
    void equalNamesKeepTheRecordsOwnRow();
    void editOfARecordDeletedMeanwhile();
    void deleteRemovesOnlyTheRecord();
    void modifyAndDeleteNeedACurrentRecord();
    void failingQueriesLeaveTheWindowUsable();

    void pickerInTheWindow();
    void undoClosesThePicker();
    void openFile_data();
    void openFile();
    void anRtfWithTheExecuteBitOpensOnceTheBitIsOff();
    void inputWhileTheDesktopOpensIsDropped_data();
    void inputWhileTheDesktopOpensIsDropped();

private:
    // Opens the archive window into m_w and only warns when it does not become active.
    QWidget *open();
    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<FrmLawPaper> m_w;
    ArchiveSeed m_seed;
    // The paths the default open hook received, in order.
    QStringList m_opened;
};

void TstArchiveWindow::init()
{
    m_db = std::make_unique<DbFixture>();
    m_seed = ArchiveSeed::fill(*m_db);
    m_opened.clear();
    // The hook records each path and reports success, so no desktop application starts. openFile
    // replaces or clears it for some rows.
    desktop::setOpenHook([this](const QString &path) {
        m_opened << path;
        return true;
    });
}

void TstArchiveWindow::cleanup()
{
    m_w.reset();
    // The hook is cleared so that it does not outlive this test's m_opened.
    desktop::setOpenHook({});
    m_db.reset();
}

QWidget *TstArchiveWindow::open()
{
    m_w = openArchive();
    if (!showActive(m_w.get()))
        qWarning("the archive window did not become active");
    return m_w.get();
}

// ---------------------------------------------------------------- the list

void TstArchiveWindow::listColumnsAndCells()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--法律文书归档信息") + FirmCaptionSuffix());
    ui::TextGrid *g = grid(w);
    // 15 columns, starting with ID and the client name.
    QCOMPARE(gridRow(g, 0), (QStringList{"ID", "客户名称", "文书ID", "案由", "文书类别", "文件路径", "文件名称", "收案日期",
                                         "结案日期", "审级", "案件编号", "合办律师", "承办人", "受理法院", "案件类型"}));
    // The documents whose case or client is gone are not listed.
    QCOMPARE(gridColumn(g, 0), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(rowOf(g, QStringLiteral("失去案件.doc")), -1);
    QCOMPARE(rowOf(g, QStringLiteral("失去客户.doc")), -1);

    const QStringList complaint = gridRow(g, rowOf(g, QStringLiteral("起诉状.doc")));
    // The document kind is stored with a trailing blank ("起诉状 "), and the dates are shown as
    // yyyymmdd.
    QCOMPARE(complaint.mid(1, 9), (QStringList{"远洋船务有限公司", QString::number(m_seed.complaint), "合同纠纷", "起诉状 ",
                                               "/文书/远洋", "起诉状.doc", "20050110", "20050630", "二审"}));
    QCOMPARE(complaint.mid(10), (QStringList{"2005-001", "管理员", "周明远", "临江海事法院", "海事"}));
    // An open case: its closing date stays empty; so does an empty opening date.
    const QStringList defence = gridRow(g, rowOf(g, QStringLiteral("答辩状.rtf")));
    QCOMPARE(defence.at(7), QStringLiteral("20050301"));
    QCOMPARE(defence.at(8), QString());
    QCOMPARE(gridRow(g, rowOf(g, QStringLiteral("上诉状.doc"))).at(7), QString());

    // Column 1 is taken as 19% of the grid, so dividing its width by 0.19 gives the grid width.
    // For example, 1900 twips gives 10000, so column 0 should be 300 give or take one twip.
    const double gridTw = g->colWidthTwips(1) / 0.19;
    QVERIFY(qAbs(g->colWidthTwips(0) - gridTw * 0.03) <= 1);
    QVERIFY(qAbs(g->colWidthTwips(9) - gridTw * 0.08) <= 1);
    QVERIFY(qAbs(g->colWidthTwips(13) - gridTw * 0.12) <= 1);
    // Column 2, the document id, is kept but narrowed to at most 2 twips.
    QVERIFY(g->colWidthTwips(2) <= 2);
    QVERIFY(dlg->shown().isEmpty());
}

void TstArchiveWindow::emptyListKeepsItsFieldName()
{
    // Every document row is removed before the window opens.
    m_db->conn().execute(db::SqlQuery("DELETE FROM 法律文书"));
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    QCOMPARE(grid(w)->Rows(), 1);
    // With no rows, the header's first cell shows the field name 客户名称ID instead of "ID".
    QCOMPARE(grid(w)->TextMatrix(0, 0), QStringLiteral("客户名称ID"));
    QCOMPARE(mask(w), QStringLiteral("fffftffffft"));
    QVERIFY(dlg->shown().isEmpty());
}

void TstArchiveWindow::loadLocksAndFillsLists()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    // After loading, every kTagOne box is locked; the failing box's name is the message.
    for (const QString &name : kTagOne)
        QVERIFY2(boundinputs::isLocked(child<QWidget>(w, name)), qPrintable(name));
    QVERIFY(!child<QPushButton>(w, "CmdFindFile")->isEnabled());
    QVERIFY(child<QPushButton>(w, "CmdOpenFile")->isVisible());
    QVERIFY(child<QGroupBox>(w, "FraAJXX")->isVisible());
    QVERIFY(!child<QGroupBox>(w, "FraPath")->isVisible());
    QCOMPARE(mask(w), QStringLiteral("ffttttftftt"));

    // Clients with their numbers, two of one name kept, the nameless one skipped.
    for (const char *name : {"CboGuest", "CboGuestf"}) {
        QComboBox *c = combo(w, QString::fromLatin1(name));
        // Both client boxes hold the same entries: the nameless client is left out, and two
        // clients of one name are both kept.
        QCOMPARE(comboItems(c), (QStringList{"远洋船务有限公司", "陈建国", "陈建国", "临江贸易公司", "无文书客户"}));
        // Item data holds the id, which tells equal names apart: entry 2 is chen2.
        QCOMPARE(c->itemData(2).toLongLong(), m_seed.chen2);
    }
    QComboBox *cases = combo(w, "CboAJBTf");
    QCOMPARE(comboItems(cases),
             (QStringList{"买卖合同纠纷", "合同纠纷", "房屋买卖合同纠纷", "劳动争议", "合同纠纷", "合同纠纷"}));
    // The same holds for equal case titles: entry 5 carries tradeAppeal.
    QCOMPARE(cases->itemData(5).toLongLong(), m_seed.tradeAppeal);
    QCOMPARE(comboItems(combo(w, "CboCBRf")), (QStringList{"管理员", "周明远", "李明"}));
    // The case box waits for a client; the kinds are the designed eight.
    QVERIFY(comboItems(combo(w, "CboAJBT")).isEmpty());
    const QStringList kinds = comboItems(combo(w, "CboWSLB"));
    QCOMPARE(kinds.mid(0, 7), (QStringList{"起诉状", "答辩状", "主要证据", "代理词 (辩护词)", "判决书 (调解书 / 裁定书)",
                                           "仲裁申请书", "仲裁裁决书(调解书)"}));
    // The eighth kind is 58 blanks.
    QCOMPARE(kinds.at(7), QString(58, QLatin1Char(' ')));
    // The boxes show the first record.
    QCOMPARE(texts(w, {"CboGuest", "CboAJBT", "CboWSLB", "TxtFilePath", "TxtFileName", "TxtSARQ", "TxtJARQ"}),
             QStringLiteral("远洋船务有限公司|合同纠纷|起诉状 |/文书/远洋|起诉状.doc|2005-1-10|2005-6-30"));
    QVERIFY(dlg->shown().isEmpty());
}

void TstArchiveWindow::openedOnceByName()
{
    ui::ScopedDialogs dlg;
    openNamedWindow(QStringLiteral("FrmLawPaper"));
    QWidget *first = ui::findWindow(QStringLiteral("FrmLawPaper"));
    QVERIFY(qobject_cast<FrmLawPaper *>(first));
    QCOMPARE(grid(first)->Rows(), 5);
    // Opening by name a second time returns the window already open.
    openNamedWindow(QStringLiteral("FrmLawPaper"));
    QCOMPARE(ui::findWindow(QStringLiteral("FrmLawPaper")), first);
    // Closes the window and runs the deferred deletes before cleanup.
    ui::closeAllWindows();
    processDeletes();
}

void TstArchiveWindow::arrangement()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    // The window is waited on until shown, so the geometry read below is real.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto at = [&](const char *name) { return placeOf(w, name); };
    // The same layout rules are checked at two window sizes.
    for (const QSize size : {QSize(1885, 985), QSize(1100, 700)}) {
        // An empty result from arrangementFault is the pass.
        QCOMPARE(arrangementFault(w, size), QString());
        // The record's boxes one under the other, "文件定位" beside the kind.
        const char *left[] = {"CboGuest", "CboAJBT", "CboWSLB", "TxtFilePath", "TxtFileName"};
        for (size_t i = 1; i < std::size(left); ++i)
            QVERIFY(at(left[i]).top() > at(left[i - 1]).bottom());
        QVERIFY(at("CboWSLB").right() < at("CmdFindFile").left());
        // The case details at the right, "打开文件" below them.
        QVERIFY(at("CboGuest").right() < at("FraAJXX").left());
        QVERIFY(at("TxtSARQ").right() < at("TxtHBLS").left());
        QVERIFY(at("CmdOpenFile").top() > at("FraAJXX").bottom());
        // The picker takes the details' place, inside the record frame.
        press(w, 5);
        child<QPushButton>(w, "CmdFindFile")->click();
        QCOMPARE(arrangementFault(w, size), QString());
        QCOMPARE(at("FraPath").topLeft(), at("FraAJXX").topLeft());
        QVERIFY(at("DirList").right() < at("FileList").left());
        QVERIFY(at("DirList").height() >= 4 * at("TxtFilePath").height());
        // Button 8 closes the picker before the search frame is checked.
        press(w, 8);
        // The search frame in the record frame's place.
        press(w, 9);
        QCOMPARE(arrangementFault(w, size), QString());
        QVERIFY(at("CboGuestf").top() > at("CboAJBTf").bottom());
        QVERIFY(at("CboCBRf").top() > at("CboGuestf").bottom());
        // Closes the search, so the next size starts from the browsing layout.
        child<QPushButton>(w, "CmdExit")->click();
    }
    QVERIFY(dlg->shown().isEmpty());
}

// ---------------------------------------------------------------- client and case boxes

void TstArchiveWindow::clientBox_data()
{
    QTest::addColumn<QString>("typed"); // "#2": the third entry picked from the list
    QTest::addColumn<QString>("client"); // the number it confirms; "" none
    QTest::addColumn<QStringList>("cases");
    QTest::addColumn<bool>("refused");
    QTest::newRow("an entry") << "临江贸易公司" << "trade" << QStringList{"合同纠纷", "合同纠纷"} << false;
    QTest::newRow("second of two equal names, picked") << "#2" << "chen2" << QStringList{"劳动争议"} << false;
    QTest::newRow("first of two equal names, typed") << "陈建国" << "chen1" << QStringList{"房屋买卖合同纠纷"} << false;
    QTest::newRow("blanks: nothing happens") << "   " << "" << QStringList() << false;
    // The match is exact: a trailing blank is refused as an unknown client.
    QTest::newRow("a trailing blank") << "临江贸易公司 " << "" << QStringList() << true;
    // Letter case counts: against "ACME Shipping", inserted in the test, "acme shipping" is
    // refused.
    QTest::newRow("another letter case") << "acme shipping" << "" << QStringList() << true;
    QTest::newRow("no such client") << "海天集团" << "" << QStringList() << true;
}

void TstArchiveWindow::clientBox()
{
    QFETCH(QString, typed);
    QFETCH(QString, client);
    QFETCH(QStringList, cases);
    QFETCH(bool, refused);
    // A client that differs only in letter case from the text of the "another letter case" row.
    m_db->insertClient(QStringLiteral("ACME Shipping"));
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    // 添加 unlocks the boxes so text can be entered.
    press(w, 4);
    QComboBox *box = combo(w, "CboGuest");
    if (typed.startsWith(QLatin1Char('#'))) {
        box->setFocus();
        pickEntry(box, typed.mid(1).toInt());
        QTest::keyClick(box, Qt::Key_Tab);
    } else {
        enter(w, "CboGuest", typed);
    }
    const QMap<QString, qint64> ids{{"trade", m_seed.trade}, {"chen1", m_seed.chen1}, {"chen2", m_seed.chen2}};
    QCOMPARE(line(w, "TxtIDguest")->text(), client.isEmpty() ? QString() : QString::number(ids.value(client)));
    QCOMPARE(comboItems(combo(w, "CboAJBT")), cases);
    QCOMPARE(dlg->texts(), refused ? QStringList{notFound(typed)} : QStringList());
    // A refusal carries the application's title.
    if (refused)
        QCOMPARE(dlg->shown().first().title, ui::appTitle());
    // A refusal keeps the focus in the box; an accepted text lets it move on.
    QCOMPARE(box->hasFocus(), refused);
    // The case and its details are left for the case box.
    QCOMPARE(line(w, "TxtIDajbt")->text(), QString());
    QCOMPARE(texts(w, kDetails), QStringLiteral("|||||||"));
}

void TstArchiveWindow::caseBox_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("typed"); // "#1": the second entry picked from the list
    QTest::addColumn<QString>("caseId"); // "" none
    QTest::addColumn<QString>("details");
    // Under that client, the title that other clients' cases share resolves to the client's own
    // case. Some detail boxes keep the trailing blanks they were stored with.
    QTest::newRow("a title that an earlier one holds") << "远洋船务有限公司" << "合同纠纷" << "contract"
                                                   << "2005-1-10|2005-6-30|2005-001|二审|管理员|周明远 |临江海事法院 |海事 ";
    // "#1" picks the second of this client's two equal titles, giving tradeAppeal.
    QTest::newRow("second of two equal titles, picked") << "临江贸易公司" << "#1" << "tradeAppeal"
                                                    << "|||二审||O'Neil | | ";
    QTest::newRow("not in the list") << "远洋船务有限公司" << "合同" << "" << "|||||||";
    // A title of another client's case gets the same message as one not listed at all.
    QTest::newRow("a case of another client") << "远洋船务有限公司" << "劳动争议" << "" << "|||||||";
}

void TstArchiveWindow::caseBox()
{
    QFETCH(QString, client);
    QFETCH(QString, typed);
    QFETCH(QString, caseId);
    QFETCH(QString, details);
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    press(w, 4);
    // The client is confirmed first, because the case list is filled from it.
    enter(w, "CboGuest", client);
    QComboBox *box = combo(w, "CboAJBT");
    if (typed.startsWith(QLatin1Char('#'))) {
        box->setFocus();
        pickEntry(box, typed.mid(1).toInt());
        QTest::keyClick(box, Qt::Key_Tab);
    } else {
        enter(w, "CboAJBT", typed);
    }
    const QMap<QString, qint64> ids{{"contract", m_seed.contract}, {"tradeAppeal", m_seed.tradeAppeal}};
    QCOMPARE(line(w, "TxtIDajbt")->text(), caseId.isEmpty() ? QString() : QString::number(ids.value(caseId)));
    QCOMPARE(texts(w, kDetails), details);
    // kNoCase is expected exactly when no case number is confirmed.
    QCOMPARE(dlg->texts(), caseId.isEmpty() ? QStringList{kNoCase} : QStringList());
    // The focus goes on either way.
    QVERIFY(!box->hasFocus());
}

void TstArchiveWindow::anotherClientKeepsTheCaseConfirmedBefore()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    press(w, 4);
    enter(w, "CboGuest", QStringLiteral("远洋船务有限公司"));
    enter(w, "CboAJBT", QStringLiteral("合同纠纷"));
    // The details of the confirmed case, kept for comparison after the client changes.
    const QString details = texts(w, kDetails);
    combo(w, "CboGuest")->setFocus();
    erase(w, "CboGuest");
    enter(w, "CboGuest", QStringLiteral("陈建国"));
    // Confirming another client empties the case box and refills its list. The case number and
    // details of the earlier case stay, as the next lines check.
    QCOMPARE(combo(w, "CboAJBT")->currentText(), QString());
    QCOMPARE(comboItems(combo(w, "CboAJBT")), QStringList{"房屋买卖合同纠纷"});
    QCOMPARE(line(w, "TxtIDguest")->text(), QString::number(m_seed.chen1));
    QCOMPARE(line(w, "TxtIDajbt")->text(), QString::number(m_seed.contract));
    QCOMPARE(texts(w, kDetails), details);
    QVERIFY(dlg->shown().isEmpty());
}

void TstArchiveWindow::browsingChangesNothing()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    // A case list from an edit, then back to browsing on another record.
    press(w, 5);
    press(w, 8);
    // Another record is shown; its title is not in the case list the edit left.
    showDoc(w, QStringLiteral("仲裁申请书.doc"));
    const QString before = texts(w, kTagOne);
    const QStringList caseList = comboItems(combo(w, "CboAJBT"));
    // Leaving the client box keeps no focus and changes nothing.
    combo(w, "CboGuest")->setFocus();
    QTest::keyClick(combo(w, "CboGuest"), Qt::Key_Tab);
    QVERIFY(!combo(w, "CboGuest")->hasFocus());
    QVERIFY(dlg->shown().isEmpty());
    // Leaving the case box may say its title is not listed, and changes nothing.
    combo(w, "CboAJBT")->setFocus();
    QTest::keyClick(combo(w, "CboAJBT"), Qt::Key_Tab);
    // Leaving the case box raises kNoCase but changes no box or list.
    QCOMPARE(dlg->texts(), QStringList{kNoCase});
    QCOMPARE(texts(w, kTagOne), before);
    QCOMPARE(comboItems(combo(w, "CboAJBT")), caseList);
    // A listed title while browsing: no message, nothing changes.
    showDoc(w, QStringLiteral("答辩状.rtf"));
    dlg->clear();
    const QString shown = texts(w, kTagOne);
    combo(w, "CboAJBT")->setFocus();
    QTest::keyClick(combo(w, "CboAJBT"), Qt::Key_Tab);
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(texts(w, kTagOne), shown);
}

// ---------------------------------------------------------------- 添加 and 保存

void TstArchiveWindow::addEmptiesEveryTagOneBox()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    // Numbers in every hidden box: a record's own by 修改, the search frame's by its boxes.
    press(w, 5);
    press(w, 8);
    press(w, 9);
    enter(w, "CboGuestf", QStringLiteral("临江贸易公司"));
    enter(w, "CboAJBTf", QStringLiteral("劳动争议"));
    child<QPushButton>(w, "CmdExit")->click();
    QVERIFY(!line(w, "TxtIDguest")->text().isEmpty());
    QVERIFY(!line(w, "TxtIDguestF")->text().isEmpty());
    QVERIFY(!line(w, "TxtIDajbtF")->text().isEmpty());

    press(w, 4);
    // kTagOne.size() - 1 separators and nothing between them: every box is empty.
    QCOMPARE(texts(w, kTagOne), QString(kTagOne.size() - 1, QLatin1Char('|')));
    for (const QString &name : kTagOne)
        QVERIFY2(!boundinputs::isLocked(child<QWidget>(w, name)), qPrintable(name));
    QVERIFY(child<QPushButton>(w, "CmdFindFile")->isEnabled());
    QCOMPARE(mask(w), kEditing);
    // The case list of the client confirmed before stays.
    QCOMPARE(comboItems(combo(w, "CboAJBT")), (QStringList{"买卖合同纠纷", "合同纠纷"}));
    QVERIFY(dlg->shown().isEmpty());
}

void TstArchiveWindow::addAndSave_data()
{
    QTest::addColumn<QString>("kind"); // "#7": the entry of blanks picked
    QTest::addColumn<QString>("stored");
    // The kind is stored with one trailing blank: "起诉状" becomes "起诉状 ", "判决书   " becomes "判决书 ",
    // and an empty kind becomes " ".
    QTest::newRow("a listed kind") << "起诉状" << "起诉状 ";
    QTest::newRow("trailing blanks") << "判决书   " << "判决书 ";
    QTest::newRow("no kind") << "" << " ";
    QTest::newRow("the entry of blanks") << "#7" << " ";
}

void TstArchiveWindow::addAndSave()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    const int before = docCount(*m_db);
    // Another record is shown first, so the saved link cannot come from the record on display.
    showDoc(w, QStringLiteral("上诉状.doc"));
    press(w, 4);
    enter(w, "CboGuest", QStringLiteral("远洋船务有限公司"));
    enter(w, "CboAJBT", QStringLiteral("合同纠纷"));
    if (kind.startsWith(QLatin1Char('#'))) {
        combo(w, "CboWSLB")->setFocus();
        pickEntry(combo(w, "CboWSLB"), kind.mid(1).toInt());
    } else {
        enter(w, "CboWSLB", kind);
    }
    // The path holds both quote kinds and must be stored exactly as typed.
    enter(w, "TxtFilePath", QStringLiteral("/文书/O'Neil \"新\""));
    enter(w, "TxtFileName", QStringLiteral("代理词.doc"));
    QVERIFY(dlg->shown().isEmpty());

    // The queued Yes answers the confirmation that 保存 (button 6) asks.
    dlg->pushAnswer(ui::Answer::Yes);
    press(w, 6);
    QCOMPARE(dlg->texts(), QStringList{confirmation(QStringLiteral("远洋船务有限公司"))});
    QCOMPARE(dlg->shown().first().icon, ui::Icon::Question);
    QCOMPARE(docCount(*m_db), before + 1);
    // The new document is taken as the highest id.
    const qint64 id = m_db->conn().scalar(db::SqlQuery("SELECT MAX(文书ID) FROM 法律文书")).toLongLong();
    const QVariantMap v = storedDoc(*m_db, id);
    QCOMPARE(v.value("客户名称ID").toLongLong(), m_seed.ocean);
    QCOMPARE(v.value("案件ID").toLongLong(), m_seed.contract);
    QCOMPARE(v.value("文书类别").toString(), stored);
    QCOMPARE(v.value("文件路径").toString(), QStringLiteral("/文书/O'Neil \"新\""));
    QCOMPARE(v.value("文件名称").toString(), QStringLiteral("代理词.doc"));

    // The list holds it; the window browses on the first record.
    QCOMPARE(grid(w)->Rows(), 6);
    QVERIFY(rowOf(grid(w), QStringLiteral("代理词.doc")) > 0);
    // After the save, the boxes show the first row again.
    QCOMPARE(line(w, "TxtFileName")->text(), grid(w)->TextMatrix(1, 6));
    QVERIFY(boundinputs::isLocked(combo(w, "CboGuest")));
    QVERIFY(!child<QPushButton>(w, "CmdFindFile")->isEnabled());
    QCOMPARE(mask(w), QStringLiteral("ffttttftftt"));
}

void TstArchiveWindow::saveRefuses_data()
{
    QTest::addColumn<QString>("client");
    QTest::addColumn<QString>("caseTitle");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QStringList>("leaving"); // messages while the boxes are left
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("focus");
    // A missing file name or case gives the required-fields refusal, and the focus goes to the
    // client box.
    QTest::newRow("no file name") << "远洋船务有限公司" << "合同纠纷" << "" << QStringList() << kRequired << "CboGuest";
    QTest::newRow("no case") << "远洋船务有限公司" << "" << "a.doc" << QStringList() << kRequired << "CboGuest";
    // All three filled: the refusal names the box that does not match.
    QTest::newRow("a title not in the list")
        << "远洋船务有限公司" << "合同" << "a.doc" << QStringList{kNoCase} << kNoCaseLink << "CboAJBT";
    // A client of blanks confirms no client: leaving the case box gives kNoCase, and the save
    // refuses the client link.
    QTest::newRow("a client of blanks") << "  " << "合同纠纷" << "a.doc" << QStringList{kNoCase} << kNoClientLink
                                        << "CboGuest";
}

void TstArchiveWindow::saveRefuses()
{
    QFETCH(QString, client);
    QFETCH(QString, caseTitle);
    QFETCH(QString, fileName);
    QFETCH(QStringList, leaving);
    QFETCH(QString, refusal);
    QFETCH(QString, focus);
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    const int before = docCount(*m_db);
    press(w, 4);
    enter(w, "CboGuest", client);
    enter(w, "CboAJBT", caseTitle);
    enter(w, "TxtFileName", fileName);
    QCOMPARE(dlg->texts(), leaving);
    // Queued in case 保存 asks. None of these rows get that far.
    dlg->pushAnswer(ui::Answer::Yes);
    press(w, 6);
    QCOMPARE(dlg->texts(), leaving + QStringList{refusal});
    // The refusal carries this title.
    QCOMPARE(dlg->shown().last().title, QStringLiteral("Tamrivo"));
    QVERIFY(combo(w, focus)->hasFocus());
    QCOMPARE(docCount(*m_db), before);
    QCOMPARE(mask(w), kEditing);
}

void TstArchiveWindow::oneClickAfterARefusal_data()
{
    QTest::addColumn<bool>("edit");      // 修改 of 起诉状.doc (远洋船务有限公司, 合同纠纷); else 添加
    QTest::addColumn<QString>("typed");  // typed into the client box, then 保存 clicked
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("answer"); // to the one click after 远洋船务有限公司 is picked
    const QString ocean = QStringLiteral("远洋船务有限公司");
    // When editing, picking entry 0, the record's own client, lets the next single click save
    // after the confirmation.
    QTest::newRow("blanks, the record's own client picked") << true << "  " << kNoClientLink << confirmation(ocean);
    // In the 添加 rows the case title was left before any client was confirmed, so no case number
    // exists and the second click gets kRequired.
    QTest::newRow("blanks, another client picked") << false << "  " << kNoClientLink << kRequired;
    QTest::newRow("no such client, the record's own picked")
        << true << "海天集团" << notFound(QStringLiteral("海天集团")) << confirmation(ocean);
    QTest::newRow("no such client, another picked") << false << "海天集团" << notFound(QStringLiteral("海天集团"))
                                                    << kRequired;
}

// Real message boxes, clicks as the desktop delivers them: after a refusal
// that puts the focus into the client box, a client picked from its list and
// one click on 保存 save, or say why not.
void TstArchiveWindow::oneClickAfterARefusal()
{
    QFETCH(bool, edit);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, answer);
    QWidget *w = open();
    // Answers real message boxes with Yes and records each one seen.
    MessageBoxClicker clicker(QMessageBox::Yes);
    if (edit) {
        showDoc(w, QStringLiteral("起诉状.doc"));
        press(w, 5);
    } else {
        press(w, 4);
        enter(w, "CboAJBT", QStringLiteral("合同纠纷"));
        enter(w, "TxtFileName", QStringLiteral("a.doc"));
        QTRY_VERIFY(w->isActiveWindow()); // the title's message has gone
    }
    const int before = docCount(*m_db);
    // The text is typed without leaving the box, so the client is checked only as the click on 保存
    // takes the focus.
    erase(w, "CboGuest");
    typeKeys(combo(w, "CboGuest"), typed);
    auto *save = child<QPushButton>(w, "CmdButton6");
    const int shown = int(clicker.seen.size());
    // A press and a release delivered through the window system, not a direct click().
    desktopClick(save);
    QCOMPARE(clicker.seen.size(), shown + 1);
    QCOMPARE(clicker.seen.last().text, refusal);
    QTRY_VERIFY(w->isActiveWindow());
    QVERIFY(combo(w, "CboGuest")->hasFocus());

    // Entry 0 of the client list.
    pickEntry(combo(w, "CboGuest"), 0);
    desktopClick(save);
    QTRY_COMPARE(clicker.seen.size(), shown + 2);
    QCOMPARE(clicker.seen.last().text, answer);
    if (answer == kRequired) {
        QCOMPARE(docCount(*m_db), before);
        QCOMPARE(mask(w), kEditing);
    } else {
        QVERIFY(boundinputs::isLocked(combo(w, "CboGuest")));
        QCOMPARE(storedDoc(*m_db, m_seed.complaint).value("客户名称ID").toLongLong(), m_seed.ocean);
        QCOMPARE(storedDoc(*m_db, m_seed.complaint).value("案件ID").toLongLong(), m_seed.contract);
    }
    // The message box must not leave the button held down.
    QVERIFY(!save->isDown());
    // After 50 ms no late click has raised another box.
    QTest::qWait(50);
    QCOMPARE(clicker.seen.size(), shown + 2);
}

void TstArchiveWindow::oneClickLeavingATitleNotListed_data()
{
    QTest::addColumn<bool>("releaseOff"); // 保存 pressed, the pointer let go well away from it
    QTest::newRow("let go on 保存") << false;
    QTest::newRow("dragged off 保存") << true;
}

// The case box says its title is not listed as 保存 is pressed and lets the
// focus go: the same click goes on to the save, which says why it refuses;
// a press dragged off 保存 while the message stands is taken back.
void TstArchiveWindow::oneClickLeavingATitleNotListed()
{
    QFETCH(bool, releaseOff);
    QWidget *w = open();
    MessageBoxClicker clicker(QMessageBox::Yes);
    showDoc(w, QStringLiteral("起诉状.doc"));
    press(w, 5);
    erase(w, "CboAJBT");
    // A prefix of a listed title, typed without leaving the box.
    typeKeys(combo(w, "CboAJBT"), QStringLiteral("合同纠"));
    auto *save = child<QPushButton>(w, "CmdButton6");
    ui::TextGrid *list = grid(w);
    // The press starts on 保存; releaseOff lets it go over the grid instead of over the button.
    desktopDrag(save, QPoint(), releaseOff ? list->mapToGlobal(list->rect().center()) : save->mapToGlobal(save->rect().center()));
    // Released off the button, only the case box's message appears. Released on it, the save's
    // refusal follows as a second box.
    QTRY_COMPARE(clicker.seen.size(), releaseOff ? 1 : 2);
    QCOMPARE(clicker.seen.at(0).text, kNoCase);
    if (!releaseOff)
        QCOMPARE(clicker.seen.at(1).text, kNoCaseLink);
    QVERIFY(!save->isDown());
    QTRY_VERIFY(w->isActiveWindow());
    // The focus goes to the button after a drag off, and to the case box after a refusal.
    QVERIFY(releaseOff ? save->hasFocus() : combo(w, "CboAJBT")->hasFocus());
    QCOMPARE(mask(w), kEditing);
    QTest::qWait(50);
    QCOMPARE(clicker.seen.size(), releaseOff ? 1 : 2);
    // Neither path changes the stored case link.
    QCOMPARE(storedDoc(*m_db, m_seed.complaint).value("案件ID").toLongLong(), m_seed.contract);
}

void TstArchiveWindow::declinedSaveWritesNothing()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    const int before = docCount(*m_db);
    press(w, 4);
    enter(w, "CboGuest", QStringLiteral("临江贸易公司"));
    enter(w, "CboAJBT", QStringLiteral("合同纠纷"));
    enter(w, "TxtFileName", QStringLiteral("a.doc"));
    // No to the confirmation: nothing is written, and the window returns to browsing.
    dlg->pushAnswer(ui::Answer::No);
    press(w, 6);
    QCOMPARE(docCount(*m_db), before);
    // Back to browsing; the boxes show the record on display again.
    QVERIFY(boundinputs::isLocked(combo(w, "CboGuest")));
    // The first record, which was on display, is shown again.
    QCOMPARE(line(w, "TxtFileName")->text(), QStringLiteral("起诉状.doc"));
}

void TstArchiveWindow::editKeepsTheRecordsOwnLink()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    // Numbers confirmed for another document, then given up.
    press(w, 4);
    enter(w, "CboGuest", QStringLiteral("临江贸易公司"));
    enter(w, "CboAJBT", QStringLiteral("合同纠纷"));
    // Numbers confirmed under 添加, then dropped with 撤消.
    press(w, 8);

    // 修改 starts from the record's own client, case and case list.
    showDoc(w, QStringLiteral("起诉状.doc"));
    press(w, 5);
    // 修改 loads the record's own numbers and case list, not the ones confirmed before.
    QCOMPARE(line(w, "TxtIDguest")->text(), QString::number(m_seed.ocean));
    QCOMPARE(line(w, "TxtIDajbt")->text(), QString::number(m_seed.contract));
    QCOMPARE(comboItems(combo(w, "CboAJBT")), (QStringList{"买卖合同纠纷", "合同纠纷"}));
    QCOMPARE(combo(w, "CboAJBT")->currentText(), QStringLiteral("合同纠纷"));
    erase(w, "TxtFileName");
    enter(w, "TxtFileName", QStringLiteral("起诉状(定稿).doc"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w, 6);
    QVariantMap v = storedDoc(*m_db, m_seed.complaint);
    QCOMPARE(v.value("客户名称ID").toLongLong(), m_seed.ocean);
    QCOMPARE(v.value("案件ID").toLongLong(), m_seed.contract);
    QCOMPARE(v.value("文件名称").toString(), QStringLiteral("起诉状(定稿).doc"));
    // The kind keeps its stored trailing blank.
    QCOMPARE(v.value("文书类别").toString(), QStringLiteral("起诉状 "));

    // Another case of the same client, confirmed: the document moves to it.
    showDoc(w, QStringLiteral("起诉状(定稿).doc"));
    press(w, 5);
    erase(w, "CboAJBT");
    enter(w, "CboAJBT", QStringLiteral("买卖合同纠纷"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w, 6);
    // The link moves to the newly confirmed case.
    QCOMPARE(storedDoc(*m_db, m_seed.complaint).value("案件ID").toLongLong(), m_seed.sale);

    // A title the client does not have: refused; the link stays.
    showDoc(w, QStringLiteral("起诉状(定稿).doc"));
    press(w, 5);
    erase(w, "CboAJBT");
    enter(w, "CboAJBT", QStringLiteral("劳动争议"));
    // Only the refusal from this save is checked.
    dlg->clear();
    press(w, 6);
    QCOMPARE(dlg->texts(), QStringList{kNoCaseLink});
    QCOMPARE(storedDoc(*m_db, m_seed.complaint).value("案件ID").toLongLong(), m_seed.sale);
}

void TstArchiveWindow::savedEditShowsTheFirstRecord()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    // Button 3 moves to the last row, as the next check confirms.
    press(w, 3);
    const int last = grid(w)->Rows() - 1;
    QCOMPARE(line(w, "TxtFileName")->text(), grid(w)->TextMatrix(last, 6));
    press(w, 5);
    erase(w, "TxtFileName");
    enter(w, "TxtFileName", QStringLiteral("末件.doc"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w, 6);
    // The saved name shows in its own row of the list.
    QCOMPARE(grid(w)->TextMatrix(last, 6), QStringLiteral("末件.doc"));
    // The list comes back at its first record, not at the one saved.
    QCOMPARE(line(w, "TxtFileName")->text(), grid(w)->TextMatrix(1, 6));
    QCOMPARE(mask(w), QStringLiteral("ffttttftftt"));
}

void TstArchiveWindow::equalNamesKeepTheRecordsOwnRow_data()
{
    // Steps as the user takes them: "edit:<file>" shows that document and presses 修改;
    // "<box>" clicks into the box and leaves it with Tab; "<box>#n" picks entry n and
    // leaves; "<box>=text" types text over it and leaves; "save" answers 是 to 保存.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("doc");    // the document whose link is read after a last save
    QTest::addColumn<QString>("client"); // its client and case then
    QTest::addColumn<QString>("kase");
    // Leaving both boxes as shown keeps the record's own client and case, even though each shares
    // its name or title with another entry.
    QTest::newRow("second client of one name, left as shown")
        << QStringList{"edit:仲裁申请书.doc", "CboGuest", "CboAJBT"} << "chenDoc" << "chen2" << "chenCase";
    QTest::newRow("second case of one title, left as shown")
        << QStringList{"edit:上诉状.doc", "CboGuest", "CboAJBT"} << "tradeDoc" << "trade" << "tradeAppeal";
    QTest::newRow("the same name typed again")
        << QStringList{"edit:仲裁申请书.doc", "CboGuest=陈建国", "CboAJBT=劳动争议"} << "chenDoc" << "chen2"
        << "chenCase";
    QTest::newRow("the other case of that title picked")
        << QStringList{"edit:上诉状.doc", "CboGuest", "CboAJBT#0"} << "tradeDoc" << "trade" << "tradeFirst";
    QTest::newRow("the other client of that name picked")
        << QStringList{"edit:仲裁申请书.doc", "CboGuest#1", "CboAJBT=房屋买卖合同纠纷"} << "chenDoc" << "chen1"
        << "house";
    // A client picked and saved for one document is not applied to the next document edited; that
    // document keeps chen1 and house.
    QTest::newRow("a pick made for another document")
        << QStringList{"edit:仲裁申请书.doc", "CboGuest#2", "save", "edit:房屋.doc", "CboGuest", "CboAJBT"}
        << "houseDoc" << "chen1" << "house";
}

void TstArchiveWindow::equalNamesKeepTheRecordsOwnRow()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, doc);
    QFETCH(QString, client);
    QFETCH(QString, kase);
    // A third document of chen1 under house; its id goes into the ids map.
    const qint64 houseDoc = insertDocument(*m_db, m_seed.chen1, m_seed.house, QStringLiteral("房屋.doc"));
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1String("edit:"))) {
            showDoc(w, step.mid(5));
            press(w, 5);
        } else if (step == QLatin1String("save")) {
            dlg->pushAnswer(ui::Answer::Yes);
            press(w, 6);
        } else if (step.contains(QLatin1Char('='))) {
            // "CboGuest=陈建国" splits into the box "CboGuest" and the text after the first '='.
            erase(w, step.section(QLatin1Char('='), 0, 0));
            enter(w, step.section(QLatin1Char('='), 0, 0), step.section(QLatin1Char('='), 1));
        } else {
            // For "CboAJBT#0" the box is "CboAJBT" and the index is 0; a step without '#' is the
            // whole box name.
            QComboBox *box = combo(w, step.section(QLatin1Char('#'), 0, 0));
            // The case shown before the box is left, compared after a client leave that picked
            // nothing.
            const QString shown = combo(w, "CboAJBT")->currentText();
            box->setFocus();
            if (step.contains(QLatin1Char('#')))
                pickEntry(box, step.section(QLatin1Char('#'), 1).toInt());
            QTest::keyClick(box, Qt::Key_Tab);
            // Leaving the client as it was keeps the case list and the case shown.
            if (box->objectName() == QLatin1String("CboGuest") && !step.contains(QLatin1Char('#')))
                QCOMPARE(combo(w, "CboAJBT")->currentText(), shown);
        }
    }
    dlg->pushAnswer(ui::Answer::Yes);
    press(w, 6);
    // kRequired would mean a confirmed number was lost; the failure message lists all the texts.
    QVERIFY2(!dlg->texts().contains(kRequired), qPrintable(dlg->texts().join('\n')));
    QVERIFY(boundinputs::isLocked(combo(w, "CboGuest")));
    const QMap<QString, qint64> ids{{"chenDoc", m_seed.chenDoc},   {"tradeDoc", m_seed.tradeDoc},
                                    {"houseDoc", houseDoc},         {"chen1", m_seed.chen1},
                                    {"chen2", m_seed.chen2},       {"trade", m_seed.trade},
                                    {"chenCase", m_seed.chenCase}, {"house", m_seed.house},
                                    {"tradeFirst", m_seed.tradeFirst}, {"tradeAppeal", m_seed.tradeAppeal}};
    const QVariantMap v = storedDoc(*m_db, ids.value(doc));
    QCOMPARE(v.value("客户名称ID").toLongLong(), ids.value(client));
    QCOMPARE(v.value("案件ID").toLongLong(), ids.value(kase));
}

void TstArchiveWindow::editOfARecordDeletedMeanwhile()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    const int before = docCount(*m_db);
    showDoc(w, QStringLiteral("上诉状.doc"));
    press(w, 5);
    // The client window deletes a client with its documents.
    m_db->conn().execute(db::SqlQuery("DELETE FROM 法律文书 WHERE 文书ID = ?", {m_seed.tradeDoc}));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w, 6);
    // The save reports exactly this text and writes nothing back.
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("1002 该文书记录已不在数据库中。")});
    QCOMPARE(docCount(*m_db), before - 1);
    QCOMPARE(mask(w), kEditing);
}

void TstArchiveWindow::deleteRemovesOnlyTheRecord()
{
    // A real file at the complaint's path, to show that deleting the record leaves the file alone.
    const QString file = QDir(m_db->dir()).filePath(QStringLiteral("起诉状.doc"));
    writeBytes(file, "x");
    m_db->conn().execute(
        db::SqlQuery("UPDATE 法律文书 SET 文件路径 = ? WHERE 文书ID = ?", {m_db->dir(), m_seed.complaint}));
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    const int before = docCount(*m_db);
    showDoc(w, QStringLiteral("答辩状.rtf"));
    // No to the question: nothing is deleted.
    dlg->pushAnswer(ui::Answer::No);
    press(w, 7);
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("确定要删除当差记录吗？")});
    QCOMPARE(dlg->shown().first().buttons, ui::Buttons::YesNo);
    QCOMPARE(dlg->shown().first().icon, ui::Icon::Question);
    QCOMPARE(docCount(*m_db), before);

    showDoc(w, QStringLiteral("起诉状.doc"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w, 7);
    QCOMPARE(docCount(*m_db), before - 1);
    QVERIFY(storedDoc(*m_db, m_seed.complaint).isEmpty());
    QVERIFY(!storedDoc(*m_db, m_seed.defence).isEmpty());
    // The case the document belonged to keeps its row.
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 受理案件 WHERE 案件ID = ?", {m_seed.contract})).toInt(), 1);
    QVERIFY(QFile::exists(file));
    // The list is read again and renumbered 1 to 3.
    QCOMPARE(gridColumn(grid(w), 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(line(w, "TxtFileName")->text(), grid(w)->TextMatrix(1, 6));
}

void TstArchiveWindow::modifyAndDeleteNeedACurrentRecord()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    // A double-click whose key the list does not hold leaves it past its end.
    grid(w)->setTextMatrix(2, 2, QStringLiteral("99999"));
    doubleClickRow(grid(w), 2);
    const QString before = mask(w);
    // Neither 修改 nor 删除 (button 7) acts: the mask, the locks and the dialogs stay unchanged.
    press(w, 5);
    press(w, 7);
    QCOMPARE(mask(w), before);
    QVERIFY(boundinputs::isLocked(combo(w, "CboGuest")));
    QVERIFY(dlg->shown().isEmpty());
    // All six rows remain: the four listed documents and the two that are not listed.
    QCOMPARE(docCount(*m_db), 4 + 2);
}

void TstArchiveWindow::failingQueriesLeaveTheWindowUsable()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    press(w, 4);
    // Renaming the case table makes the window's case queries fail while the window is open.
    m_db->conn().execute(db::SqlQuery("ALTER TABLE 受理案件 RENAME TO 旧案件"));
    enter(w, "CboGuest", QStringLiteral("远洋船务有限公司"));
    QCOMPARE(dlg->texts().size(), 1);
    // Only the shape is checked: a number, a blank, then text.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ .+")).match(dlg->lastText()).hasMatch(), qPrintable(dlg->lastText()));
    // The list cannot be read either: said, and the window still answers.
    press(w, 8);
    QCOMPARE(dlg->texts().size(), 2);
    QCOMPARE(mask(w), QStringLiteral("fffftffffft"));
    // With the name restored, 添加 and 撤消 read the list again, showing the header and four rows.
    m_db->conn().execute(db::SqlQuery("ALTER TABLE 旧案件 RENAME TO 受理案件"));
    press(w, 4);
    press(w, 8);
    QCOMPARE(grid(w)->Rows(), 5);
}

// ---------------------------------------------------------------- picker and opener

void TstArchiveWindow::pickerInTheWindow()
{
    // A folder with an upper-case .DOC and a .pdf.
    const QString docs = QDir(m_db->dir()).filePath(QStringLiteral("文书"));
    QVERIFY(QDir().mkpath(docs));
    writeBytes(docs + QStringLiteral("/判决书.DOC"), "x");
    writeBytes(docs + QStringLiteral("/判决书.pdf"), "x");
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    auto *picker = child<QGroupBox>(w, "FraPath");
    press(w, 4);
    child<QPushButton>(w, "CmdFindFile")->click();
    // No settings file yet: the program folder, and an empty strPath.text.
    const QString settings = QDir(m_db->dir()).filePath(QStringLiteral("strPath.text"));
    QCOMPARE(fileBytes(settings), QByteArray());
    QVERIFY(picker->isVisible());
    QVERIFY(!child<QGroupBox>(w, "FraAJXX")->isVisible());
    QVERIFY(!child<QPushButton>(w, "CmdOpenFile")->isVisible());
    // The picker starts in the fixture's folder, cleaned.
    QCOMPARE(line(w, "TxtFilePath")->text(), QDir::cleanPath(m_db->dir()));

    auto *dirs = child<ui::DirList>(w, "DirList");
    dirs->setPath(docs);
    QCOMPARE(line(w, "TxtFilePath")->text(), docs);
    auto *files = child<ui::FileList>(w, "FileList");
    // Only the .DOC file is listed; the .pdf is not.
    QCOMPARE(files->names(), QStringList{"判决书.DOC"});
    // A click on the file fills the name, closes the picker, brings back the details and the
    // opener, and writes the settings file.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(files->item(0)).center());
    QCOMPARE(line(w, "TxtFileName")->text(), QStringLiteral("判决书.DOC"));
    QCOMPARE(line(w, "TxtFilePath")->text(), docs);
    QVERIFY(!picker->isVisible());
    QVERIFY(child<QGroupBox>(w, "FraAJXX")->isVisible());
    QVERIFY(child<QPushButton>(w, "CmdOpenFile")->isVisible());
    // The settings file holds "/\r\n" followed by the chosen folder.
    QCOMPARE(fileBytes(settings), QByteArray("/\r\n") + docs.toUtf8());
    QVERIFY(dlg->shown().isEmpty());
}

void TstArchiveWindow::undoClosesThePicker()
{
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    press(w, 5);
    child<QPushButton>(w, "CmdFindFile")->click();
    QVERIFY(child<QGroupBox>(w, "FraPath")->isVisible());
    press(w, 8);
    QVERIFY(!child<QGroupBox>(w, "FraPath")->isVisible());
    QVERIFY(child<QGroupBox>(w, "FraAJXX")->isVisible());
    // Left without a file taken, the opener stays hidden.
    QVERIFY(!child<QPushButton>(w, "CmdOpenFile")->isVisible());
    QVERIFY(!child<QPushButton>(w, "CmdFindFile")->isEnabled());
    QVERIFY(boundinputs::isLocked(line(w, "TxtFilePath")));
    // The search hides the picker too and shows the details when it closes.
    press(w, 5);
    child<QPushButton>(w, "CmdFindFile")->click();
    press(w, 8);
    press(w, 9);
    child<QPushButton>(w, "CmdExit")->click();
    QVERIFY(!child<QGroupBox>(w, "FraPath")->isVisible());
    QVERIFY(child<QGroupBox>(w, "FraAJXX")->isVisible());
}

void TstArchiveWindow::openFile_data()
{
    QTest::addColumn<bool>("editing");     // the name typed by hand while editing
    QTest::addColumn<QString>("folder");   // %D: the fixture's folder
    QTest::addColumn<QString>("fileName"); // "": emptied
    QTest::addColumn<QByteArray>("bytes"); // the file's content; "<none>": no file
    QTest::addColumn<bool>("executeBit");
    QTest::addColumn<QString>("desktop"); // "takes", "fails" (the replaced opener), or the exit of xdg-open, "runs"
    QTest::addColumn<QString>("message"); // "": opened; %P the path tried
    const QString notFound = QStringLiteral("没有找到文件：%P\n可能移动了文件或文件改名。请重新定位文件。\n"
                                            "如果系统中没有安装Office系统，也无法打开文件。\n");
    const QString refused = QStringLiteral("不能打开文件：%P\n这是程序、脚本或桌面启动文件，不是文书。\n"
                                           "为了安全，这里只打开文书，不运行程序。");
    const QString bitRefused = QStringLiteral("不能打开文件：%P\n这个文件带有可执行权限，可能被当作脚本运行，为了安全，"
                                              "这里不打开它。\n去掉它的可执行权限（例如用 chmod -x，或在文件的属性中）"
                                              "后即可打开。");
    // The first 4096 bytes of this test's own executable, used as a real program's content.
    const QByteArray program = fileBytes(QCoreApplication::applicationFilePath()).left(4096);
    // Returns the row so that its data can be chained with <<.
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    row("browsing, the file is there") << false << "%D" << "起诉状.doc" << QByteArray("x") << false << "takes" << "";
    row("browsing, the file is gone") << false << "%D" << "起诉状.doc" << QByteArray("<none>") << false << "takes"
                                      << notFound + "文件不存在。";
    // The stored folder ends in '/', yet the path in the message has a single separator.
    row("a folder ending in a slash: one separator") << false << "%D/" << "起诉状.doc" << QByteArray("<none>") << false
                                                     << "takes" << notFound + "文件不存在。";
    row("editing, a name typed by hand") << true << "%D" << "手写.rtf" << QByteArray("x") << false << "takes" << "";
    row("editing, no name") << true << "%D" << "" << QByteArray("x") << false << "takes" << "没有选择被打开的文件";
    // A Word compound document with the execute bit is still handed on, unlike the texts with the
    // bit below.
    row("a Word document with the execute bit, as from a stick")
        << false << "%D" << "起诉状.doc" << compoundDocumentBytes() << true << "takes" << "";
    // The desktop's own opener: its exit status is the outcome.
    row("the desktop's opener takes it") << false << "%D" << "起诉状.doc" << QByteArray("x") << false << "0" << "";
    row("an application runs in the opener's place") << false << "%D" << "起诉状.doc" << QByteArray("x") << false
                                                     << "runs" << "";
    row("no application for the kind of file") << false << "%D" << "起诉状.doc" << QByteArray("x") << false << "3"
                                               << notFound + "系统没有能打开该文件的应用程序（xdg-open 退出码 3）。";
    row("the desktop's application fails") << false << "%D" << "起诉状.doc" << QByteArray("x") << false << "4"
                                           << notFound
            + "系统没有能打开该文件的应用程序，或应用程序无法启动（xdg-open 退出码 4）。";
    row("the replaced opener fails") << false << "%D" << "起诉状.doc" << QByteArray("x") << false << "fails"
                                     << notFound + "系统没有能打开该文件的应用程序。";
    // Never handed on, whatever the desktop would do with them.
    row("a script named as a document") << false << "%D" << "起诉状.doc" << QByteArray("#!/bin/sh\necho 已运行\n")
                                        << false << "0" << refused;
    row("a program") << false << "%D" << "程序" << program << true << "0" << refused;
    row("a program named as a document") << false << "%D" << "判决书.doc" << program << false << "takes" << refused;
    row("a launcher") << false << "%D" << "起诉状.desktop"
                      << QByteArray("[Desktop Entry]\nType=Application\nExec=sh -c true\n") << false << "takes"
                      << refused;
    row("a script by its name, with the execute bit")
        << false << "%D" << "起诉状.sh" << QByteArray("echo 已运行\n") << true << "takes" << refused;
    // Refused for the execute bit alone: told so, with how to open it.
    row("text with the execute bit") << false << "%D" << "说明" << QByteArray("echo 已运行\n") << true << "0"
                                     << bitRefused;
    // Commands without "#!" run all the same: the name of a document does not make one.
    row("text named as a document, with the execute bit")
        << false << "%D" << "起诉状.doc" << QByteArray("echo 已运行\n") << true << "0" << bitRefused;
    row("text named as an RTF, with the execute bit")
        << false << "%D" << "起诉状.rtf" << QByteArray("echo 已运行\n") << true << "takes" << bitRefused;
    // Text of any kind: a web page's first line fails as a command and the next one runs.
    row("a web page with the execute bit, commands on its second line")
        << false << "%D" << "起诉状.doc" << QByteArray("<!DOCTYPE html> /dev/null\necho 已运行\n") << true << "0"
        << bitRefused;
}

void TstArchiveWindow::openFile()
{
    QFETCH(bool, editing);
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, executeBit);
    QFETCH(QString, desktop);
    QFETCH(QString, message);
    // Cleaned, so that the expected paths match the ones the window builds.
    const QString dir = QDir::cleanPath(m_db->dir());
    folder.replace(QStringLiteral("%D"), dir);
    const QString path = QDir(dir).filePath(fileName);
    if (bytes != "<none>" && !fileName.isEmpty()) {
        writeBytes(path, bytes);
        if (executeBit)
            QFile(path).setPermissions(QFile::permissions(path) | QFile::ExeOwner);
    }
    // When editing, the record keeps 起诉状.doc so its row can be found; the name under test is then
    // typed by hand.
    const QString stored = editing ? QStringLiteral("起诉状.doc") : fileName;
    m_db->conn().execute(db::SqlQuery("UPDATE 法律文书 SET 文件路径 = ?, 文件名称 = ? WHERE 文书ID = ?",
                                      {folder, stored, m_seed.complaint}));
    bool ok = false;
    // A numeric desktop value is the fake xdg-open's exit status. "runs" fails toInt, so it gets
    // exitCode 0 with the run flag set.
    const int exitCode = desktop.toInt(&ok);
    std::unique_ptr<FakeDesktopOpener> xdgOpen;
    if (ok || desktop == u"runs") {
        // With the hook cleared, the window goes to the fake opener.
        desktop::setOpenHook({});
        xdgOpen = std::make_unique<FakeDesktopOpener>(exitCode, desktop == u"runs");
    } else if (desktop == u"fails") {
        // "fails": the hook records the path but reports failure.
        desktop::setOpenHook([this](const QString &p) {
            m_opened << p;
            return false;
        });
    }
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    showDoc(w, stored);
    if (editing) {
        press(w, 5);
        erase(w, "TxtFileName");
        enter(w, "TxtFileName", fileName);
    }
    child<QPushButton>(w, "CmdOpenFile")->click();
    // The paths handed on, from whichever opener the row set up.
    const QStringList handedOn = xdgOpen ? xdgOpen->opened() : m_opened;
    message.replace(QStringLiteral("%P"), path);
    if (message.isEmpty()) {
        QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
        QCOMPARE(handedOn, QStringList{path});
        return;
    }
    QCOMPARE(dlg->texts(), QStringList{message});
    QCOMPARE(dlg->shown().first().buttons, ui::Buttons::Ok);
    // Messages that name an application come after the hand-off, so the path must have been handed
    // on. Refusals come before it, so nothing was. For example, the "fails" row's message names
    // one, so m_opened must be {path}.
    const bool reachedTheDesktop = message.contains(QStringLiteral("应用程序"));
    QCOMPARE(handedOn, reachedTheDesktop ? QStringList{path} : QStringList());
}

// A real RTF document on a share that gives every file the execute bit: the
// refusal names the bit, and the document opens once it is taken off.
void TstArchiveWindow::anRtfWithTheExecuteBitOpensOnceTheBitIsOff()
{
    const QString dir = QDir::cleanPath(m_db->dir());
    const QString path = QDir(dir).filePath(QStringLiteral("答辩状.rtf"));
    writeBytes(path, QByteArray("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                                "\\f0 \\'b4\\'f0\\'b1\\'e7\\'d7\\'b4\\par}"));
    const QFile::Permissions plain = QFile::permissions(path);
    // Every execute bit is set, as such a share would give.
    QVERIFY(QFile::setPermissions(path, plain | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    m_db->conn().execute(db::SqlQuery("UPDATE 法律文书 SET 文件路径 = ? WHERE 文书ID = ?", {dir, m_seed.defence}));
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    showDoc(w, QStringLiteral("答辩状.rtf"));
    desktopClick(child<QPushButton>(w, "CmdOpenFile"));
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("不能打开文件：") + path
                                       + QStringLiteral("\n这个文件带有可执行权限，可能被当作脚本运行，为了安全，这里不打开它。\n"
                                                        "去掉它的可执行权限（例如用 chmod -x，或在文件的属性中）后即可打开。")});
    QCOMPARE(dlg->shown().first().buttons, ui::Buttons::Ok);
    // Refused before anything was handed on.
    QCOMPARE(m_opened, QStringList());
    // Back to the original permissions, and the same click opens the file.
    QVERIFY(QFile::setPermissions(path, plain));
    dlg->clear();
    desktopClick(child<QPushButton>(w, "CmdOpenFile"));
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(m_opened, QStringList{path});
}

void TstArchiveWindow::inputWhileTheDesktopOpensIsDropped_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("a click on 打开文件") << false;
    QTest::newRow("a word an input method commits") << true;
}

// The desktop's opener takes a moment; the user's input meanwhile is dropped:
// a click on 打开文件, as the window system delivers it, starts no second
// opener, and a word a Chinese input method commits into the box with the
// focus never reaches it. The same input after the wait acts.
void TstArchiveWindow::inputWhileTheDesktopOpensIsDropped()
{
    QFETCH(bool, commit);
    const QString dir = QDir::cleanPath(m_db->dir());
    const QString path = QDir(dir).filePath(QStringLiteral("起诉状.doc"));
    writeBytes(path, QByteArray("x"));
    m_db->conn().execute(db::SqlQuery("UPDATE 法律文书 SET 文件路径 = ?, 文件名称 = ? WHERE 文书ID = ?",
                                      {dir, QStringLiteral("起诉状.doc"), m_seed.complaint}));
    desktop::setOpenHook({});
    // The wait-cursor check below confirms that the 300 ms timer fires while this opener is still
    // running.
    const FakeDesktopOpener xdgOpen(0, false, 1000);
    ui::ScopedDialogs dlg;
    QWidget *w = open();
    showDoc(w, QStringLiteral("起诉状.doc"));
    auto *button = child<QPushButton>(w, "CmdOpenFile");
    QLineEdit *box = line(w, "TxtFileName");
    const QString word = QStringLiteral("合同");
    if (commit) {
        press(w, 5); // 修改: the box takes text
        box->setFocus();
        // The cursor goes to the end, so an accepted commit appends the word.
        QTest::keyClick(box, Qt::Key_End);
    }
    const QString before = box->text();
    auto input = [&] {
        if (commit)
            commitText(box, word); // as the input method does, to the focus
        else
            desktopClick(button);
    };
    int cursorMeanwhile = -1;
    // Fires during the click's wait: records the cursor, then sends the input.
    QTimer::singleShot(300, w, [&] {
        cursorMeanwhile = cursorShape();
        input();
    });
    if (commit)
        button->click(); // the box keeps the focus through the wait
    else
        desktopClick(button);
    QCOMPARE(cursorMeanwhile, int(Qt::WaitCursor)); // the input came while the opener ran
    QTest::qWait(100); // input held back for later would act now
    QCOMPARE(xdgOpen.opened(), QStringList{path});
    // The input during the wait left the box as it was and started no second open.
    QCOMPARE(box->text(), before);
    QVERIFY(!button->isDown());
    // The same input after the wait acts: the word is appended, or a second open is handed on.
    input();
    if (commit)
        QCOMPARE(box->text(), before + word);
    else
        QTRY_COMPARE(xdgOpen.opened(), (QStringList{path, path}));
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
}

LAWYER_TEST_MAIN(TstArchiveWindow)
#include "tst_archive_window.moc"
