/*
 * Builds the due-contract condition, binding the date number of today plus days.
 */
#include "common/RetainerExpiry.h"

#include "common/Mdl.h"

namespace retainerexpiry {

db::SqlQuery DueCondition(const QDate &today, int days)
{
    return db::SqlQuery(QStringLiteral("常年法律顾问.到期日ymd < ?"), {qlonglong(mdl::DateToYmd(today.addDays(days)))});
}

} // namespace retainerexpiry
