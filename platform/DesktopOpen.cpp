#include "platform/DesktopOpen.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <QtEndian>
#include <algorithm>
#include <iterator>

namespace desktop {

namespace {

OpenHook &hook()
{
    static OpenHook h;
    return h;
}

// Kinds of file that a desktop runs, or may run, instead of showing them.
// Scripts of every language inherit application/x-executable.
const char *const kRunnableKinds[] = {
    "application/x-executable",   "application/x-sharedlib",          "application/x-desktop",
    "application/x-ms-dos-executable", "application/x-msdownload",     "application/vnd.microsoft.portable-executable",
    "application/x-msi",          "application/x-ms-shortcut",        "application/x-java-archive",
    "application/vnd.appimage",   "application/x-iso9660-appimage",
};

bool isRunnableKind(const QMimeType &type)
{
    return std::any_of(std::begin(kRunnableKinds), std::end(kRunnableKinds),
                       [&](const char *kind) { return type.inherits(QLatin1String(kind)); });
}

// What a file's own first bytes tell, without the system's MIME database,
// which may be out of reach (another XDG_DATA_DIRS) or lack a kind.
constexpr qint64 kHeadBytes = 4096;

QByteArray firstBytes(const QFileInfo &file)
{
    if (!file.isFile()) // a pipe would block the read
        return {};
    QFile f(file.filePath());
    return f.open(QIODevice::ReadOnly) ? f.read(kHeadBytes) : QByteArray();
}

bool startsLikeProgram(const QByteArray &head)
{
    static const QByteArrayView kMagics[] = {
        QByteArrayView("\x7f" "ELF", 4),
        QByteArrayView("MZ", 2),                // DOS and Windows (PE)
        QByteArrayView("#!", 2),                // a script for its interpreter
        QByteArrayView("\xfe\xed\xfa\xce", 4), // Mach-O, 32 bit, either byte order
        QByteArrayView("\xce\xfa\xed\xfe", 4),
        QByteArrayView("\xfe\xed\xfa\xcf", 4), // Mach-O, 64 bit
        QByteArrayView("\xcf\xfa\xed\xfe", 4),
        QByteArrayView("\xca\xfe\xba\xbe", 4), // Mach-O universal (and Java classes)
        QByteArrayView("\xbe\xba\xfe\xca", 4),
    };
    return std::any_of(std::begin(kMagics), std::end(kMagics), [&](QByteArrayView m) { return head.startsWith(m); });
}

// A launcher's first group, after any blank and comment lines.
bool isLauncher(const QByteArray &head)
{
    const QByteArray bom("\xef\xbb\xbf");
    for (const QByteArray &raw : head.mid(head.startsWith(bom) ? bom.size() : 0).split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        return line == "[Desktop Entry]" || line == "[KDE Desktop Entry]";
    }
    return false;
}

constexpr QByteArrayView kCompoundMagic("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8);

// An OLE2 compound file (Word 97 to 2003 and the other Office documents of
// that age): its magic and the fixed fields of a genuine header, so that the
// eight magic bytes followed by a line of commands are not taken for one.
bool isCompoundDocument(const QByteArray &head, qint64 size)
{
    if (head.size() < 512 || !head.startsWith(kCompoundMagic))
        return false;
    const auto u16 = [&head](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    const auto u32 = [&head](int at) { return qFromLittleEndian<quint32>(head.constData() + at); };
    const bool zeroClassId = head.mid(8, 16).count('\0') == 16;
    const bool zeroReserved = head.mid(34, 6).count('\0') == 6;
    const quint16 major = u16(26), sectorShift = u16(30);
    const bool version3 = major == 3 && sectorShift == 9;
    const bool version4 = major == 4 && sectorShift == 12;
    if (!zeroClassId || !zeroReserved || !(version3 || version4) || u16(28) != 0xfffe || u16(32) != 6
        || (version3 && u32(40) != 0) || u32(44) == 0 || u32(56) != 4096)
        return false;
    // The directory's first sector lies within the file, after the header sector.
    const quint32 directory = u32(48);
    const qint64 sector = qint64(1) << sectorShift;
    return directory < 0xfffffffaU && (qint64(directory) + 2) * sector <= size;
}

// A known kind of document that is not text. A shell runs text line by line
// whatever its first line says ("<!DOCTYPE html> /dev/null" is a command like
// any other), so text of every kind is a script once it carries the execute
// bit. An invalid type (no database), no content or no known kind is no
// document either: what cannot be told is not handed on.
bool isDocumentKind(const QMimeType &type)
{
    return type.isValid() && !type.isDefault() && type.name() != QLatin1String("application/x-zerosize")
        && !type.inherits(QStringLiteral("text/plain"));
}

QString noApplication() { return QStringLiteral("系统没有能打开该文件的应用程序。"); }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// xdg-open returns at once where the desktop hands the file on (gio, kde-open);
// without a desktop environment it runs the application itself and returns when
// that ends. A failure comes within a second or so.
constexpr int kOpenerWaitMs = 3000;

// Drops the user's input to the program's windows while it lives; paint,
// timers and the child's signals go on. Excluding user input from the wait's
// loop would only hold it back: a click made meanwhile would act afterwards and
// start the opener again. Presses and releases go together, so no button is
// left pressed. A word an input method commits is typed text too, though it
// comes as an event of its own, not as keys.
class InputDropper : public QObject {
public:
    InputDropper() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputDropper() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    // Whatever receives them: a shortcut goes to its action or QShortcut, not to a window.
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        case QEvent::Close:
            // The window's close box: the window would go while its own click waits here.
            if (!e->spontaneous())
                return false;
            e->ignore();
            return true;
        default:
            return false;
        }
    }
};

OpenResult runOpener(const QString &path)
{
    const QString opener = QStringLiteral("xdg-open");
    auto *p = new QProcess;
    p->setProgram(opener);
    p->setArguments({path});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    bool done = false;
    QEventLoop loop;
    QObject::connect(p, &QProcess::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject::connect(p, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            done = true;
            loop.quit();
        }
    });
    p->start();
    {
        const ui::WaitCursor wait;
        if (!done) {
            if (QCoreApplication::instance()) {
                QTimer::singleShot(kOpenerWaitMs, &loop, &QEventLoop::quit);
                // Painted but deaf: a second click cannot start a second opener meanwhile.
                const InputDropper deaf;
                loop.exec();
                // Input the window system had queued by the end of the wait was made during it.
                QCoreApplication::processEvents();
            } else {
                p->waitForFinished(kOpenerWaitMs);
            }
        }
    }
    QObject::disconnect(p, nullptr, &loop, nullptr);
    if (p->state() != QProcess::NotRunning) {
        // The application runs under the opener: leave both running.
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        return {};
    }
    OpenResult r;
    r.outcome = OpenOutcome::Failed;
    if (p->error() == QProcess::FailedToStart) {
        r.cause = QStringLiteral("无法运行 %1：%2").arg(opener, p->errorString());
    } else if (p->exitStatus() == QProcess::CrashExit) {
        r.cause = QStringLiteral("%1 异常结束。").arg(opener);
    } else {
        switch (p->exitCode()) {
        case 0:
            r = OpenResult();
            break;
        case 2:
            r.cause = QStringLiteral("文件不存在（%1 退出码 2）。").arg(opener);
            break;
        case 3: // no method available for opening the file
            r.outcome = OpenOutcome::NoApplication;
            r.cause = QStringLiteral("系统没有能打开该文件的应用程序（%1 退出码 3）。").arg(opener);
            break;
        case 4: // the desktop's own opener failed, with no application as the usual reason
            r.outcome = OpenOutcome::NoApplication;
            r.cause = QStringLiteral("系统没有能打开该文件的应用程序，或应用程序无法启动（%1 退出码 4）。").arg(opener);
            break;
        default:
            r.cause = QStringLiteral("打开文件失败（%1 退出码 %2）。").arg(opener).arg(p->exitCode());
            break;
        }
    }
    delete p;
    return r;
}
#else
OpenResult runOpener(const QString &path)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return {};
    return {OpenOutcome::NoApplication, noApplication()};
}
#endif

} // namespace

Runnable runnable(const QString &path)
{
    const QFileInfo file(path);
    const QByteArray head = firstBytes(file);
    // Told by the file itself first: the MIME database may be out of reach.
    if (startsLikeProgram(head) || isLauncher(head))
        return Runnable::Program;
    const QMimeDatabase mimes;
    // A script renamed to "x.doc" is still a script: the name and the content count apart.
    if (isRunnableKind(mimes.mimeTypeForFile(file, QMimeDatabase::MatchExtension))
        || isRunnableKind(mimes.mimeTypeForFile(file, QMimeDatabase::MatchContent)))
        return Runnable::Program;
    // A document copied from a stick or kept on a share often carries the
    // execute bit, and so does a script without "#!" that a shell runs all the
    // same: with the bit set only the content counts, never the name, and only
    // a known kind of document that is not text is handed on.
    if (file.isFile() && file.isExecutable()) {
        // The database would know a compound file by its magic alone.
        const bool document = head.startsWith(kCompoundMagic)
            ? isCompoundDocument(head, file.size())
            : isDocumentKind(mimes.mimeTypeForFile(file, QMimeDatabase::MatchContent));
        return document ? Runnable::No : Runnable::ExecuteBit;
    }
    return Runnable::No;
}

OpenResult openFile(const QString &path)
{
    switch (runnable(path)) {
    case Runnable::Program:
        return {OpenOutcome::Executable, QStringLiteral("这是程序、脚本或桌面启动文件，不是文书。")};
    case Runnable::ExecuteBit:
        // Often a real document on a share that gives every file the bit: say how to open it.
        return {OpenOutcome::ExecuteBit,
                QStringLiteral("这个文件带有可执行权限，可能被当作脚本运行，为了安全，这里不打开它。\n"
                               "去掉它的可执行权限（例如用 chmod -x，或在文件的属性中）后即可打开。")};
    case Runnable::No:
        break;
    }
    if (hook()) {
        if (hook()(path))
            return {};
        return {OpenOutcome::NoApplication, noApplication()};
    }
    return runOpener(path);
}

void setOpenHook(OpenHook h) { hook() = std::move(h); }

} // namespace desktop
