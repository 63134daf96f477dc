/*
 * Opens a record's document file with the desktop's associated application after checking, in
 * turn, that a name was chosen, that the path exists, that it is a regular file and that it is
 * readable. Each failed check shows a message and returns false. desktop::openFile's outcome then
 * separates refused executables, files refused only for their execute bit, and other failures.
 */
#include "common/OpenDocumentFile.h"

#include "platform/DesktopOpen.h"
#include "platform/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

void notFound(const QString &path, const QString &description)
{
    ui::msgBox(QStringLiteral("没有找到文件：") + path + QLatin1Char('\n')
                   + QStringLiteral("可能移动了文件或文件改名。请重新定位文件。\n")
                   + QStringLiteral("如果系统中没有安装Office系统，也无法打开文件。\n") + description,
               ui::Buttons::Ok);
}

} // namespace

QString DocumentPath(const QString &folder, const QString &name)
{
    // Only a trailing slash is checked, so an empty folder gives "/name".
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool OpenDocumentFile(const QString &folder, const QString &name)
{
    if (name.isEmpty()) {
        ui::msgBox(QStringLiteral("没有选择被打开的文件"), ui::Buttons::Ok);
        return false;
    }
    const QString path = DocumentPath(folder, name);
    const QFileInfo file(path);
    // Checked in this order so that the message names the first problem found: missing, then a
    // folder, then unreadable.
    if (!file.exists()) {
        notFound(path, QStringLiteral("文件不存在。"));
        return false;
    }
    if (!file.isFile()) {
        notFound(path, QStringLiteral("这是文件夹，不是文件。"));
        return false;
    }
    if (!file.isReadable()) {
        notFound(path, QStringLiteral("没有读取该文件的权限。"));
        return false;
    }
    // Cleaned: a path that starts with two slashes would name a network host.
    const desktop::OpenResult opened = desktop::openFile(QDir::cleanPath(file.absoluteFilePath()));
    // Refused programs get their own message rather than the not-found advice, since the file does
    // exist.
    if (opened.outcome == desktop::OpenOutcome::Executable) {
        ui::msgBox(QStringLiteral("不能打开文件：") + path + QLatin1Char('\n') + opened.cause
                       + QStringLiteral("\n为了安全，这里只打开文书，不运行程序。"),
                   ui::Buttons::Ok);
        return false;
    }
    if (opened.outcome == desktop::OpenOutcome::ExecuteBit) {
        // The cause says how to open it; it is not called a program.
        ui::msgBox(QStringLiteral("不能打开文件：") + path + QLatin1Char('\n') + opened.cause, ui::Buttons::Ok);
        return false;
    }
    // Any other failure of the desktop reuses the not-found message, with the desktop's cause as
    // its last line.
    if (!opened.ok()) {
        notFound(path, opened.cause);
        return false;
    }
    return true;
}
