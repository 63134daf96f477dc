#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace schema {

// The twelve tables, in the order they are created.
QStringList tableNames();

// The version of the newest schema, kept in the file's PRAGMA user_version.
// A file made before the first upgrade step is at version 0.
int latestVersion();
int schemaVersion(db::Connection &conn);

// Brings a file made by an earlier version of the program to the newest
// schema, one numbered step after another, each in one transaction. Run at
// every opening; a file already at the newest version is not touched. A step
// that cannot be written (read-only file, lock held too long) is left for the
// next opening and the file is used as it is: returns false then.
bool upgrade(db::Connection &conn);

// Creates every table and index in one transaction, at the given version
// (earlier versions only to make files as an earlier program made them).
void createTables(db::Connection &conn, int version = latestVersion());

// True when the file holds every table the program needs.
bool hasAllTables(db::Connection &conn);
// Refuses (throws db::DbError NotDatabase) a file that lacks a table of the
// program, such as an empty file, which the engine takes for an empty
// database. readEveryPage also reads the whole file and refuses a damaged one
// (Damaged): the check of a file before it is taken over.
void requireProgramDatabase(db::Connection &conn, bool readEveryPage);

// Creates a new keyed database file with the tables and the first staff row
// (管理员 / 3927), so the first login can pass, at the newest version unless
// told otherwise. Refuses an existing file (throws db::DbError) and leaves it untouched.
void createDatabase(const QString &path, const QString &key, int version = latestVersion());

} // namespace schema
