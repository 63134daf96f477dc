#pragma once
#include <QObject>
#include <QString>

class FrmMain;
class QAction;
class QMenu;
class QToolBar;

// The main window's menu bar and toolbar and the handlers behind them.
class MainCommands : public QObject {
    Q_OBJECT
public:
    // Builds the menu bar and the toolbar into the main window.
    explicit MainCommands(FrmMain *main);

    QToolBar *toolbar() const { return m_tbar; }

    // Toolbar buttons are told apart by their captions.
    void Tbar_ButtonClick(const QString &caption);

    // 文件(&F)
    void memuSave_Click();
    void memuIn_Click();
    void MenuNameForMain_Click();
    void MenuClearDataBase_Click();
    void memuExit_Click();
    // 通讯录(&A)
    void menuGuest_Click();
    void MenuGuestM_Click();
    // 律师事务(&C)
    void MenuGWJS_Click();
    void MenuJAZL_Click();
    // 业务分析(&S)
    void IncomeShow_Click();
    void menuGuestList_Click();
    void MenuLawerIncome_Click();
    void MenuLawerPerson_Click();
    // 内务管理(&O)
    void MenuRule_Click();
    void MenuGDZC_Click();
    void MenuBooks_Click();
    void MenuEmployee_Click();
    // 帮助(&H)
    void memuIllustrate_Click();
    void memuAbout_Click();

private:
    QMenu *addMenu(const QString &name, const QString &caption);
    QAction *addEntry(QMenu *menu, const QString &name, const QString &caption, void (MainCommands::*handler)());
    void addSeparator(QMenu *menu, const QString &name);
    void buildMenus();
    void buildToolbar();
    void runComingDays();

    FrmMain *m_main;
    QToolBar *m_tbar = nullptr;
};
