// Measures what the program's own windows cost over the SQL they run:
//
//   lawyer-bench <folder> [--repeat N] [--only name,name,...]
//
// <folder> holds a lawyer.mdb (made by lawyer-gendb). The benchmark works on a
// copy in a temporary folder beside it, since one operation deletes a client.
// Each operation runs in this process under the offscreen platform, once to
// warm up and then N times through the program's path and N times as the same
// SQL through the engine's C API (every row read, every column fetched as
// text, nothing shown); the table gives both medians, their ratio and the
// peak resident memory of the operation.
#include "addressbook/FrmForLYCTSC.h"
#include "common/AnalysisForm.h"
#include "app/FrmMain.h"
#include "common/Mdl.h"
#include "app/Reminders.h"
#include "app/WindowFactory.h"
#include "reports/FrmListForGuest.h"
#include "common/GridExport.h"
#include "common/ListOrder.h"
#include "common/RecordForm.h"
#include "platform/CommandLine.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SqlCipher.h"
#include "platform/Chart.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "retainers/FrmFLGW.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

// ---------------------------------------------------------------- memory

// Resident set and its peak, from the kernel's own accounting, in MB.
double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray k = QByteArray(key) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(k))
            return line.mid(k.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}
double rssMb() { return statusMb("VmRSS"); }
double peakMb() { return statusMb("VmHWM"); }

// Starts a new peak at the current resident size (Linux 4.0 and later).
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// ---------------------------------------------------------------- raw SQL

// The engine's C API on its own connection to the same file: the floor that
// the program's path is compared with.
class RawDb {
public:
    explicit RawDb(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail("open");
        const QByteArray key = mdl::DatabasePassword().toUtf8();
        sqlite3_key(m_db, key.constData(), key.size());
        exec("SELECT count(*) FROM sqlite_master");
    }
    ~RawDb() { sqlite3_close_v2(m_db); }

    // Runs one statement to its end, fetching every column of every row as
    // text; returns the rows.
    qint64 run(const char *sql, const std::vector<QVariant> &params = {})
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            fail(sql);
        for (size_t i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            if (v.typeId() == QMetaType::QString) {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(s, int(i) + 1, t.constData(), t.size(), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(s, int(i) + 1, v.toLongLong());
            }
        }
        qint64 rows = 0;
        int rc;
        const int cols = sqlite3_column_count(s);
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) {
                sqlite3_column_text(s, c);
                m_bytes += sqlite3_column_bytes(s, c);
            }
            ++rows;
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            fail(sql);
        return rows;
    }
    void exec(const char *sql) { run(sql); }

private:
    [[noreturn]] void fail(const char *what)
    {
        std::fprintf(stderr, "raw SQL failed (%s): %s\n", what, m_db ? sqlite3_errmsg(m_db) : "no handle");
        std::exit(1);
    }
    sqlite3 *m_db = nullptr;
    qint64 m_bytes = 0; // keeps the reads from being optimised away
};

// ---------------------------------------------------------------- helpers

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void closeWindow(const QString &name)
{
    if (QWidget *w = ui::findWindow(name))
        w->close();
    settle();
}

template <typename T> T *child(QWidget *w, const char *name)
{
    return w ? w->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

// The window of that name, opened from the menu when it is not open yet.
QWidget *openedWindow(const QString &name)
{
    QWidget *w = ui::findWindow(name);
    if (!w) {
        openNamedWindow(name);
        settle();
        w = ui::findWindow(name);
    }
    return w;
}

long todayYmd() { return mdl::DateToYmd(dates::today()); }

// A program path that silently did nothing would make a fine figure: say so.
void expect(bool ok, const char *what)
{
    if (!ok)
        std::fprintf(stderr, "warning: %s\n", what);
}

// ---------------------------------------------------------------- operations

struct Op {
    QString name;
    double target;                  // largest acceptable ratio
    std::function<void()> before;   // untimed, before each program run
    std::function<void()> program;  // the program's own path
    std::function<void()> after;    // untimed, after each program run
    std::function<void()> beforeRaw;
    std::function<void()> raw;      // the same work as bare SQL (or bare libxlsxwriter)
    std::function<void()> afterRaw;
};

struct Result {
    QString name;
    double program = 0, raw = 0, target = 0, peak = 0;
    double programCpu = 0, rawCpu = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall-clock time, and the processor time, which other programs on a busy
// machine disturb less.
std::pair<double, double> timeMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    const double cpu0 = cpuMs();
    t.start();
    f();
    return {double(t.nsecsElapsed()) / 1e6, cpuMs() - cpu0};
}

Result measure(const Op &op, int repeat)
{
    auto call = [](const std::function<void()> &f) {
        if (f)
            f();
    };
    std::vector<double> prog, raw, progCpu, rawCpu;
    double peak = 0;
    // The first run of each side warms the page cache and Qt's lazy set-up.
    for (int i = 0; i <= repeat; ++i) {
        call(op.before);
        // The peak of the program's path alone, not of the raw side or the bench's own set-up.
        resetPeak();
        const auto p = timeMs(op.program);
        peak = std::max(peak, peakMb());
        call(op.after);
        call(op.beforeRaw);
        const auto r = timeMs(op.raw);
        call(op.afterRaw);
        if (i > 0) {
            prog.push_back(p.first);
            raw.push_back(r.first);
            progCpu.push_back(p.second);
            rawCpu.push_back(r.second);
        }
    }
    return {op.name, median(prog), median(raw), op.target, peak, median(progCpu), median(rawCpu)};
}

// The offscreen platform warns about every raise(); those lines would bury the table.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtDebugMsg || type == QtInfoMsg || msg.startsWith(QLatin1String("This plugin does not support"))
        || msg.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(msg));
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream err(stderr);

    cli::ToolCommandLine cmd(QStringLiteral("在数据库 lawyer.mdb 的副本上测量程序各项操作的时间和内存。"));
    QCommandLineParser &p = cmd.parser();
    p.addPositionalArgument(QStringLiteral("文件夹"), QStringLiteral("lawyer-gendb 生成的数据库所在的文件夹。"));
    const QCommandLineOption repeatOption(QStringLiteral("repeat"), QStringLiteral("每项操作的次数（缺省 5）。"),
                                          QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption onlyOption(QStringLiteral("only"), QStringLiteral("只测这些操作，以逗号分隔。"),
                                        QStringLiteral("操作,操作,..."));
    p.addOptions({repeatOption, onlyOption});
    const QString folder = cmd.read(app, 1, 1).first();
    bool repeatOk = false;
    const int repeat = p.value(repeatOption).toInt(&repeatOk);
    if (!repeatOk || repeat < 1)
        cmd.refuse(QStringLiteral("--repeat 需要一个正整数：%1").arg(p.value(repeatOption)));
    const QStringList only = p.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString source = QDir(folder).absoluteFilePath(QStringLiteral("lawyer.mdb"));
    if (!QFile::exists(source)) {
        err << QStringLiteral("找不到 %1（先运行 lawyer-gendb）。\n").arg(source);
        return 1;
    }

    // Work on a copy: the deletion changes the file.
    QTemporaryDir work(QDir(folder).absoluteFilePath(QStringLiteral("bench-XXXXXX")));
    const QString dbPath = work.filePath(QStringLiteral("lawyer.mdb"));
    if (!work.isValid() || !QFile::copy(source, dbPath)) {
        err << "无法复制数据库。\n";
        return 1;
    }
    qputenv("LAWYER_HOME", QFile::encodeName(work.path()));
    const QString exportDir = work.filePath(QStringLiteral("export"));
    QDir().mkpath(exportDir);

    // No dialog may block, nothing may be launched.
    ui::ScopedDialogs dialogs;
    desktop::setOpenHook([](const QString &) { return true; });
    gridexport::setTempDir(exportDir);

    RawDb raw(dbPath);

    // The main window as the login leaves it: a user logged in, loaded, shown, reminders filled.
    mdl::setCurrentUserName(QStringLiteral("管理员"));
    auto *main = new FrmMain;
    main->Form_Load();
    settle();
    if (!mdl::DbConn().isOpen()) {
        err << "程序无法打开数据库。\n";
        return 1;
    }
    dialogs->clear();

    // Memory with the case window open over the whole list, measured before the
    // operations below leave their own allocations behind.
    const double baseRss = rssMb();
    resetPeak();
    openNamedWindow(QStringLiteral("FrmInput"));
    settle();
    const double caseRss = rssMb(), casePeak = peakMb();
    // And while it exports the whole list.
    resetPeak();
    if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmInput"))))
        w->CmdOutFile_Click();
    settle();
    const double exportPeak = peakMb();
    for (const QString &f : QDir(exportDir).entryList(QDir::Files))
        QFile::remove(QDir(exportDir).filePath(f));
    closeWindow(QStringLiteral("FrmInput"));

    std::vector<Op> ops;

    // ----- start-up reminders
    ops.push_back({QStringLiteral("start-up reminders"), 2.0, {},
                   [main] {
                       reminders::runStartup(mdl::DbConn(), main->HFlexGridRoom(), main->Mwork());
                       settle();
                   },
                   [&] { dialogs->clear(); }, {},
                   [&raw] {
                       raw.run("SELECT 案件ID, 案由, 受理法院 AS 开庭地点, 开庭日期, 主审法官, 合办律师 FROM 受理案件 "
                               "WHERE 开庭日期ymd > ? ORDER BY 开庭日期ymd",
                               {qlonglong(todayYmd())});
                       raw.run("SELECT 客户通讯录.客户名称ID, 客户通讯录.客户名称, 公务记事.记事ID, 公务记事.公务标题, "
                               "公务记事.日期, 公务记事.时间, 公务记事.地点, 公务记事.公务记事, 公务记事.完成, "
                               "公务记事.日期ymd, 公务记事.收入, 公务记事.支出, 客户通讯录.顾问单位 "
                               "FROM 公务记事 INNER JOIN 客户通讯录 ON 公务记事.当事人ID = 客户通讯录.客户名称ID "
                               "WHERE 公务记事.完成 = 0");
                       raw.run("SELECT count(*) FROM 常年法律顾问 WHERE 到期日ymd < ?",
                               {qlonglong(mdl::DateToYmd(dates::today().addDays(15)))});
                   },
                   {}});

    // ----- window openings (the menu's own path: build, load, show, paint)
    auto openOp = [&](const QString &label, const QString &window, std::function<void()> rawSide) {
        return Op{label, 2.0, {},
                  [window] {
                      openNamedWindow(window);
                      settle();
                  },
                  [window] { closeWindow(window); }, {}, std::move(rawSide), {}};
    };
    static const char *const kCaseList =
        "SELECT 受理案件.委托人ID, 客户通讯录.客户名称, 受理案件.案件ID, 受理案件.案由, 受理案件.对方当事人, "
        "受理案件.第三人, 受理案件.当事人是, 受理案件.诉讼标的, 受理案件.代理费用, 受理案件.收案日期, "
        "受理案件.结案日期, 受理案件.审级, 受理案件.收款日期, 受理案件.案件来源, 受理案件.案件编号, 受理案件.司法案号, "
        "受理案件.财产保全, 受理案件.证据保全, 受理案件.受理法院, 受理案件.主审法官, 受理案件.备注, 受理案件.判决结果, "
        "受理案件.举证期限, 受理案件.开庭日期, 受理案件.开庭日期ymd, 受理案件.合办律师, 受理案件.承办人, "
        "受理案件.案件类型 FROM 客户通讯录 INNER JOIN 受理案件 ON 客户通讯录.客户名称ID = 受理案件.委托人ID ";
    // The pick lists, in the order the rows were entered, as the windows ask for them.
    auto rows = [&raw](const char *table, const char *columns, const char *key) {
        raw.run(EntryOrderQuery(QString::fromUtf8(table), QString::fromUtf8(columns), QString::fromUtf8(key))
                    .sql.toUtf8()
                    .constData());
    };
    auto values = [&raw](const char *table, const char *column, const char *key) {
        raw.run(FirstEntryOrderQuery(QString::fromUtf8(table), QString::fromUtf8(column), QString::fromUtf8(key))
                    .sql.toUtf8()
                    .constData());
    };
    ops.push_back(openOp(QStringLiteral("open case window"), QStringLiteral("FrmInput"), [&raw, rows, values] {
        raw.run(kCaseList);
        rows("客户通讯录", "客户名称ID, 客户名称", "客户名称ID");
        values("受理案件", "受理法院", "案件ID");
        values("受理案件", "对方当事人", "案件ID");
        values("受理案件", "主审法官", "案件ID");
        rows("事务所名录", "姓名", "职员ID");
        values("受理案件", "合办律师", "案件ID");
    }));
    ops.push_back(openOp(QStringLiteral("open client window"), QStringLiteral("FrmGuest"), [&raw, rows, values] {
        raw.run("select * from 客户通讯录");
        values("客户通讯录", "类别", "客户名称ID");
        rows("事务所名录", "姓名", "职员ID");
    }));
    ops.push_back(openOp(QStringLiteral("open contact window"), QStringLiteral("FrmWorker"), [&raw, rows, values] {
        raw.run("SELECT 客户联系人.联系人ID, 客户联系人.客户名称ID, 客户联系人.姓名, 客户联系人.职务, 客户联系人.电话, "
                "客户联系人.手机, 客户联系人.Email, 客户联系人.性别, 客户联系人.住址, 客户联系人.民族, "
                "客户联系人.邮政编码, 客户联系人.出生日期, 客户联系人.备注, 客户通讯录.客户名称 FROM 客户联系人 "
                "INNER JOIN 客户通讯录 ON 客户联系人.客户名称ID = 客户通讯录.客户名称ID");
        rows("客户通讯录", "*", "客户名称ID");
        values("客户联系人", "职务", "联系人ID");
    }));

    static const char *const kDiaryList =
        "SELECT 客户通讯录.客户名称ID, 客户通讯录.客户名称, 公务记事.记事ID, 公务记事.公务标题, 公务记事.日期,   "
        "公务记事.时间, 公务记事.地点,   公务记事.公务记事, 公务记事.完成, 公务记事.日期ymd, 公务记事.收入, "
        "公务记事.支出, 客户通讯录.顾问单位,公务记事.承办人, 公务记事.收费用途 FROM 公务记事 INNER JOIN 客户通讯录 ON "
        "公务记事.当事人ID = 客户通讯录.客户名称ID ";
    ops.push_back(openOp(QStringLiteral("open diary window"), QStringLiteral("FrmGWJS"), [&raw, rows, values] {
        raw.run(kDiaryList);
        rows("客户通讯录", "客户名称ID, 客户名称", "客户名称ID");
        rows("受理案件", "案由", "案件ID");
        values("公务记事", "地点", "记事ID");
        rows("受理案件", "受理法院", "案件ID");
        rows("事务所名录", "姓名", "职员ID");
    }));

    // The retainer list as the window asks it (it has no parameters).
    const QByteArray kRetainerList = FrmFLGW::ListQuery().sql.toUtf8();
    ops.push_back(openOp(QStringLiteral("open retainer window"), QStringLiteral("FrmFLGW"), [&raw, rows, values, kRetainerList] {
        raw.run(kRetainerList.constData());
        rows("客户通讯录", "客户名称ID, 客户名称", "客户名称ID");
        values("客户通讯录", "类别", "客户名称ID");
        rows("事务所名录", "职员ID, 姓名", "职员ID");
    }));

    // The internal administration windows.
    ops.push_back(openOp(QStringLiteral("open staff window"), QStringLiteral("FrmEmployee"), [&raw, values] {
        raw.run("select * from 事务所名录");
        values("事务所名录", "证件类型", "职员ID");
    }));
    ops.push_back(openOp(QStringLiteral("open regulations window"), QStringLiteral("FrmRule"), [&raw, rows] {
        raw.run("SELECT * from 本所制度 ");
        rows("本所制度", "制度名称", "制度ID");
    }));
    static const char *const kAssetList =
        "SELECT 固定资产.资产ID, 固定资产.资产名称, 固定资产.型号,   固定资产.供应商, 固定资产.供应商电话, "
        "固定资产.供应商地址,固定资产.购入日期, 固定资产.金额, 固定资产.年折旧率, 固定资产.备注, "
        "事务所名录.职员ID, 事务所名录.姓名, 固定资产.购入日期ymd FROM 事务所名录 INNER JOIN 固定资产 ON "
        "事务所名录.职员ID = 固定资产.承办人ID";
    ops.push_back(openOp(QStringLiteral("open fixed-asset window"), QStringLiteral("FrmGDZC"), [&raw, rows] {
        raw.run(kAssetList);
        rows("事务所名录", "职员ID, 姓名", "职员ID");
    }));
    ops.push_back(openOp(QStringLiteral("open library window"), QStringLiteral("FrmBooks"), [&raw, values] {
        raw.run("select * from 图书资料");
        values("图书资料", "书籍种类", "rowid");
    }));

    // ----- a search by a name on an open window, its text in one box
    auto searchOp = [&raw](const QString &op, const QString &window, const char *box, const QString &text,
                           const char *rawSql) -> Op {
        return {op, 2.0,
                [window, box, text] {
                    if (auto *b = child<QLineEdit>(openedWindow(window), box))
                        b->setText(text);
                },
                [window] {
                    if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(window)))
                        w->CmdSQL_Click();
                    settle();
                },
                [window, text, op] {
                    auto *grid = child<ui::TextGrid>(ui::findWindow(window), "HFlexGridRoom");
                    expect(grid && grid->Rows() > 1 && grid->TextMatrix(1, 1).contains(text),
                           qPrintable(op + QStringLiteral(": nothing listed")));
                },
                {},
                [&raw, text, rawSql] { raw.run(rawSql, {text}); },
                {}};
    };
    ops.push_back(searchOp(QStringLiteral("staff search by name"), QStringLiteral("FrmEmployee"), "TxtWorkerF",
                           QStringLiteral("王"), "select * from 事务所名录  where 事务所名录.姓名 like '%' || ? || '%'"));
    ops.push_back(searchOp(QStringLiteral("library search by title"), QStringLiteral("FrmBooks"), "TxtBookF",
                           QStringLiteral("法"), "select * from 图书资料  where 图书资料.书名 like '%' || ? || '%'"));

    // ----- case search by title, on an open case window
    const QString titleWord = QStringLiteral("合同");
    ops.push_back({QStringLiteral("case search by title"), 2.0,
                   [&] {
                       QWidget *w = openedWindow(QStringLiteral("FrmInput"));
                       if (auto *box = child<QLineEdit>(w, "TxtAJBTF"))
                           box->setText(titleWord);
                   },
                   [] {
                       if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmInput"))))
                           w->CmdSQL_Click();
                       settle();
                   },
                   [&] {
                       auto *grid = child<ui::TextGrid>(ui::findWindow(QStringLiteral("FrmInput")), "HFlexGridRoom");
                       expect(grid && grid->Rows() > 1 && grid->TextMatrix(1, 3).contains(titleWord),
                              "the case search did not list the cases found");
                   },
                   {},
                   [&raw, titleWord] {
                       raw.run((QByteArray(kCaseList) + " where 案由 like '%' || ? || '%'").constData(),
                               {titleWord});
                   },
                   {}});

    // ----- diary search by client, on an open diary window
    const QString diaryClient = QStringLiteral("张");
    ops.push_back({QStringLiteral("diary search by client"), 2.0,
                   [&] {
                       QWidget *w = openedWindow(QStringLiteral("FrmGWJS"));
                       if (auto *box = child<QComboBox>(w, "CboDSRf"))
                           box->setEditText(diaryClient);
                   },
                   [] {
                       if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmGWJS"))))
                           w->CmdSQL_Click();
                       settle();
                   },
                   [&] {
                       auto *grid = child<ui::TextGrid>(ui::findWindow(QStringLiteral("FrmGWJS")), "HFlexGridRoom");
                       expect(grid && grid->Rows() > 1 && grid->TextMatrix(1, 1).contains(diaryClient),
                              "the diary search did not list the items found");
                   },
                   {},
                   [&raw, diaryClient] {
                       raw.run((QByteArray(kDiaryList) + " where 客户通讯录.客户名称 like '%' || ? || '%'").constData(),
                               {diaryClient});
                   },
                   {}});

    // ----- retainer expiry search, on an open retainer window: the contracts
    // expired or expiring within 30 days
    const QString expiryDays = QStringLiteral("30");
    ops.push_back({QStringLiteral("retainer expiry search"), 2.0,
                   [&] {
                       QWidget *w = openedWindow(QStringLiteral("FrmFLGW"));
                       if (auto *box = child<QComboBox>(w, "CboDays"))
                           box->setEditText(expiryDays);
                   },
                   [] {
                       if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmFLGW"))))
                           w->CmdSQL_Click();
                       settle();
                   },
                   [&] {
                       auto *grid = child<ui::TextGrid>(ui::findWindow(QStringLiteral("FrmFLGW")), "HFlexGridRoom");
                       const long bound = mdl::DateToYmd(dates::today().addDays(expiryDays.toInt()));
                       expect(grid && grid->Rows() > 1 && grid->TextMatrix(1, 18).toLong() < bound,
                              "the expiry search did not list the contracts due");
                   },
                   {},
                   [&raw, expiryDays, kRetainerList] {
                       raw.run((kRetainerList + " where 常年法律顾问.到期日ymd < ?").constData(),
                               {qlonglong(mdl::DateToYmd(dates::today().addDays(expiryDays.toInt())))});
                   },
                   {}});

    // ----- conflict-of-interest search for a common surname
    const QString surname = QStringLiteral("张");
    ops.push_back({QStringLiteral("conflict search"), 2.0, {},
                   [surname] {
                       auto *dlg = static_cast<FrmForLYCTSC *>(createWindow(QStringLiteral("FrmForLYCTSC")));
                       dlg->setAttribute(Qt::WA_DeleteOnClose);
                       dlg->show();
                       child<QLineEdit>(dlg, "TxtX")->setText(surname);
                       dlg->CmdOK_Click();
                       dlg->close();
                       settle();
                   },
                   [&] {
                       expect(main->LblAJ()->text() == QStringLiteral("利益冲突审查") && main->HFlexGridRoom()->Rows() > 1,
                              "the conflict search did not fill the main window's list");
                       dialogs->clear();
                   },
                   {},
                   [&raw, surname] {
                       raw.run("SELECT 受理案件.委托人ID, 客户通讯录.客户名称, 受理案件.案由, 受理案件.代理费用, "
                               "受理案件.收案日期 AS 法律顾问期限, 受理案件.开庭日期ymd, 受理案件.承办人 "
                               "FROM 客户通讯录 INNER JOIN 受理案件 ON 客户通讯录.客户名称ID = 受理案件.委托人ID "
                               "WHERE 客户通讯录.客户名称 LIKE '%' || ? || '%' AND 受理案件.结案日期 IS NULL",
                               {surname});
                       raw.run("SELECT 客户通讯录.客户名称ID, 客户通讯录.客户名称, 常年法律顾问.签约日期, "
                               "常年法律顾问.顾问期限, 常年法律顾问.应收顾问费, 事务所名录.姓名, 常年法律顾问.到期日ymd "
                               "FROM 事务所名录 INNER JOIN (客户通讯录 INNER JOIN 常年法律顾问 "
                               "ON 客户通讯录.客户名称ID = 常年法律顾问.当事人ID) "
                               "ON 事务所名录.职员ID = 常年法律顾问.承办人ID "
                               "WHERE 客户通讯录.客户名称 LIKE '%' || ? || '%' AND 常年法律顾问.到期日ymd > ?",
                               {surname, qlonglong(todayYmd())});
                   },
                   {}});

    // ----- deleting a client with its dependants, from the client window
    // The clients with the most records, taken in turn by the two sides so
    // both delete clients of about the same weight.
    std::vector<qint64> victims;
    {
        db::Recordset rs;
        rs.Open("SELECT 委托人ID FROM 受理案件 GROUP BY 委托人ID ORDER BY count(*) DESC LIMIT 64", mdl::DbConn());
        for (int r = 0; r < rs.rowCount(); ++r)
            victims.push_back(rs.cell(r, 0).toLongLong());
    }
    size_t nextVictim = 0;
    auto takeVictim = [&]() -> qint64 { return nextVictim < victims.size() ? victims[nextVictim++] : -1; };
    qint64 programVictim = -1, rawVictim = -1;
    ops.push_back({QStringLiteral("delete client with dependants"), 2.0,
                   [&] {
                       programVictim = takeVictim();
                       openNamedWindow(QStringLiteral("FrmGuest"));
                       settle();
                       QWidget *w = ui::findWindow(QStringLiteral("FrmGuest"));
                       auto *grid = child<ui::TextGrid>(w, "HFlexGridRoom");
                       auto *form = qobject_cast<RecordForm *>(w);
                       if (!grid || !form)
                           return;
                       const QString key = QString::number(programVictim);
                       for (int r = 1; r < grid->Rows(); ++r) {
                           if (grid->TextMatrix(r, 0) == key) {
                               grid->setRow(r);
                               form->HFlexGridRoom_DblClick();
                               break;
                           }
                       }
                       dialogs->clear();
                       dialogs->pushAnswer(ui::Answer::Yes);
                   },
                   [] {
                       if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmGuest"))))
                           w->CmdButton_Click(7);
                       settle();
                   },
                   [&] {
                       expect(mdl::DbConn()
                                      .scalar(db::SqlQuery(QStringLiteral("SELECT count(*) FROM 受理案件 WHERE 委托人ID = ?"),
                                                           {programVictim}))
                                      .toLongLong() == 0,
                              "the client window did not delete the client");
                       dialogs->clear();
                   },
                   [&] { rawVictim = takeVictim(); },
                   [&raw, &rawVictim] {
                       raw.exec("BEGIN");
                       for (const char *sql : {"DELETE FROM 客户通讯录 WHERE 客户名称ID = ?",
                                               "DELETE FROM 客户联系人 WHERE 客户名称ID = ?",
                                               "DELETE FROM 常年法律顾问 WHERE 当事人ID = ?",
                                               "DELETE FROM 受理案件 WHERE 委托人ID = ?",
                                               "DELETE FROM 公务记事 WHERE 当事人ID = ?",
                                               "DELETE FROM 法律文书 WHERE 客户名称ID = ?"})
                           raw.run(sql, {qlonglong(rawVictim)});
                       raw.exec("COMMIT");
                       // The window shows the whole list again.
                       raw.run("select * from 客户通讯录");
                   },
                   {}});

    // ----- the period report over twenty years: list and chart
    // The window stays open; each run types the range and picks the options
    // as the user does, then presses 开始分析.
    const QDate reportEnd = dates::today();
    const QDate reportStart = dates::addMonthsClamped(reportEnd, -240);
    auto reportRun = [&](int period, bool list) {
        return [&, period, list] {
            QWidget *w = ui::findWindow(QStringLiteral("FrmChartMYr"));
            if (!w) {
                openNamedWindow(QStringLiteral("FrmChartMYr"));
                settle();
                w = ui::findWindow(QStringLiteral("FrmChartMYr"));
            }
            child<QLineEdit>(w, "TxtDateB")->setText(dates::shortDate(reportStart));
            child<QLineEdit>(w, "TxtDateE")->setText(dates::shortDate(reportEnd));
            child<QRadioButton>(w, qPrintable(QStringLiteral("OptTime%1").arg(period)))->setChecked(true);
            child<QRadioButton>(w, list ? "OptListOrChart1" : "OptListOrChart0")->setChecked(true);
            child<QRadioButton>(w, "OptChartType0")->setChecked(true);
            child<QRadioButton>(w, "OptIncomePay1")->setChecked(true);
        };
    };
    auto pressRun = [] {
        if (auto *w = qobject_cast<AnalysisForm *>(ui::findWindow(QStringLiteral("FrmChartMYr"))))
            w->CmdNew_Click();
        settle();
    };
    auto reportShown = [&](int rows, bool list) {
        return [&, rows, list] {
            QWidget *w = ui::findWindow(QStringLiteral("FrmChartMYr"));
            if (list) {
                auto *grid = child<ui::TextGrid>(w, "HFlexGridRoom");
                expect(grid && grid->isVisible() && grid->Rows() == rows + 1, "the period report did not list its rows");
            } else {
                auto *chart = child<ui::Chart>(w, "MSChartShow");
                expect(chart && chart->type() == ui::Chart::Type::Bar, "the period report drew no bar chart");
            }
            expect(dialogs->shown().isEmpty(), "the period report showed a message");
            dialogs->clear();
        };
    };
    // The same sums as bare SQL: one GROUP BY per source table over the
    // periods' rows, the scratch table rewritten with the rows, then read for
    // the list (or the charted column).
    auto rawReport = [&](int keyChars, int rows, bool list) {
        return [&, keyChars, rows, list] {
            const QVariant from = reportStart.toString(QStringLiteral("yyyy-MM-01"));
            const QVariant to = reportEnd.addMonths(1).toString(QStringLiteral("yyyy-MM-01"));
            const QByteArray k = QByteArray::number(keyChars);
            raw.exec("BEGIN");
            raw.run(("SELECT substr(收款日期, 1, " + k + ") AS p, sum(代理费用) FROM 受理案件 "
                     "WHERE 收款日期 >= ? AND 收款日期 < ? GROUP BY p").constData(), {from, to});
            raw.run(("SELECT substr(实收日期, 1, " + k + ") AS p, sum(实收顾问费) FROM 常年法律顾问 "
                     "WHERE 实收日期 >= ? AND 实收日期 < ? GROUP BY p").constData(), {from, to});
            raw.run(("SELECT substr(日期, 1, " + k + ") AS p, sum(收入), sum(支出) FROM 公务记事 "
                     "WHERE 日期 >= ? AND 日期 < ? GROUP BY p").constData(), {from, to});
            raw.exec("DELETE FROM 收支分析");
            for (int i = 1; i <= rows; ++i)
                raw.run("INSERT INTO 收支分析 (分析ID, 期间, 代理案件收费, 收入, 支出, 顾问费, 合计) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {i, QString::number(i), i, i, i, i, i});
            raw.exec("COMMIT");
            raw.run(list ? "select * from 收支分析" : "select 期间,代理案件收费 from 收支分析");
        };
    };
    const int months = 241, halves = 41, years = 21;
    ops.push_back({QStringLiteral("period report month list"), 2.0, reportRun(1, true), pressRun,
                   reportShown(months, true), {}, rawReport(7, months, true), {}});
    ops.push_back({QStringLiteral("period report half-year list"), 2.0, reportRun(3, true), pressRun,
                   reportShown(halves, true), {}, rawReport(7, halves, true), {}});
    ops.push_back({QStringLiteral("period report year list"), 2.0, reportRun(2, true), pressRun,
                   reportShown(years, true), {}, rawReport(4, years, true), {}});
    ops.push_back({QStringLiteral("period report month bar chart"), 2.0, reportRun(1, false), pressRun,
                   reportShown(months, false), {}, rawReport(7, months, false), {}});

    // ----- the client work list of the client with the most work items
    // The window stays open; each run types the client's name and presses 开始分析.
    qint64 workClient = -1;
    QString workClientName;
    int workItems = 0;
    {
        db::Recordset rs;
        rs.Open("SELECT id, count(*) AS n FROM (SELECT 委托人ID AS id FROM 受理案件 UNION ALL "
                "SELECT 当事人ID FROM 公务记事 UNION ALL SELECT 当事人ID FROM 常年法律顾问) "
                "GROUP BY id ORDER BY n DESC LIMIT 1",
                mdl::DbConn());
        if (rs.rowCount() > 0) {
            workClient = rs.cell(0, 0).toLongLong();
            workItems = rs.cell(0, 1).toInt();
            workClientName = mdl::DbConn()
                                 .scalar(db::SqlQuery(QStringLiteral("SELECT 客户名称 FROM 客户通讯录 WHERE 客户名称ID = ?"),
                                                      {workClient}))
                                 .toString();
        }
    }
    // What the program wrote, for the raw side to write the same rows.
    std::vector<std::vector<QVariant>> workRows;
    ops.push_back({QStringLiteral("client work list"), 2.0,
                   [&] {
                       QWidget *w = ui::findWindow(QStringLiteral("FrmListForGuest"));
                       if (!w) {
                           openNamedWindow(QStringLiteral("FrmListForGuest"));
                           settle();
                           w = ui::findWindow(QStringLiteral("FrmListForGuest"));
                       }
                       if (auto *box = child<QComboBox>(w, "CboGuest"))
                           box->setEditText(workClientName);
                   },
                   [] {
                       if (auto *w = qobject_cast<FrmListForGuest *>(ui::findWindow(QStringLiteral("FrmListForGuest"))))
                           w->CmdNew_Click();
                       settle();
                   },
                   [&] {
                       auto *w = ui::findWindow(QStringLiteral("FrmListForGuest"));
                       auto *grid = child<ui::TextGrid>(w, "HFlexGridRoom");
                       auto *id = child<QLineEdit>(w, "TxtGuestID");
                       expect(grid && grid->Rows() > 1 && id && id->text() == QString::number(workClient),
                              "the client work list did not list the client's work");
                       expect(dialogs->shown().isEmpty(), "the client work list showed a message");
                       dialogs->clear();
                   },
                   [&] {
                       db::Recordset rs;
                       rs.Open("SELECT 分析ID, 日期, 事由, 承办人, 日期ymd FROM 客户工作分析", mdl::DbConn());
                       for (int r = 0; r < rs.rowCount(); ++r)
                           workRows.push_back({rs.cell(r, 0).toLongLong(), rs.cell(r, 1).toDate().toString(Qt::ISODate),
                                               rs.cellText(r, 2), rs.cellText(r, 3), rs.cell(r, 4).toLongLong()});
                   },
                   [&raw, &workRows, &workClient] {
                       const std::vector<QVariant> client{qlonglong(workClient)};
                       raw.run("SELECT 收案日期, 案由, 承办人, 合办律师 FROM 受理案件 WHERE 委托人ID = ? ORDER BY 案件ID", client);
                       raw.run("SELECT 日期, 公务标题, 公务记事, 承办人 FROM 公务记事 WHERE 当事人ID = ? ORDER BY 记事ID", client);
                       raw.run("SELECT 常年法律顾问.签约日期, 常年法律顾问.备注, 事务所名录.姓名, 常年法律顾问.合办律师 "
                               "FROM 常年法律顾问 LEFT JOIN 事务所名录 ON 事务所名录.职员ID = 常年法律顾问.承办人ID "
                               "WHERE 常年法律顾问.当事人ID = ? ORDER BY 常年法律顾问.顾问ID",
                               client);
                       raw.exec("BEGIN");
                       raw.exec("DELETE FROM 客户工作分析");
                       for (const std::vector<QVariant> &row : workRows)
                           raw.run("INSERT INTO 客户工作分析 (分析ID, 日期, 事由, 承办人, 日期ymd) VALUES (?, ?, ?, ?, ?)", row);
                       raw.run("SELECT 分析ID, 日期, 事由, 承办人, 日期ymd FROM 客户工作分析 ORDER BY 日期ymd DESC, 分析ID");
                       raw.exec("COMMIT");
                   },
                   [&] { workRows.clear(); }});
    out() << QStringLiteral("客户工作列表：客户 %1（%2 项）\n").arg(workClientName).arg(workItems);

    // ----- one lawyer's month report and the staff ranking, over the same twenty years
    // The lawyer with the most cases; the raw side sums the same rows by the
    // stored name and number (the generator stores each case under one name).
    QString busiest;
    qint64 busiestId = 0;
    {
        db::Recordset rs;
        rs.Open("SELECT 事务所名录.姓名, 事务所名录.职员ID FROM 受理案件 INNER JOIN 事务所名录 "
                "ON 受理案件.承办人 = 事务所名录.姓名 GROUP BY 事务所名录.职员ID ORDER BY count(*) DESC LIMIT 1",
                mdl::DbConn());
        if (rs.rowCount() > 0) {
            busiest = rs.cellText(0, 0);
            busiestId = rs.cell(0, 1).toLongLong();
        }
    }
    const int staffRows = mdl::DbConn().scalar("SELECT count(*) FROM 事务所名录 WHERE 姓名 IS NOT NULL").toInt();
    auto analysisWindow = [&](const QString &name) {
        QWidget *w = ui::findWindow(name);
        if (!w) {
            openNamedWindow(name);
            settle();
            w = ui::findWindow(name);
        }
        child<QLineEdit>(w, "TxtDateB")->setText(dates::shortDate(reportStart));
        child<QLineEdit>(w, "TxtDateE")->setText(dates::shortDate(reportEnd));
        child<QRadioButton>(w, "OptListOrChart1")->setChecked(true);
        return w;
    };
    auto pressIn = [](const QString &name) {
        return [name] {
            if (auto *w = qobject_cast<AnalysisForm *>(ui::findWindow(name)))
                w->CmdNew_Click();
            settle();
        };
    };
    auto listed = [&](const QString &name, int rows, const char *what) {
        return [&, name, rows, what] {
            auto *grid = child<ui::TextGrid>(ui::findWindow(name), "HFlexGridRoom");
            expect(grid && grid->isVisible() && grid->Rows() == rows + 1 && dialogs->shown().isEmpty(), what);
            dialogs->clear();
        };
    };
    auto rewriteAndRead = [&raw](int rows) {
        raw.exec("DELETE FROM 收支分析");
        for (int i = 1; i <= rows; ++i)
            raw.run("INSERT INTO 收支分析 (分析ID, 期间, 代理案件收费, 收入, 支出, 顾问费, 合计) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {i, QString::number(i), i, i, i, i, i});
        raw.exec("COMMIT");
        raw.run("select * from 收支分析");
    };
    ops.push_back({QStringLiteral("lawyer month report"), 2.0,
                   [&] {
                       QWidget *w = analysisWindow(QStringLiteral("FrmChartLawyer"));
                       child<QComboBox>(w, "CboName")->setEditText(busiest);
                       child<QRadioButton>(w, "OptTime1")->setChecked(true);
                   },
                   pressIn(QStringLiteral("FrmChartLawyer")),
                   listed(QStringLiteral("FrmChartLawyer"), months, "the lawyer month report did not list its rows"),
                   {},
                   [&] {
                       const QVariant from = reportStart.toString(QStringLiteral("yyyy-MM-01"));
                       const QVariant to = reportEnd.addMonths(1).toString(QStringLiteral("yyyy-MM-01"));
                       raw.exec("BEGIN");
                       raw.run("SELECT substr(收款日期, 1, 7) AS p, sum(代理费用) FROM 受理案件 "
                               "WHERE 收款日期 >= ? AND 收款日期 < ? AND 承办人 = ? GROUP BY p",
                               {from, to, busiest});
                       raw.run("SELECT substr(实收日期, 1, 7) AS p, sum(实收顾问费) FROM 常年法律顾问 "
                               "WHERE 实收日期 >= ? AND 实收日期 < ? AND 承办人ID = ? GROUP BY p",
                               {from, to, qlonglong(busiestId)});
                       raw.run("SELECT substr(日期, 1, 7) AS p, sum(收入), sum(支出) FROM 公务记事 "
                               "WHERE 日期 >= ? AND 日期 < ? AND 承办人 = ? GROUP BY p",
                               {from, to, busiest});
                       rewriteAndRead(months);
                   },
                   {}});
    ops.push_back({QStringLiteral("staff ranking"), 2.0,
                   [&] { analysisWindow(QStringLiteral("FrmChartCompare")); },
                   pressIn(QStringLiteral("FrmChartCompare")),
                   listed(QStringLiteral("FrmChartCompare"), staffRows, "the staff ranking did not list every member"),
                   {},
                   [&] {
                       const QVariant from = reportStart.toString(QStringLiteral("yyyy-MM-dd"));
                       const QVariant to = reportEnd.addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
                       raw.exec("BEGIN");
                       raw.run("SELECT 事务所名录.职员ID, 事务所名录.姓名 FROM 事务所名录 ORDER BY 职员ID");
                       raw.run("SELECT 承办人, sum(代理费用) FROM 受理案件 WHERE 收款日期 >= ? AND 收款日期 < ? "
                               "GROUP BY 承办人",
                               {from, to});
                       raw.run("SELECT 承办人ID, sum(实收顾问费) FROM 常年法律顾问 WHERE 实收日期 >= ? AND 实收日期 < ? "
                               "GROUP BY 承办人ID",
                               {from, to});
                       raw.run("SELECT 承办人, sum(收入), sum(支出) FROM 公务记事 WHERE 日期 >= ? AND 日期 < ? "
                               "GROUP BY 承办人",
                               {from, to});
                       rewriteAndRead(staffRows);
                   },
                   {}});

    // ----- exporting the full case list
    // The cells the export writes, taken from the grid for the raw side just
    // before it runs and dropped after, so they do not count in the program's peak.
    std::vector<std::vector<QByteArray>> sheet;
    bool freshCaseWindow = false;
    ops.push_back({QStringLiteral("export case list to xlsx"), 1.5,
                   [&] {
                       if (freshCaseWindow)
                           return;
                       // A window fresh from the menu, so the list is the whole list, not a search result.
                       closeWindow(QStringLiteral("FrmInput"));
                       openNamedWindow(QStringLiteral("FrmInput"));
                       settle();
                       freshCaseWindow = true;
                   },
                   [] {
                       if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmInput"))))
                           w->CmdOutFile_Click();
                       settle();
                   },
                   [&] {
                       const QStringList files = QDir(exportDir).entryList(QDir::Files);
                       expect(files.size() == 1, "the export wrote no workbook");
                       for (const QString &f : files)
                           QFile::remove(QDir(exportDir).filePath(f));
                   },
                   [&] {
                       auto *grid = child<ui::TextGrid>(ui::findWindow(QStringLiteral("FrmInput")), "HFlexGridRoom");
                       for (int r = 0; grid && r < grid->Rows(); ++r) {
                           std::vector<QByteArray> row;
                           for (int c = 1; c < grid->Cols(); ++c)
                               row.push_back(grid->TextMatrix(r, c).toUtf8());
                           sheet.push_back(std::move(row));
                       }
                   },
                   [&] {
                       const QByteArray path = QFile::encodeName(QDir(exportDir).filePath(QStringLiteral("raw.xlsx")));
                       lxw_workbook *wb = workbook_new(path.constData());
                       lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
                       for (size_t r = 0; r < sheet.size(); ++r)
                           for (size_t c = 0; c < sheet[r].size(); ++c)
                               if (!sheet[r][c].isEmpty())
                                   worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), sheet[r][c].constData(), nullptr);
                       workbook_close(wb);
                   },
                   [&] {
                       QFile::remove(QDir(exportDir).filePath(QStringLiteral("raw.xlsx")));
                       sheet.clear();
                       sheet.shrink_to_fit();
                   }});

    // ----- run
    out() << QStringLiteral("数据库 %1，每项 %2 次（另加一次预热），今天 %3\n\n")
                 .arg(source)
                 .arg(repeat)
                 .arg(dates::today().toString(Qt::ISODate));
    out() << QString::asprintf("%-32s %12s %12s %8s %8s %10s %10s\n", "operation", "program ms", "raw ms", "ratio",
                               "target", "cpu ratio", "peak MB");
    out().flush();
    std::vector<Result> results;
    for (const Op &op : ops) {
        if (!only.isEmpty() && !only.contains(op.name) &&
            !std::any_of(only.begin(), only.end(), [&](const QString &o) { return op.name.contains(o); }))
            continue;
        const Result r = measure(op, repeat);
        const double ratio = r.raw > 0 ? r.program / r.raw : 0;
        const double cpuRatio = r.rawCpu > 0 ? r.programCpu / r.rawCpu : 0;
        out() << QString::asprintf("%-32s %12.1f %12.1f %8.2f %8.1f %10.2f %10.0f%s\n", qPrintable(r.name),
                                   r.program, r.raw, ratio, r.target, cpuRatio, r.peak,
                                   ratio > r.target ? "  OVER" : "");
        out().flush();
        results.push_back(r);
    }

    double overall = std::max(casePeak, exportPeak);
    for (const Result &r : results)
        overall = std::max(overall, r.peak);
    out() << QString::asprintf("\nmain window loaded: resident %.0f MB\n", baseRss);
    out() << QString::asprintf("case window open:   resident %.0f MB, peak %.0f MB (target 300 MB)%s\n", caseRss,
                               casePeak, casePeak > 300 ? "  OVER" : "");
    out() << QString::asprintf("  while it exports: peak %.0f MB%s\n", exportPeak, exportPeak > 300 ? "  OVER" : "");
    out() << QString::asprintf("peak of the whole run: %.0f MB\n", overall);
    ui::closeAllWindows();
    delete main;
    settle();
    return 0;
}
