/*
 * Splits a 承办人 text into names and compares them with a staff member's name. NameKey trims U+0020
 * blanks and folds A-Z to a-z. HandlerNameKeys cuts the text at each separator and keeps each
 * distinct non-empty key in order, and HandledBy looks the member's key up among them.
 */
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

namespace {

bool isSeparator(QChar c)
{
    // 、 ， , ； ; / and the full-width blank; a half-width blank belongs to a Latin name.
    switch (c.unicode()) {
    case 0x3001: case 0xFF0C: case ',': case 0xFF1B: case ';': case '/': case 0x3000:
        return true;
    default:
        return false;
    }
}

} // namespace

QStringList HandlerNameKeys(const QString &handlerText)
{
    QStringList keys;
    qsizetype from = 0;
    // The loop runs one step past the end so the part after the last separator is taken too;
    // "张三、李四，" gives 张三 and 李四, and the empty tail is dropped.
    for (qsizetype i = 0; i <= handlerText.size(); ++i) {
        if (i < handlerText.size()) {
            if (!isSeparator(handlerText.at(i)))
                continue;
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
