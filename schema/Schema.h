#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace schema {

// The twelve tables, in the order they are created.
QStringList tableNames();

// Creates every table and index in one transaction.
void createTables(db::Connection &conn);

// True when the file holds every table the program needs.
bool hasAllTables(db::Connection &conn);
// Refuses (throws db::DbError NotDatabase) a file that lacks a table of the
// program, such as an empty file, which the engine takes for an empty
// database. readEveryPage also reads the whole file and refuses a damaged one
// (Damaged): the check of a file before it is taken over.
void requireProgramDatabase(db::Connection &conn, bool readEveryPage);

// Creates a new keyed database file with the tables and the first staff row
// (管理员 / 3927), so the first login can pass. Refuses an existing file
// (throws db::DbError) and leaves it untouched.
void createDatabase(const QString &path, const QString &key);

} // namespace schema
