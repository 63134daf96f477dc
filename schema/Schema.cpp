#include "schema/Schema.h"
#include "platform/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

namespace schema {

namespace {

using db::quotedName;

// Column types of the schema. Text columns ignore case in comparisons, which
// the look-ups by name rely on; TEXT affinity keeps "010020" as typed.
const char *const T = "TEXT COLLATE NOCASE";
const char *const ID = "INTEGER PRIMARY KEY AUTOINCREMENT";
const char *const L = "INTEGER";
const char *const M = "CURRENCY";
const char *const M0 = "CURRENCY NOT NULL DEFAULT 0"; // as the first version made them; relaxed by a step
const char *const N = "REAL";
const char *const D = "DATE";
const char *const TM = "TIME";
const char *const YN = "YESNO NOT NULL DEFAULT 0";

struct Table {
    const char *name;
    std::vector<std::pair<const char *, const char *>> columns;
    std::vector<const char *> indexed; // reference and date-number columns
};

// The tables as the first version of the program made them. Every later change
// is a step of the upgrade below, so a new file and one made earlier take the
// same path to the newest version.

const std::vector<Table> &tables()
{
    static const std::vector<Table> t = {
        {"受理案件",
         {{"委托人ID", L}, {"案件ID", ID}, {"案由", T}, {"对方当事人", T}, {"第三人", T}, {"当事人是", T},
          {"诉讼标的", M}, {"代理费用", M}, {"收案日期", D}, {"结案日期", D}, {"审级", T}, {"收款日期", D},
          {"案件来源", T}, {"案件编号", T}, {"司法案号", T}, {"财产保全", YN}, {"证据保全", YN},
          {"受理法院", T}, {"主审法官", T}, {"备注", T}, {"判决结果", T}, {"举证期限", D}, {"开庭日期", D},
          {"开庭日期ymd", L}, {"合办律师", T}, {"承办人", T}, {"案件类型", T}},
         {"委托人ID", "开庭日期ymd"}},
        {"客户通讯录",
         {{"客户名称ID", ID}, {"客户名称", T}, {"类别", T}, {"地址", T}, {"邮编", T}, {"电话", T},
          {"Email", T}, {"传真", T}, {"顾问单位", YN}, {"网址", T}, {"备注", T}, {"主要联系人", T},
          {"顾问律师", T}, {"委托代理", YN}, {"法人代表", T}},
         {"客户名称"}},
        {"客户联系人",
         {{"联系人ID", ID}, {"客户名称ID", L}, {"姓名", T}, {"职务", T}, {"电话", T}, {"手机", T},
          {"Email", T}, {"性别", T}, {"住址", T}, {"民族", T}, {"邮政编码", T}, {"出生日期", D}, {"备注", T}},
         {"客户名称ID"}},
        {"公务记事",
         {{"记事ID", ID}, {"当事人ID", L}, {"公务标题", T}, {"日期", D}, {"时间", TM}, {"地点", T},
          {"公务记事", T}, {"完成", YN}, {"日期ymd", L}, {"收入", M}, {"支出", M}, {"承办人", T},
          {"收费用途", T}},
         {"当事人ID", "日期ymd"}},
        {"法律文书",
         {{"文书ID", ID}, {"客户名称ID", L}, {"案件ID", L}, {"文书类别", T}, {"文件路径", T}, {"文件名称", T}},
         {"客户名称ID", "案件ID"}},
        {"常年法律顾问",
         {{"顾问ID", ID}, {"当事人ID", L}, {"签约日期", D}, {"顾问期限", L}, {"应收顾问费", M},
          {"实收顾问费", M}, {"应收日期", D}, {"实收日期", D}, {"支付方式", T}, {"备注", T},
          {"应收日期ymd", L}, {"实收日期ymd", L}, {"签约日期ymd", L}, {"承办人ID", L}, {"到期日ymd", L},
          {"合办律师", T}},
         {"当事人ID", "承办人ID", "应收日期ymd", "实收日期ymd", "签约日期ymd", "到期日ymd"}},
        {"事务所名录",
         {{"职员ID", ID}, {"姓名", T}, {"口令", T}, {"使用权限", T}, {"证件类型", T}, {"证件号码", T},
          {"入所日期", D}, {"性别", T}, {"地址", T}, {"配偶或家庭电话", T}, {"电话", T}, {"Email", T},
          {"备注", T}},
         {"姓名"}},
        {"本所制度", {{"制度ID", ID}, {"制度名称", T}, {"文件路径", T}, {"文件名称", T}}, {}},
        {"图书资料",
         {{"ISBN", T}, {"书名", T}, {"作者", T}, {"出版商", T}, {"定价", M}, {"书号", T}, {"书籍种类", T},
          {"出版日期", D}, {"备注", T}},
         {"ISBN"}},
        {"固定资产",
         {{"资产ID", ID}, {"资产名称", T}, {"型号", T}, {"供应商", T}, {"供应商电话", T}, {"供应商地址", T},
          {"购入日期", D}, {"金额", M}, {"年折旧率", N}, {"备注", T}, {"承办人ID", L}, {"购入日期ymd", L}},
         {"承办人ID", "购入日期ymd"}},
        {"收支分析",
         {{"分析ID", L}, {"期间", T}, {"代理案件收费", M0}, {"收入", M0}, {"支出", M0}, {"顾问费", M0},
          {"合计", M0}},
         {}},
        {"客户工作分析", {{"分析ID", L}, {"日期", D}, {"事由", T}, {"承办人", T}, {"日期ymd", L}}, {"日期ymd"}},
    };
    return t;
}

} // namespace

QStringList tableNames()
{
    QStringList names;
    for (const Table &t : tables())
        names << QString::fromUtf8(t.name);
    return names;
}

namespace {

// One index, named after its table and columns ("ix_公务记事_完成_日期ymd").
void createIndex(db::Connection &conn, const QString &table, const QStringList &columns)
{
    QStringList quotedColumns;
    for (const QString &c : columns)
        quotedColumns << quotedName(c);
    conn.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                     .arg(quotedName(QStringLiteral("ix_%1_%2").arg(table, columns.join(QLatin1Char('_')))),
                          quotedName(table), quotedColumns.join(QLatin1String(", "))));
}

void createFirstVersion(db::Connection &conn)
{
    for (const Table &t : tables()) {
        const QString table = QString::fromUtf8(t.name);
        QStringList cols;
        for (const auto &c : t.columns)
            cols << quotedName(QString::fromUtf8(c.first)) + QLatin1Char(' ') + QLatin1String(c.second);
        conn.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedName(table), cols.join(QLatin1String(", "))));
        for (const char *c : t.indexed)
            createIndex(conn, table, {QString::fromUtf8(c)});
    }
}

// ---------------------------------------------------------------- upgrade steps
// A step, once released, is never edited: files out there carry its number.
// A later change to the schema is a new step at the end of the list.

// Indexes the lists, pick lists and reminders scan for: the unfinished diary
// items (also by date, for the reminder of the coming days), the distinct
// values of the case, diary and address-book pick lists, and the open cases of
// the conflict search.
void addListIndexes(db::Connection &conn)
{
    const std::vector<std::pair<const char *, QStringList>> indexes = {
        {"公务记事", {QStringLiteral("完成"), QStringLiteral("日期ymd")}},
        {"公务记事", {QStringLiteral("地点")}},
        {"受理案件", {QStringLiteral("受理法院")}},
        {"受理案件", {QStringLiteral("对方当事人")}},
        {"受理案件", {QStringLiteral("主审法官")}},
        {"受理案件", {QStringLiteral("合办律师")}},
        {"受理案件", {QStringLiteral("结案日期")}},
        {"客户通讯录", {QStringLiteral("类别")}},
        {"客户联系人", {QStringLiteral("职务")}},
    };
    for (const auto &ix : indexes)
        createIndex(conn, QString::fromUtf8(ix.first), ix.second);
}

// The amounts of the analysis accept Null like every other non-key column,
// still defaulting to 0. The table only holds the last analysis, so it is
// rebuilt with its rows copied across.
void relaxAnalysisAmounts(db::Connection &conn)
{
    conn.execute("ALTER TABLE 收支分析 RENAME TO 收支分析_旧");
    conn.execute("CREATE TABLE \"收支分析\" (\"分析ID\" INTEGER, \"期间\" TEXT COLLATE NOCASE, "
                 "\"代理案件收费\" CURRENCY DEFAULT 0, \"收入\" CURRENCY DEFAULT 0, \"支出\" CURRENCY DEFAULT 0, "
                 "\"顾问费\" CURRENCY DEFAULT 0, \"合计\" CURRENCY DEFAULT 0)");
    conn.execute("INSERT INTO 收支分析 (分析ID, 期间, 代理案件收费, 收入, 支出, 顾问费, 合计) "
                 "SELECT 分析ID, 期间, 代理案件收费, 收入, 支出, 顾问费, 合计 FROM 收支分析_旧");
    conn.execute("DROP TABLE 收支分析_旧");
}

// Covering indexes for the analyses' date ranges: the period, lawyer and
// ranking sums read the rows of a range on the stored date text (日期,
// 收款日期, 实收日期) with the columns they sum and group by, from the index
// alone; a one-year report reads one year, not the whole diary.
void addReportIndexes(db::Connection &conn)
{
    createIndex(conn, QStringLiteral("公务记事"),
                {QStringLiteral("日期"), QStringLiteral("承办人"), QStringLiteral("收入"), QStringLiteral("支出")});
    createIndex(conn, QStringLiteral("受理案件"),
                {QStringLiteral("收款日期"), QStringLiteral("承办人"), QStringLiteral("代理费用")});
    createIndex(conn, QStringLiteral("常年法律顾问"),
                {QStringLiteral("实收日期"), QStringLiteral("承办人ID"), QStringLiteral("实收顾问费")});
}

// The diary's analyses by 承办人 (the staff ranking, one lawyer's report)
// read an index on (承办人, 日期, 收入, 支出): in 承办人 order, or only one
// text's rows, with no sort of the whole range. The period sums of the whole
// firm then need no 承办人 in the date's covering index: without it the index
// has fewer pages to read for the same range.
void addHandlerReportIndex(db::Connection &conn)
{
    const QString diary = QStringLiteral("公务记事");
    createIndex(conn, diary, {QStringLiteral("承办人"), QStringLiteral("日期"), QStringLiteral("收入"), QStringLiteral("支出")});
    createIndex(conn, diary, {QStringLiteral("日期"), QStringLiteral("收入"), QStringLiteral("支出")});
    conn.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quotedName(QStringLiteral("ix_公务记事_日期_承办人_收入_支出"))));
}

struct Step {
    int version; // the file's user_version once the step is done
    void (*apply)(db::Connection &);
};

const std::vector<Step> &steps()
{
    static const std::vector<Step> s = {
        {1, addListIndexes},
        {2, relaxAnalysisAmounts},
        {3, addReportIndexes},
        {4, addHandlerReportIndex},
    };
    return s;
}

// The step in one transaction, with the version it brings the file to.
void applyStep(db::Connection &conn, const Step &step)
{
    db::Transaction tx(conn);
    step.apply(conn);
    conn.execute(QStringLiteral("PRAGMA user_version = %1").arg(step.version));
    tx.commit();
}

} // namespace

int latestVersion()
{
    return steps().back().version;
}

int schemaVersion(db::Connection &conn)
{
    return conn.scalar("PRAGMA user_version").toInt();
}

bool upgrade(db::Connection &conn)
{
    const int from = schemaVersion(conn);
    for (const Step &step : steps()) {
        if (step.version <= from)
            continue;
        try {
            applyStep(conn, step);
        } catch (const db::DbError &e) {
            // A file that cannot be written (read-only, locked by another desk)
            // works without the step; the next opening tries again.
            qWarning("schema step %d not applied: %s", step.version, qPrintable(e.description()));
            return false;
        }
    }
    return true;
}

void createTables(db::Connection &conn, int version)
{
    db::Transaction tx(conn);
    createFirstVersion(conn);
    for (const Step &step : steps()) {
        if (step.version <= version)
            applyStep(conn, step);
    }
    tx.commit();
}

namespace {

// The first table of the program the file lacks, or "" when it has them all.
QString missingTable(db::Connection &conn)
{
    for (const QString &name : tableNames()) {
        const QVariant n = conn.scalar(db::SqlQuery(
            QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"), {name}));
        if (n.toLongLong() == 0)
            return name;
    }
    return QString();
}

} // namespace

bool hasAllTables(db::Connection &conn)
{
    return missingTable(conn).isEmpty();
}

void requireProgramDatabase(db::Connection &conn, bool readEveryPage)
{
    const QString file = QDir::toNativeSeparators(conn.path());
    const QString missing = missingTable(conn);
    if (!missing.isEmpty())
        throw db::DbError(db::DbError::NotDatabase,
                          QStringLiteral("文件 %1 不是本程序的数据库（没有数据表“%2”）。").arg(file, missing));
    if (readEveryPage) {
        const QString check = conn.scalar(db::SqlQuery("PRAGMA quick_check")).toString();
        if (check != QLatin1String("ok"))
            throw db::DbError(db::DbError::Damaged,
                              QStringLiteral("数据库文件 %1 已损坏（数据库引擎：%2）").arg(file, check));
    }
}

void createDatabase(const QString &path, const QString &key, int version)
{
    if (QFileInfo::exists(path))
        throw db::DbError(db::DbError::CannotOpen, QStringLiteral("文件 %1 已经存在，没有改动。").arg(QDir::toNativeSeparators(path)));
    db::Connection conn;
    conn.create(path, key);
    try {
        db::Transaction tx(conn);
        createTables(conn, version);
        conn.execute(db::SqlQuery(QStringLiteral("INSERT INTO 事务所名录 (姓名, 口令, 使用权限) VALUES (?, ?, ?)"),
                                  {QStringLiteral("管理员"), QStringLiteral("3927"), QStringLiteral("系统管理员")}));
        tx.commit();
        conn.close();
    } catch (...) {
        // A half-made file would later be taken for a database.
        conn.close();
        QFile::remove(path);
        throw;
    }
}

} // namespace schema
