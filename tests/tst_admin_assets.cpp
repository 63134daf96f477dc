/*
 * Drives the fixed-asset form FrmGDZC end to end against a fixture database. Each slot builds its
 * own DbFixture and scripted dialogs, seeds rows through Assets and opens the form with
 * openAssets. It then presses numbered buttons, types into named boxes, and compares grid columns,
 * box texts, dialog texts and stored rows. init pins the clock to 2005-05-28 09:05:07 so date
 * hints and "before" searches give fixed results, and cleanup undoes everything a slot left
 * behind. A queued answer must be pushed before the action that raises its question, because the
 * scripted dialogs reply in push order.
 */
#include "admin/FrmGDZC.h"
#include "app/FrmMain.h"
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "common/GridExport.h"
#include "common/InputChecks.h"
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
#include <QClipboard>
#include <QGuiApplication>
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

// Table name used by the count calls; the SQL in assetRow, addAndSave and the update statements
// names the same table literally, so a rename must touch both.
const QString kTable = QStringLiteral("固定资产");

// Form_Load runs before show, so the grid and the bound boxes are already filled when the window
// appears; the returned pointer owns the window, which is deleted when the slot returns.
std::unique_ptr<FrmGDZC> openAssets()
{
    auto w = std::make_unique<FrmGDZC>();
    w->Form_Load();
    w->show();
    return w;
}

// Appends " WHERE " plus the condition only when where is non-empty, and binds params to its ?
// marks; the table name is spliced in as text. For example, count(db, kTable, "资产ID = ?", {id})
// gives 1 while that asset exists and 0 after it is deleted.
int count(DbFixture &db, const QString &table, const QString &where = QString(), const QVariantList &params = {})
{
    return db.conn()
        .scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)
                                 + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                             params))
        .toInt();
}

// Maps each column name of the asset with that id to its value, read from the first record. When
// no row matches, the RecordCount() > 0 test stops the loop at once and an empty map comes back.
QVariantMap assetRow(DbFixture &db, qint64 id)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery("SELECT * FROM 固定资产 WHERE 资产ID = ?", {id}), db.conn());
    QVariantMap m;
    for (int c = 0; c < rs.fieldCount() && rs.RecordCount() > 0; ++c)
        m.insert(rs.fieldName(c), rs.value(c));
    return m;
}

// Two staff members, three listed assets and one whose staff row is missing.
struct Assets {
    qint64 zhou, xu;
    qint64 laptop, printer, safe, orphan;
    explicit Assets(DbFixture &db)
    {
        zhou = db.insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
        xu = db.insertStaff(QStringLiteral("许文涛"), QStringLiteral("2"));
        // The laptop's model and memo end in one blank, its supplier holds both quote kinds, and
        // its amount has cents, so save round-trips of text and money can be compared exactly.
        laptop = db.insertRow(kTable, {{"资产名称", "笔记本电脑"}, {"型号", "X1 "}, {"供应商", "联想's \"店\" "},
                                       {"购入日期", "2005-05-27"}, {"购入日期ymd", 20050527}, {"金额", 12345678.91},
                                       {"年折旧率", 10}, {"备注", "三年 "}, {"承办人ID", zhou}});
        // The % and _ in this name let search show they act as wildcards, and the supplier's
        // trailing blank is matched literally by deleteAndUndo.
        printer = db.insertRow(kTable, {{"资产名称", "打印机 50%_off"}, {"供应商", "惠普 "}, {"购入日期", "2005-05-28"},
                                        {"购入日期ymd", 20050528}, {"金额", 1200}, {"承办人ID", xu}});
        // Staff id 999 is never inserted here, so this row has no matching staff entry.
        orphan = db.insertRow(kTable, {{"资产名称", "复印机"}, {"承办人ID", 999}});
        safe = db.insertRow(kTable, {{"资产名称", "保险柜"}, {"承办人ID", zhou}});
    }
};

// gridColumn leaves out the header row, so the list index plus one is the grid row. A name that is
// absent gives indexOf −1, hence row 0, and fails the check. A failed QVERIFY returns only from
// this helper, not from the calling slot.
void showAsset(FrmGDZC *w, const QString &name)
{
    const int row = gridColumn(grid(w), 1).indexOf(name) + 1;
    QVERIFY(row > 0);
    doubleClickRow(grid(w), row);
    QCOMPARE(line(w, "TxtZCMC")->text(), name);
}

// Rebuilds the exact two-part staff question the form shows, with the typed name inside the
// quotation marks.
QString staffQuestion(const QString &name)
{
    return QStringLiteral("在本所职员信息表中没有找到：“") + name + QStringLiteral("”的相关信息。\n如果是新的职员姓名，\n")
        + QStringLiteral("选择“是”将承办人姓名到本所职员名录信息表中\n选择“否”重新输入已经存在于职员名录表的姓名。");
}

// The model is embedded as typed, trailing blanks included, and before the save stores it.
QString saveQuestion(const QString &model)
{
    return QStringLiteral("确定要将: ") + model
        + QStringLiteral(" 的相关信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。");
}

} // namespace

class TstAdminAssets : public QObject {
    Q_OBJECT
private slots:
    // A fixed "now" makes DateHint2005 and every clock-based default give the same text on every
    // run.
    void init() { dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(9, 5, 7)); }); }
    // Restores the real clock, closes every form the slot opened and runs deferred deletes, so no
    // window or pending delete carries into the next slot.
    void cleanup()
    {
        dates::resetClock();
        ui::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadShowsTheAssets();
    void openedOnceFromTheMenu();
    void staffBox_data();
    void staffBox();
    void addAndSave();
    void requiredFields_data();
    void requiredFields();
    void declinedAddKeepsWhatWasTyped();
    void amountAndRateTheColumnCannotHold_data();
    void amountAndRateTheColumnCannotHold();
    void editSavesTheSameTwice();
    void modelLength_data();
    void modelLength();
    void dateAndRateChecks_data();
    void dateAndRateChecks();
    void digitKeys();
    void checksStandAsideWhileBrowsing();
    void deleteAndUndo();
    void search_data();
    void search();
    void searchBoxes();
    void exportWritesAToL();
};

// ---------------------------------------------------------------- load

void TstAdminAssets::loadShowsTheAssets()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--固定资产") + FirmCaptionSuffix());
    QVERIFY(dlg->shown().isEmpty());
    ui::TextGrid *g = grid(w.get());
    // Thirteen columns with the header 购入日期 twice: column 6 holds the date and column 12 holds the
    // yyyymmdd number.
    QCOMPARE(gridRow(g, 0), (QStringList{"ID", "资产名称", "型号", "供应商", "供应商电话", "供应商地址", "购入日期", "金额",
                                         "年折旧率", "备注", "职员ID", "承办人", "购入日期"}));
    // 0: hidden.
    QCOMPARE(widthFault(g, {0.04, 0.19, 0.15, 0.15, 0.13, 0, 0, 0.11, 0, 0, 0, 0.09, 0.11}), QString());
    // The asset without its staff row is not listed.
    QCOMPARE(gridColumn(g, 0), (QStringList{QString::number(a.laptop), QString::number(a.printer), QString::number(a.safe)}));
    QCOMPARE(gridColumn(g, 11), (QStringList{"周明远", "许文涛", "周明远"}));
    // The safe was stored with no date, so its number cell is empty rather than 0.
    QCOMPARE(gridColumn(g, 12), (QStringList{"20050527", "20050528", ""}));

    QCOMPARE(line(w.get(), "TxtZCMC")->text(), QStringLiteral("笔记本电脑"));
    // The first listed asset fills the boxes: the amount with the currency sign and thousands
    // separators, the rate with two decimals, and the date without leading zeros.
    QCOMPARE(line(w.get(), "TxtPrice")->text(), QStringLiteral("￥12,345,678.91"));
    QCOMPARE(line(w.get(), "TxtDiscount")->text(), QStringLiteral("10.00"));
    QCOMPARE(line(w.get(), "TxtDate")->text(), QStringLiteral("2005-5-27"));
    QCOMPARE(line(w.get(), "TxtCBRid")->text(), QString::number(a.zhou));
    QCOMPARE(combo(w.get(), "CboCBR")->currentText(), QStringLiteral("周明远"));
    // Only the two staff inserted by Assets follow 管理员; the orphan's id 999 adds no entry.
    QCOMPARE(comboItems(combo(w.get(), "CboCBR")), (QStringList{"管理员", "周明远", "许文涛"}));
    // While browsing, every bound box is locked and carries the tag "1".
    for (const char *name : {"TxtID", "TxtZCMC", "TxtXH", "TxtGYS", "TxtTel", "TxtAddress", "TxtDate", "TxtPrice",
                             "TxtDiscount", "TxtMemo", "TxtCBRid", "CboCBR"}) {
        QWidget *box = child<QWidget>(w.get(), QString::fromLatin1(name));
        QVERIFY2(boundinputs::isLocked(box), name);
        QCOMPARE(boundinputs::tag(box), QStringLiteral("1"));
    }
    QCOMPARE(w->ButtonMask(), RecordForm::MaskFirst());
}

void TstAdminAssets::openedOnceFromTheMenu()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    // The main window is created with new and deleted at the end, after its child windows are
    // closed.
    auto *main = new FrmMain;
    main->Form_Load();
    auto *entry = main->findChild<QAction *>(QStringLiteral("MenuGDZC"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("固定资产"));
    // A second trigger must bring up the existing window rather than open another one, so exactly
    // one visible FrmGDZC remains.
    entry->trigger();
    entry->trigger();
    auto *w = qobject_cast<FrmGDZC *>(ui::findWindow(QStringLiteral("FrmGDZC")));
    QVERIFY(w && w->isVisible());
    QCOMPARE(visibleWindows(QStringLiteral("FrmGDZC")), 1);
    ui::closeAllWindows();
    delete main;
}

// ---------------------------------------------------------------- the staff box

void TstAdminAssets::staffBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer"); // -1: no question
    QTest::addColumn<QString>("resolvesTo"); // "xu", "later" (in the table only), "new", "none", "blank"
    QTest::newRow("a list entry") << "许文涛" << -1 << "xu";
    QTest::newRow("a name only in the table") << "新来的" << -1 << "later";
    // Quotes, and the % and _ in the next row, check that the typed name is stored and looked up
    // as literal text.
    QTest::newRow("a new name, 是") << "O'Neil \"Jr\"" << int(ui::Answer::Yes) << "new";
    QTest::newRow("a new name with wildcards, 是") << "50%_张" << int(ui::Answer::Yes) << "new";
    QTest::newRow("a new name, 否") << "王五" << int(ui::Answer::No) << "none";
    QTest::newRow("blanks") << "  " << -1 << "blank";
}

void TstAdminAssets::staffBox()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, resolvesTo);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    // Inserted after the form loaded, so this name is in the staff table but not in the combo
    // list, and lookup must still resolve it without asking.
    const qint64 later = db.insertStaff(QStringLiteral("新来的"), QVariant());
    const int staffBefore = count(db, "事务所名录");
    QVERIFY(showActive(w.get()));
    // Button 4 starts adding, with empty boxes in editing mode, as addAndSave shows.
    press(w.get(), 4);
    QComboBox *staff = combo(w.get(), "CboCBR");
    // The question pops up when Tab leaves the combo, so its answer must already be queued.
    if (answer >= 0)
        dlg->pushAnswer(ui::Answer(answer));
    typeOver(staff, typed);
    QTest::keyClick(staff->lineEdit(), Qt::Key_Tab);

    QLineEdit *id = line(w.get(), "TxtCBRid");
    const int added = count(db, "事务所名录") - staffBefore;
    // Only the 是 answer adds a staff row; every other case leaves the count as it was.
    QCOMPARE(added, resolvesTo == "new" ? 1 : 0);
    if (resolvesTo == "new") {
        // Two dialogs in order: the yes/no question, then the notice that the name was saved.
        QCOMPARE(dlg->texts(), (QStringList{staffQuestion(typed), QStringLiteral("已经将“") + typed + QStringLiteral("”保存了本所职员名录中")}));
        QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(dlg->shown()[0].icon, ui::Icon::Question);
        const qint64 newId = db.conn().scalar(db::SqlQuery("SELECT 职员ID FROM 事务所名录 WHERE 姓名 = ?", {typed})).toLongLong();
        QCOMPARE(id->text(), QString::number(newId));
        // The new staff row gets only its name; its password and permission columns stay null.
        QCOMPARE(count(db, "事务所名录", "职员ID = ? AND 口令 IS NULL AND 使用权限 IS NULL", {newId}), 1);
        // The list is not extended.
        QVERIFY(!comboItems(staff).contains(typed));
        QVERIFY(!staff->lineEdit()->hasFocus());
    } else if (resolvesTo == "none") {
        QCOMPARE(dlg->texts(), QStringList{staffQuestion(typed)});
        QVERIFY(staff->lineEdit()->hasFocus());
        QCOMPARE(id->text(), QString());
    } else {
        QVERIFY(dlg->shown().isEmpty());
        QVERIFY(!staff->lineEdit()->hasFocus());
        const QString expected = resolvesTo == "xu" ? QString::number(a.xu)
                                 : resolvesTo == "later" ? QString::number(later)
                                                         : QString();
        QCOMPARE(id->text(), expected);
    }
}

// ---------------------------------------------------------------- add and save

void TstAdminAssets::addAndSave()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    press(w.get(), 2); // the printer
    press(w.get(), 4);
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QVERIFY(line(w.get(), "TxtZCMC")->hasFocus());
    // Everything empty, the hidden keys too; nothing proposed.
    for (const char *name : {"TxtID", "TxtZCMC", "TxtXH", "TxtGYS", "TxtTel", "TxtAddress", "TxtDate", "TxtPrice",
                             "TxtDiscount", "TxtMemo", "TxtCBRid", "CboCBR"})
        QVERIFY2(boundinputs::boxText(child<QWidget>(w.get(), QString::fromLatin1(name))).isEmpty(), name);

    typeKeys(line(w.get(), "TxtZCMC"), QStringLiteral("投影仪"));
    // Two trailing blanks are typed; the save question repeats them unchanged, while the stored
    // model keeps only one.
    typeOver(line(w.get(), "TxtXH"), QStringLiteral("EB-X05  "));
    typeOver(line(w.get(), "TxtGYS"), QStringLiteral("爱普生"));
    typeOver(combo(w.get(), "CboCBR"), QStringLiteral("许文涛"));
    typeOver(line(w.get(), "TxtDate"), QStringLiteral("2005-5-1"));
    // Nine digits, larger than single precision can hold exactly.
    typeOver(line(w.get(), "TxtPrice"), QStringLiteral("123456789"));
    dlg->pushAnswer(ui::Answer::Yes);
    // Button 6 saves; it asks first, and the queued 是 lets the insert go ahead.
    press(w.get(), 6);

    QCOMPARE(dlg->texts(), QStringList{saveQuestion(QStringLiteral("EB-X05  "))});
    QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::YesNo);
    const qint64 id = db.conn().scalar(db::SqlQuery("SELECT 资产ID FROM 固定资产 WHERE 资产名称 = '投影仪'")).toLongLong();
    const QVariantMap row = assetRow(db, id);
    // Each stored text ends in exactly one blank: "EB-X05  " becomes "EB-X05 ", "爱普生" becomes "爱普生
    // ", and the empty phone and memo become " ".
    QCOMPARE(row.value("型号").toString(), QStringLiteral("EB-X05 "));
    QCOMPARE(row.value("供应商").toString(), QStringLiteral("爱普生 "));
    QCOMPARE(row.value("供应商电话").toString(), QStringLiteral(" "));
    QCOMPARE(row.value("备注").toString(), QStringLiteral(" "));
    QCOMPARE(row.value("购入日期").toDate(), QDate(2005, 5, 1));
    // The number column is derived from the typed date: 2005-5-1 gives 2005×10000 + 5×100 + 1 =
    // 20050501.
    QCOMPARE(row.value("购入日期ymd").toLongLong(), 20050501LL);
    // Exactly the amount typed: single precision would have made it 123456792.
    QCOMPARE(row.value("金额").toDouble(), 123456789.0);
    // A rate left empty is stored as null, not as 0.
    QVERIFY(row.value("年折旧率").isNull());
    QCOMPARE(row.value("承办人ID").toLongLong(), a.xu);

    // Back to browsing on a refilled list; the asset of 修改 is current (none yet: the first).
    QVERIFY(gridColumn(grid(w.get()), 1).contains(QStringLiteral("投影仪")));
    QVERIFY(!w->IsAddingOrEditing());
    QCOMPARE(line(w.get(), "TxtZCMC")->text(), QStringLiteral("笔记本电脑"));

    // 修改 then saves return to the edited asset, each time.
    showAsset(w.get(), QStringLiteral("投影仪"));
    // The position is taken once, so the loop proves that each save leaves the row order
    // unchanged.
    const int position = gridColumn(grid(w.get()), 1).indexOf(QStringLiteral("投影仪"));
    for (int i = 0; i < 2; ++i) {
        press(w.get(), 5);
        typeOver(line(w.get(), "TxtTel"), QStringLiteral("0571-%1").arg(i));
        dlg->pushAnswer(ui::Answer::Yes);
        press(w.get(), 6);
        QCOMPARE(line(w.get(), "TxtZCMC")->text(), QStringLiteral("投影仪"));
        QCOMPARE(gridColumn(grid(w.get()), 1).indexOf(QStringLiteral("投影仪")), position);
    }
    // The second save won, with its one trailing blank added.
    QCOMPARE(assetRow(db, id).value("供应商电话").toString(), QStringLiteral("0571-1 "));
}

void TstAdminAssets::requiredFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("staff");
    // Each row blanks one of the two fields that saving requires.
    QTest::newRow("no name") << "" << "周明远";
    QTest::newRow("no staff") << "电脑" << "";
    QTest::newRow("staff of blanks") << "电脑" << "   ";
    // A name the staff table lacks counts as missing, because the combo's own lookup never
    // resolved it to an id.
    QTest::newRow("staff not resolved") << "电脑" << "无此人";
}

void TstAdminAssets::requiredFields()
{
    QFETCH(QString, name);
    QFETCH(QString, staff);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    typeOver(line(w.get(), "TxtZCMC"), name);
    // Typed, not left: the box's own check has not run.
    combo(w.get(), "CboCBR")->lineEdit()->setFocus();
    typeKeys(combo(w.get(), "CboCBR"), staff);
    press(w.get(), 6);

    // The refusal comes under its own title, returns the focus to the name box, keeps editing, and
    // stores nothing. The four assets and the three staff rows present before saving remain.
    QCOMPARE(dlg->texts(), QStringList{"资产名称和承办人为必填项！"});
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
    QVERIFY(line(w.get(), "TxtZCMC")->hasFocus());
    QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
    QCOMPARE(count(db, kTable), 4);
    QCOMPARE(count(db, "事务所名录"), 3);
}

void TstAdminAssets::declinedAddKeepsWhatWasTyped()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    press(w.get(), 2); // the printer
    press(w.get(), 4);
    typeKeys(line(w.get(), "TxtZCMC"), QStringLiteral("不要的"));
    typeOver(line(w.get(), "TxtXH"), QStringLiteral("Z9"));
    typeOver(combo(w.get(), "CboCBR"), QStringLiteral("周明远"));
    typeOver(line(w.get(), "TxtPrice"), QStringLiteral("880"));
    // Declining the save question ends adding without an insert.
    dlg->pushAnswer(ui::Answer::No);
    press(w.get(), 6);
    QCOMPARE(count(db, kTable), 4);
    QVERIFY(!w->IsAddingOrEditing());
    // The typed texts stay in view, locked.
    const QList<QPair<const char *, QString>> typed{
        {"TxtZCMC", "不要的"}, {"TxtXH", "Z9"}, {"CboCBR", "周明远"}, {"TxtPrice", "880"}, {"TxtDate", ""}};
    for (const auto &t : typed) {
        QWidget *box = child<QWidget>(w.get(), QString::fromLatin1(t.first));
        QCOMPARE(boundinputs::boxText(box), t.second);
        QVERIFY2(boundinputs::isLocked(box), t.first);
    }
    // Neither the first-record nor the editing mask applies while the declined texts are on
    // display.
    QCOMPARE(w->ButtonMask(), RecordForm::MaskBetween());
    // 删除 acts on, and names, the asset on display; nothing typed is stored.
    dlg->clear();
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 7);
    // The message names the printer, the record that was current before 添加, not the typed 不要的.
    QCOMPARE(dlg->texts(), QStringList{"确定要删除: 打印机 50%_off 的相应记录吗？"});
    QCOMPARE(count(db, kTable), 3);
    QCOMPARE(count(db, kTable, "资产ID = ?", {a.printer}), 0);
    QCOMPARE(count(db, kTable, "资产名称 = '不要的'"), 0);
}

void TstAdminAssets::amountAndRateTheColumnCannotHold_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted"); // through the box's paste, which the key filter does not see
    QTest::addColumn<QString>("refusedColumn"); // "": stored
    QTest::addColumn<double>("stored");
    // Sixteen digits are refused for the amount, while thirteen in the 13-digit row are stored
    // exactly.
    QTest::newRow("add, 金额 of 16 digits") << 4 << "TxtPrice" << "1234567890123456" << false << "金额" << 0.0;
    QTest::newRow("edit, 金额 of 16 digits") << 5 << "TxtPrice" << "1234567890123456" << false << "金额" << 0.0;
    QTest::newRow("add, 金额 pasted as a word") << 4 << "TxtPrice" << "一千" << true << "金额" << 0.0;
    QTest::newRow("add, 金额 of 13 digits") << 4 << "TxtPrice" << "9999999999999" << false << "" << 9999999999999.0;
    // Emptying the amount while editing keeps the stored 12345678.91 rather than clearing it.
    QTest::newRow("edit, 金额 emptied keeps the amount") << 5 << "TxtPrice" << "" << false << "" << 12345678.91;
    // Pasted values skip the key filter, so a minus sign, an exponent or a decimal point reaches
    // the save check; there −5 and 1e300 are refused and 12.5 is stored.
    QTest::newRow("add, negative rate") << 4 << "TxtDiscount" << "-5" << true << "年折旧率" << 0.0;
    QTest::newRow("edit, huge rate") << 5 << "TxtDiscount" << "1e300" << true << "年折旧率" << 0.0;
    QTest::newRow("edit, rate of 17 digits") << 5 << "TxtDiscount" << "12345678901234567" << false << "年折旧率" << 0.0;
    QTest::newRow("add, rate with decimals") << 4 << "TxtDiscount" << "12.5" << true << "" << 12.5;
    QTest::newRow("edit, rate typed") << 5 << "TxtDiscount" << "8" << false << "" << 8.0;
}

void TstAdminAssets::amountAndRateTheColumnCannotHold()
{
    QFETCH(int, button);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    QFETCH(QString, refusedColumn);
    QFETCH(double, stored);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    const QVariantMap laptop = assetRow(db, a.laptop);
    press(w.get(), button);
    // Adding needs a name and a resolved staff member, or the required-field check would refuse
    // first and hide the column check.
    if (button == 4) {
        typeKeys(line(w.get(), "TxtZCMC"), QStringLiteral("投影仪"));
        typeOver(combo(w.get(), "CboCBR"), QStringLiteral("许文涛"));
    }
    QLineEdit *e = line(w.get(), box);
    // selectAll followed by paste replaces the whole box text through the clipboard, the route the
    // key filter does not see.
    if (pasted) {
        QTest::mouseClick(e, Qt::LeftButton);
        e->selectAll();
        QGuiApplication::clipboard()->setText(text);
        e->paste();
    } else {
        typeOver(e, text);
    }
    // Both routes leave exactly the given text in the box, so any refusal comes from the save, not
    // from the box.
    QCOMPARE(e->text(), text);
    dlg->pushAnswer(ui::Answer::Yes);
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdButton6"), Qt::LeftButton);

    const QString column = box == "TxtPrice" ? QStringLiteral("金额") : QStringLiteral("年折旧率");
    if (!refusedColumn.isEmpty()) {
        // Refused before the question, naming the box; nothing stored, still adding or editing.
        QCOMPARE(dlg->texts().size(), 1);
        // The refusal text begins with "1004 " and names the column, as in "1004 … 金额".
        QVERIFY2(dlg->lastText().startsWith(QStringLiteral("1004 ")) && dlg->lastText().contains(refusedColumn),
                 qPrintable(dlg->lastText()));
        QCOMPARE(count(db, kTable), 4);
        QCOMPARE(assetRow(db, a.laptop), laptop);
        QCOMPARE(w->ButtonMask(), RecordForm::MaskEditing());
        QCOMPARE(e->text(), text);
        return;
    }
    // When adding, the model box stays empty, so the question embeds an empty model; when editing,
    // it embeds the laptop's "X1 ".
    QCOMPARE(dlg->texts(), QStringList{saveQuestion(button == 4 ? QString() : QStringLiteral("X1 "))});
    // A newly added asset is the one with the largest id.
    const qint64 id = button == 4 ? db.conn().scalar(db::SqlQuery("SELECT MAX(资产ID) FROM 固定资产")).toLongLong() : a.laptop;
    QCOMPARE(assetRow(db, id).value(column).toDouble(), stored);
}

void TstAdminAssets::editSavesTheSameTwice()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    // A snapshot taken before any save, so saving untouched boxes can be compared against the
    // stored row.
    const QVariantMap before = assetRow(db, a.laptop);
    QList<QVariantMap> saved;
    for (int i = 0; i < 2; ++i) {
        press(w.get(), 5);
        dlg->pushAnswer(ui::Answer::Yes);
        press(w.get(), 6);
        saved << assetRow(db, a.laptop);
    }
    QCOMPARE(dlg->shown().size(), 2);
    QCOMPARE(dlg->shown()[0].text, saveQuestion(QStringLiteral("X1 ")));
    // The texts keep their one blank; the amount shown as ￥12,345,678.91 is stored as it was.
    QCOMPARE(saved[1], saved[0]);
    QCOMPARE(saved[0].value("型号").toString(), QStringLiteral("X1 "));
    QCOMPARE(saved[0].value("金额").toDouble(), 12345678.91);
    // Boxes left as shown leave their columns as stored.
    QCOMPARE(saved[0], before);
}

// ---------------------------------------------------------------- checks

void TstAdminAssets::modelLength_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("refused");
    // The limit is 30 characters whether Latin or Chinese, and trailing blanks do not count toward
    // it: 30 characters plus two blanks pass.
    QTest::newRow("30 Latin") << QString(30, QLatin1Char('x')) << false;
    QTest::newRow("31 Latin") << QString(31, QLatin1Char('x')) << true;
    QTest::newRow("30 Chinese") << QString(30, QChar(0x578B)) << false;
    QTest::newRow("31 Chinese") << QString(31, QChar(0x578B)) << true;
    QTest::newRow("30 and trailing blanks") << QString(30, QChar(0x578B)) + QStringLiteral("  ") << false;
}

void TstAdminAssets::modelLength()
{
    QFETCH(QString, model);
    QFETCH(bool, refused);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    // A model stored with its one blank after 30 characters can be saved again.
    db.conn().execute(db::SqlQuery("UPDATE 固定资产 SET 型号 = ? WHERE 资产ID = ?",
                                   {QString(30, QChar(0x578B)) + QLatin1Char(' '), a.laptop}));
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    press(w.get(), 5);
    QLineEdit *box = line(w.get(), "TxtXH");
    // Leaving the box untouched must raise nothing, even though the stored model has a blank after
    // its 30 characters.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(dlg->shown().isEmpty());
    typeOver(box, model);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(dlg->texts(), refused ? QStringList{"型号不能超过15个汉字"} : QStringList());
    // A refused model keeps the focus in the box; an accepted one lets Tab move on.
    QCOMPARE(box->hasFocus(), refused);
}

void TstAdminAssets::dateAndRateChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("staysInBox");
    QTest::addColumn<QString>("after");
    // DateHint2005 reads the pinned clock, so the expected hint is built the same way as the
    // message.
    const QStringList dateHint{DateHint2005()};
    QTest::newRow("date") << "TxtDate" << "2005-2-28" << QStringList() << false << "2005-2-28";
    QTest::newRow("date, empty") << "TxtDate" << "" << QStringList() << false << "";
    QTest::newRow("date, blanks") << "TxtDate" << "  " << QStringList() << false << "  ";
    // There is no 30 February, so the hint appears, the focus stays and the text is left as typed.
    QTest::newRow("date, none") << "TxtDate" << "2005-2-30" << dateHint << true << "2005-2-30";
    QTest::newRow("rate") << "TxtDiscount" << "15" << QStringList() << false << "15";
    // An emptied rate becomes "0" when the box is left, with no message.
    QTest::newRow("rate, empty") << "TxtDiscount" << "" << QStringList() << false << "0";
}

void TstAdminAssets::dateAndRateChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(bool, staysInBox);
    QFETCH(QString, after);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    press(w.get(), 5);
    QLineEdit *e = line(w.get(), box);
    e->setFocus();
    e->selectAll();
    // The box is cleared first and the text then arrives key by key, through the same filter a
    // user's typing meets.
    QTest::keyClick(e, Qt::Key_Delete);
    typeKeys(e, typed);
    QTest::keyClick(e, Qt::Key_Tab);
    QCOMPARE(dlg->texts(), messages);
    QCOMPARE(e->hasFocus(), staysInBox);
    QCOMPARE(e->text(), after);
    // The hint embeds the pinned date with ideographic spaces around it.
    QCOMPARE(DateHint2005(), QStringLiteral("请输入\u30002005-05-28\u3000格式的日期"));
}

void TstAdminAssets::digitKeys()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    const QString hint = QStringLiteral("请输入0－9的数字（半角)\n全部数据输入完毕请按“保存”命令按钮");
    for (const char *name : {"TxtPrice", "TxtDiscount"}) {
        dlg->clear();
        QLineEdit *e = line(w.get(), QString::fromLatin1(name));
        e->setFocus();
        // The dot, the minus and the letter each raise the hint and are dropped, so the text is
        // "15". Backspace is refused too, which makes a fourth hint and keeps "15" instead of "1".
        QTest::keyClicks(e, QStringLiteral("1.5-a"));
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QStringLiteral("15"));
        QCOMPARE(dlg->texts(), (QStringList{hint, hint, hint, hint}));
        QCOMPARE(dlg->shown()[0].title, QStringLiteral("Orvenda"));
    }
    // A rate that is no number after all (pasted in) becomes 0 with its hint.
    dlg->clear();
    QLineEdit *rate = line(w.get(), "TxtDiscount");
    // setText bypasses the key filter; leaving the box with Tab then turns the non-number into "0"
    // with its own hint and still lets the focus move on.
    rate->setText(QStringLiteral("十"));
    QTest::keyClick(rate, Qt::Key_Tab);
    QCOMPARE(dlg->texts(), QStringList{"折扣率请输入半角数字!"});
    QCOMPARE(rate->text(), QStringLiteral("0"));
    QVERIFY(!rate->hasFocus());
}

void TstAdminAssets::checksStandAsideWhileBrowsing()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    // A 40-character model is over the limit, yet browsing must not check it.
    db.conn().execute(db::SqlQuery("UPDATE 固定资产 SET 型号 = ? WHERE 资产ID = ?", {QString(40, QLatin1Char('x')), a.safe}));
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    showAsset(w.get(), QStringLiteral("保险柜"));
    // While browsing, Tab leaves each checked box without a message or a retained focus.
    for (const char *name : {"TxtXH", "TxtDate", "TxtDiscount"}) {
        QLineEdit *e = line(w.get(), QString::fromLatin1(name));
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Tab);
        QVERIFY2(!e->hasFocus(), name);
    }
    QLineEdit *price = line(w.get(), "TxtPrice");
    price->setFocus();
    QTest::keyClick(price, 'a');
    QVERIFY(dlg->shown().isEmpty());
    // The safe has no rate, and the browsing box stays empty rather than being turned into "0" as
    // an emptied rate is during editing.
    QCOMPARE(line(w.get(), "TxtDiscount")->text(), QString());
}

// ---------------------------------------------------------------- delete and undo

void TstAdminAssets::deleteAndUndo()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    press(w.get(), 2);
    // Answering 否 to the delete question leaves all four rows stored.
    dlg->pushAnswer(ui::Answer::No);
    press(w.get(), 7);
    QCOMPARE(dlg->texts(), QStringList{"确定要删除: 打印机 50%_off 的相应记录吗？"});
    QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::YesNo);
    QCOMPARE(count(db, kTable), 4);

    // 撤消 after 修改 shows the first asset.
    press(w.get(), 5);
    typeOver(line(w.get(), "TxtGYS"), QStringLiteral("改了"));
    // Button 8 cancels editing; the stored supplier still has its original text and trailing
    // blank.
    press(w.get(), 8);
    QCOMPARE(line(w.get(), "TxtZCMC")->text(), QStringLiteral("笔记本电脑"));
    QCOMPARE(count(db, kTable, "供应商 = '惠普 '"), 1);
    QVERIFY(!w->IsAddingOrEditing());

    // Deleting every listed asset leaves an empty list; the orphan stays stored.
    for (int i = 0; i < 3; ++i) {
        dlg->pushAnswer(ui::Answer::Yes);
        press(w.get(), 7);
    }
    // Only the header row is left, and the mask offers no record buttons.
    QCOMPARE(grid(w.get())->Rows(), 1);
    QCOMPARE(count(db, kTable), 1);
    QCOMPARE(w->ButtonMask(), RecordForm::MaskNone());
}

// ---------------------------------------------------------------- search and export

void TstAdminAssets::search_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("messages");
    const QStringList all{"笔记本电脑", "打印机 50%_off", "保险柜"};
    QTest::newRow("name") << "柜" << "" << "" << QStringList{"保险柜"} << QStringList();
    // A name in the search box takes precedence: the supplier would match the printer, yet only
    // the laptop is found.
    QTest::newRow("name first") << "电脑" << "惠普" << "" << QStringList{"笔记本电脑"} << QStringList();
    // A name of blanks counts as empty, so the supplier is searched instead.
    QTest::newRow("blank name, then supplier") << "  " << "惠普" << "" << QStringList{"打印机 50%_off"} << QStringList();
    QTest::newRow("supplier with quotes") << "" << "'s \"店" << "" << QStringList{"笔记本电脑"} << QStringList();
    // As wildcards, "0%o_f" matches inside "50%_off": 0, then any run covering "%_", then o, any
    // one character f, and the final f.
    QTest::newRow("% and _ are wildcards") << "0%o_f" << "" << "" << QStringList{"打印机 50%_off"} << QStringList();
    // Only dates strictly before the given day qualify: the printer, bought on that day, and the
    // safe, which has no date, are left out.
    QTest::newRow("strictly before the day") << "" << "" << "2005-5-28" << QStringList{"笔记本电脑"} << QStringList();
    // With no hit, the message appears and the grid keeps every asset.
    QTest::newRow("no hits") << "无此物" << "" << "" << all << QStringList{"没有找到一条相符合的记录!"};
}

void TstAdminAssets::search()
{
    QFETCH(QString, name);
    QFETCH(QString, supplier);
    QFETCH(QString, before);
    QFETCH(QStringList, found);
    QFETCH(QStringList, messages);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    // Button 9 opens the search frame.
    press(w.get(), 9);
    // Set directly: leaving a box would empty the others.
    line(w.get(), "TxtZCMCf")->setText(name);
    line(w.get(), "TxtGYSf")->setText(supplier);
    line(w.get(), "TxtDateF")->setText(before);
    child<QPushButton>(w.get(), QStringLiteral("CmdSQL"))->click();
    QCOMPARE(dlg->texts(), messages);
    QCOMPARE(gridColumn(grid(w.get()), 1), found);
    // A search closes the frame and leaves the bound boxes locked.
    QVERIFY(!child<QGroupBox>(w.get(), QStringLiteral("FraFind"))->isVisible());
    QVERIFY(boundinputs::isLocked(line(w.get(), "TxtZCMC")));
}

void TstAdminAssets::searchBoxes()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    QLineEdit *name = line(w.get(), "TxtZCMCf");
    QLineEdit *supplier = line(w.get(), "TxtGYSf");
    QLineEdit *date = line(w.get(), "TxtDateF");
    // All blank: nothing happens, the frame stays.
    typeOver(name, QStringLiteral("  "));
    QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdSQL")), Qt::LeftButton);
    QVERIFY(child<QGroupBox>(w.get(), QStringLiteral("FraFind"))->isVisible());
    // Four rows are the header plus the three listed assets, so no search ran.
    QCOMPARE(grid(w.get())->Rows(), 4);

    typeOver(supplier, QStringLiteral("惠普"));
    // Leaving the supplier box clears the name box and moves the focus to the date box.
    QTest::keyClick(supplier, Qt::Key_Tab);
    QCOMPARE(name->text(), QString());
    QVERIFY(date->hasFocus());
    typeKeys(date, QStringLiteral("昨天"));
    // Leaving the date box clears the supplier box; an unreadable date shows the hint and keeps
    // the focus.
    QTest::keyClick(date, Qt::Key_Tab);
    QCOMPARE(supplier->text(), QString());
    QCOMPARE(dlg->texts(), QStringList{DateHint2005()});
    QVERIFY(date->hasFocus());
    typeOver(date, QStringLiteral("2005-5-28"));
    QTest::mouseClick(child<QPushButton>(w.get(), QStringLiteral("CmdSQL")), Qt::LeftButton);
    // The date alone searches, giving the same single hit as the "strictly before the day" row.
    QCOMPARE(gridColumn(grid(w.get()), 1), QStringList{"笔记本电脑"});
}

void TstAdminAssets::exportWritesAToL()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const Assets a(db);
    auto w = openAssets();
    // The export is written into the fixture's directory and read back as cells keyed by address.
    const QMap<QString, QString> cells = exportedCells(w.get(), db.dir());

    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    // The hidden ID column is not exported, so column A starts with the asset name.
    QCOMPARE(cells.value("A1"), QStringLiteral("资产名称"));
    QCOMPARE(cells.value("K1"), QStringLiteral("承办人"));
    QCOMPARE(cells.value("L1"), QStringLiteral("购入日期"));
    QCOMPARE(cells.value("A2"), QStringLiteral("笔记本电脑"));
    // Column L carries the yyyymmdd number, not the date; no thirteenth column M is written.
    QCOMPARE(cells.value("L2"), QStringLiteral("20050527"));
    // Row 4 is the third data row, the safe, whose staff member is 周明远.
    QCOMPARE(cells.value("K4"), QStringLiteral("周明远"));
    QVERIFY(!cells.contains("M1"));
}

LAWYER_TEST_MAIN(TstAdminAssets)
#include "tst_admin_assets.moc"
