/*
 * Edits the firm's name, telephone and address, kept as three lines of MainForm.txt in the program
 * directory. The constructor builds and places the controls, then Form_Load fills the boxes from
 * the file. 保存(&OK) writes the boxes back and closes only if the write succeeds; 退出(&Esc) closes
 * without writing.
 */
#include "app/FrmForFrmMain.h"
#include "common/Mdl.h"
#include "common/FormControls.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "platform/TextFiles.h"

#include <QColor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The settings boxes stand out from the dialog.
QLineEdit *box(QWidget *parent, const char *name)
{
    QLineEdit *e = MakeLine(parent, QLatin1String(name));
    SetBoxColor(e, QColor(255, 224, 192));
    return e;
}

} // namespace

FrmForFrmMain::FrmForFrmMain(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmForFrmMain"));
    setWindowTitle(QStringLiteral("主窗体设置"));
    setFont(ui::uiFont(9));

    Label0 = MakeLabel(this, QStringLiteral("Label0"), QStringLiteral("律师事务所名称"));
    PlaceTwips(Label0, 225, 990, 1680, 240);
    TxtTital1 = box(this, "TxtTital1");
    PlaceTwips(TxtTital1, 1980, 765, 4845, 510);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("律师事务所电话"));
    PlaceTwips(Label2, 225, 1830, 1680, 240);
    TxtTital2 = box(this, "TxtTital2");
    PlaceTwips(TxtTital2, 1980, 1605, 4845, 555);
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("律师事务所地址"));
    PlaceTwips(Label1, 300, 2715, 1680, 240);
    TxtTital3 = box(this, "TxtTital3");
    PlaceTwips(TxtTital3, 1980, 2490, 4845, 555);

    CmdOK = MakeButton(this, QStringLiteral("CmdOK"), QStringLiteral("保存(&OK)"));
    CmdOK->setDefault(true);
    PlaceTwips(CmdOK, 3225, 3300, 1515, 615);
    CmdExit = MakeButton(this, QStringLiteral("CmdExit"), QStringLiteral("退出(&Esc)"));
    PlaceTwips(CmdExit, 5250, 3300, 1515, 615);

    Label3 = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("设置的律师事务所名称和电话将在主窗口或打印清单上显示"));
    PlaceTwips(Label3, 150, 4125, 6240, 240);

    // The dialog size is fixed in twips, like the control positions placed above it.
    setFixedSize(ui::twipsToPixelsX(7050), ui::twipsToPixelsY(4650));

    connect(CmdOK, &QPushButton::clicked, this, &FrmForFrmMain::CmdOK_Click);
    connect(CmdExit, &QPushButton::clicked, this, &FrmForFrmMain::CmdExit_Click);

    // Form_Load runs last because it writes into the three boxes, which must exist by then.
    Form_Load();
}

QString FrmForFrmMain::settingsPath()
{
    return QDir(mdl::ProgramDir()).filePath(QStringLiteral("MainForm.txt"));
}

void FrmForFrmMain::Form_Load()
{
    // A missing file or line leaves its box empty; the dialog opens anyway.
    const QStringList lines = textfiles::readLines(settingsPath(), false);
    QLineEdit *boxes[] = {TxtTital1, TxtTital2, TxtTital3};
    // Only as many boxes as the file has lines are filled, in name, telephone, address order; any
    // lines after the third are ignored.
    for (int i = 0; i < 3 && i < lines.size(); ++i)
        boxes[i]->setText(lines.at(i));
}

void FrmForFrmMain::CmdOK_Click()
{
    const QString crlf = QStringLiteral("\r\n");
    // Each value ends with CRLF, so the file always has three lines, even when a box is empty, in
    // the order Form_Load reads them.
    const QString text = TxtTital1->text() + crlf + TxtTital2->text() + crlf + TxtTital3->text() + crlf;
    if (!textfiles::writeText(settingsPath(), text)) {
        // Nothing was saved: say so and keep the typed values for another try.
        ui::msgBox(QStringLiteral("无法保存设置，文件不能写入：\n") + QDir::toNativeSeparators(settingsPath()),
                   ui::Buttons::Ok, QString(), ui::Icon::Warning);
        return;
    }
    // The dialog closes only after a successful write and its confirmation message.
    ui::msgBox(QStringLiteral("已经保存! "));
    close();
}

void FrmForFrmMain::CmdExit_Click()
{
    close();
}
