/*
 * Gives each test its own program directory and database. The constructor saves the caller's
 * LAWYER_HOME and points it at a temporary folder. It then creates lawyer.mdb there and, when
 * asked, opens it as the shared connection. The destructor releases that connection and puts the
 * variable back. Every seeding helper goes through insertRow, which builds one parameterised
 * INSERT from a column map on the shared connection and returns the new rowid.
 */
#include "tests/support/DbFixture.h"
#include "common/Mdl.h"
#include "schema/Schema.h"

#include <QDir>

DbFixture::DbFixture(bool openShared)
{
    // Both presence and value are kept, because an unset variable and one set to an empty value
    // are restored differently.
    m_hadHome = qEnvironmentVariableIsSet("LAWYER_HOME");
    m_oldHome = qgetenv("LAWYER_HOME");
    // Without a temporary folder, LAWYER_HOME stays as it was and m_ok stays false, so isValid()
    // reports the failure.
    if (!m_dir.isValid())
        return;
    // Set before the database is made, so any code of the program that reads LAWYER_HOME during
    // the test finds this folder.
    qputenv("LAWYER_HOME", QFile::encodeName(m_dir.path()));
    schema::createDatabase(dbPath(), mdl::DatabasePassword());
    if (openShared)
        mdl::NewDbConn().open(dbPath(), mdl::DatabasePassword());
    m_ok = true;
}

DbFixture::~DbFixture()
{
    // Released even when the constructor was told not to open it.
    mdl::ReleaseDbConn();
    if (m_hadHome)
        qputenv("LAWYER_HOME", m_oldHome);
    else
        qunsetenv("LAWYER_HOME");
}

QString DbFixture::dbPath() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("lawyer.mdb"));
}

db::Connection &DbFixture::conn()
{
    return mdl::DbConn();
}

qint64 DbFixture::insertRow(const QString &table, const QVariantMap &values)
{
    QStringList cols;
    QStringList marks;
    QVariantList params;
    // QVariantMap iterates in key order, so each column stays paired with its parameter. For
    // example, {"b":2, "a":1} gives ("a", "b") VALUES (?, ?) with 1, 2.
    for (auto it = values.begin(); it != values.end(); ++it) {
        cols << QLatin1Char('"') + it.key() + QLatin1Char('"');
        marks << QStringLiteral("?");
        params << it.value();
    }
    // An empty map would give "()", which SQLite rejects, so DEFAULT VALUES inserts a row of
    // column defaults instead.
    const QString sql = cols.isEmpty()
        ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table)
        : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, cols.join(QLatin1String(", ")),
                                                                   marks.join(QLatin1String(", ")));
    conn().execute(db::SqlQuery(sql, params));
    return conn().lastInsertRowId();
}

qint64 DbFixture::insertClient(const QString &name, const QVariantMap &more)
{
    QVariantMap v = more;
    // insert() replaces a same-named key from more, so the name argument always wins. The case and
    // staff helpers work the same way.
    v.insert(QStringLiteral("客户名称"), name);
    return insertRow(QStringLiteral("客户通讯录"), v);
}

qint64 DbFixture::insertCase(qint64 clientId, const QString &title, const QVariantMap &more)
{
    QVariantMap v = more;
    v.insert(QStringLiteral("委托人ID"), clientId);
    v.insert(QStringLiteral("案由"), title);
    return insertRow(QStringLiteral("受理案件"), v);
}

qint64 DbFixture::insertStaff(const QString &name, const QVariant &password, const QVariantMap &more)
{
    QVariantMap v = more;
    v.insert(QStringLiteral("姓名"), name);
    v.insert(QStringLiteral("口令"), password);
    return insertRow(QStringLiteral("事务所名录"), v);
}
