#include "admin/FrmEmployee.h"

#include "common/BoundInputs.h"
#include "common/FirmInfo.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"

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
    QWidget *f = RecordBoxes();
    TxtWorker = MakeLine(f, QStringLiteral("TxtWorker"), QStringLiteral("必填项目"));
    // The password is shown as typed: the administrator reads it here.
    TxtPassWord = MakeLine(f, QStringLiteral("TxtPassWord"), QStringLiteral("必填项目"));
    CboLimit = MakeCombo(f, QStringLiteral("CboLimit"));
    // The lawyer's role is stored with the tab it was designed with.
    CboLimit->addItems({QStringLiteral("系统管理员"), QStringLiteral("律师\t")});
    CboKind = MakeCombo(f, QStringLiteral("CboKind"));
    CboKind->addItems({QStringLiteral("身份证"), QStringLiteral("律师证")});
    CboSex = MakeCombo(f, QStringLiteral("CboSex"));
    CboSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    for (QComboBox *c : {CboLimit, CboKind, CboSex})
        c->setCurrentIndex(-1);
    TxtNum = MakeLine(f, QStringLiteral("TxtNum"));
    TxtRSRQ = MakeLine(f, QStringLiteral("TxtRSRQ"));
    TxtAddress = MakeLine(f, QStringLiteral("TxtAddress"));
    TxtWifeTel = MakeLine(f, QStringLiteral("TxtWifeTel"));
    TxtTel = MakeLine(f, QStringLiteral("TxtTel"), QStringLiteral("可以输入多个电话号码"));
    TxtEmail = MakeLine(f, QStringLiteral("TxtEmail"));
    TxtMemo = MakeMemo(f, QStringLiteral("TxtMemo"));
    TxtMemo->setToolTip(QStringLiteral("备注"));
    TxtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Name and login first; the remarks stand right of Email and take the
    // right part of the frame.
    FormGrid g(f, 4);
    g.setWidths({3, 2, 3, 4});
    g.column(0, {{QStringLiteral("姓名"), TxtWorker}, {QStringLiteral("住址"), TxtAddress},
                 {QStringLiteral("证件类型"), CboKind}, {QStringLiteral("证件号码"), TxtNum}});
    g.column(1, {{QStringLiteral("登录口令"), TxtPassWord}, {QStringLiteral("电话"), TxtTel},
                 {QStringLiteral("性别"), CboSex}});
    g.column(2, {{QStringLiteral("使用权限"), CboLimit}, {QStringLiteral("配偶或家庭电话"), TxtWifeTel},
                 {QStringLiteral("入所日期"), TxtRSRQ}, {QStringLiteral("Email"), TxtEmail}});
    g.add(0, 3, {QString(), TxtMemo, 4});

    SetTabChain({TxtWorker, TxtPassWord, CboLimit, TxtAddress, TxtTel, CboKind, CboSex, TxtRSRQ, TxtNum, TxtEmail,
                 TxtWifeTel, TxtMemo});

    BindInput(TxtWorker, 1);
    BindInput(TxtPassWord, 2);
    BindInput(CboLimit, 3);
    BindInput(CboKind, 4);
    BindInput(TxtNum, 5);
    BindInput(TxtRSRQ, 6, BoundFormat::Date);
    BindInput(CboSex, 7);
    BindInput(TxtAddress, 8);
    BindInput(TxtWifeTel, 9);
    BindInput(TxtTel, 10);
    BindInput(TxtEmail, 11);
    BindInput(TxtMemo, 12);

    // A row added by the asset window has no date: while browsing, leaving
    // its locked box must not trap the focus there.
    ui::installValidate(TxtRSRQ, StandAsideWhenLocked(TxtRSRQ, [this](bool &c) { TxtRSRQ_Validate(c); }));
}

void FrmEmployee::buildSearchBoxes()
{
    QWidget *f = FindBoxes();
    TxtWorkerF = MakeLine(f, QStringLiteral("TxtWorkerF"));
    TxtPassWordF = MakeLine(f, QStringLiteral("TxtPassWordF"));
    TxtAddressF = MakeLine(f, QStringLiteral("TxtAddressF"));
    TxtNumF = MakeLine(f, QStringLiteral("TxtNumF"));
    const QList<QWidget *> boxes{TxtWorkerF, TxtPassWordF, TxtAddressF, TxtNumF};
    for (QWidget *box : boxes)
        boundinputs::setTag(box, QStringLiteral("2"));

    FormGrid g(f, 2);
    g.column(0, {{QStringLiteral("姓名"), TxtWorkerF}, {QStringLiteral("住址"), TxtAddressF}});
    g.column(1, {{QStringLiteral("登录口令"), TxtPassWordF}, {QStringLiteral("证件号码"), TxtNumF}});
    SetTabChain({TxtWorkerF, TxtPassWordF, TxtAddressF, TxtNumF});

    // Leaving any box, an empty one too, empties the other three: one condition applies.
    for (QWidget *box : boxes)
        ui::installValidate(box, [boxes, box](bool &) { ClearOtherSearchBoxes(boxes, {box}); });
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
    TxtRSRQ->setText(QStringLiteral("2001-8-1"));
}

void FrmEmployee::SaveRecord()
{
    // Blanks are a name and a password; only an empty box is missing.
    if (TxtWorker->text().isEmpty() || TxtPassWord->text().isEmpty()) {
        ui::msgBox(QStringLiteral("事务所名录名称和登录口令为必填项！"), ui::Buttons::Ok, firm::AppTitle());
        TxtWorker->setFocus();
        return;
    }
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
