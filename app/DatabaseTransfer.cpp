#include "app/DatabaseTransfer.h"
#include "common/Mdl.h"
#include "platform/Connection.h"
#include "platform/Dialogs.h"
#include "schema/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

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

// Why a file that could not be opened for reading cannot be read.
QString readFailure(const QString &path, const QString &systemText)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return QStringLiteral("文件不存在，可能已被移走或删除");
    if (fi.isDir())
        return QStringLiteral("这是一个文件夹");
    const QString cause = systemText == QString::fromLocal8Bit(std::strerror(EACCES))
        ? QStringLiteral("没有读取这个文件的权限")
        : QStringLiteral("文件无法打开");
    return systemText.isEmpty() ? cause : cause + QStringLiteral("（") + systemText + QStringLiteral("）");
}

// Why writing target stopped with bytesLeft still to write.
QString writeFailure(const QString &target, const QFileDevice &out, qint64 bytesLeft)
{
    const QStorageInfo disk(QFileInfo(target).absolutePath());
    const bool full = out.error() == QFileDevice::ResourceError
        || (disk.isValid() && disk.bytesAvailable() < bytesLeft);
    const QString cause = full ? QStringLiteral("磁盘已满") : QStringLiteral("写入出错");
    return QStringLiteral("写入文件 %1 时%2（%3）。").arg(native(target), cause, out.errorString());
}

} // namespace

bool checkReadable(const QString &path, QString *error)
{
    QFile f(path);
    if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly))
        return true;
    if (error)
        *error = QStringLiteral("无法读取文件 %1：%2。").arg(native(path), readFailure(path, f.errorString()));
    return false;
}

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
    QString why;
    if (!checkReadable(source, &why))
        return fail(why);
    if (sameFile(source, target))
        return fail(QStringLiteral("源文件和目标文件是同一个文件 %1。").arg(native(target)));
    if (QFileInfo(target).isDir())
        return fail(QStringLiteral("%1 是一个文件夹。").arg(native(target)));

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取文件 %1：%2。").arg(native(source), readFailure(source, in.errorString())));

    // QSaveFile writes into a temporary file in the target's folder and renames
    // it over the target at commit; without a commit the temporary file goes.
    // Unbuffered, so a write that fails says why at once and not at the commit.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("无法写入文件 %1：%2").arg(native(target), out.errorString()));

    constexpr qint64 ChunkSize = 1 << 20;
    const ChunkWriter &write = chunkWriter();
    qint64 left = in.size();
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return fail(QStringLiteral("读取文件 %1 时出错：%2").arg(native(source), in.errorString()));
        }
        // A disk that fills up first takes part of a chunk without an error;
        // only the write of the rest says what went wrong.
        qint64 done = 0;
        while (done < chunk.size()) {
            const QByteArray rest = done ? chunk.mid(done) : chunk;
            const qint64 n = write ? write(out, rest) : out.write(rest);
            if (n <= 0)
                break;
            done += n;
        }
        if (done != chunk.size()) {
            const QString why = writeFailure(target, out, left - done);
            out.cancelWriting();
            return fail(why);
        }
        left -= chunk.size();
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
// password, holds every table and reads through without damage.
bool isUsableDatabase(const QString &path)
{
    try {
        db::Connection c;
        c.open(path, mdl::DatabasePassword());
        schema::requireProgramDatabase(c, true);
        return true;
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
        QString why;
        if (!transfer::checkReadable(f, &why)) {
            warn(QStringLiteral("文件导入失败！数据库文件没有改动。\n\n") + why);
            return;
        }
        if (!isUsableDatabase(f)) {
            ui::msgBox(QStringLiteral("所选文件不是有效的数据库文件，未导入！"));
            return;
        }
        if (!transfer::replaceFile(f, d, &why)) {
            warn(QStringLiteral("文件导入失败！数据库文件没有改动。\n\n") + why);
            return;
        }
        ui::msgBox(QStringLiteral("文件导入成功！从：\n\n") + QDir::toNativeSeparators(f) + QStringLiteral("\n到\n")
                   + QDir::toNativeSeparators(d));
    });
    mdl::OpenDatabase();
}
