#pragma once
#include "common/RecordForm.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The contact persons of the clients (客户联系人), one row a person, each tied
// to a client of 客户通讯录.
class FrmWorker : public RecordForm {
    Q_OBJECT
public:
    explicit FrmWorker(QWidget *parent = nullptr);

    // The remembered client of the last saved contact, in the program folder.
    static QString GuestFilePath();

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
    // The client the client box names (common/ResolveClientName); throws the refusal.
    qlonglong resolveClientId() const;

    void CboGuest_Validate(bool &cancel);

    // Record inputs.
    QLineEdit *TxtID = nullptr;
    QLineEdit *TxtGuestID = nullptr;
    QLineEdit *TxtName = nullptr;
    QComboBox *CboJob = nullptr;
    QLineEdit *TxtTel = nullptr;
    QLineEdit *TxtMtel = nullptr;
    QLineEdit *TxtEmail = nullptr;
    QComboBox *CboSex = nullptr;
    QLineEdit *TxtAddress = nullptr;
    QLineEdit *TxtNation = nullptr;
    QLineEdit *TxtPostcode = nullptr;
    QLineEdit *TxtDate = nullptr;
    QPlainTextEdit *TxtMemo = nullptr;
    QComboBox *CboGuest = nullptr;

    // Search boxes.
    QLineEdit *TxtNameF = nullptr;
    QLineEdit *TxtAddressF = nullptr;
    QComboBox *CboJobF = nullptr;
    QComboBox *CboGuestF = nullptr;
};
