// The case window's box checks, key filters, client look-up, search and export.
#include "common/Mdl.h"
#include "cases/FrmInput.h"
#include "common/BoundInputs.h"
#include "common/GridExport.h"
#include "common/ResolveClientName.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/XlsxWriter.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

const QString kRequired = QStringLiteral("案件标题和委托人是必填项！");
const QString kNotFound = QStringLiteral("没有找到一条相符合的记录!");
const QString kPickClient = QStringLiteral("请在下拉菜单 中查找客户/当事人全名");
// The two hints differ only in the example date; the case window's date boxes show kHint2005 and
// the search frame's period boxes show kHint1985.
const QString kHint2005 = QStringLiteral("请输入\u30002005-05-28\u3000格式的日期");
const QString kHint1985 = QStringLiteral("请输入\u30001985-05-28\u3000格式的日期");
const QString kBadDate = QStringLiteral("输入日期类型有错。请重新输入!");
// kAmountKeys and kFeeKeys share wording but differ in the half-width note; kFeeSearchKeys is the
// short form shown by the search frame's fee box.
const QString kAmountKeys = QStringLiteral("请输入0\uFF0D9的数字\uFF08半角)\n输入完毕请按“保存”命令按钮");
const QString kFeeKeys = QStringLiteral("请输入0\uFF0D9的数字(半角2<>\uFF12)\n输入完毕请按“保存”命令按钮");
const QString kFeeSearchKeys = QStringLiteral("请输入0\uFF0D9的数字");

QString notInTable(const QString &name)
{
    // Builds the exact yes/no question that the client box asks for an unknown name, with the name
    // quoted inside.
    return QStringLiteral("在当事人(客户名称)信息表中没有找到：“") + name
        + QStringLiteral("”的相关信息。\n如果是新的客户(当事人)名称，\n选择“是”将当事人内容添加到当事人信息表中\n"
                         "选择“否”重新输入正确的当事人名称。");
}

std::unique_ptr<FrmInput> openWindow()
{
    // Form_Load runs before show, so each test starts from a filled window.
    auto w = std::make_unique<FrmInput>();
    w->Form_Load();
    w->show();
    return w;
}

int clientCount(DbFixture &db)
{
    return db.conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 客户通讯录")).toInt();
}

QStringList listedTitles(QWidget *w)
{
    // Column 3 of the grid holds case titles; sorting makes comparisons independent of the grid's
    // order.
    QStringList t = gridColumn(grid(w), 3);
    t.sort();
    return t;
}

// The scripted dialogs, noting what the window shows while each message is up.
class PeekDialogs : public ui::ScriptedDialogs {
public:
    ui::Answer message(const QString &text, const QString &title, ui::Buttons b, ui::Icon i) override
    {
        // Without a peek function, messages pass through unrecorded.
        if (peek)
            seen << peek();
        return ScriptedDialogs::message(text, title, b, i);
    }
    std::function<QString()> peek;
    QStringList seen;
};

} // namespace

class TstCasesChecks : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dateBoxes_data();
    void dateBoxes();
    void cancelledCheckKeepsFocusAndSwallowsClick();
    void feeAndAmountBoxes_data();
    void feeAndAmountBoxes();
    void hearingNumber_data();
    void hearingNumber();
    void caseTypeFromTitle_data();
    void caseTypeFromTitle();
    void keyFilters_data();
    void keyFilters();
    void inputMethodTextMeetsKeyFilter_data();
    void inputMethodTextMeetsKeyFilter();

    void clientResolution_data();
    void clientResolution();
    void pickedDuplicateWins();
    void lockedClientBoxResolvesNothing();
    void clientLookupFailureLeavesWindowUsable();

    void searchConditions_data();
    void searchConditions();
    void searchBoxesClearEachOther();
    void typedClientNameIsNoPick_data();
    void typedClientNameIsNoPick();
    void accessKeyChecksThePeriodFirst();
    void searchRefusesWhatItCannotAsk_data();
    void searchRefusesWhatItCannotAsk();
    void searchNothingFound();
    void searchFailureIsReported_data();
    void searchFailureIsReported();
    void exportNarrowedGrid();

private:
    DbFixture *m_db = nullptr;
    // IDs of the three clients made in init; they are used to find list entries and to check that
    // a new client's ID is higher than m_quote.
    qint64 m_ocean = 0, m_chen = 0, m_quote = 0;
};

void TstCasesChecks::init()
{
    // A fixed clock at 2005-05-28 09:00 makes hints, receipt dates and the preset search period
    // predictable.
    dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(9, 0)); });
    // The same name as the first case's 承办人, which is stored with a trailing space.
    mdl::setCurrentUserName(QStringLiteral("周明远"));
    // A fresh fixture for each test function; cleanup deletes it.
    m_db = new DbFixture;
    m_ocean = m_db->insertClient(QStringLiteral("远洋船务有限公司"));
    m_chen = m_db->insertClient(QStringLiteral("陈建国"));
    m_quote = m_db->insertClient(QStringLiteral("O'Neil \"老王\" 商行"));
    auto add = [&](qint64 client, const char *title, const QVariantMap &more) {
        m_db->insertCase(client, QString::fromUtf8(title), more);
    };
    // Text values carry trailing spaces as stored; the search tests match them by part, so 海事
    // finds 临江海事法院.
    add(m_ocean, "海上货物运输合同纠纷",
        {{"诉讼标的", 500}, {"代理费用", 8000}, {"受理法院", "临江海事法院 "}, {"合办律师", "李明 "},
         {"承办人", "周明远 "}, {"开庭日期", "2005-05-28"}, {"开庭日期ymd", 20050528}, {"案件类型", "民事 "}});
    add(m_chen, "房屋买卖合同纠纷",
        {{"诉讼标的", 501}, {"代理费用", 3000}, {"受理法院", "青石区人民法院 "}, {"承办人", "李明 "},
         {"开庭日期", "2005-06-28"}, {"开庭日期ymd", 20050628}, {"案件类型", "行政 "}});
    // Quotes of both kinds appear in the client name and title, so the searches and the client
    // look-up are tested against text that contains them.
    add(m_quote, "O'Neil 诉 \"老王\" 商标纠纷",
        {{"诉讼标的", 100000000}, {"代理费用", 12345678}, {"开庭日期", "2005-06-29"}, {"开庭日期ymd", 20050629},
         {"案件类型", "刑事 "}});
}

void TstCasesChecks::cleanup()
{
    // cleanup undoes what init and the tests install (the clock, user, workbook factory and open
    // hook), so no test sees another's doubles.
    delete m_db;
    m_db = nullptr;
    dates::resetClock();
    mdl::setCurrentUserName(QString());
    gridexport::setWorkbookFactory({});
    desktop::setOpenHook({});
}

// ---------------------------------------------------------------- dates and amounts

void TstCasesChecks::dateBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cancel");
    // Four rows per box: empty and blank text pass, a real date passes, and an impossible date is
    // refused.
    for (const char *box : {"TxtSARQ", "TxtJARQ", "TxtSKRQ"}) {
        const QString b = QString::fromLatin1(box);
        QTest::newRow(qPrintable(b + " empty")) << b << "" << false;
        QTest::newRow(qPrintable(b + " blanks")) << b << "   " << false;
        QTest::newRow(qPrintable(b + " date")) << b << "2005-5-28" << false;
        QTest::newRow(qPrintable(b + " no date")) << b << "2005-13-45" << true;
    }
}

void TstCasesChecks::dateBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, cancel);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    // Button 5 unlocks the boxes for typing; without any press they stay locked for browsing, as
    // lockedClientBoxResolvesNothing shows.
    press(w.get(), 5);
    QLineEdit *e = child<QLineEdit>(w.get(), box);
    typeInto(e, text, false);
    // leaveBox returns false when the check keeps the focus; only the impossible date should do
    // that.
    QCOMPARE(!leaveBox(e), cancel);
    // Even refused text stays in the box for the user to correct.
    QCOMPARE(e->text(), text);
    QCOMPARE(dlg->texts(), cancel ? QStringList{kHint2005} : QStringList{});
    if (cancel)
        QCOMPARE(dlg->shown().first().title, QStringLiteral("Tamrivo"));
    // The evidence deadline is not checked on leaving.
    typeInto(line(w.get(), "TxtJZQX"), QStringLiteral("abc"), false);
    // TxtJZQX lets "abc" go without a message.
    QVERIFY(leaveBox(line(w.get(), "TxtJZQX")));
}

void TstCasesChecks::cancelledCheckKeepsFocusAndSwallowsClick()
{
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    press(w.get(), 4);
    typeInto(line(w.get(), "TxtTitle"), QStringLiteral("合同纠纷"), false);
    QLineEdit *intake = line(w.get(), "TxtSARQ");
    typeInto(intake, QStringLiteral("2005-2-30"), false);
    // The click on 保存 first leaves the box: the check refuses, and the save never runs.
    desktopClick(child<QPushButton>(w.get(), "CmdButton6"));
    QCOMPARE(dlg->texts(), QStringList{kHint2005});
    // After the refusal the focus stays in the date box.
    QVERIFY(intake->hasFocus());
    // Still the three cases from init: the save never ran.
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 受理案件")).toInt(), 3);

    // Tab runs the same check.
    QTest::keyClick(intake, Qt::Key_Tab);
    // A second hint: each Tab repeats the check.
    QCOMPARE(dlg->texts().size(), 2);
    QVERIFY(intake->hasFocus());
    typeInto(intake, QStringLiteral("2005-2-28"), false);
    QTest::keyClick(intake, Qt::Key_Tab);
    QVERIFY(!intake->hasFocus());
    // With a valid date, Tab moves the focus on and adds no message.
    QCOMPARE(dlg->texts().size(), 2);
}

void TstCasesChecks::feeAndAmountBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("receipt");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("receiptAfter");
    // An empty box becomes "0" when left. A number, even 0 or a shown currency amount, fills an
    // empty receipt date with today's 2005-5-28; an existing receipt date or text that is no
    // number leaves it alone.
    QTest::newRow("empty fee") << "TxtDLFY" << "" << "" << "0" << "";
    QTest::newRow("fee 0 dates the receipt") << "TxtDLFY" << "0" << "" << "0" << "2005-5-28";
    QTest::newRow("fee dates the receipt") << "TxtDLFY" << "500" << "" << "500" << "2005-5-28";
    QTest::newRow("shown fee dates the receipt") << "TxtDLFY" << "￥1,234.00" << "" << "￥1,234.00" << "2005-5-28";
    QTest::newRow("receipt kept") << "TxtDLFY" << "500" << "2005-1-2" << "500" << "2005-1-2";
    QTest::newRow("no number") << "TxtDLFY" << "abc" << "" << "abc" << "";
    QTest::newRow("empty amount") << "TxtSSBD" << "" << "" << "0" << "";
    // The amount box never touches the receipt date.
    QTest::newRow("amount") << "TxtSSBD" << "500" << "" << "500" << "";
}

void TstCasesChecks::feeAndAmountBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, receipt);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    // The receipt box is filled first, so the fee check finds it empty or set according to the
    // row.
    typeInto(line(w.get(), "TxtSKRQ"), receipt, false);
    // Digits are typed; other text gets past the key filter only by a paste.
    QLineEdit *e = child<QLineEdit>(w.get(), box);
    // Any character other than an ASCII digit sends the row through a paste.
    if (text.contains(QRegularExpression(QStringLiteral("[^0-9]"))))
        pasteOver(e, text);
    else
        typeInto(e, text, false);
    QVERIFY(leaveBox(e));
    QTEST(child<QLineEdit>(w.get(), box)->text(), "textAfter");
    QTEST(line(w.get(), "TxtSKRQ")->text(), "receiptAfter");
    // No row shows a message, "abc" included.
    QVERIFY(dlg->shown().isEmpty());
}

void TstCasesChecks::hearingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QStringList>("messages");
    // Leaving the hearing box writes the date as yyyymmdd into TxtYYYYMMDD; "2005-12-1 10:30"
    // gives 20051201 and the time is dropped. Empty or non-date text gives 0 and the bad-date
    // message.
    QTest::newRow("date") << "2005-5-28" << "20050528" << QStringList{};
    QTest::newRow("with time") << "2005-12-1 10:30" << "20051201" << QStringList{};
    QTest::newRow("empty") << "" << "0" << QStringList{kBadDate};
    QTest::newRow("no date") << "abc" << "0" << QStringList{kBadDate};
}

void TstCasesChecks::hearingNumber()
{
    QFETCH(QString, text);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    typeInto(line(w.get(), "TxtKTRQ"), text, false);
    // Leaving succeeds in every row, even after the bad-date message, unlike the date boxes above.
    QVERIFY(leaveBox(line(w.get(), "TxtKTRQ")));
    QTEST(line(w.get(), "TxtYYYYMMDD")->text(), "number");
    QTEST(dlg->texts(), "messages");
}

void TstCasesChecks::caseTypeFromTitle_data()
{
    QTest::addColumn<bool>("editing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("type");
    // A title containing a known word sets the type; 民事非诉讼代理 gets 民事, the first match in the
    // list's order. Without a match the typed 行政 stays, and browsing never changes the type.
    QTest::newRow("labour") << true << "劳动争议仲裁" << "劳动争议";
    QTest::newRow("first in list order") << true << "民事非诉讼代理" << "民事";
    QTest::newRow("no match keeps the type") << true << "合同纠纷" << "行政";
    QTest::newRow("browsing changes nothing") << false << "刑事附带民事" << "行政";
}

void TstCasesChecks::caseTypeFromTitle()
{
    QFETCH(bool, editing);
    QFETCH(QString, title);
    ui::ScopedDialogs dlg;
    // Browsing, the title cannot be typed: a stored case shows it.
    if (!editing)
        m_db->insertCase(m_chen, title, {{"案件类型", "行政"}});
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    if (editing) {
        press(w.get(), 5);
        typeInto(combo(w.get(), "CboAJLX"), QStringLiteral("行政"), false);
        typeInto(line(w.get(), "TxtTitle"), title, false);
    } else {
        // indexOf gives a 0-based position in the title column, and doubleClickRow is passed that
        // plus one.
        doubleClickRow(grid(w.get()), gridColumn(grid(w.get()), 3).indexOf(title) + 1);
        QCOMPARE(line(w.get(), "TxtTitle")->text(), title);
    }
    QVERIFY(leaveBox(line(w.get(), "TxtTitle")));
    QTEST(combo(w.get(), "CboAJLX")->currentText(), "type");
}

void TstCasesChecks::keyFilters_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("message"); // empty: the key passes
    // Each box is paired with the message its filter shows for a refused key.
    const QList<QPair<QString, QString>> boxes{{"TxtDLFY", kFeeKeys},
                                               {"TxtSSBD", kAmountKeys},
                                               {"TxtSSBDf", kAmountKeys},
                                               {"TxtDLFYf", kFeeSearchKeys}};
    for (const auto &b : boxes) {
        QTest::newRow(qPrintable(b.first + " digit")) << b.first << int('7') << QString();
        QTest::newRow(qPrintable(b.first + " letter")) << b.first << int('a') << b.second;
        QTest::newRow(qPrintable(b.first + " point")) << b.first << int('.') << b.second;
        // Key 8 is backspace; it is refused as well, so the box keeps "12".
        QTest::newRow(qPrintable(b.first + " backspace")) << b.first << 8 << b.second;
    }
}

void TstCasesChecks::keyFilters()
{
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(QString, message);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    // Boxes whose names end in f belong to the search frame, opened by button 9; the others are
    // reached after button 4.
    press(w.get(), box.endsWith(QLatin1Char('f')) ? 9 : 4);
    QLineEdit *e = child<QLineEdit>(w.get(), box);
    typeInto(e, QStringLiteral("12"), false);
    if (key == 8)
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClick(e, char(key));
    if (message.isEmpty()) {
        // A passing digit is appended, so "12" and '7' give "127".
        QCOMPARE(e->text(), QStringLiteral("12") + QChar(key));
        QVERIFY(dlg->shown().isEmpty());
    } else {
        QCOMPARE(e->text(), QStringLiteral("12"));
        QCOMPARE(dlg->texts(), QStringList{message});
        // The key filters' messages carry a title different from the other checks.
        QCOMPARE(dlg->shown().first().title, QStringLiteral("Orvenda"));
    }
}

void TstCasesChecks::inputMethodTextMeetsKeyFilter_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("代理费用") << "TxtDLFY" << kFeeKeys;
    QTest::newRow("诉讼标的") << "TxtSSBD" << kAmountKeys;
    QTest::newRow("代理费用(大于)") << "TxtDLFYf" << kFeeSearchKeys;
}

// A Chinese input method commits full-width digits and words; each character
// meets the filter as a typed key would.
void TstCasesChecks::inputMethodTextMeetsKeyFilter()
{
    QFETCH(QString, box);
    QFETCH(QString, message);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), box.endsWith(QLatin1Char('f')) ? 9 : 4);
    QLineEdit *e = child<QLineEdit>(w.get(), box);
    typeInto(e, QStringLiteral("0"), false);
    // A full-width ２ is refused like a typed letter, leaving "0".
    commitText(e, QStringLiteral("\uFF12"));
    QCOMPARE(e->text(), QStringLiteral("0"));
    QCOMPARE(dlg->texts(), QStringList{message});
    QCOMPARE(dlg->shown().first().title, QStringLiteral("Orvenda"));

    dlg->clear();
    commitText(e, QStringLiteral("5元"));
    // In the commit "5元" the 5 passes and 元 is refused, so "0" becomes "05", with one message for
    // the whole commit.
    QCOMPARE(e->text(), QStringLiteral("05"));
    QCOMPARE(dlg->texts(), QStringList{message});
}

// ---------------------------------------------------------------- the client

void TstCasesChecks::clientResolution_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("answer"); // -1: no question expected
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<int>("newClients");
    QTest::addColumn<QString>("resolvesTo"); // "new", "keep", or a client's name
    // A name matching a list entry resolves silently, and a blank keeps the previous client. A
    // name differing only in letter case resolves to the stored client. An unknown name asks
    // yes/no: yes adds a client, no keeps the focus.
    QTest::newRow("list entry") << "陈建国" << -1 << false << 0 << "陈建国";
    QTest::newRow("quotes in a listed name") << "O'Neil \"老王\" 商行" << -1 << false << 0 << "O'Neil \"老王\" 商行";
    QTest::newRow("blank") << "   " << -1 << false << 0 << "keep";
    QTest::newRow("other letter case, found in the table") << "o'neil \"老王\" 商行" << -1 << false << 0
                                                           << "O'Neil \"老王\" 商行";
    // The new name holds both quote kinds and an apostrophe, to show that it is stored exactly as
    // typed.
    QTest::newRow("new name, yes") << "新客户 \"甲\" 's" << int(ui::Answer::Yes) << false << 1 << "new";
    QTest::newRow("new name, no") << "新客户" << int(ui::Answer::No) << true << 0 << "keep";
}

void TstCasesChecks::clientResolution()
{
    QFETCH(QString, name);
    QFETCH(int, answer);
    QFETCH(bool, cancel);
    QFETCH(int, newClients);
    QFETCH(QString, resolvesTo);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    QLineEdit *id = line(w.get(), "TxtGuestID");
    // The client the box named before: the ocean company, picked.
    QComboBox *box = combo(w.get(), "CboWTR");
    // Picking the ocean company first gives a known previous client, so the "keep" rows can check
    // that TxtGuestID did not change.
    pickEntry(box, box->findData(m_ocean));
    QVERIFY(leaveBox(box));
    QCOMPARE(id->text(), QString::number(m_ocean));
    typeInto(box, name, false);
    if (answer >= 0)
        dlg->pushAnswer(ui::Answer(answer));
    const int before = clientCount(*m_db);
    QCOMPARE(!leaveBox(box), cancel);
    QCOMPARE(clientCount(*m_db), before + newClients);
    if (resolvesTo == "keep") {
        QCOMPARE(id->text(), QString::number(m_ocean));
    } else if (resolvesTo == "new") {
        const qint64 newId =
            m_db->conn().scalar(db::SqlQuery("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 = ?", {name})).toLongLong();
        QVERIFY(newId > m_quote);
        QCOMPARE(id->text(), QString::number(newId));
        // Only the name is filled in the new client row; 类别 and 地址 stay NULL.
        QVERIFY(m_db->conn()
                    .scalar(db::SqlQuery("SELECT 类别 IS NULL AND 地址 IS NULL FROM 客户通讯录 WHERE 客户名称ID = ?", {newId}))
                    .toBool());
    } else {
        // COLLATE BINARY fetches the ID of the exactly spelled stored name, so the letter-case row
        // must resolve to the existing client.
        const qint64 expect = m_db->conn()
                                  .scalar(db::SqlQuery("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 = ? COLLATE BINARY",
                                                       {resolvesTo}))
                                  .toLongLong();
        QCOMPARE(id->text(), QString::number(expect));
    }
    if (answer < 0) {
        QVERIFY(dlg->shown().isEmpty());
    } else {
        QStringList expected{notInTable(name)};
        // After a yes, a confirmation follows the question.
        if (answer == int(ui::Answer::Yes))
            expected << QStringLiteral("已经将“") + name + QStringLiteral("”保存了客户信息表中");
        QCOMPARE(dlg->texts(), expected);
        QCOMPARE(dlg->shown().first().buttons, ui::Buttons::YesNo);
        QCOMPARE(dlg->shown().first().icon, ui::Icon::Question);
        QCOMPARE(dlg->shown().first().title, QStringLiteral("Tamrivo"));
    }
    // Leaving again with the new name asks nothing more.
    if (answer == int(ui::Answer::Yes)) {
        dlg->clear();
        QVERIFY(leaveBox(box));
        QVERIFY(dlg->shown().isEmpty());
        QCOMPARE(clientCount(*m_db), before + 1);
        // ...and the case is stored with it.
        const QString newId = id->text();
        typeInto(line(w.get(), "TxtTitle"), QStringLiteral("新案"), false);
        // Button 6 saves; the queued Yes answers the question it asks.
        dlg->pushAnswer(ui::Answer::Yes);
        press(w.get(), 6);
        QCOMPARE(m_db->conn()
                     .scalar(db::SqlQuery("SELECT 委托人ID FROM 受理案件 WHERE 案由 = ?", {QStringLiteral("新案")}))
                     .toString(),
                 newId);
        // The saved case shows up in the grid.
        QVERIFY(listedTitles(w.get()).contains(QStringLiteral("新案")));
    }
}

void TstCasesChecks::pickedDuplicateWins()
{
    const qint64 first = m_db->insertClient(QStringLiteral("张三"));
    const qint64 second = m_db->insertClient(QStringLiteral("张三"));
    m_db->insertClient(QStringLiteral("李四"));
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    QComboBox *box = combo(w.get(), "CboWTR");
    const int secondEntry = box->findData(second);
    // The later duplicate sits further down the list; the typed name below resolves to the first
    // 张三.
    QVERIFY(secondEntry > box->findData(first));
    // Typing the name resolves by list order.
    typeInto(box, QStringLiteral("张三"));
    QCOMPARE(line(w.get(), "TxtGuestID")->text(), QString::number(first));

    // The user picks the second 张三 from the list instead.
    pickEntry(box, secondEntry);
    leaveBox(box);
    QCOMPARE(line(w.get(), "TxtGuestID")->text(), QString::number(second));

    // The save takes the picked entry too, even when the box was never left.
    pickEntry(box, secondEntry);
    typeInto(line(w.get(), "TxtTitle"), QStringLiteral("借款纠纷"), false);
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QCOMPARE(m_db->conn()
                 .scalar(db::SqlQuery("SELECT 委托人ID FROM 受理案件 WHERE 案由 = ?", {QStringLiteral("借款纠纷")}))
                 .toLongLong(),
             second);
}

void TstCasesChecks::lockedClientBoxResolvesNothing()
{
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    QLineEdit *id = line(w.get(), "TxtGuestID");
    const QString shown = id->text();
    // Browsing, the locked box refuses what is typed; leaving it resolves nothing.
    typeInto(combo(w.get(), "CboWTR"), QStringLiteral("没有这个客户"), false);
    QVERIFY(leaveBox(combo(w.get(), "CboWTR")));
    QCOMPARE(id->text(), shown);
    QVERIFY(dlg->shown().isEmpty());
    // Still the three clients from init: nothing was asked, so nothing was added.
    QCOMPARE(clientCount(*m_db), 3);
}

void TstCasesChecks::clientLookupFailureLeavesWindowUsable()
{
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    typeInto(line(w.get(), "TxtTitle"), QStringLiteral("合同纠纷"), false);
    typeInto(combo(w.get(), "CboWTR"), QStringLiteral("不在列表中的客户"), false);
    // With the fixture's connection closed, the look-up fails when the box is left, yet the focus
    // still moves on.
    m_db->conn().close();
    QVERIFY(leaveBox(combo(w.get(), "CboWTR")));
    QCOMPARE(dlg->shown().size(), 1);
    // The failure message begins with code 1001, the same code searchFailureIsReported expects for
    // a closed connection.
    QVERIFY2(dlg->lastText().startsWith(QStringLiteral("1001 ")), qPrintable(dlg->lastText()));
    // The save cannot resolve the client either: it says why and writes nothing.
    dlg->clear();
    press(w.get(), 6);
    QCOMPARE(dlg->shown().size(), 1);
    QVERIFY(dlg->lastText().startsWith(QStringLiteral("1001 ")));
    // The save button stays enabled after the failure.
    QCOMPARE(child<QPushButton>(w.get(), "CmdButton6")->isEnabled(), true);
}

// ---------------------------------------------------------------- search

void TstCasesChecks::searchConditions_data()
{
    QTest::addColumn<QStringList>("boxes"); // name=text pairs, filled in this order
    QTest::addColumn<QStringList>("found");
    const QString sea = QStringLiteral("海上货物运输合同纠纷");
    const QString house = QStringLiteral("房屋买卖合同纠纷");
    const QString mark = QStringLiteral("O'Neil 诉 \"老王\" 商标纠纷");
    // Each row lists boxes as name=text. 合同 matches two titles; once a title is filled, the other
    // boxes' conditions are ignored.
    QTest::newRow("title") << QStringList{"TxtAJBTF=合同"} << QStringList{house, sea};
    QTest::newRow("title with quotes") << QStringList{"TxtAJBTF=O'Neil 诉 \"老"} << QStringList{mark};
    QTest::newRow("title wins over the others") << QStringList{"TxtAJBTF=房屋", "CboSLFYf=海事"} << QStringList{house};
    // Amounts compare strictly: 500 drops the case with exactly 500 and keeps 501 and 100000000.
    QTest::newRow("amount above, bound excluded") << QStringList{"TxtSSBDf=500"} << QStringList{house, mark};
    // 99999999 keeps only the case with 100000000.
    QTest::newRow("amount of eight digits exact") << QStringList{"TxtSSBDf=99999999"} << QStringList{mark};
    // Above 3000 drops the 3000 fee and keeps 8000 and 12345678.
    QTest::newRow("fee above") << QStringList{"TxtDLFYf=3000"} << QStringList{sea, mark};
    QTest::newRow("court") << QStringList{"CboSLFYf=海事"} << QStringList{sea};
    QTest::newRow("co-counsel") << QStringList{"CboHBLSf=李"} << QStringList{sea};
    QTest::newRow("lawyer") << QStringList{"CboCBRf=李明"} << QStringList{house};
    // Both ends count: hearings on 2005-05-28 and 2005-06-28 are found, and the one on 06-29 is
    // not.
    QTest::newRow("period inclusive") << QStringList{"TxtDateB=2005-5-28", "TxtDateE=2005-6-28"}
                                      << QStringList{house, sea};
    // With one period box empty the period is ignored and the type alone decides.
    QTest::newRow("half a period: the type") << QStringList{"TxtDateB=", "TxtDateE=2005-6-28", "CboAJLXf=刑事"}
                                             << QStringList{mark};
    QTest::newRow("type") << QStringList{"TxtDateB=", "TxtDateE=", "CboAJLXf=民事"} << QStringList{sea};
    // Once the preset period is emptied and nothing else is filled, all three cases are found.
    QTest::newRow("nothing filled: whole list") << QStringList{"TxtDateB=", "TxtDateE="}
                                                << QStringList{house, mark, sea};
}

void TstCasesChecks::searchConditions()
{
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, found);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    QVERIFY(child<QGroupBox>(w.get(), "FraFind")->isVisible());
    // Typed, not left: the conditions meet at the search, not in the boxes' clearing.
    for (const QString &b : boxes) {
        // The split is at the first '=', so "TxtDateB=" types empty text and clears the preset
        // date.
        const int eq = int(b.indexOf(QLatin1Char('=')));
        typeInto(child<QWidget>(w.get(), b.left(eq)), b.mid(eq + 1), false);
    }
    child<QPushButton>(w.get(), "CmdSQL")->click();

    std::sort(found.begin(), found.end());
    QCOMPARE(listedTitles(w.get()), found);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    // After a search the find frame hides and FraTxtShow returns, browsing with the boxes locked.
    QVERIFY(!child<QGroupBox>(w.get(), "FraFind")->isVisible());
    QVERIFY(child<QGroupBox>(w.get(), "FraTxtShow")->isVisible());
    // The status panel's count equals the number of rows found.
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：%1 条记录").arg(found.size()));
    QCOMPARE(panel(w.get(), 4), QStringLiteral("浏览"));
    QVERIFY(boundinputs::isLocked(line(w.get(), "TxtTitle")));
}

void TstCasesChecks::searchBoxesClearEachOther()
{
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    const char *all[] = {"TxtAJBTF", "CboWTRf", "TxtSSBDf", "TxtDLFYf", "CboSLFYf",
                         "CboHBLSf", "CboCBRf", "TxtDateB", "TxtDateE", "CboAJLXf"};
    // Every box typed into, none left; the amount boxes take digits only.
    auto fillAll = [&] {
        for (const char *n : all) {
            const QString name = QString::fromLatin1(n);
            typeInto(child<QWidget>(w.get(), name),
                     name.startsWith(QLatin1String("TxtSSBD")) || name.startsWith(QLatin1String("TxtDLFY"))
                         ? QStringLiteral("2005") : QStringLiteral("2005-5-28"),
                     false);
        }
    };
    auto filled = [&] {
        QStringList l;
        for (const char *n : all)
            if (!boundinputs::boxText(child<QWidget>(w.get(), QString::fromLatin1(n))).isEmpty())
                l << QString::fromLatin1(n);
        return l;
    };
    fillAll();
    QVERIFY(leaveBox(line(w.get(), "TxtDateB")));
    // Leaving TxtDateB clears every box except the two period boxes.
    QCOMPARE(filled(), (QStringList{"TxtDateB", "TxtDateE"}));
    fillAll();
    leaveBox(line(w.get(), "TxtDateE"));
    // Leaving TxtDateE keeps the type box as well.
    QCOMPARE(filled(), (QStringList{"TxtDateB", "TxtDateE", "CboAJLXf"}));
    fillAll();
    pickEntry(combo(w.get(), "CboWTRf"), 1);
    QVERIFY(leaveBox(combo(w.get(), "CboWTRf")));
    // Leaving the client box after a pick clears all the others.
    QCOMPARE(filled(), QStringList{"CboWTRf"});

    // A period box is left only with a date.
    typeInto(line(w.get(), "TxtDateB"), QString(), false);
    // An empty period box is refused with the 1985 hint.
    QVERIFY(!leaveBox(line(w.get(), "TxtDateB")));
    QCOMPARE(dlg->texts(), QStringList{kHint1985});

    // A client name that is not the selected entry is refused.
    dlg->clear();
    typeInto(combo(w.get(), "CboWTRf"), QStringLiteral("陈建"), false);
    QVERIFY(!leaveBox(combo(w.get(), "CboWTRf")));
    QCOMPARE(dlg->texts(), QStringList{kPickClient});
    // The refused text stays in the box.
    QCOMPARE(combo(w.get(), "CboWTRf")->currentText(), QStringLiteral("陈建"));

    // Leaving a real box by Tab runs its clearing.
    fillAll();
    QLineEdit *title = line(w.get(), "TxtAJBTF");
    title->setFocus();
    QTest::keyClick(title, Qt::Key_Tab);
    QCOMPARE(filled(), QStringList{"TxtAJBTF"});
}

void TstCasesChecks::typedClientNameIsNoPick_data()
{
    QTest::addColumn<QStringList>("steps"); // "tab", "enter", "search" (a click on 执行查寻)
    QTest::newRow("Tab, Tab again") << QStringList{"tab", "tab"};
    QTest::newRow("Enter, Tab") << QStringList{"enter", "tab"};
    QTest::newRow("Enter, 执行查寻") << QStringList{"enter", "search"};
}

// Only a pick in the drop-down names a client in the search frame; a typed
// name, even one that two clients share, names neither.
void TstCasesChecks::typedClientNameIsNoPick()
{
    QFETCH(QStringList, steps);
    // A second 陈建国 with a case of their own, so two clients share the name.
    const qint64 twin = m_db->insertClient(QStringLiteral("陈建国"));
    m_db->insertCase(twin, QStringLiteral("借款合同纠纷"));
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    QComboBox *box = combo(w.get(), "CboWTRf");
    auto *search = child<QPushButton>(w.get(), "CmdSQL");
    auto focusInBox = [&] { return QApplication::focusWidget() == box || box->isAncestorOf(QApplication::focusWidget()); };
    box->setFocus();
    typeText(box, QStringLiteral("陈建国"));

    // Only tab and search steps refuse; an Enter alone shows no message, so the expected list
    // holds one kPickClient per refusing step so far.
    int refusals = 0;
    for (const QString &step : steps) {
        if (step == u"enter") {
            QTest::keyClick(box, Qt::Key_Return);
        } else {
            if (step == u"tab")
                QTest::keyClick(box, Qt::Key_Tab);
            else
                desktopClick(search);
            ++refusals;
        }
        // QStringList(n, s) builds n copies of kPickClient.
        QCOMPARE(dlg->texts(), QStringList(refusals, kPickClient));
        QVERIFY(focusInBox());
        QCOMPARE(box->currentText(), QStringLiteral("陈建国"));
    }
    QVERIFY(child<QGroupBox>(w.get(), "FraFind")->isVisible());
    // Four cases are still listed: nothing was searched.
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：4 条记录"));

    // The second 陈建国 picked from the list is the one searched for.
    dlg->clear();
    pickEntry(box, box->findData(twin));
    QTest::mouseClick(search, Qt::LeftButton);
    QVERIFY(dlg->shown().isEmpty());
    // Only the twin's case is found.
    QCOMPARE(listedTitles(w.get()), QStringList{QStringLiteral("借款合同纠纷")});
}

// Alt+C of "关闭(&Close)" leaves the period box as Tab would: its check comes first.
void TstCasesChecks::accessKeyChecksThePeriodFirst()
{
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    auto *frame = child<QGroupBox>(w.get(), "FraFind");
    QLineEdit *start = line(w.get(), "TxtDateB");
    start->setFocus();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("abc"));
    QTest::keyClick(start, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(dlg->texts(), QStringList{kHint1985});
    // The 150 ms wait gives a queued button action time to run, had the key reached the button.
    QTest::qWait(150); // the button would have acted by now
    QVERIFY(frame->isVisible());
    QCOMPARE(QApplication::focusWidget(), start);

    // With a date the same key closes the frame, without a message.
    dlg->clear();
    start->selectAll();
    QTest::keyClicks(start, QStringLiteral("2005-6-1"));
    QTest::keyClick(start, Qt::Key_C, Qt::AltModifier);
    // QTRY_VERIFY polls, because the frame closes only once the event loop has run.
    QTRY_VERIFY(!frame->isVisible());
    QVERIFY(dlg->shown().isEmpty());
}

void TstCasesChecks::searchRefusesWhatItCannotAsk_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    QTest::newRow("pasted amount") << "TxtSSBDf" << "5万" << kAmountKeys << "Orvenda";
    QTest::newRow("pasted fee") << "TxtDLFYf" << "1e3" << kFeeSearchKeys << "Orvenda";
    QTest::newRow("amount of blanks") << "TxtSSBDf" << " " << kAmountKeys << "Orvenda";
    // Twenty-five digits, more than a stored amount holds.
    QTest::newRow("amount past what is held") << "TxtSSBDf" << "1234567890123456789012345" << kAmountKeys << "Orvenda";
    QTest::newRow("client not picked") << "CboWTRf" << "陈建国" << kPickClient << "Tamrivo";
    // June has 30 days, so 2005-6-31 is no date.
    QTest::newRow("period not a date") << "TxtDateE" << "2005-6-31" << kBadDate << "Tamrivo";
}

void TstCasesChecks::searchRefusesWhatItCannotAsk()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    // Except in the period row, both period boxes are emptied so that only the box under test can
    // refuse.
    if (box != "TxtDateE") {
        typeInto(line(w.get(), "TxtDateB"), QString(), false);
        typeInto(line(w.get(), "TxtDateE"), QString(), false);
    }
    // What the amount boxes' key filter would refuse comes in by a paste.
    if (box.startsWith(QLatin1String("TxtSSBD")) || box.startsWith(QLatin1String("TxtDLFY")))
        pasteOver(child<QWidget>(w.get(), box), text);
    else
        typeInto(child<QWidget>(w.get(), box), text, false);
    child<QPushButton>(w.get(), "CmdSQL")->click();
    QCOMPARE(dlg->shown().size(), 1);
    QTEST(dlg->lastText(), "message");
    QTEST(dlg->shown().first().title, "title");
    // Nothing was searched: the frame stays open over the whole list.
    QVERIFY(child<QGroupBox>(w.get(), "FraFind")->isVisible());
    // Still the count shown after opening.
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：3 条记录"));
    QCOMPARE(panel(w.get(), 4), QStringLiteral("浏览"));
}

void TstCasesChecks::searchNothingFound()
{
    InstallDialogs<PeekDialogs> dlg;
    auto w = openWindow();
    // peek reads status panel 4 each time a message is up.
    dlg.d.peek = [&] { return panel(w.get(), 4); };
    // The preset period runs from today to one month ahead.
    press(w.get(), 9);
    QCOMPARE(line(w.get(), "TxtDateB")->text(), QStringLiteral("2005-5-28"));
    QCOMPARE(line(w.get(), "TxtDateE")->text(), QStringLiteral("2005-6-28"));
    QVERIFY(showActive(w.get()));
    typeInto(line(w.get(), "TxtDateB"), QString(), false);
    typeInto(line(w.get(), "TxtDateE"), QString(), false);
    typeInto(line(w.get(), "TxtAJBTF"), QStringLiteral("%不存在%"), false);
    child<QPushButton>(w.get(), "CmdSQL")->click();
    QCOMPARE(dlg->texts(), QStringList{kNotFound});
    QCOMPARE(dlg->shown().first().title, QStringLiteral("Tamrivo"));
    // While the message is up the panel shows what was searched for.
    QCOMPARE(dlg.d.seen, QStringList{QStringLiteral("查找：%不存在%")});
    // The whole list again, browsing.
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：3 条记录"));
    // The total is 8000 + 3000 + 12345678 = 12356678.
    QCOMPARE(panel(w.get(), 3), QStringLiteral("代理费合计：12356678 元"));
    QCOMPARE(panel(w.get(), 4), QStringLiteral("浏览"));
    QVERIFY(!child<QGroupBox>(w.get(), "FraFind")->isVisible());

    // A narrowed list counts and totals only what it shows; a save brings the whole list back.
    press(w.get(), 9);
    typeInto(line(w.get(), "TxtAJBTF"), QStringLiteral("合同"), false);
    child<QPushButton>(w.get(), "CmdSQL")->click();
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：2 条记录"));
    // 合同 matches two cases, so the total is 8000 + 3000 = 11000.
    QCOMPARE(panel(w.get(), 3), QStringLiteral("代理费合计：11000 元"));
    // Button 5, then a save by button 6 answered Yes; after it the whole list is shown again.
    press(w.get(), 5);
    dlg->pushAnswer(ui::Answer::Yes);
    press(w.get(), 6);
    QCOMPARE(panel(w.get(), 2), QStringLiteral("共：3 条记录"));
}

void TstCasesChecks::searchFailureIsReported_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("count");
    // A pattern past the engine's limit fails the search alone: the whole list comes back.
    QTest::newRow("pattern too long") << QString(20000, QChar(0x5408)) << true
                                      << QStringList{"1014 查找的文字太长。（数据库引擎：LIKE or GLOB pattern too complex）"} << QStringLiteral("共：3 条记录");
    QTest::newRow("connection lost") << QStringLiteral("合同") << false
                                     << QStringList{"1001 数据库连接没有打开。"} << QStringLiteral("共：0 条记录");
}

void TstCasesChecks::searchFailureIsReported()
{
    QFETCH(QString, title);
    QFETCH(bool, connected);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    // The long title is pasted in one step rather than typed key by key.
    pasteOver(line(w.get(), "TxtAJBTF"), title);
    if (!connected)
        m_db->conn().close();
    child<QPushButton>(w.get(), "CmdSQL")->click();
    // The failure itself, once, never "nothing found".
    QTEST(dlg->texts(), "messages");
    QVERIFY(!child<QGroupBox>(w.get(), "FraFind")->isVisible());
    QTEST(panel(w.get(), 2), "count");
    // After the failure the window is browsing again, with the title read-only.
    QVERIFY(line(w.get(), "TxtTitle")->isReadOnly());
}

void TstCasesChecks::exportNarrowedGrid()
{
    // cells is shared by all RecordingWorkbook instances, so it is cleared before this export
    // writes into it.
    RecordingWorkbook::cells.clear();
    gridexport::setWorkbookFactory([] { return std::make_unique<RecordingWorkbook>(); });
    QStringList opened;
    // The hook records the path and returns true, so no file is opened on the desktop.
    desktop::setOpenHook([&](const QString &p) {
        opened << p;
        return true;
    });
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    QVERIFY(showActive(w.get()));
    press(w.get(), 9);
    typeInto(line(w.get(), "TxtAJBTF"), QStringLiteral("房屋"), false);
    child<QPushButton>(w.get(), "CmdSQL")->click();
    // The second press reopens the search frame, where CmdOutFile lives.
    press(w.get(), 9);
    child<QPushButton>(w.get(), "CmdOutFile")->click();
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(RecordingWorkbook::cells.value("A1"), QStringLiteral("客户名称"));
    // X is column 24 and AA column 27; the header row ends at AA, because AB1 is empty.
    QCOMPARE(RecordingWorkbook::cells.value("X1"), QStringLiteral("开庭日期"));
    QCOMPARE(RecordingWorkbook::cells.value("AA1"), QStringLiteral("案件类型"));
    QCOMPARE(RecordingWorkbook::cells.value("A2"), QStringLiteral("陈建国"));
    QCOMPARE(RecordingWorkbook::cells.value("C2"), QStringLiteral("房屋买卖合同纠纷"));
    QCOMPARE(RecordingWorkbook::cells.value("X2"), QStringLiteral("20050628"));
    // Only row 2 is filled, matching the one case the narrowed grid shows.
    QVERIFY(!RecordingWorkbook::cells.contains("A3"));
    QVERIFY(!RecordingWorkbook::cells.contains("AB1"));
}

LAWYER_TEST_MAIN(TstCasesChecks)
#include "tst_cases_checks.moc"
