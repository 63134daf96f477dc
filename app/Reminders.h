#pragma once
#include "platform/Connection.h"
#include <QDate>
#include <QString>

class QLabel;
namespace ui { class TextGrid; }

// The main window's two reminder lists: the hearings to come and the
// unfinished diary items, at start-up and for the coming N days.
namespace reminders {

// The queries of the lists below, also for the benchmark's raw side and the
// check that they keep using their indexes.
db::SqlQuery comingHearingsQuery(const QDate &today);
db::SqlQuery unfinishedDiaryQuery();
db::SqlQuery retainersDueQuery(const QDate &today);
db::SqlQuery hearingsBetweenQuery(long firstYmd, long lastYmd);
db::SqlQuery diaryBetweenQuery(long firstYmd, long lastYmd);

// Upper list at start-up: the hearings after today, nearest first, numbered.
void fillComingHearings(db::Connection &conn, ui::TextGrid *grid, const QDate &today);
// Lower list at start-up: every unfinished diary item of an existing client.
void fillUnfinishedDiary(db::Connection &conn, ui::TextGrid *grid);
// Retainer contracts expired or expiring within fifteen days of today.
int countRetainersDue(db::Connection &conn, const QDate &today);

QString startupMessage(const QDate &today, int hearings, int diaryItems, int retainers);

// Fills both lists, counts the contracts and shows the start message. A query
// that fails shows its error instead of the message; returns false then.
bool runStartup(db::Connection &conn, ui::TextGrid *upper, ui::TextGrid *lower);

// The reminder of the coming days over the dates first..last, both included.
void fillHearingsBetween(db::Connection &conn, ui::TextGrid *grid, long firstYmd, long lastYmd);
void fillDiaryBetween(db::Connection &conn, ui::TextGrid *grid, long firstYmd, long lastYmd);

QString comingDaysMessage(const QDate &today, const QString &typedDays, int hearings, int diaryItems);

// The typed number of days rounded half to even; nothing for a text that is
// no number or gives no date.
bool parseDays(const QString &typed, const QDate &today, qint64 *days);

// Asks for the number of days and relists both grids; resets the upper
// list's label. Cancel or a text that is no number changes nothing.
void runComingDays(db::Connection &conn, ui::TextGrid *upper, ui::TextGrid *lower, QLabel *upperLabel);

} // namespace reminders
