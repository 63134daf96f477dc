#pragma once
#include "platform/Recordset.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The conflict-of-interest search: every open case and every current retainer
// contract of the clients whose name contains the typed text. The result goes
// to the opener (the main window shows it in its upper list).
class FrmForLYCTSC : public QDialog {
    Q_OBJECT
public:
    explicit FrmForLYCTSC(QWidget *parent = nullptr);

    // Appends the firm to the caption.
    void Form_Load();

    // The search; closes the dialog when it has run. A failing query is shown
    // and leaves the main window and the dialog as they were.
    void CmdOK_Click();
    void CmdExit_Click();

signals:
    // Both queries have run; the receiver shows the rows. An exception thrown
    // by the receiver is reported by the dialog, which then stays open.
    void searchDone(const db::Recordset &cases, const db::Recordset &contracts);

private:
    QLabel *Label0 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *TxtX = nullptr;
    QPushButton *CmdOK = nullptr;
    QPushButton *CmdExit = nullptr;
};
