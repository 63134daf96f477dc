#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

namespace mdl {

namespace {

std::unique_ptr<db::Connection> &connSlot()
{
    static std::unique_ptr<db::Connection> c;
    return c;
}

QString &userName()
{
    static QString name;
    return name;
}

} // namespace

db::Connection &DbConn()
{
    auto &c = connSlot();
    if (!c)
        c = std::make_unique<db::Connection>();
    return *c;
}

bool hasDbConn()
{
    return connSlot() != nullptr;
}

db::Connection &NewDbConn()
{
    auto &c = connSlot();
    c.reset(); // the old one closes before the new one opens the same file
    c = std::make_unique<db::Connection>();
    return *c;
}

void ReleaseDbConn()
{
    connSlot().reset();
}

QString CurrentUserName()
{
    return userName();
}

void setCurrentUserName(const QString &name)
{
    userName() = name;
}

QString ProgramDir()
{
    const QString home = qEnvironmentVariable("LAWYER_HOME");
    QString dir = home.isEmpty() ? QCoreApplication::applicationDirPath() : home;
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return dir;
}

QString DatabasePath()
{
    return QDir(ProgramDir()).filePath(QStringLiteral("lawyer.mdb"));
}

QString DatabasePassword()
{
    return QStringLiteral("vantu");
}

bool OpenDatabase()
{
    db::Connection &c = NewDbConn();
    try {
        c.open(DatabasePath(), DatabasePassword());
        // An empty file opens as an empty database: refused like a wrong key,
        // before anything can write into it.
        schema::requireProgramDatabase(c, false);
        // A file made by an earlier version gets the newest schema once; one
        // that cannot be written is used as it is.
        schema::upgrade(c);
        return true;
    } catch (const db::DbError &e) {
        c.close();
        ui::msgBox(e.description() + QStringLiteral("  无法打开数据库！"));
        return false;
    }
}

long DateToYmd(const QDate &date)
{
    if (!date.isValid())
        return DateToYmd(QString()); // the message of a text that is no date
    return long(date.year()) * 10000 + date.month() * 100 + date.day();
}

long DateToYmd(const QString &text)
{
    const std::optional<QDate> d = dates::parseDate(text);
    if (!d) {
        ui::msgBox(QStringLiteral("输入日期类型有错。请重新输入!"));
        return 0;
    }
    return long(d->year()) * 10000 + d->month() * 100 + d->day();
}

} // namespace mdl
