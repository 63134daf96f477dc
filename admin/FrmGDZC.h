#pragma once
#include "common/RecordForm.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The fixed assets (固定资产), each with the staff member in charge of it.
// Each save writes one row; the list only shows them. A staff name the directory lacks can be added there on the spot.
class FrmGDZC : public RecordForm {
    Q_OBJECT
public:
    explicit FrmGDZC(QWidget *parent = nullptr);

    // Validate handlers (cancel keeps the focus in the box).
    void CboCBR_Validate(bool &cancel);
    void TxtXH_Validate(bool &cancel);
    void TxtDate_Validate(bool &cancel);
    void TxtDiscount_Validate(bool &cancel);
    void TxtDateF_Validate(bool &cancel);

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
    // The staff member the staff box names, or the refusal of a missing one.
    qint64 staffOfBox();

    // Record inputs 0 to 11.
    QLineEdit *TxtID = nullptr;
    QLineEdit *TxtZCMC = nullptr;
    QLineEdit *TxtXH = nullptr;
    QLineEdit *TxtGYS = nullptr;
    QLineEdit *TxtTel = nullptr;
    QLineEdit *TxtAddress = nullptr;
    QLineEdit *TxtDate = nullptr;
    QLineEdit *TxtPrice = nullptr;
    QLineEdit *TxtDiscount = nullptr;
    QPlainTextEdit *TxtMemo = nullptr;
    QLineEdit *TxtCBRid = nullptr;
    QComboBox *CboCBR = nullptr;

    // Search boxes.
    QLineEdit *TxtZCMCf = nullptr;
    QLineEdit *TxtGYSf = nullptr;
    QLineEdit *TxtDateF = nullptr;
};
