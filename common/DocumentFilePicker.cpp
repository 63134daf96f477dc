#include "common/DocumentFilePicker.h"

#include "common/FormControls.h"
#include "common/Mdl.h"
#include "common/RecordErrors.h"
#include "platform/DbError.h"
#include "platform/FileLists.h"
#include "platform/TextFiles.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DocumentFilePicker::DocumentFilePicker(const DocumentPickerHost &host, QWidget *parent)
    : QGroupBox(parent), m_host(host)
{
    setObjectName(QStringLiteral("FraPath"));
    DriveList = new ui::DriveList(this);
    DriveList->setObjectName(QStringLiteral("DriveList"));
    DirList = new ui::DirList(this);
    DirList->setObjectName(QStringLiteral("DirList"));
    DirList->setToolTip(QStringLiteral("双击目录（文件夹）列表，选择文件夹。"));
    FileList = new ui::FileList(this);
    FileList->setObjectName(QStringLiteral("FileList"));
    FileList->setToolTip(QStringLiteral("单击文件名选中图像文件"));
    FileList->setPattern(QStringLiteral("*.doc;*.rtf"));
    CmdExitFra = MakeButton(this, QStringLiteral("CmdExitFra"), QStringLiteral("X"));
    CmdExitFra->setAutoDefault(false);
    // The lists take the height the host's frame gives, never less than a few
    // lines: the frame grows no taller than the record boxes beside it.
    for (QListWidget *list : {static_cast<QListWidget *>(DirList), static_cast<QListWidget *>(FileList)}) {
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        list->setMinimumHeight(list->fontMetrics().height() * 7);
    }

    auto *g = new QGridLayout(this);
    auto *driveRow = new QHBoxLayout;
    driveRow->addWidget(MakeCaption(this, QStringLiteral("驱动器列表"), DriveList));
    driveRow->addWidget(DriveList, 1);
    driveRow->addWidget(CmdExitFra);
    g->addLayout(driveRow, 0, 0, 1, 2);
    g->addWidget(MakeCaption(this, QStringLiteral("目录列表"), DirList), 1, 0);
    g->addWidget(MakeCaption(this, QStringLiteral("Word文件列表(双击选中)"), FileList), 1, 1);
    g->addWidget(DirList, 2, 0);
    g->addWidget(FileList, 2, 1);
    g->setRowStretch(2, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(1, 1);
    SetTabChain({DriveList, DirList, FileList, CmdExitFra});

    m_driveShown = DriveList->drive();
    connect(DriveList, &ui::DriveList::driveChanged, this, &DocumentFilePicker::DriveList_Change);
    connect(DirList, &ui::DirList::pathChanged, this, &DocumentFilePicker::DirList_Change);
    connect(FileList, &ui::FileList::fileClicked, this, &DocumentFilePicker::FileList_Click);
    connect(CmdExitFra, &QPushButton::clicked, this, &DocumentFilePicker::CmdExitFra_Click);
    setVisible(false);
}

QString DocumentFilePicker::programDir() const
{
    return m_host.programDir.isEmpty() ? mdl::ProgramDir() : m_host.programDir;
}

QString DocumentFilePicker::settingsPath() const
{
    return QDir(programDir()).filePath(m_host.settingsFile);
}

void DocumentFilePicker::guarded(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const std::exception &e) {
        record::ReportError(e, record::ErrorText::DescriptionNewlineNumber);
    }
}

namespace {
// Bytes in the longest path the system takes.
constexpr int kLongestPath = 4096;
} // namespace

void DocumentFilePicker::goToRememberedPlace()
{
    const QStringList lines = textfiles::readLines(settingsPath(), true);
    // An empty file or an empty first line remembers no place.
    QString drive, folder;
    if (!lines.isEmpty() && !lines.first().isEmpty()) {
        if (lines.size() < 2)
            throw db::DbError(db::DbError::FileIncomplete,
                              QStringLiteral("设置文件 %1 只有一行，没有记住的文件夹。").arg(m_host.settingsFile));
        drive = lines.at(0);
        folder = lines.at(1);
    }
    // A line longer than any path the system takes names no place; looking it up
    // and showing it whole would keep the user waiting for nothing.
    if (folder.isEmpty() || drive.toUtf8().size() > kLongestPath || folder.toUtf8().size() > kLongestPath) {
        DirList->setPath(programDir());
        return;
    }
    DriveList->setDrive(drive);
    DirList->setPath(folder);
}

void DocumentFilePicker::CmdFindFile_Click()
{
    guarded([&] {
        // Pressed again while open, the picker keeps what the box held before it.
        if (!isOpen())
            m_folderOnOpen = m_host.folderBox ? m_host.folderBox->text() : QString();
        DriveList->refresh(); // a volume mounted since
        try {
            goToRememberedPlace();
        } catch (const std::exception &e) {
            // The user is never locked out: after saying what was wrong the
            // picker opens at the program folder.
            record::ReportError(e, record::ErrorText::DescriptionNewlineNumber);
            DirList->setPath(programDir());
        }
        // Read anew also when the place is the one shown last: a file saved since is offered.
        FileList->setPath(DirList->path());
        setVisible(true);
        if (m_host.coveredFrame)
            m_host.coveredFrame->setVisible(false);
        if (m_host.openButton)
            m_host.openButton->setVisible(false);
    });
}

void DocumentFilePicker::DriveList_Change()
{
    guarded([&] {
        try {
            DirList->setPath(DriveList->drive());
            m_driveShown = DriveList->drive();
        } catch (...) {
            // The list shows the drive whose folders are shown.
            const QSignalBlocker quiet(DriveList);
            DriveList->setCurrentIndex(std::max(0, DriveList->findText(m_driveShown)));
            throw;
        }
    });
}

void DocumentFilePicker::DirList_Change()
{
    guarded([&] {
        if (m_host.folderBox)
            m_host.folderBox->setText(DirList->path());
        FileList->setPath(DirList->path());
    });
}

void DocumentFilePicker::FileList_Click(const QString &name)
{
    guarded([&] {
        if (m_host.nameBox)
            m_host.nameBox->setText(name);
        Close();
        if (m_host.openButton)
            m_host.openButton->setVisible(true);
        if (m_host.folderBox)
            m_host.folderBox->setText(DirList->path());
        // A settings file that cannot be written costs only the remembered
        // place; the file taken stays taken.
        textfiles::writeText(settingsPath(), DriveList->drive() + QStringLiteral("\r\n") + DirList->path());
    });
}

void DocumentFilePicker::CmdExitFra_Click()
{
    guarded([&] {
        if (m_host.folderBox)
            m_host.folderBox->setText(m_folderOnOpen);
        Close();
    });
}

void DocumentFilePicker::Close()
{
    setVisible(false);
    if (m_host.coveredFrame)
        m_host.coveredFrame->setVisible(true);
}
