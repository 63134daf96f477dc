#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The login: the firm's name, a running date and clock, the staff names to
// choose from and the password, with the last name (and optionally the
// password) remembered in three small files.
class FrmDatePassWord : public QDialog {
    Q_OBJECT
public:
    explicit FrmDatePassWord(QWidget *parent = nullptr);
    ~FrmDatePassWord() override;

    // Shows the window, opens the database, fills the names and restores
    // the remembered settings.
    void Form_Load();

    void Timer1_Timer();
    void CboWaiterName_Validate(bool &cancel);
    void CmdPassWord_Click();
    void CmdEnd_Click();

    static QString initialPassword() { return QStringLiteral("3927"); }

protected:
    // Esc and the title-bar close end the program like "退出(&Esc)".
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void restoreSettings();
    void saveSettings();
    void enterMainWindow();

    QLabel *LblShow[3] = {};
    QGroupBox *FraDate = nullptr;
    QLabel *Label0 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LblDate = nullptr;
    QLabel *LblTime = nullptr;
    QGroupBox *FraWaiter = nullptr;
    QLabel *Label7 = nullptr;
    QComboBox *CboWaiterName = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *TxtPassWord = nullptr;
    QCheckBox *ChkCode = nullptr;
    QPushButton *CmdPassWord = nullptr;
    QPushButton *CmdEnd = nullptr;
    QTimer *Timer1 = nullptr;
    bool m_passed = false;
    bool m_ending = false;
};
