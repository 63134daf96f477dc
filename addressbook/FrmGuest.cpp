#include "addressbook/FrmGuest.h"

#include "addressbook/ClientDeletion.h"
#include "addressbook/ClientListPrint.h"
#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/ListOrder.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    c.writes = {QStringLiteral("客户通讯录"), c.keyField};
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
    QWidget *f = RecordBoxes();
    TxtGuestID = MakeLine(f, QStringLiteral("TxtGuestID"));
    TxtGuestID->setVisible(false);
    TxtGuestName = MakeLine(f, QStringLiteral("TxtGuestName"), QStringLiteral("必填项目"));
    TxtAddress = MakeLine(f, QStringLiteral("TxtAddress"));
    CboKind = MakeCombo(f, QStringLiteral("CboKind"));
    TxtTel = MakeLine(f, QStringLiteral("TxtTel"), QStringLiteral("可以输入多个电话号码"));
    TxtHttp = MakeLine(f, QStringLiteral("TxtHttp"));
    ChkAdviser = MakeCheck(f, QStringLiteral("ChkAdviser"), QStringLiteral("顾问单位"));
    ChkWTDL = MakeCheck(f, QStringLiteral("ChkWTDL"), QStringLiteral("委托代理"));
    TxtEmail = MakeLine(f, QStringLiteral("TxtEmail"));
    TxtFax = MakeLine(f, QStringLiteral("TxtFax"));
    TxtPostcode = MakeLine(f, QStringLiteral("TxtPostcode"));
    TxtFRDB = MakeLine(f, QStringLiteral("TxtFRDB"), QStringLiteral("填写主要联系人姓名和电话"));
    TxtZYLXR = MakeLine(f, QStringLiteral("TxtZYLXR"), QStringLiteral("填写主要联系人姓名和电话"));
    CboFLGW = MakeCombo(f, QStringLiteral("CboFLGW"),
                       QStringLiteral("在下拉菜单中直接选中顾问律师(律师姓名已经在职员名录中有记录)"));
    TxtMemo = MakeMemo(f, QStringLiteral("TxtMemo"));
    TxtMemo->setToolTip(QStringLiteral("备注"));
    TxtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Left column; the category box is two rows high, the two marks stacked
    // beside it. Right column; then the remarks, to the end of the frame.
    FormGrid g(f, 4);
    g.setWidths({3, 2, 5, 6});
    g.column(0, {{QStringLiteral("客户名称"), TxtGuestName, 1, 2}, {QStringLiteral("地址"), TxtAddress, 1, 2},
                 {QStringLiteral("类别"), CboKind, 2}, {QStringLiteral("电话"), TxtTel, 1, 2},
                 {QStringLiteral("http://"), TxtHttp, 1, 2}});
    g.column(1, {{QString(), ChkWTDL}, {QString(), ChkAdviser}}, 2);
    g.column(2, {{QStringLiteral("Email"), TxtEmail}, {QStringLiteral("传真"), TxtFax}, {QStringLiteral("邮编"), TxtPostcode},
                 {QStringLiteral("法人代表"), TxtFRDB}, {QStringLiteral("主要联系人"), TxtZYLXR},
                 {QStringLiteral("顾问律师"), CboFLGW}});
    g.add(0, 3, {QString(), TxtMemo, 6});

    const QList<QWidget *> tabOrder = {TxtGuestName, TxtAddress, CboKind,  TxtTel,  TxtHttp,
                                       ChkAdviser,   TxtEmail,   TxtFax,   TxtPostcode, TxtZYLXR,
                                       CboFLGW,      TxtMemo,    TxtFRDB,  ChkWTDL};
    SetTabChain(tabOrder);

    BindInput(TxtGuestID, 0);
    BindInput(TxtGuestName, 1);
    BindInput(CboKind, 2);
    BindInput(TxtAddress, 3);
    BindInput(TxtPostcode, 4);
    BindInput(TxtTel, 5);
    BindInput(TxtEmail, 6);
    BindInput(TxtFax, 7);
    BindInput(ChkAdviser, 8);
    BindInput(TxtHttp, 9);
    BindInput(TxtMemo, 10);
    BindInput(TxtZYLXR, 11);
    BindInput(CboFLGW, 12);
    BindInput(ChkWTDL, 13);
    BindInput(TxtFRDB, 14);
    SetLockExtras({ChkAdviser, ChkWTDL});
}

void FrmGuest::buildSearchBoxes()
{
    QWidget *f = FindBoxes();
    TxtGuestF = MakeLine(f, QStringLiteral("TxtGuestF"));
    TxtTelF = MakeLine(f, QStringLiteral("TxtTelF"));
    TxtAddressF = MakeLine(f, QStringLiteral("TxtAddressF"));
    ChkAdviserF = MakeCheck(f, QStringLiteral("ChkAdviserF"), QStringLiteral("顾问单位"));

    QPalette boxes = TxtGuestF->palette();
    boxes.setColor(QPalette::Base, kSearchBoxColor);
    for (QLineEdit *box : {TxtGuestF, TxtTelF, TxtAddressF}) {
        boundinputs::setTag(box, QStringLiteral("2"));
        box->setPalette(boxes);
    }
    QPalette frame = FraFind->palette();
    frame.setColor(QPalette::Window, kSearchFrameColor);
    FraFind->setPalette(frame);
    FraFind->setAutoFillBackground(true);

    FormGrid g(f, 2);
    g.setWidths({2, 3});
    g.column(0, {{QStringLiteral("客户名称"), TxtGuestF}, {QStringLiteral("电话"), TxtTelF},
                 {QStringLiteral("地址"), TxtAddressF}});
    g.add(0, 1, {QString(), ChkAdviserF});

    // One condition at a time: what the user types or leaves in one box empties
    // the others. The address box reacts to typing only, not to being emptied
    // by another box, or a name would be emptied in turn and the search list everything.
    connect(TxtAddressF, &QLineEdit::textEdited, this,
            [this] { ClearOtherSearchBoxes({TxtGuestF, TxtTelF, ChkAdviserF}); });
    ui::installValidate(TxtGuestF, [this](bool &) { ClearOtherSearchBoxes({TxtAddressF, TxtTelF, ChkAdviserF}); });
    ui::installValidate(TxtTelF, [this](bool &) { ClearOtherSearchBoxes({TxtGuestF, TxtAddressF, ChkAdviserF}); });
    ui::installValidate(ChkAdviserF, [this](bool &) { ClearOtherSearchBoxes({TxtGuestF, TxtAddressF, TxtTelF}); });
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
    if (TxtGuestName->text().isEmpty()) {
        ui::msgBox(QStringLiteral("客户名称为必填项！"), ui::Buttons::Ok, firm::AppTitle());
        TxtGuestName->setFocus();
        return;
    }
    // A refused write throws before anything is stored: the window stays
    // adding or editing with what was typed.
    SaveThroughBinding();
}

void FrmGuest::DeleteRecord()
{
    const QString name = TxtGuestName->text();
    const QString question = QStringLiteral("确定要删除 ") + name + QStringLiteral(" 的记录吗？\n") + name
        + QStringLiteral(" 的相关：\n1、联系人记录\n2、案件记录\n3、常年法律顾问记录\n4、公务记事\n5、归档文书\n也将一并删除！");
    if (ui::msgBox(question, ui::Buttons::YesNo, QString(), ui::Icon::Question) == ui::Answer::Yes) {
        const bool deleted = Step([&] {
            bool ok = false;
            const qlonglong id = TxtGuestID->text().trimmed().toLongLong(&ok);
            if (!ok)
                throw db::DbError(db::DbError::TypeMismatch, QStringLiteral("类型不匹配"));
            addressbook::DeleteClientCascade(mdl::DbConn(), id);
        });
        if (deleted) {
            Step([&] {
                rsList->Close();
                RefillList();
            });
        }
    }
    Step([&] { SetButtonsState(); });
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
