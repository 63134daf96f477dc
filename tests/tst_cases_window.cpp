// The case window: its list, load, 添加, 保存, 修改 and 删除.
#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "app/WindowFactory.h"
#include "cases/FrmInput.h"
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "platform/Dates.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Expected text of the OK box shown when the title or the client is empty. The saveChecksInOrder
// rows show that this check runs before every date check, so an empty title hides a bad date typed
// in the same add.
const QString kRequired = QStringLiteral("案件标题和委托人是必填项！");
// Button mask the tests expect while an add or a modify is open. It is compared as a whole string,
// so any change to the set or order of buttons that mask() reports means updating this value and
// the browse masks compared inline.
const QString kEditing = QStringLiteral("fffffftftff");

// Builds the exact text of the save question with the case title spliced between two fixed parts.
// Tests compare the whole string, so a title of a single blank yields a question with that blank
// in it, as declinedSave expects.
QString confirmation(const QString &title)
{
    return QStringLiteral("确定要将: ") + title
        + QStringLiteral(" 的相关信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。");
}

// Builds the expected message for a rejected date. The two U+3000 ideographic spaces around the
// sample date are part of the text, and `what` is the field name the window uses, which for the
// evidence box is 举证日期, not the column name.
QString dateMessage(const QString &what)
{
    return QStringLiteral("请输入\u30002005-5-28\u3000格式的") + what;
}

// Form_Load runs before show, so the list, the combos and the locked boxes are ready when the
// window first paints. The caller owns the window, and resetting the pointer closes it, which
// largeFeesComeBackAsEntered relies on before it reopens a fresh window.
std::unique_ptr<FrmInput> openWindow()
{
    auto w = std::make_unique<FrmInput>();
    w->Form_Load();
    w->show();
    return w;
}

// Counts rows straight through the fixture's connection, not through the window's list. It
// therefore also counts cases the list leaves out, and it shows whether a refused save wrote
// anything.
int caseCount(DbFixture &db)
{
    return db.conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 受理案件")).toInt();
}

QVariant stored(DbFixture &db, qint64 caseId, const QString &column)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM 受理案件 WHERE 案件ID = ?"), {caseId}), db.conn());
    return rs.value(column);
}

// The tests take the highest 案件ID to be the case just added by the window; this holds only while
// new rows get larger ids than every existing one.
qint64 lastCaseId(DbFixture &db)
{
    return db.conn().scalar(db::SqlQuery("SELECT MAX(案件ID) FROM 受理案件")).toLongLong();
}

// The grid row whose title column holds title; -1 when none.
int rowOf(ui::TextGrid *g, const QString &title)
{
    // Row 0 holds the headers, so the search starts at 1, and column 3 is the 案由 column in the
    // header list. With duplicate titles the first matching row wins, which is why feeTotalIsExact
    // reads row 1 directly instead.
    for (int r = 1; r < g->Rows(); ++r)
        if (g->TextMatrix(r, 3) == title)
            return r;
    return -1;
}

} // namespace

// Each private slot is a QtTest case, and each `_data` slot feeds rows to the slot of the same
// name. QtTest calls init before every case and cleanup after it, so the fixed clock and user name
// hold for all of them.
class TstCasesWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listColumnsAndPanels();
    void feeTotalIsExact_data();
    void feeTotalIsExact();
    void loadLocksAndFillsLists();
    void openedByName();

    void addProposesDefaults_data();
    void addProposesDefaults();
    void addSaveStoresEveryColumn();
    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void failedConversionWritesNothing();
    void amountBeyondWhatIsHeldIsRefused_data();
    void amountBeyondWhatIsHeldIsRefused();
    void largeFeesComeBackAsEntered_data();
    void largeFeesComeBackAsEntered();
    void declinedSave_data();
    void declinedSave();
    void editSavesTheSameTwice();
    void editKeepsClientOfSameName();
    void editIgnoresWhatChecksShowed();

    void deleteOnlyTheCase();
    void longTitleSavedAndDeletedWithTheMouse();

    void arrangement();
};

void TstCasesWindow::init()
{
    // A fixed clock of 2005-5-28 makes every derived date predictable: the proposed hearing is one
    // month later, 2005-6-28, and the receipt date filled while browsing is 2005-5-28. The user
    // name is what the handler combo proposes on an add.
    dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(9, 0)); });
    mdl::setCurrentUserName(QStringLiteral("周明远"));
}

void TstCasesWindow::cleanup()
{
    // Undoes init so that nothing after this test object sees the fake clock or the user name.
    dates::resetClock();
    mdl::setCurrentUserName(QString());
}

// ---------------------------------------------------------------- the list

void TstCasesWindow::listColumnsAndPanels()
{
    // Each case builds its own database fixture. ScopedDialogs captures message boxes so
    // dlg->shown() lists them and queued answers reply, instead of real boxes blocking the test.
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 a = db.insertClient(QStringLiteral("远洋船务有限公司"));
    const qint64 b = db.insertClient(QStringLiteral("陈建国"));
    db.insertCase(a, QStringLiteral("海上货物运输合同纠纷"),
                  {{"代理费用", 5000}, {"收款日期", "2005-05-28"}, {"举证期限", "2005-06-01"},
                   {"开庭日期", "2005-12-01"}, {"开庭日期ymd", 20051201}, {"财产保全", 1}, {"证据保全", 0},
                   {"结案日期", "2005-12-20"}});
    // Only the first two cases are listed and summed: 5000 + 1500.5 = 6500.5 in panel 3, with a
    // count of 2. The third case's fee of 100 is left out because its client id 999 has no client
    // row.
    db.insertCase(b, QStringLiteral("房屋买卖合同纠纷"), {{"代理费用", 1500.5}});
    // A case whose client row is gone is not listed.
    db.insertCase(999, QStringLiteral("失去委托人的案件"), {{"代理费用", 100}});
    auto w = openWindow();

    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--案件信息") + FirmCaptionSuffix());
    ui::TextGrid *g = grid(w.get());
    // 28 columns, and 3 rows: the header row plus the two listed cases.
    QCOMPARE(g->Cols(), 28);
    QCOMPARE(g->Rows(), 3);
    const QStringList headers{"ID",   "客户名称", "案件ID",   "案由",     "对方当事人", "第三人",   "当事人是",
                              "诉讼标的", "代理费用", "收案日期", "结案日期", "审级",       "收款日期", "案件来源",
                              "案件编号", "司法案号", "财产保全", "证据保全", "受理法院",   "主审法官", "备注",
                              "判决结果", "举证期限", "开庭日期", "开庭日期", "合办律师",   "承办人",   "案件类型"};
    // Headers are checked position by position. 开庭日期 appears twice, at columns 23 and 24, and
    // later checks show the second one carries the stored 开庭日期ymd digits.
    for (int c = 0; c < 28; ++c)
        QCOMPARE(g->TextMatrix(0, c), headers.at(c));
    QCOMPARE(rowOf(g, QStringLiteral("失去委托人的案件")), -1);

    const int r = rowOf(g, QStringLiteral("海上货物运输合同纠纷"));
    QVERIFY(r > 0);
    // Column 0 numbers the rows from 1, so its text equals the grid row index.
    QCOMPARE(g->TextMatrix(r, 0), QString::number(r));
    QCOMPARE(g->TextMatrix(r, 1), QStringLiteral("远洋船务有限公司"));
    // Dates are listed as eight digits with no separators: a stored 2005-05-28 shows as 20050528.
    // The same goes for 举证期限 and 开庭日期.
    QCOMPARE(g->TextMatrix(r, 12), QStringLiteral("20050528"));
    QCOMPARE(g->TextMatrix(r, 22), QStringLiteral("20050601"));
    QCOMPARE(g->TextMatrix(r, 23), QStringLiteral("20051201"));
    QCOMPARE(g->TextMatrix(r, 24), QStringLiteral("20051201"));
    // The two preservation flags show as 是 for 1 and 否 for 0. The second case, inserted without a
    // flag, also shows 否 in column 16, while its null dates show as empty text.
    QCOMPARE(g->TextMatrix(r, 16), QStringLiteral("是"));
    QCOMPARE(g->TextMatrix(r, 17), QStringLiteral("否"));
    const int r2 = rowOf(g, QStringLiteral("房屋买卖合同纠纷"));
    QCOMPARE(g->TextMatrix(r2, 0), QString::number(r2));
    QCOMPARE(g->TextMatrix(r2, 12), QString());
    QCOMPARE(g->TextMatrix(r2, 23), QString());
    QCOMPARE(g->TextMatrix(r2, 16), QStringLiteral("否"));

    // Hidden columns keep their texts; the visible ones take their share of the width.
    const double gridTw = g->colWidthTwips(1) / 0.19;
    QVERIFY(g->colWidthTwips(2) < 5);
    QVERIFY(g->colWidthTwips(23) < 5);
    QVERIFY(qAbs(g->colWidthTwips(24) - gridTw * 0.11) < 2);
    QVERIFY(!g->TextMatrix(r, 2).isEmpty());

    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：2 条记录"));
    QCOMPARE(panel(w.get(), 3), QStringLiteral("代理费合计：6500.5 元"));
    QCOMPARE(panel(w.get(), 4), QStringLiteral("浏览"));
    // Loading a list with an orphaned case raises no dialog.
    QVERIFY(dlg->shown().isEmpty());
}

void TstCasesWindow::feeTotalIsExact_data()
{
    QTest::addColumn<QVariantList>("fees");
    QTest::addColumn<QString>("panel3");
    QTest::addColumn<QString>("firstFee"); // as the list shows it
    // With no case the total is 0 and the firstFee value is never read, because the test guards on
    // an empty list.
    QTest::newRow("no case") << QVariantList{} << "代理费合计：0 元" << "";
    QTest::newRow("eight digits, no exponent") << QVariantList{12345678} << "代理费合计：12345678 元" << "12345678";
    // 0.1 + 0.2 + 0.7 must show exactly 1. A plain binary double sum of these values can leave a
    // residue, so the expected text requires a total kept to the cent.
    QTest::newRow("cents add up exactly") << QVariantList{0.1, 0.2, 0.7} << "代理费合计：1 元" << "0.1";
    // A null fee adds nothing and lists as empty text. The total is therefore 0 + 99999999.99,
    // shown without an exponent.
    QTest::newRow("no fee adds nothing") << QVariantList{QVariant(), 0, 99999999.99} << "代理费合计：99999999.99 元"
                                         << "";
    // One hundred fees of 9999999999999.99 sum to 999999999999999 exactly. Adding 0.01 gives
    // 999999999999999.01, which a double cannot hold exactly at that size, since adjacent doubles
    // there are 0.125 apart.
    QVariantList most(100, 9999999999999.99);
    QTest::newRow("past 9.2e14, no wrap") << most << "代理费合计：999999999999999 元" << "9999999999999.99";
    most << 0.01;
    QTest::newRow("and a cent") << most << "代理费合计：999999999999999.01 元" << "9999999999999.99";
}

void TstCasesWindow::feeTotalIsExact()
{
    QFETCH(QVariantList, fees);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 a = db.insertClient(QStringLiteral("甲"));
    // Every fee goes to one client under the same title, so the count in panel 2 equals the number
    // of rows fed in.
    for (const QVariant &f : fees)
        db.insertCase(a, QStringLiteral("案"), {{"代理费用", f}});
    auto w = openWindow();
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：%1 条记录").arg(fees.size()));
    QTEST(panel(w.get(), 3), "panel3");
    if (!fees.isEmpty())
        QTEST(grid(w.get())->TextMatrix(1, 8), "firstFee");
}

void TstCasesWindow::loadLocksAndFillsLists()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 a = db.insertClient(QStringLiteral("远洋船务有限公司"));
    const qint64 b = db.insertClient(QStringLiteral("陈建国"));
    // The staff row is what puts a second name into the handler combos, after their fixed first
    // entry.
    db.insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    db.insertCase(a, QStringLiteral("一"), {{"受理法院", "海事法院 "}, {"主审法官", "王立"}, {"合办律师", "李明"},
                                            {"对方当事人", "乙公司"}});
    db.insertCase(b, QStringLiteral("二"), {{"受理法院", "海事法院 "}, {"对方当事人", "丙"}});
    db.insertCase(b, QStringLiteral("三")); // Null court, judge and co-counsel add no entry
    db.insertCase(a, QStringLiteral("四"), {{"对方当事人", "甲方"}});
    db.insertCase(a, QStringLiteral("五"), {{"对方当事人", "丙"}});
    auto w = openWindow();

    // Each bound box must be locked while browsing, carry the tag "1" and have the light cyan base
    // colour (220, 255, 253).
    const char *boxes[] = {"TxtGuestID", "CboWTR", "TxtCaseID", "TxtTitle", "CboDFDSR", "TxtThird", "CboDSRis",
                           "TxtSSBD", "TxtDLFY", "TxtSARQ", "TxtJARQ", "CboSJ", "TxtSKRQ", "TxtAJLY", "TxtAJBH",
                           "TxtSFAH", "CboSLFY", "CboZSFG", "TxtMemo", "TxtPJJG", "TxtJZQX", "TxtKTRQ",
                           "TxtYYYYMMDD", "cboHBLS", "CboCBR", "CboAJLX"};
    for (const char *name : boxes) {
        QWidget *box = child<QWidget>(w.get(), QString::fromLatin1(name));
        QVERIFY2(boundinputs::isLocked(box), name);
        QCOMPARE(boundinputs::tag(box), QStringLiteral("1"));
        QCOMPARE(box->palette().color(QPalette::Base), QColor(220, 255, 253));
    }
    // The two check boxes are disabled rather than locked, while the search box TxtAJBTF stays
    // editable.
    QVERIFY(!child<QCheckBox>(w.get(), "ChkCCBQ")->isEnabled());
    QVERIFY(!child<QCheckBox>(w.get(), "ChkZJBQ")->isEnabled());
    QVERIFY(!boundinputs::isLocked(line(w.get(), "TxtAJBTF")));

    auto items = [](QComboBox *c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    // The edit combo and the filter combo both list the clients in insertion order, with each
    // client's id as item data. Ids, not names, tell apart clients that share a name.
    for (const char *name : {"CboWTR", "CboWTRf"}) {
        QComboBox *c = combo(w.get(), name);
        QCOMPARE(items(c), (QStringList{"远洋船务有限公司", "陈建国"}));
        QCOMPARE(c->itemData(0).toLongLong(), a);
        QCOMPARE(c->itemData(1).toLongLong(), b);
    }
    // The filter combo starts with no client chosen.
    QCOMPARE(combo(w.get(), "CboWTRf")->currentText(), QString());
    // A court entered on two cases appears once, with its trailing blank kept. The title-only case
    // adds no empty entry.
    QCOMPARE(items(combo(w.get(), "CboSLFY")), QStringList{"海事法院 "});
    QCOMPARE(items(combo(w.get(), "CboZSFG")), QStringList{"王立"});
    QCOMPARE(items(combo(w.get(), "cboHBLS")), QStringList{"李明"});
    // Each value once, in the order it was first entered.
    QCOMPARE(items(combo(w.get(), "CboDFDSR")), (QStringList{"乙公司", "丙", "甲方"}));
    // The handler lists begin with a fixed entry, followed by the staff names.
    QCOMPARE(items(combo(w.get(), "CboCBR")), (QStringList{"管理员", "周明远"}));
    QCOMPARE(items(combo(w.get(), "CboCBRf")), (QStringList{"管理员", "周明远"}));
    QCOMPARE(items(combo(w.get(), "CboDSRis")),
             (QStringList{"原告", "被告", "第三人", "上诉人", "被上诉人", "申请执行人", "再审申请人", "再审被申请人",
                          "非诉讼委托人"}));
    QCOMPARE(items(combo(w.get(), "CboSJ")), (QStringList{"一审", "二审", "再审"}));
    QCOMPARE(items(combo(w.get(), "CboAJLX")), (QStringList{"民事", "刑事", "行政", "非诉讼", "劳动争议"}));
    // The filter's case-type list stops short of 劳动争议, which the edit list offers.
    QCOMPARE(items(combo(w.get(), "CboAJLXf")), (QStringList{"民事", "刑事", "行政", "非诉讼"}));
    // Filling the lists does not change what the record shows.
    QCOMPARE(combo(w.get(), "CboWTR")->currentText(), grid(w.get())->TextMatrix(1, 1));
    QVERIFY(dlg->shown().isEmpty());
}

void TstCasesWindow::openedByName()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    db.insertCase(db.insertClient(QStringLiteral("甲")), QStringLiteral("案"));
    std::unique_ptr<QWidget> w(createWindow(QStringLiteral("FrmInput")));
    QVERIFY(qobject_cast<FrmInput *>(w.get()));
    QCOMPARE(w->objectName(), QStringLiteral("FrmInput"));
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：1 条记录"));
}

// ---------------------------------------------------------------- 添加 and 保存

void TstCasesWindow::addProposesDefaults_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QByteArray>("file"); // "<missing>": no file
    QTest::addColumn<QString>("hearing");
    QTest::addColumn<QString>("number");
    // The proposed case number is the file's first line plus one, read with either CRLF or LF
    // endings. The hearing date is today plus one month.
    QTest::newRow("running count") << QDate(2005, 5, 28) << QByteArray("2005001\r\n") << "2005-6-28" << "2005002";
    // One month after 31 January clamps to the month's last day: 2005-2-28, and 2008-2-29 in a
    // leap year.
    QTest::newRow("month end clamps") << QDate(2005, 1, 31) << QByteArray("2005001\n") << "2005-2-28" << "2005002";
    QTest::newRow("leap year") << QDate(2008, 1, 31) << QByteArray("7") << "2008-2-29" << "8";
    // 9999999 + 1 must show as the plain digits 10000000.
    QTest::newRow("seven nines, no exponent") << QDate(2005, 5, 28) << QByteArray("9999999\r\n") << "2005-6-28"
                                              << "10000000";
    // A 20-digit number must still go up by exactly one, so the expected value rules out counting
    // through a double.
    QTest::newRow("beyond double precision") << QDate(2005, 5, 28) << QByteArray("20050000000000000001\r\n")
                                             << "2005-6-28" << "20050000000000000002";
    // A decimal number is counted on as well: 12.5 becomes 13.5.
    QTest::newRow("decimal") << QDate(2005, 5, 28) << QByteArray("12.5\r\n") << "2005-6-28" << "13.5";
    // A line that is not a number, an empty first line, an empty file or no file all leave the
    // number box empty, with no dialog.
    QTest::newRow("no number") << QDate(2005, 5, 28) << QByteArray("2005-A1\r\n") << "2005-6-28" << "";
    QTest::newRow("empty first line") << QDate(2005, 5, 28) << QByteArray("\r\n2005001\r\n") << "2005-6-28" << "";
    QTest::newRow("empty file") << QDate(2005, 5, 28) << QByteArray() << "2005-6-28" << "";
    QTest::newRow("no file") << QDate(2005, 5, 28) << QByteArray("<missing>") << "2005-6-28" << "";
}

void TstCasesWindow::addProposesDefaults()
{
    QFETCH(QDate, today);
    QFETCH(QByteArray, file);
    // Each row sets its own day over the clock fixed in init; cleanup still resets it.
    dates::setClock([today] { return QDateTime(today, QTime(10, 0)); });
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 a = db.insertClient(QStringLiteral("远洋船务有限公司"));
    db.insertClient(QStringLiteral("陈建国"));
    db.insertCase(a, QStringLiteral("海上货物运输合同纠纷"), {{"诉讼标的", 100}, {"第三人", "丁"}, {"财产保全", 1}});
    // The number file is written before the window opens, except in the "<missing>" row.
    if (file != "<missing>")
        writeBytes(FrmInput::CaseNumberFilePath(), file);
    auto w = openWindow();
    // Button 4 starts an add; panel 4 then reads 添加.
    press(w.get(), 4);

    QCOMPARE(mask(w.get()), kEditing);
    QCOMPARE(panel(w.get(), 4), QStringLiteral("添加"));
    // The proposed client is the last one in the list. The existing case's subject amount, third
    // party and preservation flag are not carried into the new add.
    QCOMPARE(combo(w.get(), "CboWTR")->currentText(), QStringLiteral("陈建国"));
    QCOMPARE(combo(w.get(), "CboDSRis")->currentText(), QStringLiteral("原告"));
    QCOMPARE(line(w.get(), "TxtSSBD")->text(), QStringLiteral("0"));
    QCOMPARE(line(w.get(), "TxtDLFY")->text(), QStringLiteral("0"));
    QTEST(line(w.get(), "TxtKTRQ")->text(), "hearing");
    QCOMPARE(combo(w.get(), "CboCBR")->currentText(), QStringLiteral("周明远"));
    QTEST(line(w.get(), "TxtAJBH")->text(), "number");
    for (const char *empty : {"TxtGuestID", "TxtCaseID", "TxtYYYYMMDD", "TxtTitle", "TxtThird", "TxtSARQ"})
        QCOMPARE(line(w.get(), empty)->text(), QString());
    QCOMPARE(child<QPlainTextEdit>(w.get(), "TxtMemo")->toPlainText(), QString());
    QVERIFY(!boundinputs::isLocked(line(w.get(), "TxtTitle")));
    QVERIFY(child<QCheckBox>(w.get(), "ChkCCBQ")->isEnabled());
    QVERIFY(dlg->shown().isEmpty()); // a missing or unreadable number file says nothing
}

void TstCasesWindow::addSaveStoresEveryColumn()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 a = db.insertClient(QStringLiteral("远洋船务有限公司"));
    const qint64 b = db.insertClient(QStringLiteral("陈建国"));
    db.insertCase(a, QStringLiteral("旧案"));
    writeBytes(FrmInput::CaseNumberFilePath(), "2005001\r\n");
    auto w = openWindow();
    // A short alias, since nearly every call below needs the window.
    QWidget *W = w.get();
    QVERIFY(showActive(W));
    press(W, 4);
    typeInto(line(W, "TxtTitle"), QStringLiteral("买卖合同纠纷"));
    // Leaving the client combo writes the chosen client's id into TxtGuestID, which is the id the
    // save stores as 委托人ID.
    QVERIFY(leaveBox(combo(W, "CboWTR"))); // the default client, the last of the list
    QCOMPARE(line(W, "TxtGuestID")->text(), QString::number(b));
    typeInto(combo(W, "CboDFDSR"), QStringLiteral("乙公司"));
    // Typed with two trailing blanks, the third party is stored as "丙 " with one blank, as the
    // expected list shows.
    typeInto(line(W, "TxtThird"), QStringLiteral("丙  "));
    typeInto(combo(W, "CboDSRis"), QStringLiteral("被告"));
    typeInto(line(W, "TxtSSBD"), QStringLiteral("1234"));
    // An emptied fee box is stored as 0.
    typeInto(line(W, "TxtDLFY"), QString());
    typeInto(line(W, "TxtSARQ"), QStringLiteral("2005-5-20"));
    typeInto(line(W, "TxtJZQX"), QStringLiteral("2005-6-1"));
    typeInto(combo(W, "CboSJ"), QStringLiteral("一审"));
    typeInto(combo(W, "CboSLFY"), QStringLiteral("临江市中级人民法院"));
    // Ticking this box is what stores 财产保全 as true; 证据保全, left alone, stores false.
    QTest::mouseClick(check(W, "ChkCCBQ"), Qt::LeftButton);
    typeInto(child<QPlainTextEdit>(W, "TxtMemo"), QStringLiteral("两行\n备注"), false);
    typeInto(combo(W, "CboAJLX"), QStringLiteral("民事"));
    // Queues the Yes answer for the save question that button 6 raises.
    dlg->pushAnswer(ui::Answer::Yes);
    press(W, 6);

    // A save that passes every check shows exactly one dialog: the question, with Yes and No
    // buttons and a question icon.
    QCOMPARE(dlg->shown().size(), 1);
    const auto &q = dlg->shown().first();
    QCOMPARE(q.text, confirmation(QStringLiteral("买卖合同纠纷")));
    QCOMPARE(q.title, QStringLiteral("Tamrivo"));
    QCOMPARE(q.buttons, ui::Buttons::YesNo);
    QCOMPARE(q.icon, ui::Icon::Question);

    QCOMPARE(caseCount(db), 2);
    const qint64 id = lastCaseId(db);
    // An invalid QVariant means the column must be null. 开庭日期 is the proposed 2005-06-28 and
    // 开庭日期ymd holds the same date as digits. Texts other than the title are stored with one
    // trailing blank, and an untouched text box is stored as a single blank.
    const QList<QPair<QString, QVariant>> expected{
        {"案由", "买卖合同纠纷"},
        {"委托人ID", b},
        {"对方当事人", "乙公司"},
        {"第三人", "丙 "},
        {"当事人是", "被告"},
        {"诉讼标的", 1234.0},
        {"代理费用", 0.0},
        {"收案日期", QDate(2005, 5, 20)},
        {"结案日期", QVariant()},
        {"开庭日期", QDate(2005, 6, 28)},
        {"开庭日期ymd", 20050628},
        {"举证期限", QDate(2005, 6, 1)},
        {"审级", "一审 "},
        {"收款日期", QVariant()},
        {"案件来源", " "},
        {"判决结果", " "},
        {"案件编号", "2005002 "},
        {"司法案号", " "},
        {"证据保全", false},
        {"财产保全", true},
        {"受理法院", "临江市中级人民法院 "},
        {"主审法官", " "},
        {"备注", "两行\n备注 "},
        {"合办律师", " "},
        {"承办人", "周明远 "},
        {"案件类型", "民事 "},
    };
    // Numbers are compared as doubles, whether the expected value is an Int or a Double, and flags
    // as bools. Anything else matches by value or by string, so a date the driver returns as text
    // still matches a QDate.
    for (const auto &e : expected) {
        const QVariant v = stored(db, id, e.first);
        if (!e.second.isValid())
            QVERIFY2(v.isNull() || !v.isValid(), qPrintable(e.first));
        else if (e.second.typeId() == QMetaType::Double || e.second.typeId() == QMetaType::Int)
            QVERIFY2(v.toDouble() == e.second.toDouble(), qPrintable(e.first));
        else if (e.second.typeId() == QMetaType::Bool)
            QVERIFY2(v.toBool() == e.second.toBool(), qPrintable(e.first));
        else
            QVERIFY2(v == e.second || v.toString() == e.second.toString(),
                     qPrintable(e.first + QLatin1String(": ") + v.toString()));
    }
    // The next add counts on from the number just stored.
    QCOMPARE(fileBytes(FrmInput::CaseNumberFilePath()), QByteArray("2005002\r\n"));
    QCOMPARE(panel(W, 2), QStringLiteral("共：2 条记录"));
    QCOMPARE(panel(W, 4), QStringLiteral("浏览"));
    // The browse mask after a save; it differs from the one seen after a delete.
    QCOMPARE(mask(W), QStringLiteral("ffttttftftt"));
    QVERIFY(boundinputs::isLocked(line(W, "TxtTitle")));
    // After the save the list stands on its first case, not on the new one.
    QCOMPARE(line(W, "TxtTitle")->text(), grid(W)->TextMatrix(1, 3)); // the list stands on its first case
    press(W, 4);
    // The file now holds 2005002, so the next add proposes 2005003.
    QCOMPARE(line(W, "TxtAJBH")->text(), QStringLiteral("2005003"));
}

void TstCasesWindow::saveChecksInOrder_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("box2");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QString>("message");
    // Each row types into up to two boxes after a valid title. The message is that of the first
    // failing check, in this order: title and client, then hearing, evidence, intake, closing and
    // receipt dates.
    QTest::newRow("empty title") << "TxtTitle" << "" << "" << "" << kRequired;
    QTest::newRow("blank client") << "CboWTR" << "   " << "" << "" << kRequired;
    QTest::newRow("empty title before a bad date") << "TxtTitle" << "" << "TxtKTRQ" << "x" << kRequired;
    // A client name that matches no client is not reported before a bad hearing date; the date
    // message is the one shown.
    QTest::newRow("bad date before a client nobody has") << "CboWTR" << "无此客户" << "TxtKTRQ" << "x" << dateMessage("开庭日期");
    QTest::newRow("hearing") << "TxtKTRQ" << "2005-13-45" << "" << "" << dateMessage("开庭日期");
    QTest::newRow("hearing before evidence") << "TxtKTRQ" << "abc" << "TxtJZQX" << "abc" << dateMessage("开庭日期");
    // 2005-2-30 is not a real day, and the message names 举证日期.
    QTest::newRow("evidence") << "TxtJZQX" << "2005-2-30" << "" << "" << dateMessage("举证日期");
    QTest::newRow("intake") << "TxtSARQ" << "abc" << "TxtSKRQ" << "abc" << dateMessage("收案日期");
    QTest::newRow("closing") << "TxtJARQ" << "abc" << "" << "" << dateMessage("结案日期");
    // A receipt date of one blank is refused, whereas editSavesTheSameTwice shows that an emptied
    // hearing date is accepted.
    QTest::newRow("receipt") << "TxtSKRQ" << " " << "" << "" << dateMessage("收款日期");
}

void TstCasesWindow::saveChecksInOrder()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, box2);
    QFETCH(QString, text2);
    DbFixture db;
    ui::ScopedDialogs dlg;
    db.insertClient(QStringLiteral("远洋船务有限公司"));
    writeBytes(FrmInput::CaseNumberFilePath(), "2005001\r\n");
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    // The title comes first so that only the row's boxes can fail. In the empty-title rows the row
    // then types "" into the title, emptying it again.
    typeInto(line(w.get(), "TxtTitle"), QStringLiteral("合同纠纷"), false);
    // Typed, not left: the checks of the save speak, not those of the boxes.
    for (const auto &b : {qMakePair(box, text), qMakePair(box2, text2)})
        if (!b.first.isEmpty())
            typeInto(child<QWidget>(w.get(), b.first), b.second, false);
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);

    // Only the first failing check speaks, and nothing is written.
    QCOMPARE(dlg->shown().size(), 1);
    QTEST(dlg->shown().first().text, "message");
    QCOMPARE(dlg->shown().first().title, QStringLiteral("Tamrivo"));
    QCOMPARE(dlg->shown().first().buttons, ui::Buttons::Ok);
    QCOMPARE(caseCount(db), 0);
    // A refused save leaves the number file as it was, so the proposed number is not used up.
    QCOMPARE(fileBytes(FrmInput::CaseNumberFilePath()), QByteArray("2005001\r\n"));
    // The add stays open with what was typed.
    QCOMPARE(mask(w.get()), kEditing);
    QCOMPARE(panel(w.get(), 4), QStringLiteral("添加"));
    // The first box still holds the text the row typed.
    QCOMPARE(boundinputs::boxText(child<QWidget>(w.get(), box)), text);
    QVERIFY(!boundinputs::isLocked(line(w.get(), "TxtTitle")));
}

void TstCasesWindow::failedConversionWritesNothing()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    db.insertClient(QStringLiteral("远洋船务有限公司"));
    writeBytes(FrmInput::CaseNumberFilePath(), "2005001\r\n");
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    typeInto(line(w.get(), "TxtTitle"), QStringLiteral("合同纠纷"));
    pasteOver(line(w.get(), "TxtDLFY"), QStringLiteral("五百")); // pasted past the key filter
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);

    // Two dialogs appear: the question, answered Yes, and then the conversion error. The amount is
    // converted only after the user agrees, and the error starts with "1004 " and names the
    // column.
    QCOMPARE(dlg->shown().size(), 2);
    const QString error = dlg->shown().at(1).text;
    QVERIFY2(error.startsWith(QStringLiteral("1004 ")) && error.contains(QStringLiteral("代理费用")), qPrintable(error));
    QCOMPARE(caseCount(db), 0);
    // Nothing is stored, the number file is untouched and the add stays open with both texts
    // intact.
    QCOMPARE(fileBytes(FrmInput::CaseNumberFilePath()), QByteArray("2005001\r\n"));
    QCOMPARE(mask(w.get()), kEditing);
    QCOMPARE(line(w.get(), "TxtDLFY")->text(), QStringLiteral("五百"));
    QCOMPARE(line(w.get(), "TxtTitle")->text(), QStringLiteral("合同纠纷"));

    // Corrected, the same add is stored.
    typeInto(line(w.get(), "TxtDLFY"), QStringLiteral("500"), false);
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QCOMPARE(caseCount(db), 1);
    QCOMPARE(stored(db, lastCaseId(db), "代理费用").toDouble(), 500.0);
}

void TstCasesWindow::amountBeyondWhatIsHeldIsRefused_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pasted"); // through the box's paste, which the key filter does not see
    // 25 and 14 digits pass the key filter but are refused at save. The later part of the test
    // shows that 13 digits are accepted.
    QTest::newRow("25 digits typed") << "TxtSSBD" << "诉讼标的" << "1234567890123456789012345" << false;
    QTest::newRow("14 digits typed") << "TxtDLFY" << "代理费用" << "99999999999999" << false;
    QTest::newRow("exponent pasted") << "TxtDLFY" << "代理费用" << "1e308" << true;
}

void TstCasesWindow::amountBeyondWhatIsHeldIsRefused()
{
    QFETCH(QString, box);
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(bool, pasted);
    DbFixture db;
    ui::ScopedDialogs dlg;
    db.insertClient(QStringLiteral("远洋船务有限公司"));
    writeBytes(FrmInput::CaseNumberFilePath(), "2005001\r\n");
    auto w = openWindow();
    QWidget *W = w.get();
    QVERIFY(showActive(W));
    press(W, 4);
    QLineEdit *title = line(W, "TxtTitle");
    title->setFocus();
    // The title is typed as key clicks, so it goes through the box's own input handling.
    QTest::keyClicks(title, QStringLiteral("Sale contract"));
    QLineEdit *amount = line(W, box);
    // What the box holds (the proposed "0" at first) is selected, to be typed over.
    const auto selectAmount = [amount] {
        amount->setFocus();
        QTest::keyClick(amount, Qt::Key_Home);
        QTest::keyClick(amount, Qt::Key_End, Qt::ShiftModifier);
    };
    selectAmount();
    if (pasted) {
        pasteOver(amount, text);
    } else {
        QTest::keyClicks(amount, text);
    }
    // The box holds exactly the entered text, which shows the key filter let every character
    // through.
    QCOMPARE(amount->text(), text);
    dlg->pushAnswer(ui::Answer::Yes);
    press(W, 6);

    QCOMPARE(dlg->texts(), (QStringList{confirmation(QStringLiteral("Sale contract")),
                                        QStringLiteral("1004 字段“%1”的值“%2”类型不符。").arg(column, text)}));
    QCOMPARE(caseCount(db), 0);
    QCOMPARE(fileBytes(FrmInput::CaseNumberFilePath()), QByteArray("2005001\r\n"));
    QCOMPARE(mask(W), kEditing);
    QCOMPARE(amount->text(), text);
    QCOMPARE(title->text(), QStringLiteral("Sale contract"));

    // Thirteen digits are kept to the cent: stored, listed and shown as typed.
    selectAmount();
    QTest::keyClicks(amount, QStringLiteral("9999999999999"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(W, 6);
    QCOMPARE(caseCount(db), 1);
    QCOMPARE(stored(db, lastCaseId(db), column).toDouble(), 9999999999999.0);
    // Columns 7 and 8 of the list are 诉讼标的 and 代理费用, as in the header list.
    const int col = column == QStringLiteral("诉讼标的") ? 7 : 8;
    QCOMPARE(grid(W)->TextMatrix(1, col), QStringLiteral("9999999999999"));
    QCOMPARE(amount->text(), QStringLiteral("￥9,999,999,999,999.00"));
}

void TstCasesWindow::largeFeesComeBackAsEntered_data()
{
    QTest::addColumn<QString>("fee");    // as entered
    QTest::addColumn<QString>("boxed");  // as the box shows it
    QTest::addColumn<QString>("total");  // of two cases with that fee
    // The rows sit around 2^38 = 274877906944 and 4.5e11. Each total is twice the fee:
    // 274877906943.97 × 2 = 549755813887.94.
    QTest::newRow("just below 2^38") << "274877906943.97" << "￥274,877,906,943.97" << "549755813887.94";
    QTest::newRow("2^38") << "274877906944.03" << "￥274,877,906,944.03" << "549755813888.06";
    QTest::newRow("past 2^38") << "356074437368.03" << "￥356,074,437,368.03" << "712148874736.06";
    QTest::newRow("just below 4.5e11") << "449999999999.09" << "￥449,999,999,999.09" << "899999999998.18";
    QTest::newRow("4.5e11") << "450000000000.34" << "￥450,000,000,000.34" << "900000000000.68";
    QTest::newRow("15 digits") << "9999999999999.99" << "￥9,999,999,999,999.99" << "19999999999999.98";
    // With four decimals the box rounds to cents, showing ￥100,000,000,000.00, while the list and
    // the total keep 99999999999.9999 and 199999999999.9998.
    QTest::newRow("15 digits to the ten-thousandth") << "99999999999.9999" << "￥100,000,000,000.00"
                                                     << "199999999999.9998";
}

// A fee comes back as it was entered, however large: stored, listed, shown in
// the box, read again and summed, for a case saved here and one stored before.
// The fee box takes digits from the keys only; cents reach it by a paste.
void TstCasesWindow::largeFeesComeBackAsEntered()
{
    QFETCH(QString, fee);
    QFETCH(QString, boxed);
    QFETCH(QString, total);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 a = db.insertClient(QStringLiteral("远洋船务有限公司"));
    // The old case is inserted with the same double that storedExactly later binds, so both cases
    // stand for one value.
    db.insertCase(a, QStringLiteral("旧案"), {{"代理费用", fee.toDouble()}});
    writeBytes(FrmInput::CaseNumberFilePath(), "2005001\r\n");
    auto w = openWindow();
    QWidget *W = w.get();
    QVERIFY(showActive(W));
    press(W, 4);
    QLineEdit *title = line(W, "TxtTitle");
    title->setFocus();
    QTest::keyClicks(title, QStringLiteral("New case"));
    QLineEdit *amount = line(W, "TxtDLFY");
    pasteOver(amount, fee);
    QVERIFY(leaveBox(amount));
    dlg->pushAnswer(ui::Answer::Yes);
    press(W, 6);
    QCOMPARE(dlg->texts(), QStringList{confirmation(QStringLiteral("New case"))});

    // Counts the new case only if its stored fee equals the double parsed from the entered text,
    // so any rounding on the way in makes the count 0.
    const auto storedExactly = [&db, &fee] {
        return db.conn()
            .scalar(db::SqlQuery("SELECT COUNT(*) FROM 受理案件 WHERE 案由 = 'New case' AND 代理费用 = ?", {fee.toDouble()}))
            .toInt();
    };
    QCOMPARE(storedExactly(), 1);
    // Both cases must list the fee exactly as entered in column 8, and panel 3 must show the
    // summed total.
    const auto listedAndSummed = [&](QWidget *window) {
        ui::TextGrid *g = grid(window);
        for (const char *t : {"旧案", "New case"})
            QCOMPARE(g->TextMatrix(rowOf(g, QString::fromUtf8(t)), 8), fee);
        QCOMPARE(panel(window, 3), QStringLiteral("代理费合计：%1 元").arg(total));
    };
    listedAndSummed(W);
    QCOMPARE(amount->text(), boxed);

    // Entered again on a modify, it is stored the same.
    press(W, 5);
    pasteOver(amount, fee);
    QVERIFY(leaveBox(amount));
    dlg->pushAnswer(ui::Answer::Yes);
    press(W, 6);
    QCOMPARE(storedExactly(), 1);
    listedAndSummed(W);

    // Read afresh, each case shows its fee as entered.
    w.reset();
    auto again = openWindow();
    QVERIFY(showActive(again.get()));
    listedAndSummed(again.get());
    for (const char *t : {"旧案", "New case"}) {
        // A double-click loads that row into the boxes, and the fee box then shows the currency
        // form given in boxed.
        doubleClickRow(grid(again.get()), rowOf(grid(again.get()), QString::fromUtf8(t)));
        QCOMPARE(line(again.get(), "TxtTitle")->text(), QString::fromUtf8(t));
        QCOMPARE(line(again.get(), "TxtDLFY")->text(), boxed);
    }
}

void TstCasesWindow::declinedSave_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("add") << true;
    QTest::newRow("modify") << false;
}

void TstCasesWindow::declinedSave()
{
    QFETCH(bool, adding);
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 a = db.insertClient(QStringLiteral("远洋船务有限公司"));
    const qint64 id = db.insertCase(a, QStringLiteral("旧案"), {{"第三人", "丁 "}});
    db.insertCase(a, QStringLiteral("另一案"));
    writeBytes(FrmInput::CaseNumberFilePath(), "2005001\r\n");
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    const int row = rowOf(grid(w.get()), QStringLiteral("旧案"));
    // When 旧案 is the second row, button 2 moves to it, so the modify acts on that case.
    if (row == 2)
        press(w.get(), 2);
    press(w.get(), adding ? 4 : 5);
    // A title of one blank is a title.
    typeInto(line(w.get(), "TxtTitle"), QStringLiteral(" "));
    typeInto(line(w.get(), "TxtThird"), QStringLiteral("戊"));
    // No declines the save, so nothing may be written for either an add or a modify.
    dlg->pushAnswer(ui::Answer::No);
    press(w.get(), 6);

    // The blank title reaches the question, because a single blank passes the required check.
    QCOMPARE(dlg->texts(), QStringList{confirmation(QStringLiteral(" "))});
    QCOMPARE(caseCount(db), 2);
    QCOMPARE(stored(db, id, "案由").toString(), QStringLiteral("旧案"));
    QCOMPARE(stored(db, id, "第三人").toString(), QStringLiteral("丁 "));
    // Neither branch writes anything: the count, the stored texts and the number file all stay the
    // same.
    QCOMPARE(fileBytes(FrmInput::CaseNumberFilePath()), QByteArray("2005001\r\n"));
    QVERIFY(boundinputs::isLocked(line(w.get(), "TxtTitle")));
    if (adding) {
        // The boxes show the case on display again; nothing typed can be saved over it.
        QCOMPARE(line(w.get(), "TxtTitle")->text(), QStringLiteral("旧案"));
        QCOMPARE(panel(w.get(), 4), QStringLiteral("浏览"));
        QVERIFY(mask(w.get()) != kEditing);
    } else {
        // A declined modify keeps 保存 and 撤消 for the changes it holds.
        QCOMPARE(mask(w.get()), kEditing);
        QCOMPARE(panel(w.get(), 4), QStringLiteral("编辑"));
        // Button 8 undoes the modify, and the boxes show the stored values again.
        press(w.get(), 8);
        QCOMPARE(line(w.get(), "TxtTitle")->text(), QStringLiteral("旧案"));
        QCOMPARE(line(w.get(), "TxtThird")->text(), QStringLiteral("丁 "));
    }
}

void TstCasesWindow::editSavesTheSameTwice()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 a = db.insertClient(QStringLiteral("远洋船务有限公司"));
    db.insertCase(a, QStringLiteral("一"));
    db.insertCase(a, QStringLiteral("二"));
    const qint64 id = db.insertCase(a, QStringLiteral("三"),
                                    {{"第三人", "甲"}, {"审级", "一审"}, {"诉讼标的", 1234.1251}, {"代理费用", 1234567.5},
                                     {"开庭日期", "2005-06-28"}, {"开庭日期ymd", 20050628}, {"对方当事人", "乙"},
                                     {"证据保全", 1}});
    db.insertCase(a, QStringLiteral("四"));
    writeBytes(FrmInput::CaseNumberFilePath(), "2005001\r\n");
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    const int row = rowOf(grid(w.get()), QStringLiteral("三"));
    // Button 2 is pressed once for each row before the target, moving from the first case down to
    // 三.
    for (int i = 1; i < row; ++i)
        press(w.get(), 2);
    QCOMPARE(line(w.get(), "TxtTitle")->text(), QStringLiteral("三"));

    // Two rounds show that saving a case a second time stores the same values as the first save
    // did.
    for (int round = 0; round < 2; ++round) {
        press(w.get(), 5);
        QCOMPARE(panel(w.get(), 4), QStringLiteral("修改: 三"));
        // The box shows the amount rounded to cents (1234.1251 becomes ￥1,234.13), yet the stored
        // 1234.1251 must survive the save.
        QCOMPARE(line(w.get(), "TxtSSBD")->text(), QStringLiteral("￥1,234.13"));
        QCOMPARE(line(w.get(), "TxtDLFY")->text(), QStringLiteral("￥1,234,567.50"));
        typeInto(line(w.get(), "TxtKTRQ"), QString()); // an emptied date keeps the stored one
        typeInto(line(w.get(), "TxtAJBH"), QStringLiteral("2009999"));
        dlg->pushAnswer(ui::Answer::Yes);
        press(w.get(), 6);
        QCOMPARE(dlg->lastText(), confirmation(QStringLiteral("三")));

        // An amount left as shown keeps the decimals the box does not show.
        QCOMPARE(stored(db, id, "诉讼标的").toDouble(), 1234.1251);
        QCOMPARE(stored(db, id, "代理费用").toDouble(), 1234567.5);
        QCOMPARE(stored(db, id, "开庭日期").toDate(), QDate(2005, 6, 28));
        QCOMPARE(stored(db, id, "开庭日期ymd").toLongLong(), 20050628);
        // Texts left as shown stay as stored, without the blank a typed one gets.
        QCOMPARE(stored(db, id, "第三人").toString(), QStringLiteral("甲"));
        QCOMPARE(stored(db, id, "审级").toString(), QStringLiteral("一审"));
        QCOMPARE(stored(db, id, "对方当事人").toString(), QStringLiteral("乙"));
        QCOMPARE(stored(db, id, "证据保全").toBool(), true);
        QCOMPARE(stored(db, id, "委托人ID").toLongLong(), a);
        // Back on the case just saved.
        QCOMPARE(line(w.get(), "TxtTitle")->text(), QStringLiteral("三"));
        QCOMPARE(panel(w.get(), 4), QStringLiteral("浏览"));
        QVERIFY(boundinputs::isLocked(line(w.get(), "TxtTitle")));
    }
    QCOMPARE(caseCount(db), 4);
    // Changing the case number on a modify does not advance the number file.
    QCOMPARE(fileBytes(FrmInput::CaseNumberFilePath()), QByteArray("2005001\r\n")); // only a new case counts on

    // A new case after that modify leaves the list on the modified position.
    press(w.get(), 4);
    typeInto(line(w.get(), "TxtTitle"), QStringLiteral("五"));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QCOMPARE(caseCount(db), 5);
    // After this add the boxes show the case in the row where the modified case was listed.
    QCOMPARE(line(w.get(), "TxtTitle")->text(), grid(w.get())->TextMatrix(row, 3));
}

void TstCasesWindow::editKeepsClientOfSameName()
{
    // Two clients of one name: editing a case of the second must not move it to the first.
    DbFixture db;
    ui::ScopedDialogs dlg;
    // Two clients share one name, so matching the combo's text to a client would pick the first of
    // them.
    db.insertClient(QStringLiteral("张三"));
    const qint64 second = db.insertClient(QStringLiteral("张三"));
    const qint64 id = db.insertCase(second, QStringLiteral("借款纠纷"));
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 5);
    // Leaving the combo refreshes TxtGuestID from the selected item, and it must keep the second
    // client's id.
    leaveBox(combo(w.get(), "CboWTR"));
    QCOMPARE(line(w.get(), "TxtGuestID")->text(), QString::number(second));
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QCOMPARE(stored(db, id, "委托人ID").toLongLong(), second);
}

void TstCasesWindow::editIgnoresWhatChecksShowed()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 id = db.insertCase(db.insertClient(QStringLiteral("甲公司")), QStringLiteral("合同纠纷"),
                                    {{"代理费用", 3000}});
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    // Leaving the fee box while browsing fills in the receipt date.
    leaveBox(line(w.get(), "TxtDLFY"));
    QCOMPARE(line(w.get(), "TxtSKRQ")->text(), QStringLiteral("2005-5-28"));

    press(w.get(), 5);
    // Starting a modify drops the receipt date filled while browsing, so it is not saved: the
    // column stays null and the fee is unchanged.
    QCOMPARE(line(w.get(), "TxtSKRQ")->text(), QString());
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QVERIFY(stored(db, id, "收款日期").isNull());
    QCOMPARE(stored(db, id, "代理费用").toDouble(), 3000.0);
}

// ---------------------------------------------------------------- 删除

// A 10,000-character title pasted into the box: the real save and delete
// questions keep within the screen, so their buttons can be clicked.
void TstCasesWindow::longTitleSavedAndDeletedWithTheMouse()
{
    DbFixture db;
    db.insertClient(QStringLiteral("远洋船务有限公司"));
    writeBytes(FrmInput::CaseNumberFilePath(), "2005001\r\n");
    QString title;
    // The phrase is repeated until the text reaches at least 10000 characters, then cut to exactly
    // 10000.
    while (title.size() < 10000)
        title += QStringLiteral("某某公司诉某某公司买卖合同纠纷");
    title.truncate(10000);
    auto w = openWindow();
    // Real message boxes appear below, so the window must be exposed before any button is pressed.
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    press(w.get(), 4);
    QLineEdit *box = line(w.get(), "TxtTitle");
    // The title is pasted through the clipboard with Ctrl+V. A length of 10000 afterwards shows
    // the box does not cut it short.
    QApplication::clipboard()->setText(title);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text().size(), 10000);

    // Instead of queued answers, the clicker presses Yes on real message boxes and records each
    // box's text and whether it lay on screen.
    MessageBoxClicker clicker(QMessageBox::Yes);
    press(w.get(), 6);
    QCOMPARE(clicker.seen.size(), 1);
    QVERIFY(clicker.seen[0].text.startsWith(QStringLiteral("确定要将: 某某公司")));
    QVERIFY(clicker.seen[0].onScreen);
    QCOMPARE(caseCount(db), 1);
    // The whole 10000-character title is stored unchanged.
    QCOMPARE(db.conn().scalar(db::SqlQuery("SELECT 案由 FROM 受理案件")).toString(), title);

    // Button 7 deletes the case on display after a second on-screen question.
    press(w.get(), 7);
    QCOMPARE(clicker.seen.size(), 2);
    QVERIFY(clicker.seen[1].text.endsWith(QStringLiteral(" 的相应记录吗？")));
    QVERIFY(clicker.seen[1].onScreen);
    QCOMPARE(caseCount(db), 0);
}

void TstCasesWindow::deleteOnlyTheCase()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const qint64 a = db.insertClient(QStringLiteral("远洋船务有限公司"));
    const qint64 keep = db.insertCase(a, QStringLiteral("留下的案件"));
    const qint64 gone = db.insertCase(a, QStringLiteral("要删的案件"));
    // A document row tied to the case to be deleted; it is still there after the delete, so
    // deleting a case leaves its documents in place.
    db.insertRow(QStringLiteral("法律文书"), {{"客户名称ID", a}, {"案件ID", gone}, {"文件名称", "起诉状.doc"}});
    auto w = openWindow();
    const int row = rowOf(grid(w.get()), QStringLiteral("要删的案件"));
    // Moves to the case to be deleted when it is listed second.
    if (row == 2)
        press(w.get(), 2);

    // No comes first: the question is shown and both cases remain. Yes on the second press deletes
    // one.
    dlg->pushAnswer(ui::Answer::No);
    press(w.get(), 7);
    QCOMPARE(dlg->lastText(), QStringLiteral("确定要删除：要删的案件 的相应记录吗？"));
    QCOMPARE(dlg->shown().last().buttons, ui::Buttons::YesNo);
    QCOMPARE(dlg->shown().last().icon, ui::Icon::Question);
    QCOMPARE(caseCount(db), 2);

    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 7);
    QCOMPARE(caseCount(db), 1);
    QVERIFY(stored(db, keep, "案由").isValid());
    QCOMPARE(db.conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 法律文书 WHERE 案件ID = ?", {gone})).toInt(), 1);
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：1 条记录"));
    QCOMPARE(line(w.get(), "TxtTitle")->text(), QStringLiteral("留下的案件"));
    // The mask after a delete differs from the browse mask seen after a save.
    QCOMPARE(mask(w.get()), QStringLiteral("ffffttftfft"));
    // Only the two delete questions were shown; the delete itself raises no further dialog.
    QCOMPARE(dlg->shown().size(), 2);
}

// ---------------------------------------------------------------- a look at it

void TstCasesWindow::arrangement()
{
    DbFixture db;
    ui::ScopedDialogs dlg;
    const QString title = QStringLiteral("远洋船务有限公司诉临江港口集团有限公司海上货物运输合同纠纷案");
    // A 30-character title, used to check that the title box is wide enough for it.
    QCOMPARE(title.size(), 30);
    const qint64 client = db.insertClient(QStringLiteral("远洋船务有限公司"));
    db.insertCase(client, title);
    db.insertCase(client, QStringLiteral("船舶碰撞损害责任纠纷"));
    auto w = openWindow();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto at = [&](const char *name) { return placeOf(w.get(), name); };
    // The window as it opens on a 1920 x 1080 screen: the title shows whole.
    QCOMPARE(arrangementFault(w.get(), QSize(1885, 985)), QString());
    auto *titleBox = line(w.get(), QStringLiteral("TxtTitle"));
    QCOMPARE(titleBox->text(), title);
    QVERIFY(titleBox->width() > titleBox->fontMetrics().horizontalAdvance(title));

    // The same relations must hold at a full-screen size and at a smaller one.
    for (const QSize size : {QSize(1885, 985), QSize(1100, 700)}) {
        QCOMPARE(arrangementFault(w.get(), size), QString());
        // Three columns of caption and box read top to bottom, the remarks frame right of them.
        const char *columns[3][2] = {{"CboWTR", "CboZSFG"}, {"TxtSSBD", "TxtJARQ"}, {"CboSJ", "TxtAJBH"}};
        for (const auto &column : columns) {
            QVERIFY(at(column[0]).top() < at(column[1]).top());
            QCOMPARE(at(column[0]).left(), at(column[1]).left());
        }
        // Left to right: caption, box, the next column's caption, and so on up to the remarks
        // frame.
        QVERIFY(at("LblWTR").right() < at("CboWTR").left());
        QVERIFY(at("CboWTR").right() < at("LblSSBD").left());
        QVERIFY(at("TxtSSBD").right() < at("LblSJ").left());
        QVERIFY(at("CboSJ").right() < at("FraMemo").left());
        // The first and second columns start on the same row, within 2 pixels.
        QVERIFY(qAbs(at("CboWTR").center().y() - at("TxtSSBD").center().y()) <= 2);
        QVERIFY(at("TxtTitle").top() > at("CboWTR").top());
        // The parties' column is the widest; inside the remarks frame the type
        // and the marks sit left of the long texts, the remarks above the judgment.
        QVERIFY(at("TxtTitle").width() > at("TxtSSBD").width());
        QVERIFY(at("CboAJLX").right() < at("TxtMemo").left());
        QVERIFY(at("ChkCCBQ").top() > at("CboAJLX").top());
        QVERIFY(at("ChkZJBQ").top() > at("ChkCCBQ").top());
        QVERIFY(at("TxtMemo").bottom() < at("TxtPJJG").top());
        QVERIFY(at("TxtMemo").height() > at("TxtPJJG").height());
    }
    // Button 9 shows the search frame, which must also fit at the smaller size.
    press(w.get(), 9);
    QVERIFY(w->findChild<QWidget *>(QStringLiteral("FraFind"))->isVisible());
    QCOMPARE(arrangementFault(w.get(), QSize(1100, 700)), QString());
    QVERIFY(at("TxtAJBTF").right() < at("CboWTRf").left());
    QVERIFY(at("TxtSSBDf").top() > at("TxtAJBTF").top());
    // The start-date box must be wide enough for a ten-character date in its own font.
    QVERIFY(at("TxtDateB").width() > line(w.get(), QStringLiteral("TxtDateB"))->fontMetrics().horizontalAdvance(QStringLiteral("2005-12-28")));
}

LAWYER_TEST_MAIN(TstCasesWindow)
#include "tst_cases_window.moc"
