#pragma once
#include <QString>

// Opening the document file of a record (the archive and the regulations) in
// the application the desktop associates with it. Never through a shell or a
// command line.

// The path of a document: the folder and the name with one "/" between them
// (a folder that ends in "/" gives no second one; an empty folder "/name").
QString DocumentPath(const QString &folder, const QString &name);

// Opens folder/name. An empty name says "没有选择被打开的文件"; a file that is
// missing or cannot be read, or that no application of the desktop took, says
// "没有找到文件：" with the path tried, the two lines of advice and what went
// wrong. A program, a script or a launcher is refused with "不能打开文件：" and
// never handed to the desktop; so is a file refused only for its execute bit,
// whose message names the bit and how to take it off. Every message has an OK
// button and the application title. Returns true when an application took the
// file.
bool OpenDocumentFile(const QString &folder, const QString &name);
