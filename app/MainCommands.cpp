/*
 * Builds the main window's menu bar and toolbar and routes each entry to a handler. Menu entries
 * carry their handler in a closure. Toolbar buttons all go to Tbar_ButtonClick, which picks the
 * window or action by the button's caption text. Most handlers open a window by name through
 * openNamedWindow; 事务提醒 relists the main window's two reminder grids, and both 退出 entries end the
 * program. The object is parented to the main window, so it is deleted with that window.
 */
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
    // Returning true for ToolTip events stops them at the button; every other event goes on as
    // usual.
    bool eventFilter(QObject *, QEvent *e) override { return e->type() == QEvent::ToolTip; }
};

} // namespace

MainCommands::MainCommands(FrmMain *main)
    : QObject(main), m_main(main)
{
    setObjectName(QStringLiteral("MainCommands"));
    // The menus come before the toolbar: each addMenu call appends to the menu bar, so the menus
    // appear left to right in the order buildMenus lists them.
    buildMenus();
    buildToolbar();
}

QMenu *MainCommands::addMenu(const QString &name, const QString &caption)
{
    // menuBar() creates the bar on first use; each call appends the new menu to the right of the
    // previous one.
    QMenu *menu = m_main->menuBar()->addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

QAction *MainCommands::addEntry(QMenu *menu, const QString &name, const QString &caption,
                                const std::function<void()> &handler)
{
    // Entries are appended in call order; the object name lets an entry be looked up by name.
    QAction *a = menu->addAction(caption);
    a->setObjectName(name);
    // A null handler leaves the entry with nothing connected. MenuClearDataBase and menuLawyerList
    // are built this way.
    if (handler)
        connect(a, &QAction::triggered, this, [handler] { ui::runGuarded(handler); });
    return a;
}

QAction *MainCommands::addWindowEntry(QMenu *menu, const QString &name, const QString &caption, const QString &window)
{
    // The window name is captured by value and openNamedWindow runs only on a click, so building
    // the menus builds no window.
    return addEntry(menu, name, caption, [window] { openNamedWindow(window); });
}

void MainCommands::addSeparator(QMenu *menu, const QString &name)
{
    // The separator is a QAction as well, which is what carries the object name.
    menu->addSeparator()->setObjectName(name);
}

void MainCommands::buildMenus()
{
    QMenu *file = addMenu(QStringLiteral("memuFile"), QStringLiteral("文件(&F)"));
    addEntry(file, QStringLiteral("memuSave"), QStringLiteral("数据备份（导出）"), [this] { BackupDatabase(m_main); });
    addEntry(file, QStringLiteral("memuIn"), QStringLiteral("数据导入"), [this] { ImportDatabase(m_main); });
    // Switched off: kept for the day the firm's texts become settings.
    addWindowEntry(file, QStringLiteral("MenuNameForMain"), QStringLiteral("设置名称"),
                   QStringLiteral("FrmForFrmMain"))
        ->setEnabled(false);
    // Switched off: emptying the database is not offered.
    addEntry(file, QStringLiteral("MenuClearDataBase"), QStringLiteral("清空数据库"), nullptr)->setEnabled(false);
    addSeparator(file, QStringLiteral("menu2"));
    addEntry(file, QStringLiteral("memuExit"), QStringLiteral("退出"), [this] { memuExit_Click(); });

    QMenu *book = addMenu(QStringLiteral("memuAddressBook"), QStringLiteral("通讯录(&A) "));
    addWindowEntry(book, QStringLiteral("menuGuest"), QStringLiteral("客户信息"), QStringLiteral("FrmGuest"));
    addWindowEntry(book, QStringLiteral("MenuGuestM"), QStringLiteral("客户联系人"), QStringLiteral("FrmWorker"));

    QMenu *law = addMenu(QStringLiteral("memuLaw"), QStringLiteral("律师事务(&C)"));
    addWindowEntry(law, QStringLiteral("MenuGWJS"), QStringLiteral("公务记事"), QStringLiteral("FrmGWJS"));
    addWindowEntry(law, QStringLiteral("MenuJAZL"), QStringLiteral("归档文书"), QStringLiteral("FrmLawPaper"));

    QMenu *analysis = addMenu(QStringLiteral("memuLawAnalysis"), QStringLiteral("业务分析(&S)"));
    addWindowEntry(analysis, QStringLiteral("IncomeShow"), QStringLiteral("月报年报"), QStringLiteral("FrmChartMYr"));
    addWindowEntry(analysis, QStringLiteral("menuGuestList"), QStringLiteral("客户工作列表"),
                   QStringLiteral("FrmListForGuest"));
    addEntry(analysis, QStringLiteral("menuLawyerList"), QStringLiteral("律师工作列表"), nullptr);
    addSeparator(analysis, QStringLiteral("memu4"));
    addWindowEntry(analysis, QStringLiteral("MenuLawerIncome"), QStringLiteral("律师业绩排名分析"),
                   QStringLiteral("FrmChartCompare"));
    addWindowEntry(analysis, QStringLiteral("MenuLawerPerson"), QStringLiteral("律师个人业绩分析"),
                   QStringLiteral("FrmChartLawyer"));

    QMenu *office = addMenu(QStringLiteral("menuLWGL"), QStringLiteral("内务管理(&O)"));
    addWindowEntry(office, QStringLiteral("MenuRule"), QStringLiteral("本所制度"), QStringLiteral("FrmRule"));
    addWindowEntry(office, QStringLiteral("MenuGDZC"), QStringLiteral("固定资产"), QStringLiteral("FrmGDZC"));
    addWindowEntry(office, QStringLiteral("MenuBooks"), QStringLiteral("图书资料"), QStringLiteral("FrmBooks"));
    addSeparator(office, QStringLiteral("menuS3"));
    addWindowEntry(office, QStringLiteral("MenuEmployee"), QStringLiteral("本所职员名录"),
                   QStringLiteral("FrmEmployee"));

    QMenu *help = addMenu(QStringLiteral("MenuHelp"), QStringLiteral("帮助(&H)"));
    addWindowEntry(help, QStringLiteral("memuIllustrate"), QStringLiteral("使用说明"), QStringLiteral("frmHelp"));
    addWindowEntry(help, QStringLiteral("memuAbout"), QStringLiteral("关于"), QStringLiteral("FrmAbout"));
}

void MainCommands::buildToolbar()
{
    // The toolbar is parented to the main window; m_tbar only keeps the pointer for toolbar().
    m_tbar = new QToolBar(QStringLiteral("Tbar"), m_main);
    m_tbar->setObjectName(QStringLiteral("Tbar"));
    // The toolbar is neither movable nor floatable, and FrmMain returns no popup menu, so the user
    // can neither move nor hide it.
    m_tbar->setMovable(false);
    m_tbar->setFloatable(false);
    // The caption is shown under a 32-pixel icon.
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
    // One filter object, owned by the toolbar, serves every button that has no tip.
    auto *noTip = new NoToolTip(m_tbar);
    for (const Button &b : buttons) {
        const QString caption = QString::fromUtf16(b.caption);
        // Icons are the style's standard pixmaps, so they follow the current platform style.
        QAction *a = m_tbar->addAction(m_main->style()->standardIcon(b.picture), caption);
        // The button shows the icon text, which Qt would derive trimmed: " 客户信息 " keeps its blanks.
        a->setIconText(caption);
        // An empty key gives an empty object name, as for 事务提醒.
        a->setObjectName(QString::fromUtf16(b.key));
        a->setToolTip(QString::fromUtf16(b.tip));
        // With an empty tip Qt would show the caption as the tip; the filter on the button widget
        // suppresses it. Here that applies to 事务提醒 and 常年法律顾问.
        if (QString::fromUtf16(b.tip).isEmpty())
            m_tbar->widgetForAction(a)->installEventFilter(noTip);
        // The text is read from the action when it is clicked and handed to the caption dispatch.
        connect(a, &QAction::triggered, this,
                [this, a] { ui::runGuarded([this, a] { Tbar_ButtonClick(a->text()); }); });
    }
}

void MainCommands::Tbar_ButtonClick(const QString &caption)
{
    // The comparisons are exact, so the 客户信息 button only matches with its surrounding blanks,
    // which the action's text keeps. A caption that is not listed does nothing.
    if (caption == u"利益冲突审查")
        openNamedWindow(QStringLiteral("FrmForLYCTSC"));
    else if (caption == u"常年法律顾问")
        openNamedWindow(QStringLiteral("FrmFLGW"));
    else if (caption == u" 客户信息 ")
        openNamedWindow(QStringLiteral("FrmGuest"));
    else if (caption == u"案件信息")
        openNamedWindow(QStringLiteral("FrmInput"));
    else if (caption == u"公务记事")
        openNamedWindow(QStringLiteral("FrmGWJS"));
    else if (caption == u"归档文书")
        openNamedWindow(QStringLiteral("FrmLawPaper"));
    else if (caption == u"事务提醒")
        runComingDays();
    else if (caption == u"退出")
        ui::endProgram();
}

void MainCommands::runComingDays()
{
    // The grids and the label are fetched from the main window on each click. The label is passed
    // so that the heading the conflict-of-interest search may have written is put back.
    reminders::runComingDays(mdl::DbConn(), m_main->HFlexGridRoom(), m_main->Mwork(), m_main->LblAJ());
}

void MainCommands::memuExit_Click()
{
    // The connection is closed only if one exists, and any exception from the close is dropped.
    // The toolbar's 退出 calls ui::endProgram without this step.
    try {
        if (mdl::hasDbConn())
            mdl::DbConn().close();
    } catch (...) {
        // Ending the program matters more than a clean close.
    }
    ui::endProgram();
}
