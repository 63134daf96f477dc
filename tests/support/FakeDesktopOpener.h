#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A stand-in for the desktop's opener (xdg-open) found first on PATH while it
// lives, so the program's real opener runs it as it would the desktop's: it
// notes each file it is given and ends with the exit status set, or keeps
// running as an application started in its place would. It may take takesMs
// before it ends, as a desktop's opener does while it looks for an application.
class FakeDesktopOpener {
public:
    explicit FakeDesktopOpener(int exitCode = 0, bool keepsRunning = false, int takesMs = 0);
    ~FakeDesktopOpener();
    FakeDesktopOpener(const FakeDesktopOpener &) = delete;
    FakeDesktopOpener &operator=(const FakeDesktopOpener &) = delete;

    // The files handed to the opener, in order.
    QStringList opened() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldPath;
};
