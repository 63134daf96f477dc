#pragma once
#include <QString>
#include <QStringList>

// The small settings files: UTF-8 without BOM. Readers accept CR LF or LF and
// skip a BOM; a missing file reads as empty (and is created when asked).
namespace textfiles {

// Who may read a file the program creates or replaces: everyone the folder
// lets in, or its owner alone (a remembered password).
enum class Access { Shared, OwnerOnly };

QString readFirstLine(const QString &path, bool createIfMissing, Access access = Access::Shared);
// Lines without their ends; a final line end does not start another line.
QStringList readLines(const QString &path, bool createIfMissing);
// Replaces the file with exactly text (no line end added); false on failure.
bool writeText(const QString &path, const QString &text, Access access = Access::Shared);
bool fileExists(const QString &path);

} // namespace textfiles
