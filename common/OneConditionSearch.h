#pragma once
#include "platform/Connection.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;

// The one-condition search of the record windows: the conditions are tested in
// a fixed order and the first filled one appends its WHERE fragment to the
// window's base list query. Typed text reaches SQL only as a bound parameter.

struct SearchCondition {
    std::function<bool()> filled;
    std::function<db::SqlQuery()> fragment; // appended to the base query, params included
    // Asked after fragment(): true when the condition cannot be asked (its
    // message has been shown); the search then stops. None: always asked.
    std::function<bool()> refused;
};

// filled: the box's text is not the empty text (blanks count, nothing is trimmed);
// a check box when it is ticked.
// fragment: " where <column> like '%' || ? || '%'" with the box text as typed.
SearchCondition LikeCondition(const QWidget *box, const QString &column);
// filled as above; fragment: sql with one '?' bound to value(box text).
SearchCondition BoxCondition(const QWidget *box, const QString &sql,
                             std::function<QVariant(const QString &)> value);
// A fragment without parameters when the box is filled (a ticked check box).
SearchCondition FixedCondition(const QWidget *box, const QString &sql);
// A name searched in a small table and its keys looked up in a large one:
// " where <keyColumn> IN (SELECT <smallKey> FROM <smallTable> WHERE <nameColumn>
// like '%' || ? || '%') ORDER BY <orderBy>". Written so, the engine finds the
// few matching names first and reads only their rows through the index on
// keyColumn, instead of testing the name on every row of the large table;
// orderBy keeps the order in which the whole-table scan listed them. The rows
// are those of the join the list makes, as the small table's key is unique.
SearchCondition KeySetLikeCondition(const QWidget *box, const QString &keyColumn, const QString &smallTable,
                                    const QString &smallKey, const QString &nameColumn, const QString &orderBy);
// The same for a client name (客户通讯录.客户名称) held by keyColumn's client number.
SearchCondition ClientNameCondition(const QWidget *box, const QString &clientIdColumn, const QString &orderBy);
// A date range over a yyyymmdd column (...ymd): filled only when both boxes
// hold a text (blanks count); fragment " where <ymdColumn> between ? and ?"
// with the date numbers of the two boxes, so both days are included. A box
// that holds no date gets DateToYmd's own message and the condition is refused.
SearchCondition DateRangeCondition(const QWidget *fromBox, const QWidget *toBox, const QString &ymdColumn);

struct OneConditionQuery {
    db::SqlQuery query;   // the base query, with the applied fragment appended
    int applied = -1;     // index of the condition used; -1 when none was filled
    bool refused = false; // the applied condition could not be asked: do not search
};

OneConditionQuery BuildOneConditionQuery(const db::SqlQuery &base, const std::vector<SearchCondition> &conditions);

// Empties the given search boxes (check boxes are unticked), so that one
// condition applies. The body of a search box's Validate or Change handler.
void ClearOtherSearchBoxes(const QList<QWidget *> &boxesToEmpty);
// The same, written as "all search boxes but these".
void ClearOtherSearchBoxes(const QList<QWidget *> &allBoxes, const QList<QWidget *> &keep);
