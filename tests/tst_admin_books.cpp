/*
 * Drives the book catalogue window FrmBooks against a fresh DbFixture database with scripted
 * dialogs, and checks what it lists, shows, stores and refuses. Each test seeds the Books rows
 * where it needs them, opens the window through openBooks and presses its numbered buttons with
 * press. Here 0 shows the first book and 2 steps one book on. Then 4 adds, 5 edits, 6 saves, 7
 * deletes, 8 undoes and 9 opens the search panel. Results are checked in the window's boxes and
 * grid, and also straight in the table through count and storedTitles. init pins the clock and
 * cleanup restores it and closes every window, so no state carries from one test to the next.
 */
#include "admin/FrmBooks.h"
#include "app/FrmMain.h"
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "common/GridExport.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/Recordset.h"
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

// Table that insertRow seeds; count and storedTitles spell the same table name inside their SQL.
const QString kTable = QStringLiteral("图书资料");

// Form_Load runs before show, so the grid and boxes are filled when a test first reads them.
// Returning a unique_ptr lets a test drop the window and open a new one on the same database.
std::unique_ptr<FrmBooks> openBooks()
{
    auto w = std::make_unique<FrmBooks>();
    w->Form_Load();
    w->show();
    return w;
}

// Adds a WHERE clause only when where is non-empty, and params bind to its ? placeholders in
// order. For example, count(db, "ISBN = ?", {"7-1"}) runs SELECT COUNT(*) FROM 图书资料 WHERE ISBN =
// ?.
int count(DbFixture &db, const QString &where = QString(), const QVariantList &params = {})
{
    return db.conn()
        .scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM 图书资料") + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                             params))
        .toInt();
}

// Two books share an ISBN, one has none, one has no kind.
struct Books {
    // Rows go in this order, so rowid order equals titles(). Only the first row has a price,
    // publisher, date and memo. The second title carries both quote kinds and the third carries %
    // and _, so saves and searches meet quoting and LIKE wildcards.
    explicit Books(DbFixture &db)
    {
        db.insertRow(kTable, {{"ISBN", "978-7-1"}, {"书名", "民法总论"}, {"作者", "王泽鉴"}, {"出版商", "法律出版社"},
                              {"定价", 1234.5}, {"书号", "D9"}, {"书籍种类", "民法"}, {"出版日期", "2001-03-05"}, {"备注", "精装"}});
        db.insertRow(kTable, {{"ISBN", "978-7-1"}, {"书名", "O'Brien \"合同法\""}, {"作者", "崔建远"}, {"书籍种类", "合同法"}});
        db.insertRow(kTable, {{"ISBN", ""}, {"书名", "刑法 50%_off"}, {"作者", "张明楷"}, {"书籍种类", "民法"}});
        db.insertRow(kTable, {{"ISBN", "7-5036"}, {"书名", "公司法"}, {"作者", "王保树"}});
    }
    // Titles in insertion order; tests copy this list and remove the one they expect deleted.
    static QStringList titles() { return {"民法总论", "O'Brien \"合同法\"", "刑法 50%_off", "公司法"}; }
};

// Reads the table itself in rowid order, bypassing the window. Comparing the result with
// Books::titles() therefore shows that nothing was added, changed or reordered.
QStringList storedTitles(DbFixture &db)
{
    QStringList t;
    db::Recordset rs;
    rs.Open(db::SqlQuery("SELECT 书名 FROM 图书资料 ORDER BY rowid"), db.conn());
    for (int r = 0; r < rs.rowCount(); ++r)
        t << rs.cellText(r, 0);
    return t;
}

// Row numbers are one-based because gridColumn leaves out the header, so the second title gives
// row 2. Pressing 0 shows the first book and each press of 2 moves one further: row 2 takes one
// press of 2.
void showBook(FrmBooks *w, const QString &title)
{
    const int row = gridColumn(grid(w), 1).indexOf(title) + 1;
    QVERIFY(row > 0);
    // Walk to it: a double-click goes by the ISBN, which two books share.
    press(w, 0);
    for (int i = 1; i < row; ++i)
        press(w, 2);
    QCOMPARE(line(w, "TxtBookName")->text(), title);
}

QString dateHint()
{
    return QStringLiteral("请输入\u30002005-5-28\u3000格式的举证日期");
}

} // namespace

class TstAdminBooks : public QObject {
    Q_OBJECT
private slots:
    // Every test starts at 2005-05-28 09:05:07, so the add form proposes 2004-5-28 unless a test
    // sets its own clock.
    void init() { dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(9, 5, 7)); }); }
    // Posted deferred deletes are processed here, so windows scheduled for deletion go before the
    // next test builds its fixture.
    void cleanup()
    {
        dates::resetClock();
        ui::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadShowsTheBooks();
    void openedOnceFromTheMenu();
    void addProposesAYearBack_data();
    void addProposesAYearBack();
    void requiredFields_data();
    void requiredFields();
    void savesReturnToTheBook_data();
    void savesReturnToTheBook();
    void comesBackToTheVeryBookOfAnIsbn_data();
    void comesBackToTheVeryBookOfAnIsbn();
    void largePricesComeBackAsTyped_data();
    void largePricesComeBackAsTyped();
    void dateCheck_data();
    void dateCheck();
    void refusedSaveChangesNothing_data();
    void refusedSaveChangesNothing();
    void deleteRemovesTheCurrentBookAlone_data();
    void deleteRemovesTheCurrentBookAlone();
    void doubleClickFindsByIsbn();
    void search_data();
    void search();
    void searchBoxesKeepOneCondition();
    void exportWritesAToH();
};

// ---------------------------------------------------------------- load

void TstAdminBooks::loadShowsTheBooks()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    auto w = openBooks();
    // The caption is fixed text followed by FirmCaptionSuffix(), and a clean load shows no dialog.
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--图书资料") + FirmCaptionSuffix());
    QVERIFY(dlg->shown().isEmpty());
    ui::TextGrid *g = grid(w.get());
    QCOMPARE(gridRow(g, 0), (QStringList{"ISBN", "书名", "作者", "出版商", "定价", "书号", "书籍种类", "出版日期", "备注"}));
    // 0: hidden.
    QCOMPARE(widthFault(g, {0.09, 0.15, 0.06, 0.15, 0.08, 0.09, 0.09, 0.12, 0.12}), QString());
    QCOMPARE(gridColumn(g, 1), Books::titles());
    QCOMPARE(line(w.get(), "TxtISBN")->text(), QStringLiteral("978-7-1"));
    // The stored 1234.5 shows as currency with thousands separators and two decimals, and
    // 2001-03-05 shows without leading zeros.
    QCOMPARE(line(w.get(), "TxtPrice")->text(), QStringLiteral("￥1,234.50"));
    QCOMPARE(line(w.get(), "TxtDate")->text(), QStringLiteral("2001-3-5"));
    QCOMPARE(combo(w.get(), "CboKind")->currentText(), QStringLiteral("民法"));
    QCOMPARE(child<QPlainTextEdit>(w.get(), QStringLiteral("TxtMemo"))->toPlainText(), QStringLiteral("精装"));
    // 民法 is stored twice but listed once here, and the row with no kind adds nothing, so the list
    // holds two kinds in first-seen order.
    QCOMPARE(comboItems(combo(w.get(), "CboKind")), (QStringList{"民法", "合同法"}));
    // While browsing, every record box is locked and carries tag 1.
    for (const char *name : {"TxtISBN", "TxtBookName", "TxtAuther", "TxtPublication", "TxtPrice", "TxtBookNum", "CboKind",
                             "TxtDate", "TxtMemo"}) {
        QWidget *box = child<QWidget>(w.get(), QString::fromLatin1(name));
        QVERIFY2(boundinputs::isLocked(box), name);
        QCOMPARE(boundinputs::tag(box), QStringLiteral("1"));
    }
    // Several rows with the first one shown give MaskFirst.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskFirst());
}

void TstAdminBooks::openedOnceFromTheMenu()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    // FrmMain is created with new and deleted by hand at the end, after its windows are closed.
    auto *main = new FrmMain;
    main->Form_Load();
    auto *entry = main->findChild<QAction *>(QStringLiteral("MenuBooks"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("图书资料"));
    // Triggering the menu entry twice must still leave exactly one visible FrmBooks.
    entry->trigger();
    entry->trigger();
    auto *w = qobject_cast<FrmBooks *>(ui::findWindow(QStringLiteral("FrmBooks")));
    QVERIFY(w && w->isVisible());
    // An empty table: only 添加 and 退出.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskNone());
    // With no rows, the kinds list is empty.
    QCOMPARE(combo(w, "CboKind")->count(), 0);
    QCOMPARE(visibleWindows(QStringLiteral("FrmBooks")), 1);
    ui::closeAllWindows();
    delete main;
}

// ---------------------------------------------------------------- add, modify, save

void TstAdminBooks::addProposesAYearBack_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("proposed");
    // The proposal is today minus one year: 2005-05-28 gives 2004-5-28, and 2008-02-29 falls back
    // to 2007-2-28 because 2007 has no 29 February.
    QTest::newRow("any day") << QDate(2005, 5, 28) << "2004-5-28";
    QTest::newRow("29 February") << QDate(2008, 2, 29) << "2007-2-28";
}

void TstAdminBooks::addProposesAYearBack()
{
    QFETCH(QDate, today);
    QFETCH(QString, proposed);
    // Overrides the clock set in init for this row only; cleanup resets it.
    dates::setClock([today] { return QDateTime(today, QTime(10, 0)); });
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    auto w = openBooks();
    QVERIFY(showActive(w.get()));
    // 添加 clears the boxes, proposes the date, puts focus on the title and switches the buttons to
    // MaskEditing.
    press(w.get(), 4);
    QCOMPARE(line(w.get(), "TxtDate")->text(), proposed);
    QVERIFY(line(w.get(), "TxtBookName")->hasFocus());
    QCOMPARE(line(w.get(), "TxtISBN")->text(), QString());
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
}

void TstAdminBooks::requiredFields_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("isbn");
    QTest::addColumn<bool>("saved");
    // The ISBN needs at least four characters: three is refused and four is saved. Blank strings
    // count as given, so a one-space title with a four-space ISBN saves.
    QTest::newRow("no title") << "" << "978-7-5036" << false;
    QTest::newRow("ISBN of 3") << "新书" << "978" << false;
    QTest::newRow("ISBN of 4") << "新书" << "9787" << true;
    QTest::newRow("blanks") << " " << "    " << true;
}

void TstAdminBooks::requiredFields()
{
    QFETCH(QString, title);
    QFETCH(QString, isbn);
    QFETCH(bool, saved);
    DbFixture db;
    ui::ScopedDialogs dlg;
    auto w = openBooks();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    typeOver(line(w.get(), "TxtBookName"), title);
    typeOver(line(w.get(), "TxtISBN"), isbn);
    press(w.get(), 6);
    // No seed rows, so a successful save leaves exactly one row.
    QCOMPARE(count(db), saved ? 1 : 0);
    if (saved) {
        QVERIFY(dlg->shown().isEmpty());
        // The table stores the proposed date padded, as 2004-05-28, while the box shows 2004-5-28.
        QCOMPARE(count(db, "书名 = ? AND ISBN = ? AND 出版日期 = '2004-05-28'", {title, isbn}), 1);
        QCOMPARE(w->ButtonMask(), RecordForm::MaskOne());
        return;
    }
    // A refusal shows one message under the program's title and puts focus back on the title box.
    // The form stays in editing and keeps the typed ISBN.
    QCOMPARE(dlg->texts(), QStringList{"书名、ISBN 为必填项！"});
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
    QVERIFY(line(w.get(), "TxtBookName")->hasFocus());
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QCOMPARE(line(w.get(), "TxtISBN")->text(), isbn);
}

void TstAdminBooks::savesReturnToTheBook_data()
{
    QTest::addColumn<int>("button");
    // Each row names the button pressed while 公司法 is shown: 4 adds a new book and 5 edits the
    // shown one.
    QTest::newRow("添加") << 4;
    QTest::newRow("修改") << 5;
}

void TstAdminBooks::savesReturnToTheBook()
{
    QFETCH(int, button);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    auto w = openBooks();
    QVERIFY(showActive(w.get()));
    showBook(w.get(), QStringLiteral("公司法"));
    press(w.get(), button);
    // Adding needs its own title and ISBN to pass the required-field check, while editing keeps
    // 公司法's.
    if (button == 4) {
        typeOver(line(w.get(), "TxtBookName"), QStringLiteral("行政法"));
        typeOver(line(w.get(), "TxtISBN"), QStringLiteral("7-301"));
    }
    typeOver(line(w.get(), "TxtPrice"), QStringLiteral("45.8"));
    typeOver(combo(w.get(), "CboKind"), QStringLiteral("刑法"));
    press(w.get(), 6);

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    // Adding leaves five rows; editing keeps four.
    QCOMPARE(count(db), button == 4 ? 5 : 4);
    const QString title = button == 4 ? QStringLiteral("行政法") : QStringLiteral("公司法");
    QCOMPARE(count(db, "书名 = ? AND 定价 = 45.8 AND 书籍种类 = '刑法'", {title}), 1);
    // After either save the window shows 公司法: the book it stood on before adding, or the book just
    // edited.
    QCOMPARE(line(w.get(), "TxtBookName")->text(), QStringLiteral("公司法"));
    QVERIFY(!w->IsAddingOrEditing());
    // The kinds list is filled at load only.
    QVERIFY(!comboItems(combo(w.get(), "CboKind")).contains(QStringLiteral("刑法")));
}

void TstAdminBooks::largePricesComeBackAsTyped_data()
{
    // Rows run from 2^38 up to fifteen significant digits, which a double holds exactly enough to
    // print back as typed. The last row has four decimals: the grid shows them as typed, but the
    // box rounds to cents, giving ￥27,487,790,694.40.
    QTest::addColumn<QString>("price"); // as typed and listed
    QTest::addColumn<QString>("boxed");
    QTest::newRow("2^38") << "274877906944.09" << "￥274,877,906,944.09";
    QTest::newRow("past 2^38") << "356074437368.03" << "￥356,074,437,368.03";
    QTest::newRow("just below 4.5e11") << "449999999999.28" << "￥449,999,999,999.28";
    QTest::newRow("15 digits") << "9999999999999.99" << "￥9,999,999,999,999.99";
    QTest::newRow("15 digits to the ten-thousandth") << "27487790694.4003" << "￥27,487,790,694.40";
}

// A price typed key by key comes back as typed, however large: stored, listed,
// shown in the box and read again; so does one stored before.
void TstAdminBooks::largePricesComeBackAsTyped()
{
    QFETCH(QString, price);
    QFETCH(QString, boxed);
    DbFixture db;
    ui::ScopedDialogs dlg;
    // A book stored at the same price before the window opens, so prices read back from the table
    // are checked as well as typed ones.
    db.insertRow(kTable, {{"ISBN", "7-1"}, {"书名", "旧书"}, {"定价", price.toDouble()}});
    auto w = openBooks();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    typeOver(line(w.get(), "TxtISBN"), QStringLiteral("7-5036"));
    typeOver(line(w.get(), "TxtBookName"), QStringLiteral("新书"));
    QLineEdit *box = line(w.get(), "TxtPrice");
    // Clicking, selecting all and typing key by key goes through the box's own key handling rather
    // than setText.
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, price);
    QCOMPARE(box->text(), price);
    press(w.get(), 6);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));

    // Both rows equal the typed value as a double, so neither was altered on the way into the
    // table.
    QCOMPARE(count(db, "定价 = ?", {price.toDouble()}), 2);
    // Grid column 4 is 定价. It shows the plain number exactly as typed, while the box shows the
    // currency form in boxed.
    const auto listedAndShown = [&](FrmBooks *window) {
        QCOMPARE(gridColumn(grid(window), 4), (QStringList{price, price}));
        for (const char *title : {"旧书", "新书"}) {
            showBook(window, QString::fromUtf8(title));
            QCOMPARE(line(window, "TxtPrice")->text(), boxed);
        }
    };
    listedAndShown(w.get());
    // Destroying the first window and opening a new one rereads the table. The temporary window
    // from openBooks() lives until the end of its statement, which is long enough for the checks.
    w.reset();
    listedAndShown(openBooks().get()); // read afresh
}

// ---------------------------------------------------------------- checks and refusals

void TstAdminBooks::dateCheck_data()
{
    QTest::addColumn<int>("button"); // 0: browsing
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    // Leaving the box checks the date. 2003-2-28 passes, 2003-2-30 is no date and a two-character
    // entry is refused. One character or nothing passes when the box is left, although
    // refusedSaveChangesNothing shows that save still refuses a one-character date.
    QTest::newRow("a date") << 5 << "2003-2-28" << false;
    QTest::newRow("no date") << 5 << "2003-2-30" << true;
    QTest::newRow("two characters") << 5 << "05" << true;
    QTest::newRow("one character") << 5 << "5" << false;
    QTest::newRow("empty") << 4 << "" << false;
    QTest::newRow("browsing a book without a date") << 0 << "" << false;
}

void TstAdminBooks::dateCheck()
{
    QFETCH(int, button);
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    // Clears every stored date, so the browsing row starts with an empty box.
    db.conn().execute(db::SqlQuery("UPDATE 图书资料 SET 出版日期 = NULL"));
    auto w = openBooks();
    QVERIFY(showActive(w.get()));
    QLineEdit *date = line(w.get(), "TxtDate");
    // With a button, the row's text is typed in add or edit mode; with 0, the box is only focused
    // while browsing.
    if (button) {
        press(w.get(), button);
        typeOver(date, typed);
    } else {
        date->setFocus();
    }
    // Tab leaves the box and runs its check. A refusal shows dateHint and keeps the focus, and the
    // text stays as typed either way.
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(dlg->texts(), refused ? QStringList{dateHint()} : QStringList());
    QCOMPARE(date->hasFocus(), refused);
    QCOMPARE(date->text(), typed);
}

void TstAdminBooks::refusedSaveChangesNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // Each row leaves one box holding a value that save cannot store: a one-character date while
    // adding or editing, or words as a price while editing.
    QTest::newRow("adding, a one-character date") << 4 << "TxtDate" << "5";
    QTest::newRow("editing, a one-character date") << 5 << "TxtDate" << "5";
    QTest::newRow("editing, a price that is no amount") << 5 << "TxtPrice" << "四十元";
}

void TstAdminBooks::refusedSaveChangesNothing()
{
    QFETCH(int, button);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    auto w = openBooks();
    QVERIFY(showActive(w.get()));
    press(w.get(), button);
    typeOver(line(w.get(), "TxtBookName"), QStringLiteral("改过的书名"));
    typeOver(line(w.get(), "TxtISBN"), QStringLiteral("1234"));
    // The box under test is typed last, so its value is the one save meets.
    typeOver(line(w.get(), box), typed);
    press(w.get(), 6);

    // Save fails with exactly one message.
    QCOMPARE(dlg->shown().size(), 1);
    // Our number directly followed by the description.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+[^\\d ]")).match(dlg->lastText()).hasMatch(), qPrintable(dlg->lastText()));
    // Neither the edit nor the new row reached the table, and the typed ISBN 1234 appears nowhere.
    QCOMPARE(storedTitles(db), Books::titles());
    QCOMPARE(count(db, "ISBN = '1234'"), 0);
    // The window stays in editing and keeps every typed value.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QCOMPARE(line(w.get(), box)->text(), typed);
    QCOMPARE(line(w.get(), "TxtBookName")->text(), QStringLiteral("改过的书名"));

    // 撤消 still works.
    press(w.get(), 8);
    // Undo leaves editing and shows the first book as stored, adds no row and raises no second
    // message.
    QVERIFY(!w->IsAddingOrEditing());
    QCOMPARE(line(w.get(), "TxtBookName")->text(), QStringLiteral("民法总论"));
    QCOMPARE(storedTitles(db), Books::titles());
    QCOMPARE(dlg->shown().size(), 1);
}

// ---------------------------------------------------------------- delete and locate

void TstAdminBooks::comesBackToTheVeryBookOfAnIsbn_data()
{
    // Two books share the ISBN 978-7-1: whichever the user was on, the window
    // comes back to it, and the next 删除 removes it and no other.
    QTest::addColumn<QString>("sequence");
    // sequence picks one of the scenarios below; title and isbn are what the window must show once
    // that scenario ends.
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("isbn");
    // Giving the first book a new ISBN must still land on it, now under 978-7-9.
    QTest::newRow("修改 the first's ISBN, 保存") << "isbn" << "民法总论" << "978-7-9";
    // The second book shares 978-7-1 with the first, so finding it by ISBN alone would land on the
    // first instead. After a save or an undo the window must still show the second.
    QTest::newRow("修改 the second's title, 保存") << "title save" << "合同法新论" << "978-7-1";
    QTest::newRow("修改 the second's title, 撤消") << "title undo" << "O'Brien \"合同法\"" << "978-7-1";
    // A search narrows the grid to the second book. Adding and saving another book with the same
    // ISBN must come back to the second book, not to the new one.
    QTest::newRow("a search stands on the second, 添加, 保存") << "search add" << "O'Brien \"合同法\"" << "978-7-1";
}

void TstAdminBooks::comesBackToTheVeryBookOfAnIsbn()
{
    QFETCH(QString, sequence);
    QFETCH(QString, title);
    QFETCH(QString, isbn);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    auto w = openBooks();
    QVERIFY(showActive(w.get()));
    if (sequence == QLatin1String("isbn")) {
        showBook(w.get(), QStringLiteral("民法总论"));
        press(w.get(), 5);
        typeOver(line(w.get(), "TxtISBN"), isbn);
        press(w.get(), 6);
    } else if (sequence.startsWith(QLatin1String("title"))) {
        showBook(w.get(), QStringLiteral("O'Brien \"合同法\""));
        press(w.get(), 5);
        typeOver(line(w.get(), "TxtBookName"), QStringLiteral("合同法新论"));
        // The row's name picks the ending: 6 saves and 8 undoes.
        press(w.get(), sequence.endsWith(QLatin1String("save")) ? 6 : 8);
    } else {
        // 9 opens the search panel and CmdSQL runs it; the title fragment matches only the second
        // book.
        press(w.get(), 9);
        typeInto(line(w.get(), "TxtBookF"), QStringLiteral("合同"));
        child<QPushButton>(w.get(), QStringLiteral("CmdSQL"))->click();
        QCOMPARE(gridColumn(grid(w.get()), 1), QStringList{QStringLiteral("O'Brien \"合同法\"")});
        press(w.get(), 4);
        typeInto(line(w.get(), "TxtBookName"), QStringLiteral("行政法"));
        typeInto(line(w.get(), "TxtISBN"), QStringLiteral("978-7-1"));
        press(w.get(), 6);
        // The new book makes five rows.
        QCOMPARE(count(db), 5);
    }
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QVERIFY(!w->IsAddingOrEditing());
    QCOMPARE(line(w.get(), "TxtBookName")->text(), title);
    QCOMPARE(line(w.get(), "TxtISBN")->text(), isbn);

    // With Yes queued, exactly the shown title must vanish from both the table and the grid. This
    // proves that the window's current book is the row it shows.
    const QStringList before = storedTitles(db);
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 7);
    QStringList expected = before;
    expected.removeOne(title);
    QCOMPARE(storedTitles(db), expected);
    QCOMPARE(gridColumn(grid(w.get()), 1), expected);
}

void TstAdminBooks::deleteRemovesTheCurrentBookAlone_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("answer");
    // Each Yes row deletes a book its ISBN cannot single out, either shared or empty. The No row
    // must keep all four books.
    QTest::newRow("the second of a shared ISBN") << "O'Brien \"合同法\"" << int(ui::Answer::Yes);
    QTest::newRow("the first of a shared ISBN") << "民法总论" << int(ui::Answer::Yes);
    QTest::newRow("an empty ISBN") << "刑法 50%_off" << int(ui::Answer::Yes);
    QTest::newRow("answered No") << "公司法" << int(ui::Answer::No);
}

void TstAdminBooks::deleteRemovesTheCurrentBookAlone()
{
    QFETCH(QString, title);
    QFETCH(int, answer);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    auto w = openBooks();
    showBook(w.get(), title);
    dlg->pushAnswer(ui::Answer(answer));
    press(w.get(), 7);
    // The confirmation names the shown title and offers Yes and No.
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("确定要删除 ") + title + QStringLiteral(" 的记录吗？")});
    QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::YesNo);
    QStringList expected = Books::titles();
    // Only Yes removes the title; with No, the table and the grid keep all four.
    if (answer == int(ui::Answer::Yes))
        expected.removeOne(title);
    QCOMPARE(storedTitles(db), expected);
    QCOMPARE(gridColumn(grid(w.get()), 1), expected);
}

void TstAdminBooks::doubleClickFindsByIsbn()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    // Turns the empty ISBN into NULL, so the third row has no ISBN at all.
    db.conn().execute(db::SqlQuery("UPDATE 图书资料 SET ISBN = NULL WHERE ISBN = ''"));
    auto w = openBooks();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::TextGrid *g = grid(w.get());
    // Grid rows count from 1 below the header, so row 4 is 公司法.
    doubleClickRow(g, 4);
    QCOMPARE(line(w.get(), "TxtBookName")->text(), QStringLiteral("公司法"));
    // Two books of one ISBN: either row shows the first.
    doubleClickRow(g, 2);
    QCOMPARE(line(w.get(), "TxtBookName")->text(), QStringLiteral("民法总论"));
    // A row without an ISBN finds no book: 修改 and 删除 then do nothing.
    doubleClickRow(g, 3);
    QCOMPARE(line(w.get(), "TxtBookName")->text(), QString());
    press(w.get(), 5);
    press(w.get(), 7);
    QVERIFY(dlg->shown().isEmpty());
    QVERIFY(!w->IsAddingOrEditing());
    // All four seed rows remain.
    QCOMPARE(count(db), 4);
}

// ---------------------------------------------------------------- search and export

void TstAdminBooks::search_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("author");
    QTest::addColumn<QString>("isbn");
    QTest::addColumn<QStringList>("found");
    // A fragment with both quote kinds matches literally, so only the second title is found.
    QTest::newRow("title with quotes") << "'Brien \"合" << "" << "" << QStringList{"O'Brien \"合同法\""};
    // A title and an author given together: the hits show that the title wins and the author is
    // ignored.
    QTest::newRow("title before author") << "公司" << "王泽鉴" << "" << QStringList{"公司法"};
    // An author and an ISBN given together: the author wins, so both books whose author contains
    // the fragment are listed and 7-5036 plays no part.
    QTest::newRow("author before ISBN") << "" << "王" << "7-5036" << QStringList{"民法总论", "公司法"};
    QTest::newRow("ISBN") << "" << "" << "978" << QStringList{"民法总论", "O'Brien \"合同法\""};
    // % matches any run and _ any one character. In 50%_off, 0 matches, % spans "%_", o matches, _
    // takes the first f, and the last f matches.
    QTest::newRow("% and _ are wildcards") << "0%o_f" << "" << "" << QStringList{"刑法 50%_off"};
    // With all three boxes empty, every book is listed.
    QTest::newRow("all empty") << "" << "" << "" << Books::titles();
    QTest::newRow("no hits") << "无此书" << "" << "" << QStringList{};
}

void TstAdminBooks::search()
{
    QFETCH(QString, title);
    QFETCH(QString, author);
    QFETCH(QString, isbn);
    QFETCH(QStringList, found);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    auto w = openBooks();
    press(w.get(), 9);
    // Set directly: typing or leaving a box would empty the others.
    line(w.get(), "TxtBookF")->setText(title);
    line(w.get(), "TxtAutherF")->setText(author);
    line(w.get(), "TxtISBNf")->setText(isbn);
    // Clicking CmdSQL runs the search with whatever the boxes hold.
    child<QPushButton>(w.get(), QStringLiteral("CmdSQL"))->click();
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(gridColumn(grid(w.get()), 1), found);
    // The search panel closes after a search, and the mask follows the number of hits: none, one,
    // or several with the first shown.
    QVERIFY(!child<QGroupBox>(w.get(), QStringLiteral("FraFind"))->isVisible());
    QCOMPARE(w->ButtonMask(), found.isEmpty() ? RecordForm::MaskNone() : found.size() == 1 ? RecordForm::MaskOne()
                                                                                             : RecordForm::MaskFirst());
}

void TstAdminBooks::searchBoxesKeepOneCondition()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    auto w = openBooks();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    QLineEdit *title = line(w.get(), "TxtBookF");
    QLineEdit *author = line(w.get(), "TxtAutherF");
    QLineEdit *isbn = line(w.get(), "TxtISBNf");
    isbn->setText(QStringLiteral("978"));
    title->setText(QStringLiteral("民法"));
    // Each key typed into the author box empties the other two.
    author->setFocus();
    // Each key typed into the author box empties the other two boxes, and a second key does so
    // again after the title is refilled.
    QTest::keyClick(author, 'W');
    QCOMPARE(title->text(), QString());
    QCOMPARE(isbn->text(), QString());
    title->setText(QStringLiteral("x"));
    QTest::keyClick(author, 'a');
    QCOMPARE(title->text(), QString());

    // Then a title: leaving it empties the author, which leaves the title alone.
    typeOver(title, QStringLiteral("公司"));
    // The click takes focus from the title box, which empties the author, and then the search runs
    // on the title alone.
    QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdSQL")), Qt::LeftButton);
    QCOMPARE(author->text(), QString());
    QCOMPARE(title->text(), QStringLiteral("公司"));
    QCOMPARE(gridColumn(grid(w.get()), 1), QStringList{"公司法"});

    // Leaving the ISBN box empties the title and the author.
    press(w.get(), 9);
    // The ISBN box keeps its own text when left; no dialog appears along the way.
    typeOver(isbn, QStringLiteral("7-5"));
    QTest::keyClick(isbn, Qt::Key_Tab);
    QCOMPARE(title->text(), QString());
    QCOMPARE(isbn->text(), QStringLiteral("7-5"));
    QVERIFY(dlg->shown().isEmpty());
}

void TstAdminBooks::exportWritesAToH()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Books b(db);
    auto w = openBooks();
    // exportedCells exports the grid into the fixture's directory and returns cell text by
    // address. Columns A to H hold the eight fields after ISBN, and rows 2 to 5 hold the four
    // books. There is no column I, no row 6, and no ISBN value anywhere.
    const QMap<QString, QString> cells = exportedCells(w.get(), db.dir());

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(cells.value("A1"), QStringLiteral("书名"));
    QCOMPARE(cells.value("H1"), QStringLiteral("备注"));
    QCOMPARE(cells.value("A2"), QStringLiteral("民法总论"));
    QCOMPARE(cells.value("A5"), QStringLiteral("公司法"));
    QCOMPARE(cells.value("H2"), QStringLiteral("精装"));
    QVERIFY(!cells.contains("I1"));
    QVERIFY(!cells.contains("A6"));
    QVERIFY(!cells.values().contains(QStringLiteral("978-7-1")));
}

LAWYER_TEST_MAIN(TstAdminBooks)
#include "tst_admin_books.moc"
