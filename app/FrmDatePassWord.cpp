/*
 * Runs the login window. buildControls lays out the firm titles, a date and clock refreshed every
 * 200 ms, a name box and a password box. Form_Load then shows the window, opens the database,
 * lists the staff names from 事务所名录 and restores the remembered name, password and check state from
 * three files in the program directory. CmdPassWord_Click looks the name up and compares the name
 * and password exactly; on success it records the user, releases the connection, saves the
 * settings and hands over to FrmMain. Closing by Esc or the title bar goes through reject, which
 * ends the program unless the login has passed or ending is already under way.
 */
#include "app/FrmDatePassWord.h"

#include "common/FirmInfo.h"
#include "app/FrmMain.h"
#include "common/Mdl.h"
#include "app/TitleFonts.h"
#include "common/FormControls.h"
#include "common/ListEntry.h"
#include "common/ListOrder.h"
#include "platform/Dates.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/TextFiles.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {

using ui::px;
using ui::py;

// Turns a design rectangle in twips into a pixel QRect, with horizontal values going through px
// and vertical ones through py.
QRect twipsRect(double left, double top, double width, double height)
{
    return QRect(px(left), py(top), px(width), py(height));
}

// A title line keeps its designed centre; it widens, and at the window's
// edge shrinks its font, so that the whole text stays readable.
void fitCentred(QLabel *l, const QRect &design, int maxWidth)
{
    QFont f = l->font();
    // The font drops in half-point steps while the text plus 8 pixels of margin is wider than
    // maxWidth, and stops at 8 points even if the text is still too wide.
    while (l->fontMetrics().horizontalAdvance(l->text()) + 8 > maxWidth && f.pointSizeF() > 8) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        l->setFont(f);
    }
    const QSize hint = l->sizeHint();
    // The label is never narrower or shorter than its design and is centred on the design's
    // centre, so extra width grows to both sides; for example, a 300-pixel label whose design
    // centre is at x 200 starts at x 50.
    const int width = std::max(design.width(), hint.width() + 8);
    const int height = std::max(design.height(), hint.height());
    l->setGeometry(design.center().x() - width / 2, design.top(), width, height);
}

QString settingsPath(const char *file)
{
    // Every settings file is looked up by its Latin-1 name inside mdl::ProgramDir().
    return QDir(mdl::ProgramDir()).filePath(QString::fromLatin1(file));
}

} // namespace

FrmDatePassWord::FrmDatePassWord(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDatePassWord"));
    setWindowTitle(firm::Name() + QStringLiteral("管理系统--登录"));
    // The dialog is modeless and deleted when closed, so after close() in enterMainWindow or
    // reject the object must not be touched.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    buildControls();
}

FrmDatePassWord::~FrmDatePassWord() = default;

void FrmDatePassWord::buildControls()
{
    setFixedSize(px(8490), py(5805));

    LblShow[0] = new QLabel(firm::Name(), this);
    LblShow[0]->setFont(titlefonts::kaiti(18, true));
    LblShow[1] = new QLabel(QStringLiteral("地址：") + firm::Address() + QStringLiteral("  电话：") + firm::Telephone(),
                            this);
    LblShow[1]->setFont(titlefonts::kaiti(15, false));
    LblShow[2] = new QLabel(QStringLiteral("软件管理员：") + firm::Administrator(), this);
    LblShow[2]->setFont(titlefonts::kaiti(15, false));
    const QRect titleRects[3] = {twipsRect(2942, 75, 2625, 360), twipsRect(804, 525, 6900, 300),
                                 twipsRect(2904, 900, 2700, 300)};
    for (int i = 0; i < 3; ++i) {
        LblShow[i]->setObjectName(QStringLiteral("LblShow%1").arg(i));
        LblShow[i]->setAlignment(Qt::AlignCenter);
        // Each title may use the dialog's width less a 150-twip margin before its font is shrunk.
        fitCentred(LblShow[i], titleRects[i], width() - px(150));
    }

    FraDate = new QGroupBox(QStringLiteral("时间/日期"), this);
    FraDate->setObjectName(QStringLiteral("FraDate"));
    FraDate->setGeometry(twipsRect(150, 1275, 8208, 1935));
    Label0 = new QLabel(QStringLiteral("今天日期"), FraDate);
    Label0->setObjectName(QStringLiteral("Label0"));
    Label0->setFont(titlefonts::sized(15, true));
    Label0->setGeometry(twipsRect(840, 660, 1275, 300));
    Label1 = new QLabel(QStringLiteral("现在时间"), FraDate);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(titlefonts::sized(15, true));
    Label1->setGeometry(twipsRect(840, 1350, 1275, 300));
    for (QLabel *l : {Label0, Label1})
        l->adjustSize();

    LblDate = new QLabel(FraDate);
    LblDate->setObjectName(QStringLiteral("LblDate"));
    LblDate->setGeometry(twipsRect(2220, 405, 3915, 555));
    LblTime = new QLabel(FraDate);
    LblTime->setObjectName(QStringLiteral("LblTime"));
    LblTime->setGeometry(twipsRect(2250, 1200, 3915, 525));
    for (QLabel *l : {LblDate, LblTime}) {
        l->setFont(titlefonts::sized(24, true));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        SetFrameColor(l, QColor(255, 224, 192));
    }

    FraWaiter = new QGroupBox(QStringLiteral("登录"), this);
    FraWaiter->setObjectName(QStringLiteral("FraWaiter"));
    FraWaiter->setGeometry(twipsRect(150, 3375, 8208, 2316));
    SetFrameColor(FraWaiter, QColor(255, 192, 128));
    Label7 = new QLabel(QStringLiteral("名称"), FraWaiter);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(twipsRect(1428, 780, 420, 216));
    Label2 = new QLabel(QStringLiteral("密码"), FraWaiter);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(1428, 1440, 420, 216));
    for (QLabel *l : {Label7, Label2})
        l->adjustSize();

    // The login compares the name as typed: the box neither adds it to the
    // list nor turns it into a listed name of other letter case.
    CboWaiterName = MakeCombo(FraWaiter, QStringLiteral("CboWaiterName"), QStringLiteral("选择或输入用户名"));
    CboWaiterName->setGeometry(twipsRect(2052, 702, 2475, 390));

    TxtPassWord = new QLineEdit(FraWaiter);
    TxtPassWord->setObjectName(QStringLiteral("TxtPassWord"));
    TxtPassWord->setEchoMode(QLineEdit::Password);
    TxtPassWord->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // '*'
    TxtPassWord->setGeometry(twipsRect(2052, 1296, 2475, 408));

    ChkCode = new QCheckBox(QStringLiteral("保存密码"), FraWaiter);
    ChkCode->setObjectName(QStringLiteral("ChkCode"));
    ChkCode->setGeometry(twipsRect(2064, 1824, 1596, 444));

    CmdPassWord = new QPushButton(QStringLiteral("登录(&OK)"), FraWaiter);
    CmdPassWord->setObjectName(QStringLiteral("CmdPassWord"));
    CmdPassWord->setGeometry(twipsRect(5088, 672, 1656, 435));
    // As the default button, 登录(&OK) is pressed by Enter in either box.
    CmdPassWord->setDefault(true);
    CmdPassWord->setAutoDefault(true);
    CmdEnd = new QPushButton(QStringLiteral("退出(&Esc)"), FraWaiter);
    CmdEnd->setObjectName(QStringLiteral("CmdEnd"));
    CmdEnd->setGeometry(twipsRect(5088, 1296, 1656, 435));

    setTabOrder(CboWaiterName, TxtPassWord);
    setTabOrder(TxtPassWord, CmdPassWord);
    setTabOrder(CmdPassWord, CmdEnd);
    // Tab moves from the name through the password to the two buttons, and only then to 保存密码.
    setTabOrder(CmdEnd, ChkCode);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &FrmDatePassWord::Timer1_Timer);

    connect(CmdPassWord, &QPushButton::clicked, this, [this] { ui::runGuarded([this] { CmdPassWord_Click(); }); });
    connect(CmdEnd, &QPushButton::clicked, this, [this] { CmdEnd_Click(); });
    // On leaving the name box, the hook calls CboWaiterName_Validate, whose cancel flag refuses a
    // name that matches no listed entry.
    ui::installValidate(CboWaiterName, [this](bool &cancel) { CboWaiterName_Validate(cancel); });
    // The combo's line edit is checked for null before use; both line edits get eventFilter's
    // select-all on focus.
    if (CboWaiterName->lineEdit())
        CboWaiterName->lineEdit()->installEventFilter(this);
    TxtPassWord->installEventFilter(this);

    // Centres the window on the primary screen's available area; without a primary screen it keeps
    // its default position.
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
}

void FrmDatePassWord::Form_Load()
{
    // The first tick is run by hand so the date and time are filled before the first 200 ms
    // timeout.
    Timer1_Timer();
    Timer1->start();
    show();
    QCoreApplication::processEvents(); // painted before the database is opened

    // Nothing to log in against: the names stay empty and the settings
    // files are left alone; "退出(&Esc)" still ends the program.
    if (!mdl::OpenDatabase())
        return;

    try {
        db::Recordset rs;
        rs.Open(EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("*"), QStringLiteral("职员ID")),
                mdl::DbConn());
        // Names are added in the order the query returns them, reading the 姓名 column of each row.
        for (int r = 0; r < rs.rowCount(); ++r)
            CboWaiterName->addItem(rs.cellText(r, rs.fieldIndex(QStringLiteral("姓名"))));
        rs.Close();
    } catch (const std::exception &e) {
        ui::msgBox(QString::fromUtf8(e.what()), ui::Buttons::Ok, QString(), ui::Icon::Critical);
    }
    restoreSettings();
}

void FrmDatePassWord::restoreSettings()
{
    // An unreadable file counts as an empty one.
    CboWaiterName->setEditText(textfiles::readFirstLine(settingsPath("strname.text"), true));
    // The password file is read with owner-only access; when it is empty or unreadable the box
    // shows initialPassword() instead.
    const QString code = textfiles::readFirstLine(settingsPath("strcode.text"), true, textfiles::Access::OwnerOnly);
    TxtPassWord->setText(code.isEmpty() ? initialPassword() : code);
    // The box is ticked only when the first line of the file is exactly "1".
    ChkCode->setChecked(textfiles::readFirstLine(settingsPath("strcheck.text"), true) == u"1");
}

void FrmDatePassWord::saveSettings()
{
    // A file that cannot be written only loses the remembered value; the
    // login itself has passed.
    const bool keep = ChkCode->isChecked();
    // The name is always saved. The password file gets the password only when 保存密码 is ticked and
    // is emptied otherwise, and the check file stores "1" or "0" to match, which is what
    // restoreSettings reads back.
    textfiles::writeText(settingsPath("strname.text"), CboWaiterName->currentText());
    textfiles::writeText(settingsPath("strcode.text"), keep ? TxtPassWord->text() : QString(),
                         textfiles::Access::OwnerOnly);
    textfiles::writeText(settingsPath("strcheck.text"), keep ? QStringLiteral("1") : QStringLiteral("0"));
}

void FrmDatePassWord::Timer1_Timer()
{
    const QDateTime now = dates::now();
    LblDate->setText(dates::longDate(now.date()));
    LblTime->setText(dates::longTime(now.time()));
}

void FrmDatePassWord::CboWaiterName_Validate(bool &cancel)
{
    const QString name = CboWaiterName->currentText();
    // A name matching a listed entry passes silently; any other shows a message and sets cancel.
    if (MatchBoxText(CboWaiterName).found())
        return;
    ui::msgBox(QStringLiteral("系统中没有：") + name + QStringLiteral(" 的记录"));
    cancel = true;
}

void FrmDatePassWord::CmdPassWord_Click()
{
    const QString name = CboWaiterName->currentText();
    // An empty name is refused before any query runs.
    if (name.isEmpty()) {
        ui::msgBox(QStringLiteral("尚未填写用户名"), ui::Buttons::Ok, QStringLiteral("操作提示"));
        return;
    }

    db::Recordset rs;
    try {
        // The name is bound as a parameter. On a DbError the message is shown and the login stops
        // with nothing changed.
        rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM 事务所名录 WHERE 姓名 = ?"), {name}), mdl::DbConn());
    } catch (const db::DbError &e) {
        ui::msgBox(e.description(), ui::Buttons::Ok, QString(), ui::Icon::Critical);
        return;
    }
    // When no row matches, focus returns to the name box with the typed text kept.
    if (rs.EOF_()) {
        ui::msgBox(QStringLiteral("没有登记：") + name + QStringLiteral(" 请重新输入！"), ui::Buttons::Ok,
                   QStringLiteral("操作提示"));
        CboWaiterName->setFocus();
        return;
    }

    // The look-up ignores case; the login does not. A row without a password
    // (a name-only staff row) never passes.
    const QString storedName = rs.text(QStringLiteral("姓名"));
    // All three checks must hold: a password that is not null, the exact password, and the exact
    // name. For example, typing "zhang" against a stored "Zhang" finds the row but fails on
    // storedName == name.
    const bool passed = !rs.isNull(QStringLiteral("口令")) && rs.text(QStringLiteral("口令")) == TxtPassWord->text()
        && storedName == name;
    if (!passed) {
        // On failure the message also gives the initial password, and the password is selected so
        // it can be retyped at once.
        ui::msgBox(name + QStringLiteral(" 的登录口令未通过核对！请重新登录。\n初始密码为: ") + initialPassword()
                   + QStringLiteral(" ."));
        TxtPassWord->setFocus();
        TxtPassWord->selectAll();
        return;
    }

    // The connection is released here because FrmMain::Form_Load opens the database again itself.
    mdl::setCurrentUserName(storedName);
    rs.Close();
    mdl::ReleaseDbConn();
    // Settings are written only after a passed login, never for a failed attempt.
    saveSettings();
    enterMainWindow();
}

void FrmDatePassWord::enterMainWindow()
{
    // This must be set before close(), because closing a visible QDialog calls reject(), which
    // would otherwise end the program.
    m_passed = true;
    // FrmMain has no parent and deletes itself when closed, so nothing here keeps the pointer.
    auto *main = new FrmMain;
    // The start message comes while this window is still on the screen.
    main->Form_Load();
    main->show();
    Timer1->stop();
    close();
}

void FrmDatePassWord::CmdEnd_Click()
{
    // While ui::endProgram runs, a close it causes reaches QDialog::reject instead of calling
    // CmdEnd_Click again. If endProgram returns, the flag is cleared so a later Esc goes through
    // this path again.
    m_ending = true;
    ui::endProgram();
    m_ending = false;
}

void FrmDatePassWord::reject()
{
    // After a passed login or during ending, the dialog closes normally; any other Esc or
    // title-bar close becomes CmdEnd_Click.
    if (m_passed || m_ending) {
        QDialog::reject();
        return;
    }
    CmdEnd_Click();
}

bool FrmDatePassWord::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // The whole text is selected on entering the box, after the click
        // that brought the focus has placed the cursor.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // The event is passed on and not consumed, so the edit still receives its focus.
    return QDialog::eventFilter(watched, event);
}
