/*
 * Writes a shell script named xdg-open into a temporary folder and puts that folder first on PATH,
 * so any lookup of xdg-open by PATH finds the script. The script appends its first argument to
 * opened.log, which opened() reads back. The destructor restores PATH.
 */
#include "tests/support/FakeDesktopOpener.h"

#include <QFile>

FakeDesktopOpener::FakeDesktopOpener(int exitCode, bool keepsRunning, int takesMs)
    : m_oldPath(qgetenv("PATH"))
{
    const QString script = m_dir.filePath(QStringLiteral("xdg-open"));
    QFile f(script);
    if (f.open(QIODevice::WriteOnly)) {
        const QByteArray log = QFile::encodeName(m_dir.filePath(QStringLiteral("opened.log")));
        // Each run appends its first argument as one line, so opened() lists calls in order.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log + "'\n");
        if (takesMs > 0)
            f.write("sleep " + QByteArray::number(takesMs / 1000.0, 'f', 3) + "\n");
        if (keepsRunning)
            f.write("exec sleep 10 >/dev/null 2>&1\n"); // off the test's output, which the runner waits on
        f.write("exit " + QByteArray::number(exitCode) + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(m_dir.path()) + ':' + m_oldPath);
}

FakeDesktopOpener::~FakeDesktopOpener()
{
    qputenv("PATH", m_oldPath);
}

QStringList FakeDesktopOpener::opened() const
{
    QFile f(m_dir.filePath(QStringLiteral("opened.log")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the piece after the final newline. A missing log means nothing was
    // opened, giving an empty list.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
