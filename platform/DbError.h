#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// The one exception type of the data layer: our number and a description in
// Chinese that names the cause, followed by the engine's own text, if any, for
// the technician.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    int number() const { return m_number; }
    QString description() const { return m_description; }

    enum Code {
        NotOpen = 1001,        // recordset or connection not open
        NoCurrentRecord = 1002,
        TypeMismatch = 1004,   // text that does not convert to the column's type
        BadField = 1005,       // no such field
        BadBookmark = 1006,
        NotDatabase = 1008,    // wrong key, a foreign file, or a file without the program's tables
        FileMissing = 1009,
        FileReadOnly = 1010,   // the file or its folder may not be written
        FileLocked = 1011,     // another program holds the file
        DiskFull = 1012,
        Damaged = 1013,
        ValueTooLong = 1014,
        WrongValue = 1015,     // a value the table's rules refuse (a required field empty, a duplicate)
        IsFolder = 1016,       // the path names a folder
        CannotOpen = 1017,     // no permission to read, or the file cannot be made
        IoError = 1018,        // reading or writing the file failed
        CommandFailed = 1019,  // any other failure of a command
        FileIncomplete = 1020, // a small settings file ends before a line it must hold
    };

private:
    int m_number;
    QString m_description;
};

} // namespace db
