#include "addressbook/FrmWorker.h"

#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/ListEntry.h"
#include "common/ListOrder.h"
#include "common/InputChecks.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "common/ResolveClientName.h"
#include "platform/PresetText.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const char *const kListSql =
    "SELECT 客户联系人.联系人ID, 客户联系人.客户名称ID, 客户联系人.姓名, 客户联系人.职务, 客户联系人.电话, "
    "客户联系人.手机, 客户联系人.Email, 客户联系人.性别, 客户联系人.住址, 客户联系人.民族, 客户联系人.邮政编码, "
    "客户联系人.出生日期, 客户联系人.备注, 客户通讯录.客户名称 FROM 客户联系人 INNER JOIN 客户通讯录 "
    "ON 客户联系人.客户名称ID = 客户通讯录.客户名称ID";

RecordForm::Config workerConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmWorker");
    c.caption = QStringLiteral("Orvenda--客户联系人通讯录");
    c.columns = {
        ListColumn("联系人ID").width(0.03).key(),
        ListColumn("客户名称ID").hidden(),
        ListColumn("姓名").width(0.12),
        ListColumn("职务").width(0.08),
        ListColumn("电话").width(0.15),
        ListColumn("手机").width(0.12),
        ListColumn("Email").width(0.11),
        ListColumn("性别").hidden(),
        ListColumn("住址").width(0.18),
        ListColumn("民族").hidden(),
        ListColumn("邮政编码").hidden(),
        ListColumn("出生日期").hidden(),
        ListColumn("备注").hidden(),
        ListColumn("客户名称").width(0.19),
    };
    c.table = QStringLiteral("客户联系人");
    c.hasSearchFrame = true;
    c.undoRestoresBookmark = false;
    // Errors show their number with the description; a list query that fails
    // reaches the handler of whoever asked for the list.
    c.setNewAdoErrors = {RecordForm::OnError::PassToCaller, RecordForm::ErrorText::NumberBlankDescription};
    c.buttonErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    c.loadErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

QString noClientMessage(const QString &name)
{
    return QStringLiteral("客户信息中没有：") + name
        + QStringLiteral(" 的记录。\n请先在“客户信息”窗口中添加客户信息，再添加客户的联系人信息");
}

} // namespace

FrmWorker::FrmWorker(QWidget *parent)
    : RecordForm(workerConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();

    CmdButton(4)->setToolTip(QStringLiteral("击“添加”按钮，添加一条记录。"));
    CmdButton(9)->setToolTip(QString());
    CmdExit->setToolTip(QStringLiteral("关闭条件查寻窗口"));
}

QString FrmWorker::GuestFilePath()
{
    return QDir(mdl::ProgramDir()).filePath(QStringLiteral("strguest.text"));
}

void FrmWorker::buildInputs()
{
    const QString phones = QStringLiteral("可以输入多个电话号码");
    // Every check runs whenever the box is left, locked or not.
    auto length = [](QLineEdit **box, int limit, bool trimmed, const QString &message) {
        return [box, limit, trimmed, message](bool &cancel) {
            cancel = CheckTextLength((*box)->text(), limit, trimmed, message);
        };
    };
    BuildBoxes(RecordBoxes(), 3, {3, 2, 2}, {
        // Only a pick from the list names the client by the entry's number;
        // anything typed is a name.
        Box(&CboGuest, "CboGuest").caption("客户名称").column("客户名称")
            .savesId("客户名称ID", &TxtGuestID, [this] { return resolveClientId(); }).at(0, 0)
            .validateAlways([this](bool &cancel) { CboGuest_Validate(cancel); }),
        Box(&TxtName, "TxtName").caption("姓名").column("姓名").saves().at(0, 1).tip("必填项目").text("Kestrova所")
            .validateAlways(length(&TxtName, 12, false, QStringLiteral("姓名不能超过6个汉字"))),
        Box(&TxtAddress, "TxtAddress").caption("住址").column("住址").savesWithBlank().at(1, 0),
        Box(&TxtTel, "TxtTel").caption("电话").column("电话").savesWithBlank().at(1, 1).tip(phones),
        Box(&CboJob, "CboJob").caption("职务").column("职务").savesWithBlank().at(1, 2)
            .entries({"总经理\t", "经理", "总裁", "主任", "所长", "厂长"}),
        Box(&TxtDate, "TxtDate").date().caption("出生日期").column("出生日期")
            .saves().whenEmpty(WhenEmpty::Keep).at(2, 1)
            .validateAlways([this](bool &cancel) { cancel = CheckDateBox(TxtDate, DateGuard::NonEmpty, DateHint1985()); }),
        Box(&CboSex, "CboSex").caption("性别").column("性别").saves().at(0, 2).entries({"男", "女"}, "男")
            .validateAlways([this](bool &cancel) {
                cancel = CheckTextLength(CboSex->currentText(), 4, false, QStringLiteral("性别不能超过2个汉字"));
            }),
        Box(&TxtNation, "TxtNation").caption("民族").column("民族").savesWithBlank().at(2, 2)
            .validateAlways(length(&TxtNation, 12, true, QStringLiteral("民族不能超过6个汉字"))),
        Box(&TxtPostcode, "TxtPostcode").caption("邮编").column("邮政编码").savesWithBlankOnAdd().at(3, 0)
            .validateAlways(length(&TxtPostcode, 7, true, QStringLiteral("邮政编码不能超过6位数(半角)"))),
        Box(&TxtEmail, "TxtEmail").caption("Email").column("Email").savesWithBlank().at(3, 1),
        // The remarks take the room right of the e-mail box.
        Box(&TxtMemo, "TxtMemo").column("备注").savesWithBlank().at(3, 2).tip("备注"),
        Box(&TxtMtel, "TxtMtel").caption("手机").column("手机").savesWithBlank().at(2, 0).tip(phones),
        Box(&TxtID, "TxtID").column("联系人ID"),
        Box(&TxtGuestID, "TxtGuestID").column("客户名称ID"),
    });
    QFont bold = TxtName->font();
    bold.setBold(true);
    TxtName->setFont(bold);
    TxtMemo->setFixedHeight(TxtEmail->sizeHint().height() * 2);
}

void FrmWorker::buildSearchBoxes()
{
    // Leaving a search box empties the others, so that one condition applies.
    const QString search = QStringLiteral("0");
    BuildBoxes(FindBoxes(), 2, {}, {
        Box(&TxtNameF, "TxtNameF").caption("姓名").at(0, 0).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtAddressF, CboGuestF, CboJobF}); }),
        Box(&TxtAddressF, "TxtAddressF").caption("住址").at(0, 1).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtNameF, CboGuestF, CboJobF}); }),
        Box(&CboJobF, "CboJobF").caption("职务").at(1, 1).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtNameF, TxtAddressF, CboGuestF}); }),
        Box(&CboGuestF, "CboGuestF").caption("客户名称").at(1, 0).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtNameF, TxtAddressF, CboJobF}); }),
    });
}

void FrmWorker::CboGuest_Validate(bool &cancel)
{
    // Only a warning: the save decides what a name that is no client means.
    cancel = false;
    const QString text = CboGuest->currentText();
    if (TrimBlanks(text).isEmpty())
        return;
    if (MatchBoxText(CboGuest).found())
        return;
    if (text.size() >= 2)
        ui::msgBox(noClientMessage(text));
}

db::SqlQuery FrmWorker::BuildListSQL()
{
    return db::SqlQuery(QString::fromUtf8(kListSql));
}

void FrmWorker::FillLists()
{
    // The entries of the client box keep the client's number.
    FillPickList({CboGuest, CboGuestF},
                 EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"), QStringLiteral("客户名称ID")),
                 QStringLiteral("客户名称"), QStringLiteral("客户名称ID"));
    // From the list just read when it holds every contact in key order.
    FillFirstEntryPickLists(rsList(), QStringLiteral("客户联系人"), QStringLiteral("联系人ID"),
                            {{QStringLiteral("职务"), {CboJob, CboJobF}}});
}

void FrmWorker::AddRecord()
{
    PrepareInputsForAdd();
    CboGuest->setFocus();
    SetButtons(MaskEditing());
    ui::setPresetText(CboSex, QStringLiteral("男"));
    // The client of the last saved contact is proposed again.
    Step([&] {
        const QStringList lines = textfiles::readLines(GuestFilePath(), true);
        const QString first = lines.value(0);
        if (!first.isEmpty()) {
            ui::setPresetText(CboGuest, first);
            TxtGuestID->setText(lines.value(1));
        }
    });
    strEditMode = QStringLiteral("add");
}

qlonglong FrmWorker::resolveClientId() const
{
    // A contact is never stored under a client it would not be listed with.
    if (const std::optional<qint64> id = LookUpClientId(CboGuest, TxtGuestID))
        return *id;
    throw SaveRefusal{noClientMessage(CboGuest->currentText()), {}, CboGuest};
}

void FrmWorker::SaveRecord()
{
    SaveSteps save;
    save.check = [this] {
        if (TxtName->text().isEmpty() || CboGuest->currentText().isEmpty())
            throw SaveRefusal{QStringLiteral("客户名称和联系人姓名为必填项！"), QStringLiteral("Tamrivo"), TxtName};
    };
    // The next add proposes this client again, whatever the answer below.
    save.beforeQuestion = [this] {
        const QString text = CboGuest->currentText() + QStringLiteral("\r\n") + QString::number(resolveClientId())
            + QStringLiteral("\r\n");
        if (!textfiles::writeText(GuestFilePath(), text))
            throw std::runtime_error(QStringLiteral("无法写入文件 %1").arg(GuestFilePath()).toStdString());
    };
    save.ask = [this] { return AskSaveRecord(TxtName->text()); };
    // Nothing is written; the list stays as it is.
    save.declined = [this] {
        Step([&] { SetButtonsState(); });
        Step([&] { LockInputs(true); });
    };
    save.goneText = QStringLiteral("该联系人的记录已不存在。");
    SaveByRows(save);
}

void FrmWorker::DeleteRecord()
{
    // Only the contact goes; its client and the other contacts stay.
    DeleteCurrentRecord(AskDeleteRecord(TxtName->text()));
}

void FrmWorker::RunSearch()
{
    const OneConditionQuery q = BuildOneConditionQuery(strListSQL(), {
                                                                       LikeCondition(TxtNameF, QStringLiteral("客户联系人.姓名")),
                                                                       LikeCondition(TxtAddressF, QStringLiteral("客户联系人.住址")),
                                                                       ClientNameCondition(CboGuestF, QStringLiteral("客户联系人.客户名称ID"), QStringLiteral("客户联系人.联系人ID")),
                                                                       LikeCondition(CboJobF, QStringLiteral("客户联系人.职务")),
                                                                   });
    // With every box empty the search frame stays as it is.
    if (q.applied < 0)
        return;
    try {
        ShowSearchResult(q.query);
    } catch (const std::exception &e) {
        // The window leaves its list's errors to the caller: the whole list did
        // not come back after the search. Reported, and tried once more.
        ReportError(e, config().buttonErrors.text);
        try {
            SetNewADO(strListSQL());
            SetButtonsState();
            LockInputs(true);
        } catch (const std::exception &) {
        }
    }
}
