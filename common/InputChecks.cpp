/*
 * Holds the bodies of the entry boxes' Validate and KeyPress checks: blank helpers, date and
 * length checks that show their message and return true so the caller cancels, a digit key filter,
 * and wrappers that skip a check while its box is locked. The wrappers hold the box through a
 * QPointer, so once the box is destroyed the check does nothing.
 */
#include "common/InputChecks.h"

#include "common/BoundInputs.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"

#include <QPointer>
#include <QWidget>
#include <utility>

namespace {

template <class Arg>
std::function<void(Arg &)> unlessLocked(const QWidget *box, std::function<void(Arg &)> check)
{
    QPointer<const QWidget> b(box);
    return [b, check = std::move(check)](Arg &arg) {
        // Tested on every call, not when installing: a box locked later stands the check aside
        // from then on, and an empty check function never runs.
        if (!b || boundinputs::isLocked(b) || !check)
            return;
        check(arg);
    };
}

} // namespace

QString DateHint1985()
{
    return QStringLiteral("请输入\u30001985-05-28\u3000格式的日期");
}

QString DateHint2005()
{
    return QStringLiteral("请输入\u30002005-05-28\u3000格式的日期");
}

QString DigitKeysHint()
{
    return QStringLiteral("请输入0\uFF0D9的数字\uFF08半角)\n输入完毕请按“保存”命令按钮");
}

QString TrimBlanks(const QString &text)
{
    // "  ab " gives b = 2 and e = 4, so "ab"; a text of blanks only ends with b equal to e and
    // gives the empty text.
    int b = 0, e = int(text.size());
    while (b < e && text.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QString WithOneBlank(const QString &text)
{
    int e = int(text.size());
    while (e > 0 && text.at(e - 1) == QLatin1Char(' '))
        --e;
    // An empty or all-blank text also comes back as one blank.
    return text.left(e) + QLatin1Char(' ');
}

bool CheckDateBox(const QString &text, DateGuard guard, const QString &hint, const QString &title)
{
    switch (guard) {
    case DateGuard::None:
        break;
    case DateGuard::NonBlank:
        if (TrimBlanks(text).isEmpty())
            return false;
        break;
    case DateGuard::NonEmpty:
        if (text.isEmpty())
            return false;
        break;
    case DateGuard::LongerThanOne:
        if (text.size() < 2)
            return false;
        break;
    }
    // A text of blanks only reaches here under the guards that test it, and is no date.
    if (!TrimBlanks(text).isEmpty() && dates::parseDate(text))
        return false;
    ui::msgBox(hint, ui::Buttons::Ok, title);
    return true;
}

bool CheckDateBox(const QWidget *box, DateGuard guard, const QString &hint, const QString &title)
{
    return CheckDateBox(boundinputs::boxText(box), guard, hint, title);
}

void DigitKeyFilter(int &keyAscii, const QString &message, const QString &title)
{
    // Only the ASCII codes of 0 to 9 pass; any other code, 0 included, is set to 0 and the message
    // is shown.
    if (keyAscii >= '0' && keyAscii <= '9')
        return;
    keyAscii = 0;
    ui::msgBox(message, ui::Buttons::Ok, title);
}

bool CheckTextLength(const QString &text, int limit, bool trimmed, const QString &message)
{
    const QString counted = trimmed ? TrimBlanks(text) : text;
    // One character each, a Chinese character like a Latin letter (a surrogate pair counts once).
    const int count = int(counted.toUcs4().size());
    // Exactly limit characters still pass; only a count above limit shows the message.
    if (count <= limit)
        return false;
    ui::msgBox(message, ui::Buttons::Ok);
    return true;
}

std::function<void(bool &)> StandAsideWhenLocked(const QWidget *box, std::function<void(bool &)> check)
{
    return unlessLocked<bool>(box, std::move(check));
}

std::function<void(int &)> StandAsideWhenLocked(const QWidget *box, std::function<void(int &)> filter)
{
    return unlessLocked<int>(box, std::move(filter));
}
