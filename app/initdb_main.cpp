// Creates an empty database file for a new installation: lawyer-initdb [folder]
#include "common/Mdl.h"
#include "platform/CommandLine.h"
#include "platform/DbError.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    cli::ToolCommandLine cmd(QStringLiteral("为新的安装创建一个空的数据库 lawyer.mdb（已有的不会被覆盖）。"));
    cmd.parser().addPositionalArgument(QStringLiteral("文件夹"), QStringLiteral("数据库所在的文件夹，缺省为程序目录。"),
                                       QStringLiteral("[文件夹]"));
    const QStringList args = cmd.read(app, 0, 1);
    const QString folder = args.isEmpty() ? mdl::ProgramDir() : args.first();
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("lawyer.mdb"));
    // An existing file is left untouched and the tool exits with 1, so running it again never
    // overwrites a database that already holds data.
    if (QFileInfo::exists(path)) {
        err << QStringLiteral("文件 %1 已经存在，没有改动。\n").arg(QDir::toNativeSeparators(path));
        return 1;
    }
    // mkpath also succeeds when the folder already exists. It runs only after the existence check,
    // so a refused run creates no folder.
    if (!QDir().mkpath(folder)) {
        err << QStringLiteral("无法建立文件夹 %1。\n").arg(QDir::toNativeSeparators(folder));
        return 1;
    }
    // Only a db::DbError is caught here: it is reported with its description and exit code 1. Any
    // other exception passes through.
    try {
        schema::createDatabase(path, mdl::DatabasePassword());
    } catch (const db::DbError &e) {
        err << QStringLiteral("无法创建数据库：%1\n").arg(e.description());
        return 1;
    }
    // The table count comes from schema::tableNames(), not from reading back the file just
    // written.
    out << QStringLiteral("已创建数据库 %1（%2 个表）。\n")
               .arg(QDir::toNativeSeparators(path))
               .arg(schema::tableNames().size());
    out << QStringLiteral("初始用户：管理员，口令 3927。\n");
    return 0;
}
