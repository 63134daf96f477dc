#include "tests/support/TestSupport.h"
#include "platform/Recordset.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QtTest>

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QMap<QString, QString> readSheet(const QString &path, QSet<QString> *numbers)
{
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
            cells.insert(ref, type == u"s" ? shared.value(v.toInt()) : v);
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
