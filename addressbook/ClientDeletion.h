#pragma once
#include <QtGlobal>

namespace db { class Connection; }

namespace addressbook {

// Deletes a client with everything that holds its key: the client row first,
// then its contact persons, retainer contracts, cases, diary items and archived
// documents. All in one transaction: when one statement fails nothing is
// deleted and the db::DbError is rethrown.
void DeleteClientCascade(db::Connection &conn, qint64 clientId);

} // namespace addressbook
