#include "app/FrmMain.h"

#include "common/FirmInfo.h"
#include "app/MainCommands.h"
#include "common/Mdl.h"
#include "app/Reminders.h"
#include "common/FormControls.h"
#include "common/ListColumns.h"
#include "app/TitleFonts.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"

#include <QColor>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A hearing number of 0 or none means no hearing is set.
bool isNoHearing(const QString &cell)
{
    if (cell.trimmed().isEmpty())
        return true;
    return dates::isNumeric(cell) && cell.toDouble() == 0.0;
}

// The conflict search's list: the fields of its case query, one row a column;
// the contract rows go beneath the cases.
const QList<ListColumn> &conflictColumns()
{
    static const QList<ListColumn> c = {
        ListColumn("委托人ID").width(0.04),
        ListColumn("客户名称").width(0.25),
        ListColumn("案由").width(0.19),
        ListColumn("代理费用").width(0.09),
        ListColumn("法律顾问期限").width(0.12),
        ListColumn("开庭日期ymd").width(0.12).header("开庭日期"),
        ListColumn("承办人").width(0.12),
    };
    return c;
}

// Which field of the contract query a contract row shows in which column of
// the list; the other columns stay empty.
struct ContractCell {
    const char *column;
    const char *field;
};
const ContractCell kContractCells[] = {
    {"委托人ID", "客户名称ID"}, {"客户名称", "客户名称"}, {"法律顾问期限", "到期日ymd"},
    {"代理费用", "应收顾问费"}, {"承办人", "姓名"},
};

void showConflictRows(ui::TextGrid *grid, const db::Recordset &cases, const db::Recordset &contracts)
{
    const ListLayout layout(QStringLiteral("FrmMain"), conflictColumns(), cases);
    std::vector<std::pair<int, int>> contractCells; // list column, contract field
    for (const ContractCell &c : kContractCells)
        contractCells.emplace_back(layout.position(QString::fromUtf8(c.column)),
                                   FieldPosition(contracts, QString::fromUtf8(c.field)));
    grid->unbind();
    grid->bindRecordset(cases);
    layout.applyWidths(*grid);

    // A case has no term; a hearing number of 0 or none is no hearing.
    const int term = layout.position(QStringLiteral("法律顾问期限"));
    const int hearing = layout.position(QStringLiteral("开庭日期ymd"));
    const int r = grid->Rows();
    for (int i = 1; i < r; ++i) {
        grid->setTextMatrix(i, term, QString());
        if (isNoHearing(grid->TextMatrix(i, hearing)))
            grid->setTextMatrix(i, hearing, QString());
    }
    layout.applyHeaders(*grid);

    const int n = contracts.rowCount();
    if (n <= 0)
        return;
    grid->setRows(r + n);
    for (int k = 0; k < n; ++k)
        for (const auto &[column, field] : contractCells)
            grid->setTextMatrix(r + k, column, contracts.cellText(k, field));
}

} // namespace

namespace {

QPointer<FrmMain> &current()
{
    static QPointer<FrmMain> w;
    return w;
}

// "Kestrova律师事务所" -> "Kestrova 律 师 事 务 所"
QString spacedFirmName()
{
    QString name = firm::Name();
    const QString office = QStringLiteral("律师事务所");
    if (!name.endsWith(office))
        return name;
    name.chop(office.size());
    for (const QChar c : office)
        name += QLatin1Char(' ') + c;
    return name;
}

using ui::px;
using ui::py;

} // namespace

FrmMain::FrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QStringLiteral("Orvenda"));
    setAttribute(Qt::WA_DeleteOnClose);
    current() = this;

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("FrmMainClient"));
    SetFrameColor(central, QColor(224, 224, 224));
    setCentralWidget(central);

    m_lblShow0 = new QLabel(spacedFirmName(), central);
    m_lblShow0->setObjectName(QStringLiteral("LblShow0"));
    m_lblShow0->setFont(titlefonts::kaiti(18, true));

    m_lblShow1 = new QLabel(firm::Address() + QStringLiteral("  ") + firm::Telephone() + QStringLiteral(" 软件管理员：")
                                + firm::Administrator(),
                            central);
    m_lblShow1->setObjectName(QStringLiteral("LblShow1"));
    m_lblShow1->setFont(titlefonts::kaiti(15, false));

    // Narrow labels: the text runs down one character a line.
    m_lblAJ = new QLabel(QStringLiteral("正在办理案件列表"), central);
    m_lblAJ->setObjectName(QStringLiteral("LblAJ"));
    m_lblAJ->setFont(titlefonts::songti(14.25, true));
    m_lblSW = new QLabel(QStringLiteral("待完成事务列表"), central);
    m_lblSW->setObjectName(QStringLiteral("LblSW"));
    m_lblSW->setFont(titlefonts::songti(12, true));
    for (QLabel *l : {m_lblAJ, m_lblSW}) {
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    m_gridRoom = new ui::TextGrid(central);
    m_gridRoom->setObjectName(QStringLiteral("HFlexGridRoom"));
    m_mwork = new ui::TextGrid(central);
    m_mwork->setObjectName(QStringLiteral("Mwork"));
    for (ui::TextGrid *g : {m_gridRoom, m_mwork})
        g->setFont(titlefonts::songti(14.25, false));

    // The two title lines centred at the top; below them each list with its
    // narrow label at its left, the two lists sharing the height.
    const double lblWidth = 315;
    // Shrunk, each list keeps a few rows and its label the whole of its text.
    for (auto [l, g] : {std::pair{m_lblAJ, m_gridRoom}, std::pair{m_lblSW, m_mwork}}) {
        l->setFixedWidth(px(lblWidth));
        g->setMinimumHeight(std::max(4 * g->fontMetrics().height(), l->heightForWidth(px(lblWidth))));
    }
    auto *grid = new QGridLayout(central);
    grid->setContentsMargins(px(45), py(100), px(130), py(100));
    grid->setHorizontalSpacing(px(50));
    grid->setVerticalSpacing(0);
    grid->addWidget(m_lblShow0, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(m_lblShow1, 1, 0, 1, 2, Qt::AlignHCenter);
    grid->setRowMinimumHeight(2, py(150));
    grid->addWidget(m_lblAJ, 3, 0, Qt::AlignTop);
    grid->addWidget(m_gridRoom, 3, 1);
    grid->setRowMinimumHeight(4, py(100));
    grid->addWidget(m_lblSW, 5, 0, Qt::AlignTop);
    grid->addWidget(m_mwork, 5, 1);
    grid->setRowStretch(3, 1);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(1, 1);

    m_commands = new MainCommands(this);
    m_tbar = m_commands->toolbar();
}

FrmMain::~FrmMain() = default;

QPointer<FrmMain> FrmMain::instance()
{
    return current();
}

void FrmMain::layoutWindow()
{
    const QSize screen = ui::screenSizeTwips();
    move(px(20), py(10));
    resize(px(screen.width() - 100), py(screen.height() - 500));
}

void FrmMain::Form_Load()
{
    layoutWindow();
    if (!mdl::OpenDatabase()) {
        ui::msgBox(QStringLiteral("无法打开数据库   lawyer.mdb不存在！"), ui::Buttons::Ok, QStringLiteral("操作提示"));
        show();
        return;
    }
    show();
    QCoreApplication::processEvents(); // painted before the queries run
    reminders::runStartup(mdl::DbConn(), m_gridRoom, m_mwork);
}

void FrmMain::ShowConflictResult(const db::Recordset &cases, const db::Recordset &contracts)
{
    showConflictRows(m_gridRoom, cases, contracts);
    m_lblAJ->setText(QStringLiteral("利益冲突审查"));
}
