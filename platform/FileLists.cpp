/*
 * Fills three widgets from the filesystem: a combo box of drives, a list of folders and a list of
 * files. Each setter first checks that the drive or folder exists, and throwMissing raises
 * db::DbError FileMissing before anything changes. DriveList takes its roots from a replaceable
 * provider or from the mounted volumes. DirList shows the chain from the root down to its folder,
 * then that folder's subfolders, each item keeping its full path under kPathRole. FileList lists
 * the files that match its pattern, and nothing here connects one list to another.
 */
#include "platform/FileLists.h"
#include "platform/DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>

namespace ui {

namespace {

// One provider shared by every DriveList; while it is empty, refresh falls back to systemRoots.
DriveList::RootsProvider &rootsProvider()
{
    static DriveList::RootsProvider p;
    return p;
}

// Each root appears once, so a volume mounted at "/" is not listed twice.
QStringList systemRoots()
{
    QStringList roots{QStringLiteral("/")};
    QStringList volumes;
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        // A bind-mounted file is no place to look for documents.
        if (!v.isValid() || !v.isReady() || !QFileInfo(v.rootPath()).isDir())
            continue;
        if (!roots.contains(v.rootPath()) && !volumes.contains(v.rootPath()))
            volumes << v.rootPath();
    }
    // Only the volumes are sorted, so "/" stays first.
    volumes.sort();
    return roots + volumes;
}

// A relative folder is resolved against the current directory, and "a/../b" becomes the current
// directory followed by "/b".
QString cleanFolder(const QString &folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

void throwMissing(const QString &what, const QString &path)
{
    throw db::DbError(db::DbError::FileMissing, what + path);
}

// An item's text is indented and holds only the last name, so each folder item keeps its full path
// here.
constexpr int kPathRole = Qt::UserRole;

} // namespace

// ---------------------------------------------------------------- drives

DriveList::DriveList(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    refresh();
    connect(this, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { emit driveChanged(); });
}

void DriveList::setRootsProvider(RootsProvider provider)
{
    rootsProvider() = std::move(provider);
}

void DriveList::refresh()
{
    const QStringList roots = rootsProvider() ? rootsProvider()() : systemRoots();
    QStringList shown;
    for (int i = 0; i < count(); ++i)
        shown << itemText(i);
    // An unchanged list keeps its selection and emits nothing.
    if (shown == roots)
        return;
    const QString current = currentText();
    // Clearing and refilling would emit currentIndexChanged, so the blocker keeps driveChanged
    // quiet; when the old drive is gone, indexOf gives -1 and the first root is selected without a
    // signal.
    const QSignalBlocker quiet(this);
    clear();
    addItems(roots);
    setCurrentIndex(std::max(0, int(roots.indexOf(current))));
}

void DriveList::setDrive(const QString &root)
{
    refresh();
    // The drive must be both listed and a directory; the throw comes before setCurrentIndex, so
    // the selection stays.
    const int index = findText(root, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 || !QFileInfo(root).isDir())
        throwMissing(QStringLiteral("设备不可用："), root);
    setCurrentIndex(index); // emits driveChanged when it differs
}

// ---------------------------------------------------------------- folders

DirList::DirList(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) { enter(item); });
}

void DirList::keyPressEvent(QKeyEvent *e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
        enter(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

void DirList::enter(QListWidgetItem *item)
{
    const QString folder = item->data(kPathRole).toString();
    // A folder removed since the list was filled drops out of it.
    if (!QFileInfo(folder).isDir()) {
        fill();
        return;
    }
    setPath(folder);
}

void DirList::setPath(const QString &folder)
{
    const QString path = cleanFolder(folder);
    // The original text is tested for empty because cleanFolder of an empty string gives the
    // current directory.
    if (folder.isEmpty() || !QFileInfo(path).isDir())
        throwMissing(QStringLiteral("路径未找到："), folder);
    // The same folder is read again but emits no pathChanged.
    if (path == m_path) {
        fill(); // a folder made since shows
        return;
    }
    m_path = path;
    fill();
    emit pathChanged();
}

void DirList::showEvent(QShowEvent *e)
{
    QListWidget::showEvent(e);
    // The scroll that fill made is repeated once the list is shown.
    showCurrentFolderAtTop();
}

void DirList::showCurrentFolderAtTop()
{
    // The way up stays above, a scroll away; the folders in it are what the user wants next.
    if (m_currentRow >= 0 && m_currentRow < count())
        scrollToItem(item(m_currentRow), QAbstractItemView::PositionAtTop);
}

void DirList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    // The chain from "/" down to the folder, each one step further in.
    QStringList chain;
    // Walks up with cdUp until the root, prepending each step, so that "/home/ann" gives "/",
    // "/home", "/home/ann".
    for (QDir d(m_path);; ) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    int depth = 0;
    for (const QString &p : chain) {
        // The root shows its full path, and each deeper folder shows its name indented two spaces
        // per level.
        const QString name = depth == 0 ? p : QFileInfo(p).fileName();
        auto *item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, p);
        ++depth;
    }
    // The folder shown is the last row of the chain and becomes the current row.
    m_currentRow = count() - 1;
    setCurrentRow(m_currentRow);
    const QStringList subfolders =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subfolders) {
        auto *item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, QDir(m_path).filePath(name));
    }
    showCurrentFolderAtTop();
}

// ---------------------------------------------------------------- files

FileList::FileList(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // Items hold bare file names, so the text is the name itself.
        m_fileName = item->text();
        emit fileClicked(m_fileName);
    });
}

void FileList::setPath(const QString &folder)
{
    const QString path = cleanFolder(folder);
    if (folder.isEmpty() || !QFileInfo(path).isDir())
        throwMissing(QStringLiteral("路径未找到："), folder);
    m_path = path;
    fill();
}

void FileList::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    // A pattern set before any path is only stored and is applied by setPath.
    if (!m_path.isEmpty())
        fill();
}

QStringList FileList::names() const
{
    QStringList n;
    for (int i = 0; i < count(); ++i)
        n << item(i)->text();
    return n;
}

void FileList::fill()
{
    clear();
    // QDir matches name filters in any letter case unless told otherwise.
    const QStringList filters = m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    addItems(QDir(m_path).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

} // namespace ui
