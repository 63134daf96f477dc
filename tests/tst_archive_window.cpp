// The document archive window: its list, load, the client and case boxes,
// 添加, 保存, 修改, 删除, 撤消, the picker and the opener as the window hosts them.
#include "app/WindowFactory.h"
#include "common/BoundInputs.h"
#include "common/FirmCaption.h"
#include "common/Mdl.h"
#include "diary/FrmLawPaper.h"
#include "platform/DesktopOpen.h"
#include "platform/FileLists.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "tests/support/ArchiveSeed.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class TstArchiveWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void screenshots();

private:
    std::unique_ptr<DbFixture> m_db;
    ArchiveSeed m_seed;
};

void TstArchiveWindow::init()
{
    m_db = std::make_unique<DbFixture>();
    m_seed = ArchiveSeed::fill(*m_db);
}

void TstArchiveWindow::cleanup()
{
    m_db.reset();
}

void TstArchiveWindow::screenshots()
{
    const QString dir = qEnvironmentVariable("LAWYER_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("LAWYER_SCREENSHOTS not set");
    ui::ScopedDialogs dlg;
    auto w = openArchive();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QVERIFY(w->grab().save(QDir(dir).filePath(QStringLiteral("archive-browse.png"))));
    press(w.get(), 5);
    child<QPushButton>(w.get(), "CmdFindFile")->click();
    QTest::qWait(100);
    QVERIFY(w->grab().save(QDir(dir).filePath(QStringLiteral("archive-picker.png"))));
    press(w.get(), 8);
    press(w.get(), 9);
    QTest::qWait(100);
    QVERIFY(w->grab().save(QDir(dir).filePath(QStringLiteral("archive-search.png"))));
}

QTEST_MAIN(TstArchiveWindow)
#include "tst_archive_window.moc"
