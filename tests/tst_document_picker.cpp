// The document file picker and opener that the archive and regulations windows
// host, and the drive, folder and file lists beneath them.
#include "common/DocumentFilePicker.h"
#include "common/OpenDocumentFile.h"
#include "platform/DbError.h"
#include "platform/DesktopOpen.h"
#include "platform/FileLists.h"
#include "platform/ScriptedDialogs.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Set in the child that judges the files with no MIME database in reach.
const char kNoMimeDatabase[] = "LAWYER_TEST_NO_MIME_DATABASE";

// The advice the opener puts after "没有找到文件：<folder>/<name>" and before the row's own reason;
// opener() builds its expected dialog text around it.
const QString kAdvice = QStringLiteral("\n可能移动了文件或文件改名。请重新定位文件。\n如果系统中没有安装Office系统，也无法打开文件。\n");
// What a refusal says after "不能打开文件：<path>\n".
const QString kProgram = QStringLiteral("这是程序、脚本或桌面启动文件，不是文书。\n为了安全，这里只打开文书，不运行程序。");
// The refusal for a file that carries an execute bit and is not taken as a document; the data rows
// show program content getting kProgram instead, with or without the bit.
const QString kExecuteBit = QStringLiteral("这个文件带有可执行权限，可能被当作脚本运行，为了安全，这里不打开它。\n"
                                           "去掉它的可执行权限（例如用 chmod -x，或在文件的属性中）后即可打开。");

// Writes one byte, so the lists see an ordinary non-empty file; the content plays no part in the
// list checks.
void touch(const QString &path)
{
    writeBytes(path, QByteArray("x"));
}

// A window that hosts the picker as the archive does (or, without a covered
// frame, as the regulations window does).
struct Host {
    // Through Qt parenting this owns every widget below, so destroying the Host frees the line
    // edits, the button, the frame and the picker.
    QWidget window;
    QLineEdit *folder = new QLineEdit(&window);
    QLineEdit *name = new QLineEdit(&window);
    QPushButton *open = new QPushButton(&window);
    // Stays null for a regulations-style host; coveredShown() then reports true.
    QGroupBox *covered = nullptr;
    // Created in the constructor with window as parent; the tests reach its DirList, FileList,
    // DriveList and CmdExitFra members directly.
    DocumentFilePicker *picker = nullptr;

    // programDir holds the settings file and is where the lists open when nothing usable is
    // remembered; settingsFile names that file inside it.
    Host(const QString &programDir, const QString &settingsFile = QStringLiteral("strPath.text"), bool withFrame = true)
    {
        if (withFrame)
            covered = new QGroupBox(&window);
        // The picker gets the host's widgets through this descriptor; coveredFrame stays null when
        // withFrame is false.
        DocumentPickerHost h;
        h.settingsFile = settingsFile;
        h.folderBox = folder;
        h.nameBox = name;
        h.openButton = open;
        h.coveredFrame = covered;
        h.programDir = programDir;
        picker = new DocumentFilePicker(h, &window);
        // Shown before any case waits for exposure, so mouse events on the picker's lists land on
        // real geometry.
        window.show();
    }
    // A missing frame counts as shown, so the same checks serve both kinds of host.
    bool coveredShown() const { return !covered || !covered->isHidden(); }
};

// Requires exactly one exact match; on failure QVERIFY2 returns from this helper only, so the
// calling test goes on and fails at its next check.
void clickFile(ui::FileList *list, const QString &name)
{
    const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(items.size() == 1, qPrintable(name));
    // Clicks the centre of the item's rectangle, given in viewport coordinates as list widgets
    // expect for mouse events.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

// Compares trimmed text because directory entries may carry padding; the first matching entry is
// used.
void doubleClickFolder(ui::DirList *list, const QString &name)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().trimmed() != name)
            continue;
        // Scrolls first, so the item has an on-screen rectangle even when the list runs from the
        // root down to a deep folder.
        list->scrollToItem(list->item(i));
        const QPoint at = list->visualItemRect(list->item(i)).center();
        // As the system delivers a double-click: a click, a second press that is a double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    // Reached only when no entry matches; QFAIL ends this helper and marks the test failed.
    QFAIL(qPrintable(QStringLiteral("no folder ") + name));
}

// Collects the raw, untrimmed item texts in display order.
QStringList dirTexts(const ui::DirList *list)
{
    QStringList t;
    for (int i = 0; i < list->count(); ++i)
        t << list->item(i)->text();
    return t;
}

} // namespace

// Every slot runs between init() and cleanup(), so each case gets a fresh temporary tree and a
// desktop hook that records paths.
class TstDocumentPicker : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fileListOffersDocAndRtfInAnyCase();
    void dirListShowsTheWayUpAndTheFoldersIn();
    void driveListTakesOnlyItsDrives();

    void openingFollowsTheSettingsFile_data();
    void openingFollowsTheSettingsFile();
    void takingAFileWritesTheSettingsExactly();
    void closingRestoresTheFolderBox();
    void regulationsHostWithoutFrame();
    void settingsThatCannotBeWritten();
    void driveThatCannotBeRead();

    void opener_data();
    void opener();
    void onlyDocumentsReachTheDesktop_data();
    void onlyDocumentsReachTheDesktop();
    void onlyDocumentsReachTheDesktopWithoutMimeDatabase();

private:
    // Recreated in init() and reset in cleanup(), which deletes the whole tree before the next
    // case.
    std::unique_ptr<QTemporaryDir> m_tmp;
    // m_program is the program folder that holds the settings file; m_docs holds 起诉状.doc and the
    // subfolder 二审 with three files of mixed case and extension.
    QString m_program, m_docs;
    // The paths handed to the desktop hook, in order; nothing is actually opened.
    QStringList m_opened;
};

void TstDocumentPicker::init()
{
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    m_program = m_tmp->filePath(QStringLiteral("程序"));
    m_docs = m_tmp->filePath(QStringLiteral("文书"));
    QVERIFY(QDir().mkpath(m_program));
    // mkpath creates 文书 and 二审 in one call.
    QVERIFY(QDir().mkpath(m_docs + QStringLiteral("/二审")));
    touch(m_docs + QStringLiteral("/起诉状.doc"));
    // An upper-case .DOC, a mixed-case .Rtf and a .docx check that the picker's filter ignores
    // case but refuses extra letters.
    touch(m_docs + QStringLiteral("/二审/上诉状.DOC"));
    touch(m_docs + QStringLiteral("/二审/代理词.Rtf"));
    touch(m_docs + QStringLiteral("/二审/证据.docx"));
    m_opened.clear();
    // Replaces the system opener: each path is recorded and reported as accepted, so nothing
    // leaves the process.
    desktop::setOpenHook([this](const QString &path) {
        m_opened << path;
        return true;
    });
}

void TstDocumentPicker::cleanup()
{
    // Clears both global hooks so one case's fakes never reach the next; the drive provider is
    // reset even after cases that never set it.
    desktop::setOpenHook({});
    ui::DriveList::setRootsProvider({});
    // Destroying the QTemporaryDir removes the tree it made.
    m_tmp.reset();
}

// ---------------------------------------------------------------- the lists

void TstDocumentPicker::fileListOffersDocAndRtfInAnyCase()
{
    const QString dir = m_tmp->filePath(QStringLiteral("混合"));
    // A folder whose name matches the pattern must not be listed as a file.
    QVERIFY(QDir().mkpath(dir + QStringLiteral("/夹.doc")));
    // The cases: upper and mixed case kept; .docx, .txt, a .bak suffix and a hidden dot-file
    // dropped.
    for (const char *name : {"b.DOC", "a.doc", "c.Rtf", "d.docx", "e.txt", "f.doc.bak", ".hidden.doc"})
        touch(dir + QLatin1Char('/') + QString::fromLatin1(name));
    ui::FileList list;
    list.setPattern(QStringLiteral("*.doc;*.rtf"));
    list.setPath(dir);
    // Folders and filtered-out files are absent, and the three matches come back in the order a,
    // b, c.
    QCOMPARE(list.names(), (QStringList{"a.doc", "b.DOC", "c.Rtf"}));

    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // fileClicked carries the bare name, not a path.
    QSignalSpy clicked(&list, &ui::FileList::fileClicked);
    clickFile(&list, QStringLiteral("c.Rtf"));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().toString(), QStringLiteral("c.Rtf"));
    QCOMPARE(list.fileName(), QStringLiteral("c.Rtf"));

    // A folder that does not exist throws db::DbError and leaves the list on its previous, cleaned
    // path.
    QVERIFY_THROWS_EXCEPTION(db::DbError, list.setPath(dir + QStringLiteral("/无")));
    QCOMPARE(list.path(), QDir::cleanPath(dir));
}

void TstDocumentPicker::dirListShowsTheWayUpAndTheFoldersIn()
{
    // A hidden folder that must not show among the entries.
    QVERIFY(QDir().mkpath(m_docs + QStringLiteral("/.隐藏")));
    QVERIFY(QDir().mkpath(m_docs + QStringLiteral("/一审")));
    ui::DirList list;
    QSignalSpy changed(&list, &ui::DirList::pathChanged);
    list.setPath(m_docs);
    QCOMPARE(changed.count(), 1);
    const QStringList texts = dirTexts(&list);
    // From "/" down to the folder, then the folders in it; hidden ones left out.
    QCOMPARE(texts.first(), QStringLiteral("/"));
    // Counting slashes gives the index of 文书: for /tmp/x/文书 there are three slashes, so the
    // entries are /, tmp, x, 文书, then the two subfolders, six in all.
    const int depth = m_docs.count(QLatin1Char('/'));
    QCOMPARE(texts.size(), depth + 1 + 2);
    QCOMPARE(texts.at(depth).trimmed(), QStringLiteral("文书"));
    // The two subfolders may come in either order, so they are sorted before the comparison.
    QStringList inside{texts.at(depth + 1).trimmed(), texts.at(depth + 2).trimmed()};
    inside.sort();
    QCOMPARE(inside, (QStringList{"一审", "二审"}));

    // The same path again is no change; a folder the system lacks is refused.
    list.setPath(m_docs + QStringLiteral("/"));
    // A trailing slash names the same folder, so pathChanged does not fire again.
    QCOMPARE(changed.count(), 1);
    // A refused path throws and leaves the current path as it was.
    QVERIFY_THROWS_EXCEPTION(db::DbError, list.setPath(m_docs + QStringLiteral("/无此文件夹")));
    QCOMPARE(list.path(), m_docs);

    // A double-click enters a folder in it, or one above.
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    // Entering a child folder emits pathChanged a second time.
    doubleClickFolder(&list, QStringLiteral("二审"));
    QCOMPARE(list.path(), m_docs + QStringLiteral("/二审"));
    QCOMPARE(changed.count(), 2);
    // Double-clicking an ancestor entry climbs back up to it.
    doubleClickFolder(&list, QStringLiteral("文书"));
    QCOMPARE(list.path(), m_docs);
    // A folder removed since the list was filled drops out of it.
    QVERIFY(QDir(m_docs + QStringLiteral("/一审")).removeRecursively());
    // The double-click finds the folder gone: the path stays, and the refilled list no longer
    // shows the entry.
    doubleClickFolder(&list, QStringLiteral("一审"));
    QCOMPARE(list.path(), m_docs);
    QVERIFY(!dirTexts(&list).join(QString()).contains(QStringLiteral("一审")));
}

void TstDocumentPicker::driveListTakesOnlyItsDrives()
{
    // The provider supplies the drive roots; a temporary folder takes the place of a second drive.
    ui::DriveList::setRootsProvider([this] { return QStringList{QStringLiteral("/"), m_docs}; });
    ui::DriveList drives;
    // The combo box offers exactly the roots the provider returns, in its order.
    QCOMPARE(comboItems(&drives), (QStringList{"/", m_docs}));
    QSignalSpy changed(&drives, &ui::DriveList::driveChanged);
    drives.setDrive(m_docs);
    QCOMPARE(drives.drive(), m_docs);
    QCOMPARE(changed.count(), 1);
    // Choosing the current drive again emits nothing.
    drives.setDrive(m_docs);
    QCOMPARE(changed.count(), 1);
    // A folder is no drive, and a drive no longer mounted is refused.
    QVERIFY_THROWS_EXCEPTION(db::DbError, drives.setDrive(m_program));
    // A new provider without m_docs models an unplugged medium; setDrive then refuses it and
    // leaves the list on "/".
    ui::DriveList::setRootsProvider([] { return QStringList{QStringLiteral("/")}; });
    QVERIFY_THROWS_EXCEPTION(db::DbError, drives.setDrive(m_docs));
    QCOMPARE(drives.drive(), QStringLiteral("/"));
}

// ---------------------------------------------------------------- the picker

void TstDocumentPicker::openingFollowsTheSettingsFile_data()
{
    QTest::addColumn<QByteArray>("settings"); // "<none>": no file; %D: the documents folder
    QTest::addColumn<QString>("opensAt");     // "program" or "docs"
    QTest::addColumn<QString>("message");     // "" none
    // The text for a settings file that ends after its first line, whether that line is terminated
    // or not; the number after the line break is part of the expected text.
    const QString incomplete = QStringLiteral("设置文件 strPath.text 只有一行，没有记住的文件夹。\n1020");
    // No file, an empty file, or an empty first or second line: the picker opens at the program
    // folder without a message.
    QTest::newRow("no settings file") << QByteArray("<none>") << "program" << "";
    QTest::newRow("empty file") << QByteArray() << "program" << "";
    QTest::newRow("empty first line") << QByteArray("\r\n%D") << "program" << "";
    QTest::newRow("empty folder line") << QByteArray("/\r\n\r\n") << "program" << "";
    // The first line must name an existing drive and the second the folder that opens; both CR LF
    // and LF line ends are read.
    QTest::newRow("remembered, CR LF") << QByteArray("/\r\n%D") << "docs" << "";
    QTest::newRow("remembered, LF") << QByteArray("/\n%D") << "docs" << "";
    QTest::newRow("one line") << QByteArray("/") << "program" << incomplete;
    QTest::newRow("one line with its end") << QByteArray("/\r\n") << "program" << incomplete;
    // A missing folder or a missing drive each gives one message naming it, and the picker falls
    // back to the program folder.
    QTest::newRow("folder gone") << QByteArray("/\r\n%D/无") << "program" << QStringLiteral("路径未找到：%D/无\n1009");
    QTest::newRow("drive gone") << QByteArray("%D/U盘\r\n%D") << "program" << QStringLiteral("设备不可用：%D/U盘\n1009");
    // Longer than any path: no place, at once and without a message.
    QTest::newRow("folder line of 1 MB") << QByteArray("/\r\n/") + QByteArray(1 << 20, 'a') << "program" << "";
    // A folder line of 4097 bytes is treated like the 1 MB one: no message, program folder.
    QTest::newRow("folder line one byte too long") << QByteArray("/\r\n/") + QByteArray(4096, 'a') << "program" << "";
    // An over-long drive line is treated the same way.
    QTest::newRow("drive line of 1 MB") << QByteArray("/") + QByteArray(1 << 20, 'a') + "\r\n%D" << "program" << "";
}

void TstDocumentPicker::openingFollowsTheSettingsFile()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, opensAt);
    QFETCH(QString, message);
    const QString settingsPath = QDir(m_program).filePath(QStringLiteral("strPath.text"));
    if (settings != "<none>")
        writeBytes(settingsPath, settings.replace("%D", m_docs.toUtf8()));
    // Records the dialogs the picker raises, so each row can compare their texts.
    ui::ScopedDialogs dlg;
    Host h(m_program);
    // A stale value that the picker must replace as soon as it opens.
    h.folder->setText(QStringLiteral("旧路径"));
    h.picker->CmdFindFile_Click();

    // The folder that both lists and the folder box must show for this row.
    const QString at = opensAt == QLatin1String("docs") ? m_docs : m_program;
    // message may hold %D too; at most one dialog is expected.
    QCOMPARE(dlg->texts(), message.isEmpty() ? QStringList() : QStringList{message.replace("%D", m_docs)});
    QVERIFY(h.picker->isOpen());
    // While open, the picker hides the host's covered frame and its open button.
    QVERIFY(!h.coveredShown());
    QVERIFY(h.open->isHidden());
    QCOMPARE(h.picker->DirList->path(), at);
    QCOMPARE(h.picker->FileList->path(), at);
    // The folder box follows the lists before any file is taken.
    QCOMPARE(h.folder->text(), at);
    // Opening reads; it writes nothing but an empty file where there was none.
    QCOMPARE(fileBytes(settingsPath), settings == "<none>" ? QByteArray() : settings);
}

void TstDocumentPicker::takingAFileWritesTheSettingsExactly()
{
    ui::ScopedDialogs dlg;
    // An LF-only settings file; once a file is taken it must be rewritten with CR LF.
    writeBytes(QDir(m_program).filePath(QStringLiteral("strPath.text")), ("/\n" + m_docs).toUtf8());
    Host h(m_program);
    h.name->setText(QStringLiteral("旧文件.doc"));
    h.picker->CmdFindFile_Click();
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    // Only the remembered folder's own .doc is listed; the subfolder's files appear once it is
    // entered.
    QCOMPARE(h.picker->FileList->names(), QStringList{"起诉状.doc"});

    // Entering a folder puts it into the folder box at once.
    doubleClickFolder(h.picker->DirList, QStringLiteral("二审"));
    const QString appeal = m_docs + QStringLiteral("/二审");
    QCOMPARE(h.folder->text(), appeal);
    QCOMPARE(h.picker->FileList->names(), (QStringList{"上诉状.DOC", "代理词.Rtf"}));
    // The name box stays as it was until a file is clicked.
    QCOMPARE(h.name->text(), QStringLiteral("旧文件.doc"));

    // Round 0 takes a file in the picker that is already open; round 1 reopens it, and it must
    // start in 二审, read back from the settings just written.
    for (int round = 0; round < 2; ++round) {
        if (round == 1)
            h.picker->CmdFindFile_Click();
        // Reopened, it starts where the file was taken.
        QCOMPARE(h.picker->DirList->path(), appeal);
        clickFile(h.picker->FileList, QStringLiteral("代理词.Rtf"));
        QCOMPARE(h.name->text(), QStringLiteral("代理词.Rtf"));
        QCOMPARE(h.folder->text(), appeal);
        // Taking a file closes the picker and brings back the frame and the open button.
        QVERIFY(!h.picker->isOpen());
        QVERIFY(h.coveredShown());
        QVERIFY(!h.open->isHidden());
        // The drive line stays "/" and the folder line becomes 二审's path, joined by CR LF.
        QCOMPARE(fileBytes(QDir(m_program).filePath(QStringLiteral("strPath.text"))),
                 QByteArray("/\r\n") + appeal.toUtf8());
    }
    // Neither round raises a dialog.
    QVERIFY(dlg->shown().isEmpty());
}

void TstDocumentPicker::closingRestoresTheFolderBox()
{
    ui::ScopedDialogs dlg;
    writeBytes(QDir(m_program).filePath(QStringLiteral("strPath.text")), ("/\r\n" + m_docs).toUtf8());
    Host h(m_program);
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    // Values the close button must restore, although entering a folder overwrites the folder box.
    h.folder->setText(QStringLiteral("/存档"));
    h.name->setText(QStringLiteral("判决书.doc"));
    h.picker->CmdFindFile_Click();
    doubleClickFolder(h.picker->DirList, QStringLiteral("二审"));
    QCOMPARE(h.folder->text(), m_docs + QStringLiteral("/二审"));
    // Pressed again while open, "X" still gives back what was there before.
    h.picker->CmdFindFile_Click();
    // CmdExitFra closes without taking a file.
    h.picker->CmdExitFra->click();
    QCOMPARE(h.folder->text(), QStringLiteral("/存档"));
    QCOMPARE(h.name->text(), QStringLiteral("判决书.doc"));
    QVERIFY(!h.picker->isOpen());
    QVERIFY(h.coveredShown());
    // After closing without a file the open button stays hidden, while the frame comes back.
    QVERIFY(h.open->isHidden());
    // Closing writes nothing: the settings keep their original bytes.
    QCOMPARE(fileBytes(QDir(m_program).filePath(QStringLiteral("strPath.text"))), ("/\r\n" + m_docs).toUtf8());
}

void TstDocumentPicker::regulationsHostWithoutFrame()
{
    ui::ScopedDialogs dlg;
    // A regulations-style host: its own settings file name and no covered frame.
    Host h(m_program, QStringLiteral("strRulePath.text"), false);
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    h.picker->CmdFindFile_Click();
    QVERIFY(h.picker->isOpen());
    // No strRulePath.text exists yet, so the picker opens at the program folder.
    QCOMPARE(h.folder->text(), m_program);
    // Setting the path on the DirList refills the file list, as a double-click does.
    h.picker->DirList->setPath(m_docs);
    clickFile(h.picker->FileList, QStringLiteral("起诉状.doc"));
    QCOMPARE(h.name->text(), QStringLiteral("起诉状.doc"));
    // Only the host's own settings file is written; strPath.text is never created.
    QCOMPARE(fileBytes(QDir(m_program).filePath(QStringLiteral("strRulePath.text"))), ("/\r\n" + m_docs).toUtf8());
    QVERIFY(!QFile::exists(QDir(m_program).filePath(QStringLiteral("strPath.text"))));
    QVERIFY(dlg->shown().isEmpty());
}

void TstDocumentPicker::settingsThatCannotBeWritten()
{
    // A folder where the settings file should be: it can be neither read nor written.
    QVERIFY(QDir().mkpath(QDir(m_program).filePath(QStringLiteral("strPath.text"))));
    ui::ScopedDialogs dlg;
    Host h(m_program);
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    h.picker->CmdFindFile_Click();
    // Settings that cannot be read send the picker to the program folder without a dialog.
    QCOMPARE(h.picker->DirList->path(), m_program);
    h.picker->DirList->setPath(m_docs);
    // Writing the settings fails after the click, yet the picker closes normally and still raises
    // no dialog.
    clickFile(h.picker->FileList, QStringLiteral("起诉状.doc"));
    // The file taken stays taken.
    QCOMPARE(h.name->text(), QStringLiteral("起诉状.doc"));
    QCOMPARE(h.folder->text(), m_docs);
    QVERIFY(!h.picker->isOpen());
    QVERIFY(dlg->shown().isEmpty());
}

void TstDocumentPicker::driveThatCannotBeRead()
{
    const QString stick = m_tmp->filePath(QStringLiteral("U盘"));
    QVERIFY(QDir().mkpath(stick));
    // A temporary folder takes the place of a removable drive beside "/".
    ui::DriveList::setRootsProvider([stick] { return QStringList{QStringLiteral("/"), stick}; });
    ui::ScopedDialogs dlg;
    Host h(m_program);
    h.picker->CmdFindFile_Click();
    QCOMPARE(h.picker->DirList->path(), m_program);
    // The medium goes away while the list still offers it; the user chooses it.
    QVERIFY(QDir(stick).removeRecursively());
    // Choosing it by combo index runs the same check as setDrive: one 路径未找到 message, the list back
    // on "/", the folder list unmoved and the picker still open.
    h.picker->DriveList->setCurrentIndex(1);
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("路径未找到：") + stick + QStringLiteral("\n1009")});
    QCOMPARE(h.picker->DriveList->drive(), QStringLiteral("/"));
    QCOMPARE(h.picker->DirList->path(), m_program);
    QVERIFY(h.picker->isOpen());
}

// ---------------------------------------------------------------- the opener

void TstDocumentPicker::opener_data()
{
    QTest::addColumn<QString>("folder"); // %D: the documents folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("desktopTakesIt");
    QTest::addColumn<QString>("message"); // "" none; else the description after the advice
    QTest::addColumn<QString>("opened");  // the path the desktop is given; "" none
    // An empty name gets its own message, without the 没有找到文件 prefix or the advice.
    QTest::newRow("no file name") << "%D" << "" << true << "没有选择被打开的文件" << "";
    QTest::newRow("an existing file") << "%D" << "起诉状.doc" << true << "" << "%D/起诉状.doc";
    // A trailing slash on the folder is not doubled in the path handed to the desktop.
    QTest::newRow("folder ending in a slash") << "%D/二审/" << "证据.docx" << true << "" << "%D/二审/证据.docx";
    QTest::newRow("missing file") << "%D" << "判决书.doc" << true << "文件不存在。" << "";
    QTest::newRow("a folder, not a file") << "%D" << "二审" << true << "这是文件夹，不是文件。" << "";
    // An empty folder looks the name up from the root, so the message begins
    // "没有找到文件：/no-such-file-here.doc".
    QTest::newRow("empty folder: from the root") << "" << "no-such-file-here.doc" << true << "文件不存在。" << "";
    // The desktop receives the path but refuses it, and the opener reports the failure with its
    // own reason.
    QTest::newRow("the desktop refuses") << "%D" << "起诉状.doc" << false << "系统没有能打开该文件的应用程序。"
                                         << "%D/起诉状.doc";
}

void TstDocumentPicker::opener()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(bool, desktopTakesIt);
    QFETCH(QString, message);
    QFETCH(QString, opened);
    folder.replace(QStringLiteral("%D"), m_docs);
    opened.replace(QStringLiteral("%D"), m_docs);
    // Overrides init()'s hook so each row decides whether the desktop accepts; it captures
    // desktopTakesIt by reference, and cleanup() clears it.
    desktop::setOpenHook([&](const QString &path) {
        m_opened << path;
        return desktopTakesIt;
    });
    ui::ScopedDialogs dlg;
    const bool ok = OpenDocumentFile(folder, name);
    // The return value is true exactly for rows that expect no message.
    QCOMPARE(ok, message.isEmpty());
    // For a named file the text is the prefix, the folder, a slash, the name, kAdvice, then the
    // reason: folder %D and name 判决书.doc give "没有找到文件：%D/判决书.doc", the advice, then 文件不存在。.
    if (message.isEmpty())
        QVERIFY(dlg->shown().isEmpty());
    else if (name.isEmpty())
        QCOMPARE(dlg->texts(), QStringList{message});
    else
        QCOMPARE(dlg->texts(), QStringList{QStringLiteral("没有找到文件：") + folder + QLatin1Char('/') + name + kAdvice + message});
    // Any dialog raised offers only an OK button.
    if (!dlg->shown().isEmpty())
        QCOMPARE(dlg->shown().first().buttons, ui::Buttons::Ok);
    // The desktop is reached only in rows that name an opened path, the refusing row included.
    QCOMPARE(m_opened, opened.isEmpty() ? QStringList() : QStringList{opened});
}

void TstDocumentPicker::onlyDocumentsReachTheDesktop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("executeBit");
    QTest::addColumn<QString>("refused"); // "": handed on; else what the refusal says
    // Plain text with no interpreter line; it would run only if the system treated an executable
    // text file as a shell script.
    const QByteArray commands("echo 已运行 > ~/ran\nrm -rf ~/文书\n"); // a script without "#!"
    // The first 4096 bytes of the running executable give real native-program content.
    const QByteArray program = fileBytes(QCoreApplication::applicationFilePath()).left(4096);
    const QByteArray rtf("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 SimSun;}}"
                         "\\f0 \\'c6\\'f0\\'cb\\'df\\'d7\\'b4\\par}");
    // The rows below expect these Word-format bytes to be handed on whether or not the bit is set.
    const QByteArray word = compoundDocumentBytes();
    const QByteArray webPage("<html><head><meta charset=\"utf-8\"></head><body>答辩状</body></html>\n");
    // With the bit set, text and empty files are refused as possibly runnable; program content
    // gets the program message with or without the bit.
    QTest::newRow("text named .doc, execute bit") << "答辩状.doc" << commands << true << kExecuteBit;
    QTest::newRow("text named .rtf, execute bit") << "答辩状.rtf" << commands << true << kExecuteBit;
    QTest::newRow("program named .doc, execute bit") << "答辩状.doc" << program << true << kProgram;
    QTest::newRow("program named .doc") << "答辩状.doc" << program << false << kProgram;
    QTest::newRow("empty, execute bit") << "答辩状.doc" << QByteArray() << true << kExecuteBit;
    // Without the bit, text named .doc is handed on to the desktop.
    QTest::newRow("text named .doc") << "答辩状.doc" << commands << false << QString();
    QTest::newRow("Word document") << "答辩状.doc" << word << false << QString();
    // A Word document carrying the bit, as files on a share may do, still reaches the desktop.
    QTest::newRow("Word document, execute bit, as on a share") << "答辩状.doc" << word << true << QString();
    // Text of every kind runs line by line once it carries the bit: a first line
    // that fails as a command leaves the next one to run.
    QTest::newRow("RTF, execute bit") << "答辩状.rtf" << rtf << true << kExecuteBit;
    QTest::newRow("web page saved as .doc, execute bit") << "答辩状.doc" << webPage << true << kExecuteBit;
    // Each of these starts like a document format but has commands on later lines, so the bit
    // alone decides the refusal.
    QTest::newRow("web page's first line then commands, execute bit")
        << "答辩状.doc" << QByteArray("<!DOCTYPE html> /dev/null\n") + commands << true << kExecuteBit;
    QTest::newRow("XML then commands, execute bit")
        << "答辩状.doc" << QByteArray("<?xml version=\"1.0\"?><w/> >/dev/null\n") + commands << true << kExecuteBit;
    QTest::newRow("compound file's magic then commands, execute bit")
        << "答辩状.doc" << word.left(8) + "\n" + commands << true << kExecuteBit;
    // Programs by their own first bytes, whatever the MIME database knows.
    QTest::newRow("Windows program named .doc")
        << "答辩状.doc" << QByteArray("MZ\x90\0\3\0\0\0\4\0\0\0", 12) + QByteArray(500, '\0') << false << kProgram;
    // Each of the six hex headers is followed by 500 zero bytes and named .doc without the bit,
    // and each is refused as a program.
    for (const char *magic : {"feedface", "cefaedfe", "feedfacf", "cffaedfe", "cafebabe", "bebafeca"})
        QTest::addRow("Mach-O %s named .doc", magic)
            << "答辩状.doc" << QByteArray::fromHex(magic) + QByteArray(500, '\0') << false << kProgram;
    // A #! line marks a program whatever its interpreter path, and is refused even without the
    // bit.
    QTest::newRow("script for any interpreter named .doc")
        << "答辩状.doc" << QByteArray("#!/opt/工具/run\n") + commands << false << kProgram;
    // A desktop launcher behind a comment line and a blank line is still recognised and refused.
    QTest::newRow("launcher named .doc")
        << "答辩状.doc" << QByteArray("# 答辩状\n\n[Desktop Entry]\nType=Application\nExec=sh -c true\n") << false
        << kProgram;
}

// The file is taken in the picker and opened from the host's button, as the
// archive and the regulations windows do; the desktop is judged by content
// wherever the execute bit is set.
void TstDocumentPicker::onlyDocumentsReachTheDesktop()
{
    // In the child run without a MIME database, a valid text/plain type means Qt's built-in
    // database answered, so the setup cannot hold and the case is skipped.
    if (qEnvironmentVariableIsSet(kNoMimeDatabase) && QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).isValid())
        QSKIP("Qt carries a MIME database of its own: it cannot be out of reach");
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, executeBit);
    QFETCH(QString, refused);
    const QString path = m_docs + QLatin1Char('/') + name;
    writeBytes(path, bytes);
    // Owner read and write, everyone read; when the bit is wanted it goes to owner, group and
    // others alike.
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executeBit)
        mode |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(path, mode));
    // Remembers the documents folder, so the picker opens where the file was written.
    writeBytes(QDir(m_program).filePath(QStringLiteral("strPath.text")), ("/\r\n" + m_docs).toUtf8());
    ui::ScopedDialogs dlg;
    Host h(m_program);
    // Wires the open button as the archive and regulations windows do, reading both boxes when it
    // is clicked.
    QObject::connect(h.open, &QPushButton::clicked, &h.window,
                     [&h] { OpenDocumentFile(h.folder->text(), h.name->text()); });
    QVERIFY(QTest::qWaitForWindowExposed(&h.window));
    h.picker->CmdFindFile_Click();
    // Taking the file fills the name and folder boxes that the open button then reads.
    clickFile(h.picker->FileList, name);
    QCOMPARE(h.name->text(), name);
    QTest::mouseClick(h.open, Qt::LeftButton);
    // A file that is handed on raises no dialog and reaches the desktop once, by its full path.
    if (refused.isEmpty()) {
        QVERIFY2(dlg->shown().isEmpty(), qPrintable(dlg->lastText()));
        QCOMPARE(m_opened, QStringList{path});
        return;
    }
    // A refused file never reaches the desktop, and the single dialog gives the path, then the
    // reason.
    QCOMPARE(m_opened, QStringList());
    QCOMPARE(dlg->texts(), QStringList{QStringLiteral("不能打开文件：") + path + QLatin1Char('\n') + refused});
    QCOMPARE(dlg->shown().first().buttons, ui::Buttons::Ok);
}

// The same files with the system's MIME database out of reach (the data
// folders name an empty one). Qt reads the database once per process, so a
// child of this test judges them.
void TstDocumentPicker::onlyDocumentsReachTheDesktopWithoutMimeDatabase()
{
    // An empty folder for the XDG data variables to point at, so no MIME data is found there.
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_DIRS"), empty.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), empty.path());
    // Marks the child, so its onlyDocumentsReachTheDesktop checks for Qt's built-in database and
    // skips if it finds one.
    env.insert(QString::fromLatin1(kNoMimeDatabase), QStringLiteral("1"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Runs only the named function in a fresh process, where the MIME database is read anew under
    // the changed environment.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("onlyDocumentsReachTheDesktop")});
    // Waits up to two minutes; a timeout fails this case.
    QVERIFY(child.waitForFinished(120000));
    const QString out = QString::fromUtf8(child.readAll());
    // A skip in the child becomes a skip here, with the child's output as the reason.
    if (out.contains(QStringLiteral("SKIP   :")))
        QSKIP(qPrintable(out));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(out));
    // Besides a zero exit, one row is checked by name, which shows the data rows really ran in the
    // child.
    QVERIFY2(out.contains(QStringLiteral("PASS   : TstDocumentPicker::onlyDocumentsReachTheDesktop(Word document, execute bit")),
             qPrintable(out));
}

// Macro from TestMain.h; the moc include after it is needed because the Q_OBJECT class is declared
// in this .cpp file.
LAWYER_TEST_MAIN(TstDocumentPicker)
#include "tst_document_picker.moc"
