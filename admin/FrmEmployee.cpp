#include "admin/FrmEmployee.h"

#include "common/FirmInfo.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "platform/PresetText.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

RecordForm::Config employeeConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmEmployee");
    c.caption = QStringLiteral("Orvenda--事务所名录");
    // The key, the e-mail and the remarks are in the list but practically hidden.
    c.columnWidths = {0.001, 0.14, 0.08, 0.08, 0.08, 0.12, 0.06, 0.06, 0.14, 0.08, 0.11, 0.001, 0.001};
    c.keyColumn = 0;
    c.keyField = QStringLiteral("职员ID");
    c.savesThroughBinding = true;
    c.table = QStringLiteral("事务所名录");
    // A failing branch says so with our number and the description and ends;
    // a refused save leaves the record in editing.
    c.buttonErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    c.loadErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

const char *const kList = "select * from 事务所名录";

} // namespace

FrmEmployee::FrmEmployee(QWidget *parent)
    : RecordForm(employeeConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
}

void FrmEmployee::buildInputs()
{
    // Name and login first; the remarks stand right of Email and take the
    // right part of the frame. The password is shown as typed: the
    // administrator reads it here. The lawyer's role is stored with the tab it
    // was designed with. A row added by the asset window has no date: while
    // browsing, leaving its locked box must not trap the focus there.
    const QString required = QStringLiteral("必填项目");
    BuildBoxes(RecordBoxes(), 4, {3, 2, 3, 4}, {
        // member, name, kind, caption, field, {row, column, rowSpan, columnSpan}, tab, tip, tag, check
        {&TxtWorker, QStringLiteral("TxtWorker"), BoxKind::Line, QStringLiteral("姓名"), 1, {0, 0}, 1, required},
        {&TxtPassWord, QStringLiteral("TxtPassWord"), BoxKind::Line, QStringLiteral("登录口令"), 2, {0, 1}, 2, required},
        {&CboLimit, QStringLiteral("CboLimit"), BoxKind::Combo, QStringLiteral("使用权限"), 3, {0, 2}, 3, {}, {}, {}, false, {},
         {}, {QStringLiteral("系统管理员"), QStringLiteral("律师\t")}},
        {&CboKind, QStringLiteral("CboKind"), BoxKind::Combo, QStringLiteral("证件类型"), 4, {2, 0}, 6, {}, {}, {}, false, {},
         {}, {QStringLiteral("身份证"), QStringLiteral("律师证")}},
        {&CboSex, QStringLiteral("CboSex"), BoxKind::Combo, QStringLiteral("性别"), 7, {2, 1}, 7, {}, {}, {}, false, {}, {},
         {QStringLiteral("男"), QStringLiteral("女")}},
        {&TxtNum, QStringLiteral("TxtNum"), BoxKind::Line, QStringLiteral("证件号码"), 5, {3, 0}, 9},
        {&TxtRSRQ, QStringLiteral("TxtRSRQ"), BoxKind::Date, QStringLiteral("入所日期"), 6, {2, 2}, 8, {}, {},
         [this](bool &c) { TxtRSRQ_Validate(c); }},
        {&TxtAddress, QStringLiteral("TxtAddress"), BoxKind::Line, QStringLiteral("住址"), 8, {1, 0}, 4},
        {&TxtWifeTel, QStringLiteral("TxtWifeTel"), BoxKind::Line, QStringLiteral("配偶或家庭电话"), 9, {1, 2}, 11},
        {&TxtTel, QStringLiteral("TxtTel"), BoxKind::Line, QStringLiteral("电话"), 10, {1, 1}, 5,
         QStringLiteral("可以输入多个电话号码")},
        {&TxtEmail, QStringLiteral("TxtEmail"), BoxKind::Line, QStringLiteral("Email"), 11, {3, 2}, 10},
        {&TxtMemo, QStringLiteral("TxtMemo"), BoxKind::Memo, {}, 12, {0, 3, 4}, 12, QStringLiteral("备注")},
    });
}

void FrmEmployee::buildSearchBoxes()
{
    // Leaving any box, an empty one too, empties the other three: one condition applies.
    const QString search = QStringLiteral("2");
    BuildBoxes(FindBoxes(), 2, {}, {
        {&TxtWorkerF, QStringLiteral("TxtWorkerF"), BoxKind::Line, QStringLiteral("姓名"), kNoField, {0, 0}, 1, {}, search,
         [this](bool &) { ClearOtherSearchBoxes({TxtPassWordF, TxtAddressF, TxtNumF}); }, true},
        {&TxtPassWordF, QStringLiteral("TxtPassWordF"), BoxKind::Line, QStringLiteral("登录口令"), kNoField, {0, 1}, 2, {},
         search, [this](bool &) { ClearOtherSearchBoxes({TxtWorkerF, TxtAddressF, TxtNumF}); }, true},
        {&TxtAddressF, QStringLiteral("TxtAddressF"), BoxKind::Line, QStringLiteral("住址"), kNoField, {1, 0}, 3, {}, search,
         [this](bool &) { ClearOtherSearchBoxes({TxtWorkerF, TxtPassWordF, TxtNumF}); }, true},
        {&TxtNumF, QStringLiteral("TxtNumF"), BoxKind::Line, QStringLiteral("证件号码"), kNoField, {1, 1}, 4, {}, search,
         [this](bool &) { ClearOtherSearchBoxes({TxtWorkerF, TxtPassWordF, TxtAddressF}); }, true},
    });
}

db::SqlQuery FrmEmployee::BuildListSQL()
{
    return db::SqlQuery(kList);
}

void FrmEmployee::FillLists()
{
    // The stored kinds follow the two designed ones, a designed one again included.
    FillPickList({CboKind}, FirstEntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("证件类型"),
                                                 QStringLiteral("职员ID")));
}

void FrmEmployee::AddRecord()
{
    BeginBoundAdd(TxtWorker);
    ui::setPresetText(TxtRSRQ, QStringLiteral("2001-8-1"));
}

void FrmEmployee::SaveRecord()
{
    // Blanks are a name and a password; only an empty box is missing.
    if (TxtWorker->text().isEmpty() || TxtPassWord->text().isEmpty())
        return ShowRefusal({QStringLiteral("事务所名录名称和登录口令为必填项！"), firm::AppTitle(), TxtWorker});
    SaveThroughBinding();
}

void FrmEmployee::DeleteRecord()
{
    ui::msgBox(QStringLiteral("事务所名录记录不能删除！如果删空，无法登录系统!"), ui::Buttons::Ok);
}

void FrmEmployee::RunSearch()
{
    const OneConditionQuery q = BuildOneConditionQuery(
        db::SqlQuery("select * from 事务所名录 "),
        {LikeCondition(TxtWorkerF, QStringLiteral("事务所名录.姓名")),
         LikeCondition(TxtPassWordF, QStringLiteral("事务所名录.口令")),
         LikeCondition(TxtAddressF, QStringLiteral("事务所名录.地址")),
         LikeCondition(TxtNumF, QStringLiteral("事务所名录.证件号码"))});
    // No hits: an empty list, no message.
    ShowSearchResult(q.query, {false, false});
}

void FrmEmployee::TxtRSRQ_Validate(bool &cancel)
{
    if (CheckDateBox(TxtRSRQ, DateGuard::None, DateHint1985()))
        cancel = true;
}
