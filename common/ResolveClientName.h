#pragma once
#include "common/RecordQuestions.h"

#include <QString>
#include <QtGlobal>
#include <optional>

class QComboBox;
class QWidget;

// A table of names with their numbers, over which a name box is resolved:
// the clients, or the staff.
struct NameTable {
    QString table;
    QString idColumn;
    QString nameColumn;
};
NameTable ClientTable(); // 客户通讯录: 客户名称ID, 客户名称
NameTable StaffTable();  // 事务所名录: 职员ID, 姓名

// The client box of the case, diary and retainer windows: an editable combo box
// whose entries carry the client's 客户名称ID as item data, and beside it a
// hidden box that keeps the number of the client the box names.

// The box is made by MakeCombo, which tells the entry the user picked from a
// typed name (PickedEntry), so that of two clients with the same name the
// chosen one wins.

// The client number the box text stands for, without asking or writing: the
// rule of MatchBoxText (common/ListEntry.h) with the number the id box holds,
// each number only while that client still carries the name in 客户通讯录 (the
// list may be older), else the first client of that name. Nothing for a blank
// text or a name no client has. Throws db::DbError when the table cannot be read.
std::optional<qint64> LookUpClientId(const QComboBox *nameBox, const QWidget *idBox);
// The same over another table of names.
std::optional<qint64> LookUpNameId(const QComboBox *nameBox, const QWidget *idBox, const NameTable &names);
// Whether the row numbered id of the table carries name (the table's own comparison).
// Throws db::DbError.
bool RowCarriesName(const NameTable &names, qint64 id, const QString &name);

// The texts of a window's offer to add a client. The question and the
// confirmation keep their frame; each window names the table its own way and
// may add a line to the question.
struct ClientNameTexts {
    // The confirmation: "已经将“<name>”保存了" + savedIn.
    QString savedIn = QStringLiteral("客户信息表中");
    // A further line at the end of the question; none when empty.
    QString extraQuestionLine;
};

// Validate body of a client box: puts the number of the named client into the
// id box, taking the list's word for a name the list holds (the save looks
// the row up, and makes the offer below for a name no client has any more); a
// name no client has is offered for insertion as a client row holding only
// the name. Returns true when the caller must set Cancel (the user declined
// the insertion). A locked box (the window is browsing) and a blank text
// resolve nothing. A database failure is shown with its number and
// description and leaves the id box as it was.
bool ResolveClientName(QComboBox *nameBox, QWidget *idBox, const ClientNameTexts &texts = ClientNameTexts());

// How a save resolves its client box.
struct SavedClient {
    // The window's offer of a name no client has, as its check makes it.
    ClientNameTexts texts;
    // A box of blanks: the window's required-fields refusal.
    SaveRefusal blank;
    // 修改 left the box as it showed the record (RecordForm::InputShowsStored).
    bool leftAsStored = false;
};

// The client a save stores, looked up once and kept in idBox: LookUpClientId.
// A name no client has (typed, or an entry of a list filled before another
// desk renamed or deleted that client) gets the check's offer: 是 inserts the
// name-only client row and the save goes on with it; 否 throws a SaveRefusal
// without a message that puts the focus back into nameBox. A box 修改 left as
// it was keeps the record's own client while that row is there, whatever it
// is called now, and asks nothing. Throws db::DbError.
qint64 SavedClientId(QComboBox *nameBox, QWidget *idBox, const SavedClient &how);

// The one resolution behind ResolveClientName, over any table of names: the
// question (its whole text, %1 the name), the end of the confirmation, and the
// table the name-only row goes into.
struct NameOffer {
    NameTable names;
    QString question;
    QString savedIn;
};
bool ResolveName(QComboBox *nameBox, QWidget *idBox, const NameOffer &offer);

// The staff box of the fixed-asset window: a staff member the table lacks is
// offered for insertion as a row holding only the name.
bool ResolveStaffName(QComboBox *nameBox, QWidget *idBox);
