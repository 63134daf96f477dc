#pragma once
#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QString>

namespace db { class Connection; struct SqlQuery; }

// The bytes of a file, or "<missing>" when it cannot be read.
QByteArray fileBytes(const QString &path);
// Writes bytes as the whole content of a file; a file that cannot be written fails the test.
void writeBytes(const QString &path, const QByteArray &bytes);

// A small genuine Word 97 file as far as its container goes: an OLE2 compound
// file (version 3, 512-byte sectors) whose directory holds the root and one
// 4 KiB "WordDocument" stream.
QByteArray compoundDocumentBytes();

// Cell address -> text of a workbook's first sheet, read back from its own XML
// (needs the unzip program). haveUnzip() says whether it is there. The
// addresses of the number cells go to *numbers when it is given.
QMap<QString, QString> readSheet(const QString &path, QSet<QString> *numbers = nullptr);
bool haveUnzip();
// The text of a PDF through pdftotext (empty when it fails); args e.g. {"-layout"}.
QString pdfText(const QString &pdf, const QStringList &args = {});
// The engine's plan of a query (EXPLAIN QUERY PLAN), one line per step.
QStringList queryPlan(db::Connection &c, const db::SqlQuery &q);
