#pragma once
#include "common/RecordForm.h"

class DocumentFilePicker;
class QComboBox;
class QLineEdit;
class QPushButton;

// The firm's regulations (本所制度), each with the document file that holds
// its text. 添加 shows an empty record and 保存 asks nothing. The window has
// no search; 查找 does nothing.
class FrmRule : public RecordForm {
    Q_OBJECT
public:
    explicit FrmRule(QWidget *parent = nullptr);

    void CmdOpenFile_Click();

protected:
    db::SqlQuery BuildListSQL() override;
    void FillLists() override;
    void AddRecord() override;
    void SaveRecord() override;
    void DeleteRecord() override;
    void UndoRecord() override;

private:
    void buildInputs();

    // Record inputs.
    QLineEdit *TxtID = nullptr;
    QComboBox *CboZDMC = nullptr;
    QLineEdit *TxtFilePath = nullptr;
    QLineEdit *TxtFileName = nullptr;

    QPushButton *CmdFindFile = nullptr;
    QPushButton *CmdOpenFile = nullptr;
    DocumentFilePicker *FraPath = nullptr;
};
