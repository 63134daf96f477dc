// Measures what the program's own windows cost over the SQL they run:
//
//   lawyer-bench <folder> [--repeat N] [--only name,name,...] [--small <folder>]
//
// <folder> holds a lawyer.mdb (made by lawyer-gendb). The benchmark works on a
// copy in a temporary folder beside it, since one operation deletes a client.
// Each operation runs in this process under the offscreen platform, once to
// warm up and then N times through the program's path and N times as the same
// SQL through the engine's C API on its own connection with the same page
// cache (every row read, every column fetched as text, nothing shown); the
// table gives both medians, their ratio and the operation's own memory: the
// growth of the resident size while it runs. Each window opening is measured
// once more in fresh processes of this program, the cold opening a user meets
// after start. With --small, the start-up reminders are also timed on the
// firm of that folder, to show whether their cost follows the rows they show.
#include "addressbook/FrmForLYCTSC.h"
#include "app/FrmMain.h"
#include "app/Reminders.h"
#include "app/WindowFactory.h"
#include "common/AnalysisForm.h"
#include "common/FormControls.h"
#include "common/GridExport.h"
#include "common/ListEntry.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "common/RecordForm.h"
#include "diary/FrmLawPaper.h"
#include "platform/Chart.h"
#include "platform/CommandLine.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SqlCipher.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/XlsxWriter.h"
#include "reports/FrmListForGuest.h"
#include "retainers/FrmFLGW.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextStream>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <memory>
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

// How much the resident size grows at its highest while f runs: what the
// operation itself costs, whatever the process held before.
double growthMb(const std::function<void()> &f)
{
    const double before = rssMb();
    resetPeak();
    f();
    return std::max(0.0, peakMb() - before);
}

// ---------------------------------------------------------------- raw SQL

// The program's page cache, for the raw side as well.
const char *const kCachePragma = "PRAGMA cache_size = -65536";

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
        sqlite3_busy_timeout(m_db, 3000);
        exec(kCachePragma);
        exec("SELECT count(*) FROM sqlite_master");
    }
    ~RawDb() { sqlite3_close_v2(m_db); }

    // Runs one statement to its end, fetching every column of every row as
    // text; returns the rows.
    qint64 run(const char *sql, const QVariantList &params = {})
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            fail(sql);
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            if (v.typeId() == QMetaType::QString) {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(s, i + 1, t.constData(), t.size(), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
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
    qint64 run(const db::SqlQuery &q) { return run(q.sql.toUtf8().constData(), q.params); }
    void exec(const char *sql) { run(sql); }
    // The heap this connection's page cache holds: part of every resident figure, never the program's.
    double cacheMb() const
    {
        int cur = 0, high = 0;
        sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &cur, &high, 0);
        return double(cur) / (1024.0 * 1024.0);
    }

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

void removeFiles(const QString &dir)
{
    for (const QString &f : QDir(dir).entryList(QDir::Files))
        QFile::remove(QDir(dir).filePath(f));
}

// ---------------------------------------------------------------- operations

// The targets: a window opening or a search within 1.5 times its SQL, a fill
// within 2.0 times one GROUP BY per table; an operation under 100 ms meets its
// target whatever its ratio; at most 300 MB resident with a window open.
constexpr double kOpenOrSearch = 1.5;
constexpr double kFill = 2.0;
constexpr double kAlwaysMetMs = 100;
constexpr double kResidentMb = 300;

struct Op {
    QString name;
    double target;                  // largest acceptable ratio
    std::function<void()> before;   // untimed, before each program run
    std::function<void()> program;  // the program's own path
    std::function<void()> after;    // untimed, after each program run
    std::function<void()> beforeRaw;
    std::function<void()> raw;      // the same work as bare SQL (or bare libxlsxwriter)
    std::function<void()> afterRaw;
    bool opensWindow = false;       // measured cold as well, in fresh processes
};

void call(const std::function<void()> &f)
{
    if (f)
        f();
}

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

// Wall-clock time, processor time (which other programs on a busy machine
// disturb less) and the growth of the resident size.
struct Run {
    double ms = 0, cpu = 0, growth = 0;
};

Run timed(const std::function<void()> &f)
{
    Run r;
    QElapsedTimer t;
    const double cpu0 = cpuMs();
    r.growth = growthMb([&] {
        t.start();
        f();
        r.ms = double(t.nsecsElapsed()) / 1e6;
    });
    r.cpu = cpuMs() - cpu0;
    return r;
}

struct Result {
    QString name;
    double target = 0;
    double program = 0, raw = 0, programCpu = 0, rawCpu = 0, growth = 0;
    double rows = 0; // what the operation shows, where that is its measure
    double resident = 0; // a window opening: the resident size with the window open
    double ratio() const { return raw > 0 ? program / raw : 0; }
    bool over() const { return program >= kAlwaysMetMs && ratio() > target; }
    double cpuRatio() const { return rawCpu > 0 ? programCpu / rawCpu : 0; }
};

Result measure(const Op &op, int repeat)
{
    std::vector<double> prog, raw, progCpu, rawCpu;
    double growth = 0, resident = 0;
    // The first run of each side warms the page cache and Qt's lazy set-up.
    for (int i = 0; i <= repeat; ++i) {
        call(op.before);
        const Run p = timed(op.program);
        if (op.opensWindow)
            resident = std::max(resident, rssMb());
        call(op.after);
        call(op.beforeRaw);
        const Run r = timed(op.raw);
        call(op.afterRaw);
        if (i > 0) {
            prog.push_back(p.ms);
            raw.push_back(r.ms);
            progCpu.push_back(p.cpu);
            rawCpu.push_back(r.cpu);
            growth = std::max(growth, p.growth);
        }
    }
    Result res;
    res.name = op.name;
    res.target = op.target;
    res.program = median(prog);
    res.raw = median(raw);
    res.programCpu = median(progCpu);
    res.rawCpu = median(rawCpu);
    res.growth = growth;
    res.resident = resident;
    return res;
}

// ---------------------------------------------------------------- fresh processes

// A result line a child process hands to its parent.
const char *const kResultTag = "RESULT";

void printResultLine(const Result &r)
{
    out() << QString::asprintf("%s\t%s\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.0f\t%.1f\n", kResultTag, qPrintable(r.name),
                               r.program, r.raw, r.programCpu, r.rawCpu, r.growth, r.rows, r.resident);
    out().flush();
}

// Runs this program again with the arguments and reads back its result lines.
std::vector<Result> runChild(const QStringList &args)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    std::vector<Result> results;
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "warning: the child run %s failed\n", qPrintable(args.join(QLatin1Char(' '))));
        return results;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() != 9 || f[0] != kResultTag)
            continue;
        Result r;
        r.name = QString::fromUtf8(f[1]);
        r.program = f[2].toDouble();
        r.raw = f[3].toDouble();
        r.programCpu = f[4].toDouble();
        r.rawCpu = f[5].toDouble();
        r.growth = f[6].toDouble();
        r.rows = f[7].toDouble();
        r.resident = f[8].toDouble();
        results.push_back(r);
    }
    return results;
}

// The first opening after start: each side once, on a connection whose page
// cache holds only what the main window's start read. The raw side first, on
// its own connection, so it warms nothing the program uses.
Result measureCold(const Op &op)
{
    call(op.before);
    const Run r = timed(op.raw);
    const Run p = timed(op.program);
    const double resident = rssMb();
    call(op.after);
    Result res;
    res.name = op.name;
    res.target = op.target;
    res.program = p.ms;
    res.programCpu = p.cpu;
    res.growth = p.growth;
    res.raw = r.ms;
    res.rawCpu = r.cpu;
    res.resident = resident;
    return res;
}

// The medians of several cold openings, each in a fresh process on the same file.
Result coldInFreshProcesses(const QString &workDir, const QString &opName, int runs)
{
    std::vector<double> prog, raw, progCpu, rawCpu, growth;
    double resident = 0;
    for (int i = 0; i < runs; ++i) {
        for (const Result &r : runChild({workDir, QStringLiteral("--in-place"), QStringLiteral("--cold"), opName})) {
            prog.push_back(r.program);
            raw.push_back(r.raw);
            progCpu.push_back(r.programCpu);
            rawCpu.push_back(r.rawCpu);
            growth.push_back(r.growth);
            resident = std::max(resident, r.resident);
        }
    }
    Result res;
    res.name = opName;
    res.program = median(prog);
    res.raw = median(raw);
    res.programCpu = median(progCpu);
    res.rawCpu = median(rawCpu);
    res.growth = median(growth);
    res.resident = resident; // the largest: the target holds for every opening
    return res;
}

// The offscreen platform warns about every raise(); those lines would bury the table.
void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtDebugMsg || type == QtInfoMsg || msg.startsWith(QLatin1String("This plugin does not support"))
        || msg.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "%s\n", qPrintable(msg));
}

const QString kRemindersOp = QStringLiteral("start-up reminders");

// The list the case window shows, as bare SQL.
const char *const kCaseList =
    "SELECT 受理案件.委托人ID, 客户通讯录.客户名称, 受理案件.案件ID, 受理案件.案由, 受理案件.对方当事人, "
    "受理案件.第三人, 受理案件.当事人是, 受理案件.诉讼标的, 受理案件.代理费用, 受理案件.收案日期, "
    "受理案件.结案日期, 受理案件.审级, 受理案件.收款日期, 受理案件.案件来源, 受理案件.案件编号, 受理案件.司法案号, "
    "受理案件.财产保全, 受理案件.证据保全, 受理案件.受理法院, 受理案件.主审法官, 受理案件.备注, 受理案件.判决结果, "
    "受理案件.举证期限, 受理案件.开庭日期, 受理案件.开庭日期ymd, 受理案件.合办律师, 受理案件.承办人, "
    "受理案件.案件类型 FROM 客户通讯录 INNER JOIN 受理案件 ON 客户通讯录.客户名称ID = 受理案件.委托人ID ";

// One cell of the sheet the raw side writes: a number or a text, as the export decides.
struct RawCell {
    QByteArray text;
    double number = 0;
    bool isNumber = false;
};

// Everything the operations share: the main window, the raw connection, the
// scripted dialogs and the export folder.
struct Bench {
    FrmMain *main = nullptr;
    RawDb *raw = nullptr;
    ui::ScopedDialogs *dialogs = nullptr;
    QString exportDir;
    // State the operations keep between their runs.
    std::vector<qint64> victims;
    size_t nextVictim = 0;
    qint64 programVictim = -1, rawVictim = -1;
    std::vector<std::vector<RawCell>> sheet;
    bool freshCaseWindow = false;

    qint64 takeVictim() { return nextVictim < victims.size() ? qint64(victims[nextVictim++]) : -1; }
};

std::vector<Op> buildOps(Bench &b)
{
    std::vector<Op> ops;
    // The operations run after this function has returned: they capture by
    // reference only what main() keeps alive (the bench, the raw connection,
    // the dialogs; a reference captured by reference names its object), every
    // local by value.
    RawDb &raw = *b.raw;
    ui::ScopedDialogs &dialogs = *b.dialogs;

    // ----- start-up reminders
    ops.push_back({kRemindersOp, 2.0, {},
                   [&b] {
                       reminders::runStartup(mdl::DbConn(), b.main->HFlexGridRoom(), b.main->Mwork());
                       settle();
                   },
                   [&dialogs] { dialogs->clear(); }, {},
                   [&raw] {
                       const QDate today = dates::today();
                       raw.run(reminders::comingHearingsQuery(today));
                       raw.run(reminders::unfinishedDiaryQuery());
                       raw.run(reminders::retainersDueQuery(today));
                   },
                   {}});

    // ----- window openings (the menu's own path: build, load, show, paint)
    auto openOp = [](const QString &label, const QString &window, std::function<void()> rawSide) {
        Op op{label, kOpenOrSearch, {},
              [window] {
                  openNamedWindow(window);
                  settle();
              },
              [window] {
                  closeWindow(window);
                  // What the window freed goes back to the system, so the next
                  // window's resident size is its own and not this one's leftovers.
                  malloc_trim(0);
              },
              {}, std::move(rawSide), {}};
        op.opensWindow = true;
        return op;
    };
    // The pick lists, in the order the rows were entered, as the windows ask for them.
    auto rows = [&raw](const char *table, const char *columns, const char *key) {
        raw.run(EntryOrderQuery(QString::fromUtf8(table), QString::fromUtf8(columns), QString::fromUtf8(key)));
    };
    auto values = [&raw](const char *table, const char *column, const char *key) {
        raw.run(FirstEntryOrderQuery(QString::fromUtf8(table), QString::fromUtf8(column), QString::fromUtf8(key)));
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

    // The archive list as the window asks it (it has no parameters).
    const QByteArray kArchiveList = FrmLawPaper::ListQuery().sql.toUtf8();
    ops.push_back(openOp(QStringLiteral("open archive window"), QStringLiteral("FrmLawPaper"), [&raw, rows, kArchiveList] {
        raw.run(kArchiveList.constData());
        rows("客户通讯录", "客户名称ID, 客户名称", "客户名称ID");
        rows("受理案件", "案件ID, 案由", "案件ID");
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

    // ----- a search on an open window, its text typed into one search box
    // (a line or a list box); the first hit must show it in the given column
    auto searchOp = [&raw](const QString &op, const QString &window, const char *box, const QString &text,
                           const QByteArray &rawSql, int column = 1) -> Op {
        return {op, kOpenOrSearch,
                [window, box, text] {
                    QWidget *w = openedWindow(window);
                    if (auto *line = child<QLineEdit>(w, box))
                        line->setText(text);
                    else if (auto *list = child<QComboBox>(w, box))
                        list->setEditText(text);
                },
                [window] {
                    if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(window)))
                        w->CmdSQL_Click();
                    settle();
                },
                [window, text, op, column] {
                    auto *grid = child<ui::TextGrid>(ui::findWindow(window), "HFlexGridRoom");
                    expect(grid && grid->Rows() > 1 && grid->TextMatrix(1, column).contains(text),
                           qPrintable(op + QStringLiteral(": nothing listed")));
                },
                {},
                [&raw, text, rawSql] { raw.run(rawSql.constData(), {text}); },
                {}};
    };
    ops.push_back(searchOp(QStringLiteral("staff search by name"), QStringLiteral("FrmEmployee"), "TxtWorkerF",
                           QStringLiteral("王"), "select * from 事务所名录  where 事务所名录.姓名 like '%' || ? || '%'"));
    ops.push_back(searchOp(QStringLiteral("library search by title"), QStringLiteral("FrmBooks"), "TxtBookF",
                           QStringLiteral("法"), "select * from 图书资料  where 图书资料.书名 like '%' || ? || '%'"));
    ops.push_back(searchOp(QStringLiteral("case search by title"), QStringLiteral("FrmInput"), "TxtAJBTF",
                           QStringLiteral("合同"), QByteArray(kCaseList) + " where 案由 like '%' || ? || '%'", 3));
    ops.push_back(searchOp(QStringLiteral("diary search by client"), QStringLiteral("FrmGWJS"), "CboDSRf",
                           QStringLiteral("张"),
                           QByteArray(kDiaryList)
                               + " where 公务记事.当事人ID IN (SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 "
                                 "like '%' || ? || '%') ORDER BY 公务记事.记事ID"));

    // ----- archive search by client, on an open archive window: the client
    // with the most documents, picked from the list
    const QVariant archiveClient = mdl::DbConn().scalar(db::SqlQuery(
        "SELECT 客户名称ID FROM 法律文书 GROUP BY 客户名称ID ORDER BY COUNT(*) DESC, 客户名称ID LIMIT 1"));
    ops.push_back({QStringLiteral("archive search by client"), kOpenOrSearch,
                   [archiveClient] {
                       QWidget *w = openedWindow(QStringLiteral("FrmLawPaper"));
                       if (auto *box = child<QComboBox>(w, "CboGuestf")) {
                           int entry = box->count() - 1;
                           while (entry >= 0 && EntryNumber(box, entry) != archiveClient.toLongLong())
                               --entry;
                           PickEntry(box, entry);
                       }
                   },
                   [] {
                       if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmLawPaper"))))
                           w->CmdSQL_Click();
                       settle();
                   },
                   [] {
                       QWidget *w = ui::findWindow(QStringLiteral("FrmLawPaper"));
                       auto *grid = child<ui::TextGrid>(w, "HFlexGridRoom");
                       auto *box = child<QComboBox>(w, "CboGuestf");
                       expect(grid && box && grid->Rows() > 1 && grid->TextMatrix(1, 1) == box->currentText(),
                              "the archive search did not list the client's documents");
                   },
                   {},
                   [&raw, archiveClient, kArchiveList] {
                       raw.run((kArchiveList + " where 法律文书.客户名称ID = ?").constData(), {archiveClient});
                   },
                   {}});

    // ----- retainer expiry search, on an open retainer window: the contracts
    // expired or expiring within 30 days
    const QString expiryDays = QStringLiteral("30");
    ops.push_back({QStringLiteral("retainer expiry search"), kOpenOrSearch,
                   [expiryDays] {
                       QWidget *w = openedWindow(QStringLiteral("FrmFLGW"));
                       if (auto *box = child<QComboBox>(w, "CboDays"))
                           box->setEditText(expiryDays);
                   },
                   [] {
                       if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmFLGW"))))
                           w->CmdSQL_Click();
                       settle();
                   },
                   [expiryDays] {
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
    ops.push_back({QStringLiteral("conflict search"), kOpenOrSearch, {},
                   [surname] {
                       auto *dlg = static_cast<FrmForLYCTSC *>(createWindow(QStringLiteral("FrmForLYCTSC")));
                       dlg->setAttribute(Qt::WA_DeleteOnClose);
                       dlg->show();
                       child<QLineEdit>(dlg, "TxtX")->setText(surname);
                       dlg->CmdOK_Click();
                       dlg->close();
                       settle();
                   },
                   [&b, &dialogs] {
                       expect(b.main->LblAJ()->text() == QStringLiteral("利益冲突审查")
                                  && b.main->HFlexGridRoom()->Rows() > 1,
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
    ops.push_back({QStringLiteral("delete client with dependants"), 2.0,
                   [&b, &dialogs] {
                       b.programVictim = b.takeVictim();
                       openNamedWindow(QStringLiteral("FrmGuest"));
                       settle();
                       QWidget *w = ui::findWindow(QStringLiteral("FrmGuest"));
                       auto *grid = child<ui::TextGrid>(w, "HFlexGridRoom");
                       auto *form = qobject_cast<RecordForm *>(w);
                       if (!grid || !form)
                           return;
                       const QString key = QString::number(b.programVictim);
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
                   [&b, &dialogs] {
                       expect(mdl::DbConn()
                                      .scalar(db::SqlQuery(QStringLiteral("SELECT count(*) FROM 受理案件 WHERE 委托人ID = ?"),
                                                           {b.programVictim}))
                                      .toLongLong() == 0,
                              "the client window did not delete the client");
                       dialogs->clear();
                   },
                   [&b] { b.rawVictim = b.takeVictim(); },
                   [&b, &raw] {
                       raw.exec("BEGIN");
                       for (const char *sql : {"DELETE FROM 客户通讯录 WHERE 客户名称ID = ?",
                                               "DELETE FROM 客户联系人 WHERE 客户名称ID = ?",
                                               "DELETE FROM 常年法律顾问 WHERE 当事人ID = ?",
                                               "DELETE FROM 受理案件 WHERE 委托人ID = ?",
                                               "DELETE FROM 公务记事 WHERE 当事人ID = ?",
                                               "DELETE FROM 法律文书 WHERE 客户名称ID = ?"})
                           raw.run(sql, {qlonglong(b.rawVictim)});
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
    // The operations outlive this function: they keep copies of the dates.
    auto reportRun = [&](int period, bool list, QDate from = QDate()) {
        if (!from.isValid())
            from = reportStart;
        return [from, reportEnd, period, list] {
            QWidget *w = ui::findWindow(QStringLiteral("FrmChartMYr"));
            if (!w) {
                openNamedWindow(QStringLiteral("FrmChartMYr"));
                settle();
                w = ui::findWindow(QStringLiteral("FrmChartMYr"));
            }
            child<QLineEdit>(w, "TxtDateB")->setText(dates::shortDate(from));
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
        return [&dialogs, rows, list] {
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
    auto rawReport = [&](int keyChars, int rows, bool list, QDate start = QDate()) {
        if (!start.isValid())
            start = reportStart;
        return [&raw, start, reportEnd, keyChars, rows, list] {
            const QVariant from = start.toString(QStringLiteral("yyyy-MM-01"));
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
    ops.push_back({QStringLiteral("period report month list"), kFill, reportRun(1, true), pressRun,
                   reportShown(months, true), {}, rawReport(7, months, true), {}});
    ops.push_back({QStringLiteral("period report half-year list"), kFill, reportRun(3, true), pressRun,
                   reportShown(halves, true), {}, rawReport(7, halves, true), {}});
    ops.push_back({QStringLiteral("period report year list"), kFill, reportRun(2, true), pressRun,
                   reportShown(years, true), {}, rawReport(4, years, true), {}});
    ops.push_back({QStringLiteral("period report month bar chart"), kFill, reportRun(1, false), pressRun,
                   reportShown(months, false), {}, rawReport(7, months, false), {}});
    // The last twelve months: a range of one year reads one year.
    const QDate yearStart = dates::addMonthsClamped(reportEnd, -12);
    ops.push_back({QStringLiteral("period report one-year list"), kFill, reportRun(1, true, yearStart), pressRun,
                   reportShown(13, true), {}, rawReport(7, 13, true, yearStart), {}});

    // ----- the client work list of the client with the most work items
    // The window stays open; each run types the client's name and presses 开始分析.
    // The operation outlives this function: what it keeps between its runs
    // (and what the raw side writes back) lives in a block of its own.
    struct WorkList {
        qint64 client = -1;
        QString name;
        int items = 0;
        std::vector<QVariantList> rows; // what the program wrote
    };
    const auto work = std::make_shared<WorkList>();
    {
        db::Recordset rs;
        rs.Open("SELECT id, count(*) AS n FROM (SELECT 委托人ID AS id FROM 受理案件 UNION ALL "
                "SELECT 当事人ID FROM 公务记事 UNION ALL SELECT 当事人ID FROM 常年法律顾问) "
                "GROUP BY id ORDER BY n DESC LIMIT 1",
                mdl::DbConn());
        if (rs.rowCount() > 0) {
            work->client = rs.cell(0, 0).toLongLong();
            work->items = rs.cell(0, 1).toInt();
            work->name = mdl::DbConn()
                                 .scalar(db::SqlQuery(QStringLiteral("SELECT 客户名称 FROM 客户通讯录 WHERE 客户名称ID = ?"),
                                                      {work->client}))
                                 .toString();
        }
    }
    ops.push_back({QStringLiteral("client work list"), kFill,
                   [work] {
                       QWidget *w = ui::findWindow(QStringLiteral("FrmListForGuest"));
                       if (!w) {
                           openNamedWindow(QStringLiteral("FrmListForGuest"));
                           settle();
                           w = ui::findWindow(QStringLiteral("FrmListForGuest"));
                       }
                       if (auto *box = child<QComboBox>(w, "CboGuest"))
                           box->setEditText(work->name);
                   },
                   [] {
                       if (auto *w = qobject_cast<FrmListForGuest *>(ui::findWindow(QStringLiteral("FrmListForGuest"))))
                           w->CmdNew_Click();
                       settle();
                   },
                   [work, &dialogs] {
                       auto *w = ui::findWindow(QStringLiteral("FrmListForGuest"));
                       auto *grid = child<ui::TextGrid>(w, "HFlexGridRoom");
                       auto *id = child<QLineEdit>(w, "TxtGuestID");
                       expect(grid && grid->Rows() > 1 && id && id->text() == QString::number(work->client),
                              "the client work list did not list the client's work");
                       expect(dialogs->shown().isEmpty(), "the client work list showed a message");
                       dialogs->clear();
                   },
                   [work] {
                       db::Recordset rs;
                       rs.Open("SELECT 分析ID, 日期, 事由, 承办人, 日期ymd FROM 客户工作分析", mdl::DbConn());
                       for (int r = 0; r < rs.rowCount(); ++r)
                           work->rows.push_back({rs.cell(r, 0).toLongLong(), rs.cell(r, 1).toDate().toString(Qt::ISODate),
                                               rs.cellText(r, 2), rs.cellText(r, 3), rs.cell(r, 4).toLongLong()});
                   },
                   [&raw, work] {
                       const QVariantList client{qlonglong(work->client)};
                       raw.run("SELECT 收案日期, 案由, 承办人, 合办律师 FROM 受理案件 WHERE 委托人ID = ? ORDER BY 案件ID", client);
                       raw.run("SELECT 日期, 公务标题, 公务记事, 承办人 FROM 公务记事 WHERE 当事人ID = ? ORDER BY 记事ID", client);
                       raw.run("SELECT 常年法律顾问.签约日期, 常年法律顾问.备注, 事务所名录.姓名, 常年法律顾问.合办律师 "
                               "FROM 常年法律顾问 LEFT JOIN 事务所名录 ON 事务所名录.职员ID = 常年法律顾问.承办人ID "
                               "WHERE 常年法律顾问.当事人ID = ? ORDER BY 常年法律顾问.顾问ID",
                               client);
                       raw.exec("BEGIN");
                       raw.exec("DELETE FROM 客户工作分析");
                       for (const QVariantList &row : work->rows)
                           raw.run("INSERT INTO 客户工作分析 (分析ID, 日期, 事由, 承办人, 日期ymd) VALUES (?, ?, ?, ?, ?)", row);
                       raw.run("SELECT 分析ID, 日期, 事由, 承办人, 日期ymd FROM 客户工作分析 ORDER BY 日期ymd DESC, 分析ID");
                       raw.exec("COMMIT");
                   },
                   [work] { work->rows.clear(); }});
    out() << QStringLiteral("客户工作列表：客户 %1（%2 项）\n").arg(work->name).arg(work->items);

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
    // Like the reports above, the operations keep copies of what they need.
    auto analysisWindow = [reportStart, reportEnd](const QString &name) {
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
        return [&dialogs, name, rows, what] {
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
    ops.push_back({QStringLiteral("lawyer month report"), kFill,
                   [analysisWindow, busiest] {
                       QWidget *w = analysisWindow(QStringLiteral("FrmChartLawyer"));
                       child<QComboBox>(w, "CboName")->setEditText(busiest);
                       child<QRadioButton>(w, "OptTime1")->setChecked(true);
                   },
                   pressIn(QStringLiteral("FrmChartLawyer")),
                   listed(QStringLiteral("FrmChartLawyer"), months, "the lawyer month report did not list its rows"),
                   {},
                   [&raw, rewriteAndRead, reportStart, reportEnd, busiest, busiestId] {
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
    ops.push_back({QStringLiteral("staff ranking"), kFill,
                   [analysisWindow] { analysisWindow(QStringLiteral("FrmChartCompare")); },
                   pressIn(QStringLiteral("FrmChartCompare")),
                   listed(QStringLiteral("FrmChartCompare"), staffRows, "the staff ranking did not list every member"),
                   {},
                   [&raw, rewriteAndRead, reportStart, reportEnd, staffRows] {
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
    // before it runs and dropped after, so they do not count in the program's memory.
    ops.push_back({QStringLiteral("export case list to xlsx"), 1.5,
                   [&b] {
                       if (b.freshCaseWindow)
                           return;
                       // A window fresh from the menu, so the list is the whole list, not a search result.
                       closeWindow(QStringLiteral("FrmInput"));
                       openNamedWindow(QStringLiteral("FrmInput"));
                       settle();
                       b.freshCaseWindow = true;
                   },
                   [] {
                       if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmInput"))))
                           w->CmdOutFile_Click();
                       settle();
                   },
                   [&b] {
                       expect(QDir(b.exportDir).entryList(QDir::Files).size() == 1, "the export wrote no workbook");
                       removeFiles(b.exportDir);
                   },
                   [&b] {
                       auto *grid = child<ui::TextGrid>(ui::findWindow(QStringLiteral("FrmInput")), "HFlexGridRoom");
                       for (int r = 0; grid && r < grid->Rows(); ++r) {
                           std::vector<RawCell> row;
                           for (int c = 1; c < grid->Cols(); ++c) {
                               RawCell cell;
                               const QString text = grid->TextMatrix(r, c);
                               cell.isNumber = xlsx::isPlainNumber(text, &cell.number);
                               cell.text = text.toUtf8();
                               row.push_back(std::move(cell));
                           }
                           b.sheet.push_back(std::move(row));
                       }
                   },
                   [&b] {
                       // The library alone, in the same streaming mode as the program's workbook.
                       const QByteArray path = QFile::encodeName(QDir(b.exportDir).filePath(QStringLiteral("raw.xlsx")));
                       const QByteArray tmpdir = QFile::encodeName(b.exportDir);
                       lxw_workbook_options options = {};
                       options.constant_memory = LXW_TRUE;
                       options.tmpdir = const_cast<char *>(tmpdir.constData());
                       lxw_workbook *wb = workbook_new_opt(path.constData(), &options);
                       lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
                       for (size_t r = 0; r < b.sheet.size(); ++r) {
                           for (size_t c = 0; c < b.sheet[r].size(); ++c) {
                               const RawCell &cell = b.sheet[r][c];
                               if (cell.isNumber)
                                   worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.number, nullptr);
                               else if (!cell.text.isEmpty())
                                   worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), cell.text.constData(), nullptr);
                           }
                       }
                       workbook_close(wb);
                   },
                   [&b] {
                       removeFiles(b.exportDir);
                       b.sheet.clear();
                       b.sheet.shrink_to_fit();
                   }});
    return ops;
}

bool selected(const QStringList &only, const QString &name)
{
    return only.isEmpty() || only.contains(name)
        || std::any_of(only.begin(), only.end(), [&](const QString &o) { return name.contains(o); });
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
    const QCommandLineOption smallOption(QStringLiteral("small"),
                                         QStringLiteral("同一事务所小规模数据的文件夹：比较两种规模下的启动提醒。"),
                                         QStringLiteral("文件夹"));
    const QCommandLineOption coldRunsOption(QStringLiteral("cold-runs"),
                                            QStringLiteral("每个窗口在新进程中首次打开的次数（缺省 3）。"),
                                            QStringLiteral("N"), QStringLiteral("3"));
    // Used by the benchmark itself for its child processes.
    QCommandLineOption inPlaceOption(QStringLiteral("in-place"));
    QCommandLineOption coldOption(QStringLiteral("cold"), QString(), QStringLiteral("name"));
    QCommandLineOption machineOption(QStringLiteral("machine"));
    for (QCommandLineOption *o : {&inPlaceOption, &coldOption, &machineOption})
        o->setFlags(QCommandLineOption::HiddenFromHelp);
    p.addOptions({repeatOption, onlyOption, smallOption, coldRunsOption, inPlaceOption, coldOption, machineOption});
    const QString folder = cmd.read(app, 1, 1).first();
    bool repeatOk = false, coldRunsOk = false;
    const int repeat = p.value(repeatOption).toInt(&repeatOk);
    if (!repeatOk || repeat < 1)
        cmd.refuse(QStringLiteral("--repeat 需要一个正整数：%1").arg(p.value(repeatOption)));
    const int coldRuns = p.value(coldRunsOption).toInt(&coldRunsOk);
    if (!coldRunsOk || coldRuns < 0)
        cmd.refuse(QStringLiteral("--cold-runs 需要一个不小于 0 的整数：%1").arg(p.value(coldRunsOption)));
    const QStringList only = p.value(onlyOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QString coldOp = p.value(coldOption);
    const bool machine = p.isSet(machineOption) || !coldOp.isEmpty();

    const QString source = QDir(folder).absoluteFilePath(QStringLiteral("lawyer.mdb"));
    if (!QFile::exists(source)) {
        err << QStringLiteral("找不到 %1（先运行 lawyer-gendb）。\n").arg(source);
        return 1;
    }

    // Work on a copy: the deletion changes the file. A child process for a
    // cold opening reads its parent's copy as it is.
    std::unique_ptr<QTemporaryDir> work;
    QString workDir = QFileInfo(source).absolutePath();
    if (!p.isSet(inPlaceOption)) {
        work = std::make_unique<QTemporaryDir>(QDir(folder).absoluteFilePath(QStringLiteral("bench-XXXXXX")));
        if (!work->isValid() || !QFile::copy(source, work->filePath(QStringLiteral("lawyer.mdb")))) {
            err << "无法复制数据库。\n";
            return 1;
        }
        workDir = work->path();
    }
    const QString dbPath = QDir(workDir).filePath(QStringLiteral("lawyer.mdb"));
    qputenv("LAWYER_HOME", QFile::encodeName(workDir));
    QTemporaryDir exportTemp(QDir(workDir).filePath(QStringLiteral("export-XXXXXX")));
    const QString exportDir = exportTemp.path();

    // No dialog may block, nothing may be launched.
    ui::ScopedDialogs dialogs;
    desktop::setOpenHook([](const QString &) { return true; });
    gridexport::setTempDir(exportDir);

    // A file made by an earlier version is brought up to date first, on a
    // connection of its own, so the program's connection starts as it does at
    // every later start.
    if (!machine) {
        db::Connection upgrade;
        QElapsedTimer t;
        t.start();
        upgrade.open(dbPath, mdl::DatabasePassword());
        const int from = schema::schemaVersion(upgrade);
        if (from < schema::latestVersion()) {
            const bool done = schema::upgrade(upgrade);
            out() << QStringLiteral("文件从第 %1 版升级到第 %2 版%3：%4 ms\n")
                         .arg(from)
                         .arg(schema::schemaVersion(upgrade))
                         .arg(done ? QString() : QStringLiteral("（未完成）"))
                         .arg(t.elapsed());
        }
        upgrade.close();
        // Hand the upgrade's page cache back, so it does not count as the program's.
        malloc_trim(0);
    }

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

    RawDb raw(dbPath);
    Bench bench;
    bench.main = main;
    bench.raw = &raw;
    bench.dialogs = &dialogs;
    bench.exportDir = exportDir;
    const std::vector<Op> ops = buildOps(bench);

    if (!coldOp.isEmpty()) {
        const auto op = std::find_if(ops.begin(), ops.end(), [&](const Op &o) { return o.name == coldOp; });
        if (op == ops.end() || !op->opensWindow) {
            err << QStringLiteral("没有这个窗口操作：%1\n").arg(coldOp);
            return 2;
        }
        printResultLine(measureCold(*op));
        return 0;
    }

    {
        db::Recordset rs;
        rs.Open("SELECT 委托人ID FROM 受理案件 GROUP BY 委托人ID ORDER BY count(*) DESC LIMIT 64", mdl::DbConn());
        for (int r = 0; r < rs.rowCount(); ++r)
            bench.victims.push_back(rs.cell(r, 0).toLongLong());
    }

    // Memory with the case window open over the whole list, and after it has
    // exported the list once, measured before the operations below leave their
    // own allocations behind.
    double baseRss = 0, caseRss = 0, caseGrowth = 0, exportGrowth = 0, afterExportRss = 0;
    if (!machine) {
        baseRss = rssMb();
        caseGrowth = growthMb([] {
            openNamedWindow(QStringLiteral("FrmInput"));
            settle();
        });
        caseRss = rssMb();
        exportGrowth = growthMb([] {
            if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(QStringLiteral("FrmInput"))))
                w->CmdOutFile_Click();
            settle();
        });
        afterExportRss = rssMb();
        removeFiles(exportDir);
        closeWindow(QStringLiteral("FrmInput"));

        out() << QStringLiteral("数据库 %1，每项 %2 次（另加一次预热），窗口冷启动各 %3 次，今天 %4\n\n")
                     .arg(source)
                     .arg(repeat)
                     .arg(coldRuns)
                     .arg(dates::today().toString(Qt::ISODate));
        out() << QString::asprintf("%-30s %10s %10s %6s %6s %9s %7s %7s %10s %10s %9s %9s\n", "operation",
                                   "program ms", "raw ms", "ratio", "target", "cpu ratio", "mem MB", "rss MB", "cold ms",
                                   "cold raw", "cold mem", "cold rss");
        out().flush();
    }

    std::vector<Result> results;
    double worstGrowth = std::max(caseGrowth, exportGrowth);
    for (const Op &op : ops) {
        if (!selected(only, op.name))
            continue;
        Result r = measure(op, repeat);
        if (op.name == kRemindersOp)
            r.rows = (main->HFlexGridRoom()->Rows() - 1) + (main->Mwork()->Rows() - 1);
        results.push_back(r);
        worstGrowth = std::max(worstGrowth, r.growth);
        if (machine) {
            printResultLine(r);
            continue;
        }
        QString cold = QString::asprintf(" %10s %10s %9s %9s", "-", "-", "-", "-");
        // A window's resident size is checked with the window open, warm and cold.
        bool overMemory = op.opensWindow && r.resident > kResidentMb;
        if (op.opensWindow && coldRuns > 0) {
            const Result c = coldInFreshProcesses(workDir, op.name, coldRuns);
            cold = QString::asprintf(" %10.1f %10.1f %9.0f %9.0f", c.program, c.raw, c.growth, c.resident);
            overMemory = overMemory || c.resident > kResidentMb;
        }
        const QString rss = op.opensWindow ? QString::asprintf(" %7.0f", r.resident) : QString::asprintf(" %7s", "-");
        out() << QString::asprintf("%-30s %10.1f %10.1f %6.2f %6.1f %9.2f %7.0f", qPrintable(r.name), r.program, r.raw,
                                   r.ratio(), r.target, r.cpuRatio(), r.growth)
              << rss << cold << (r.over() ? "  OVER" : "") << (overMemory ? "  OVER 300 MB" : "") << "\n";
        out().flush();
    }
    if (machine) {
        ui::closeAllWindows();
        delete main;
        return 0;
    }

    // The start-up reminders on the small firm, in a process of their own.
    const QString small = p.value(smallOption);
    const auto reminders =
        std::find_if(results.begin(), results.end(), [](const Result &r) { return r.name == kRemindersOp; });
    if (!small.isEmpty() && reminders != results.end()) {
        const std::vector<Result> s = runChild({small, QStringLiteral("--machine"), QStringLiteral("--repeat"),
                                                QString::number(repeat), QStringLiteral("--only"), kRemindersOp});
        if (!s.empty() && s.front().programCpu > 0 && s.front().rows > 0) {
            const Result &sm = s.front();
            const double cpuRatio = reminders->programCpu / sm.programCpu;
            out() << QString::asprintf("\nstart-up reminders by size: small %.1f ms (cpu %.1f) for %.0f rows shown, "
                                       "this file %.1f ms (cpu %.1f) for %.0f rows:\n  %.2f times the time (cpu %.2f, "
                                       "target 2.0) for %.2f times the rows%s\n",
                                       sm.program, sm.programCpu, sm.rows, reminders->program, reminders->programCpu,
                                       reminders->rows, reminders->program / sm.program, cpuRatio,
                                       reminders->rows / sm.rows, reminders->program / sm.program > 2.0 && reminders->program >= kAlwaysMetMs ? "  OVER" : "");
        }
    }

    out() << QString::asprintf("\nmain window loaded:      resident %.0f MB\n", baseRss);
    out() << QString::asprintf("raw SQL connection:      its page cache holds %.0f MB of the resident figures\n",
                               raw.cacheMb());
    out() << QString::asprintf("case window open:        resident %.0f MB (target 300 MB), grew %.0f MB%s\n", caseRss,
                               caseGrowth, caseRss > kResidentMb ? "  OVER" : "");
    out() << QString::asprintf("after one whole export:  resident %.0f MB (target 300 MB); the export grew %.0f MB "
                               "(target 100 MB)%s\n",
                               afterExportRss, exportGrowth,
                               afterExportRss > kResidentMb || exportGrowth > 100 ? "  OVER" : "");
    out() << QString::asprintf("largest growth of one operation: %.0f MB\n", worstGrowth);
    ui::closeAllWindows();
    delete main;
    settle();
    return 0;
}
