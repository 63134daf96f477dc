#include "addressbook/FrmForLYCTSC.h"

#include "app/FrmMain.h"
#include "app/Mdl.h"
#include "common/FirmCaption.h"
#include "common/FormControls.h"
#include "common/RecordForm.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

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
// the lawyer in charge.
db::SqlQuery contractQuery(const QString &x, long today)
{
    return db::SqlQuery(
        QStringLiteral("SELECT 客户通讯录.客户名称ID, 客户通讯录.客户名称, 常年法律顾问.签约日期, "
                       "常年法律顾问.顾问期限, 常年法律顾问.应收顾问费, 事务所名录.姓名, 常年法律顾问.到期日ymd "
                       "FROM 事务所名录 INNER JOIN (客户通讯录 INNER JOIN 常年法律顾问 "
                       "ON 客户通讯录.客户名称ID = 常年法律顾问.当事人ID) "
                       "ON 事务所名录.职员ID = 常年法律顾问.承办人ID "
                       "WHERE 客户通讯录.客户名称 LIKE '%' || ? || '%' AND 常年法律顾问.到期日ymd > ?"),
        {x, qlonglong(today)});
}

// A hearing number of 0 or none means no hearing is set.
bool isNoHearing(const QString &cell)
{
    if (cell.trimmed().isEmpty())
        return true;
    return dates::isNumeric(cell) && cell.toDouble() == 0.0;
}

void showResult(ui::TextGrid *grid, const db::Recordset &cases, const db::Recordset &contracts)
{
    grid->unbind();
    grid->bindRecordset(cases);

    static const double widths[] = {0.04, 0.25, 0.19, 0.09, 0.12, 0.12, 0.12};
    const double gridTwips = ui::pixelsToTwipsX(grid->width());
    for (int c = 0; c < 7 && c < grid->Cols(); ++c)
        grid->setColWidthTwips(c, std::round(gridTwips * widths[c]));

    const int r = grid->Rows();
    for (int i = 1; i < r; ++i) {
        grid->setTextMatrix(i, 4, QString());
        if (isNoHearing(grid->TextMatrix(i, 5)))
            grid->setTextMatrix(i, 5, QString());
    }
    grid->setTextMatrix(0, 5, QStringLiteral("开庭日期"));

    const int n = contracts.rowCount();
    if (n <= 0)
        return;
    grid->setRows(r + n);
    // Fields by position, as the contract query lists them.
    const int id = 0, name = 1, fee = 4, lawyer = 5, expiry = 6;
    for (int k = 0; k < n; ++k) {
        const int row = r + k;
        grid->setTextMatrix(row, 0, contracts.cellText(k, id));
        grid->setTextMatrix(row, 1, contracts.cellText(k, name));
        grid->setTextMatrix(row, 4, contracts.cellText(k, expiry));
        grid->setTextMatrix(row, 3, contracts.cellText(k, fee));
        grid->setTextMatrix(row, 6, contracts.cellText(k, lawyer));
    }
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
    QPalette pal = TxtX->palette();
    pal.setColor(QPalette::Base, QColor(255, 224, 192));
    TxtX->setPalette(pal);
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
            cases.Open(caseQuery(x), mdl::DbConn());
            const long today = mdl::DateToYmd(dates::today());
            contracts.Open(contractQuery(x, today), mdl::DbConn());
        },
        report);
    if (!queried)
        return;

    int found = cases.rowCount() + contracts.rowCount();
    const bool shown = ui::runGuarded(
        [&] {
            // The main window may have been closed while the dialog stayed open.
            if (FrmMain *main = FrmMain::instance()) {
                showResult(main->HFlexGridRoom(), cases, contracts);
                main->LblAJ()->setText(QStringLiteral("利益冲突审查"));
                found = main->HFlexGridRoom()->Rows() - 1;
            }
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
