#pragma once
#include <QString>

// Opening the document file of a record (the archive and the regulations) in
// the application the desktop associates with it. Never through a shell or a
// command line.

// The path of a document: the folder, one "/" and the name, whatever the folder
// ends with (a root folder gives "//name", an empty folder "/name").
QString DocumentPath(const QString &folder, const QString &name);

// Opens folder/name. An empty name says "没有选择被打开的文件"; a file that is
// missing or cannot be read, or that the desktop refuses, says "没有找到文件："
// with the path tried, the two lines of advice and what went wrong. Every
// message has an OK button and the application title. Returns true when the
// desktop took the file.
bool OpenDocumentFile(const QString &folder, const QString &name);
