#pragma once
#include "common/RecordForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The clients (客户通讯录), one row a client. 添加 shows an empty record and
// 保存 asks nothing; deleting a client deletes everything that belongs to it.
class FrmGuest : public RecordForm {
    Q_OBJECT
public:
    explicit FrmGuest(QWidget *parent = nullptr);

protected:
    db::SqlQuery BuildListSQL() override;
    void FillLists() override;
    void AddRecord() override;
    void SaveRecord() override;
    void DeleteRecord() override;
    void RunSearch() override;
    void PrintList() override;

private:
    void buildInputs();
    void buildSearchBoxes();

    // Record inputs.
    QLineEdit *TxtGuestID = nullptr;
    QLineEdit *TxtGuestName = nullptr;
    QComboBox *CboKind = nullptr;
    QLineEdit *TxtAddress = nullptr;
    QLineEdit *TxtPostcode = nullptr;
    QLineEdit *TxtTel = nullptr;
    QLineEdit *TxtEmail = nullptr;
    QLineEdit *TxtFax = nullptr;
    QCheckBox *ChkAdviser = nullptr;
    QLineEdit *TxtHttp = nullptr;
    QPlainTextEdit *TxtMemo = nullptr;
    QLineEdit *TxtZYLXR = nullptr;
    QComboBox *CboFLGW = nullptr;
    QCheckBox *ChkWTDL = nullptr;
    QLineEdit *TxtFRDB = nullptr;

    // Search boxes.
    QLineEdit *TxtGuestF = nullptr;
    QLineEdit *TxtAddressF = nullptr;
    QLineEdit *TxtTelF = nullptr;
    QCheckBox *ChkAdviserF = nullptr;
};
