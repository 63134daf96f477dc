#pragma once
#include <QGroupBox>
#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;
namespace ui { class DirList; class DriveList; class FileList; }

// What a window that hosts the document file picker gives it.
struct DocumentPickerHost {
    // The settings file in the program folder that remembers the drive and the
    // folder last used: "strPath.text" (archive), "strRulePath.text" (regulations).
    QString settingsFile;
    QLineEdit *folderBox = nullptr; // 文件路径 of the record
    QLineEdit *nameBox = nullptr;   // 文件名称 of the record
    // "打开文件": hidden while the picker is open, shown again when a file is taken.
    QWidget *openButton = nullptr;
    // The frame the picker takes the place of while it is open; none for a
    // window without one.
    QWidget *coveredFrame = nullptr;
    // The program folder; empty: the program's own (mdl::ProgramDir()).
    QString programDir;
};

/*
 * DocumentFilePicker: the frame FraPath with the drive, folder and file lists
 * in which the user chooses a record's document file (*.doc, *.rtf). It opens at
 * the drive and folder last used, which the settings file remembers as
 * "<drive>" CR LF "<folder>" (UTF-8, no line end after the folder), or at the
 * program folder. Browsing folders puts the folder into the folder box at once;
 * a click on a file takes it into the two boxes, closes the picker and rewrites
 * the settings file; "X" closes it and gives the folder box back what it held.
 * The host places the frame and opens it from its own button ("文件定位").
 * Every handler is a boundary: no error leaves it.
 */
class DocumentFilePicker : public QGroupBox {
    Q_OBJECT
public:
    DocumentFilePicker(const DocumentPickerHost &host, QWidget *parent = nullptr);

    // Opens the picker. A remembered drive or folder the system no longer has,
    // or a settings file that ends before its folder line, is reported (the
    // description, a line break, the number) and the picker opens at the
    // program folder. A line longer than any path (over 4,096 bytes) remembers
    // no place: the picker opens at the program folder without a message. A
    // settings file that is missing is created empty.
    void CmdFindFile_Click();
    // The drive list changed: the folder list shows the drive's root. A drive
    // that cannot be read is reported and the list goes back to the drive shown.
    void DriveList_Change();
    // The folder list changed: the file list and the folder box follow it.
    void DirList_Change();
    // A file was clicked: take it.
    void FileList_Click(const QString &name);
    // "X": close without taking a file; the folder box gets back what it held
    // when the picker opened, "打开文件" stays hidden.
    void CmdExitFra_Click();
    // Closes the picker as the host's undo does: the covered frame shows again,
    // the boxes stay as they are.
    void Close();

    bool isOpen() const { return !isHidden(); }
    QString settingsPath() const;

    ui::DriveList *DriveList = nullptr;
    ui::DirList *DirList = nullptr;
    ui::FileList *FileList = nullptr;
    QPushButton *CmdExitFra = nullptr;

private:
    QString programDir() const;
    // Puts the lists at the remembered place, or at the program folder when
    // nothing is remembered. Throws db::DbError.
    void goToRememberedPlace();
    void guarded(const std::function<void()> &fn);

    DocumentPickerHost m_host;
    QString m_folderOnOpen;
    QString m_driveShown; // the drive whose root the folder list last showed
};
