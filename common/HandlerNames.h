#pragma once
#include <QString>
#include <QStringList>

// Which cases and diary items count for a staff member in the analyses: the
// stored 承办人 text names one or more people, separated by "、", "，", ",",
// "；", ";", "/" or the full-width blank (a half-width blank stays inside a
// Latin name); an item counts for a member when one of those names, blanks trimmed, is the
// member's 姓名 trimmed: a whole name, never part of a longer one, Latin
// letters compared without case as the program's name look-ups compare them.
namespace reports {

// A name as the analyses compare it: U+0020 blanks trimmed, A-Z folded to a-z.
// Other letters stay as they are, as the database's NOCASE does.
QString NameKey(const QString &name);

// The distinct NameKey of each name in a 承办人 text, in their order; empty
// parts are no name. A Null or empty text names nobody.
QStringList HandlerNameKeys(const QString &handlerText);

// True when the 承办人 text names staffName (by NameKey). A blank name matches nothing.
bool HandledBy(const QString &handlerText, const QString &staffName);

} // namespace reports
