#pragma once
#include "common/PeriodFill.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace db { class Connection; }
class QComboBox;

// The staff members the lawyer windows analyse, and every member's totals
// over one date range side by side.
namespace performance {

struct StaffEntry {
    QString name; // 姓名 as stored
    qint64 id = 0; // 职员ID
};

// Every staff row whose 姓名 is not Null, in 职员ID order; repeated names kept.
// Throws db::DbError.
std::vector<StaffEntry> LoadStaff(db::Connection &conn);
// Fills box with the staff names, each entry's item data its 职员ID.
void FillStaffBox(QComboBox *box, const std::vector<StaffEntry> &staff);
// The entries of a box that FillStaffBox filled.
std::vector<StaffEntry> StaffOfBox(const QComboBox *box);

// One row per entry, in list order, labelled with the entry's name, holding
// the sums of the rows dated from first to last, both days included, time of
// day ignored: the case fees and the diary items whose 承办人 names the
// member (reports::HandledBy; of several entries with one name only the
// first), the retainer fees of the contracts whose 承办人ID is the entry's
// 职员ID. Case fees count when the member's sum is above 0; retainer fees and
// diary sums always. Three queries in all, each grouped in the database;
// progress(done, 3) after each. Throws db::DbError.
std::vector<reports::PeriodRow> SumStaffTotals(db::Connection &conn, const std::vector<StaffEntry> &staff,
                                               const QDate &first, const QDate &last,
                                               const std::function<void(int, int)> &progress = {});

// SumStaffTotals written into 收支分析 (分析ID = list position) in one
// transaction: on failure the table is as it was.
std::vector<reports::PeriodRow> FillLawyerTotals(db::Connection &conn, const std::vector<StaffEntry> &staff,
                                                 const QDate &first, const QDate &last,
                                                 const std::function<void(int, int)> &progress = {});

} // namespace performance
