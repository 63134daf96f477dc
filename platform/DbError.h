#pragma once
#include <QString>
#include <stdexcept>

namespace db {

// The one exception type of the data layer: a number and a description.
// Numbers below 1000 are the engine's result codes; ours start at 1000.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    int number() const { return m_number; }
    QString description() const { return m_description; }

    enum Code {
        NotOpen = 1001,        // recordset or connection not open
        NoCurrentRecord = 1002,
        ReadOnly = 1003,       // recordset over a join / expression / closed connection
        TypeMismatch = 1004,   // text that does not convert to the column's type
        BadField = 1005,       // no such field
        BadBookmark = 1006,
        EditPending = 1007,    // a move while AddNew/edit is pending
        NotDatabase = 1008,    // wrong key or foreign file
        FileMissing = 1009,
        FileIncomplete = 1020, // a small settings file ends before a line it must hold
    };

private:
    int m_number;
    QString m_description;
};

} // namespace db
