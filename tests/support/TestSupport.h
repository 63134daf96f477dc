#pragma once
#include <QByteArray>
#include <QString>

// The bytes of a file, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);
// Writes bytes as the whole content of a file; a file that cannot be written fails the test.
void writeBytes(const QString &path, const QByteArray &bytes);
