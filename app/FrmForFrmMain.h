/*
 * Declares the 主窗体设置 dialog. Its public controls and click handlers are created and wired by the
 * constructor, and settingsPath gives the one file that both loading and saving use.
 */
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "主窗体设置": the firm's name, telephone and address kept in MainForm.txt.
class FrmForFrmMain : public QDialog {
    Q_OBJECT
public:
    explicit FrmForFrmMain(QWidget *parent = nullptr);

    QLabel *Label0 = nullptr;
    QLineEdit *TxtTital1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *TxtTital2 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *TxtTital3 = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
    QLabel *Label3 = nullptr;

    static QString settingsPath(); // ProgramDir()/MainForm.txt

    void CmdOK_Click();
    void CmdExit_Click();

private:
    void Form_Load();
};
