/*
 * Tests the ranking window FrmChartCompare. It opens from the main menu, ranks every staff member
 * over a date range into the 收支分析 table and its grid, charts one measure per person, renumbers
 * rows on clicks, and prints and exports the ranked list. The fixture functions seed a DbFixture
 * database. reference() recomputes each person's totals straight from the source rows, so
 * performance::FillLawyerTotals can be checked against it on random data. Each test builds its own
 * database, opens a window with Form_Load and then showActive, and drives it through runAnalysis.
 * init pins the clock and the current user before every test; cleanup restores them, drops the
 * workbook factory and closes every window.
 */
#include "app/FrmMain.h"
#include "common/FirmCaption.h"
#include "common/GridExport.h"
#include "common/Mdl.h"
#include "performance/FrmChartCompare.h"
#include "performance/FrmChartLawyer.h"
#include "performance/StaffTotals.h"
#include "platform/Chart.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/RecordingPrinter.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/support/AnalysisProbe.h"
#include "tests/support/ChartProbe.h"
#include "tests/support/StaffFixture.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// The staff fixture, and around 2005-01-01 to 2005-03-01: a negative case fee
// sum, a negative retainer sum, dates on the first and last day with a time of
// day and just outside them.
void fixture(DbFixture &db)
{
    // The staff rows come first, so the rows below can point at them by 职员ID and by name.
    staffFixture(db);
    const qint64 c = db.insertClient(QStringLiteral("远洋船务有限公司"));
    // These two cases alone sum to -300 + 20 = -280 for the handler 管理员, and kRanked shows that
    // person's case fees as 0. The second case keeps a time of day on the last day of the range
    // and must still count.
    for (const auto &k : QList<QPair<QVariant, int>>{{"2005-01-04", -300}, {"2005-03-01 23:59:59", 20}})
        db.insertCase(c, QStringLiteral("合同纠纷"), {{"收款日期", k.first}, {"代理费用", k.second}, {"承办人", "管理员"}});
    // 职员ID 5 gets a retainer below 0 inside the range, which stays negative in kRanked (-50, total
    // 1050). 职员ID 2's 900 falls one day after the range and is left out.
    for (const auto &r : QList<QPair<qint64, QPair<QVariant, int>>>{{5, {"2005-01-09", -50}}, {2, {"2005-03-02", 900}}})
        db.insertRow("常年法律顾问", {{"当事人ID", c}, {"承办人ID", r.first}, {"实收日期", r.second.first},
                                     {"实收顾问费", r.second.second}});
    // Only the 18:00 entry on the last day counts, which gives the first row its income of 10. The
    // other two entries lie one hour before the range and one day after it.
    for (const auto &d : QList<QPair<QVariant, int>>{{"2005-03-01 18:00:00", 10}, {"2004-12-31 23:00:00", 99},
                                                     {"2005-03-02", 77}})
        db.insertRow("公务记事", {{"当事人ID", c}, {"日期", d.first}, {"收入", d.second}, {"承办人", "管理员"}});
}

// Each row reads position|name|case fees|income|expenses|retainer|total, with total = case fees +
// income - expenses + retainer. For row 2 that is 1500 + 200 - 130 + 3000 = 4570. Row 5 repeats a
// name and collects only its retainer by number, and row 6 keeps the stored trailing blank of its
// name.
const QStringList kRanked{"1|管理员|0|10|0|0|10",        "2|张伟|1500|200|130|3000|4570", "3|张伟明|4000|900|0|7000|11900",
                          "4|李娜|1100|0|0|-50|1050",    "5|张伟|0|0|0|800|800",          "6|王芳 |0|100|0|0|100"};

// Form_Load runs before the window is shown, the same order in which the menu entry opens it.
std::unique_ptr<FrmChartCompare> openWindow()
{
    auto w = std::make_unique<FrmChartCompare>();
    w->Form_Load();
    showActive(w.get());
    return w;
}

// Passes -1 as the period, because the ranking window offers no period choice. Measure 1 is case
// fees and chart type 0 is a bar chart, as the rows of chartTexts_data show.
void run(QWidget *w, const QString &from, const QString &to, bool list, int measure = 1, int chartType = 0)
{
    runAnalysis(w, from, to, -1, list, measure, chartType);
}

// Starts at row 1 so that the header row 0 is skipped.
QStringList gridDataRows(const ui::TextGrid *g) { return gridRowTexts(g, 1); }

// Reads what was last drawn on the chart control named MSChartShow.
DrawnChart drawn(QWidget *w) { return readChart(*child<ui::Chart>(w, "MSChartShow")); }

// ----- the plain per-person definition, for the random fixture

qint64 cur(const QVariant &v) { return std::llround(v.toDouble() * 10000.0); }

// Compares both names trimmed and without regard to case, so "LI LEI" matches " li lei ". A name
// that is empty after trimming matches nothing, not even another empty name.
bool sameName(const QString &a, const QString &b)
{
    return !a.trimmed().isEmpty() && a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// A Null handler names nobody. Any other handler text is split into parts, and one matching part
// is enough.
bool names(const QVariant &handler, const QString &name)
{
    if (handler.isNull())
        return false;
    // The separators are 、，,；;/ and the full-width space. The half-width space is not one of them,
    // so "Li Lei" stays a single name.
    for (const QString &part : handler.toString().split(QRegularExpression(QStringLiteral("[、，,；;/　]"))))
        if (sameName(part, name))
            return true;
    return false;
}

// For every person in list order: every source row read, its day tested
// against the range, its handler against the name (only the first of a name
// collects by name) or its 承办人ID against the person's number.
QStringList reference(db::Connection &conn, const QDate &first, const QDate &last)
{
    // Copies every cell of the query into memory, so the loops below can scan the same rows once
    // for each person.
    auto rowsOf = [&conn](const char *sql) {
        QList<QVariantList> out;
        db::Recordset rs;
        rs.Open(db::SqlQuery(sql), conn);
        for (int r = 0; r < rs.rowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < rs.fieldCount(); ++c)
                row << rs.cell(r, c);
            out << row;
        }
        return out;
    };
    // The order by 职员ID is the list order in which positions are given out.
    const auto staff = rowsOf("SELECT 职员ID, 姓名 FROM 事务所名录 ORDER BY 职员ID");
    // substr keeps only the first ten characters, so "2005-03-01 23:59:59" becomes the day
    // 2005-03-01 and is tested as a date.
    const auto cases = rowsOf("SELECT substr(收款日期, 1, 10), 代理费用, 承办人 FROM 受理案件");
    const auto retainers = rowsOf("SELECT substr(实收日期, 1, 10), 实收顾问费, 承办人ID FROM 常年法律顾问");
    const auto diary = rowsOf("SELECT substr(日期, 1, 10), 收入, 支出, 承办人 FROM 公务记事");
    // Both ends of the range count. A Null date, or text that is not an ISO date, never counts.
    auto inRange = [&](const QVariant &d) {
        const QDate day = QDate::fromString(d.toString(), Qt::ISODate);
        return day.isValid() && day >= first && day <= last;
    };
    QStringList out;
    QStringList seen;
    int position = 0;
    for (const QVariantList &s : staff) {
        // A Null name is skipped without taking a position, so the positions stay consecutive.
        if (s[1].isNull())
            continue;
        ++position;
        const QString name = s[1].toString();
        // Only the first person with a given name, trimmed and without regard to case, collects
        // case fees and diary entries by name. Any later person of the same name gets 0 for those
        // three columns.
        bool firstOfName = true;
        for (const QString &earlier : seen)
            firstOfName = firstOfName && !sameName(earlier, name);
        seen << name;
        // All sums are kept in units of 1/10000 through cur, so they compare exactly with the
        // stored values converted the same way.
        qint64 caseSum = 0, retainer = 0, income = 0, expense = 0;
        for (const QVariantList &k : cases)
            if (firstOfName && inRange(k[0]) && names(k[2], name))
                caseSum += cur(k[1]);
        for (const QVariantList &r : retainers)
            if (inRange(r[0]) && !r[2].isNull() && r[2].toLongLong() == s[0].toLongLong())
                retainer += cur(r[1]);
        for (const QVariantList &d : diary)
            if (firstOfName && inRange(d[0]) && names(d[3], name)) {
                income += cur(d[1]);
                expense += cur(d[2]);
            }
        // Only the case-fee sum is raised to 0 when it is below 0; for example -280 becomes 0. The
        // retainer, income and expenses keep their sign.
        caseSum = std::max<qint64>(caseSum, 0);
        const qint64 total = caseSum + retainer + income - expense;
        // Uses the column order of the 收支分析 rows read in the test, with the name in the place of
        // 期间.
        out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                   .arg(position)
                   .arg(name)
                   .arg(caseSum)
                   .arg(income)
                   .arg(expense)
                   .arg(retainer)
                   .arg(total);
    }
    return out;
}

// The fixed seed makes each data row reproduce the same database every time it runs.
void randomFixture(DbFixture &db, quint32 seed)
{
    QRandomGenerator rnd(seed);
    // Names inside others, the same name twice, a stored trailing blank, Latin names, a Null name.
    const QVariantList staff{"张伟", "张伟明", "李娜", QVariant(), "张伟", "王芳 ", "Li Lei", "伟", "陈静"};
    // The handlers cover every separator once or more, trailing blanks, differences of case, a
    // name repeated in one text, "张伟伟" that must not match "张伟", an empty text and Null.
    const QVariantList handlers{"张伟 ", "李娜", "张伟、李娜", "王芳", "", "张伟明", "王芳，张伟明 ", "李娜,张伟",
                                "LI LEI", "li lei ,伟", "张伟伟", "陈静、陈静", QVariant(), "李娜；张伟明",
                                "王芳/Li Lei", "张伟　伟"};
    // About one date in twelve is Null. The others fall on one of 1095 days from 2004-01-01, and
    // about one in four of them is stored as text with a time of day between 10 and 23 hours.
    auto date = [&]() -> QVariant {
        if (rnd.bounded(12) == 0)
            return QVariant();
        const QDate d = QDate(2004, 1, 1).addDays(rnd.bounded(3 * 365));
        if (rnd.bounded(4) == 0)
            return d.toString("yyyy-MM-dd") + QStringLiteral(" %1:05:00").arg(rnd.bounded(10, 24));
        return d;
    };
    // About one amount in ten is Null. The others are whole cents from -2000.00 up to 8999.99,
    // since the upper bound of bounded is excluded.
    auto amount = [&]() -> QVariant {
        if (rnd.bounded(10) == 0)
            return QVariant();
        return double(rnd.bounded(-200000, 900000)) / 100.0;
    };
    // All 1201 inserts go into one transaction, which is committed at the end.
    db::Transaction tx(db.conn());
    for (const QVariant &name : staff)
        db.insertRow("事务所名录", {{"姓名", name}, {"口令", "1"}});
    const qint64 client = db.insertClient(QStringLiteral("甲公司"));
    // Each pass adds one case, one retainer contract and one diary entry, so every source table
    // gets 400 random rows.
    for (int i = 0; i < 400; ++i) {
        db.insertCase(client, QStringLiteral("案%1").arg(i),
                      {{"收款日期", date()}, {"代理费用", amount()},
                       {"承办人", handlers[rnd.bounded(int(handlers.size()))]}});
        // 职员ID 1 to 10 are staff; 11 to 13 nobody's; some contracts lack the number.
        const QVariant handlerId = rnd.bounded(15) == 0 ? QVariant() : QVariant(rnd.bounded(1, 14));
        db.insertRow("常年法律顾问", {{"当事人ID", client}, {"实收日期", date()}, {"实收顾问费", amount()},
                                     {"承办人ID", handlerId}});
        db.insertRow("公务记事", {{"当事人ID", client}, {"日期", date()}, {"收入", amount()}, {"支出", amount()},
                                 {"承办人", handlers[rnd.bounded(int(handlers.size()))]}});
    }
    // A contract of 陈静 (职员ID 10) below 0 that outweighs any others of hers.
    db.insertRow("常年法律顾问", {{"当事人ID", client}, {"实收日期", "2005-06-01"}, {"实收顾问费", -9999999.5},
                                 {"承办人ID", 10}});
    tx.commit();
}

} // namespace

// QtTest calls init before each slot below and cleanup after it, so no test depends on the windows
// or settings left by another.
class TstChartCompare : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // A fixed clock makes the printed time read "2006-8-28 9:05:07".
        dates::setClock([] { return QDateTime(QDate(2006, 8, 28), QTime(9, 5, 7)); });
        // The current user is 管理员, which is why the name box starts on that name.
        mdl::setCurrentUserName(QStringLiteral("管理员"));
    }
    void cleanup()
    {
        dates::resetClock();
        mdl::setCurrentUserName(QString());
        // Drops the workbook factory set by the export test, so later tests do not write to the
        // recording workbook.
        gridexport::setWorkbookFactory({});
        ui::closeAllWindows();
        // Delivers pending deferred deletes, so windows closed here are destroyed before the next
        // test builds its database.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openedFromMenuAndLoaded();
    void ranksEveryone();
    void equalsPerPersonDefinition_data();
    void equalsPerPersonDefinition();
    void monthTest();
    void severalLawyersInOneText();
    void clicksRankRows();
    void chartTexts_data();
    void chartTexts();
    void progressAndFailure();
    void printsAndExportsEveryColumn();
    void listStaysWhenOtherWindowRebuilds();
    void everyOptionStaysInSight();
};

void TstChartCompare::openedFromMenuAndLoaded()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto *main = new FrmMain;
    main->Form_Load();
    // Forgets the messages shown while the main window loaded, so the check below sees only those
    // of the ranking window.
    dlg->clear();
    QAction *entry = main->findChild<QAction *>(QStringLiteral("MenuLawerIncome"));
    QVERIFY(entry);
    QCOMPARE(entry->text(), QStringLiteral("律师业绩排名分析"));
    // The first trigger opens the window and registers it. The second must bring back that same
    // window instead of opening another one.
    entry->trigger();
    auto *w = qobject_cast<FrmChartCompare *>(ui::findWindow(QStringLiteral("FrmChartCompare")));
    QVERIFY(w);
    entry->trigger();
    QCOMPARE(ui::findWindow(QStringLiteral("FrmChartCompare")), w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Orvenda--律师业绩排名分析") + FirmCaptionSuffix());
    QVERIFY(showActive(w));

    // The name box, its label and the period frame are never shown.
    QComboBox *box = combo(w, "CboName");
    QVERIFY(!box->isVisible());
    QVERIFY(!child<QLabel>(w, "Label0")->isVisible());
    QVERIFY(!child<QGroupBox>(w, "Frame4")->isVisible());
    QVERIFY(child<QRadioButton>(w, "OptTime1")->isChecked());
    // The names come in 职员ID order with the repeat and the trailing blank kept.
    QCOMPARE(comboItems(box), (QStringList{"管理员", "张伟", "张伟明", "李娜", "张伟", "王芳 "}));
    QCOMPARE(box->currentText(), QStringLiteral("管理员"));
    QVERIFY(child<QRadioButton>(w, "OptIncomePay1")->isChecked());
    ui::TextGrid *g = grid(w);
    QCOMPARE(g->TextMatrix(0, 0), QStringLiteral("ID"));
    // Each column width is the grid width in twips times its fraction, rounded. The fractions add
    // up to 0.86 of the width.
    const double width = ui::pixelsToTwipsX(g->width());
    const double fractions[] = {0.08, 0.16, 0.16, 0.11, 0.11, 0.12, 0.12};
    for (int c = 0; c < 7; ++c)
        QCOMPARE(g->colWidthTwips(c), std::round(width * fractions[c]));
    QVERIFY(dlg->shown().isEmpty());

    // Pressing 开始分析 at once ranks everyone over the default range as bars of case fees.
    QTest::mouseClick(child<QPushButton>(w, "CmdNew"), Qt::LeftButton);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(drawn(w).labels.size(), 6);
    QCOMPARE(drawn(w).seriesName, QStringLiteral("代理收费排名分析（柱形图）"));
    delete main;
}

void TstChartCompare::ranksEveryone()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    run(w.get(), "2005-1-1", "2005-3-1", true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    ui::TextGrid *g = grid(w.get());
    QCOMPARE(gridRow(g, 0), (QStringList{"分析ID", "期间", "代理案件收费", "收入", "支出", "顾问费", "合计"}));
    QCOMPARE(gridDataRows(g), kRanked);
    // The grid and the 收支分析 table must hold the same rows.
    QCOMPARE(storedAnalysisRows(db.conn()), kRanked);
    // Twice in a row: the same rows.
    run(w.get(), "2005-1-1", "2005-3-1", true);
    QCOMPARE(storedAnalysisRows(db.conn()), kRanked);
}

void TstChartCompare::equalsPerPersonDefinition_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::newRow("a year") << 7u << QDate(2005, 1, 1) << QDate(2005, 12, 31);
    // The second range starts and ends mid-month and spans three calendar years.
    QTest::newRow("mid-month to mid-month") << 11u << QDate(2004, 3, 17) << QDate(2006, 2, 9);
}

void TstChartCompare::equalsPerPersonDefinition()
{
    QFETCH(quint32, seed);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    DbFixture db;
    randomFixture(db, seed);
    // Calls the fill directly, with no window, on the staff list that performance::LoadStaff
    // reads.
    performance::FillLawyerTotals(db.conn(), performance::LoadStaff(db.conn()), first, last);
    QStringList got;
    db::Recordset rs;
    rs.Open("SELECT * FROM 收支分析", db.conn());
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row{rs.cellText(r, 0), rs.cellText(r, 1)};
        // Columns 2 to 6 go through cur, so stored doubles compare in the same 1/10000 units as
        // reference().
        for (int c = 2; c < 7; ++c)
            row << QString::number(cur(rs.cell(r, c)));
        got << row.join('|');
    }
    const QStringList expected = reference(db.conn(), first, last);
    // One row per listed person: nine in all, since the Null name takes no row.
    QCOMPARE(got.size(), 9);
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(got.value(i), expected[i]);
    // The fixture reaches what the rules are about.
    QVERIFY(got.filter(QRegularExpression("\\|-\\d+\\|-?\\d+$")).size() > 0); // a retainer sum below 0
    // The fifth row is the repeated name, whose case fees, income and expenses stay 0 because they
    // are collected only by name.
    QCOMPARE(got[4].section('|', 2, 4), QStringLiteral("0|0|0"));          // the second 张伟 collects by id only
}

void TstChartCompare::monthTest()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    run(w.get(), "2005-1-1", "2005-3-1", true);
    const QStringList before = storedAnalysisRows(db.conn());
    // A range inside one month is refused with a message, and the stored rows stay as the earlier
    // run left them.
    run(w.get(), "2005-1-1", "2005-1-31", true);
    QCOMPARE(dlg->texts(), QStringList{"选取的区间不足2个月，无法分析!"});
    QCOMPARE(storedAnalysisRows(db.conn()), before);
    dlg->clear();
    // 29 days over two month boundaries.
    run(w.get(), "2005-1-31", "2005-3-1", true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(gridDataRows(grid(w.get())).at(1), QStringLiteral("2|张伟|500|0|80|0|420"));
    // An empty start date gets the required-field message.
    run(w.get(), "", "2005-3-1", true);
    QCOMPARE(dlg->texts(), QStringList{"承办人/律师名称、日期是必填项!"});
}

void TstChartCompare::severalLawyersInOneText()
{
    DbFixture db;
    for (const char *name : {"张伟", "李娜", "Li Lei", "王芳"})
        db.insertRow("事务所名录", {{"姓名", QString::fromUtf8(name)}, {"口令", "1"}});
    const qint64 c = db.insertClient(QStringLiteral("远洋船务有限公司"));
    // Each separator once; a half-width blank belongs to the Latin name.
    const QList<QPair<QString, int>> cases{{"李娜；张伟", 1},      {"张伟 ; Li Lei", 10}, {"Li Lei/李娜", 100},
                                           {"王芳　张伟", 1000}, {"Li Lei 王芳", 10000}};
    // All five cases are dated inside the range, so only the handler texts decide who is paid.
    for (const auto &k : cases)
        db.insertCase(c, QStringLiteral("合同纠纷"), {{"收款日期", "2005-01-10"}, {"代理费用", k.second}, {"承办人", k.first}});
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    run(w.get(), "2005-1-1", "2005-3-1", true);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    // Case fees sum by name part. The first name gets 1 + 10 + 1000 = 1011, the second 1 + 100 =
    // 101, and the Latin name 10 + 100 = 110. "Li Lei 王芳" matches nobody, because the half-width
    // blank does not split it.
    QCOMPARE(gridDataRows(grid(w.get())),
             (QStringList{"1|管理员|0|0|0|0|0", "2|张伟|1011|0|0|0|1011", "3|李娜|101|0|0|0|101",
                          "4|Li Lei|110|0|0|0|110", "5|王芳|1000|0|0|0|1000"}));
}

void TstChartCompare::clicksRankRows()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    run(w.get(), "2005-1-1", "2005-3-1", true);
    ui::TextGrid *g = grid(w.get());
    // The sort toggle outlives a single test, so clicking the first data row puts it back to
    // descending before the checks.
    clickGridRow(g, 1); // the toggle from any earlier test back to descending
    QCOMPARE(gridColumn(g, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(g->TextMatrix(0, 0), QStringLiteral("分析ID"));

    // Sorting by a header replaces 分析ID with ID and numbers the rows 1 to 6 again in the new
    // order.
    clickHeader(g, 6); // the highest balance first, ranked 1
    QCOMPARE(g->TextMatrix(0, 0), QStringLiteral("ID"));
    QCOMPARE(gridColumn(g, 1), (QStringList{"张伟明", "张伟", "李娜", "张伟", "王芳 ", "管理员"}));
    QCOMPARE(gridColumn(g, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    clickHeader(g, 6); // then the lowest first
    QCOMPARE(gridColumn(g, 1).first(), QStringLiteral("管理员"));
    QCOMPARE(gridColumn(g, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));

    // A lower data row renumbers only; the first data row only resets the toggle.
    g->setTextMatrix(3, 0, QStringLiteral("x"));
    clickGridRow(g, 4);
    QCOMPARE(gridColumn(g, 0), (QStringList{"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(gridColumn(g, 1).first(), QStringLiteral("管理员"));
    g->setTextMatrix(3, 0, QStringLiteral("x"));
    clickGridRow(g, 1);
    QCOMPARE(g->TextMatrix(3, 0), QStringLiteral("x"));
    clickHeader(g, 6); // descending again
    QCOMPARE(gridColumn(g, 1).first(), QStringLiteral("张伟明"));

    // A new list run shows 分析ID and the fill's numbers again.
    run(w.get(), "2005-1-1", "2005-3-1", true);
    QCOMPARE(g->TextMatrix(0, 0), QStringLiteral("分析ID"));
    QCOMPARE(gridDataRows(g), kRanked);
    QVERIFY(dlg->shown().isEmpty());
}

void TstChartCompare::chartTexts_data()
{
    QTest::addColumn<int>("measure");
    QTest::addColumn<int>("chartType");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("series");
    QTest::addColumn<QList<double>>("values");
    // Each row pins its texts exactly, including half-width brackets, missing blanks and leading
    // blanks. Measure 0 is the retainer, 1 case fees, 2 income, 3 expenses and 4 the total.
    const QString B = "2005-1-1 至 2005-03-01";
    QTest::newRow("case fees, bar") << 1 << 0 << B + " 代理收费排名分析（柱形图）" << "代理收费排名分析（柱形图）"
                                    << QList<double>{0, 1500, 4000, 1100, 0, 0};
    QTest::newRow("income, bar, half-width bracket") << 2 << 0 << B + " 收入排名分析(柱形图）"
                                                     << "公务记事收入排名分析（柱形图）"
                                                     << QList<double>{10, 200, 900, 0, 0, 100};
    QTest::newRow("total, bar") << 4 << 0 << B + " 合计排名分析(柱形图）" << "代理收费、收入、支出之合计排名分析（柱形图）"
                                << QList<double>{10, 4570, 11900, 1050, 800, 100};
    QTest::newRow("case fees, pie, no blank") << 1 << 2 << B + "排名月报（饼形图）" << "代理收费排名月报（饼形图）"
                                              << QList<double>{0, 1500, 4000, 1100, 0, 0};
    QTest::newRow("income, pie") << 2 << 2 << B + " 排名月报（饼形图）" << "公务记事收入排名月报（饼形图）"
                                 << QList<double>{10, 200, 900, 0, 0, 100};
    QTest::newRow("expenses, pie") << 3 << 2 << B + " 支出排名（饼形图）" << "公务记事支出排名月报（饼形图）"
                                   << QList<double>{0, 130, 0, 0, 0, 0};
    QTest::newRow("retainer, pie, two blanks") << 0 << 2 << B + " 顾问费排名（饼形图）" << "  顾问费排名月报（饼形图）"
                                               << QList<double>{0, 3000, 7000, 0, 800, 0}; // a pie shows no share below 0
    QTest::newRow("total, pie") << 4 << 2 << B + " 合计排名（饼形图）"
                                << "代理收费、顾问费、收入、支出之合计排名月报（饼形图）"
                                << QList<double>{10, 4570, 11900, 1050, 800, 100};
    QTest::newRow("retainer, line") << 0 << 1 << " 顾问费排名月报（曲线图）" << "元"
                                    << QList<double>{0, 3000, 7000, -50, 800, 0};
    QTest::newRow("expenses, line") << 3 << 1 << " 支出排名月报（曲线图）" << "元" << QList<double>{0, 130, 0, 0, 0, 0};
}

void TstChartCompare::chartTexts()
{
    QFETCH(int, measure);
    QFETCH(int, chartType);
    QFETCH(QString, title);
    QFETCH(QString, series);
    QFETCH(QList<double>, values);
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    // list = false asks for a chart instead of the list.
    run(w.get(), "2005-1-1", "2005-03-01", false, measure, chartType);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    const DrawnChart d = drawn(w.get());
    QCOMPARE(d.title, title);
    QCOMPARE(d.seriesName, series);
    // The chart marks a repeated label invisibly to keep its categories apart.
    QCOMPARE(d.labels.join('|').remove(QChar(0x200B)), QStringLiteral("管理员 |张伟 |张伟明 |李娜 |张伟 |王芳  "));
    QCOMPARE(d.values, values);
}

void TstChartCompare::progressAndFailure()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    auto *bar = child<QProgressBar>(w.get(), "PgBarFind");
    QList<QPair<int, bool>> steps;
    // Records each value the bar takes, together with whether the bar was visible at that moment.
    QObject::connect(bar, &QProgressBar::valueChanged, [&](int v) { steps << qMakePair(v, bar->isVisible()); });
    run(w.get(), "2005-1-1", "2005-3-1", true);
    // A successful run steps the bar through 0, 1, 2 and 3 while it is visible, then hides it.
    QCOMPARE(steps, (QList<QPair<int, bool>>{{0, true}, {1, true}, {2, true}, {3, true}}));
    QVERIFY(!bar->isVisible());
    const QStringList before = storedAnalysisRows(db.conn());

    // The trigger aborts the insert of 分析ID 3, so the failure comes after some rows of the run
    // have been written.
    db.conn().execute("CREATE TRIGGER refuse BEFORE INSERT ON 收支分析 WHEN NEW.分析ID = 3 "
                      "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");
    dlg->clear();
    run(w.get(), "2004-1-1", "2005-3-1", true);
    // The message is the error number followed by the text raised in the trigger.
    QCOMPARE(dlg->texts(), QStringList{"19 磁盘已满"});
    QVERIFY(!bar->isVisible());
    // The rows written before the failure are gone, and the table holds the previous run.
    QCOMPARE(storedAnalysisRows(db.conn()), before);
    QVERIFY(gridDataRows(grid(w.get())).join(QString()).remove('|').isEmpty()); // no partial list
}

void TstChartCompare::printsAndExportsEveryColumn()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    print::RecordingPrinterHook printer;
    auto w = openWindow();
    run(w.get(), "2005-1-1", "2005-3-1", true);
    // Resets the sort toggle and then sorts by total, so the printout follows the ranking with the
    // highest total first.
    clickGridRow(grid(w.get()), 1);
    clickHeader(grid(w.get()), 6);
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdPrint"), Qt::LeftButton);
    // Printing first shows the printer reminder.
    QCOMPARE(dlg->texts(), QStringList{"请检查打印机是否已经联接通电并装好打印纸"});
    QCOMPARE(printer.jobs.size(), size_t(1));
    using print::TabLine;
    auto row = [](const QStringList &cells) {
        TabLine l;
        for (int k = 0; k < cells.size(); ++k)
            l.append({14 * k + 1, cells[k]});
        return l;
    };
    const QList<TabLine> &lines = printer.jobs[0].lines;
    // Eleven lines: a blank line, the heading, a spacer, the column header, six data rows and the
    // print time.
    QCOMPARE(lines.size(), 11);
    QVERIFY(lines[0] == TabLine{});
    QVERIFY(lines[1] == (TabLine{{1, QStringLiteral("          Kestrova律师事务所 律师业绩排名分析")}}));
    QVERIFY(lines[2] == (TabLine{{1, QString(23, ' ')}}));
    QVERIFY(lines[3] == row({"ID", "期间", "代理案件收费", "收入", "支出", "顾问费", "合计"}));
    QVERIFY(lines[4] == row({"1", "张伟明", "4000", "900", "0", "7000", "11900"}));
    QVERIFY(lines[9] == row({"6", "管理员", "0", "10", "0", "0", "10"}));
    QVERIFY(lines[10] == (TabLine{{1, QString(23, ' ') + QStringLiteral("打印时间: 2006-8-28 9:05:07")}}));

    // The export writes the seven columns in the ranked order.
    dlg->clear();
    RecordingWorkbook::cells.clear();
    gridexport::setWorkbookFactory([] { return std::make_unique<RecordingWorkbook>(); });
    // The open hook reports success without starting any program for the written file.
    desktop::setOpenHook([](const QString &) { return true; });
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdOutFile"), Qt::LeftButton);
    desktop::setOpenHook({});
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    QCOMPARE(RecordingWorkbook::cells.value("A1"), QStringLiteral("  ID"));
    QCOMPARE(RecordingWorkbook::cells.value("G1"), QStringLiteral("合计"));
    QCOMPARE(RecordingWorkbook::cells.value("B2"), QStringLiteral("张伟明"));
    QCOMPARE(RecordingWorkbook::cells.value("G2"), QStringLiteral("11900"));
    // Seven columns for the header row and six data rows make 49 cells.
    QCOMPARE(RecordingWorkbook::cells.size(), 7 * 7);
}

void TstChartCompare::listStaysWhenOtherWindowRebuilds()
{
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto ranking = openWindow();
    run(ranking.get(), "2005-1-1", "2005-3-1", true);
    auto lawyer = std::make_unique<FrmChartLawyer>();
    lawyer->Form_Load();
    showActive(lawyer.get());
    // Chooses the list option in the per-person window before pressing 开始分析.
    chooseOption(lawyer.get(), "OptListOrChart1");
    QTest::mouseClick(child<QPushButton>(lawyer.get(), "CmdNew"), Qt::LeftButton);
    QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
    const QStringList lawyerList = gridDataRows(grid(lawyer.get()));
    // 13 rows, one for each month of the per-person window's default range.
    QCOMPARE(lawyerList.size(), 13);
    QCOMPARE(gridDataRows(grid(ranking.get())), kRanked);
    showActive(ranking.get());
    run(ranking.get(), "2005-1-1", "2005-3-1", true);
    // Both windows write to 收支分析, but a run in one must not redraw the other window's grid.
    QCOMPARE(gridDataRows(grid(lawyer.get())), lawyerList);
    // The table now holds the rows of the ranking window's latest run.
    QCOMPARE(storedAnalysisRows(db.conn()), kRanked);
}

void TstChartCompare::everyOptionStaysInSight()
{
    // The chart starts above the lower edge of the option frames: a click on
    // the whole of every option, its lowest line included, must reach it.
    DbFixture db;
    fixture(db);
    ui::ScopedDialogs dlg;
    auto w = openWindow();
    run(w.get(), "2005-1-1", "2005-3-1", false, 4);
    const QStringList options{"OptIncomePay0", "OptIncomePay1", "OptIncomePay2", "OptIncomePay3", "OptIncomePay4",
                              "OptChartType0", "OptChartType1", "OptChartType2", "OptListOrChart0", "OptListOrChart1"};
    for (const QString &name : options) {
        auto *opt = child<QRadioButton>(w.get(), name.toLatin1().constData());
        const QRect r = opt->rect();
        // Tests a point one pixel inside the top and the bottom edge of each option. Whatever lies
        // on top there is what childAt returns.
        for (const QPoint &p : {QPoint(r.center().x(), r.top() + 1), QPoint(r.center().x(), r.bottom() - 1)}) {
            QWidget *hit = w->childAt(opt->mapTo(w.get(), p));
            QVERIFY2(hit == opt, qPrintable(name + QStringLiteral(" is covered by ") +
                                             (hit ? hit->objectName() : QStringLiteral("nothing"))));
        }
    }
    // A real click must still reach an option after the chart has been drawn below the option
    // frames.
    QTest::mouseClick(child<QRadioButton>(w.get(), "OptIncomePay2"), Qt::LeftButton);
    QVERIFY(child<QRadioButton>(w.get(), "OptIncomePay2")->isChecked());
    checkShrunkWindowShowsBand(w.get());

    auto lawyer = std::make_unique<FrmChartLawyer>();
    lawyer->Form_Load();
    showActive(lawyer.get());
    checkShrunkWindowShowsBand(lawyer.get());
}

LAWYER_TEST_MAIN(TstChartCompare)
#include "tst_chartcompare.moc"
