#include "app/FrmMain.h"

#include "common/FirmInfo.h"
#include "app/MainCommands.h"
#include "common/Mdl.h"
#include "app/Reminders.h"
#include "common/FormControls.h"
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
#include <cmath>
#include <utility>

namespace {

// A hearing number of 0 or none means no hearing is set.
bool isNoHearing(const QString &cell)
{
    if (cell.trimmed().isEmpty())
        return true;
    return dates::isNumeric(cell) && cell.toDouble() == 0.0;
}

void showConflictRows(ui::TextGrid *grid, const db::Recordset &cases, const db::Recordset &contracts)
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

int px(double twips) { return ui::twipsToPixelsX(twips); }
int py(double twips) { return ui::twipsToPixelsY(twips); }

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
