#include "app/FrmMain.h"
#include "common/FirmCaption.h"
#include "common/GridExport.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "reports/FrmListForGuest.h"
#include "tests/support/AnalysisProbe.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

const QString kLongText = QStringLiteral("与对方律师当面核对证据材料，对方提出调解方案：分三期支付货款及违约金，"
                                         "首期于下月十日前支付，余款以银行承兑汇票结清；客户要求书面确认后再答复。");

struct Firm {
    qint64 ocean = 0, ocean2 = 0, acme = 0, empty = 0;
};

// Clients in key order: two of one name, one with a Latin name, one without
// dated work. The ocean company's work: a case, diary items and contracts with
// Null dates and Null parts, two items on one day, a contract whose lawyer is
// missing from the staff list and one without a lawyer.
Firm fixture(DbFixture &db)
{
    Firm f;
    f.ocean = db.insertClient(QStringLiteral("远洋船务有限公司"));
    f.acme = db.insertClient(QStringLiteral("Acme"));
    f.ocean2 = db.insertClient(QStringLiteral("远洋船务有限公司"));
    f.empty = db.insertClient(QStringLiteral("临江建筑"));
    const qint64 li = db.insertStaff(QStringLiteral("李明"), QStringLiteral("1"));
    db.insertCase(f.ocean, QStringLiteral("无日期"), {{"承办人", "李明 "}});
    db.insertCase(f.ocean, QStringLiteral("货款纠纷"),
                  {{"收案日期", "2005-03-01"}, {"承办人", " 李明 "}, {"合办律师", "王芳 "}});
    db.insertCase(f.ocean, QStringLiteral("海事索赔"), {{"收案日期", "2006-01-15"}, {"承办人", "李明 "}});
    db.insertCase(f.ocean2, QStringLiteral("别家的案件"), {{"收案日期", "2006-02-01"}});
    db.insertRow("公务记事", {{"当事人ID", f.ocean}, {"日期", "2006-01-15"}, {"公务标题", "调解"},
                              {"公务记事", kLongText}, {"承办人", "李明 "}});
    db.insertRow("公务记事", {{"当事人ID", f.ocean}, {"公务标题", "未定日期"}});
    db.insertRow("公务记事", {{"当事人ID", f.ocean}, {"日期", "2004-11-20"}, {"公务标题", "会见"}});
    db.insertRow("常年法律顾问", {{"当事人ID", f.ocean}, {"签约日期", "2005-06-30"}, {"承办人ID", li},
                                  {"合办律师", "王芳 "}, {"备注", "续签 "}});
    db.insertRow("常年法律顾问", {{"当事人ID", f.ocean}, {"签约日期", "2006-01-20"}, {"承办人ID", li + 100}});
    db.insertRow("常年法律顾问", {{"当事人ID", f.ocean}, {"签约日期", "2003-05-05"}});
    db.insertRow("常年法律顾问", {{"当事人ID", f.acme}, {"签约日期", "2006-03-03"}, {"承办人ID", li}});
    // 事由 of 25, 26 and (trimmed) 25 characters.
    const qint64 edge = db.insertClient(QStringLiteral("边界"));
    const QList<QPair<QString, QString>> texts{
        {"2006-03-03", QString(22, QChar(0x5B57))},
        {"2006-03-02", QString(23, QChar(0x5B57))},
        {"2006-03-01", QString(22, QChar(0x5B57)) + "   "}};
    for (const auto &t : texts)
        db.insertRow("公务记事", {{"当事人ID", edge}, {"日期", t.first}, {"公务标题", "甲"}, {"公务记事", t.second}});
    return f;
}

// The ocean company's rows as stored (id|ymd|事由|承办人) and as listed.
const QStringList kStored{
    "2|20050301|货款纠纷 受理案件|李明、王芳 ",
    "3|20060115|海事索赔 受理案件|李明、",
    "4|20060115|调解  " + kLongText + "|李明 ",
    "6|20041120|会见  |",
    "7|20050630|常年法律顾问签约  续签 |李明  王芳 ",
    "8|20060120|常年法律顾问签约  |  ",
    "9|20030505|常年法律顾问签约  |  ",
};
const QStringList kListed{
    "1|2006年1月20日|常年法律顾问签约  |  |20060120",
    "2|2006年1月15日|海事索赔 受理案件|李明、|20060115",
    "3|2006年1月15日|调解  " + kLongText + "|李明 |20060115",
    "4|2005年6月30日|常年法律顾问签约  续签 |李明  王芳 |20050630",
    "5|2005年3月1日|货款纠纷 受理案件|李明、王芳 |20050301",
    "6|2004年11月20日|会见  ||20041120",
    "7|2003年5月5日|常年法律顾问签约  |  |20030505",
};

QStringList stored(DbFixture &db)
{
    QStringList rows;
    db::Recordset rs;
    rs.Open("SELECT 分析ID, 日期ymd, 事由, 承办人 FROM 客户工作分析 ORDER BY 分析ID", db.conn());
    for (int r = 0; r < rs.rowCount(); ++r)
        rows << QStringList{rs.cellText(r, 0), rs.cellText(r, 1), rs.cellText(r, 2), rs.cellText(r, 3)}.join('|');
    return rows;
}

QStringList gridRows(const ui::TextGrid *g, int from = 1)
{
    QStringList rows;
    for (int r = from; r < g->Rows(); ++r)
        rows << gridRow(g, r).join('|');
    return rows;
}

std::unique_ptr<FrmListForGuest> openList()
{
    auto w = std::make_unique<FrmListForGuest>();
    w->Form_Load();
    w->show();
    return w;
}

// A new firm (the fixture) and the window open and active over it.
struct Session {
    DbFixture db;
    Firm firm = fixture(db);
    ui::ScopedDialogs dlg;
    std::unique_ptr<FrmListForGuest> w = openList();
    bool active = showActive(w.get());
};

QComboBox *guestBox(QWidget *w) { return combo(w, "CboGuest"); }

// Types the name into the client box as the user does (the box emptied first).
void typeGuest(QWidget *w, const QString &name)
{
    QComboBox *box = guestBox(w);
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    typeKeys(box, name);
}

// Types the name and clicks 开始分析, which first leaves the box.
void runFor(QWidget *w, const QString &name)
{
    typeGuest(w, name);
    QTest::mouseClick(child<QPushButton>(w, "CmdNew"), Qt::LeftButton);
}

void clickRow(ui::TextGrid *g, int row)
{
    g->scrollTo(g->model()->index(row, 2));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 2)).center());
}

QPlainTextEdit *memo(QWidget *w) { return child<QPlainTextEdit>(w, "TxtMemo"); }

QString notFound(const QString &name)
{
    return QStringLiteral("在当事人(客户名称)信息表中没有找到：“") + name + QStringLiteral("”的相关信息。");
}

} // namespace

class TstClientWorkList : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        gridexport::setWorkbookFactory({});
        gridexport::setTempDir(QString());
        desktop::setOpenHook({});
        ui::closeAllWindows();
        processDeletes();
    }

    void opensFromMenuAsDesigned();
    void leavingTheBox_data();
    void leavingTheBox();
    void leftNamingNoClientEmptiesTheList_data();
    void leftNamingNoClientEmptiesTheList();
    void runRefusals();
    void listsTheClientsWork();
    void clientWithoutDatedWork();
    void clientDeletedMeanwhile();
    void gridClicks();
    void failedRunChangesNothing();
    void exportsFourColumns();
    void waitCursorWhileBusy();
    void shrunkKeepsBandWhole();
};

void TstClientWorkList::opensFromMenuAsDesigned()
{
    DbFixture db;
    const Firm f = fixture(db);
    ui::ScopedDialogs dlg;
    auto *main = new FrmMain;
    main->Form_Load();
    dlg->clear();
    QAction *entry = main->findChild<QAction *>(QStringLiteral("menuGuestList"));
    QVERIFY(entry);
    entry->trigger();
    auto *w = qobject_cast<FrmListForGuest *>(ui::findWindow(QStringLiteral("FrmListForGuest")));
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(!w->isModal());
    QCOMPARE(w->windowTitle(), QStringLiteral("客户工作列表") + FirmCaptionSuffix());
    entry->trigger();
    QCOMPARE(ui::findWindow(QStringLiteral("FrmListForGuest")), w);
    QVERIFY(QTest::qWaitForWindowActive(w));

    // The client list in key order, each entry with its number; the box empty.
    QComboBox *box = guestBox(w);
    QCOMPARE(comboItems(box), (QStringList{"远洋船务有限公司", "Acme", "远洋船务有限公司", "临江建筑", "边界"}));
    const QList<qint64> ids{f.ocean, f.acme, f.ocean2, f.empty};
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(box->itemData(i).toLongLong(), ids[i]);
    QVERIFY(box->currentText().isEmpty());
    QCOMPARE(child<QLabel>(w, "Label0")->text(), QStringLiteral("客户名称"));
    QCOMPARE(box->font().pointSize(), 15);
    QVERIFY(box->font().bold());
    QCOMPARE(box->palette().color(QPalette::Text), QColor(0, 0, 128));
    QCOMPARE(child<QPushButton>(w, "CmdOutFile")->font().pointSize(), 12);
    const QList<QPair<QString, QString>> buttons{{"CmdNew", "开始分析"}, {"CmdOutFile", "导出 "}, {"CmdClose", "关闭"}};
    for (const auto &b : buttons)
        QCOMPARE(child<QPushButton>(w, b.first)->text(), b.second);
    QCOMPARE(child<QPushButton>(w, "CmdOutFile")->toolTip(), QStringLiteral("将列表数据导出到Excel表中"));
    QVERIFY(!memo(w)->isVisible());
    QVERIFY(!child<QProgressBar>(w, "PgBarFind")->isVisible());
    QVERIFY(!line(w, "TxtGuestID")->isVisible());

    // The grid below the band, the window's width less 500 twips and its height less 2800.
    ui::TextGrid *g = grid(w);
    QCOMPARE(g->Rows(), 2);
    QCOMPARE(g->Cols(), 1);
    QCOMPARE(g->toolTip(), QStringLiteral("点击列标题可排序"));
    QCOMPARE(g->pos(), QPoint(ui::twipsToPixelsX(120), ui::twipsToPixelsY(2010)));
    const double outerW = ui::pixelsToTwipsX(w->width()) + ui::kSideBordersTwips;
    const double outerH = ui::pixelsToTwipsY(w->height()) + ui::kCaptionAndBordersTwips;
    QCOMPARE(g->width(), ui::twipsToPixelsX(outerW - 500));
    QCOMPARE(g->height(), ui::twipsToPixelsY(outerH - 2800));
    QVERIFY(w->rect().contains(g->geometry()));
    for (const char *name : {"CboGuest", "TxtMemo", "CmdNew", "CmdOutFile", "CmdClose", "PgBarFind"})
        QVERIFY2(placeOf(w, name).bottom() < g->y(), name);

    // The focus starts on 导出 and Tab follows the designed order.
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "CmdOutFile"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(box->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "CmdNew"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(w, "CmdClose"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(g));

    // The widths of every list: fractions of the grid's width at load, the last hidden.
    runFor(w, QStringLiteral("远洋船务有限公司"));
    QCOMPARE(g->Cols(), 5);
    const double fractions[] = {0.06, 0.15, 0.58, 0.18};
    for (int c = 0; c < 4; ++c)
        QCOMPARE(g->colWidthTwips(c), std::round(ui::pixelsToTwipsX(g->width()) * fractions[c]));
    QVERIFY(g->isColumnHidden(4));
    QVERIFY(dlg->shown().isEmpty());

    QTest::mouseClick(child<QPushButton>(w, "CmdClose"), Qt::LeftButton);
    processDeletes();
    QVERIFY(!ui::findWindow(QStringLiteral("FrmListForGuest")));
    delete main;
}

void TstClientWorkList::leavingTheBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("client"); // index into the fixture's clients; -1: the id box stays empty
    QTest::addColumn<bool>("warned");
    QTest::newRow("empty") << "" << -1 << false;
    QTest::newRow("the first of two of one name") << "远洋船务有限公司" << 0 << false;
    QTest::newRow("Latin name") << "Acme" << 1 << false;
    QTest::newRow("letter case differs") << "acme" << -1 << true;
    QTest::newRow("trailing blank") << "Acme " << -1 << true;
    QTest::newRow("leading blank") << " Acme" << -1 << true;
    QTest::newRow("part of a name") << "远洋船务" << -1 << true;
}

void TstClientWorkList::leavingTheBox()
{
    QFETCH(QString, typed);
    QFETCH(int, client);
    QFETCH(bool, warned);
    Session s;
    QVERIFY(s.active);
    typeGuest(s.w.get(), typed);
    QTest::keyClick(guestBox(s.w.get())->lineEdit(), Qt::Key_Tab);
    QCOMPARE(s.dlg->texts(), warned ? QStringList{notFound(typed)} : QStringList{});
    const QList<qint64> ids{s.firm.ocean, s.firm.acme};
    QCOMPARE(line(s.w.get(), "TxtGuestID")->text(), client < 0 ? QString() : QString::number(ids[client]));
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(s.w.get(), "CmdNew"));
    QCOMPARE(guestBox(s.w.get())->currentText(), typed);
    QCOMPARE(stored(s.db), QStringList{});
}

void TstClientWorkList::leftNamingNoClientEmptiesTheList_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Tab") << "tab";
    // On screen the message takes the click that left the box: 开始分析 never runs.
    QTest::newRow("click on 开始分析, taken by the message") << "run taken";
    QTest::newRow("click on 导出") << "export";
    QTest::newRow("click into the list") << "list";
}

// A client listed, then a name that is no client typed and the box left: the
// earlier client's rows go, whatever 开始分析 does, and 导出 has nothing to write.
void TstClientWorkList::leftNamingNoClientEmptiesTheList()
{
    QFETCH(QString, way);
    Session s;
    QVERIFY(s.active);
    QWidget *W = s.w.get();
    ui::TextGrid *g = grid(W);
    QStringList opened;
    desktop::setOpenHook([&opened](const QString &path) {
        opened << path;
        return true;
    });
    runFor(W, QStringLiteral("远洋船务有限公司"));
    QCOMPARE(gridRows(g), kListed);
    clickRow(g, 3); // the long note in the memo box
    QVERIFY(memo(W)->isVisible());
    const QStringList header = gridRow(g, 0);
    QVERIFY(s.dlg->shown().isEmpty());

    const QString name = QStringLiteral("远洋船务");
    typeGuest(W, name);
    auto *run = child<QPushButton>(W, "CmdNew");
    auto *exportButton = child<QPushButton>(W, "CmdOutFile");
    if (way == "tab") {
        QTest::keyClick(guestBox(W)->lineEdit(), Qt::Key_Tab);
    } else if (way == "run taken") {
        QTest::mousePress(run, Qt::LeftButton);
        QTest::mouseRelease(run, Qt::LeftButton, {}, QPoint(-20, -20)); // released off the button: no click
    } else if (way == "export") {
        QTest::mouseClick(exportButton, Qt::LeftButton);
    } else {
        const QModelIndex cell = g->model()->index(1, 2);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
    }
    QVERIFY(!guestBox(W)->hasFocus());
    QCOMPARE(s.dlg->texts().value(0), notFound(name));
    QCOMPARE(gridRows(g), QStringList{});
    QCOMPARE(gridRow(g, 0), header);
    QVERIFY(!memo(W)->isVisible());
    QCOMPARE(stored(s.db), kStored); // the scratch table waits for the next run

    s.dlg->clear();
    QTest::mouseClick(exportButton, Qt::LeftButton);
    QCOMPARE(s.dlg->texts(), QStringList{"尚无列表数据。无法导出！"});
    QCOMPARE(opened, QStringList{});
    // 开始分析 pressed now lists nobody either; the box is as typed.
    QTest::mouseClick(run, Qt::LeftButton);
    QCOMPARE(gridRows(g), QStringList{});
    QCOMPARE(guestBox(W)->currentText(), name);
}

void TstClientWorkList::runRefusals()
{
    Session s;
    QVERIFY(s.active);
    runFor(s.w.get(), QStringLiteral("Acme"));
    QVERIFY2(s.dlg->shown().isEmpty(), qPrintable(s.dlg->lastText()));
    const QStringList table = stored(s.db);
    const QStringList list = gridRows(grid(s.w.get()), 0);
    QCOMPARE(table.size(), 1);
    clickRow(grid(s.w.get()), 1); // nothing long: the memo stays hidden

    // An empty box: the message alone.
    runFor(s.w.get(), QString());
    QCOMPARE(s.dlg->texts(), QStringList{"客户名称是必填项!"});
    QCOMPARE(s.dlg->shown().first().buttons, ui::Buttons::Ok);
    QCOMPARE(s.dlg->shown().first().title, ui::appTitle());
    QCOMPARE(stored(s.db), table);
    QCOMPARE(gridRows(grid(s.w.get()), 0), list);

    // A name that is no client, after a client was matched: said once though
    // the click first left the box; the earlier client's rows leave the list
    // (its headers stay) and the export has nothing to write.
    for (const QString &name : {QStringLiteral("acme"), QStringLiteral("   ")}) {
        s.dlg->clear();
        runFor(s.w.get(), QStringLiteral("Acme"));
        QCOMPARE(gridRows(grid(s.w.get()), 0), list);
        runFor(s.w.get(), name);
        QCOMPARE(s.dlg->texts(), QStringList{notFound(name)});
        QCOMPARE(stored(s.db), table);
        QCOMPARE(gridRows(grid(s.w.get()), 0), QStringList{list.first()});
        // Pressed again without leaving the box: said again.
        QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdNew"), Qt::LeftButton);
        QCOMPARE(s.dlg->texts(), (QStringList{notFound(name), notFound(name)}));
        QCOMPARE(stored(s.db), table);
        QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdOutFile"), Qt::LeftButton);
        QCOMPARE(s.dlg->lastText(), QStringLiteral("尚无列表数据。无法导出！"));
    }
    QVERIFY(!memo(s.w.get())->isVisible());
}

void TstClientWorkList::listsTheClientsWork()
{
    Session s;
    QVERIFY(s.active);
    runFor(s.w.get(), QStringLiteral("远洋船务有限公司"));
    QVERIFY2(s.dlg->shown().isEmpty(), qPrintable(s.dlg->lastText()));
    QCOMPARE(stored(s.db), kStored);
    ui::TextGrid *g = grid(s.w.get());
    QCOMPARE(gridRow(g, 0), (QStringList{"分析ID", "日期", "事由", "承办人", "日期ymd"}));
    QCOMPARE(gridRows(g), kListed);

    // The next run replaces the list and the table: a client of one contract.
    runFor(s.w.get(), QStringLiteral("Acme"));
    QCOMPARE(stored(s.db), QStringList{"1|20060303|常年法律顾问签约  |李明  "});
    QCOMPARE(gridRows(g), QStringList{"1|2006年3月3日|常年法律顾问签约  |李明  |20060303"});

    // A stored date that reads as no date: said once, listed with 0 as its number.
    s.db.insertCase(s.firm.acme, QStringLiteral("旧案"), {{"收案日期", "不详"}});
    QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdNew"), Qt::LeftButton);
    QCOMPARE(s.dlg->texts(), QStringList{"输入日期类型有错。请重新输入!"});
    QCOMPARE(stored(s.db), (QStringList{"1|0|旧案 受理案件|、", "2|20060303|常年法律顾问签约  |李明  "}));
    QCOMPARE(gridRows(g), (QStringList{"1|2006年3月3日|常年法律顾问签约  |李明  |20060303", "2|不详|旧案 受理案件|、|0"}));

    // The second client of one name, picked from the list: that client's own work.
    s.dlg->clear();
    guestBox(s.w.get())->setFocus();
    pickEntry(guestBox(s.w.get()), 2);
    QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdNew"), Qt::LeftButton);
    QVERIFY2(s.dlg->shown().isEmpty(), qPrintable(s.dlg->lastText()));
    QCOMPARE(line(s.w.get(), "TxtGuestID")->text(), QString::number(s.firm.ocean2));
    QCOMPARE(gridRows(g), QStringList{"1|2006年2月1日|别家的案件 受理案件|、|20060201"});
}

void TstClientWorkList::clientWithoutDatedWork()
{
    Session s;
    QVERIFY(s.active);
    // Before the first run the export is refused too.
    QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdOutFile"), Qt::LeftButton);
    QCOMPARE(s.dlg->texts(), QStringList{"尚无列表数据。无法导出！"});
    s.dlg->clear();

    runFor(s.w.get(), QStringLiteral("远洋船务有限公司"));
    runFor(s.w.get(), QStringLiteral("临江建筑"));
    QVERIFY2(s.dlg->shown().isEmpty(), qPrintable(s.dlg->lastText()));
    QCOMPARE(stored(s.db), QStringList{});
    ui::TextGrid *g = grid(s.w.get());
    QCOMPARE(g->Rows(), 1);
    QCOMPARE(gridRow(g, 0), (QStringList{"分析ID", "日期", "事由", "承办人", "日期ymd"}));
    clickHeader(g, 1);
    QVERIFY(!memo(s.w.get())->isVisible());
    QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdOutFile"), Qt::LeftButton);
    QCOMPARE(s.dlg->texts(), QStringList{"尚无列表数据。无法导出！"});
}

void TstClientWorkList::clientDeletedMeanwhile()
{
    Session s;
    QVERIFY(s.active);
    runFor(s.w.get(), QStringLiteral("远洋船务有限公司"));
    // Another window deletes 临江建筑 while this one still offers it.
    s.db.conn().execute(db::SqlQuery(QStringLiteral("DELETE FROM 客户通讯录 WHERE 客户名称ID = ?"), {s.firm.empty}));
    pickEntry(guestBox(s.w.get()), 3);
    QCOMPARE(guestBox(s.w.get())->currentText(), QStringLiteral("临江建筑"));
    QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdNew"), Qt::LeftButton);
    QCOMPARE(s.dlg->texts(), QStringList{notFound(QStringLiteral("临江建筑"))});
    // The table stays as the last run left it; the list shows none of it, and
    // the export says so rather than write the earlier client's work.
    QCOMPARE(stored(s.db), kStored);
    QCOMPARE(gridRows(grid(s.w.get())), QStringList{});
    QCOMPARE(gridRow(grid(s.w.get()), 0), (QStringList{"分析ID", "日期", "事由", "承办人", "日期ymd"}));
    QStringList opened;
    desktop::setOpenHook([&opened](const QString &path) {
        opened << path;
        return true;
    });
    QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdOutFile"), Qt::LeftButton);
    QCOMPARE(s.dlg->texts(), (QStringList{notFound(QStringLiteral("临江建筑")), "尚无列表数据。无法导出！"}));
    QCOMPARE(opened, QStringList{});
}

void TstClientWorkList::gridClicks()
{
    Session s;
    QVERIFY(s.active);
    ui::TextGrid *g = grid(s.w.get());

    // Before the first run a click does nothing.
    clickRow(g, 1);
    clickHeader(g, 0);
    QCOMPARE(g->Rows(), 2);
    QVERIFY(!memo(s.w.get())->isVisible());

    runFor(s.w.get(), QStringLiteral("远洋船务有限公司"));
    const QStringList listed = gridRows(g);
    // A data row never sorts: its 事由 shows when longer than 25 characters.
    clickRow(g, 3);
    QCOMPARE(gridRows(g), listed);
    QVERIFY(memo(s.w.get())->isVisible());
    QCOMPARE(memo(s.w.get())->toPlainText(), "调解  " + kLongText);
    clickRow(g, 1);
    QCOMPARE(gridRows(g), listed);
    QVERIFY(!memo(s.w.get())->isVisible());
    QCOMPARE(memo(s.w.get())->toPlainText(), QStringLiteral("常年法律顾问签约  "));

    // The first header click sorts descending, the next ascending; the row
    // numbers move with their rows; the memo shows the new first row.
    clickHeader(g, 3);
    QCOMPARE(gridColumn(g, 3), (QStringList{"李明、王芳 ", "李明、", "李明  王芳 ", "李明 ", "  ", "  ", ""}));
    QCOMPARE(gridColumn(g, 0), (QStringList{"5", "2", "4", "3", "1", "7", "6"}));
    QVERIFY(!memo(s.w.get())->isVisible());
    clickHeader(g, 0);
    QCOMPARE(gridColumn(g, 0), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    // The toggle goes on across runs: the next header click sorts descending.
    runFor(s.w.get(), QStringLiteral("远洋船务有限公司"));
    clickHeader(g, 0);
    QCOMPARE(gridColumn(g, 0), (QStringList{"7", "6", "5", "4", "3", "2", "1"}));
    clickHeader(g, 2);
    QCOMPARE(memo(s.w.get())->toPlainText(), g->TextMatrix(1, 2));
    QCOMPARE(memo(s.w.get())->isVisible(), g->TextMatrix(1, 2).size() > 25);

    // 25 characters after trimming are not long; 26 are.
    runFor(s.w.get(), QStringLiteral("边界"));
    QVERIFY(!memo(s.w.get())->isVisible());
    for (int row : {1, 2, 3, 2}) {
        clickRow(g, row);
        QCOMPARE(memo(s.w.get())->toPlainText(), g->TextMatrix(row, 2));
        QVERIFY2(memo(s.w.get())->isVisible() == (row == 2), qPrintable(QString::number(row)));
    }
    QVERIFY(s.dlg->shown().isEmpty());
}

void TstClientWorkList::failedRunChangesNothing()
{
    Session s;
    QVERIFY(s.active);
    runFor(s.w.get(), QStringLiteral("远洋船务有限公司"));
    s.db.conn().execute("CREATE TRIGGER refuse BEFORE INSERT ON 客户工作分析 WHEN NEW.分析ID = 2 "
                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");
    // Acme's one row goes in before the failure; the ocean company fails at its second.
    s.db.insertCase(s.firm.acme, QStringLiteral("第二件"), {{"收案日期", "2006-05-05"}});
    runFor(s.w.get(), QStringLiteral("Acme"));
    QCOMPARE(s.dlg->texts(), QStringList{"19 磁盘已满"});
    QCOMPARE(stored(s.db), kStored);
    QCOMPARE(gridRows(grid(s.w.get())), kListed);
    // The window stays usable.
    s.db.conn().execute("DROP TRIGGER refuse");
    s.dlg->clear();
    QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdNew"), Qt::LeftButton);
    QVERIFY(s.dlg->shown().isEmpty());
    QCOMPARE(grid(s.w.get())->Rows(), 3);
}

void TstClientWorkList::exportsFourColumns()
{
    if (!haveUnzip())
        QSKIP("unzip is needed to read the workbook back");
    Session s;
    QVERIFY(s.active);
    QStringList opened;
    desktop::setOpenHook([&opened](const QString &path) {
        opened << path;
        return true;
    });
    gridexport::setTempDir(s.db.dir());
    runFor(s.w.get(), QStringLiteral("远洋船务有限公司"));
    QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdOutFile"), Qt::LeftButton);
    QVERIFY2(s.dlg->shown().isEmpty(), qPrintable(s.dlg->lastText()));
    QCOMPARE(opened.size(), 1);
    const QMap<QString, QString> cells = readSheet(opened.first());
    const QStringList header{"  分析ID", "日期", "事由", "承办人"};
    for (int c = 0; c < 4; ++c)
        QCOMPARE(cells.value(QString(QChar('A' + c)) + "1"), header[c]);
    QCOMPARE(cells.value("A2"), QStringLiteral("  1"));
    QCOMPARE(cells.value("B2"), QStringLiteral("2006年1月20日"));
    QCOMPARE(cells.value("C4"), "调解  " + kLongText); // the whole diary text
    QCOMPARE(cells.value("D6"), QStringLiteral("李明、王芳 "));
    QCOMPARE(cells.value("A8"), QStringLiteral("  7"));
    for (const QString &key : cells.keys())
        QVERIFY2(!key.startsWith('E') && key.mid(1).toInt() <= 8, qPrintable(key));
    QVERIFY(!child<QProgressBar>(s.w.get(), "PgBarFind")->isVisible());

    // A list of one work item is a list.
    RecordingWorkbook::cells.clear();
    gridexport::setWorkbookFactory([] { return std::make_unique<RecordingWorkbook>(); });
    runFor(s.w.get(), QStringLiteral("Acme"));
    QTest::mouseClick(child<QPushButton>(s.w.get(), "CmdOutFile"), Qt::LeftButton);
    QVERIFY2(s.dlg->shown().isEmpty(), qPrintable(s.dlg->lastText()));
    QCOMPARE(RecordingWorkbook::cells.size(), 8);
    QCOMPARE(RecordingWorkbook::cells.value("C2"), QStringLiteral("常年法律顾问签约  "));
}

void TstClientWorkList::waitCursorWhileBusy()
{
    DbFixture db;
    const Firm f = fixture(db);
    // A stored date that reads as no date: its message comes half-way through the run.
    db.insertCase(f.acme, QStringLiteral("旧案"), {{"收案日期", "不详"}});
    InstallDialogs<CursorDialogs> dlg;
    auto w = openList();
    QVERIFY(showActive(w.get()));
    runFor(w.get(), QStringLiteral("Acme"));
    QCOMPARE(dlg.d.texts(), QStringList{"输入日期类型有错。请重新输入!"});
    // The usual arrow over the run's wait cursor while the message asks.
    QCOMPARE(dlg.d.cursors, QList<int>{int(Qt::ArrowCursor)});
    QCOMPARE(cursorShape(), -1);

    QCOMPARE(cursorsWhileExporting(w.get(), db.dir()), QList<int>{int(Qt::WaitCursor)});
    QCOMPARE(cursorShape(), -1);
}

void TstClientWorkList::shrunkKeepsBandWhole()
{
    Session s;
    QVERIFY(s.active);
    runFor(s.w.get(), QStringLiteral("远洋船务有限公司"));
    clickRow(grid(s.w.get()), 3); // the memo box in view
    QVERIFY(memo(s.w.get())->isVisible());
    const QSize opening = s.w->size();
    checkShrunkWindowShowsBand(s.w.get(), QStringLiteral("HFlexGridRoom"), 4);
    // Every control of the band whole, the list below it with a few rows in view.
    for (const char *name : {"Label0", "CboGuest", "TxtMemo", "CmdNew", "CmdOutFile", "CmdClose"})
        QVERIFY2(s.w->rect().contains(placeOf(s.w.get(), name)), name);
    ui::TextGrid *g = grid(s.w.get());
    QVERIFY(s.w->rect().contains(g->geometry()));
    // At the declared least height: the header row and four of the seven rows whole.
    QCOMPARE(s.w->size(), s.w->minimumSize());
    g->scrollToTop();
    QCoreApplication::processEvents();
    for (int row = 1; row <= 4; ++row) {
        const QRect cell = g->visualRect(g->model()->index(row, 0));
        QVERIFY2(cell.top() >= 0 && cell.bottom() < g->viewport()->height(), qPrintable(QString::number(row)));
    }
    for (const char *name : {"CboGuest", "TxtMemo", "CmdClose"})
        QVERIFY2(placeOf(s.w.get(), name).bottom() < g->y(), name);
    // Back at its opening size, the list grows with it again.
    s.w->resize(opening);
    QCoreApplication::processEvents();
    const double outerH = ui::pixelsToTwipsY(s.w->height()) + ui::kCaptionAndBordersTwips;
    QCOMPARE(g->height(), ui::twipsToPixelsY(outerH - 2800));
}


LAWYER_TEST_MAIN(TstClientWorkList)
#include "tst_clientworklist.moc"
