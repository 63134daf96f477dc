/*
 * Tests the help window and the main-form settings dialog. For help, it checks where the window
 * sits and how large it is, in pixels converted from twips. It also checks which topics the text
 * holds, and that the text refuses edits yet can still be copied. For settings, it checks how up
 * to three lines of MainForm.txt fill the three title boxes, then the save, failed-save and exit
 * paths. Each settings test points LAWYER_HOME at a fresh temporary folder through ProgramHome.
 * ScopedDialogs gathers the message boxes raised, so a test can check both the file bytes and what
 * was said.
 */
#include "app/FrmForFrmMain.h"
#include "app/frmHelp.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Screen.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

namespace {

// A program folder of its own for each test.
class ProgramHome {
public:
    // Records whether LAWYER_HOME was set, and its old value, before pointing it at the temporary
    // folder. This lets the destructor put back the earlier state exactly, including the unset
    // case.
    ProgramHome()
    {
        // qgetenv alone cannot tell an unset variable from one set to empty, so the set flag is
        // kept separately.
        m_had = qEnvironmentVariableIsSet("LAWYER_HOME");
        m_old = qgetenv("LAWYER_HOME");
        qputenv("LAWYER_HOME", QFile::encodeName(m_dir.path()));
    }
    ~ProgramHome()
    {
        // Restores the old value when one existed and unsets otherwise, so later tests see the
        // environment they started with.
        if (m_had)
            qputenv("LAWYER_HOME", m_old);
        else
            qunsetenv("LAWYER_HOME");
    }
    // Path of the settings file that the dialog reads and writes inside the temporary folder; the
    // file need not exist yet.
    QString settings() const { return QDir(m_dir.path()).filePath(QStringLiteral("MainForm.txt")); }

private:
    // Declared first, so it is built before the constructor body asks for its path. The destructor
    // body restores the environment before the folder and its contents are removed.
    QTemporaryDir m_dir;
    QByteArray m_old;
    bool m_had = false;
};

// Texts of the three title boxes in order, so one comparison covers everything the dialog loaded.
QStringList boxTexts(FrmForFrmMain &dlg)
{
    return {dlg.TxtTital1->text(), dlg.TxtTital2->text(), dlg.TxtTital3->text()};
}

} // namespace

// Each slot is one test, and a slot with a _data twin runs once per row of that table.
class TstHelpSettings : public QObject {
    Q_OBJECT

private slots:
    void helpCoversTheScreen();
    void helpTopics_data();
    void helpTopics();
    void helpTextCannotBeChanged();
    void settingsRead_data();
    void settingsRead();
    void settingsSaveAndReopen();
    void settingsSaveFailureKeepsTheDialog();
    void settingsExitWritesNothing();
};

// Expected geometry is worked out in twips and then converted. The window sits 20 twips across and
// 10 down. The text box is the screen size less 450 twips in width and less 1500 in height.
// Because the box fills the window, the window takes that size too.
void TstHelpSettings::helpCoversTheScreen()
{
    frmHelp w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.objectName(), QStringLiteral("frmHelp"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Orvenda--帮助"));
    auto *box = w.findChild<QTextEdit *>(QStringLiteral("RichTextBox0"));
    QVERIFY(box);

    const QSize screen = ui::screenSizeTwips();
    QCOMPARE(w.pos(), QPoint(ui::twipsToPixelsX(20), ui::twipsToPixelsY(10)));
    QCOMPARE(box->size(), QSize(ui::twipsToPixelsX(screen.width() - 450), ui::twipsToPixelsY(screen.height() - 1500)));
    QCOMPARE(box->geometry(), w.rect()); // the box fills the window
    const QSize px(ui::twipsToPixelsX(screen.width()), ui::twipsToPixelsY(screen.height()));
    // Loose bounds cross-check the twips arithmetic: the window must cover more than nine tenths
    // of the screen width and eight tenths of its height, while staying smaller than the screen.
    QVERIFY(w.width() > px.width() * 9 / 10 && w.width() < px.width());
    QVERIFY(w.height() > px.height() * 8 / 10 && w.height() < px.height());
}

// Each row lists words the help text must contain, grouped by topic, so a failure names both the
// row and the word.
void TstHelpSettings::helpTopics_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::newRow("platform") << QStringList{"处理器", "内存", "硬盘", "中文", "1024", "800", "打印机"};
    QTest::newRow("contents") << QStringList{"基本资料的录入", "信息的查询、修改与补充", "工作提醒", "统计分析"};
    QTest::newRow("buttons") << QStringList{"|<<", "<<", ">>", ">>|", "添加", "修改", "保存", "删除", "撤消",
                                            "查找", "退出"};
    QTest::newRow("records") << QStringList{"口令", "职员名录千万不能清空", "客户联系人", "归档文书", "文字处理",
                                            "固定资产", "图书资料"};
    QTest::newRow("lookup") << QStringList{"单一条件模糊查寻", "代理费合计", "顾问费", "列标题"};
    QTest::newRow("reminders") << QStringList{"事务提醒", "到期", "利益冲突", "排序"};
    QTest::newRow("analysis") << QStringList{"代理费", "收入", "支出", "月报", "年报", "律师个人业绩", "业绩排名"};
}

void TstHelpSettings::helpTopics()
{
    QFETCH(QStringList, words);
    frmHelp w;
    const QString text = w.RichTextBox0->toPlainText();
    // QVERIFY2 prints the missing word, since the row name alone would not say which word failed.
    for (const QString &word : words)
        QVERIFY2(text.contains(word), qPrintable(word));
}

// The window must be active so the keys reach the box. Clicking, typing, Return, Backspace,
// Delete, cut and paste must all leave the HTML unchanged.
void TstHelpSettings::helpTextCannotBeChanged()
{
    frmHelp w;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTextEdit *box = w.RichTextBox0;
    const QString before = box->toHtml();
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::keyClicks(box, QStringLiteral("abc 123"));
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    // Ctrl+A selects everything, and the selection check further down relies on that selection
    // outlasting the refused cut and paste.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    // The clipboard is filled first so that a paste would have something to insert if the box
    // accepted it.
    QGuiApplication::clipboard()->setText(QStringLiteral("粘贴的文字"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->toHtml(), before);
    // Still readable the usual ways: the text can be selected and copied.
    QVERIFY(box->textCursor().hasSelection());
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("使 用 说 明")));
}

// The file column holds raw bytes. A lone dash marks rows where no file is written at all, which
// differs from an empty file.
void TstHelpSettings::settingsRead_data()
{
    QTest::addColumn<QByteArray>("file"); // "-" = no file
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("no file") << QByteArray("-") << QStringList{"", "", ""};
    QTest::newRow("empty file") << QByteArray() << QStringList{"", "", ""};
    QTest::newRow("one line") << QByteArray("青石律师事务所\r\n") << QStringList{"青石律师事务所", "", ""};
    QTest::newRow("two lines") << QByteArray("青石所\r\n0571-1234\r\n") << QStringList{"青石所", "0571-1234", ""};
    QTest::newRow("three lines") << QByteArray("A\r\nB\r\nC\r\n") << QStringList{"A", "B", "C"};
    // Bare LF endings, with no end after the last line, read the same as CRLF lines.
    QTest::newRow("LF and no last end") << QByteArray("A\nB\nC") << QStringList{"A", "B", "C"};
}

void TstHelpSettings::settingsRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, boxes);
    ProgramHome home;
    if (file != "-")
        writeBytes(home.settings(), file);
    ui::ScopedDialogs dlg;
    FrmForFrmMain w;
    // The boxes are checked straight after construction because reading happens while the dialog
    // is built. No row may raise a message, not even the one with no file.
    QCOMPARE(boxTexts(w), boxes);
    QVERIFY(dlg->shown().isEmpty());
}

void TstHelpSettings::settingsSaveAndReopen()
{
    ProgramHome home;
    ui::ScopedDialogs dlg;
    // Allocated on the heap with WA_DeleteOnClose and watched through a QPointer, so the test can
    // see the dialog delete itself after saving.
    QPointer<FrmForFrmMain> w = new FrmForFrmMain;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QCOMPARE(w->windowTitle(), QStringLiteral("主窗体设置"));
    // OK being the default button means Enter in any box saves.
    QVERIFY(w->CmdOK->isDefault());
    w->show();
    w->TxtTital1->setText(QStringLiteral("青石律师事务所"));
    w->TxtTital2->setText(QStringLiteral("0571-86120388"));
    w->TxtTital3->setText(QStringLiteral("临江市青石路88号"));
    QTest::mouseClick(w->CmdOK, Qt::LeftButton);

    // The save writes UTF-8, with each of the three lines ended by CRLF, the last line included.
    QCOMPARE(fileBytes(home.settings()), QStringLiteral("青石律师事务所\r\n0571-86120388\r\n临江市青石路88号\r\n").toUtf8());
    QCOMPARE(dlg->shown().size(), 1);
    QCOMPARE(dlg->shown()[0].text, QStringLiteral("已经保存! "));
    QCOMPARE(dlg->shown()[0].title, QStringLiteral("Tamrivo"));
    QCOMPARE(dlg->shown()[0].buttons, ui::Buttons::Ok);
    // QTRY_VERIFY runs the event loop until the deferred delete has happened and the QPointer
    // turns null.
    QTRY_VERIFY(w.isNull()); // closed and unloaded

    // A fresh dialog must read back exactly what was just written.
    FrmForFrmMain again;
    QCOMPARE(boxTexts(again), (QStringList{"青石律师事务所", "0571-86120388", "临江市青石路88号"}));
}

void TstHelpSettings::settingsSaveFailureKeepsTheDialog()
{
    ProgramHome home;
    // A folder made at the file's path makes opening the file for writing fail.
    QVERIFY(QDir().mkdir(home.settings())); // a folder where the file should go: no one can write it
    ui::ScopedDialogs dlg;
    FrmForFrmMain w;
    w.show();
    w.TxtTital1->setText(QStringLiteral("青石所"));
    QTest::mouseClick(w.CmdOK, Qt::LeftButton);

    QCOMPARE(dlg->shown().size(), 1);
    // The single message is an error naming the file rather than the confirmation. The dialog
    // stays open with the typed text intact.
    QVERIFY(dlg->shown()[0].text != QStringLiteral("已经保存! "));
    QVERIFY(dlg->shown()[0].text.contains(QStringLiteral("MainForm.txt")));
    QVERIFY(w.isVisible());
    QCOMPARE(w.TxtTital1->text(), QStringLiteral("青石所"));
}

// Three ways out are tried: the exit button, Escape, and Return on the focused exit button. Each
// hides the dialog, and none writes the file or raises a message.
void TstHelpSettings::settingsExitWritesNothing()
{
    ProgramHome home;
    ui::ScopedDialogs dlg;
    FrmForFrmMain w;
    w.show();
    w.TxtTital1->setText(QStringLiteral("不保存"));
    QTest::mouseClick(w.CmdExit, Qt::LeftButton);
    QVERIFY(!w.isVisible());
    w.show();
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    // Enter on the focused exit button leaves too; it does not work the default save.
    QVERIFY(showActive(&w));
    w.CmdExit->setFocus();
    QTest::keyClick(w.CmdExit, Qt::Key_Return);
    QVERIFY(!w.isVisible());
    QVERIFY(!QFile::exists(home.settings()));
    QVERIFY(dlg->shown().isEmpty());
}

LAWYER_TEST_MAIN(TstHelpSettings)
#include "tst_helpsettings.moc"
