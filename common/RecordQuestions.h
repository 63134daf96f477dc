#pragma once
#include <QString>

class QWidget;

// The save and delete questions of the record windows: Yes/No with the question
// icon, No the default, under the application title. Each returns true when the
// user answers Yes. The window passes the part that names the record (the text
// of its title or name box); the rest of the text is the same in every window.

// "确定要将: " + name + " 的" + what + "添加到数据库吗？" and the two lines on
// what Yes and No do. The same question serves a new and an edited record.
// what: "相关信息内容", or a window's own ("法律顾问信息内容").
bool AskSaveRecord(const QString &name, const QString &what = QStringLiteral("相关信息内容"));

// "确定要删除: " + name + " 的相应记录吗？"
bool AskDeleteRecord(const QString &name);

// The case register's wording, with a full-width colon: "确定要删除：" + name + " 的相应记录吗？"
bool AskDeleteRecordFullWidth(const QString &name);

// "确定要删除 " + name + " 的记录吗？"
bool AskDeleteNamedRecord(const QString &name);

// A window's own question in the same form (Yes/No, question icon, No the default).
bool AskYesNo(const QString &text);

// A save that cannot go ahead: the message the user sees (OK only) under
// title (the message box's own when empty), and the box the focus goes back
// to. Nothing is stored and the window stays adding or editing. No message:
// the user has just declined a question that said what was wrong.
struct SaveRefusal {
    QString message;
    QString title;
    QWidget *focus = nullptr;
};

// Shows refusal (when it has a message) and puts the focus on its box.
void ShowRefusal(const SaveRefusal &refusal);
