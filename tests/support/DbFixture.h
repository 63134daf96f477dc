#pragma once
#include "platform/Connection.h"
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

// A fresh program directory for one test: a temporary folder named by
// LAWYER_HOME, holding a new lawyer.mdb (all tables plus the 管理员 row),
// opened as the shared connection mdl::DbConn().
class DbFixture {
public:
    explicit DbFixture(bool openShared = true);
    ~DbFixture(); // releases the shared connection and restores LAWYER_HOME
    DbFixture(const DbFixture &) = delete;
    DbFixture &operator=(const DbFixture &) = delete;

    bool isValid() const { return m_ok; }
    QString dir() const { return m_dir.path(); }
    QString dbPath() const;
    db::Connection &conn(); // the shared connection

    // Inserts one row with the given columns and returns its rowid (the identity key).
    qint64 insertRow(const QString &table, const QVariantMap &values);
    qint64 insertClient(const QString &name, const QVariantMap &more = {});
    qint64 insertCase(qint64 clientId, const QString &title, const QVariantMap &more = {});
    qint64 insertStaff(const QString &name, const QVariant &password, const QVariantMap &more = {});

private:
    QTemporaryDir m_dir;
    QByteArray m_oldHome;
    bool m_hadHome = false;
    bool m_ok = false;
};
