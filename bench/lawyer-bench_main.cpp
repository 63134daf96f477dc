// Measures what the program's own windows cost over the SQL they run:
//
//   lawyer-bench <folder> [--repeat N] [--only name,name,...] [--small <folder>]
//                [--cold-runs N] [--verbose]
//
// <folder> holds a lawyer.mdb (made by lawyer-gendb). The benchmark works on a
// copy in a temporary folder beside it, since some operations delete and save.
// Each operation runs in this process under the offscreen platform, once to
// warm up and then N times through the program's path, each run followed by
// its floor: the very statements that run executed on the program's
// connection (taken down by the engine's statement trace, with their values),
// run again through the engine's C API on a connection of its own with the
// same page cache, every row read and every column fetched as text. The table gives the smallest, middle and largest of the runs for both
// sides and for their ratio, and the operation's memory. Each window opening
// is measured once more in fresh processes, the cold opening a user meets
// after start, and a whole session (every window, a sort, saves, an export,
// every window closed) runs in fresh processes without the raw connection.
// With --small, the start-up reminders are also timed on the firm of that
// folder, to show whether their cost follows the rows they show.
#include "addressbook/FrmForLYCTSC.h"
#include "app/FrmMain.h"
#include "app/Reminders.h"
#include "app/WindowFactory.h"
#include "common/AnalysisForm.h"
#include "common/FormControls.h"
#include "common/GridExport.h"
#include "common/ListEntry.h"
#include "common/Mdl.h"
#include "common/RecordForm.h"
#include "platform/Chart.h"
#include "platform/CommandLine.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SqlCipher.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "platform/XlsxWriter.h"
#include "reports/FrmListForGuest.h"
#include "schema/Schema.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// ---------------------------------------------------------------- the floor: the window's own statements

// One statement the program ran, with the values bound to it.
struct Statement {
    QByteArray sql;
    QVariantList params;
    qint64 rows = 0; // rows the raw side read or changed, for --verbose
};
using Statements = std::vector<Statement>;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The values sqlite3_expanded_sql wrote in place of the statement's
// parameters, read back by walking the statement's text beside it: the
// expansion copies every other byte as it is. False when the two do not pair.
bool boundValues(const char *sql, const char *expanded, QVariantList *out)
{
    const char *a = sql, *b = expanded;
    auto copy = [&](const char *end) {
        const size_t n = size_t(end - a);
        if (std::strncmp(a, b, n) != 0)
            return false;
        a += n;
        b += n;
        return true;
    };
    while (*a) {
        const char c = *a;
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            // A quoted text or name, a doubled quote inside it.
            const char close = c == '[' ? ']' : c;
            const char *end = a + 1;
            while (*end && !(*end == close && (close == ']' || end[1] != close)))
                end += *end == close ? 2 : 1;
            if (!copy(*end ? end + 1 : end))
                return false;
        } else if (c == '-' && a[1] == '-') {
            const char *end = std::strchr(a, '\n');
            if (!copy(end ? end : a + std::strlen(a)))
                return false;
        } else if (c == '/' && a[1] == '*') {
            const char *end = std::strstr(a + 2, "*/");
            if (!copy(end ? end + 2 : a + std::strlen(a)))
                return false;
        } else if (c == '?') {
            for (++a; isDigit(*a); ++a) {}
            if (std::strncmp(b, "NULL", 4) == 0) {
                out->push_back(QVariant());
                b += 4;
            } else if (*b == '\'') {
                QByteArray text;
                for (++b;; ++b) {
                    if (!*b)
                        return false;
                    if (*b == '\'') {
                        if (b[1] != '\'')
                            break;
                        ++b;
                    }
                    text += *b;
                }
                ++b;
                out->push_back(QString::fromUtf8(text));
            } else if ((*b == 'x' || *b == 'X') && b[1] == '\'') {
                const char *end = std::strchr(b + 2, '\'');
                if (!end)
                    return false;
                out->push_back(QByteArray::fromHex(QByteArray(b + 2, int(end - b - 2))));
                b = end + 1;
            } else {
                // A number: an integer as %lld, a real as %!.15g (always with a
                // point or an exponent).
                const char *start = b;
                if (*b == '-' || *b == '+')
                    ++b;
                while (std::isalnum(static_cast<unsigned char>(*b)) || *b == '.'
                       || ((*b == '-' || *b == '+') && (b[-1] == 'e' || b[-1] == 'E')))
                    ++b;
                const QByteArray number(start, int(b - start));
                if (number.isEmpty())
                    return false;
                bool isInt = false;
                const qlonglong i = number.toLongLong(&isInt);
                if (isInt)
                    out->push_back(i);
                else
                    out->push_back(std::strtod(number.constData(), nullptr));
            }
        } else {
            if (*a != *b)
                return false;
            ++a;
            ++b;
        }
    }
    return *b == 0;
}

// Takes down the statements the program runs on its connection, each with
// the values bound to it, through the engine's statement trace. What it costs
// (a copy of each statement's text, its values written in and read back)
// counts in the program's time: a few microseconds a statement.
class StatementTrace {
public:
    void start()
    {
        m_statements.clear();
        m_db = mdl::DbConn().isOpen() ? mdl::DbConn().state()->db : nullptr;
        if (m_db)
            sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementTrace::callback, this);
    }
    void stop()
    {
        if (m_db)
            sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
        m_db = nullptr;
    }
    Statements take() { return std::move(m_statements); }

private:
    static int callback(unsigned type, void *ctx, void *p, void *x)
    {
        const char *text = static_cast<const char *>(x);
        // A trigger's own statements run as part of the one that fired it.
        if (type == SQLITE_TRACE_STMT && text && std::strncmp(text, "--", 2) != 0)
            static_cast<StatementTrace *>(ctx)->keep(static_cast<sqlite3_stmt *>(p), text);
        return 0;
    }
    void keep(sqlite3_stmt *s, const char *text)
    {
        Statement st;
        st.sql = text;
        if (std::strchr(text, '?')) {
            char *expanded = sqlite3_expanded_sql(s);
            if (!expanded || !boundValues(text, expanded, &st.params)) {
                // The floor runs the expanded text, its values written in.
                std::fprintf(stderr, "warning: the values of %s are taken as written\n", QByteArray(text).left(120).constData());
                st.params.clear();
                if (expanded)
                    st.sql = expanded;
            }
            sqlite3_free(expanded);
        }
        m_statements.push_back(std::move(st));
    }

    sqlite3 *m_db = nullptr;
    Statements m_statements;
};

// The engine's C API on its own connection to the same file: the floor that
// the program's path is compared with.
class RawDb {
public:
    explicit RawDb(const QString &path)
    {
        // Opened as the program opens its own (one thread, no lock per call);
        // the engine's allocation count is off for the whole process already,
        // since the program's connection opened first.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr)
            != SQLITE_OK)
            fail("open");
        const QByteArray key = mdl::DatabasePassword().toUtf8();
        sqlite3_key(m_db, key.constData(), key.size());
        sqlite3_busy_timeout(m_db, 3000);
        // The exact sums the reports ask for, as the program's connection knows them.
        db::detail::registerExactSum(m_db);
        exec(kCachePragma);
        exec("SELECT count(*) FROM sqlite_master");
    }
    ~RawDb()
    {
        for (sqlite3_stmt *s : std::as_const(m_prepared))
            sqlite3_finalize(s);
        sqlite3_close_v2(m_db);
    }

    // Runs one statement to its end, fetching every column of every row as
    // text; returns the rows.
    qint64 run(const char *sql, const QVariantList &params = {})
    {
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) != SQLITE_OK)
            fail(sql);
        bind(s, params);
        const qint64 rows = stepAll(s);
        sqlite3_finalize(s);
        if (rows < 0)
            fail(sql);
        return rows;
    }
    void exec(const char *sql) { run(sql); }

    // Runs the statements a program path ran, in its order and with its
    // values, each prepared once for the life of the connection (the floor
    // pays no parsing the program might repeat). Notes each statement's rows
    // read or changed, and the rows this replay inserted, for undoInserts().
    void replay(Statements &statements)
    {
        m_inserted.clear();
        for (Statement &st : statements) {
            sqlite3_stmt *&s = m_prepared[st.sql];
            if (!s && sqlite3_prepare_v2(m_db, st.sql.constData(), int(st.sql.size()), &s, nullptr) != SQLITE_OK) {
                warnOnce(st.sql);
                s = nullptr;
                st.rows = -1;
                continue;
            }
            if (!s) { // a text with no statement in it
                st.rows = 0;
                continue;
            }
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            bind(s, st.params);
            const int changesBefore = sqlite3_total_changes(m_db);
            qint64 rows = stepAll(s);
            sqlite3_reset(s);
            if (rows < 0) {
                warnOnce(st.sql);
                st.rows = -1;
                continue;
            }
            if (sqlite3_column_count(s) == 0)
                rows = sqlite3_total_changes(m_db) - changesBefore;
            st.rows = rows;
            if (rows > 0 && st.sql.trimmed().left(6).toUpper() == "INSERT")
                m_inserted.push_back({insertTable(st.sql), sqlite3_last_insert_rowid(m_db)});
        }
    }
    // Takes out again the rows the last replay inserted, so an added record
    // is in the file once, as the program left it.
    void undoInserts()
    {
        for (const auto &[table, rowid] : m_inserted)
            if (!table.isEmpty())
                run(("DELETE FROM " + table + " WHERE rowid = ?").constData(), {rowid});
        m_inserted.clear();
    }

    // The heap this connection's page cache holds: part of every resident figure, never the program's.
    double cacheMb() const
    {
        int cur = 0, high = 0;
        sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &cur, &high, 0);
        return double(cur) / (1024.0 * 1024.0);
    }

private:
    void bind(sqlite3_stmt *s, const QVariantList &params)
    {
        for (int i = 0; i < params.size(); ++i) {
            const QVariant &v = params[i];
            switch (v.typeId()) {
            case QMetaType::UnknownType:
                sqlite3_bind_null(s, i + 1);
                break;
            case QMetaType::QString: {
                const QByteArray t = v.toString().toUtf8();
                sqlite3_bind_text(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray t = v.toByteArray();
                sqlite3_bind_blob(s, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::Double:
                sqlite3_bind_double(s, i + 1, v.toDouble());
                break;
            default:
                sqlite3_bind_int64(s, i + 1, v.toLongLong());
                break;
            }
        }
    }
    // Every column of every row fetched as text; the rows, or -1 on a failure.
    qint64 stepAll(sqlite3_stmt *s)
    {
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
        return rc == SQLITE_DONE ? rows : -1;
    }
    // The table an "INSERT INTO t (...)" names.
    static QByteArray insertTable(const QByteArray &sql)
    {
        const QList<QByteArray> words = sql.simplified().split(' ');
        for (int i = 0; i + 1 < words.size(); ++i)
            if (words[i].toUpper() == "INTO")
                return words[i + 1].split('(').first();
        return QByteArray();
    }
    void warnOnce(const QByteArray &sql)
    {
        if (m_warned.contains(sql))
            return;
        m_warned.insert(sql);
        std::fprintf(stderr, "warning: the floor cannot run %s: %s\n", sql.left(120).constData(), sqlite3_errmsg(m_db));
    }
    [[noreturn]] void fail(const char *what)
    {
        std::fprintf(stderr, "raw SQL failed (%s): %s\n", what, m_db ? sqlite3_errmsg(m_db) : "no handle");
        std::exit(1);
    }
    sqlite3 *m_db = nullptr;
    qint64 m_bytes = 0; // keeps the reads from being optimised away
    QHash<QByteArray, sqlite3_stmt *> m_prepared;
    QSet<QByteArray> m_warned;
    std::vector<std::pair<QByteArray, qint64>> m_inserted;
};

// ---------------------------------------------------------------- helpers

// What the event loop does between two user actions: the posted events, the
// windows closed meanwhile deleted, and then what their deletion posted (the
// program hands a closed window's memory back from there).
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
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

// Types text over what a box holds, as the user does: the box takes the
// focus, its text is selected and each character arrives as a key press, so
// the box's own filters and completer see it.
void typeOver(QWidget *box, const QString &text)
{
    QLineEdit *line = qobject_cast<QLineEdit *>(box);
    if (auto *combo = qobject_cast<QComboBox *>(box))
        line = combo->lineEdit();
    if (!line)
        return;
    box->setFocus(Qt::TabFocusReason);
    line->selectAll();
    auto key = [line](int k, const QString &t) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, t);
        QApplication::sendEvent(line, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, t);
        QApplication::sendEvent(line, &release);
    };
    if (text.isEmpty())
        key(Qt::Key_Delete, QString());
    for (const QChar c : text)
        key(0, QString(c));
}

// A click on a button of a record window's bar (CmdButton4 添加, 5 修改, 6 保存).
void pressButton(QWidget *w, int index)
{
    if (auto *b = w ? w->findChild<QPushButton *>(QStringLiteral("CmdButton%1").arg(index)) : nullptr) {
        b->setFocus(Qt::MouseFocusReason);
        b->click();
    }
}

// A click on a header cell of a record window's list, as the user sorts it;
// the grid's own sort call when the cell cannot be brought into view.
void clickHeader(QWidget *w, int col)
{
    auto *grid = child<ui::TextGrid>(w, "HFlexGridRoom");
    if (!grid || grid->Rows() < 2)
        return;
    grid->scrollTo(grid->model()->index(1, col));
    auto *strip = grid->findChild<QTableView *>(QStringLiteral("HeaderRow"));
    const QRect cell = strip ? strip->visualRect(strip->model()->index(0, col)) : QRect();
    if (strip && cell.isValid() && strip->viewport()->rect().contains(cell.center())) {
        const QPoint at = cell.center();
        const QPoint global = strip->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(strip->viewport(), &release);
    } else if (auto *form = qobject_cast<RecordForm *>(w)) {
        grid->setRow(1);
        grid->setCol(col);
        form->HFlexGridRoom_Click();
    }
    settle();
}

// ---------------------------------------------------------------- operations

// The targets: a window opening or a search within 1.5 times its SQL (the
// diary window 1.3), a fill within 2.0; an operation under 100 ms meets its
// ratio whatever it is. Some operations have a time limit besides (or
// instead): a sort, a save, a report. At most 300 MB resident at any moment.
constexpr double kOpenOrSearch = 1.5;
constexpr double kDiaryRatio = 1.3;
constexpr double kFill = 2.0;
constexpr double kAlwaysMetMs = 100;
constexpr double kResidentMb = 300;
constexpr double kAllClosedMb = 150;
constexpr double kSortMs = 200;
constexpr double kFrameMs = 16; // a key typed into a list answers within one frame
constexpr double kSaveMs = 300;
constexpr double kLongReportMs = 200;
constexpr double kYearReportMs = 50;

struct Op {
    QString name;
    double target;                  // largest acceptable ratio; 0: none
    std::function<void()> before;   // untimed, before each program run
    std::function<void()> program;  // the program's own path
    std::function<void()> after;    // untimed, after each program run
    std::function<void()> beforeRaw;
    // The floor is the statements the program path ran, run again on the raw
    // connection; raw is what it does besides (the spreadsheet library alone).
    std::function<void()> raw;
    std::function<void()> afterRaw;
    bool opensWindow = false;       // measured cold as well, in fresh processes
    double limitMs = 0;             // longest acceptable time (median); 0: none
    // Adjusts the values of the floor's statements before each floor run (the
    // key of the record that side works on).
    std::function<void(QVariantList &)> floorValues = {};
};

void call(const std::function<void()> &f)
{
    if (f)
        f();
}

// The smallest, middle and largest of the runs.
struct Range {
    double min = 0, med = 0, max = 0;
};

Range range(std::vector<double> v)
{
    Range r;
    if (v.empty())
        return r;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    r.min = v.front();
    r.max = v.back();
    r.med = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return r;
}

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall-clock time, processor time (which other programs on a busy machine
// disturb less), the growth of the resident size and its highest point.
struct Run {
    double ms = 0, cpu = 0, growth = 0, peak = 0;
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
    r.peak = peakMb();
    return r;
}

struct Result {
    QString name;
    double target = 0, limitMs = 0;
    Range program, raw, ratio, cpuRatio; // over the runs; each ratio of one run's pair
    double programCpu = 0;               // median
    double growth = 0;   // the largest growth of the resident size while it ran
    double kept = 0;     // the largest growth that stayed after it
    double resident = 0; // the largest resident size right after it (a window: open)
    double peak = 0;     // the highest resident size while it ran
    // The highest less what the benchmark's raw connection held in its page
    // cache meanwhile: the program's own, which the memory target is about.
    double ownPeak = 0;
    double rows = 0;     // what the operation shows, where that is its measure
    Statements floor;    // what the first timed run's floor ran, with its rows
    int varied = 0;      // timed runs whose statements were not the first one's
    bool hasFloor() const { return !floor.empty() || raw.med > 0.05; }
    bool over() const
    {
        const bool ratioOver = target > 0 && hasFloor() && program.med >= kAlwaysMetMs && ratio.med > target;
        return ratioOver || (limitMs > 0 && program.med > limitMs);
    }
};

Result measure(const Op &op, int repeat, RawDb &raw, StatementTrace &trace)
{
    std::vector<double> prog, rawMs, ratio, cpuRatio, progCpu;
    Result res;
    res.name = op.name;
    res.target = op.target;
    res.limitMs = op.limitMs;
    std::vector<QByteArray> firstTexts;
    // The first run of each side warms the page caches and Qt's lazy set-up.
    // Each floor runs the statements its program run ran, with their values.
    for (int i = 0; i <= repeat; ++i) {
        call(op.before);
        const double before = rssMb();
        const double rawCache = raw.cacheMb();
        trace.start();
        const Run p = timed(op.program);
        trace.stop();
        const double after = rssMb();
        Statements statements = trace.take();
        call(op.after);
        call(op.beforeRaw);
        if (op.floorValues)
            for (Statement &st : statements)
                op.floorValues(st.params);
        const Run r = timed([&] {
            raw.replay(statements);
            call(op.raw);
        });
        call(op.afterRaw);
        if (i == 0)
            continue;
        std::vector<QByteArray> texts;
        for (const Statement &st : statements)
            texts.push_back(st.sql);
        if (i == 1) {
            firstTexts = texts;
            res.floor = std::move(statements);
        } else if (texts != firstTexts) {
            ++res.varied;
        }
        prog.push_back(p.ms);
        rawMs.push_back(r.ms);
        progCpu.push_back(p.cpu);
        ratio.push_back(r.ms > 0 ? p.ms / r.ms : 0);
        cpuRatio.push_back(r.cpu > 0 ? p.cpu / r.cpu : 0);
        res.growth = std::max(res.growth, p.growth);
        res.kept = std::max(res.kept, after - before);
        res.resident = std::max(res.resident, after);
        res.peak = std::max(res.peak, p.peak);
        res.ownPeak = std::max(res.ownPeak, p.peak - rawCache);
    }
    res.program = range(prog);
    res.raw = range(rawMs);
    res.ratio = range(ratio);
    res.cpuRatio = range(cpuRatio);
    res.programCpu = range(progCpu).med;
    return res;
}

// ---------------------------------------------------------------- fresh processes

// A result line a child process hands to its parent.
const char *const kResultTag = "RESULT";

void printResultLine(const Result &r)
{
    out() << QString::asprintf("%s\t%s\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\t%.0f\t%.1f\t%.1f\n", kResultTag,
                               qPrintable(r.name), r.program.med, r.raw.med, r.programCpu, r.cpuRatio.med, r.growth,
                               r.rows, r.resident, r.peak);
    out().flush();
}

// Runs this program again with the arguments and returns the fields of its
// lines that begin with tag.
std::vector<QList<QByteArray>> runChild(const QStringList &args, const char *tag = kResultTag)
{
    QProcess p;
    p.setProgram(QCoreApplication::applicationFilePath());
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start();
    std::vector<QList<QByteArray>> lines;
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::fprintf(stderr, "warning: the child run %s failed\n", qPrintable(args.join(QLatin1Char(' '))));
        return lines;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split('\t');
        if (f.size() > 1 && f[0] == tag)
            lines.push_back(f.mid(1));
    }
    return lines;
}

Result resultOf(const QList<QByteArray> &f)
{
    Result r;
    if (f.size() < 9)
        return r;
    r.name = QString::fromUtf8(f[0]);
    r.program.med = f[1].toDouble();
    r.raw.med = f[2].toDouble();
    r.programCpu = f[3].toDouble();
    r.cpuRatio.med = f[4].toDouble();
    r.growth = f[5].toDouble();
    r.rows = f[6].toDouble();
    r.resident = f[7].toDouble();
    r.peak = f[8].toDouble();
    return r;
}

// The first opening after start, on a connection whose page cache holds only
// what the main window's start read; then its floor, once, on a raw
// connection that has read nothing yet either.
Result measureCold(const Op &op, RawDb &raw, StatementTrace &trace)
{
    call(op.before);
    const double rawCache = raw.cacheMb();
    trace.start();
    const Run p = timed(op.program);
    trace.stop();
    const double resident = rssMb();
    call(op.after);
    Statements floor = trace.take();
    const Run r = timed([&] {
        raw.replay(floor);
        call(op.raw);
    });
    Result res;
    res.name = op.name;
    res.target = op.target;
    res.program.med = p.ms;
    res.programCpu = p.cpu;
    res.growth = p.growth;
    res.raw.med = r.ms;
    res.cpuRatio.med = r.cpu > 0 ? p.cpu / r.cpu : 0;
    res.resident = resident;
    res.peak = p.peak;
    res.ownPeak = p.peak - rawCache;
    return res;
}

// Several cold openings, each in a fresh process on the same file: the ranges
// of their times and growths, the largest resident size.
struct ColdResult {
    Range program, raw, growth;
    double resident = 0;
    int runs = 0;
};

ColdResult coldInFreshProcesses(const QString &workDir, const QString &opName, int runs)
{
    std::vector<double> prog, raw, growth;
    ColdResult c;
    for (int i = 0; i < runs; ++i) {
        for (const QList<QByteArray> &f :
             runChild({workDir, QStringLiteral("--in-place"), QStringLiteral("--cold"), opName})) {
            const Result r = resultOf(f);
            prog.push_back(r.program.med);
            raw.push_back(r.raw.med);
            growth.push_back(r.growth);
            c.resident = std::max({c.resident, r.resident, r.peak});
            ++c.runs;
        }
    }
    c.program = range(prog);
    c.raw = range(raw);
    c.growth = range(growth);
    return c;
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
const QString kDiaryWindow = QStringLiteral("FrmGWJS");
const QString kCaseWindow = QStringLiteral("FrmInput");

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
    // The record windows that show their whole list (not a search's result).
    QSet<QString> wholeList;
    int saves = 0;        // numbers the texts each save types
    qint64 savedKey = -1; // the record the last edit saved
    QString typed;        // what it typed
    QString diaryClient;  // a client whose name no other client has

    qint64 takeVictim() { return nextVictim < victims.size() ? qint64(victims[nextVictim++]) : -1; }
};

// The record window over its whole list, as the menu opens it; a search's
// result is replaced by a fresh window first.
QWidget *wholeListWindow(Bench &b, const QString &name)
{
    if (!b.wholeList.contains(name)) {
        closeWindow(name);
        b.wholeList.insert(name);
    }
    QWidget *w = openedWindow(name);
    if (w)
        w->activateWindow();
    return w;
}

// The diary list's columns a user sorts by: client, title, time.
struct SortColumn {
    const char *label;
    int column;
};
const SortColumn kDiarySorts[] = {{"client", 1}, {"title", 3}, {"time", 5}};

// Keys a user types into the diary list, thinking a box has the focus: the
// column the list is sorted by (-1: as read, in key order), the current
// column, what is typed and whether a row starts with it. A key that no row
// starts with reads every row: the slowest case.
struct TypedKey {
    const char *label;
    int sortColumn;
    bool descending;
    int column;
    const char *typed;
    bool inputMethod; // an input method's commit, not a key
    bool found;
};
const TypedKey kTypedKeys[] = {
    {"王 by client", 1, false, 1, "王", false, true},
    {"x by client (no row)", 1, false, 1, "x", false, false},
    {"input method 会见 by title", 1, false, 3, "会见", true, true},
    {"2 by date, newest first", 9, true, 9, "2", false, true},
    {"x by date (no row)", 9, true, 9, "x", false, false},
    {"7 in the row numbers", -1, false, 0, "7", false, true},
};

// One key, or an input method's commit, into a record window's list.
void typeIntoList(QWidget *w, const QString &text, bool inputMethod)
{
    auto *grid = child<ui::TextGrid>(w, "HFlexGridRoom");
    if (!grid)
        return;
    if (inputMethod) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(grid, &commit);
    } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(grid, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(grid, &release);
    }
    settle();
}

// A save as the user makes it: 修改 (or 添加), a box typed over, 保存, the
// question answered yes. Sets up everything but the click on 保存.
//
// A save refreshes only its own row in a list read in key order when nothing
// else changed the list's tables since it was read; otherwise it reads the
// list afresh. The floor of the previous run wrote to the file on a
// connection of its own (another desk, to the program), and a sorted list is
// no longer in key order: so the window is opened again before each save, and
// every save line measures the one-row refresh the user gets.
struct SaveCase {
    const char *label;
    QString window;
    bool adding;
    const char *titleBox; // the box typed over
    const char *keyBox;   // the record's key, for an edit
    const char *table, *titleColumn, *keyColumn;
};
const SaveCase kSaves[] = {
    {"save diary item (edit)", kDiaryWindow, false, "CboGWBT", "TxtID", "公务记事", "公务标题", "记事ID"},
    {"save diary item (add)", kDiaryWindow, true, "CboGWBT", nullptr, "公务记事", "公务标题", "记事ID"},
    {"save case (edit)", kCaseWindow, false, "TxtTitle", "TxtCaseID", "受理案件", "案由", "案件ID"},
    {"save case (add)", kCaseWindow, true, "TxtTitle", nullptr, "受理案件", "案由", "案件ID"},
};

void prepareSave(Bench &b, const SaveCase &s)
{
    closeWindow(s.window);
    b.wholeList.remove(s.window);
    QWidget *w = wholeListWindow(b, s.window);
    pressButton(w, s.adding ? 4 : 5);
    // A quote and a question mark in the text: the floor must take the
    // statement's values back from the trace as they were bound.
    b.typed = QStringLiteral("%1（%2 %3 'A?'）")
                  .arg(s.window == kDiaryWindow ? QStringLiteral("会见当事人") : QStringLiteral("买卖合同纠纷"),
                       s.adding ? QStringLiteral("新增") : QStringLiteral("修改"))
                  .arg(++b.saves);
    typeOver(child<QWidget>(w, s.titleBox), b.typed);
    // A new diary item names its client; a new case takes the preset one.
    if (s.adding && s.window == kDiaryWindow)
        typeOver(child<QWidget>(w, "CboDSR"), b.diaryClient);
    auto *key = s.keyBox ? child<QLineEdit>(w, s.keyBox) : nullptr;
    b.savedKey = key ? key->text().toLongLong() : -1;
    (*b.dialogs)->clear();
    (*b.dialogs)->pushAnswer(ui::Answer::Yes);
}

void saveClick(const QString &window)
{
    pressButton(ui::findWindow(window), 6);
    settle();
}

// The save stored what was typed, asked only its question and left the window browsing.
void checkSave(Bench &b, const SaveCase &s)
{
    auto *form = qobject_cast<RecordForm *>(ui::findWindow(s.window));
    const QString where = s.adding ? QStringLiteral("%1 = ?").arg(QString::fromUtf8(s.titleColumn))
                                   : QStringLiteral("%1 = ?").arg(QString::fromUtf8(s.keyColumn));
    const QVariant stored = mdl::DbConn().scalar(
        db::SqlQuery(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                         .arg(QString::fromUtf8(s.titleColumn), QString::fromUtf8(s.table), where),
                     {s.adding ? QVariant(b.typed) : QVariant(b.savedKey)}));
    expect(form && !form->IsAddingOrEditing() && stored.toString() == b.typed && (*b.dialogs)->shown().size() == 1,
           qPrintable(QStringLiteral("%1: the window did not store the typed text").arg(QString::fromUtf8(s.label))));
    (*b.dialogs)->clear();
}


std::vector<Op> buildOps(Bench &b)
{
    std::vector<Op> ops;
    // The operations run after this function has returned: they capture by
    // reference only what main() keeps alive (the bench, the raw connection,
    // the dialogs; a reference captured by reference names its object), every
    // local by value. Their floors are the statements the program path runs,
    // taken down as it runs (see measure()).
    RawDb &raw = *b.raw;
    ui::ScopedDialogs &dialogs = *b.dialogs;

    // ----- start-up reminders
    ops.push_back({kRemindersOp, 2.0, {},
                   [&b] {
                       reminders::runStartup(mdl::DbConn(), b.main->HFlexGridRoom(), b.main->Mwork());
                       settle();
                   },
                   [&dialogs] { dialogs->clear(); }, {}, {}, {}});

    // ----- window openings (the menu's own path: build, load, show, paint)
    auto openOp = [&b](const QString &label, const QString &window, double target = kOpenOrSearch) {
        Op op{label, target, {},
              [window] {
                  openNamedWindow(window);
                  settle();
              },
              [&b, window] {
                  // The program hands what the window freed back to the
                  // system itself once it is gone.
                  closeWindow(window);
                  b.wholeList.remove(window);
              },
              {}, {}, {}};
        op.opensWindow = true;
        return op;
    };
    ops.push_back(openOp(QStringLiteral("open case window"), kCaseWindow));
    ops.push_back(openOp(QStringLiteral("open client window"), QStringLiteral("FrmGuest")));
    ops.push_back(openOp(QStringLiteral("open contact window"), QStringLiteral("FrmWorker")));
    ops.push_back(openOp(QStringLiteral("open diary window"), kDiaryWindow, kDiaryRatio));
    ops.push_back(openOp(QStringLiteral("open retainer window"), QStringLiteral("FrmFLGW")));
    ops.push_back(openOp(QStringLiteral("open archive window"), QStringLiteral("FrmLawPaper")));
    // The internal administration windows.
    ops.push_back(openOp(QStringLiteral("open staff window"), QStringLiteral("FrmEmployee")));
    ops.push_back(openOp(QStringLiteral("open regulations window"), QStringLiteral("FrmRule")));
    ops.push_back(openOp(QStringLiteral("open fixed-asset window"), QStringLiteral("FrmGDZC")));
    ops.push_back(openOp(QStringLiteral("open library window"), QStringLiteral("FrmBooks")));

    // ----- a search on an open window, its text typed into one search box
    // (a line or a list box); the first hit must show it in the given column
    auto searchOp = [&b](const QString &op, const QString &window, const char *box, const QString &text,
                         int column = 1) -> Op {
        return {op, kOpenOrSearch,
                [&b, window, box, text] {
                    QWidget *w = openedWindow(window);
                    b.wholeList.remove(window);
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
                {}, {}, {}};
    };
    ops.push_back(searchOp(QStringLiteral("staff search by name"), QStringLiteral("FrmEmployee"), "TxtWorkerF",
                           QStringLiteral("王")));
    ops.push_back(searchOp(QStringLiteral("library search by title"), QStringLiteral("FrmBooks"), "TxtBookF",
                           QStringLiteral("法")));
    ops.push_back(searchOp(QStringLiteral("case search by title"), kCaseWindow, "TxtAJBTF", QStringLiteral("合同"), 3));
    ops.push_back(searchOp(QStringLiteral("diary search by client"), kDiaryWindow, "CboDSRf", QStringLiteral("张")));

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
                   {}, {}, {}});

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
                   {}, {}, {}});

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
                   {}, {}, {}});

    // ----- a click on a header of the diary window's whole list; each click
    // on the same column reverses the order. It runs no SQL: no floor.
    for (const SortColumn &s : kDiarySorts) {
        const int col = s.column;
        // The first key listed changes with each reversal; an unsorted list would keep it.
        const auto lastFirst = std::make_shared<QString>();
        Op op{QStringLiteral("diary sort by %1").arg(QString::fromLatin1(s.label)), 0,
              [&b] { wholeListWindow(b, kDiaryWindow); },
              [col] { clickHeader(ui::findWindow(kDiaryWindow), col); },
              [lastFirst] {
                  auto *grid = child<ui::TextGrid>(ui::findWindow(kDiaryWindow), "HFlexGridRoom");
                  const QString first = grid && grid->Rows() > 1 ? grid->TextMatrix(1, 2) : QString();
                  expect(first != *lastFirst, "the header click did not reorder the diary list");
                  *lastFirst = first;
              },
              {}, {}, {}};
        op.limitMs = kSortMs;
        ops.push_back(op);
    }

    // ----- a key typed into the diary window's whole list while it has the
    // focus: the list goes to the next row whose cell in the current column
    // starts with it. Each run is a text of its own, from the first row, and
    // includes drawing the list afresh. It runs no SQL: no floor; its limit
    // is one frame.
    for (const TypedKey &k : kTypedKeys) {
        Op op{QStringLiteral("key in diary list: %1").arg(QString::fromUtf8(k.label)), 0,
              [&b, k] {
                  auto *grid = child<ui::TextGrid>(wholeListWindow(b, kDiaryWindow), "HFlexGridRoom");
                  if (!grid || grid->Rows() < 2)
                      return;
                  if (k.sortColumn >= 0) {
                      grid->setCol(k.sortColumn);
                      grid->sortGeneric(k.descending);
                  }
                  grid->setFocus(Qt::MouseFocusReason);
                  grid->setRow(1);
                  grid->setCol(k.column);
                  grid->keyboardSearch(QString()); // a text of its own
                  settle();
              },
              [k] { typeIntoList(ui::findWindow(kDiaryWindow), QString::fromUtf8(k.typed), k.inputMethod); },
              [k] {
                  auto *grid = child<ui::TextGrid>(ui::findWindow(kDiaryWindow), "HFlexGridRoom");
                  const QString typed = QString::fromUtf8(k.typed);
                  expect(grid && (grid->Row() == 1 || grid->text().startsWith(typed, Qt::CaseInsensitive)),
                         "a key typed into the diary list went to a row that does not start with it");
                  expect(grid && (grid->Row() > 1) == k.found,
                         k.found ? "a key typed into the diary list did not move it" : "the list moved, though no row starts with the key");
              },
              {}, {}, {}};
        op.limitMs = kFrameMs;
        ops.push_back(op);
    }

    // ----- saves, through the window as the user makes them. The floor of an
    // add inserts the row again; it is taken out after each floor run.
    {
        const QVariant unique = mdl::DbConn().scalar(db::SqlQuery(
            "SELECT 客户名称 FROM 客户通讯录 GROUP BY 客户名称 HAVING count(*) = 1 ORDER BY min(客户名称ID) LIMIT 1"));
        b.diaryClient = unique.toString();
    }
    for (const SaveCase &s : kSaves) {
        Op op{QString::fromUtf8(s.label), 0, [&b, s] { prepareSave(b, s); }, [s] { saveClick(s.window); },
              [&b, s] { checkSave(b, s); }, {}, {}, {}};
        if (s.adding)
            op.afterRaw = [&raw] { raw.undoInserts(); };
        op.limitMs = kSaveMs;
        ops.push_back(op);
    }

    // ----- deleting a client with its dependants, from the client window
    // The clients with the most records, taken in turn by the two sides so
    // both delete clients of about the same weight: the floor runs the
    // program's statements with its own client's key.
    Op deletion{QStringLiteral("delete client with dependants"), 2.0,
                [&b, &dialogs] {
                    // The diary and case lists of the saves above hold their
                    // memory until their windows close (the program hands it
                    // back then); the lines from here on measure their own.
                    if (b.wholeList.contains(kDiaryWindow) || b.wholeList.contains(kCaseWindow)) {
                        for (const QString &window : {kDiaryWindow, kCaseWindow})
                            closeWindow(window);
                        b.wholeList.clear();
                    }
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
                {}, {}};
    deletion.floorValues = [&b](QVariantList &values) {
        for (QVariant &v : values)
            if (v.typeId() == QMetaType::LongLong && v.toLongLong() == b.programVictim)
                v = qlonglong(b.rawVictim);
    };
    ops.push_back(deletion);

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
            QWidget *w = openedWindow(QStringLiteral("FrmChartMYr"));
            child<QLineEdit>(w, "TxtDateB")->setText(dates::shortDate(from));
            child<QLineEdit>(w, "TxtDateE")->setText(dates::shortDate(reportEnd));
            child<QRadioButton>(w, qPrintable(QStringLiteral("OptTime%1").arg(period)))->setChecked(true);
            child<QRadioButton>(w, list ? "OptListOrChart1" : "OptListOrChart0")->setChecked(true);
            child<QRadioButton>(w, "OptChartType0")->setChecked(true);
            child<QRadioButton>(w, "OptIncomePay1")->setChecked(true);
        };
    };
    auto pressIn = [](const QString &name) {
        return [name] {
            if (auto *w = qobject_cast<AnalysisForm *>(ui::findWindow(name)))
                w->CmdNew_Click();
            settle();
        };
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
    auto report = [&](const QString &name, int period, bool list, int rows, double limit, QDate from = QDate()) {
        Op op{name, kFill, reportRun(period, list, from), pressIn(QStringLiteral("FrmChartMYr")), reportShown(rows, list),
              {}, {}, {}};
        op.limitMs = limit;
        return op;
    };
    const int months = 241, halves = 41, years = 21;
    ops.push_back(report(QStringLiteral("period report month list"), 1, true, months, kLongReportMs));
    ops.push_back(report(QStringLiteral("period report half-year list"), 3, true, halves, kLongReportMs));
    ops.push_back(report(QStringLiteral("period report year list"), 2, true, years, kLongReportMs));
    ops.push_back(report(QStringLiteral("period report month bar chart"), 1, false, months, kLongReportMs));
    // The last twelve months: a range of one year reads one year.
    ops.push_back(report(QStringLiteral("period report one-year list"), 1, true, 13, kYearReportMs,
                         dates::addMonthsClamped(reportEnd, -12)));

    // ----- the client work list of the client with the most work items
    // The window stays open; each run types the client's name and presses 开始分析.
    struct WorkList {
        qint64 client = -1;
        QString name;
        int items = 0;
    };
    WorkList work;
    {
        db::Recordset rs;
        rs.Open("SELECT id, count(*) AS n FROM (SELECT 委托人ID AS id FROM 受理案件 UNION ALL "
                "SELECT 当事人ID FROM 公务记事 UNION ALL SELECT 当事人ID FROM 常年法律顾问) "
                "GROUP BY id ORDER BY n DESC LIMIT 1",
                mdl::DbConn());
        if (rs.rowCount() > 0) {
            work.client = rs.cell(0, 0).toLongLong();
            work.items = rs.cell(0, 1).toInt();
            work.name = mdl::DbConn()
                            .scalar(db::SqlQuery(QStringLiteral("SELECT 客户名称 FROM 客户通讯录 WHERE 客户名称ID = ?"),
                                                 {work.client}))
                            .toString();
        }
    }
    ops.push_back({QStringLiteral("client work list"), kFill,
                   [work] {
                       QWidget *w = openedWindow(QStringLiteral("FrmListForGuest"));
                       if (auto *box = child<QComboBox>(w, "CboGuest"))
                           box->setEditText(work.name);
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
                       expect(grid && grid->Rows() > 1 && id && id->text() == QString::number(work.client),
                              "the client work list did not list the client's work");
                       expect(dialogs->shown().isEmpty(), "the client work list showed a message");
                       dialogs->clear();
                   },
                   {}, {}, {}});
    out() << QStringLiteral("客户工作列表：客户 %1（%2 项）\n").arg(work.name).arg(work.items);

    // ----- one lawyer's month report and the staff ranking, over the same twenty years
    // The lawyer with the most cases.
    QString busiest;
    {
        db::Recordset rs;
        rs.Open("SELECT 事务所名录.姓名 FROM 受理案件 INNER JOIN 事务所名录 "
                "ON 受理案件.承办人 = 事务所名录.姓名 GROUP BY 事务所名录.职员ID ORDER BY count(*) DESC LIMIT 1",
                mdl::DbConn());
        if (rs.rowCount() > 0)
            busiest = rs.cellText(0, 0);
    }
    const int staffRows = mdl::DbConn().scalar("SELECT count(*) FROM 事务所名录 WHERE 姓名 IS NOT NULL").toInt();
    auto analysisWindow = [reportStart, reportEnd](const QString &name) {
        QWidget *w = openedWindow(name);
        child<QLineEdit>(w, "TxtDateB")->setText(dates::shortDate(reportStart));
        child<QLineEdit>(w, "TxtDateE")->setText(dates::shortDate(reportEnd));
        child<QRadioButton>(w, "OptListOrChart1")->setChecked(true);
        return w;
    };
    auto listed = [&](const QString &name, int rows, const char *what) {
        return [&dialogs, name, rows, what] {
            auto *grid = child<ui::TextGrid>(ui::findWindow(name), "HFlexGridRoom");
            expect(grid && grid->isVisible() && grid->Rows() == rows + 1 && dialogs->shown().isEmpty(), what);
            dialogs->clear();
        };
    };
    Op lawyer{QStringLiteral("lawyer month report"), kFill,
              [analysisWindow, busiest] {
                  QWidget *w = analysisWindow(QStringLiteral("FrmChartLawyer"));
                  child<QComboBox>(w, "CboName")->setEditText(busiest);
                  child<QRadioButton>(w, "OptTime1")->setChecked(true);
              },
              pressIn(QStringLiteral("FrmChartLawyer")),
              listed(QStringLiteral("FrmChartLawyer"), months, "the lawyer month report did not list its rows"),
              {}, {}, {}};
    lawyer.limitMs = kLongReportMs;
    ops.push_back(lawyer);
    Op ranking{QStringLiteral("staff ranking"), kFill,
               [analysisWindow] { analysisWindow(QStringLiteral("FrmChartCompare")); },
               pressIn(QStringLiteral("FrmChartCompare")),
               listed(QStringLiteral("FrmChartCompare"), staffRows, "the staff ranking did not list every member"),
               {}, {}, {}};
    ranking.limitMs = kLongReportMs;
    ops.push_back(ranking);

    // ----- exporting the full case list
    // The cells the export writes, taken from the grid for the raw side just
    // before it runs and dropped after, so they do not count in the program's
    // memory. Its floor is the spreadsheet library writing the same cells
    // alone, in the same streaming mode.
    ops.push_back({QStringLiteral("export case list to xlsx"), 1.5,
                   [&b] { wholeListWindow(b, kCaseWindow); },
                   [] {
                       if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(kCaseWindow)))
                           w->CmdOutFile_Click();
                       settle();
                   },
                   [&b] {
                       expect(QDir(b.exportDir).entryList(QDir::Files).size() == 1, "the export wrote no workbook");
                       removeFiles(b.exportDir);
                   },
                   [&b] {
                       auto *grid = child<ui::TextGrid>(ui::findWindow(kCaseWindow), "HFlexGridRoom");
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


// ---------------------------------------------------------------- the table

QString rangeText(const Range &r, int decimals)
{
    return QStringLiteral("%1–%2–%3")
        .arg(r.min, 0, 'f', decimals)
        .arg(r.med, 0, 'f', decimals)
        .arg(r.max, 0, 'f', decimals);
}

QString cellText(const QString &text, int width) { return text.rightJustified(width) + QLatin1Char(' '); }

QString targetText(const Result &r)
{
    QStringList t;
    if (r.target > 0)
        t << QString::number(r.target, 'f', 1);
    if (r.limitMs > 0)
        t << QStringLiteral("<%1ms").arg(r.limitMs, 0, 'f', 0);
    return t.join(QLatin1Char(' '));
}

void printHeader()
{
    out() << QStringLiteral("operation").leftJustified(30) << ' ' << cellText(QStringLiteral("program ms"), 20)
          << cellText(QStringLiteral("floor ms"), 20) << cellText(QStringLiteral("ratio"), 16)
          << cellText(QStringLiteral("cpu ratio"), 16) << cellText(QStringLiteral("target"), 11)
          << cellText(QStringLiteral("stmts"), 6) << cellText(QStringLiteral("mem MB"), 6)
          << cellText(QStringLiteral("kept MB"), 7) << cellText(QStringLiteral("rss MB"), 6)
          << cellText(QStringLiteral("peak MB"), 7) << cellText(QStringLiteral("own MB"), 6)
          << cellText(QStringLiteral("cold ms"), 20)
          << cellText(QStringLiteral("cold floor"), 20) << cellText(QStringLiteral("cold mem"), 8)
          << cellText(QStringLiteral("cold rss"), 8) << '\n';
    out().flush();
}

void printLine(const Result &r, const ColdResult *cold)
{
    const bool floor = r.hasFloor();
    const QString none = QStringLiteral("–");
    out() << r.name.leftJustified(30) << ' ' << cellText(rangeText(r.program, 1), 20)
          << cellText(floor ? rangeText(r.raw, 1) : none, 20) << cellText(floor ? rangeText(r.ratio, 2) : none, 16)
          << cellText(floor ? rangeText(r.cpuRatio, 2) : none, 16) << cellText(targetText(r), 11)
          << cellText(QString::number(r.floor.size()), 6) << cellText(QString::number(r.growth, 'f', 0), 6)
          << cellText(QString::number(r.kept, 'f', 0), 7) << cellText(QString::number(r.resident, 'f', 0), 6)
          << cellText(QString::number(r.peak, 'f', 0), 7) << cellText(QString::number(r.ownPeak, 'f', 0), 6);
    bool overMemory = r.ownPeak > kResidentMb;
    if (cold && cold->runs > 0) {
        out() << cellText(rangeText(cold->program, 1), 20) << cellText(rangeText(cold->raw, 1), 20)
              << cellText(QString::number(cold->growth.med, 'f', 0), 8)
              << cellText(QString::number(cold->resident, 'f', 0), 8);
        overMemory = overMemory || cold->resident > kResidentMb;
    } else {
        out() << cellText(none, 20) << cellText(none, 20) << cellText(none, 8) << cellText(none, 8);
    }
    out() << (r.over() ? " OVER" : "") << (overMemory ? " OVER 300 MB" : "");
    out() << '\n';
    out().flush();
}

QString valueText(const QVariant &v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString();
        return QLatin1Char('\'') + (t.size() > 40 ? t.left(40) + QStringLiteral("…") : t) + QLatin1Char('\'');
    }
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    return v.toString();
}

// --verbose: the statements of the floor, as the program ran them, with the
// rows the floor's first run read or changed. A statement run more than once
// with other values (a scratch table's rows, a report's periods) is shown
// once, where it first ran, with its first values, its count and the rows of
// all its runs; a run that failed shows -1 rows.
void printFloor(const Result &r)
{
    out() << QStringLiteral("    floor: %1 statements%2\n")
                 .arg(r.floor.size())
                 .arg(r.varied > 0 ? QStringLiteral(" (%1 later runs ran other statements, each its own floor)").arg(r.varied)
                                   : QString());
    struct Line {
        const Statement *first;
        qint64 rows = 0;
        int runs = 0;
        bool failed = false;
    };
    std::vector<Line> lines;
    QHash<QByteArray, size_t> lineOf;
    for (const Statement &st : r.floor) {
        const auto at = lineOf.constFind(st.sql);
        Line &line = at != lineOf.cend() ? lines[*at] : lines.emplace_back(Line{&st});
        if (at == lineOf.cend())
            lineOf.insert(st.sql, lines.size() - 1);
        line.failed = line.failed || st.rows < 0;
        line.rows += std::max<qint64>(st.rows, 0);
        ++line.runs;
    }
    for (const Line &line : lines) {
        QStringList values;
        for (const QVariant &v : line.first->params)
            values << valueText(v);
        out() << QStringLiteral("    %1 rows  %2")
                     .arg(line.failed ? qint64(-1) : line.rows, 7)
                     .arg(QString::fromUtf8(line.first->sql).simplified());
        if (!values.isEmpty())
            out() << QStringLiteral("  ← ") << values.join(QStringLiteral(", "));
        if (line.runs > 1)
            out() << QStringLiteral("  (×%1)").arg(line.runs);
        out() << '\n';
    }
    out().flush();
}

// ---------------------------------------------------------------- a session

const char *const kSessionTag = "SESSION";
const QStringList kEveryWindow{QStringLiteral("FrmInput"),       QStringLiteral("FrmGuest"),
                               QStringLiteral("FrmWorker"),      QStringLiteral("FrmGWJS"),
                               QStringLiteral("FrmFLGW"),        QStringLiteral("FrmLawPaper"),
                               QStringLiteral("FrmEmployee"),    QStringLiteral("FrmRule"),
                               QStringLiteral("FrmGDZC"),        QStringLiteral("FrmBooks"),
                               QStringLiteral("FrmChartMYr"),    QStringLiteral("FrmChartLawyer"),
                               QStringLiteral("FrmChartCompare"), QStringLiteral("FrmListForGuest")};

// A user's session in a process of its own, without the raw connection:
// every window opened and left open, a diary item and a case saved, the
// diary list sorted by each of its columns above, the diary list exported, then
// every window closed. Prints the resident size after each step and the
// highest it reached since the process started. The benchmark hands nothing
// back to the system here: what stays is what the program keeps.
void runSession(Bench &b)
{
    QElapsedTimer t;
    t.start();
    auto step = [&t](const char *name) {
        out() << kSessionTag << '\t' << name << '\t' << QString::number(rssMb(), 'f', 1) << '\t'
              << QString::number(peakMb(), 'f', 1) << '\t' << t.restart() << '\n';
        out().flush();
    };
    step("main window loaded");
    for (const QString &w : kEveryWindow)
        openedWindow(w);
    b.wholeList = {kDiaryWindow, kCaseWindow};
    step("every window open");
    // The saves before the sort: a save on a list in key order refreshes its
    // row, on a sorted list it reads the list again (the saves reopen their
    // windows, as in the table above).
    for (const SaveCase &s : kSaves) {
        if (s.adding)
            continue;
        prepareSave(b, s);
        saveClick(s.window);
        checkSave(b, s);
    }
    step("diary item and case saved");
    for (const SortColumn &s : kDiarySorts)
        clickHeader(wholeListWindow(b, kDiaryWindow), s.column);
    step("diary list sorted");
    if (auto *w = qobject_cast<RecordForm *>(wholeListWindow(b, kDiaryWindow)))
        w->CmdOutFile_Click();
    settle();
    expect(!QDir(b.exportDir).entryList(QDir::Files).isEmpty(), "the session's export wrote no workbook");
    removeFiles(b.exportDir);
    step("diary list exported");
    ui::closeAllWindows();
    settle();
    settle();
    step("every window closed");
}

// The sessions' steps in fresh processes: the ranges of the resident size
// after each step and of the highest over each session.
void sessionsInFreshProcesses(const QString &workDir, int runs)
{
    QStringList steps;
    QHash<QString, std::vector<double>> resident, ms;
    std::vector<double> peaks;
    for (int i = 0; i < runs; ++i) {
        double peak = 0;
        for (const QList<QByteArray> &f :
             runChild({workDir, QStringLiteral("--in-place"), QStringLiteral("--session")}, kSessionTag)) {
            if (f.size() < 4)
                continue;
            const QString step = QString::fromUtf8(f[0]);
            if (!steps.contains(step))
                steps << step;
            resident[step].push_back(f[1].toDouble());
            ms[step].push_back(f[3].toDouble());
            peak = std::max(peak, f[2].toDouble());
        }
        if (peak > 0)
            peaks.push_back(peak);
    }
    if (peaks.empty())
        return;
    out() << QStringLiteral("\nsession in a fresh process without the raw connection, %1 runs (min–median–max; "
                            "the step's time, then the resident size after it):\n")
                 .arg(peaks.size());
    for (const QString &step : steps) {
        const Range r = range(resident[step]);
        const bool closed = step == QLatin1String("every window closed");
        const bool over = closed ? r.med > kAllClosedMb : r.med > kResidentMb;
        out() << QStringLiteral("  %1 %2 ms %3 MB (target %4 MB)%5\n")
                     .arg(step.leftJustified(28), rangeText(range(ms[step]), 0).rightJustified(20),
                          rangeText(r, 0).rightJustified(14))
                     .arg(closed ? kAllClosedMb : kResidentMb)
                     .arg(over ? QStringLiteral("  OVER") : QString());
    }
    const Range p = range(peaks);
    out() << QStringLiteral("  %1 %2    %3 MB (target %4 MB)%5\n")
                 .arg(QStringLiteral("highest at any moment").leftJustified(28), QString().rightJustified(20),
                      rangeText(p, 0).rightJustified(14))
                 .arg(kResidentMb)
                 .arg(p.max > kResidentMb ? QStringLiteral("  OVER") : QString());
    out().flush();
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(quietHandler);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::installInputFilters(); // the windows measured take input as in the program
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
    const QCommandLineOption coldRunsOption(
        QStringLiteral("cold-runs"),
        QStringLiteral("每个窗口在新进程中首次打开的次数，也是完整会话的次数（缺省 3）。"), QStringLiteral("N"),
        QStringLiteral("3"));
    const QCommandLineOption verboseOption(QStringLiteral("verbose"),
                                           QStringLiteral("列出每项操作的基准所执行的 SQL 语句。"));
    // Used by the benchmark itself for its child processes.
    QCommandLineOption inPlaceOption(QStringLiteral("in-place"));
    QCommandLineOption coldOption(QStringLiteral("cold"), QString(), QStringLiteral("name"));
    QCommandLineOption machineOption(QStringLiteral("machine"));
    QCommandLineOption sessionOption(QStringLiteral("session"));
    for (QCommandLineOption *o : {&inPlaceOption, &coldOption, &machineOption, &sessionOption})
        o->setFlags(QCommandLineOption::HiddenFromHelp);
    p.addOptions({repeatOption, onlyOption, smallOption, coldRunsOption, verboseOption, inPlaceOption, coldOption,
                  machineOption, sessionOption});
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
    const bool session = p.isSet(sessionOption);
    const bool machine = p.isSet(machineOption) || !coldOp.isEmpty() || session;
    const bool verbose = p.isSet(verboseOption);

    const QString source = QDir(folder).absoluteFilePath(QStringLiteral("lawyer.mdb"));
    if (!QFile::exists(source)) {
        err << QStringLiteral("找不到 %1（先运行 lawyer-gendb）。\n").arg(source);
        return 1;
    }

    // Work on a copy: the deletion and the saves change the file. A child
    // process reads its parent's copy as it is.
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
        // The upgrade's connection is the benchmark's, not the program's: its
        // freed page cache goes back to the system here, so that it does not
        // count as the program's.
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

    Bench bench;
    bench.main = main;
    bench.dialogs = &dialogs;
    bench.exportDir = exportDir;
    if (session) {
        bench.diaryClient = mdl::DbConn()
                                .scalar(db::SqlQuery("SELECT 客户名称 FROM 客户通讯录 GROUP BY 客户名称 "
                                                     "HAVING count(*) = 1 ORDER BY min(客户名称ID) LIMIT 1"))
                                .toString();
        runSession(bench);
        delete main;
        return 0;
    }

    RawDb raw(dbPath);
    StatementTrace trace;
    bench.raw = &raw;
    const std::vector<Op> ops = buildOps(bench);

    if (!coldOp.isEmpty()) {
        const auto op = std::find_if(ops.begin(), ops.end(), [&](const Op &o) { return o.name == coldOp; });
        if (op == ops.end() || !op->opensWindow) {
            err << QStringLiteral("没有这个窗口操作：%1\n").arg(coldOp);
            return 2;
        }
        printResultLine(measureCold(*op, raw, trace));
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
            openNamedWindow(kCaseWindow);
            settle();
        });
        caseRss = rssMb();
        exportGrowth = growthMb([] {
            if (auto *w = qobject_cast<RecordForm *>(ui::findWindow(kCaseWindow)))
                w->CmdOutFile_Click();
            settle();
        });
        afterExportRss = rssMb();
        removeFiles(exportDir);
        closeWindow(kCaseWindow);

        out() << QStringLiteral("数据库 %1，每项 %2 次（另加一次预热），窗口冷启动及完整会话各 %3 次，今天 %4\n")
                     .arg(source)
                     .arg(repeat)
                     .arg(coldRuns)
                     .arg(dates::today().toString(Qt::ISODate));
        double load[3] = {};
        if (getloadavg(load, 3) == 3)
            out() << QStringLiteral("machine load %1 %2 %3 on %4 processors\n\n")
                         .arg(load[0], 0, 'f', 1)
                         .arg(load[1], 0, 'f', 1)
                         .arg(load[2], 0, 'f', 1)
                         .arg(QThread::idealThreadCount());
        printHeader();
    }

    std::vector<Result> results;
    double worstGrowth = std::max(caseGrowth, exportGrowth);
    for (const Op &op : ops) {
        if (!selected(only, op.name))
            continue;
        Result r = measure(op, repeat, raw, trace);
        if (op.name == kRemindersOp)
            r.rows = (main->HFlexGridRoom()->Rows() - 1) + (main->Mwork()->Rows() - 1);
        results.push_back(r);
        worstGrowth = std::max(worstGrowth, r.growth);
        if (machine) {
            printResultLine(r);
            continue;
        }
        ColdResult cold;
        if (op.opensWindow && coldRuns > 0)
            cold = coldInFreshProcesses(workDir, op.name, coldRuns);
        printLine(r, &cold);
        if (verbose)
            printFloor(r);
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
        const auto lines = runChild({small, QStringLiteral("--machine"), QStringLiteral("--repeat"),
                                     QString::number(repeat), QStringLiteral("--only"), kRemindersOp});
        const Result sm = lines.empty() ? Result() : resultOf(lines.front());
        if (sm.programCpu > 0 && sm.rows > 0) {
            const double cpuRatio = reminders->programCpu / sm.programCpu;
            const double ratio = reminders->program.med / sm.program.med;
            out() << QString::asprintf("\nstart-up reminders by size: small %.1f ms (cpu %.1f) for %.0f rows shown, "
                                       "this file %.1f ms (cpu %.1f) for %.0f rows:\n  %.2f times the time (cpu %.2f, "
                                       "target 2.0) for %.2f times the rows%s\n",
                                       sm.program.med, sm.programCpu, sm.rows, reminders->program.med,
                                       reminders->programCpu, reminders->rows, ratio, cpuRatio,
                                       reminders->rows / sm.rows,
                                       ratio > 2.0 && reminders->program.med >= kAlwaysMetMs ? "  OVER" : "");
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
    settle();
    out() << QString::asprintf("every window closed:     resident %.0f MB, the raw connection's %.0f MB included\n",
                               rssMb(), raw.cacheMb());
    out().flush();

    if (coldRuns > 0 && selected(only, QStringLiteral("session")))
        sessionsInFreshProcesses(workDir, coldRuns);
    delete main;
    settle();
    return 0;
}
