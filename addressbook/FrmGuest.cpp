#include "addressbook/FrmGuest.h"

#include "addressbook/ClientDeletion.h"
#include "addressbook/ClientListPrint.h"
#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "common/FormControls.h"
#include "common/ListOrder.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "platform/TextGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace {

const QColor kSearchBoxColor(255, 192, 255);
const QColor kSearchFrameColor(192, 192, 255);

RecordForm::Config guestConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmGuest");
    c.caption = QStringLiteral("Orvenda--客户信息");
    // Columns 13 and 14 keep the grid's own width.
    c.columns = {
        ListColumn("客户名称ID").width(0.03).header("ID").key(),
        ListColumn("客户名称").width(0.19),
        ListColumn("类别").width(0.06),
        ListColumn("地址").width(0.19),
        ListColumn("邮编").width(0.08),
        ListColumn("电话").width(0.15),
        ListColumn("Email").width(0.09),
        ListColumn("传真").width(0.12),
        ListColumn("顾问单位").width(0.06).yesNo(),
        ListColumn("网址").hidden(),
        ListColumn("备注").hidden(),
        ListColumn("主要联系人").hidden(),
        ListColumn("顾问律师").hidden(),
    };
    c.hasSearchFrame = true;
    c.table = QStringLiteral("客户通讯录");
    // The list reads the table by its key: a save puts its one row in place.
    c.listInKeyOrder = true;
    c.undoKeepsListWhenUntyped = true;
    // Errors show their number directly followed by the description; a button
    // whose step fails reports it and leaves the window usable.
    c.setNewAdoErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberDescription};
    c.loadErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberDescription};
    c.buttonErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberDescription};
    return c;
}

} // namespace

FrmGuest::FrmGuest(QWidget *parent)
    : RecordForm(guestConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();

    CmdButton(4)->setToolTip(QStringLiteral("击“添加”按钮，添加一条记录。"));
    CmdButton(9)->setToolTip(QString());
    CmdExit->setToolTip(QStringLiteral("关闭条件查寻窗口"));
    HFlexGridRoom->setToolTip(
        QStringLiteral("双击记录，该条记录即显示在“输入”栏内。按下“修改”命令按钮，可对该条记录进行修改。"));

    // CmdExit is the cancel button of the search frame: Esc presses it.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (CmdExit->isVisible() && CmdExit->isEnabled())
            CmdExit->click();
    });
}

void FrmGuest::buildInputs()
{
    const QString twoContacts = QStringLiteral("填写主要联系人姓名和电话");
    // Left column; the category box is two rows high, the two marks stacked
    // beside it. Right column; then the remarks, to the end of the frame.
    // What the user typed is written; a box left empty on 添加 leaves the
    // column's default.
    const WhenEmpty empty = WhenEmpty::Default;
    BuildBoxes(RecordBoxes(), 4, {3, 2, 5, 6}, {
        Box(&TxtGuestID, "TxtGuestID").column("客户名称ID"),
        Box(&TxtGuestName, "TxtGuestName").caption("客户名称").column("客户名称").saves().whenEmpty(empty)
            .at(0, 0, 1, 2).tip("必填项目"),
        Box(&TxtAddress, "TxtAddress").caption("地址").column("地址").saves().whenEmpty(empty).at(1, 0, 1, 2),
        Box(&CboKind, "CboKind").caption("类别").column("类别").saves().whenEmpty(empty).at(2, 0, 2),
        Box(&TxtTel, "TxtTel").caption("电话").column("电话").saves().whenEmpty(empty).at(4, 0, 1, 2)
            .tip("可以输入多个电话号码"),
        Box(&TxtHttp, "TxtHttp").caption("http://").column("网址").saves().whenEmpty(empty).at(5, 0, 1, 2),
        Box(&ChkAdviser, "ChkAdviser").caption("顾问单位").column("顾问单位").saves().at(3, 1),
        Box(&TxtEmail, "TxtEmail").caption("Email").column("Email").saves().whenEmpty(empty).at(0, 2),
        Box(&TxtFax, "TxtFax").caption("传真").column("传真").saves().whenEmpty(empty).at(1, 2),
        Box(&TxtPostcode, "TxtPostcode").caption("邮编").column("邮编").saves().whenEmpty(empty).at(2, 2),
        Box(&TxtZYLXR, "TxtZYLXR").caption("主要联系人").column("主要联系人").saves().whenEmpty(empty).at(4, 2)
            .tip(twoContacts),
        Box(&CboFLGW, "CboFLGW").caption("顾问律师").column("顾问律师").saves().whenEmpty(empty).at(5, 2)
            .tip("在下拉菜单中直接选中顾问律师(律师姓名已经在职员名录中有记录)"),
        Box(&TxtMemo, "TxtMemo").column("备注").saves().whenEmpty(empty).at(0, 3, 6).tip("备注"),
        Box(&TxtFRDB, "TxtFRDB").caption("法人代表").column("法人代表").saves().whenEmpty(empty).at(3, 2)
            .tip(twoContacts),
        Box(&ChkWTDL, "ChkWTDL").caption("委托代理").column("委托代理").saves().at(2, 1),
    });
}

void FrmGuest::buildSearchBoxes()
{
    const QString search = QStringLiteral("2");
    // One condition at a time: what the user types or leaves in one box empties
    // the others. The address box reacts to typing only, not to being emptied
    // by another box, or a name would be emptied in turn and the search list everything.
    BuildBoxes(FindBoxes(), 2, {2, 3}, {
        Box(&TxtGuestF, "TxtGuestF").caption("客户名称").at(0, 0).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtAddressF, TxtTelF, ChkAdviserF}); }),
        Box(&TxtTelF, "TxtTelF").caption("电话").at(1, 0).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtGuestF, TxtAddressF, ChkAdviserF}); }),
        Box(&TxtAddressF, "TxtAddressF").caption("地址").at(2, 0).tag(search),
        Box(&ChkAdviserF, "ChkAdviserF").caption("顾问单位").at(0, 1)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtGuestF, TxtAddressF, TxtTelF}); }),
    });
    for (QLineEdit *box : {TxtGuestF, TxtTelF, TxtAddressF})
        SetBoxColor(box, kSearchBoxColor);
    SetFrameColor(FraFind, kSearchFrameColor);
    connect(TxtAddressF, &QLineEdit::textEdited, this,
            [this] { ClearOtherSearchBoxes({TxtGuestF, TxtTelF, ChkAdviserF}); });
}

db::SqlQuery FrmGuest::BuildListSQL()
{
    return db::SqlQuery("select * from 客户通讯录");
}

void FrmGuest::FillLists()
{
    FillPickList({CboKind}, FirstEntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("类别"), QStringLiteral("客户名称ID")));
    FillPickList({CboFLGW}, EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("姓名"), QStringLiteral("职员ID")));
    // Filling an empty list picks its first entry; the boxes show the record again.
    RefreshInputs();
}

void FrmGuest::AddRecord()
{
    AddEmptyRecord(TxtGuestName);
}

void FrmGuest::SaveRecord()
{
    // No question: the client is stored at once.
    SaveSteps save;
    save.check = [this] {
        if (TxtGuestName->text().isEmpty())
            throw SaveRefusal{QStringLiteral("客户名称为必填项！"), firm::AppTitle(), TxtGuestName};
    };
    save.goneText = QStringLiteral("要更新的记录已不在数据库中。");
    SaveByRows(save);
}

void FrmGuest::DeleteRecord()
{
    const QString name = TxtGuestName->text();
    const QString question = QStringLiteral("确定要删除 ") + name + QStringLiteral(" 的记录吗？\n") + name
        + QStringLiteral(" 的相关：\n1、联系人记录\n2、案件记录\n3、常年法律顾问记录\n4、公务记事\n5、归档文书\n也将一并删除！");
    // The client and everything that belongs to it.
    DeleteStep step;
    step.remove = RemoveRow::Own;
    step.removeOwn = [](qint64 id) { addressbook::DeleteClientCascade(mdl::DbConn(), id); };
    DeleteCurrentRecord(AskYesNo(question), step);
}

void FrmGuest::RunSearch()
{
    const std::vector<SearchCondition> conditions = {
        LikeCondition(TxtGuestF, QStringLiteral("客户通讯录.客户名称")),
        LikeCondition(TxtAddressF, QStringLiteral("客户通讯录.地址")),
        LikeCondition(TxtTelF, QStringLiteral("客户通讯录.电话")),
        FixedCondition(ChkAdviserF, QStringLiteral(" where 客户通讯录.顾问单位 <> 0")),
    };
    const db::SqlQuery base("select * from 客户通讯录 ");
    // An empty result is shown as it is, without a message.
    SearchEnd end;
    end.reportNotFound = false;
    end.lockInputs = false;
    ShowSearchResult(BuildOneConditionQuery(base, conditions).query, end);
}

void FrmGuest::PrintList()
{
    addressbook::PrintClientList(*HFlexGridRoom, [this](const QString &name) { return ColumnOf(name); }, this);
}
