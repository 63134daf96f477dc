#include "platform/ChineseLocale.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTranslator>

namespace ui {

namespace {

class MissingChineseTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        static const QHash<QByteArray, QString> fileTypes{
            {"Folder", QStringLiteral("文件夹")},    {"File Folder", QStringLiteral("文件夹")},
            {"Drive", QStringLiteral("驱动器")},     {"File", QStringLiteral("文件")},
            {"%1 File", QStringLiteral("%1 文件")}, {"Computer", QStringLiteral("计算机")},
        };
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return fileTypes.value(QByteArray(sourceText));
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void useChineseLocale()
{
    // Qt reads the system locale from the environment once, at the first use
    // of any locale: read it as Chinese, then put the environment back as it was.
    const bool hadAll = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray all = qgetenv("LC_ALL");
    qputenv("LC_ALL", "zh_CN.UTF-8");
    (void)QLocale::system();
    if (hadAll)
        qputenv("LC_ALL", all);
    else
        qunsetenv("LC_ALL");
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

void installMissingChineseTexts(QCoreApplication &app)
{
    QCoreApplication::installTranslator(new MissingChineseTexts(&app));
}

} // namespace ui
