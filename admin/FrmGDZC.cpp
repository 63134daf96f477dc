#include "admin/FrmGDZC.h"

#include "common/BoundInputs.h"
#include "common/FirmInfo.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "common/ResolveClientName.h"
#include "platform/PresetText.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString kRequired = QStringLiteral("资产名称和承办人为必填项！");

RecordForm::Config makeConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmGDZC");
    c.caption = QStringLiteral("Orvenda--固定资产");
    c.columns = {
        ListColumn("资产ID").width(0.04).header("ID").key(),
        ListColumn("资产名称").width(0.19),
        ListColumn("型号").width(0.15),
        ListColumn("供应商").width(0.15),
        ListColumn("供应商电话").width(0.13),
        ListColumn("供应商地址").hidden(),
        ListColumn("购入日期").hidden(),
        ListColumn("金额").width(0.11),
        ListColumn("年折旧率").hidden(),
        ListColumn("备注").hidden(),
        ListColumn("职员ID").hidden(),
        ListColumn("姓名").width(0.09).header("承办人"),
        ListColumn("购入日期ymd").width(0.11).header("购入日期"),
    };
    c.table = QStringLiteral("固定资产");
    // Undo comes back to the first asset, not to where 修改 started.
    c.undoRestoresBookmark = false;
    c.setNewAdoErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    c.buttonErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

// A text box's filled test of the search: blanks alone are no condition.
SearchCondition nonBlank(SearchCondition c, const QLineEdit *box)
{
    c.filled = [box] { return !TrimBlanks(box->text()).isEmpty(); };
    return c;
}

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

} // namespace

FrmGDZC::FrmGDZC(QWidget *parent)
    : RecordForm(makeConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
}

// ---------------------------------------------------------------- controls

void FrmGDZC::buildInputs()
{
    // The asset and its supplier at the left, purchase and staff in the
    // middle, the remarks at the right.
    const auto digits = [](int &k) {
        DigitKeyFilter(k, QStringLiteral("请输入0－9的数字（半角)\n全部数据输入完毕请按“保存”命令按钮"));
    };
    BuildBoxes(RecordBoxes(), 3, {3, 2, 4}, {
        Box(&TxtID, "TxtID").column("资产ID"),
        Box(&TxtCBRid, "TxtCBRid").column("职员ID"),
        Box(&TxtZCMC, "TxtZCMC").caption("资产名称").column("资产名称").saves().at(0, 0).tip("必填项目"),
        Box(&TxtXH, "TxtXH").caption("型号").column("型号")
            .savesWithBlank().at(1, 0).validate([this](bool &c) { TxtXH_Validate(c); }),
        Box(&TxtGYS, "TxtGYS").caption("供应商").column("供应商").savesWithBlank().at(2, 0),
        Box(&TxtTel, "TxtTel").caption("供应商电话").column("供应商电话")
            .savesWithBlank().at(3, 0).tip("可以输入多个电话号码"),
        Box(&TxtAddress, "TxtAddress").caption("供应商地址").column("供应商地址").savesWithBlank().at(0, 2),
        Box(&CboCBR, "CboCBR").caption("承办人").column("姓名")
            .savesId("承办人ID", &TxtCBRid, [this] { return staffOfBox(); }).at(0, 1)
            .validateAlways([this](bool &c) { CboCBR_Validate(c); }),
        Box(&TxtDate, "TxtDate").date().caption("购买日期").column("购入日期")
            .saves().ymd("购入日期ymd").whenEmpty(WhenEmpty::Keep).at(1, 1).tip("输入日期(半角)：2005-9-30")
            .validate([this](bool &c) { TxtDate_Validate(c); }),
        Box(&TxtPrice, "TxtPrice").money().caption("金额").column("金额")
            .saves().whenEmpty(WhenEmpty::Keep).at(2, 1).keyPress(digits),
        Box(&TxtDiscount, "TxtDiscount").rate().caption("年折旧率%").column("年折旧率")
            .saves().whenEmpty(WhenEmpty::Keep).at(3, 1)
            .validate([this](bool &c) { TxtDiscount_Validate(c); }).keyPress(digits),
        Box(&TxtMemo, "TxtMemo").column("备注").savesWithBlank().at(1, 2, 3).tip("备注"),
    });
}

void FrmGDZC::buildSearchBoxes()
{
    const QString search = QStringLiteral("2");
    // Leaving a box, an empty one too, empties the other two: one condition applies.
    BuildBoxes(FindBoxes(), 2, {3, 2}, {
        Box(&TxtZCMCf, "TxtZCMCf").caption("资产名称").at(0, 0).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtGYSf, TxtDateF}); }),
        Box(&TxtGYSf, "TxtGYSf").caption("供应商").at(1, 0).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtZCMCf, TxtDateF}); }),
        Box(&TxtDateF, "TxtDateF").caption("购买日期(小于)").at(0, 1).tag(search)
            .validateAlways([this](bool &c) { TxtDateF_Validate(c); }),
    });
}

// ---------------------------------------------------------------- list

db::SqlQuery FrmGDZC::BuildListSQL()
{
    // No ORDER BY: the assets come as the database gives them; the inner join
    // leaves out every asset whose staff row is missing.
    return db::SqlQuery(QStringLiteral("SELECT 固定资产.资产ID, 固定资产.资产名称, "
                                       "固定资产.型号,   固定资产.供应商, "
                                       "固定资产.供应商电话, 固定资产.供应商地址,"
                                       "固定资产.购入日期, 固定资产.金额, "
                                       "固定资产.年折旧率, 固定资产.备注, "
                                       "事务所名录.职员ID, 事务所名录.姓名, "
                                       "固定资产.购入日期ymd "
                                       "FROM 事务所名录 INNER JOIN 固定资产 ON 事务所名录.职员ID "
                                       "= 固定资产.承办人ID"));
}

void FrmGDZC::FillLists()
{
    // The staff names keep their numbers: two people of one name are two entries.
    FillPickList({CboCBR}, EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("职员ID, 姓名"), QStringLiteral("职员ID")),
                 QStringLiteral("姓名"), QStringLiteral("职员ID"));
}

// ---------------------------------------------------------------- 添加, 修改, 撤消

void FrmGDZC::AddRecord()
{
    PrepareInputsForAdd();
    TxtZCMC->setFocus();
    SetButtons(MaskEditing());
    strEditMode = QStringLiteral("add");
}

// ---------------------------------------------------------------- 保存, 删除

qint64 FrmGDZC::staffOfBox()
{
    // An asset without its staff member would vanish from the list.
    const std::optional<qint64> staffId = LookUpNameId(CboCBR, TxtCBRid, StaffTable());
    if (!staffId)
        throw SaveRefusal{kRequired, firm::AppTitle(), TxtZCMC};
    TxtCBRid->setText(QString::number(*staffId));
    return *staffId;
}

void FrmGDZC::SaveRecord()
{
    SaveSteps save;
    save.check = [this] {
        if (TxtZCMC->text().isEmpty() || CboCBR->currentText().isEmpty())
            throw SaveRefusal{kRequired, firm::AppTitle(), TxtZCMC};
    };
    save.ask = [this] { return AskSaveRecord(TxtXH->text()); };
    // Nothing written; what was typed stays in view, locked, over the asset
    // where 修改 last started.
    save.declined = [this] { KeepTypedAfterDecline(BoundBoxes(), true); };
    save.goneText = QStringLiteral("该资产已不在数据库中。");
    SaveByRows(save);
}

void FrmGDZC::DeleteRecord()
{
    // The question names the asset on display, which is the one deleted.
    Step([&] { RefreshInputs(); });
    DeleteCurrentRecord(AskDeleteRecord(TxtZCMC->text()));
}

// ---------------------------------------------------------------- search

void FrmGDZC::RunSearch()
{
    const OneConditionQuery q = BuildOneConditionQuery(
        strListSQL(),
        {nonBlank(LikeCondition(TxtZCMCf, QStringLiteral("固定资产.资产名称")), TxtZCMCf),
         nonBlank(LikeCondition(TxtGYSf, QStringLiteral("固定资产.供应商")), TxtGYSf),
         // Bought strictly before that day.
         nonBlank(BoxCondition(TxtDateF, QStringLiteral(" where 固定资产.购入日期ymd < ?"),
                               [](const QString &text) { return QVariant(qlonglong(mdl::DateToYmd(text))); }),
                  TxtDateF)});
    if (q.applied < 0)
        return; // nothing to search for: the frame stays, the list is unchanged
    ShowSearchResult(q.query);
}

// ---------------------------------------------------------------- checks of the boxes

void FrmGDZC::CboCBR_Validate(bool &cancel)
{
    if (ResolveStaffName(CboCBR, TxtCBRid))
        cancel = true;
}

void FrmGDZC::TxtXH_Validate(bool &cancel)
{
    // The blank a stored model keeps is not the user's.
    if (CheckTextLength(withoutTrailingBlanks(TxtXH->text()), 30, false, QStringLiteral("型号不能超过15个汉字")))
        cancel = true;
}

void FrmGDZC::TxtDate_Validate(bool &cancel)
{
    if (CheckDateBox(TxtDate, DateGuard::NonBlank, DateHint2005()))
        cancel = true;
}

void FrmGDZC::TxtDiscount_Validate(bool &)
{
    const QString text = TxtDiscount->text();
    if (TrimBlanks(text).isEmpty()) {
        ui::setPresetText(TxtDiscount, QStringLiteral("0"));
        return;
    }
    if (!dates::isNumeric(text)) {
        ui::msgBox(QStringLiteral("折扣率请输入半角数字!"), ui::Buttons::Ok);
        ui::setPresetText(TxtDiscount, QStringLiteral("0"));
    }
}

void FrmGDZC::TxtDateF_Validate(bool &cancel)
{
    ClearOtherSearchBoxes({TxtGYSf, TxtZCMCf});
    if (CheckDateBox(TxtDateF, DateGuard::NonBlank, DateHint2005()))
        cancel = true;
}
