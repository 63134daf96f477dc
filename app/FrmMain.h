#pragma once
#include <QMainWindow>
#include <QPointer>

class QLabel;
class QMenu;
class QToolBar;
class MainCommands;
namespace ui { class TextGrid; }
namespace db { class Recordset; }

// The window the user works from after the login: two reminder lists under
// the firm's title lines, the menus and the toolbar.
class FrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmMain(QWidget *parent = nullptr);
    ~FrmMain() override;

    // The live main window, or null once it has been closed.
    static QPointer<FrmMain> instance();

    // Lays the window out over the screen, opens the working connection,
    // shows the window and fills the reminders with the start message.
    void Form_Load();

    // The upper list and its label are rewritten by the reminder of the
    // coming days and by the conflict-of-interest search.
    ui::TextGrid *HFlexGridRoom() const { return m_gridRoom; }
    QLabel *LblAJ() const { return m_lblAJ; }
    ui::TextGrid *Mwork() const { return m_mwork; }
    QLabel *LblSW() const { return m_lblSW; }

    // The rows found by the conflict-of-interest search, in the upper list.
    void ShowConflictResult(const db::Recordset &cases, const db::Recordset &contracts);
    QToolBar *Tbar() const { return m_tbar; }
    MainCommands *commands() const { return m_commands; }

    // No menu to hide the toolbar: three windows open from it only.
    QMenu *createPopupMenu() override { return nullptr; }

private:
    void layoutWindow();

    QToolBar *m_tbar = nullptr;
    QLabel *m_lblShow0 = nullptr;
    QLabel *m_lblShow1 = nullptr;
    QLabel *m_lblAJ = nullptr;
    QLabel *m_lblSW = nullptr;
    ui::TextGrid *m_gridRoom = nullptr;
    ui::TextGrid *m_mwork = nullptr;
    MainCommands *m_commands = nullptr;
};
