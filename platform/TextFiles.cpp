/*
 * Reads and replaces small UTF-8 text files. readAll is the only reader: a missing or unopenable
 * file reads as empty, and a leading UTF-8 BOM is dropped. readFirstLine and readLines split its
 * text and strip a trailing CR from each line. writeText writes through QSaveFile, so the old file
 * is replaced only on commit.
 */
#include "platform/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace textfiles {

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString readAll(const QString &path, bool createIfMissing, Access access = Access::Shared)
{
    QFile f(path);
    if (!f.exists()) {
        // If the create fails nothing is made, and the result is still empty.
        if (createIfMissing && f.open(QIODevice::WriteOnly)) {
            if (access == Access::OwnerOnly)
                f.setPermissions(kOwnerOnly);
            f.close();
        }
        return QString();
    }
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

QString stripCr(QString line)
{
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

} // namespace

QString readFirstLine(const QString &path, bool createIfMissing, Access access)
{
    const QString all = readAll(path, createIfMissing, access);
    // For "pw\r\nx", nl is 3, left gives "pw\r" and stripCr leaves "pw".
    const int nl = all.indexOf(QLatin1Char('\n'));
    return stripCr(nl < 0 ? all : all.left(nl));
}

QStringList readLines(const QString &path, bool createIfMissing)
{
    const QString all = readAll(path, createIfMissing);
    // An empty or missing file gives no lines rather than one empty line.
    if (all.isEmpty())
        return {};
    QStringList lines = all.split(QLatin1Char('\n'));
    // "a\nb\n" splits into "a", "b", "" and yields two lines; only one trailing empty piece is
    // dropped, so "a\n\n" yields "a" and "".
    if (lines.last().isEmpty())
        lines.removeLast();
    for (QString &l : lines)
        l = stripCr(l);
    return lines;
}

bool writeText(const QString &path, const QString &text, Access access)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Set on the new file before it takes the old one's place, so the text is
    // never readable by others, even when the old file was.
    if (access == Access::OwnerOnly && !f.setPermissions(kOwnerOnly)) {
        f.cancelWriting();
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    // A short write cancels, leaving the old file as it was.
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool fileExists(const QString &path)
{
    const QFileInfo fi(path);
    // A directory at the path counts as no file.
    return fi.exists() && fi.isFile();
}

} // namespace textfiles
