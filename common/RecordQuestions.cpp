/*
 * Builds the record windows' save and delete questions from fixed wording around the record's name
 * and sends each one through AskYesNo, which turns a Yes/No message box's answer into a bool.
 * ShowRefusal shows a refused save's message and returns focus to the box it names.
 */
#include "common/RecordQuestions.h"

#include "platform/Dialogs.h"

#include <QWidget>

bool AskYesNo(const QString &text)
{
    // Only ui::Answer::Yes gives true; every other answer reads as No.
    return ui::msgBox(text, ui::Buttons::YesNo, QString(), ui::Icon::Question) == ui::Answer::Yes;
}

bool AskSaveRecord(const QString &name, const QString &what)
{
    return AskYesNo(QStringLiteral("确定要将: ") + name + QStringLiteral(" 的") + what
                  + QStringLiteral("添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。"));
}

bool AskDeleteRecord(const QString &name)
{
    return AskYesNo(QStringLiteral("确定要删除: ") + name + QStringLiteral(" 的相应记录吗？"));
}

bool AskDeleteRecordFullWidth(const QString &name)
{
    return AskYesNo(QStringLiteral("确定要删除：") + name + QStringLiteral(" 的相应记录吗？"));
}

bool AskDeleteNamedRecord(const QString &name)
{
    return AskYesNo(QStringLiteral("确定要删除 ") + name + QStringLiteral(" 的记录吗？"));
}

void ShowRefusal(const SaveRefusal &refusal)
{
    if (!refusal.message.isEmpty())
        ui::msgBox(refusal.message, ui::Buttons::Ok, refusal.title);
    if (refusal.focus)
        refusal.focus->setFocus();
}
