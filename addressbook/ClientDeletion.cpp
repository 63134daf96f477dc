/*
 * Deletes one client's rows from six tables inside one transaction, which is committed only after
 * all six statements have run.
 */
#include "addressbook/ClientDeletion.h"
#include "platform/Connection.h"

namespace addressbook {

void DeleteClientCascade(db::Connection &conn, qint64 clientId)
{
    // Each statement binds the client's key as its one parameter, though the column holding it is
    // named differently per table.
    static const char *const statements[] = {
        "DELETE FROM 客户通讯录 WHERE 客户名称ID = ?",
        "DELETE FROM 客户联系人 WHERE 客户名称ID = ?",
        "DELETE FROM 常年法律顾问 WHERE 当事人ID = ?",
        "DELETE FROM 受理案件 WHERE 委托人ID = ?",
        "DELETE FROM 公务记事 WHERE 当事人ID = ?",
        "DELETE FROM 法律文书 WHERE 客户名称ID = ?",
    };
    db::Transaction transaction(conn);
    for (const char *sql : statements)
        conn.execute(db::SqlQuery(QString::fromUtf8(sql), {clientId}));
    transaction.commit();
}

} // namespace addressbook
