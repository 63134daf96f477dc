#include "addressbook/FrmForLYCTSC.h"

#include "common/Mdl.h"
#include "common/FirmCaption.h"
#include "common/FormControls.h"
#include "common/RecordForm.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/WaitCursor.h"

#include <QColor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Open cases of the matching clients. The typed text is bound, so quotes are
// searched as typed while % and _ keep their wildcard meaning.
db::SqlQuery caseQuery(const QString &x)
{
    return db::SqlQuery(
        QStringLiteral("SELECT 受理案件.委托人ID AS 委托人ID, 客户通讯录.客户名称 AS 客户名称, 受理案件.案由 AS 案由, "
                       "受理案件.代理费用 AS 代理费用, 受理案件.收案日期 AS 法律顾问期限, "
                       "受理案件.开庭日期ymd AS 开庭日期ymd, 受理案件.承办人 AS 承办人 "
                       "FROM 客户通讯录 INNER JOIN 受理案件 ON 客户通讯录.客户名称ID = 受理案件.委托人ID "
                       "WHERE 客户通讯录.客户名称 LIKE '%' || ? || '%' AND 受理案件.结案日期 IS NULL"),
        {x});
}

// Contracts of the matching clients that expire after today, with the name of
// the lawyer in charge; the main window reads the fields by these names.
db::SqlQuery contractQuery(const QString &x, long today)
{
    return db::SqlQuery(
        QStringLiteral("SELECT 客户通讯录.客户名称ID AS 客户名称ID, 客户通讯录.客户名称 AS 客户名称, "
                       "常年法律顾问.签约日期 AS 签约日期, 常年法律顾问.顾问期限 AS 顾问期限, "
                       "常年法律顾问.应收顾问费 AS 应收顾问费, 事务所名录.姓名 AS 姓名, "
                       "常年法律顾问.到期日ymd AS 到期日ymd "
                       "FROM 事务所名录 INNER JOIN (客户通讯录 INNER JOIN 常年法律顾问 "
                       "ON 客户通讯录.客户名称ID = 常年法律顾问.当事人ID) "
                       "ON 事务所名录.职员ID = 常年法律顾问.承办人ID "
                       "WHERE 客户通讯录.客户名称 LIKE '%' || ? || '%' AND 常年法律顾问.到期日ymd > ?"),
        {x, qlonglong(today)});
}

} // namespace

FrmForLYCTSC::FrmForLYCTSC(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmForLYCTSC"));
    setWindowTitle(QStringLiteral("利益冲突审查"));
    setFont(ui::uiFont(10));

    Label0 = MakeLabel(this, QStringLiteral("Label0"), QStringLiteral("客户名称(全称或部分名称)"));
    TxtX = MakeLine(this, QStringLiteral("TxtX"));
    TxtX->setMinimumWidth(ui::twipsToPixelsX(4200));
    SetBoxColor(TxtX, QColor(255, 224, 192));
    Label0->setBuddy(TxtX);

    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("将查找与客户名称相匹配的未结案和顾问签约未到期的所有记录"));
    Label2->setWordWrap(true);

    CmdOK = MakeButton(this, QStringLiteral("CmdOK"), QStringLiteral("查找(&OK)"));
    CmdOK->setDefault(true);
    CmdExit = MakeButton(this, QStringLiteral("CmdExit"), QStringLiteral("退出(&Esc)"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label0, 0, 0);
    grid->addWidget(TxtX, 0, 1);
    grid->addWidget(Label2, 1, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdExit);
    grid->addLayout(buttons, 2, 0, 1, 2);
    // Stretched, the dialog keeps its controls together at the top.
    grid->setRowStretch(3, 1);

    SetTabChain({TxtX, CmdOK, CmdExit});

    connect(CmdOK, &QPushButton::clicked, this, [this] { CmdOK_Click(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExit_Click(); });
}

void FrmForLYCTSC::Form_Load()
{
    AppendFirmCaption(this);
}

void FrmForLYCTSC::CmdOK_Click()
{
    const auto report = [](const std::exception &e) {
        RecordForm::ReportError(e, RecordForm::ErrorText::NumberBlankDescription);
    };
    const QString x = TxtX->text();
    db::Recordset cases;
    db::Recordset contracts;
    // Both queries first: a failure leaves the main window's list as it was.
    const bool queried = ui::runGuarded(
        [&] {
            ui::WaitCursor wait;
            cases.Open(caseQuery(x), mdl::DbConn());
            const long today = mdl::DateToYmd(dates::today());
            contracts.Open(contractQuery(x, today), mdl::DbConn());
        },
        report);
    if (!queried)
        return;

    // The opener shows the result; the count is what it lists.
    const int found = cases.rowCount() + contracts.rowCount();
    const bool shown = ui::runGuarded(
        [&] {
            emit searchDone(cases, contracts);
            cases.Close();
            contracts.Close();
        },
        report);
    if (!shown)
        return;

    ui::msgBox(QStringLiteral("利益冲突审查找到：%1 条记录!").arg(found));
    accept();
}

void FrmForLYCTSC::CmdExit_Click()
{
    reject();
}
