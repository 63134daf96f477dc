#pragma once
#include "platform/DbError.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

struct ConnectionState;

// The writes of a recordset: one row of one table at a time, the row found by
// the value of its key column (the table's key, or rowid). Table and column
// names come from the program; values are always bound. Throws DbError.
class RowWriter {
public:
    RowWriter(std::shared_ptr<ConnectionState> conn, const QString &table, const QString &key);

    // False once the connection is closed: the rows stay readable, writes are refused.
    bool connected() const;
    const QString &key() const { return m_key; }

    // Inserts the values into the columns (none: the defaults) and returns the new rowid.
    qint64 insert(const QStringList &columns, const QVariantList &values);
    // Writes the values over the row whose key is key; a row no longer there throws NoCurrentRecord.
    void update(const QVariant &key, const QStringList &columns, const QVariantList &values);
    void remove(const QVariant &key);
    // The stored values of columns, then of the key, of the row whose column
    // where holds value (as the engine stores them); empty when there is none.
    std::vector<QVariant> read(const QStringList &columns, const QString &where, const QVariant &value) const;

private:
    std::shared_ptr<ConnectionState> m_conn;
    QString m_table;
    QString m_key;
};

} // namespace db
