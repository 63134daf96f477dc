#pragma once
#include "common/RecordForm.h"

#include <QString>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The case register (受理案件): every case with its client, one row a case.
// Each save writes one row; the boxes bound to the list only show it.
class FrmInput : public RecordForm {
    Q_OBJECT
public:
    explicit FrmInput(QWidget *parent = nullptr);

    // The case-number file in the program folder: its first line is the number
    // of the last new case saved.
    static QString CaseNumberFilePath();
    // The number proposed for a new case: the file's first line plus one, written
    // out in full; empty when the file is missing, unreadable or holds no number.
    static QString ProposedCaseNumber();

    // Validate handlers (cancel keeps the focus in the box).
    void CboWTR_Validate(bool &cancel);
    void TxtTitle_Validate(bool &cancel);
    void TxtDLFY_Validate(bool &cancel);
    void TxtSSBD_Validate(bool &cancel);
    void TxtKTRQ_Validate(bool &cancel);
    void CboWTRf_Validate(bool &cancel);
    void TxtDateB_Validate(bool &cancel);
    void TxtDateE_Validate(bool &cancel);

protected:
    db::SqlQuery BuildListSQL() override;
    void FillLists() override;
    void AddRecord() override;
    void ModifyRecord() override;
    void SaveRecord() override;
    void DeleteRecord() override;
    void PresetSearch() override;
    void RunSearch() override;

private:
    void buildInputs();
    void buildSearchBoxes();
    QList<QWidget *> searchBoxes() const;

    // The save's own checks, in order (the required boxes, the dates); a SaveRefusal.
    void checkBeforeSave();
    // The client the save's check looked up, before the question: the
    // number its row writes, looked up once a save.
    qint64 checkedClient() const;
    void declineSave();
    bool writeCaseNumberFile(const QString &number);

    // Record inputs, in the order of the list's columns.
    QLineEdit *TxtGuestID = nullptr;
    QComboBox *CboWTR = nullptr;
    QLineEdit *TxtCaseID = nullptr;
    QLineEdit *TxtTitle = nullptr;
    QComboBox *CboDFDSR = nullptr;
    QLineEdit *TxtThird = nullptr;
    QComboBox *CboDSRis = nullptr;
    QLineEdit *TxtSSBD = nullptr;
    QLineEdit *TxtDLFY = nullptr;
    QLineEdit *TxtSARQ = nullptr;
    QLineEdit *TxtJARQ = nullptr;
    QComboBox *CboSJ = nullptr;
    QLineEdit *TxtSKRQ = nullptr;
    QLineEdit *TxtAJLY = nullptr;
    QLineEdit *TxtAJBH = nullptr;
    QLineEdit *TxtSFAH = nullptr;
    QCheckBox *ChkCCBQ = nullptr;
    QCheckBox *ChkZJBQ = nullptr;
    QComboBox *CboSLFY = nullptr;
    QComboBox *CboZSFG = nullptr;
    QPlainTextEdit *TxtMemo = nullptr;
    QPlainTextEdit *TxtPJJG = nullptr;
    QLineEdit *TxtJZQX = nullptr;
    QLineEdit *TxtKTRQ = nullptr;
    QLineEdit *TxtYYYYMMDD = nullptr;
    QComboBox *cboHBLS = nullptr;
    QComboBox *CboCBR = nullptr;
    QComboBox *CboAJLX = nullptr;
    QGroupBox *FraMemo = nullptr;
    QLabel *LblMemo = nullptr;
    QLabel *LblPJJG = nullptr;

    // Search boxes.
    QLineEdit *TxtAJBTF = nullptr;
    QComboBox *CboWTRf = nullptr;
    QLineEdit *TxtSSBDf = nullptr;
    QLineEdit *TxtDLFYf = nullptr;
    QComboBox *CboSLFYf = nullptr;
    QComboBox *CboHBLSf = nullptr;
    QComboBox *CboCBRf = nullptr;
    QLineEdit *TxtDateB = nullptr;
    QLineEdit *TxtDateE = nullptr;
    QComboBox *CboAJLXf = nullptr;

    std::optional<qint64> m_checkedClient;
};
