#pragma once
#include <QString>
#include <functional>

class QWidget;

// The checks that entry boxes of the record windows run in their Validate and
// KeyPress handlers. Each window names its members: box, guard, message, title.

// Which texts a date check tests at all.
enum class DateGuard {
    None,          // every text, the empty one included
    NonBlank,      // texts that are not empty after removing blanks
    NonEmpty,      // texts that are not the empty text (a text of blanks is tested)
    LongerThanOne, // texts of two characters or more
};

// The two hints the windows show, with ideographic spaces around the sample date.
QString DateHint1985(); // "请输入　1985-05-28　格式的日期"
QString DateHint2005(); // "请输入　2005-05-28　格式的日期"
// The hint of the money boxes' key filters: "请输入0－9的数字（半角)" and, on a
// second line, "输入完毕请按“保存”命令按钮".
QString DigitKeysHint();

// Body of a date box's Validate handler: when the guard holds and the text is
// no date, shows hint (OK; the application title unless title is given) and
// returns true: the caller sets Cancel. The text stays as typed.
bool CheckDateBox(const QString &text, DateGuard guard, const QString &hint, const QString &title = QString());
bool CheckDateBox(const QWidget *box, DateGuard guard, const QString &hint, const QString &title = QString());

// Body of a money box's KeyPress handler: any character but "0" to "9"
// (Backspace, Enter, the point and the minus sign included) is dropped
// (keyAscii := 0) after message, titled "Orvenda" unless title is given.
void DigitKeyFilter(int &keyAscii, const QString &message, const QString &title = QStringLiteral("Orvenda"));

// Body of a length check in a Validate handler: counts the characters of text
// (after removing leading and trailing blanks when trimmed) and, when there are
// more than limit, shows message (OK, application title) and returns true: the
// caller sets Cancel.
bool CheckTextLength(const QString &text, int limit, bool trimmed, const QString &message);

// A check that stands aside while its box is locked (the window is browsing):
// it then does not run at all, so it shows no message, keeps no focus and
// changes no box. A window wraps each check it wants so when installing it:
//   ui::installValidate(TxtDate, StandAsideWhenLocked(TxtDate, [this](bool &c) { ... }));
std::function<void(bool &cancel)> StandAsideWhenLocked(const QWidget *box, std::function<void(bool &cancel)> check);
std::function<void(int &keyAscii)> StandAsideWhenLocked(const QWidget *box, std::function<void(int &keyAscii)> filter);

// Leading and trailing U+0020 blanks removed (other white space stays).
QString TrimBlanks(const QString &text);
// Optional text as the windows store it: trailing U+0020 blanks removed and
// exactly one added, so a record saved twice is stored the same both times.
QString WithOneBlank(const QString &text);
