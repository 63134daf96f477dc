/*
 * Builds the record windows' search conditions as closures over their input boxes, and picks the
 * first filled one to extend a base query. Each condition holds its box through a QPointer, so a
 * destroyed box counts as unfilled and reads as an empty text. BuildOneConditionQuery calls
 * filled, then fragment, then refused, in that order, because a date range's refused only inspects
 * the numbers its fragment has just read. ClearOtherSearchBoxes empties the rest of the boxes so
 * that only one condition stays filled.
 */
#include "common/OneConditionSearch.h"

#include "common/BoundInputs.h"
#include "common/Mdl.h"

#include <QCheckBox>
#include <QPointer>
#include <memory>
#include <utility>

SearchCondition BoxCondition(const QWidget *box, const QString &sql, std::function<QVariant(const QString &)> value)
{
    QPointer<const QWidget> b(box);
    SearchCondition c;
    c.filled = [b] { return b && boundinputs::isFilled(b); };
    // sql, value and the guarded box are captured by copy, so the condition stays usable after the
    // caller's arguments are gone; an empty value function binds the text unchanged.
    c.fragment = [b, sql, value] {
        const QString text = b ? boundinputs::boxText(b) : QString();
        return db::SqlQuery(sql, {value ? value(text) : QVariant(text)});
    };
    return c;
}

SearchCondition LikeCondition(const QWidget *box, const QString &column)
{
    return BoxCondition(box, QStringLiteral(" where %1 like '%' || ? || '%'").arg(column),
                        [](const QString &t) { return QVariant(t); });
}

SearchCondition KeySetLikeCondition(const QWidget *box, const QString &keyColumn, const QString &smallTable,
                                    const QString &smallKey, const QString &nameColumn, const QString &orderBy)
{
    return BoxCondition(box,
                        QStringLiteral(" where %1 IN (SELECT %2 FROM %3 WHERE %4 like '%' || ? || '%') ORDER BY %5")
                            .arg(keyColumn, smallKey, smallTable, nameColumn, orderBy),
                        [](const QString &t) { return QVariant(t); });
}

SearchCondition ClientNameCondition(const QWidget *box, const QString &clientIdColumn, const QString &orderBy)
{
    return KeySetLikeCondition(box, clientIdColumn, QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID"),
                               QStringLiteral("客户名称"), orderBy);
}

SearchCondition FixedCondition(const QWidget *box, const QString &sql)
{
    QPointer<const QWidget> b(box);
    SearchCondition c;
    c.filled = [b] { return b && boundinputs::isFilled(b); };
    c.fragment = [sql] { return db::SqlQuery(sql); };
    return c;
}

SearchCondition DateRangeCondition(const QWidget *fromBox, const QWidget *toBox, const QString &ymdColumn)
{
    QPointer<const QWidget> from(fromBox), to(toBox);
    // The fragment reads the two date numbers; refused looks at what it read.
    auto bounds = std::make_shared<std::pair<long, long>>(0, 0);
    SearchCondition c;
    c.filled = [from, to] { return from && to && boundinputs::isFilled(from) && boundinputs::isFilled(to); };
    c.fragment = [from, to, ymdColumn, bounds] {
        // One message for a wrong date: the second box is read only after a good first one.
        bounds->first = mdl::DateToYmd(boundinputs::boxText(from));
        // Example: from "2005-5-1" and to "abc" give first 20050501 and second 0, so the condition
        // is refused; a bad from box gives first 0, the to box is never read and only one message
        // appears.
        bounds->second = bounds->first ? mdl::DateToYmd(boundinputs::boxText(to)) : 0;
        return db::SqlQuery(QStringLiteral(" where %1 between ? and ?").arg(ymdColumn),
                            {qlonglong(bounds->first), qlonglong(bounds->second)});
    };
    c.refused = [bounds] { return bounds->first == 0 || bounds->second == 0; };
    return c;
}

OneConditionQuery BuildOneConditionQuery(const db::SqlQuery &base, const std::vector<SearchCondition> &conditions)
{
    OneConditionQuery r;
    r.query = base;
    for (size_t i = 0; i < conditions.size(); ++i) {
        const SearchCondition &c = conditions[i];
        // A condition without a filled function is skipped, never applied.
        if (!c.filled || !c.filled())
            continue;
        if (c.fragment) {
            const db::SqlQuery f = c.fragment();
            r.query.sql += f.sql;
            r.query.params += f.params;
        }
        // applied is set even when the condition has no fragment; the query then stays the base
        // query.
        r.applied = int(i);
        r.refused = c.refused && c.refused();
        // Only the first filled condition counts, even when later ones are filled too.
        break;
    }
    return r;
}

void ClearOtherSearchBoxes(const QList<QWidget *> &boxesToEmpty)
{
    for (QWidget *w : boxesToEmpty) {
        if (!w)
            continue;
        if (auto *k = qobject_cast<QCheckBox *>(w))
            k->setChecked(false);
        else
            boundinputs::setBoxText(w, QString());
    }
}

void ClearOtherSearchBoxes(const QList<QWidget *> &allBoxes, const QList<QWidget *> &keep)
{
    QList<QWidget *> others;
    // keep is matched by widget pointer, not by text or name.
    for (QWidget *w : allBoxes)
        if (!keep.contains(w))
            others << w;
    ClearOtherSearchBoxes(others);
}
