#include "diary/FrmGWJS.h"

#include "common/BoundInputs.h"
#include "common/FirmInfo.h"
#include "common/FormGrid.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kTable = QStringLiteral("公务记事");
const QString kKey = QStringLiteral("记事ID");
const QString kRequired = QStringLiteral("当事人/客户名称、承办人、日期和公务标题为必填项！");

// The offer of a client name the table does not hold, at the check and at the save.
ClientNameTexts clientTexts()
{
    return {QStringLiteral("客户（当事人）信息表中"), QString()};
}

QString timeHint()
{
    return QStringLiteral("请输入\u300018:56\u3000格式的时间");
}

RecordForm::Config makeConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmGWJS");
    c.caption = QStringLiteral("Orvenda--公务记事");
    c.columns = {
        ListColumn("客户名称ID").width(0.04).header("ID").rowNumbers(),
        ListColumn("客户名称").width(0.23),
        ListColumn("记事ID").hidden().key(),
        ListColumn("公务标题").width(0.23),
        ListColumn("日期").hidden(),
        ListColumn("时间").width(0.08),
        ListColumn("地点").hidden(),
        ListColumn("公务记事").hidden(),
        ListColumn("完成").width(0.06).yesNo(),
        ListColumn("日期ymd").width(0.11).header("日期"),
        ListColumn("收入").width(0.08),
        ListColumn("支出").width(0.08),
        ListColumn("顾问单位").width(0.06).yesNo(),
        ListColumn("承办人").hidden(),
        ListColumn("收费用途").width(0.11),
    };
    c.table = kTable;
    // The list reads the table by its key: a save puts its one row in place.
    c.listInKeyOrder = true;
    c.longLists = true;
    c.hasSearchFrame = true;
    // Undo comes back to the first item, not to where 修改 started.
    c.undoRestoresBookmark = false;
    // A list that cannot be read says so; the window stays open on an empty list.
    c.setNewAdoErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    c.buttonErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

} // namespace

FrmGWJS::FrmGWJS(QWidget *parent)
    : RecordForm(makeConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
}

// ---------------------------------------------------------------- controls

void FrmGWJS::buildInputs()
{
    const QString keyTag = QStringLiteral("0");
    const auto digits = [](int &k) { DigitKeyFilter(k, DigitKeysHint()); };
    // Left the item itself (the time beside the date), in the middle its state
    // and money, at the right the details. The key box shows the item but is
    // neither locked nor emptied with the others; ChkGWDW shows the client's flag.
    BuildBoxes(RecordBoxes(), 4, {3, 1, 2, 4}, {
        Box(&TxtGuestID, "TxtGuestID").column("客户名称ID"),
        Box(&TxtID, "TxtID").column("记事ID").tag(keyTag),
        Box(&TxtYYYYMMDD, "TxtYYYYMMDD").column("日期ymd"),
        Box(&CboGWBT, "CboGWBT").caption("事务标题").column("公务标题").saves().at(0, 0, 1, 2).tip("必填项目"),
        Box(&CboDSR, "CboDSR").caption("当事人").column("客户名称")
            .savesId("当事人ID", &TxtGuestID, [this] {
                return SavedClientId(CboDSR, TxtGuestID,
                                     {clientTexts(), {kRequired, firm::AppTitle(), CboDSR}, InputShowsStored(CboDSR)});
            })
            .at(1, 0, 1, 2).tip("选择")
            .validateAlways([this](bool &c) { CboDSR_Validate(c); }),
        Box(&TxtDate, "TxtDate").date().caption("办事日期").column("日期")
            .saves().ymd("日期ymd").whenEmpty(WhenEmpty::Keep).at(2, 0)
            .validate([this](bool &c) { TxtDate_Validate(c); }),
        Box(&txtTime, "txtTime").time().caption("时间").column("时间")
            .saves().whenEmpty(WhenEmpty::Keep, WhenEmpty::Null).at(2, 1)
            .validate([this](bool &c) { txtTime_Validate(c); }),
        Box(&CboAddress, "CboAddress").caption("地点").column("地点").saves().at(3, 0, 1, 2),
        Box(&CboSFYT, "CboSFYT").caption("收费用途").column("收费用途")
            .savesWithBlank().at(4, 0, 1, 2).entries({"顾问费", "咨询费", "差旅费 "}),
        Box(&ChkYWC, "ChkYWC").caption("已完成").column("完成").saves().at(0, 2),
        Box(&CboCBR, "CboCBR").caption("承办人").column("承办人").savesWithBlank().at(2, 2),
        Box(&TxtPay, "TxtPay").money().caption("支出").column("支出")
            .saves().whenEmpty(WhenEmpty::Keep, WhenEmpty::Zero).at(3, 2).keyPress(digits),
        Box(&TxtIncome, "TxtIncome").money().caption("收入").column("收入")
            .saves().whenEmpty(WhenEmpty::Keep, WhenEmpty::Zero).at(4, 2)
            .keyPress(digits),
        Box(&TxtGWJS, "TxtGWJS").column("公务记事").savesWithBlank().at(0, 3, 5).tip("备注"),
        Box(&ChkGWDW, "ChkGWDW").caption("顾问单位").column("顾问单位").shownOnly().at(1, 2),
    });
}

void FrmGWJS::buildSearchBoxes()
{
    const QString search = QStringLiteral("0");
    // Leaving a search box empties the others, so that one condition applies;
    // a date of the period checks itself and keeps the other date.
    const auto others = [this](auto *member) {
        return [this, member](bool &) { ClearOtherSearchBoxes(searchBoxes(), {*member}); };
    };
    const auto date = [this](QLineEdit **box) {
        return [this, box](bool &cancel) {
            cancel = CheckDateBox(*box, DateGuard::NonEmpty, DateHint1985());
            ClearOtherSearchBoxes(searchBoxes(), {TxtDateB, TxtDateE});
        };
    };
    FormGrid g = BuildBoxes(FindBoxes(), 3, {3, 2, 3}, {
        Box(&CboGWBTf, "CboGWBTf").caption("公务标题").at(0, 0).tag(search).validateAlways(others(&CboGWBTf)),
        Box(&CboDSRf, "CboDSRf").caption("当事人").at(0, 1, 1, 2).tag(search).validateAlways(others(&CboDSRf)),
        Box(&TxtDateB, "TxtDateB").caption("日期期限").at(1, 0).tag(search).validateAlways(date(&TxtDateB)),
        Box(&TxtDateE, "TxtDateE").caption("至").at(1, 1).tag(search).validateAlways(date(&TxtDateE)),
        Box(&CboAddressF, "CboAddressF").caption("地点").at(1, 2).tag(search).validateAlways(others(&CboAddressF)),
        Box(&ChkYWCf, "ChkYWCf").caption("未完成").at(2, 0).tag(search).validateAlways(others(&ChkYWCf)),
        Box(&ChkGWDWf, "ChkGWDWf").caption("顾问单位").at(2, 1).tag(search).validateAlways(others(&ChkGWDWf)),
    });
    g.layout()->setRowStretch(3, 1);
}

QList<QWidget *> FrmGWJS::searchBoxes() const
{
    return {CboGWBTf, CboDSRf, TxtDateB, TxtDateE, CboAddressF, ChkYWCf, ChkGWDWf};
}

// ---------------------------------------------------------------- list

db::SqlQuery FrmGWJS::BuildListSQL()
{
    // No ORDER BY: the items come as the database gives them; the inner join
    // leaves out every item whose client row is missing.
    return db::SqlQuery(QStringLiteral("SELECT 客户通讯录.客户名称ID, 客户通讯录.客户名称, "
                                       "公务记事.记事ID, 公务记事.公务标题, "
                                       "公务记事.日期,   公务记事.时间, "
                                       "公务记事.地点,   公务记事.公务记事, "
                                       "公务记事.完成, 公务记事.日期ymd, "
                                       "公务记事.收入, 公务记事.支出, "
                                       "客户通讯录.顾问单位,公务记事.承办人, "
                                       "公务记事.收费用途 "
                                       "FROM 公务记事 INNER JOIN 客户通讯录 ON "
                                       "公务记事.当事人ID = 客户通讯录.客户名称ID "));
}

void FrmGWJS::FillLists()
{
    // Clients keep their numbers: two clients of one name are two entries.
    const QString cases = QStringLiteral("受理案件"), caseKey = QStringLiteral("案件ID");
    FillPickList({CboDSR, CboDSRf},
                 EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"), QStringLiteral("客户名称ID")),
                 QStringLiteral("客户名称"), QStringLiteral("客户名称ID"));
    // Every case's title, repeats included.
    FillPickList({CboGWBT, CboGWBTf}, EntryOrderQuery(cases, QStringLiteral("案由"), caseKey));
    // The places already noted, once each, then the court of every case. The
    // list just read holds every item, unless an item's client is gone.
    FillFirstEntryPickLists(rsList(), kTable, kKey, {{QStringLiteral("地点"), {CboAddress}}});
    FillPickList({CboAddress}, EntryOrderQuery(cases, QStringLiteral("受理法院"), caseKey));
    FillPickList({CboCBR}, EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("姓名"), QStringLiteral("职员ID")));
}

// ---------------------------------------------------------------- 添加, 修改, 撤消

void FrmGWJS::AddRecord()
{
    PrepareInputsForAdd();
    // A new item is not done, whatever the item on display was.
    ChkYWC->setChecked(false);
    CboGWBT->setFocus();
    SetButtons(MaskEditing());
    ui::setPresetText(TxtDate, dates::shortDate(dates::today()));
    ui::setPresetText(txtTime, dates::now().time().toString(QStringLiteral("HH:mm")));
    ui::setPresetText(TxtIncome, QStringLiteral("0"));
    ui::setPresetText(TxtPay, QStringLiteral("0"));
    ui::setPresetText(TxtGWJS, QStringLiteral("公务记事明细"));
    ui::setPresetText(CboCBR, mdl::CurrentUserName());
    strEditMode = QStringLiteral("add");
}

// ---------------------------------------------------------------- 保存, 删除

void FrmGWJS::SaveRecord()
{
    SaveSteps save;
    save.check = [this] {
        if (CboGWBT->currentText().isEmpty() || CboDSR->currentText().isEmpty() || TxtDate->text().isEmpty()
            || CboCBR->currentText().isEmpty())
            throw SaveRefusal{kRequired, firm::AppTitle(), CboDSR};
    };
    // 否: nothing written; an add's boxes show the item on display again.
    save.ask = [this] { return AskSaveRecord(CboDSR->currentText()); };
    save.goneText = QStringLiteral("该记事已不在数据库中。");
    SaveByRows(save);
}

void FrmGWJS::DeleteRecord()
{
    // Asked by the item's title; the list then stands on its first item.
    DeleteCurrentRecord(AskDeleteRecord(CboGWBT->currentText()));
}

// ---------------------------------------------------------------- search

void FrmGWJS::RunSearch()
{
    const OneConditionQuery q = BuildOneConditionQuery(
        strListSQL(), {ClientNameCondition(CboDSRf, QStringLiteral("公务记事.当事人ID"), QStringLiteral("公务记事.记事ID")),
                     LikeCondition(CboGWBTf, QStringLiteral("公务记事.公务标题")),
                     LikeCondition(CboAddressF, QStringLiteral("公务记事.地点")),
                     FixedCondition(ChkYWCf, QStringLiteral(" where 公务记事.完成 = 0")),
                     FixedCondition(ChkGWDWf, QStringLiteral(" where 公务记事.当事人ID IN (SELECT 客户名称ID FROM 客户通讯录 "
                                                             "WHERE 顾问单位 <> 0) ORDER BY 公务记事.记事ID")),
                     DateRangeCondition(TxtDateB, TxtDateE, QStringLiteral("公务记事.日期ymd"))});
    if (q.refused)
        return; // a date of the range is none: DateToYmd has said so
    // An empty result is shown as it is: an empty list, no message.
    ShowSearchResult(q.query, {false, true});
}

// ---------------------------------------------------------------- checks of the boxes

void FrmGWJS::CboDSR_Validate(bool &cancel)
{
    if (ResolveClientName(CboDSR, TxtGuestID, clientTexts())) {
        cancel = true;
        return;
    }
    showClientFlag();
}

void FrmGWJS::showClientFlag()
{
    // Only while an item is typed; browsing shows the listed client's flag.
    if (boundinputs::isLocked(CboDSR))
        return;
    bool adviser = false;
    bool ok = false;
    const qint64 id = TxtGuestID->text().trimmed().toLongLong(&ok);
    try {
        if (ok && !TrimBlanks(CboDSR->currentText()).isEmpty())
            adviser = mdl::DbConn()
                          .scalar(db::SqlQuery(QStringLiteral("SELECT 顾问单位 FROM 客户通讯录 WHERE 客户名称ID = ?"), {id}))
                          .toInt()
                != 0;
    } catch (const std::exception &e) {
        ReportError(e, ErrorText::NumberBlankDescription);
    }
    ChkGWDW->setChecked(adviser);
}

void FrmGWJS::TxtDate_Validate(bool &cancel)
{
    const QString text = TxtDate->text();
    if (text.isEmpty())
        return;
    if (CheckDateBox(TxtDate, DateGuard::NonEmpty, DateHint1985()))
        cancel = true;
    // A text that is no date gets DateToYmd's own message and the number 0.
    TxtYYYYMMDD->setText(QString::number(mdl::DateToYmd(text)));
}

void FrmGWJS::txtTime_Validate(bool &cancel)
{
    // A time, a date or a date with a time.
    if (dates::parseTimeOfDay(txtTime->text()))
        return;
    ui::msgBox(timeHint(), ui::Buttons::Ok);
    cancel = true;
}
