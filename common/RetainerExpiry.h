#pragma once
#include "platform/Connection.h"
#include <QDate>

// The rule of the retainer contracts that run out: a contract is due when its
// expiry number 到期日ymd lies before the date `days` days after today, so the
// contracts already expired and those expiring within the coming days count
// alike. A contract without an expiry number is never due. The main window's
// start-up count and the retainer window's expiry search both ask this.
namespace retainerexpiry {

// The day count of the start-up reminder.
constexpr int kReminderDays = 15;
// Day counts above this are refused: no 16-bit program ever took more, and
// today plus it stays a date.
constexpr int kMaxDays = 32767;

// The condition, without "where": "常年法律顾问.到期日ymd < ?" with the date
// number of today + days bound.
db::SqlQuery DueCondition(const QDate &today, int days);

} // namespace retainerexpiry
