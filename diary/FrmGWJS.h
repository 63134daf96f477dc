#pragma once
#include "common/RecordForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The business diary (公务记事): every item of official business with its
// client, one row an item. Each save writes one row; the list only shows them.
class FrmGWJS : public RecordForm {
    Q_OBJECT
public:
    explicit FrmGWJS(QWidget *parent = nullptr);

    // Validate handlers (cancel keeps the focus in the box).
    void CboDSR_Validate(bool &cancel);
    void TxtDate_Validate(bool &cancel);
    void txtTime_Validate(bool &cancel);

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
    QList<QWidget *> searchBoxes() const;

    // While an item is typed, ChkGWDW shows the flag of the client the box names.
    void showClientFlag();

    // Record inputs, in the order of the list's columns.
    QLineEdit *TxtGuestID = nullptr;
    QComboBox *CboDSR = nullptr;
    QLineEdit *TxtID = nullptr;
    QComboBox *CboGWBT = nullptr;
    QLineEdit *TxtDate = nullptr;
    QLineEdit *txtTime = nullptr;
    QComboBox *CboAddress = nullptr;
    QPlainTextEdit *TxtGWJS = nullptr;
    QCheckBox *ChkYWC = nullptr;
    QLineEdit *TxtYYYYMMDD = nullptr;
    QLineEdit *TxtIncome = nullptr;
    QLineEdit *TxtPay = nullptr;
    QCheckBox *ChkGWDW = nullptr;
    QComboBox *CboCBR = nullptr;
    QComboBox *CboSFYT = nullptr;

    // Search boxes.
    QComboBox *CboGWBTf = nullptr;
    QComboBox *CboDSRf = nullptr;
    QLineEdit *TxtDateB = nullptr;
    QLineEdit *TxtDateE = nullptr;
    QComboBox *CboAddressF = nullptr;
    QCheckBox *ChkYWCf = nullptr;
    QCheckBox *ChkGWDWf = nullptr;
};
