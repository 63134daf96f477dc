#include "admin/FrmEmployee.h"

#include "common/FirmInfo.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "platform/PresetText.h"
#include "platform/Dialogs.h"

#include <QLineEdit>

namespace {

RecordForm::Config employeeConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmEmployee");
    c.caption = QStringLiteral("Orvenda--事务所名录");
    // The key, the e-mail and the remarks are in the list but practically hidden.
    c.columns = {
        ListColumn("职员ID").hidden().key(),
        ListColumn("姓名").width(0.14),
        ListColumn("口令").width(0.08),
        ListColumn("使用权限").width(0.08),
        ListColumn("证件类型").width(0.08),
        ListColumn("证件号码").width(0.12),
        ListColumn("入所日期").width(0.06),
        ListColumn("性别").width(0.06),
        ListColumn("地址").width(0.14),
        ListColumn("配偶或家庭电话").width(0.08),
        ListColumn("电话").width(0.11),
        ListColumn("Email").hidden(),
        ListColumn("备注").hidden(),
    };
    c.table = QStringLiteral("事务所名录");
    // The list reads the table by its key: a save puts its one row in place.
    c.listInKeyOrder = true;
    c.undoKeepsListWhenUntyped = true;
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
    // browsing, leaving its locked box must not trap the focus there. What
    // the user typed is written; a box left empty on 添加 leaves the column's default.
    const QString required = QStringLiteral("必填项目");
    const WhenEmpty empty = WhenEmpty::Default;
    BuildBoxes(RecordBoxes(), 4, {3, 2, 3, 4}, {
        Box(&TxtWorker, "TxtWorker").caption("姓名").column("姓名").saves().whenEmpty(empty).at(0, 0).tip(required),
        Box(&TxtPassWord, "TxtPassWord").caption("登录口令").column("口令").saves().whenEmpty(empty).at(0, 1)
            .tip(required),
        Box(&CboLimit, "CboLimit").caption("使用权限").column("使用权限").saves().whenEmpty(empty).at(0, 2)
            .entries({"系统管理员", "律师\t"}),
        Box(&TxtAddress, "TxtAddress").caption("住址").column("地址").saves().whenEmpty(empty).at(1, 0),
        Box(&TxtTel, "TxtTel").caption("电话").column("电话").saves().whenEmpty(empty).at(1, 1)
            .tip("可以输入多个电话号码"),
        Box(&CboKind, "CboKind").caption("证件类型").column("证件类型").saves().whenEmpty(empty).at(2, 0)
            .entries({"身份证", "律师证"}),
        Box(&CboSex, "CboSex").caption("性别").column("性别").saves().whenEmpty(empty).at(2, 1).entries({"男", "女"}),
        Box(&TxtRSRQ, "TxtRSRQ").date().caption("入所日期").column("入所日期").saves().whenEmpty(empty).at(2, 2)
            .validate([this](bool &c) { TxtRSRQ_Validate(c); }),
        Box(&TxtNum, "TxtNum").caption("证件号码").column("证件号码").saves().whenEmpty(empty).at(3, 0),
        Box(&TxtEmail, "TxtEmail").caption("Email").column("Email").saves().whenEmpty(empty).at(3, 2),
        Box(&TxtWifeTel, "TxtWifeTel").caption("配偶或家庭电话").column("配偶或家庭电话").saves().whenEmpty(empty)
            .at(1, 2),
        Box(&TxtMemo, "TxtMemo").column("备注").saves().whenEmpty(empty).at(0, 3, 4).tip("备注"),
    });
}

void FrmEmployee::buildSearchBoxes()
{
    // Leaving any box, an empty one too, empties the other three: one condition applies.
    const QString search = QStringLiteral("2");
    BuildBoxes(FindBoxes(), 2, {}, {
        Box(&TxtWorkerF, "TxtWorkerF").caption("姓名").at(0, 0).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtPassWordF, TxtAddressF, TxtNumF}); }),
        Box(&TxtPassWordF, "TxtPassWordF").caption("登录口令").at(0, 1).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtWorkerF, TxtAddressF, TxtNumF}); }),
        Box(&TxtAddressF, "TxtAddressF").caption("住址").at(1, 0).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtWorkerF, TxtPassWordF, TxtNumF}); }),
        Box(&TxtNumF, "TxtNumF").caption("证件号码").at(1, 1).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtWorkerF, TxtPassWordF, TxtAddressF}); }),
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
    AddEmptyRecord(TxtWorker);
    ui::setPresetText(TxtRSRQ, QStringLiteral("2001-8-1"));
}

void FrmEmployee::SaveRecord()
{
    // No question: the staff member is stored at once.
    SaveSteps save;
    save.check = [this] {
        // Blanks are a name and a password; only an empty box is missing.
        if (TxtWorker->text().isEmpty() || TxtPassWord->text().isEmpty())
            throw SaveRefusal{QStringLiteral("事务所名录名称和登录口令为必填项！"), firm::AppTitle(), TxtWorker};
    };
    save.goneText = QStringLiteral("要更新的记录已不在数据库中。");
    SaveByRows(save);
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
