#include "common/HandlerNames.h"

#include "common/InputChecks.h"

namespace reports {

QString NameKey(const QString &name)
{
    QString key = TrimBlanks(name);
    for (QChar &c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

QStringList HandlerNameKeys(const QString &handlerText)
{
    QStringList keys;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= handlerText.size(); ++i) {
        if (i < handlerText.size()) {
            const QChar c = handlerText.at(i);
            if (c != QChar(0x3001) && c != QChar(0xFF0C) && c != QLatin1Char(','))
                continue; // 、 ， ,
        }
        const QString key = NameKey(handlerText.mid(from, i - from));
        if (!key.isEmpty() && !keys.contains(key))
            keys << key;
        from = i + 1;
    }
    return keys;
}

bool HandledBy(const QString &handlerText, const QString &staffName)
{
    const QString key = NameKey(staffName);
    return !key.isEmpty() && HandlerNameKeys(handlerText).contains(key);
}

} // namespace reports
