#pragma once
#include <QString>
#include <QTemporaryDir>

// Faults of the machine, made real for a test: files the user may not write
// or read, and a disk that fills up.

// While it lives, the calling thread obeys file permissions even when the
// tests run as root (which would otherwise read and write any file): the
// capabilities that override them are dropped and given back at the end.
// As an ordinary user it changes nothing.
class ObeyFilePermissions {
public:
    ObeyFilePermissions();
    ~ObeyFilePermissions();
    ObeyFilePermissions(const ObeyFilePermissions &) = delete;
    ObeyFilePermissions &operator=(const ObeyFilePermissions &) = delete;

private:
    bool m_dropped = false;
    unsigned m_saved[2] = {0, 0};
};

// A small file system of its own (a memory disk of kilobytes KB) mounted
// in a temporary folder, unmounted at the end. Mounting needs the rights of
// the administrator: isValid() is false where they are missing, and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isValid() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
