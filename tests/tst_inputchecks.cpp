/*
 * Tests the shared input helpers that forms call while a user types, leaves a box or searches. It
 * covers date and length checks that raise a message and report cancel, a digit key filter that
 * zeroes refused keys, and money formatting and parsing with their digit limits. It also covers
 * paste limits in one-line boxes and a combo box sized by a character count. The search part
 * checks building a query from the first filled of several conditions and clearing the other
 * search boxes. The rest covers a wrapper that skips checks on locked boxes and the texts shown
 * when a client name is not found. ScopedDialogs gathers the messages raised, and DbFixture
 * supplies a database where rows are stored or read.
 */
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/InputChecks.h"
#include "common/Mdl.h"
#include "common/OneConditionSearch.h"
#include "common/ResolveClientName.h"
#include "platform/InputEvents.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// Each slot is one test, and a slot with a _data twin runs once per row of that table.
class TstInputChecks : public QObject {
    Q_OBJECT
private slots:
    void checkDateBox_data();
    void checkDateBox();
    void digitKeyFilter_data();
    void digitKeyFilter();
    void checkTextLength_data();
    void checkTextLength();
    void money_data();
    void money();
    void moneyRefused_data();
    void moneyRefused();
    void moneyHeldToTheCent_data();
    void moneyHeldToTheCent();
    void oneLineBoxHoldsLongPastes();
    void nameBoxSizedAsQtsPolicy();
    void oneConditionQuery();
    void dateRangeCondition_data();
    void dateRangeCondition();
    void dateRangeIncludesBothDays();
    void clearOtherSearchBoxes();
    void standAsideWhenLocked_data();
    void standAsideWhenLocked();
    void clientNameTexts_data();
    void clientNameTexts();
};

void TstInputChecks::checkDateBox_data()
{
    QTest::addColumn<int>("guard");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cancel");

    // Guards travel as int because QTest columns are typed. NonBlank exempts empty and blank-only
    // text, NonEmpty exempts only empty text, LongerThanOne exempts single characters, and None
    // exempts none of these.
    const int none = int(DateGuard::None), blank = int(DateGuard::NonBlank), empty = int(DateGuard::NonEmpty),
              one = int(DateGuard::LongerThanOne);
    QTest::newRow("date passes") << none << "2005-5-28" << false;
    QTest::newRow("two-digit month and day") << none << "1985-05-28" << false;
    QTest::newRow("impossible date") << blank << "2005-13-45" << true;
    QTest::newRow("text") << empty << "abc" << true;
    QTest::newRow("no guard: empty refused") << none << "" << true;
    QTest::newRow("no guard: blanks refused") << none << "  " << true;
    QTest::newRow("non-blank: blanks pass") << blank << "   " << false;
    QTest::newRow("non-blank: empty passes") << blank << "" << false;
    QTest::newRow("non-empty: empty passes") << empty << "" << false;
    QTest::newRow("non-empty: blanks refused") << empty << " " << true;
    QTest::newRow("longer than one: one char passes") << one << "x" << false;
    QTest::newRow("longer than one: two chars refused") << one << "xy" << true;
}

void TstInputChecks::checkDateBox()
{
    QFETCH(int, guard);
    QFETCH(QString, text);
    QFETCH(bool, cancel);
    ui::ScopedDialogs dlg;
    QLineEdit box;
    box.setText(text);
    // CheckDateBox returns true to cancel. The box text is never rewritten. A refusal raises
    // exactly one message, the given hint, under the app title.
    QCOMPARE(CheckDateBox(&box, DateGuard(guard), DateHint2005()), cancel);
    QCOMPARE(box.text(), text); // the text stays as typed
    if (cancel) {
        QCOMPARE(dlg->shown().size(), 1);
        QCOMPARE(dlg->lastText(), QStringLiteral("请输入\u30002005-05-28\u3000格式的日期"));
        QCOMPARE(dlg->shown().first().title, ui::appTitle());
    } else {
        QVERIFY(dlg->shown().isEmpty());
    }
}

void TstInputChecks::digitKeyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("passes");
    // Keys are character codes and only ASCII 0 to 9 pass. Backspace (8), Enter (13), Ctrl+V (22)
    // and the full-width digit two (0xFF12) are all refused.
    QTest::newRow("0") << int('0') << true;
    QTest::newRow("9") << int('9') << true;
    QTest::newRow("backspace") << 8 << false;
    QTest::newRow("enter") << 13 << false;
    QTest::newRow("ctrl+v") << 22 << false;
    QTest::newRow("point") << int('.') << false;
    QTest::newRow("minus") << int('-') << false;
    QTest::newRow("full-width two") << 0xFF12 << false;
    QTest::newRow("letter") << int('a') << false;
}

void TstInputChecks::digitKeyFilter()
{
    QFETCH(int, key);
    QFETCH(bool, passes);
    ui::ScopedDialogs dlg;
    int k = key;
    const QString msg = QStringLiteral("请输入0－9的数字（半角)\n输入完毕请按“保存”命令按钮");
    // The key is passed by reference. A passing key is left as it was; a refused key is set to 0
    // and the message shows once.
    DigitKeyFilter(k, msg);
    QCOMPARE(k, passes ? key : 0);
    QCOMPARE(dlg->shown().size(), passes ? 0 : 1);
    if (!passes) {
        QCOMPARE(dlg->lastText(), msg);
        QCOMPARE(dlg->shown().first().title, QStringLiteral("Orvenda"));
    }
}

void TstInputChecks::checkTextLength_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("trimmed");
    QTest::addColumn<bool>("refused");

    // Length counts characters, so each Chinese character counts as one. Untrimmed, a trailing
    // blank also counts, turning twelve characters into thirteen, which exceeds a limit of 12.
    QTest::newRow("four Chinese characters pass") << "男男男男" << 4 << false << false;
    QTest::newRow("five are refused") << "男男男男男" << 4 << false << true;
    QTest::newRow("twelve pass") << "一二三四五六七八九十甲乙" << 12 << false << false;
    QTest::newRow("trailing blanks count") << "一二三四五六七八九十甲乙 " << 12 << false << true;
    QTest::newRow("trimmed: blanks around do not count") << "  一二三四五六七八九十甲乙  " << 12 << true << false;
    // Trimming drops only the outer blanks, so thirteen characters still exceed a limit of 12.
    QTest::newRow("trimmed: thirteen refused") << "一二三四五六七八九十甲乙丙 " << 12 << true << true;
    QTest::newRow("post code of seven passes") << " 1234567 " << 7 << true << false;
    QTest::newRow("post code of eight refused") << "12345678" << 7 << true << true;
}

void TstInputChecks::checkTextLength()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(bool, trimmed);
    QFETCH(bool, refused);
    ui::ScopedDialogs dlg;
    // A true result means refused and the given message shown once; passing text shows nothing.
    QCOMPARE(CheckTextLength(text, limit, trimmed, QStringLiteral("姓名不能超过6个汉字")), refused);
    QCOMPARE(dlg->texts(), refused ? QStringList{"姓名不能超过6个汉字"} : QStringList());
}

void TstInputChecks::money_data()
{
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("shown");
    // Rows fix the shown form: the yuan sign, thousands commas, two decimals rounded half up, and
    // the minus sign placed before the currency sign. 999.999 becomes 1,000.00, and 1.005, which a
    // double holds just below, still shows as 1.01.
    QTest::newRow("zero") << 0.0 << "￥0.00";
    QTest::newRow("cents") << 1234.5 << "￥1,234.50";
    QTest::newRow("rounded") << 1234.5678 << "￥1,234.57";
    QTest::newRow("millions") << 1234567.891 << "￥1,234,567.89";
    QTest::newRow("hundreds") << 999.999 << "￥1,000.00";
    QTest::newRow("negative") << -20.0 << "-￥20.00";
    QTest::newRow("large") << 12345678901.25 << "￥12,345,678,901.25";
    QTest::newRow("largest held to the cent") << 9999999999999.99 << "￥9,999,999,999,999.99";
    QTest::newRow("half a cent typed") << 1.005 << "￥1.01";
}

void TstInputChecks::money()
{
    QFETCH(double, amount);
    QFETCH(QString, shown);
    QCOMPARE(boundinputs::formatMoney(amount), shown);
    // Every shown form must parse back to an amount that formats identically. Parsing also accepts
    // surrounding blanks and the half-width ¥ sign as well as ￥.
    double back = 0;
    QVERIFY(boundinputs::parseMoney(shown, &back));
    QCOMPARE(boundinputs::formatMoney(back), shown);
    // What a user types back into a money box.
    QVERIFY(boundinputs::parseMoney(QStringLiteral(" 1234.5 "), &back));
    QCOMPARE(back, 1234.5);
    QVERIFY(boundinputs::parseMoney(QStringLiteral("¥12"), &back));
    QCOMPARE(back, 12.0);
}

void TstInputChecks::moneyRefused_data()
{
    QTest::addColumn<QString>("text");
    // Refused are words, misplaced or doubled separators, a lone sign, a leading plus, any
    // exponent, infinity, and amounts whose digits run too long. Too long here means fourteen
    // integer digits, thirteen digits with three decimals, or thirteen nines with three decimals
    // that round up past thirteen digits.
    QTest::newRow("words") << "一百元";
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("comma after point") << "1.234,5";
    QTest::newRow("double comma") << "1,,234";
    QTest::newRow("sign only") << "-￥";
    QTest::newRow("plus") << "+5";
    QTest::newRow("exponent") << "1e308";
    QTest::newRow("small exponent") << "1e3";
    QTest::newRow("infinity") << "inf";
    QTest::newRow("25 digits") << "1234567890123456789012345";
    QTest::newRow("14 digits and the cents") << "99999999999999";
    QTest::newRow("13 digits and 3 decimals") << "1234567890123.456";
    QTest::newRow("rounded up past the digits") << "9999999999999.999";
}

void TstInputChecks::moneyRefused()
{
    QFETCH(QString, text);
    double v = 0;
    // parseMoney reports failure by returning false. parseText, given a money field and a field
    // name, throws DbError on the same text.
    QVERIFY(!boundinputs::parseMoney(text, &v));
    QVERIFY_THROWS_EXCEPTION(db::DbError, boundinputs::parseText(text, db::FieldType::Money, BoundFormat::Money,
                                                                  QStringLiteral("收入")));
}

void TstInputChecks::moneyHeldToTheCent_data()
{
    QTest::addColumn<QString>("typed");
    // The stored column is the money display text: no sign or commas, no decimals on a whole
    // amount, and at most four decimals, so 0.123456 comes back as 0.1235.
    QTest::addColumn<QString>("stored"); // the amount as a list shows it back
    QTest::newRow("13 digits") << "9999999999999" << "9999999999999";
    QTest::newRow("13 digits and the cents") << "9,999,999,999,999.99" << "9999999999999.99";
    QTest::newRow("ten-thousandths") << "12345678901.2345" << "12345678901.2345";
    QTest::newRow("past the fourth decimal") << "0.123456" << "0.1235";
    QTest::newRow("negative") << "-￥1,234.05" << "-1234.05";
}

void TstInputChecks::moneyHeldToTheCent()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    double v = 0;
    QVERIFY(boundinputs::parseMoney(typed, &v));
    // Written to a money column and read back, the amount is the same to the last digit.
    QCOMPARE(db::Recordset::displayText(v, db::FieldType::Money), stored);
}

// Checks both a MakeLine box and the line edit of a MakeCombo box. The window must be active so
// that Ctrl+V reaches the focused box.
void TstInputChecks::oneLineBoxHoldsLongPastes()
{
    QWidget w;
    QLineEdit *line = MakeLine(&w, QStringLiteral("TxtAddress"));
    QComboBox *combo = MakeCombo(&w, QStringLiteral("CboSLFY"));
    combo->move(0, 40);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    for (QLineEdit *box : {line, combo->lineEdit()}) {
        // A fresh ScopedDialogs for each box keeps the first box's message out of the second box's
        // check.
        ui::ScopedDialogs dlg;
        box->setFocus();
        // Past Qt's usual 32,767: kept whole, nothing to say.
        QGuiApplication::clipboard()->setText(QString(40000, QChar(0x6848)));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text().size(), 40000);
        QVERIFY(dlg->shown().isEmpty());
        // Past what the box holds: cut there, and said.
        box->clear();
        // kOneLineLimit plus five characters are cut back to kOneLineLimit, with exactly one
        // message about the cut.
        QGuiApplication::clipboard()->setText(QString(kOneLineLimit + 5, QLatin1Char('x')));
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text().size(), kOneLineLimit);
        QCOMPARE(dlg->texts(), QStringList{QStringLiteral("这一栏最多容纳 100000 个字符，多出的文字没有放进来。")});
        box->clear();
    }
}

void TstInputChecks::oneConditionQuery()
{
    QLineEdit title, place;
    QCheckBox adviser;
    const db::SqlQuery base(QStringLiteral("select * from 客户通讯录 "));
    const std::vector<SearchCondition> conds{LikeCondition(&title, QStringLiteral("客户名称")),
                                             LikeCondition(&place, QStringLiteral("地址")),
                                             FixedCondition(&adviser, QStringLiteral(" where 顾问单位 <> 0"))};

    // Conditions are tried in list order and only the first filled one applies. applied is that
    // condition's index. When nothing is filled it is -1, and the base SQL goes out unchanged with
    // no parameters.
    OneConditionQuery q = BuildOneConditionQuery(base, conds);
    QCOMPARE(q.applied, -1);
    QCOMPARE(q.query.sql, base.sql);
    QVERIFY(q.query.params.isEmpty());

    adviser.setChecked(true);
    place.setText(QStringLiteral("  "));
    q = BuildOneConditionQuery(base, conds);
    QCOMPARE(q.applied, 1); // blanks are a filled condition, taken untrimmed
    // A like condition appends a where clause that matches the text anywhere, through one bound
    // parameter rather than text pasted into the SQL.
    QCOMPARE(q.query.sql, base.sql + QStringLiteral(" where 地址 like '%' || ? || '%'"));
    QCOMPARE(q.query.params, QVariantList{QStringLiteral("  ")});

    // Quotes in the text reach the query only as an unchanged parameter value.
    title.setText(QStringLiteral("O'Neil \"A\""));
    q = BuildOneConditionQuery(base, conds);
    QCOMPARE(q.applied, 0);
    QCOMPARE(q.query.params, QVariantList{QStringLiteral("O'Neil \"A\"")});

    title.clear();
    place.clear();
    q = BuildOneConditionQuery(base, conds);
    QCOMPARE(q.applied, 2);
    // A checked fixed condition appends its clause text as given, with no parameters.
    QCOMPARE(q.query.sql, base.sql + QStringLiteral(" where 顾问单位 <> 0"));
}

void TstInputChecks::dateRangeCondition_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("applied");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QVariantList>("params");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    const QString bad = QStringLiteral("输入日期类型有错。请重新输入!");
    // Dates are bound as eight-digit year-month-day numbers. A range counts as filled only when
    // both boxes hold text, so with one side empty the fixed condition at index 2 applies instead.
    // When both boxes hold text but one is not a date, the range still applies with refused set,
    // one error message, and 0 bound for each side that failed.
    QTest::newRow("both dates") << "2005-5-1" << "2005-5-31" << 1 << false << QVariantList{20050501LL, 20050531LL} << none;
    QTest::newRow("only the first: next condition") << "2005-5-1" << "" << 2 << false << QVariantList() << none;
    QTest::newRow("only the last: next condition") << "" << "2005-5-31" << 2 << false << QVariantList() << none;
    QTest::newRow("first no date") << "五月" << "2005-5-31" << 1 << true << QVariantList{0LL, 0LL} << QStringList{bad};
    QTest::newRow("last no date") << "2005-5-1" << " " << 1 << true << QVariantList{20050501LL, 0LL} << QStringList{bad};
}

void TstInputChecks::dateRangeCondition()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, applied);
    QFETCH(bool, refused);
    QFETCH(QVariantList, params);
    QFETCH(QStringList, messages);
    ui::ScopedDialogs dlg;
    QLineEdit title, b, e;
    QCheckBox done;
    done.setChecked(true);
    b.setText(from);
    e.setText(to);
    const db::SqlQuery base(QStringLiteral("select * from 公务记事 "));
    const OneConditionQuery q = BuildOneConditionQuery(
        base, {LikeCondition(&title, QStringLiteral("公务标题")), DateRangeCondition(&b, &e, QStringLiteral("日期ymd")),
               FixedCondition(&done, QStringLiteral(" where 完成 = 0"))});
    QCOMPARE(q.applied, applied);
    QCOMPARE(q.refused, refused);
    // SQL and parameters are checked only where the range applied. Refused rows are included,
    // since they still bind their parameters.
    if (applied == 1) {
        QCOMPARE(q.query.sql, base.sql + QStringLiteral(" where 日期ymd between ? and ?"));
        QCOMPARE(q.query.params, params);
    }
    QCOMPARE(dlg->texts(), messages);
}

void TstInputChecks::dateRangeIncludesBothDays()
{
    DbFixture db;
    // Stores rows for the day before, both end days, a middle day and the day after, each keyed by
    // its mdl::DateToYmd number. Returning the two ends and the middle shows that the range is
    // inclusive, and that an end typed with a padded month converts to the same number.
    for (const auto &d : {"2005-4-30", "2005-5-1", "2005-5-15", "2005-5-31", "2005-6-1"})
        db.insertRow(QStringLiteral("公务记事"), {{QStringLiteral("公务标题"), QString::fromUtf8(d)},
                                                  {QStringLiteral("日期ymd"), qlonglong(mdl::DateToYmd(QString::fromUtf8(d)))}});
    QLineEdit b, e;
    b.setText(QStringLiteral("2005-5-1"));
    e.setText(QStringLiteral("2005-05-31"));
    const OneConditionQuery q = BuildOneConditionQuery(
        db::SqlQuery(QStringLiteral("SELECT 公务标题 FROM 公务记事 ")), {DateRangeCondition(&b, &e, QStringLiteral("日期ymd"))});
    db::Recordset rs;
    rs.Open(q.query, db.conn());
    QStringList titles;
    for (int r = 0; r < rs.rowCount(); ++r)
        titles << rs.cellText(r, 0);
    // Sorted because the query sets no order.
    titles.sort();
    QCOMPARE(titles, (QStringList{"2005-5-1", "2005-5-15", "2005-5-31"}));
}

void TstInputChecks::clearOtherSearchBoxes()
{
    QLineEdit a, b;
    QComboBox c;
    c.setEditable(true);
    QCheckBox d;
    a.setText(QStringLiteral("甲"));
    b.setText(QStringLiteral("乙"));
    c.setEditText(QStringLiteral("丙"));
    d.setChecked(true);
    // Every box in the first list that is not in the second is cleared. Line edits and the
    // editable combo lose their text, and the check box is unchecked; the kept box is untouched.
    ClearOtherSearchBoxes({&a, &b, &c, &d}, {&b});
    QCOMPARE(a.text(), QString());
    QCOMPARE(b.text(), QStringLiteral("乙"));
    QCOMPARE(c.currentText(), QString());
    QVERIFY(!d.isChecked());
}

void TstInputChecks::standAsideWhenLocked_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("unlocked: the checks speak") << false;
    QTest::newRow("locked: the checks stand aside") << true;
}

void TstInputChecks::standAsideWhenLocked()
{
    // StandAsideWhenLocked wraps a handler so that it runs only when boundinputs::setLocked has
    // not locked the box. Each handler here leaves a visible trace, so the test can tell whether
    // it ran.
    QFETCH(bool, locked);
    ui::ScopedDialogs dlg;
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *date = new QLineEdit(&w);
    auto *ymd = new QLineEdit(&w);
    auto *amount = new QLineEdit(&w);
    auto *next = new QLineEdit(&w);
    for (QLineEdit *e : {date, ymd, amount, next})
        layout->addWidget(e);
    date->setText(QStringLiteral("不是日期"));
    ymd->setText(QStringLiteral("20050528"));
    boundinputs::setLocked(date, locked);
    boundinputs::setLocked(amount, locked);
    // Sets cancel on a refused date to keep focus in the box. It always writes 0 into the next
    // box, so that box's text shows whether the handler ran at all.
    ui::installValidate(date, StandAsideWhenLocked(date, [&](bool &cancel) {
                            if (CheckDateBox(date, DateGuard::NonEmpty, DateHint1985()))
                                cancel = true;
                            ymd->setText(QStringLiteral("0"));
                        }));
    // The amount box shares the date box's lock state, so a typed letter reaches the digit filter
    // only when unlocked.
    ui::installKeyPress(amount, StandAsideWhenLocked(amount, [](int &k) { DigitKeyFilter(k, QStringLiteral("数字")); }));
    QVERIFY(showActive(&w));

    date->setFocus();
    QTest::keyClick(date, Qt::Key_Tab);
    // Tabbing out of the date box: when unlocked, the refusal keeps focus there and shows the
    // hint; when locked, focus moves on to the next box.
    QCOMPARE(QApplication::focusWidget(), locked ? ymd : date);
    QCOMPARE(ymd->text(), locked ? QStringLiteral("20050528") : QStringLiteral("0"));
    QCOMPARE(date->text(), QStringLiteral("不是日期"));
    QCOMPARE(dlg->texts(), locked ? QStringList() : QStringList{DateHint1985()});

    // Cleared so the key check sees only the amount box's message.
    dlg->clear();
    amount->setFocus();
    QTest::keyClicks(amount, QStringLiteral("a"));
    QCOMPARE(dlg->texts(), locked ? QStringList() : QStringList{QStringLiteral("数字")});
}

void TstInputChecks::clientNameTexts_data()
{
    QTest::addColumn<QString>("savedIn");
    QTest::addColumn<QString>("extraLine");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("questionEnd");

    const QString lastLine = QStringLiteral("选择“否”重新输入正确的当事人名称。");
    // An empty savedIn keeps the texts' default, as the first row's confirmation shows.
    // extraQuestionLine, when set, follows the question's closing line on a line of its own.
    QTest::newRow("the case window's texts") << QString() << QString() << "已经将“新客户”保存了客户信息表中" << lastLine;
    QTest::newRow("the diary's confirmation") << "客户（当事人）信息表中" << QString()
                                               << "已经将“新客户”保存了客户（当事人）信息表中" << lastLine;
    QTest::newRow("a further question line") << "客户（当事人）信息表中" << "请尽量在“客户信息”窗口中填写当事人的详细资料!"
                                             << "已经将“新客户”保存了客户（当事人）信息表中"
                                             << lastLine + "\n请尽量在“客户信息”窗口中填写当事人的详细资料!";
}

void TstInputChecks::clientNameTexts()
{
    QFETCH(QString, savedIn);
    QFETCH(QString, extraLine);
    QFETCH(QString, confirmation);
    QFETCH(QString, questionEnd);
    DbFixture db;
    ui::ScopedDialogs dlg;
    QComboBox name;
    name.setEditable(true);
    QLineEdit id;
    name.setEditText(QStringLiteral("新客户"));
    ClientNameTexts texts;
    if (!savedIn.isEmpty())
        texts.savedIn = savedIn;
    texts.extraQuestionLine = extraLine;
    // The queued Yes answers the not-found question. The name is then stored as a new client and a
    // confirmation shows. The id box gets the new row's key, and ResolveClientName still returns
    // false.
    dlg->pushAnswer(ui::Answer::Yes);
    QVERIFY(!ResolveClientName(&name, &id, texts));
    QCOMPARE(dlg->texts().size(), 2);
    QVERIFY(dlg->texts().at(0).startsWith(QStringLiteral("在当事人(客户名称)信息表中没有找到：“新客户”的相关信息。\n")));
    // Only the start and end of the question are fixed, and the middle text is left free.
    QVERIFY2(dlg->texts().at(0).endsWith(QStringLiteral("当事人信息表中\n") + questionEnd), qPrintable(dlg->texts().at(0)));
    QCOMPARE(dlg->texts().at(1), confirmation);
    QCOMPARE(id.text(), db.conn().scalar(db::SqlQuery("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 = '新客户'")).toString());
}

LAWYER_TEST_MAIN(TstInputChecks)
#include "tst_inputchecks.moc"

// A name box sized by characters asks for the size Qt's own box asks for
// under AdjustToMinimumContentsLengthWithIcon: in the window's font and
// others, empty, with long entries and with a placeholder.
void TstInputChecks::nameBoxSizedAsQtsPolicy()
{
    QWidget parent;
    QFont small = parent.font();
    small.setPointSize(9);
    QFont large = parent.font();
    large.setPointSize(14);
    // Each combination of font, character count and fill gets a fresh pair of boxes, so items or a
    // placeholder never carry over into the next case.
    for (const QFont &font : {parent.font(), small, large})
        for (int characters : {1, 6, 20})
            for (int fill = 0; fill < 3; ++fill) {
                QComboBox *name = MakeCombo(&parent, QStringLiteral("name"));
                auto *qt = new QComboBox(&parent);
                qt->setEditable(true);
                for (QComboBox *box : {name, qt}) {
                    box->setFont(font);
                    if (fill >= 1)
                        box->addItems({QStringLiteral("北京市第一中级人民法院知识产权庭"), QStringLiteral("甲")});
                    if (fill == 2)
                        box->setPlaceholderText(QStringLiteral("选择或输入一个相当长的当事人名称"));
                }
                // SizeComboByCharacters must give the same size hint and minimum size hint as a Qt
                // combo set to that policy and minimum length.
                SizeComboByCharacters(name, characters);
                qt->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                qt->setMinimumContentsLength(characters);
                QCOMPARE(name->sizeHint(), qt->sizeHint());
                QCOMPARE(name->minimumSizeHint(), qt->minimumSizeHint());
            }
}
