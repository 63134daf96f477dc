#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;
class QWidget;

// "数据备份（导出）": copies the closed database file to a file the user chooses.
void BackupDatabase(QWidget *parent);
// "数据导入": replaces the database file (or puts it in place when it is missing)
// by a file the user chooses, but only once that file has opened with the
// database password and holds every table.
// Both commands reopen the shared connection at the end, whatever happened.
void ImportDatabase(QWidget *parent);

namespace transfer {

// True when both paths name the same existing file (after resolving links).
bool sameFile(const QString &a, const QString &b);

// True when path is a file that can be opened for reading; otherwise false
// with "无法读取文件 …：" and the reason in *error.
bool checkReadable(const QString &path, QString *error);

// Copies source over target through a temporary file beside target that is
// renamed over it only when every byte is written, so a failure leaves target
// as it was and no temporary file behind. Refuses to copy a file onto itself.
// On failure returns false with the reason in *error.
bool replaceFile(const QString &source, const QString &target, QString *error);

// Writes one chunk of the copy; returns the bytes written or -1. Tests replace
// it to provoke a write that fails half-way (a full disk). Empty = the default.
using ChunkWriter = std::function<qint64(QIODevice &out, const QByteArray &chunk)>;
void setChunkWriter(ChunkWriter writer);

} // namespace transfer
