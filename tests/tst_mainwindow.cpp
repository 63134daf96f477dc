/*
 * Tests the application's main window end to end under Qt Test. Before each test, `init` fixes the
 * clock at a set "today", installs a scripted dialog layer that records each message box and input
 * prompt, and counts program-end requests instead of quitting. Each test then builds a fixture
 * database, seeds clients, cases and diary rows through the helpers, and calls `loadMain`. It
 * checks the two startup grids, the summary dialogs, the menus and toolbar, the windows that
 * commands open and what exit does. `cleanup` undoes this in a fixed order so that no window or
 * global hook outlives its test.
 */
#include "app/FrmMain.h"
#include "app/MainCommands.h"
#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <cmath>

// Lets a test data column carry `std::optional<QString>`, so a cancelled prompt (no value) can be
// told apart from an empty answer.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The day the injected clock reports in `init`. Every seeded date is an offset from it, so the
// expected grid text does not depend on when the tests run.
const QDate kToday(2024, 3, 15);

// Text form written into the plain date columns, next to the packed ymd number.
QString iso(const QDate &d) { return d.toString(Qt::ISODate); }
// Packs a date as year*10000 + month*100 + day; for example, month 3 and day 20 contribute 320.
// Later dates therefore give larger integers, so ranges can be compared numerically. The `10000LL`
// keeps the product 64-bit.
qlonglong ymdOf(const QDate &d) { return d.year() * 10000LL + d.month() * 100 + d.day(); }

// Flattens every cell row by row, header row included, so a before/after comparison catches
// changed text as well as added or removed rows.
QStringList allCells(const ui::TextGrid *g)
{
    QStringList v;
    for (int r = 0; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            v << g->TextMatrix(r, c);
    return v;
}

} // namespace

// QtTest runs each private slot as a test between `init` and `cleanup`; a slot with the `_data`
// suffix supplies rows for the slot of the same name.
class TstMainWindow : public QObject {
    Q_OBJECT

private:
    // Records each dialog shown (kind, title, text, icon, preset) and hands out queued answers to
    // input prompts. It is installed globally in `init` and removed in `cleanup`.
    ui::ScriptedDialogs m_dialogs;
    // Number of times the program asked to end; `init` resets it before each test.
    int m_ended = 0;
    // Guarded pointer that goes null when the window deletes itself after closing. The close tests
    // rely on this, and `cleanup` may then delete a null pointer.
    QPointer<FrmMain> m_main;

    // `Form_Load` runs the startup queries and shows the summary dialog, so a test must seed its
    // fixture before calling this.
    FrmMain *loadMain()
    {
        m_main = new FrmMain;
        m_main->Form_Load();
        return m_main;
    }

    // Finds an action by object name anywhere under the main window. A missing name aborts the
    // whole run, so a renamed action cannot pass as a null pointer.
    QAction *action(const char *name)
    {
        QAction *a = m_main->findChild<QAction *>(QString::fromLatin1(name));
        if (!a)
            qFatal("action %s missing", name);
        return a;
    }

    // Matches on the visible text because one toolbar action has an empty object name. The
    // comparison is exact, spaces included.
    QAction *toolButton(const QString &caption)
    {
        for (QAction *a : m_main->Tbar()->actions())
            if (a->text() == caption)
                return a;
        qFatal("toolbar button missing");
        return nullptr;
    }

    // Every case gets a court and a judge. An invalid `date` leaves out both date columns, which
    // models a case whose hearing is not set yet.
    void addHearing(DbFixture &fx, qint64 client, const QString &title, const QVariant &date)
    {
        QVariantMap more{{QStringLiteral("受理法院"), QStringLiteral("中院")},
                         {QStringLiteral("主审法官"), QStringLiteral("刘法官")}};
        if (date.isValid()) {
            more.insert(QStringLiteral("开庭日期"), iso(date.toDate()));
            more.insert(QStringLiteral("开庭日期ymd"), ymdOf(date.toDate()));
        }
        fx.insertCase(client, title, more);
    }

    // Stores the done flag as 1 or 0, in the form the diary queries filter on.
    void addDiary(DbFixture &fx, qint64 client, const QString &title, const QDate &date, bool done)
    {
        fx.insertRow(QStringLiteral("公务记事"), {{QStringLiteral("当事人ID"), client},
                                                 {QStringLiteral("公务标题"), title},
                                                 {QStringLiteral("日期"), iso(date)},
                                                 {QStringLiteral("日期ymd"), ymdOf(date)},
                                                 {QStringLiteral("完成"), done ? 1 : 0}});
    }

    // Clears the record first so the input prompt is always entry 0. The answer is queued before
    // the button fires because the prompt takes it from the queue while the trigger runs;
    // `nullopt` means cancel.
    void answerComingDays(const std::optional<QString> &answer)
    {
        m_dialogs.clear();
        m_dialogs.pushInput(answer);
        toolButton(QStringLiteral("事务提醒"))->trigger();
    }

private slots:
    // Runs before every test: the clock reads 9:00 on `kToday`, and no dialog or exit count from
    // an earlier test remains.
    void init()
    {
        dates::setClock([] { return QDateTime(kToday, QTime(9, 0)); });
        ui::setDialogs(&m_dialogs);
        m_dialogs.clear();
        m_ended = 0;
        ui::setEndProgramHandler([this] { ++m_ended; });
    }

    // Deletes the main window first, then closes the rest. `processDeletes` then flushes deferred
    // deletions, so none runs after the hooks below are removed. The dialog layer is uninstalled
    // before this object can go away.
    void cleanup()
    {
        delete m_main;
        ui::closeAllWindows();
        processDeletes();
        ui::setEndProgramHandler({});
        ui::setDialogs(nullptr);
        dates::resetClock();
    }

    // At startup the upper grid lists only hearings from tomorrow on, in date order. The lower
    // grid lists undone diary rows of known clients, past ones included. The summary counts the
    // same rows.
    void startupLists()
    {
        DbFixture fx;
        const qint64 retainer = fx.insertClient(QStringLiteral("远洋公司"), {{QStringLiteral("顾问单位"), 1}});
        const qint64 plain = fx.insertClient(QStringLiteral("李四"));
        // Rows are inserted out of date order, and yesterday's, today's and undated hearings are
        // mixed in, to prove both the filter and the sort.
        addHearing(fx, plain, QStringLiteral("昨天的庭"), kToday.addDays(-1));
        addHearing(fx, plain, QStringLiteral("今天的庭"), kToday);
        addHearing(fx, plain, QStringLiteral("一月后"), kToday.addDays(30));
        addHearing(fx, retainer, QStringLiteral("明天的庭"), kToday.addDays(1));
        addHearing(fx, plain, QStringLiteral("五天后"), kToday.addDays(5));
        addHearing(fx, plain, QStringLiteral("未定开庭"), QVariant());
        addDiary(fx, retainer, QStringLiteral("顾问单位的事"), kToday.addDays(-3), false);
        addDiary(fx, plain, QStringLiteral("李四的事"), kToday.addDays(2), false);
        addDiary(fx, plain, QStringLiteral("办完的事"), kToday, true);
        // A diary row whose client id matches no inserted client, so it must not appear in the
        // grid or the count.
        addDiary(fx, 999, QStringLiteral("无主的事"), kToday, false);

        loadMain();
        QCOMPARE(m_main->windowTitle(), QStringLiteral("Orvenda"));
        QVERIFY(m_main->isVisible());

        const ui::TextGrid *up = m_main->HFlexGridRoom();
        QCOMPARE(gridRow(up, 0), (QStringList{"案件ID", "案由", "开庭地点", "开庭日期", "主审法官", "合办律师"}));
        // The column holds 1 to 3 in list order, even though the first row listed was inserted
        // fourth.
        QCOMPARE(gridColumn(up, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(gridColumn(up, 1), (QStringList{"明天的庭", "五天后", "一月后"}));
        QCOMPARE(gridColumn(up, 2), (QStringList{"中院", "中院", "中院"}));
        QCOMPARE(gridColumn(up, 3), (QStringList{"2024年3月16日", "2024年3月20日", "2024年4月14日"}));

        const ui::TextGrid *low = m_main->Mwork();
        QCOMPARE(gridRow(low, 0), (QStringList{"客户名称ID", "客户名称", "记事ID", "公务标题", "日期", "时间", "地点",
                                            "公务记事", "完成", "日期ymd", "收入", "支出", "顾问单位"}));
        // Three rows means the header plus two data rows: the done row and the row without a
        // client are both left out.
        QCOMPARE(low->Rows(), 3);
        QCOMPARE(gridColumn(low, 0), (QStringList{"1", "2"}));
        QCOMPARE(gridColumn(low, 3), (QStringList{"顾问单位的事", "李四的事"}));
        QCOMPARE(gridColumn(low, 4), (QStringList{"2024年3月12日", "2024年3月17日"}));
        QCOMPARE(gridColumn(low, 8), (QStringList{"否", "否"}));
        // The last column shows whether the row's client is a retainer client, read from the flag
        // set on the first client.
        QCOMPARE(gridColumn(low, 12), (QStringList{"是", "否"}));

        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().at(0).title, QStringLiteral("Tamrivo"));
        // The hearing count of 3 matches the upper grid and the diary count of 2 matches the lower
        // grid, and the retainer line reads 0.
        QCOMPARE(m_dialogs.shown().at(0).text,
                 QStringLiteral("从 2024年3月15日 起您\n有：3 个庭要开\n有：2 件事待完成！\n"
                                "15天内，有：0 个签约顾问单位签约期限将到或已到。\n详情请在：\n"
                                "“案件信息”、“公务记事”、“常年法律顾问”窗口中查看!"));
    }

    // The lower grid's id column (a width share of 0.001) is out of sight with
    // its cells still readable; both header rows are drawn in the grid's own
    // font, regular weight.
    void gridLook()
    {
        DbFixture fx;
        const qint64 client = fx.insertClient(QStringLiteral("李四"));
        const qint64 other = fx.insertClient(QStringLiteral("Apex公司"));
        addHearing(fx, client, QStringLiteral("明天的庭"), kToday.addDays(1));
        addHearing(fx, other, QStringLiteral("买卖合同纠纷"), kToday.addDays(3));
        addDiary(fx, client, QStringLiteral("李四的事"), kToday, false);
        addDiary(fx, other, QStringLiteral("起草顾问合同"), kToday.addDays(1), false);
        loadMain();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));

        ui::TextGrid *low = m_main->Mwork();
        QTableView *lowStrip = low->findChild<QTableView *>(QStringLiteral("HeaderRow"));
        // The stored width in twips is positive, so the column counts as hidden rather than being
        // sized to nothing.
        QVERIFY(low->colWidthTwips(0) > 0);
        QVERIFY2(low->isColumnHidden(0) && lowStrip->isColumnHidden(0), qPrintable(QString::number(low->columnWidth(0))));
        QCOMPARE(low->columnViewportPosition(1), 0); // the client name is the first thing seen
        QCOMPARE(low->TextMatrix(1, 0), QStringLiteral("1"));

        for (ui::TextGrid *g : {m_main->HFlexGridRoom(), low}) {
            QTableView *strip = g->findChild<QTableView *>(QStringLiteral("HeaderRow"));
            // The header strip may set no font for its cells. `resolve` fills any unset attributes
            // from the strip's own font, so this is the font actually drawn.
            const QVariant role = strip->model()->index(0, 1).data(Qt::FontRole);
            const QFont drawn = role.isValid() ? role.value<QFont>().resolve(strip->font()) : strip->font();
            QCOMPARE(drawn, g->font());
            QVERIFY(!drawn.bold());
        }
    }

    // Shrunk, the title lines, the list labels and the two lists stay whole in
    // the window, one list above the other, each with a few rows in view; at
    // its opening size the lists share the height below the titles.
    void shrunkKeepsEveryListInView()
    {
        DbFixture fx;
        loadMain();
        QVERIFY(QTest::qWaitForWindowExposed(m_main));
        QWidget *client = m_main->centralWidget();
        const QSize opening = m_main->size();
        // Checks the opening size first, then a size far below it.
        for (const QSize &size : {opening, QSize(300, 200)}) {
            m_main->resize(size);
            // Lets the layout apply the new size before geometry is read.
            QCoreApplication::processEvents();
            QWidget *up = m_main->HFlexGridRoom(), *low = m_main->Mwork();
            // Each named child must lie wholly inside the central widget's rectangle.
            for (const char *name : {"LblShow0", "LblShow1", "LblAJ", "LblSW", "HFlexGridRoom", "Mwork"})
                QVERIFY2(client->rect().contains(placeOf(client, name)), name);
            QVERIFY(placeOf(client, "LblShow1").bottom() < up->y());
            QVERIFY(up->geometry().bottom() < low->y());
            QCOMPARE(placeOf(client, "LblAJ").top(), up->y());
            QCOMPARE(placeOf(client, "LblSW").top(), low->y());
            // At least four text lines tall, so some rows stay visible even at the smallest size.
            for (QWidget *g : {up, low})
                QVERIFY(g->height() >= 4 * g->fontMetrics().height());
            // At the opening size the heights may differ by one pixel, allowing for an odd split
            // of the space.
            if (size == opening)
                QVERIFY(qAbs(up->height() - low->height()) <= 1);
        }
        // Confirms the window really shrank, which means no minimum size held it at the opening
        // size.
        QVERIFY(m_main->width() < opening.width());
        QVERIFY(m_main->height() < opening.height());
    }

    // A contract is counted when its end is fewer than 15 days ahead, including any date already
    // past. At exactly 15 days it is left out, and a missing end number never counts.
    void retainerCount_data()
    {
        QTest::addColumn<QVariant>("expiresInDays"); // null = no expiry number
        QTest::addColumn<int>("counted");
        QTest::newRow("expired a year ago") << QVariant(-365) << 1;
        QTest::newRow("expired 15 days ago") << QVariant(-15) << 1;
        QTest::newRow("expires today") << QVariant(0) << 1;
        QTest::newRow("expires in 14 days") << QVariant(14) << 1;
        QTest::newRow("expires in 15 days") << QVariant(15) << 0;
        QTest::newRow("expires in 16 days") << QVariant(16) << 0;
        QTest::newRow("no expiry") << QVariant() << 0;
    }

    void retainerCount()
    {
        QFETCH(QVariant, expiresInDays);
        QFETCH(int, counted);
        DbFixture fx;
        const qint64 client = fx.insertClient(QStringLiteral("远洋公司"));
        // The contract row has only a client and an end ymd, so only that column can decide the
        // count.
        fx.insertRow(QStringLiteral("常年法律顾问"),
                     {{QStringLiteral("当事人ID"), client},
                      {QStringLiteral("到期日ymd"),
                       expiresInDays.isValid() ? QVariant(ymdOf(kToday.addDays(expiresInDays.toInt()))) : QVariant()}});
        loadMain();
        QCOMPARE(m_dialogs.shown().size(), 1);
        const QStringList lines = m_dialogs.shown().at(0).text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(3), QStringLiteral("15天内，有：%1 个签约顾问单位签约期限将到或已到。").arg(counted));
        // No case was seeded, so the hearing line stays at 0 while the retainer count varies.
        QCOMPARE(lines.value(1), QStringLiteral("有：0 个庭要开"));
    }

    // With the database file gone, startup shows two messages and leaves both grids with only a
    // header. It must not recreate the file, and menu commands still work.
    void databaseCannotOpen()
    {
        // The fixture's file is removed before the main window loads.
        DbFixture fx(false);
        QVERIFY(QFile::remove(fx.dbPath()));
        loadMain();
        QCOMPARE(m_dialogs.shown().size(), 2);
        QVERIFY(m_dialogs.shown().at(0).text.endsWith(QStringLiteral("  无法打开数据库！")));
        QCOMPARE(m_dialogs.shown().at(1).text, QStringLiteral("无法打开数据库   lawyer.mdb不存在！"));
        QCOMPARE(m_dialogs.shown().at(1).title, QStringLiteral("操作提示"));
        QVERIFY(m_main->isVisible());
        QCOMPARE(m_main->HFlexGridRoom()->Rows(), 1);
        QCOMPARE(m_main->Mwork()->Rows(), 1);
        // Opening must not leave an empty database file behind.
        QVERIFY(!QFile::exists(fx.dbPath()));
        // The commands still work.
        action("memuAbout")->trigger();
        QVERIFY(ui::findWindow(QStringLiteral("FrmAbout")));
    }

    void startupQueryFails_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("hearings") << QStringLiteral("受理案件");
        QTest::newRow("diary") << QStringLiteral("公务记事");
        QTest::newRow("retainers") << QStringLiteral("常年法律顾问");
    }

    // For each startup query, a broken table turns the summary into a single critical error.
    void startupQueryFails()
    {
        QFETCH(QString, table);
        DbFixture fx;
        // The table is there (the file opens), but not its columns.
        fx.conn().execute(db::SqlQuery(QStringLiteral("DROP TABLE \"%1\"; CREATE TABLE \"%1\" (x)").arg(table)));
        loadMain();
        // The error, never a count that would read as "nothing to do".
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().at(0).icon, ui::Icon::Critical);
        QVERIFY(!m_dialogs.shown().at(0).text.contains(QStringLiteral("个庭要开")));
        QVERIFY(m_main->isVisible());
    }

    // Each menu is flattened to "objectName title:entries". Separators appear as "-" and disabled
    // entries carry "[off]", so order, text and state are all compared.
    void menusAndToolbar()
    {
        DbFixture fx;
        loadMain();
        QStringList menus;
        for (QAction *top : m_main->menuBar()->actions()) {
            QStringList entries;
            for (QAction *a : top->menu()->actions())
                entries << (a->isSeparator() ? QStringLiteral("-") : a->text())
                               + (a->isEnabled() ? QString() : QStringLiteral("[off]"));
            menus << top->menu()->objectName() + QLatin1Char(' ') + top->text() + QLatin1Char(':')
                    + entries.join(QLatin1Char('|'));
        }
        // Titles are compared exactly, including the space after 通讯录(&A).
        QCOMPARE(menus, (QStringList{
                            "memuFile 文件(&F):数据备份（导出）|数据导入|设置名称[off]|清空数据库[off]|-|退出",
                            "memuAddressBook 通讯录(&A) :客户信息|客户联系人",
                            "memuLaw 律师事务(&C):公务记事|归档文书",
                            "memuLawAnalysis 业务分析(&S):月报年报|客户工作列表|律师工作列表|-|律师业绩排名分析|"
                            "律师个人业绩分析",
                            "menuLWGL 内务管理(&O):本所制度|固定资产|图书资料|-|本所职员名录",
                            "MenuHelp 帮助(&H):使用说明|关于",
                        }));

        QVERIFY(!m_main->createPopupMenu()); // the toolbar cannot be switched off

        QStringList buttons;
        for (QAction *a : m_main->Tbar()->actions())
            buttons << a->text() + QLatin1Char('|') + a->objectName();
        // The reminder button is the one with an empty object name, which is why `toolButton` goes
        // by caption.
        QCOMPARE(buttons, (QStringList{" 客户信息 |TbarGuest", "利益冲突审查|TbarGuestManage", "案件信息|TbarCase",
                                       "公务记事|TbarGWJS", "归档文书|TbarCaseOver", "事务提醒|", "常年法律顾问|TbarFLGW",
                                       "退出|Tbar"}));
        // The tool button keeps the spaces of its action's text.
        QCOMPARE(qobject_cast<QToolButton *>(m_main->Tbar()->widgetForAction(action("TbarGuest")))->text(),
                 QStringLiteral(" 客户信息 "));
        QCOMPARE(action("TbarGuest")->toolTip(), QStringLiteral("当事人或客户信息录入、查询"));
        QCOMPARE(action("TbarCase")->toolTip(), QStringLiteral("受理案件信息的登记、查询"));
        QCOMPARE(action("TbarGWJS")->toolTip(), QStringLiteral("登记、查询开庭日期、地点和办案明细"));
        QCOMPARE(action("TbarCaseOver")->toolTip(), QStringLiteral("登记、查询案件审理结果"));
        QCOMPARE(m_main->Tbar()->actions().last()->toolTip(), QStringLiteral("退出程序"));
    }

    void openingCommands_data()
    {
        // Captions are compared as prefixes, since a window may add more to its title.
        QTest::addColumn<QString>("command"); // menu entry name, or "tb:" + toolbar caption
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("客户信息") << "menuGuest" << "FrmGuest" << "Orvenda--客户信息";
        QTest::newRow("客户联系人") << "MenuGuestM" << "FrmWorker" << "Orvenda--客户联系人通讯录";
        QTest::newRow("公务记事") << "MenuGWJS" << "FrmGWJS" << "Orvenda--公务记事";
        QTest::newRow("归档文书") << "MenuJAZL" << "FrmLawPaper" << "Orvenda--法律文书归档信息";
        QTest::newRow("月报年报") << "IncomeShow" << "FrmChartMYr" << "Tamrivo--律师事务所月报、年报";
        QTest::newRow("客户工作列表") << "menuGuestList" << "FrmListForGuest" << "客户工作列表";
        QTest::newRow("律师业绩排名分析") << "MenuLawerIncome" << "FrmChartCompare" << "Orvenda--律师业绩排名分析";
        QTest::newRow("律师个人业绩分析") << "MenuLawerPerson" << "FrmChartLawyer" << "Orvenda--律师个人收支分析";
        QTest::newRow("本所制度") << "MenuRule" << "FrmRule" << "Orvenda--本所制度";
        QTest::newRow("固定资产") << "MenuGDZC" << "FrmGDZC" << "Orvenda--固定资产";
        QTest::newRow("图书资料") << "MenuBooks" << "FrmBooks" << "Orvenda--图书资料";
        QTest::newRow("本所职员名录") << "MenuEmployee" << "FrmEmployee" << "Orvenda--事务所名录";
        QTest::newRow("使用说明") << "memuIllustrate" << "frmHelp" << "Orvenda--帮助";
        QTest::newRow("关于") << "memuAbout" << "FrmAbout" << "关于";
        QTest::newRow("tb 客户信息") << "tb: 客户信息 " << "FrmGuest" << "Orvenda--客户信息";
        QTest::newRow("tb 利益冲突审查") << "tb:利益冲突审查" << "FrmForLYCTSC" << "利益冲突审查";
        QTest::newRow("tb 案件信息") << "tb:案件信息" << "FrmInput" << "Orvenda--案件信息";
        QTest::newRow("tb 公务记事") << "tb:公务记事" << "FrmGWJS" << "Orvenda--公务记事";
        QTest::newRow("tb 归档文书") << "tb:归档文书" << "FrmLawPaper" << "Orvenda--法律文书归档信息";
        QTest::newRow("tb 常年法律顾问") << "tb:常年法律顾问" << "FrmFLGW" << "Orvenda--常年法律顾问";
    }

    // Each command opens one window with the given object name. A second use raises that same
    // window, and after it is closed and deleted the next use builds a new one.
    void openingCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        DbFixture fx;
        loadMain();
        m_dialogs.clear();
        QAction *a = command.startsWith(u"tb:") ? toolButton(command.mid(3)) : action(command.toLatin1().constData());

        a->trigger();
        QPointer<QWidget> first = ui::findWindow(window);
        QVERIFY(first);
        QVERIFY(first->isVisible());
        QVERIFY(first->windowTitle().startsWith(caption));
        QCOMPARE(first->objectName(), window);
        // A property set only on this object, used to tell a reused window from a rebuilt one.
        first->setProperty("marker", 1);

        // A second use brings the same window to the front as it is.
        a->trigger();
        QCOMPARE(ui::findWindow(window), first.data());
        QCOMPARE(first->property("marker").toInt(), 1);
        // Counts visible top-level windows with the name; a duplicate built by the second trigger
        // would make this 2.
        int named = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            named += w->objectName() == window && w->isVisible();
        QCOMPARE(named, 1);

        // After closing, the next use builds it afresh.
        first->close();
        // Flushes deferred deletion so the guarded pointer shows whether closing deleted the
        // window.
        processDeletes();
        QVERIFY(first.isNull());
        a->trigger();
        QVERIFY(ui::findWindow(window));
        // A rebuilt window lacks the marker set on the first one.
        QVERIFY(!ui::findWindow(window)->property("marker").isValid());
    }

    // Both entries open a dialog of kind "save"; they differ only in the start of its title.
    void fileCommands_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("dialogTitle");
        QTest::newRow("backup") << "memuSave" << QStringLiteral("保存文件: ");
        QTest::newRow("import") << "memuIn" << QStringLiteral("数据库文件导入");
    }

    // The file menu hands over to backup and import; cancelled, the connection is back.
    void fileCommands()
    {
        QFETCH(QString, entry);
        QFETCH(QString, dialogTitle);
        DbFixture fx;
        loadMain();
        m_dialogs.clear();
        // No answer is queued, so the dialog is cancelled.
        action(entry.toLatin1().constData())->trigger();
        QCOMPARE(m_dialogs.shown().size(), 1);
        QCOMPARE(m_dialogs.shown().at(0).kind, QStringLiteral("save"));
        QVERIFY(m_dialogs.shown().at(0).title.startsWith(dialogTitle));
        // The connection is open again after the cancelled backup or import.
        QVERIFY(mdl::DbConn().isOpen());
    }

    // This menu entry opens no window and shows no dialog.
    void lawyerWorkListDoesNothing()
    {
        DbFixture fx;
        loadMain();
        m_dialogs.clear();
        const int windows = QApplication::topLevelWidgets().size();
        action("menuLawyerList")->trigger();
        // Flushes deferred work so a window created and deleted late would still change the count.
        processDeletes();
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);
        QVERIFY(m_dialogs.shown().isEmpty());
    }

    // The answer is read as a number: leading blanks and "7.0" are accepted, and halves go to the
    // even neighbour, so 7.5 gives 8 and 6.5 gives 6. The range runs from today through today plus
    // that many days, so 0 lists only today.
    void comingDays_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("hearings");
        QTest::addColumn<QStringList>("diary");
        const QStringList week{"今天的庭", "三天后", "第七天"};
        QTest::newRow("7") << "7" << week << QStringList{"今天的事", "第七天的事"};
        QTest::newRow("blank and 7") << " 7" << week << QStringList{"今天的事", "第七天的事"};
        QTest::newRow("7.0") << "7.0" << week << QStringList{"今天的事", "第七天的事"};
        QTest::newRow("7.5 rounds to 8") << "7.5" << (week + QStringList{"第八天"})
                                         << QStringList{"今天的事", "第七天的事", "第八天的事"};
        QTest::newRow("6.5 rounds to 6") << "6.5" << QStringList{"今天的庭", "三天后"} << QStringList{"今天的事"};
        QTest::newRow("0") << "0" << QStringList{"今天的庭"} << QStringList{"今天的事"};
    }

    // The reminder lists hearings and undone diary rows from today through the chosen day in date
    // order, relabels the upper list, and reports the counts.
    void comingDays()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, hearings);
        QFETCH(QStringList, diary);
        DbFixture fx;
        const qint64 c = fx.insertClient(QStringLiteral("李四"));
        // Seeded out of date order, with yesterday's rows and a done row, so the result proves the
        // range, the sort and the done filter.
        addHearing(fx, c, QStringLiteral("第八天"), kToday.addDays(8));
        addHearing(fx, c, QStringLiteral("昨天的庭"), kToday.addDays(-1));
        addHearing(fx, c, QStringLiteral("第七天"), kToday.addDays(7));
        addHearing(fx, c, QStringLiteral("今天的庭"), kToday);
        addHearing(fx, c, QStringLiteral("三天后"), kToday.addDays(3));
        addDiary(fx, c, QStringLiteral("昨天的事"), kToday.addDays(-1), false);
        addDiary(fx, c, QStringLiteral("今天的事"), kToday, false);
        addDiary(fx, c, QStringLiteral("办完的事"), kToday.addDays(1), true);
        addDiary(fx, c, QStringLiteral("第七天的事"), kToday.addDays(7), false);
        addDiary(fx, c, QStringLiteral("第八天的事"), kToday.addDays(8), false);
        loadMain();
        // Set to another text so the test can see that the reminder writes its own label.
        m_main->LblAJ()->setText(QStringLiteral("利益冲突审查"));

        answerComingDays(answer);
        QCOMPARE(m_dialogs.shown().size(), 2);
        QCOMPARE(m_dialogs.shown().at(0).kind, QStringLiteral("input"));
        QCOMPARE(m_dialogs.shown().at(0).text, QStringLiteral("请输入从今日开始的提前提醒天数(半角输入)："));
        QCOMPARE(m_dialogs.shown().at(0).title, QStringLiteral("事务提醒"));
        // The prompt offers 7 as its preset.
        QCOMPARE(m_dialogs.shown().at(0).preset, QStringLiteral("7"));

        const ui::TextGrid *up = m_main->HFlexGridRoom();
        // In this view the upper grid has no leading id column, unlike at startup.
        QCOMPARE(gridRow(up, 0), (QStringList{"案由", "开庭地点", "开庭日期", "主审法官", "合办律师"}));
        QCOMPARE(gridColumn(up, 0), hearings);
        QCOMPARE(gridColumn(up, 2).value(0), QStringLiteral("2024年3月15日"));
        const ui::TextGrid *low = m_main->Mwork();
        QCOMPARE(gridRow(low, 0).mid(0, 4), (QStringList{"记事ID", "当事人ID", "公务标题", "日期"}));
        QCOMPARE(gridColumn(low, 2), diary);
        QCOMPARE(gridColumn(low, 3).value(0), QStringLiteral("2024年3月15日"));
        QCOMPARE(m_main->LblAJ()->text(), QStringLiteral("正在办理案件列表"));

        QCOMPARE(m_dialogs.shown().at(1).title, QStringLiteral("Tamrivo"));
        // The answer is inserted as typed, so " 7" and "7.0" appear verbatim, while the counts
        // come from the list sizes.
        QCOMPARE(m_dialogs.shown().at(1).text, QStringLiteral("从 2024年3月15日 起，在未来：\n%1 天您 \n有：%2 个庭要开!\n"
                                                              "有：%3 件事待完成！")
                                                   .arg(answer)
                                                   .arg(hearings.size())
                                                   .arg(diary.size()));
    }

    // The reminder lists 公务记事 with every column where the file has it:
    // its widths and its long dates go by the column's name, so a file whose
    // table puts its columns in another order still shows each one right.
    void comingDaysDiaryColumnsByName()
    {
        DbFixture fx;
        const qint64 c = fx.insertClient(QStringLiteral("李四"));
        // The table is rebuilt with the date column first and the id third, so width and date
        // formatting are found by name rather than by position.
        fx.conn().execute(db::SqlQuery(QStringLiteral(
            "DROP TABLE 公务记事; CREATE TABLE 公务记事 (日期 DATE, 公务记事 TEXT COLLATE NOCASE, "
            "记事ID INTEGER PRIMARY KEY AUTOINCREMENT, 当事人ID INTEGER, 公务标题 TEXT COLLATE NOCASE, 时间 TIME, "
            "地点 TEXT COLLATE NOCASE, 完成 YESNO NOT NULL DEFAULT 0, 日期ymd INTEGER, 收入 CURRENCY, "
            "支出 CURRENCY, 承办人 TEXT COLLATE NOCASE, 收费用途 TEXT COLLATE NOCASE)")));
        addDiary(fx, c, QStringLiteral("今天的事"), kToday, false);
        loadMain();

        answerComingDays(QStringLiteral("7"));
        const ui::TextGrid *low = m_main->Mwork();
        QCOMPARE(gridRow(low, 0).mid(0, 5), (QStringList{"日期", "公务记事", "记事ID", "当事人ID", "公务标题"}));
        QCOMPARE(gridColumn(low, 0), QStringList{QStringLiteral("2024年3月15日")});
        QCOMPARE(gridColumn(low, 4), QStringList{QStringLiteral("今天的事")});
        // Expected widths are shares of the grid's width in twips, rounded as the grid rounds. For
        // example, a grid 4000 twips wide gives 600 to the date column and 1000 to column 3, which
        // is 当事人ID in this order.
        const double width = ui::pixelsToTwipsX(low->width());
        QCOMPARE(low->colWidthTwips(0), std::round(width * 0.15));
        QVERIFY(low->isColumnHidden(1)); // the diary text
        QCOMPARE(low->colWidthTwips(3), std::round(width * 0.25));
    }

    // Letters, empty text and a cancel give no number. The last two are numbers that lie too far
    // ahead or behind to give a valid date. Every case must leave the window as it was.
    void comingDaysWithoutNumber_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("letters") << std::optional<QString>(QStringLiteral("abc"));
        QTest::newRow("empty") << std::optional<QString>(QString());
        QTest::newRow("cancel") << std::optional<QString>();
        QTest::newRow("no date that far") << std::optional<QString>(QStringLiteral("1e12"));
        QTest::newRow("no date that far back") << std::optional<QString>(QStringLiteral("-5000000"));
    }

    void comingDaysWithoutNumber()
    {
        QFETCH(std::optional<QString>, answer);
        DbFixture fx;
        const qint64 c = fx.insertClient(QStringLiteral("李四"));
        addHearing(fx, c, QStringLiteral("明天的庭"), kToday.addDays(1));
        addDiary(fx, c, QStringLiteral("今天的事"), kToday, false);
        loadMain();
        m_main->LblAJ()->setText(QStringLiteral("利益冲突审查"));
        // Snapshots both grids before the prompt, so any change at all is caught.
        const QStringList up = allCells(m_main->HFlexGridRoom());
        const QStringList low = allCells(m_main->Mwork());

        answerComingDays(answer);
        // Only the prompt is shown: no summary and no error.
        QCOMPARE(m_dialogs.shown().size(), 1); // the input box only
        QCOMPARE(allCells(m_main->HFlexGridRoom()), up);
        QCOMPARE(allCells(m_main->Mwork()), low);
        QCOMPARE(m_main->LblAJ()->text(), QStringLiteral("利益冲突审查"));
    }

    // The diary table is dropped after startup, so only the reminder's own query fails.
    void comingDaysQueryFails()
    {
        DbFixture fx;
        loadMain();
        mdl::DbConn().execute(db::SqlQuery(QStringLiteral("DROP TABLE 公务记事")));
        answerComingDays(QStringLiteral("7"));
        QCOMPARE(m_dialogs.shown().size(), 2);
        QCOMPARE(m_dialogs.shown().at(1).icon, ui::Icon::Critical);
        QVERIFY(!m_dialogs.shown().at(1).text.contains(QStringLiteral("件事待完成")));
        // The lower grid is cleared to its header rather than keeping rows from before.
        QCOMPARE(m_main->Mwork()->Rows(), 1); // no stale rows
    }

    // Exit from the menu closes the connection; exit from the toolbar leaves it open.
    void exitCommands_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("connectionOpenAfter");
        QTest::newRow("menu") << true << false;
        QTest::newRow("toolbar") << false << true;
    }

    void exitCommands()
    {
        QFETCH(bool, fromMenu);
        QFETCH(bool, connectionOpenAfter);
        DbFixture fx;
        loadMain();
        action("memuAbout")->trigger(); // another window stays open meanwhile
        if (fromMenu)
            action("memuExit")->trigger();
        else
            toolButton(QStringLiteral("退出"))->trigger();
        // The end of the program is requested exactly once on either path.
        QCOMPARE(m_ended, 1);
        QCOMPARE(mdl::DbConn().isOpen(), connectionOpenAfter);
    }

    // Exit from the menu still requests the end when the database never opened.
    void menuExitWithoutOpenConnection()
    {
        DbFixture fx(false);
        QVERIFY(QFile::remove(fx.dbPath()));
        loadMain();
        action("memuExit")->trigger();
        QCOMPARE(m_ended, 1);
    }

    // `FrmMain::instance()` tracks the live main window and goes null once the window is closed
    // and deleted, while the shared connection stays open.
    void closedMainWindowIsNotReachable()
    {
        DbFixture fx;
        loadMain();
        // While the window lives, the shared pointer is this very window, and its children are
        // reachable through it.
        QCOMPARE(FrmMain::instance().data(), m_main.data());
        QCOMPARE(FrmMain::instance()->HFlexGridRoom()->objectName(), QStringLiteral("HFlexGridRoom"));
        QCOMPARE(FrmMain::instance()->LblAJ()->objectName(), QStringLiteral("LblAJ"));
        m_main->close();
        // Flushes the deletion that closing schedules, so both guarded pointers can be checked.
        processDeletes();
        QVERIFY(m_main.isNull());
        QVERIFY(FrmMain::instance().isNull());
        // The connection stays open for the windows still around.
        QVERIFY(mdl::DbConn().isOpen());
    }
};

// The test class is declared in this file with `Q_OBJECT`, so the moc output included below
// supplies the meta-object through which its slots are found.
LAWYER_TEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"
