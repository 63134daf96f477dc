#pragma once
#include "platform/Connection.h"
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace db {

// One statement prepared once and run many times with new parameters: the
// rows of a scratch table written one by one, or a query asked again for
// each of many ranges, without parsing the SQL again.
class PreparedCommand {
public:
    PreparedCommand(Connection &conn, const QString &sql); // throws DbError
    ~PreparedCommand();
    PreparedCommand(const PreparedCommand &) = delete;
    PreparedCommand &operator=(const PreparedCommand &) = delete;

    // Binds params positionally, runs the statement to its end; returns the rows changed.
    int run(const QVariantList &params);
    // Binds params positionally and hands each result row to row, its values
    // as stored (integer, real, text, blob or Null).
    void read(const QVariantList &params, const std::function<void(const QVariantList &)> &row);
    // The position of a result column in the rows read, by its name as the
    // statement gives it (letter case aside); -1 when it has none such.
    int fieldIndex(const QString &name) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
