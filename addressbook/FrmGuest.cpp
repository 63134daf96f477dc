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
#include <QComboBox>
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
    c.columnWidths = {0.03, 0.19, 0.06, 0.19, 0.08, 0.15, 0.09, 0.12, 0.06, 0.0001, 0.0001, 0.0001, 0.0001};
    c.keyColumn = 0;
    c.keyField = QStringLiteral("客户名称ID");
    c.hasSearchFrame = true;
    c.savesThroughBinding = true;
    c.table = QStringLiteral("客户通讯录");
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
    BuildBoxes(RecordBoxes(), 4, {3, 2, 5, 6}, {
        // member, name, kind, caption, field, {row, column, rowSpan, columnSpan}, tab, tip
        {&TxtGuestID, QStringLiteral("TxtGuestID"), BoxKind::Line, {}, 0},
        {&TxtGuestName, QStringLiteral("TxtGuestName"), BoxKind::Line, QStringLiteral("客户名称"), 1, {0, 0, 1, 2}, 1,
         QStringLiteral("必填项目")},
        {&TxtAddress, QStringLiteral("TxtAddress"), BoxKind::Line, QStringLiteral("地址"), 3, {1, 0, 1, 2}, 2},
        {&CboKind, QStringLiteral("CboKind"), BoxKind::Combo, QStringLiteral("类别"), 2, {2, 0, 2}, 3},
        {&TxtTel, QStringLiteral("TxtTel"), BoxKind::Line, QStringLiteral("电话"), 5, {4, 0, 1, 2}, 4,
         QStringLiteral("可以输入多个电话号码")},
        {&TxtHttp, QStringLiteral("TxtHttp"), BoxKind::Line, QStringLiteral("http://"), 9, {5, 0, 1, 2}, 5},
        {&ChkAdviser, QStringLiteral("ChkAdviser"), BoxKind::Check, QStringLiteral("顾问单位"), 8, {3, 1}, 6},
        {&ChkWTDL, QStringLiteral("ChkWTDL"), BoxKind::Check, QStringLiteral("委托代理"), 13, {2, 1}, 14},
        {&TxtEmail, QStringLiteral("TxtEmail"), BoxKind::Line, QStringLiteral("Email"), 6, {0, 2}, 7},
        {&TxtFax, QStringLiteral("TxtFax"), BoxKind::Line, QStringLiteral("传真"), 7, {1, 2}, 8},
        {&TxtPostcode, QStringLiteral("TxtPostcode"), BoxKind::Line, QStringLiteral("邮编"), 4, {2, 2}, 9},
        {&TxtFRDB, QStringLiteral("TxtFRDB"), BoxKind::Line, QStringLiteral("法人代表"), 14, {3, 2}, 13, twoContacts},
        {&TxtZYLXR, QStringLiteral("TxtZYLXR"), BoxKind::Line, QStringLiteral("主要联系人"), 11, {4, 2}, 10, twoContacts},
        {&CboFLGW, QStringLiteral("CboFLGW"), BoxKind::Combo, QStringLiteral("顾问律师"), 12, {5, 2}, 11,
         QStringLiteral("在下拉菜单中直接选中顾问律师(律师姓名已经在职员名录中有记录)")},
        {&TxtMemo, QStringLiteral("TxtMemo"), BoxKind::Memo, {}, 10, {0, 3, 6}, 12, QStringLiteral("备注")},
    });
}

void FrmGuest::buildSearchBoxes()
{
    const QString search = QStringLiteral("2");
    // One condition at a time: what the user types or leaves in one box empties
    // the others. The address box reacts to typing only, not to being emptied
    // by another box, or a name would be emptied in turn and the search list everything.
    BuildBoxes(FindBoxes(), 2, {2, 3}, {
        {&TxtGuestF, QStringLiteral("TxtGuestF"), BoxKind::Line, QStringLiteral("客户名称"), kNoField, {0, 0}, 0, {}, search,
         [this](bool &) { ClearOtherSearchBoxes({TxtAddressF, TxtTelF, ChkAdviserF}); }, true},
        {&TxtTelF, QStringLiteral("TxtTelF"), BoxKind::Line, QStringLiteral("电话"), kNoField, {1, 0}, 0, {}, search,
         [this](bool &) { ClearOtherSearchBoxes({TxtGuestF, TxtAddressF, ChkAdviserF}); }, true},
        {&TxtAddressF, QStringLiteral("TxtAddressF"), BoxKind::Line, QStringLiteral("地址"), kNoField, {2, 0}, 0, {}, search},
        {&ChkAdviserF, QStringLiteral("ChkAdviserF"), BoxKind::Check, QStringLiteral("顾问单位"), kNoField, {0, 1}, 0, {}, {},
         [this](bool &) { ClearOtherSearchBoxes({TxtGuestF, TxtAddressF, TxtTelF}); }, true},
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

void FrmGuest::RewriteHeaders()
{
    HFlexGridRoom->setTextMatrix(0, 0, QStringLiteral("ID"));
}

void FrmGuest::PostProcessRows()
{
    // The adviser mark reads 是/否; the agency mark keeps the grid's own text.
    if (HFlexGridRoom->Cols() <= 8)
        return;
    HFlexGridRoom->setColumnRule(8, ui::TextGrid::ColumnRule::YesNo);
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
    BeginBoundAdd(TxtGuestName);
}

void FrmGuest::SaveRecord()
{
    if (TxtGuestName->text().isEmpty())
        return ShowRefusal({QStringLiteral("客户名称为必填项！"), firm::AppTitle(), TxtGuestName});
    // A refused write throws before anything is stored: the window stays
    // adding or editing with what was typed.
    SaveThroughBinding();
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
    addressbook::PrintClientList(*HFlexGridRoom, this);
}
