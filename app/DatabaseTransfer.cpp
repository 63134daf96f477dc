#include "app/DatabaseTransfer.h"
#include "common/Mdl.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace transfer {

namespace {

ChunkWriter &chunkWriter()
{
    static ChunkWriter w;
    return w;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

void setChunkWriter(ChunkWriter writer)
{
    chunkWriter() = std::move(writer);
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

bool replaceFile(const QString &source, const QString &target, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("找不到文件 %1。").arg(native(source)));
    if (sameFile(source, target))
        return fail(QStringLiteral("源文件和目标文件是同一个文件 %1。").arg(native(target)));
    if (QFileInfo(target).isDir())
        return fail(QStringLiteral("%1 是一个文件夹。").arg(native(target)));

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取文件 %1：%2").arg(native(source), in.errorString()));

    // QSaveFile writes into a temporary file in the target's folder and renames
    // it over the target at commit; without a commit the temporary file goes.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("无法写入文件 %1：%2").arg(native(target), out.errorString()));

    constexpr qint64 ChunkSize = 1 << 20;
    const ChunkWriter &write = chunkWriter();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return fail(QStringLiteral("读取文件 %1 时出错：%2").arg(native(source), in.errorString()));
        }
        const qint64 n = write ? write(out, chunk) : out.write(chunk);
        if (n != chunk.size()) {
            const QString why = out.errorString();
            out.cancelWriting();
            return fail(QStringLiteral("写入文件 %1 时出错（磁盘可能已满）：%2").arg(native(target), why));
        }
    }
    if (!out.commit())
        return fail(QStringLiteral("无法写入文件 %1：%2").arg(native(target), out.errorString()));
    return true;
}

} // namespace transfer

namespace {

const QString &filter()
{
    static const QString f = QStringLiteral("数据库文件(*.mdb)");
    return f;
}

// The file name the dialog holds: preset by the backup, then whatever was
// chosen in either command, so the import starts from the backup's name.
QString &dialogFileName()
{
    static QString name;
    return name;
}

void warn(const QString &text)
{
    ui::msgBox(text, ui::Buttons::Ok, QString(), ui::Icon::Warning);
}

// A file may replace the database only when it opens with the database
// password, reads through without damage and holds every table.
bool isUsableDatabase(const QString &path)
{
    try {
        db::Connection c;
        c.open(path, mdl::DatabasePassword());
        if (c.scalar(db::SqlQuery("PRAGMA quick_check")).toString() != QLatin1String("ok"))
            return false;
        return schema::hasAllTables(c);
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace

void BackupDatabase(QWidget *parent)
{
    Q_UNUSED(parent);
    const QString d = mdl::DatabasePath();
    ui::runGuarded([&] {
        // Copy a closed, consistent file.
        mdl::DbConn().close();

        QString &name = dialogFileName();
        const QString lastDir = QFileInfo(name).isAbsolute() ? QFileInfo(name).absolutePath() : QString();
        name = QStringLiteral("lawyer.mdb");
        const QString f = ui::dialogs().saveFileName(QStringLiteral("保存文件: ") + QDir::toNativeSeparators(d),
                                                     filter(), name, lastDir, true);
        if (f.isEmpty())
            return;
        name = f;

        // A missing database is reported by the reopening below.
        if (!QFileInfo(d).isFile())
            return;
        if (transfer::sameFile(d, f)) {
            warn(QStringLiteral("所选文件就是数据库文件本身，未导出！"));
            return;
        }
        QString why;
        if (!transfer::replaceFile(d, f, &why)) {
            warn(QStringLiteral("文件导出失败！\n\n") + why);
            return;
        }
        ui::msgBox(QStringLiteral("文件导出成功！从：\n\n") + QDir::toNativeSeparators(d) + QStringLiteral("\n到\n")
                   + QDir::toNativeSeparators(f));
    });
    mdl::OpenDatabase();
}

void ImportDatabase(QWidget *parent)
{
    Q_UNUSED(parent);
    const QString d = mdl::DatabasePath();
    ui::runGuarded([&] {
        // Closing a connection that never opened is harmless, so an import can
        // also repair a program whose database failed to open or is missing.
        mdl::DbConn().close();

        QString &name = dialogFileName();
        const QString f = ui::dialogs().saveFileName(QStringLiteral("数据库文件导入"), filter(), name, QString(), false);
        if (f.isEmpty())
            return;
        name = f;

        if (transfer::sameFile(d, f)) {
            warn(QStringLiteral("所选文件就是数据库文件本身，未导入！"));
            return;
        }
        if (!isUsableDatabase(f)) {
            ui::msgBox(QStringLiteral("所选文件不是有效的数据库文件，未导入！"));
            return;
        }
        QString why;
        if (!transfer::replaceFile(f, d, &why)) {
            warn(QStringLiteral("文件导入失败！数据库文件没有改动。\n\n") + why);
            return;
        }
        ui::msgBox(QStringLiteral("文件导入成功！从：\n\n") + QDir::toNativeSeparators(f) + QStringLiteral("\n到\n")
                   + QDir::toNativeSeparators(d));
    });
    mdl::OpenDatabase();
}
