#pragma once
#include <QObject>
#include <QString>
#include <functional>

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

    // 文件(&F) 退出; the other entries back up, import or open a window.
    void memuExit_Click();

private:
    QMenu *addMenu(const QString &name, const QString &caption);
    QAction *addEntry(QMenu *menu, const QString &name, const QString &caption, const std::function<void()> &handler);
    // An entry that opens the window of that name.
    QAction *addWindowEntry(QMenu *menu, const QString &name, const QString &caption, const QString &window);
    void addSeparator(QMenu *menu, const QString &name);
    void buildMenus();
    void buildToolbar();
    void runComingDays();

    FrmMain *m_main;
    QToolBar *m_tbar = nullptr;
};
