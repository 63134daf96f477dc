/*
 * Fills the main window's two reminder grids from the database and reports the counts in message
 * boxes. Each fill function pairs a query builder with a column table and passes both to show.
 * show reads the recordset, binds it to the grid and applies the table's widths and display rules.
 * runStartup lists the hearings after today and every unfinished diary item, and counts the
 * retainer contracts that are due. runComingDays asks for a number of days N and relists both
 * grids over today to today+N. Dates travel as ymd numbers from mdl::DateToYmd and are bound as
 * query parameters.
 */
#include "app/Reminders.h"

#include "common/ListColumns.h"
#include "common/Mdl.h"
#include "common/RetainerExpiry.h"
#include "platform/Connection.h"
#include "platform/Dates.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/TextGrid.h"
#include "platform/WaitCursor.h"

#include <QLabel>
#include <cmath>

namespace reminders {

namespace {

// runComingDays sets this on the upper label, replacing whatever the conflict-of-interest search
// wrote there.
const QString kUpperCaption = QStringLiteral("正在办理案件列表");

// The lists, one row a column by the name its query gives it. A width of
// 0.0001 keeps a column out of sight, its cells still there.
const QList<ListColumn> kComingHearingsColumns = {
    ListColumn("案件ID").width(0.03).rowNumbers(),
    ListColumn("案由").width(0.25),
    ListColumn("开庭地点").width(0.25),
    ListColumn("开庭日期").width(0.21).longDates(),
    ListColumn("主审法官").width(0.14),
    ListColumn("合办律师").width(0.21),
};

// Hidden columns keep the ids and the raw ymd date in each row; 完成 and 顾问单位 are shown as yes/no.
const QList<ListColumn> kUnfinishedDiaryColumns = {
    ListColumn("客户名称ID").width(0.0001).rowNumbers(),
    ListColumn("客户名称").width(0.23),
    ListColumn("记事ID").width(0.0001),
    ListColumn("公务标题").width(0.23),
    ListColumn("日期").width(0.16).longDates(),
    ListColumn("时间").width(0.08),
    ListColumn("地点").width(0.0001),
    ListColumn("公务记事").width(0.0001),
    ListColumn("完成").width(0.06).yesNo(),
    ListColumn("日期ymd").width(0.0001),
    ListColumn("收入").width(0.08),
    ListColumn("支出").width(0.08),
    ListColumn("顾问单位").width(0.06).yesNo(),
};

// The reminder of the coming days numbers no rows and shows the done flag as stored.
const QList<ListColumn> kHearingsBetweenColumns = {
    ListColumn("案由").width(0.22),
    ListColumn("开庭地点").width(0.25),
    ListColumn("开庭日期").width(0.18).longDates(),
    ListColumn("主审法官").width(0.15),
    ListColumn("合办律师").width(0.15),
};

// Every column of 公务记事; the ones after 日期ymd keep the grid's own widths.
const QList<ListColumn> kDiaryBetweenColumns = {
    ListColumn("记事ID").width(0.001),
    ListColumn("当事人ID").width(0.25),
    ListColumn("公务标题").width(0.21),
    ListColumn("日期").width(0.15).longDates(),
    ListColumn("时间").width(0.06),
    ListColumn("地点").width(0.21),
    ListColumn("公务记事").width(0.0001),
    ListColumn("完成").width(0.07),
    ListColumn("日期ymd").width(0.0001),
};

// Reads the list and shows it as its rows say.
void show(db::Connection &conn, ui::TextGrid *grid, const db::SqlQuery &q, const QList<ListColumn> &columns)
{
    // Declared first, so it spans the query, the binding and the layout.
    ui::WaitCursor wait;
    db::Recordset rs;
    // If Open throws, the grid is left as it was. runComingDays empties its grids beforehand for
    // that reason.
    rs.Open(q, conn);
    // The layout is built from the open recordset, matching the column table against the names the
    // query gives, before the data is bound.
    const ListLayout layout(QStringLiteral("FrmMain"), columns, rs);
    grid->bindRecordset(rs);
    rs.Close();
    // Widths and rules are applied after the recordset is closed and work on the grid alone.
    layout.applyWidths(*grid);
    layout.applyRules(*grid);
}

QString errorText(const std::exception &e)
{
    // A database error supplies its own description; any other exception gives what(), read as
    // UTF-8.
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e))
        return dbe->description();
    return QString::fromUtf8(e.what());
}

void showError(const std::exception &e)
{
    ui::msgBox(errorText(e), ui::Buttons::Ok, QString(), ui::Icon::Critical);
}

// Rows() counts one row more than there are items: a grid of 6 rows holds 5.
int dataRows(const ui::TextGrid *grid) { return grid->Rows() - 1; }

} // namespace

db::SqlQuery comingHearingsQuery(const QDate &today)
{
    // The condition is strictly after today's ymd, so hearings dated today are left out. The
    // nearest hearing comes first.
    return db::SqlQuery(QStringLiteral("SELECT 案件ID, 案由, 受理法院 AS 开庭地点, 开庭日期, 主审法官, 合办律师 "
                                       "FROM 受理案件 WHERE 开庭日期ymd > ? ORDER BY 开庭日期ymd"),
                        {qlonglong(mdl::DateToYmd(today))});
}

db::SqlQuery unfinishedDiaryQuery()
{
    // The inner join drops diary items whose 当事人ID matches no client; only rows with 完成 = 0 are
    // read.
    return db::SqlQuery(QStringLiteral(
        "SELECT 客户通讯录.客户名称ID, 客户通讯录.客户名称, 公务记事.记事ID, 公务记事.公务标题, 公务记事.日期, "
        "公务记事.时间, 公务记事.地点, 公务记事.公务记事, 公务记事.完成, 公务记事.日期ymd, 公务记事.收入, "
        "公务记事.支出, 客户通讯录.顾问单位 "
        "FROM 公务记事 INNER JOIN 客户通讯录 ON 公务记事.当事人ID = 客户通讯录.客户名称ID "
        "WHERE 公务记事.完成 = 0"));
}

db::SqlQuery retainersDueQuery(const QDate &today)
{
    // DueCondition supplies the condition and its parameters; only the SELECT head is put in front
    // of it.
    db::SqlQuery q = retainerexpiry::DueCondition(today, retainerexpiry::kReminderDays);
    q.sql.prepend(QStringLiteral("SELECT count(*) FROM 常年法律顾问 WHERE "));
    return q;
}

db::SqlQuery hearingsBetweenQuery(long firstYmd, long lastYmd)
{
    // BETWEEN includes both ends, so hearings on today and on the last day are listed.
    return db::SqlQuery(QStringLiteral("SELECT 案由, 受理法院 AS 开庭地点, 开庭日期, 主审法官, 合办律师 FROM 受理案件 "
                                       "WHERE 开庭日期ymd BETWEEN ? AND ? ORDER BY 开庭日期ymd"),
                        {qlonglong(firstYmd), qlonglong(lastYmd)});
}

db::SqlQuery diaryBetweenQuery(long firstYmd, long lastYmd)
{
    // There is no join here, so an item is listed whether or not its client exists, and 当事人ID
    // shows as the stored id.
    return db::SqlQuery(QStringLiteral("SELECT * FROM 公务记事 WHERE 公务记事.完成 = 0 AND 日期ymd BETWEEN ? AND ?"),
                        {qlonglong(firstYmd), qlonglong(lastYmd)});
}

void fillComingHearings(db::Connection &conn, ui::TextGrid *grid, const QDate &today)
{
    show(conn, grid, comingHearingsQuery(today), kComingHearingsColumns);
}

void fillUnfinishedDiary(db::Connection &conn, ui::TextGrid *grid)
{
    show(conn, grid, unfinishedDiaryQuery(), kUnfinishedDiaryColumns);
}

int countRetainersDue(db::Connection &conn, const QDate &today)
{
    return conn.scalar(retainersDueQuery(today)).toInt();
}

QString startupMessage(const QDate &today, int hearings, int diaryItems, int retainers)
{
    // The six lines are joined with newlines; the counts are passed in, not queried here.
    return QStringList{
        QStringLiteral("从 ") + dates::longDate(today) + QStringLiteral(" 起您"),
        QStringLiteral("有：") + QString::number(hearings) + QStringLiteral(" 个庭要开"),
        QStringLiteral("有：") + QString::number(diaryItems) + QStringLiteral(" 件事待完成！"),
        QStringLiteral("15天内，有：") + QString::number(retainers)
            + QStringLiteral(" 个签约顾问单位签约期限将到或已到。"),
        QStringLiteral("详情请在："),
        QStringLiteral("“案件信息”、“公务记事”、“常年法律顾问”窗口中查看!"),
    }.join(QLatin1Char('\n'));
}

bool runStartup(db::Connection &conn, ui::TextGrid *upper, ui::TextGrid *lower)
{
    // today is read once, so the queries and the message use the same date.
    const QDate today = dates::today();
    try {
        // The steps run upper list, lower list, then the count. The first throw stops the rest,
        // and a list that was already filled stays filled.
        fillComingHearings(conn, upper, today);
        fillUnfinishedDiary(conn, lower);
        const int retainers = countRetainersDue(conn, today);
        // The counts are taken from the grid rows, so they match what the user sees.
        ui::msgBox(startupMessage(today, dataRows(upper), dataRows(lower), retainers));
        return true;
    } catch (const std::exception &e) {
        // A count after a failed query would read as "nothing to do".
        showError(e);
        return false;
    }
}

void fillHearingsBetween(db::Connection &conn, ui::TextGrid *grid, long firstYmd, long lastYmd)
{
    show(conn, grid, hearingsBetweenQuery(firstYmd, lastYmd), kHearingsBetweenColumns);
}

void fillDiaryBetween(db::Connection &conn, ui::TextGrid *grid, long firstYmd, long lastYmd)
{
    show(conn, grid, diaryBetweenQuery(firstYmd, lastYmd), kDiaryBetweenColumns);
}

QString comingDaysMessage(const QDate &today, const QString &typedDays, int hearings, int diaryItems)
{
    return QStringList{
        QStringLiteral("从 ") + dates::longDate(today) + QStringLiteral(" 起，在未来："),
        typedDays + QStringLiteral(" 天您 "),
        QStringLiteral("有：") + QString::number(hearings) + QStringLiteral(" 个庭要开!"),
        QStringLiteral("有：") + QString::number(diaryItems) + QStringLiteral(" 件事待完成！"),
    }.join(QLatin1Char('\n'));
}

bool parseDays(const QString &typed, const QDate &today, qint64 *days)
{
    // A text that fails dates::isNumeric is rejected before any conversion.
    if (!dates::isNumeric(typed))
        return false;
    bool ok = false;
    // The text is trimmed before conversion, so " 7 " reads as 7.
    const double v = typed.trimmed().toDouble(&ok);
    // Beyond ten thousand years there is no date to list up to.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 3.7e6)
        return false;
    // The bound above keeps this cast in range; 3.7e6 days is about 10,130 years. Under the
    // default rounding mode, "2.5" gives 2 and "3.5" gives 4.
    const qint64 n = qint64(std::nearbyint(v)); // half to even
    const QDate last = today.addDays(n);
    // A negative count passes this check: last is then before today, first exceeds last, and
    // BETWEEN matches nothing.
    if (!last.isValid() || last.year() < 1 || last.year() > 9999)
        return false;
    *days = n;
    return true;
}

void runComingDays(db::Connection &conn, ui::TextGrid *upper, ui::TextGrid *lower, QLabel *upperLabel)
{
    // Cancel yields no value; the box offers 7.
    const std::optional<QString> typed = ui::inputBox(
        QStringLiteral("请输入从今日开始的提前提醒天数(半角输入)："), QStringLiteral("事务提醒"), QStringLiteral("7"));
    const QDate today = dates::today();
    qint64 days = 0;
    if (!typed || !parseDays(*typed, today, &days))
        return;
    // Both bounds derive from the same today, so the range covers today and the N days that
    // follow.
    const long first = mdl::DateToYmd(today);
    const long last = mdl::DateToYmd(today.addDays(days));

    // Each list is emptied first, so a failed query leaves no stale rows.
    QString error;
    upper->setData({}, {});
    try {
        fillHearingsBetween(conn, upper, first, last);
    } catch (const std::exception &e) {
        error = errorText(e);
    }
    // Only the first error is kept, but the lower list is still tried after the upper one fails.
    lower->setData({}, {});
    try {
        fillDiaryBetween(conn, lower, first, last);
    } catch (const std::exception &e) {
        if (error.isEmpty())
            error = errorText(e);
    }
    // The label is reset even after a failure, because the upper grid was emptied either way.
    if (upperLabel)
        upperLabel->setText(kUpperCaption);

    // An error replaces the count message, so no count from an emptied list is reported.
    if (!error.isEmpty()) {
        ui::msgBox(error, ui::Buttons::Ok, QString(), ui::Icon::Critical);
        return;
    }
    ui::msgBox(comingDaysMessage(today, *typed, dataRows(upper), dataRows(lower)));
}

} // namespace reminders
