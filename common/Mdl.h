#pragma once
#include <QDate>
#include "platform/Connection.h"
#include <QString>

// Shared state and operations of the whole program: the database connection
// every window works over, the logged-in user, and the date numbers.
namespace mdl {

// The shared connection. DbConn() gives the current object, creating an
// unopened one when there is none, so a use before login fails with an error
// instead of a crash.
db::Connection &DbConn();
bool hasDbConn();
// Replaces the shared connection by a new, unopened one; the old one is closed.
db::Connection &NewDbConn();
// Drops the shared connection (closing it).
void ReleaseDbConn();

// The 姓名 of the logged-in staff member; empty until a login passes.
QString CurrentUserName();
void setCurrentUserName(const QString &name);

// LAWYER_HOME when set, else the program file's folder.
QString ProgramDir();
QString DatabasePath(); // ProgramDir()/lawyer.mdb
QString DatabasePassword();

// Opens ProgramDir()/lawyer.mdb into a new shared connection. On failure shows
// the reason followed by "  无法打开数据库！" and returns false; never creates
// the file, and refuses a file that lacks a table of the program.
bool OpenDatabase();

// "2005-5-28" -> 20050528. A text that is no date shows "输入日期类型有错。请重新输入!" and gives 0.
long DateToYmd(const QString &text);
// The same date number of a date the program already holds (today, today + n).
long DateToYmd(const QDate &date);

} // namespace mdl
