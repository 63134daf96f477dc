#pragma once
#include "common/RecordForm.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The staff directory (事务所名录): the firm's people, who are also the users
// who log in. 添加 shows an empty record and 保存 asks nothing. No staff row
// is ever deleted: an empty table locks everybody out.
class FrmEmployee : public RecordForm {
    Q_OBJECT
public:
    explicit FrmEmployee(QWidget *parent = nullptr);

    void TxtRSRQ_Validate(bool &cancel);

protected:
    db::SqlQuery BuildListSQL() override;
    void FillLists() override;
    void AddRecord() override;
    void SaveRecord() override;
    void DeleteRecord() override;
    void RunSearch() override;

private:
    void buildInputs();
    void buildSearchBoxes();

    // Record inputs.
    QLineEdit *TxtWorker = nullptr;
    QLineEdit *TxtPassWord = nullptr;
    QComboBox *CboLimit = nullptr;
    QComboBox *CboKind = nullptr;
    QLineEdit *TxtNum = nullptr;
    QLineEdit *TxtRSRQ = nullptr;
    QComboBox *CboSex = nullptr;
    QLineEdit *TxtAddress = nullptr;
    QLineEdit *TxtWifeTel = nullptr;
    QLineEdit *TxtTel = nullptr;
    QLineEdit *TxtEmail = nullptr;
    QPlainTextEdit *TxtMemo = nullptr;

    // Search boxes.
    QLineEdit *TxtWorkerF = nullptr;
    QLineEdit *TxtPassWordF = nullptr;
    QLineEdit *TxtAddressF = nullptr;
    QLineEdit *TxtNumF = nullptr;
};
