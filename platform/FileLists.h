#pragma once
#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <functional>

// The three lists a user chooses a file with: the drives, the folders of one
// drive, the files of one folder. Setting a drive or a folder the system does
// not have throws db::DbError (FileMissing); the lists then stay as they were.
namespace ui {

// The filesystem roots the user can choose: "/" first, then the mounted
// volumes. Each entry's text is the root path.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget *parent = nullptr);

    QString drive() const { return currentText(); }
    // Selects the drive whose text is root (the list is read again first, for a
    // volume mounted since). Emits driveChanged when the selection changes.
    void setDrive(const QString &root);
    // Reads the mounted volumes again; the selection stays when its drive is still there.
    void refresh();

    // Tests replace the volumes; an empty function restores the system's.
    using RootsProvider = std::function<QStringList()>;
    static void setRootsProvider(RootsProvider provider);

signals:
    // The selection changed, by the user or by setDrive.
    void driveChanged();
};

// A folder, the folders above it up to "/" and the folders in it (hidden ones
// left out). A double-click on any of them (or Enter) makes it the folder shown.
class DirList : public QListWidget {
    Q_OBJECT
public:
    explicit DirList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Shows folder (made absolute and clean), read anew also when it is the
    // one shown, scrolled so that the folder stands at the top with the folders
    // in it below. Emits pathChanged when the path changes. A folder that
    // cannot be read shows no folders in it.
    void setPath(const QString &folder);

signals:
    // The path changed, by a double-click or by setPath.
    void pathChanged();

protected:
    void keyPressEvent(QKeyEvent *e) override; // Enter enters the current folder
    void showEvent(QShowEvent *e) override;

private:
    void enter(QListWidgetItem *item);
    void fill();
    void showCurrentFolderAtTop();
    QString m_path;
    int m_currentRow = -1;
};

// The files of one folder that match a pattern of one or more wildcards
// separated by ";" ("*.doc;*.rtf"), matched in any letter case. One click on a
// name takes it.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &folder);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    // The name last clicked, without its folder.
    QString fileName() const { return m_fileName; }
    // The names listed, in their order.
    QStringList names() const;

signals:
    void fileClicked(const QString &name);

private:
    void fill();
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
    QString m_fileName;
};

} // namespace ui
