/*
 * Builds and reads back files for tests: plain byte reads and writes, an in-memory compound
 * document holding one Word stream, and readers for what other programs produced. readSheet runs
 * unzip twice, first for the shared-string table and then for the first sheet, so that cells of
 * type s can be resolved by index. pdfText runs pdftotext, and queryPlan asks the connection how
 * it would run a query.
 */
#include "tests/support/TestSupport.h"
#include "platform/Recordset.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // A marker instead of an empty array keeps a missing file apart from an empty one in a
    // comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY2 and QCOMPARE return from this helper on failure; the test function that called it
    // carries on unless it checks for the failure.
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray compoundDocumentBytes()
{
    constexpr int kSector = 512;
    constexpr quint32 kFree = 0xffffffffU, kEndOfChain = 0xfffffffeU, kFatSector = 0xfffffffdU;
    constexpr quint32 kNoStream = 0xffffffffU;
    // Sector 0 the allocation table, sector 1 the directory, 2 to 9 the stream.
    constexpr quint32 kStreamStart = 2, kStreamSectors = 8;
    // Sector n lies at byte (n + 1) * 512 behind the 512-byte header, so 11 sectors' worth hold
    // the header, allocation table, directory and the 8 stream sectors: 5632 bytes.
    QByteArray file(kSector * int(2 + kStreamSectors + 1), '\0');
    auto put16 = [&file](int at, quint16 v) { qToLittleEndian(v, file.data() + at); };
    auto put32 = [&file](int at, quint32 v) { qToLittleEndian(v, file.data() + at); };
    file.replace(0, 8, QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8));
    put16(24, 0x003e); // minor version
    put16(26, 0x0003); // major version
    put16(28, 0xfffe); // byte order
    put16(30, 9);      // 512-byte sectors
    put16(32, 6);      // 64-byte mini sectors
    put32(44, 1);      // allocation-table sectors
    put32(48, 1);      // first directory sector
    put32(56, 4096);   // mini stream cutoff
    put32(60, kEndOfChain);
    put32(68, kEndOfChain);
    // The header lists up to 109 allocation-table sectors from byte 76, filling it to byte 512
    // exactly (76 + 4 * 109); only the first is used.
    put32(76, 0); // the allocation table's place
    for (int i = 1; i < 109; ++i)
        put32(76 + 4 * i, kFree);
    const int fat = kSector;
    for (int i = 0; i < kSector / 4; ++i)
        put32(fat + 4 * i, kFree);
    put32(fat, kFatSector);
    put32(fat + 4, kEndOfChain);
    // Chains sectors 2 to 9 in order, each pointing at the next, with sector 9 ending the chain.
    for (quint32 s = kStreamStart; s < kStreamStart + kStreamSectors; ++s)
        put32(fat + 4 * int(s), s + 1 < kStreamStart + kStreamSectors ? s + 1 : kEndOfChain);
    const int dir = 2 * kSector;
    auto entry = [&](int index, const QString &name, quint8 type, quint32 child, quint32 start, quint32 size) {
        const int at = dir + 128 * index;
        for (int i = 0; i < name.size(); ++i)
            put16(at + 2 * i, name.at(i).unicode());
        // Name length in bytes including the terminating character: the 12 characters of
        // WordDocument give 26.
        put16(at + 64, quint16(2 * (name.size() + 1)));
        file[at + 66] = char(type);
        file[at + 67] = 1; // black
        put32(at + 68, kNoStream);
        put32(at + 72, kNoStream);
        put32(at + 76, child);
        put32(at + 116, start);
        put32(at + 120, size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    // The stream's 4096 bytes equal the cutoff set above, so it is not below it and lives in
    // regular sectors.
    entry(1, QStringLiteral("WordDocument"), 2, kNoStream, kStreamStart, kStreamSectors * kSector);
    // Entries 2 and 3 fill the rest of the directory sector (four 128-byte entries make 512 bytes)
    // and get their three links set to none.
    for (int index = 2; index < 4; ++index)
        for (int at : {68, 72, 76})
            put32(dir + 128 * index + at, kNoStream);
    // The stream opens with a Word 97 file information block's identifier and version.
    const int stream = int(kStreamStart + 1) * kSector;
    put16(stream, 0xa5ec);
    put16(stream + 2, 0x00c1);
    return file;
}

QMap<QString, QString> readSheet(const QString &path, QSet<QString> *numbers)
{
    // unzip -p prints the member to standard output; a missing member or archive gives empty
    // output, which yields no elements and so no cells.
    auto unzip = [&](const char *member) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QString::fromLatin1(member)});
        p.waitForFinished(60000);
        return p.readAllStandardOutput();
    };
    QStringList shared;
    QXmlStreamReader s(unzip("xl/sharedStrings.xml"));
    QString cur;
    bool inSi = false;
    while (!s.atEnd()) {
        s.readNext();
        if (s.isStartElement() && s.name() == u"si") {
            inSi = true;
            cur.clear();
        } else if (s.isStartElement() && s.name() == u"t" && inSi) {
            // All t runs within one si are joined, so a string split into formatted runs comes
            // back whole; its index is its place in the list.
            cur += s.readElementText();
        } else if (s.isEndElement() && s.name() == u"si") {
            shared << cur;
            inSi = false;
        }
    }
    QMap<QString, QString> cells;
    QXmlStreamReader x(unzip("xl/worksheets/sheet1.xml"));
    QString ref, type;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            type = x.attributes().value(QStringLiteral("t")).toString();
        } else if (x.isStartElement() && x.name() == u"t" && type == u"inlineStr") {
            cells.insert(ref, x.readElementText());
        } else if (x.isStartElement() && x.name() == u"v") {
            const QString v = x.readElementText();
            // A shared-string cell holds an index: v of 3 gives shared[3], and an index out of
            // range gives an empty text.
            cells.insert(ref, type == u"s" ? shared.value(v.toInt()) : v);
            // Only cells with no type or with type n count as numbers.
            if (numbers && (type.isEmpty() || type == u"n"))
                numbers->insert(ref);
        }
    }
    return cells;
}

bool haveUnzip()
{
    return !QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty();
}

QString pdfText(const QString &pdf, const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args + QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                            QStringLiteral("-")});
    // A timeout or a non-zero exit both give an empty string; "-" sends the text to standard
    // output.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList queryPlan(db::Connection &c, const db::SqlQuery &q)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params), c);
    QStringList plan;
    for (int r = 0; r < rs.rowCount(); ++r)
        plan << rs.cellText(r, rs.fieldCount() - 1);
    return plan;
}
