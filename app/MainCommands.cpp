#include "app/MainCommands.h"

#include "app/DatabaseTransfer.h"
#include "app/FrmMain.h"
#include "common/Mdl.h"
#include "app/Reminders.h"
#include "app/WindowFactory.h"
#include "platform/Dialogs.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace {

// Swallows the tooltip of a toolbar button that has none of its own (Qt
// would show the caption instead).
class NoToolTip : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *, QEvent *e) override { return e->type() == QEvent::ToolTip; }
};

void guarded(const std::function<void()> &f)
{
    ui::runGuarded(f);
}

} // namespace

MainCommands::MainCommands(FrmMain *main)
    : QObject(main), m_main(main)
{
    setObjectName(QStringLiteral("MainCommands"));
    buildMenus();
    buildToolbar();
}

QMenu *MainCommands::addMenu(const QString &name, const QString &caption)
{
    QMenu *menu = m_main->menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QAction *MainCommands::addEntry(QMenu *menu, const QString &name, const QString &caption,
                                void (MainCommands::*handler)())
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    if (handler)
        connect(a, &QAction::triggered, this, [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    return a;
}

void MainCommands::addSeparator(QMenu *menu, const QString &name)
{
    menu->addSeparator()->setObjectName(name);
}

void MainCommands::buildMenus()
{
    QMenu *file = addMenu(QStringLiteral("memuFile"), QStringLiteral("文件(&F)"));
    addEntry(file, QStringLiteral("memuSave"), QStringLiteral("数据备份（导出）"), &MainCommands::memuSave_Click);
    addEntry(file, QStringLiteral("memuIn"), QStringLiteral("数据导入"), &MainCommands::memuIn_Click);
    addEntry(file, QStringLiteral("MenuNameForMain"), QStringLiteral("设置名称"), &MainCommands::MenuNameForMain_Click)
        ->setEnabled(false);
    addEntry(file, QStringLiteral("MenuClearDataBase"), QStringLiteral("清空数据库"),
             &MainCommands::MenuClearDataBase_Click)
        ->setEnabled(false);
    addSeparator(file, QStringLiteral("menu2"));
    addEntry(file, QStringLiteral("memuExit"), QStringLiteral("退出"), &MainCommands::memuExit_Click);

    QMenu *book = addMenu(QStringLiteral("memuAddressBook"), QStringLiteral("通讯录(&A) "));
    addEntry(book, QStringLiteral("menuGuest"), QStringLiteral("客户信息"), &MainCommands::menuGuest_Click);
    addEntry(book, QStringLiteral("MenuGuestM"), QStringLiteral("客户联系人"), &MainCommands::MenuGuestM_Click);

    QMenu *law = addMenu(QStringLiteral("memuLaw"), QStringLiteral("律师事务(&C)"));
    addEntry(law, QStringLiteral("MenuGWJS"), QStringLiteral("公务记事"), &MainCommands::MenuGWJS_Click);
    addEntry(law, QStringLiteral("MenuJAZL"), QStringLiteral("归档文书"), &MainCommands::MenuJAZL_Click);

    QMenu *analysis = addMenu(QStringLiteral("memuLawAnalysis"), QStringLiteral("业务分析(&S)"));
    addEntry(analysis, QStringLiteral("IncomeShow"), QStringLiteral("月报年报"), &MainCommands::IncomeShow_Click);
    addEntry(analysis, QStringLiteral("menuGuestList"), QStringLiteral("客户工作列表"),
             &MainCommands::menuGuestList_Click);
    addEntry(analysis, QStringLiteral("menuLawyerList"), QStringLiteral("律师工作列表"), nullptr);
    addSeparator(analysis, QStringLiteral("memu4"));
    addEntry(analysis, QStringLiteral("MenuLawerIncome"), QStringLiteral("律师业绩排名分析"),
             &MainCommands::MenuLawerIncome_Click);
    addEntry(analysis, QStringLiteral("MenuLawerPerson"), QStringLiteral("律师个人业绩分析"),
             &MainCommands::MenuLawerPerson_Click);

    QMenu *office = addMenu(QStringLiteral("menuLWGL"), QStringLiteral("内务管理(&O)"));
    addEntry(office, QStringLiteral("MenuRule"), QStringLiteral("本所制度"), &MainCommands::MenuRule_Click);
    addEntry(office, QStringLiteral("MenuGDZC"), QStringLiteral("固定资产"), &MainCommands::MenuGDZC_Click);
    addEntry(office, QStringLiteral("MenuBooks"), QStringLiteral("图书资料"), &MainCommands::MenuBooks_Click);
    addSeparator(office, QStringLiteral("menuS3"));
    addEntry(office, QStringLiteral("MenuEmployee"), QStringLiteral("本所职员名录"), &MainCommands::MenuEmployee_Click);

    QMenu *help = addMenu(QStringLiteral("MenuHelp"), QStringLiteral("帮助(&H)"));
    addEntry(help, QStringLiteral("memuIllustrate"), QStringLiteral("使用说明"), &MainCommands::memuIllustrate_Click);
    addEntry(help, QStringLiteral("memuAbout"), QStringLiteral("关于"), &MainCommands::memuAbout_Click);
}

void MainCommands::buildToolbar()
{
    m_tbar = new QToolBar(QStringLiteral("Tbar"), m_main);
    m_tbar->setObjectName(QStringLiteral("Tbar"));
    m_tbar->setMovable(false);
    m_tbar->setFloatable(false);
    m_tbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tbar->setIconSize(QSize(32, 32));
    m_main->addToolBar(Qt::TopToolBarArea, m_tbar);

    struct Button {
        const char16_t *caption;
        const char16_t *key;
        const char16_t *tip;
        QStyle::StandardPixmap picture;
    };
    // Left to right; an empty key or tip means the button has none.
    const Button buttons[] = {
        {u" 客户信息 ", u"TbarGuest", u"当事人或客户信息录入、查询", QStyle::SP_DirHomeIcon},
        {u"利益冲突审查", u"TbarGuestManage", u"查找与客户名称相匹配的未结案件和未到期的顾问合同",
         QStyle::SP_FileDialogContentsView},
        {u"案件信息", u"TbarCase", u"受理案件信息的登记、查询", QStyle::SP_FileDialogDetailedView},
        {u"公务记事", u"TbarGWJS", u"登记、查询开庭日期、地点和办案明细", QStyle::SP_FileIcon},
        {u"归档文书", u"TbarCaseOver", u"登记、查询案件审理结果", QStyle::SP_DirIcon},
        {u"事务提醒", u"", u"", QStyle::SP_MessageBoxInformation},
        {u"常年法律顾问", u"TbarFLGW", u"", QStyle::SP_DialogApplyButton},
        {u"退出", u"Tbar", u"退出程序", QStyle::SP_DialogCloseButton},
    };
    auto *noTip = new NoToolTip(m_tbar);
    for (const Button &b : buttons) {
        const QString caption = QString::fromUtf16(b.caption);
        QAction *a = m_tbar->addAction(m_main->style()->standardIcon(b.picture), caption);
        // The button shows the icon text, which Qt would derive trimmed: " 客户信息 " keeps its blanks.
        a->setIconText(caption);
        a->setObjectName(QString::fromUtf16(b.key));
        a->setToolTip(QString::fromUtf16(b.tip));
        if (QString::fromUtf16(b.tip).isEmpty())
            m_tbar->widgetForAction(a)->installEventFilter(noTip);
        connect(a, &QAction::triggered, this, [this, a] { guarded([this, a] { Tbar_ButtonClick(a->text()); }); });
    }
}

void MainCommands::Tbar_ButtonClick(const QString &caption)
{
    if (caption == u"利益冲突审查")
        openNamedWindow(QStringLiteral("FrmForLYCTSC"));
    else if (caption == u"常年法律顾问")
        openNamedWindow(QStringLiteral("FrmFLGW"));
    else if (caption == u" 客户信息 ")
        menuGuest_Click();
    else if (caption == u"案件信息")
        openNamedWindow(QStringLiteral("FrmInput"));
    else if (caption == u"公务记事")
        MenuGWJS_Click();
    else if (caption == u"归档文书")
        MenuJAZL_Click();
    else if (caption == u"事务提醒")
        runComingDays();
    else if (caption == u"退出")
        ui::endProgram();
}

void MainCommands::runComingDays()
{
    reminders::runComingDays(mdl::DbConn(), m_main->HFlexGridRoom(), m_main->Mwork(), m_main->LblAJ());
}

void MainCommands::memuSave_Click()
{
    BackupDatabase(m_main);
}

void MainCommands::memuIn_Click()
{
    ImportDatabase(m_main);
}

// Switched off in the menu; kept for the day the firm's texts become settings.
void MainCommands::MenuNameForMain_Click()
{
    openNamedWindow(QStringLiteral("FrmForFrmMain"));
}

// Switched off in the menu; emptying the database is not offered.
void MainCommands::MenuClearDataBase_Click()
{
}

void MainCommands::memuExit_Click()
{
    try {
        if (mdl::hasDbConn())
            mdl::DbConn().close();
    } catch (...) {
        // Ending the program matters more than a clean close.
    }
    ui::endProgram();
}

void MainCommands::menuGuest_Click() { openNamedWindow(QStringLiteral("FrmGuest")); }
void MainCommands::MenuGuestM_Click() { openNamedWindow(QStringLiteral("FrmWorker")); }
void MainCommands::MenuGWJS_Click() { openNamedWindow(QStringLiteral("FrmGWJS")); }
void MainCommands::MenuJAZL_Click() { openNamedWindow(QStringLiteral("FrmLawPaper")); }
void MainCommands::IncomeShow_Click() { openNamedWindow(QStringLiteral("FrmChartMYr")); }
void MainCommands::menuGuestList_Click() { openNamedWindow(QStringLiteral("FrmListForGuest")); }
void MainCommands::MenuLawerIncome_Click() { openNamedWindow(QStringLiteral("FrmChartCompare")); }
void MainCommands::MenuLawerPerson_Click() { openNamedWindow(QStringLiteral("FrmChartLawyer")); }
void MainCommands::MenuRule_Click() { openNamedWindow(QStringLiteral("FrmRule")); }
void MainCommands::MenuGDZC_Click() { openNamedWindow(QStringLiteral("FrmGDZC")); }
void MainCommands::MenuBooks_Click() { openNamedWindow(QStringLiteral("FrmBooks")); }
void MainCommands::MenuEmployee_Click() { openNamedWindow(QStringLiteral("FrmEmployee")); }
void MainCommands::memuIllustrate_Click() { openNamedWindow(QStringLiteral("frmHelp")); }
void MainCommands::memuAbout_Click() { openNamedWindow(QStringLiteral("FrmAbout")); }
