#pragma once
#include "common/RecordForm.h"

#include <QString>
#include <optional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The standing legal-adviser contracts (常年法律顾问): every contract with its
// client and its lawyer, the fees due and received totalled in the status bar.
// Each save writes one row, its expiry computed from the term and the signing date.
class FrmFLGW : public RecordForm {
    Q_OBJECT
public:
    explicit FrmFLGW(QWidget *parent = nullptr);

    // The list: every contract with its client and its lawyer, twenty columns.
    static db::SqlQuery ListQuery();

    // The expiry number of a contract signed on signed for months months: the
    // same day that many calendar months later (a day past the end of that
    // month becomes its last day) as yyyymmdd; nothing when there is no such date.
    static std::optional<long> ExpiryYmd(const QDate &signedOn, int months);
    // A term or day count: a whole number of digits from 0 to 32767; nothing else.
    static std::optional<int> WholeCount(const QString &text);

    // Validate handlers (cancel keeps the focus in the box).
    void CboDSR_Validate(bool &cancel);
    void CboCBR_Validate(bool &cancel);
    void TxtYSGWF_Validate(bool &cancel);
    void TxtSSGWF_Validate(bool &cancel);
    void TxtHBLSf_Validate(bool &cancel);
    // Key-press handler of the term, the fee and the day-count boxes (keyAscii 0 drops the key).
    void DigitsOnly_KeyPress(int &keyAscii);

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

    // Which staff member the lawyer box names: an entry of its list, or the
    // lawyer the contract on display already has.
    std::optional<qint64> lawyerId() const;
    // What the save's check found: the client and the lawyer its row writes
    // and the term, each looked up or read once a save.
    struct CheckedSave {
        qint64 client = 0;
        qint64 lawyer = 0;
        std::optional<int> term;
    };
    // The save's own checks (the lawyer, the dates, the term and the expiry
    // it gives, then the client, which may ask); what they found, or a SaveRefusal.
    CheckedSave checkBeforeSave();
    // What this save's check found (a SaveRefusal when it has not run).
    const CheckedSave &checked() const;
    void showClientDetails();

    // Record inputs, in the order of the list's columns.
    QLineEdit *TxtGuestID = nullptr;
    QComboBox *CboDSR = nullptr;
    QComboBox *CboKind = nullptr;
    QLineEdit *TxtZYLXR = nullptr;
    QLineEdit *TxtID = nullptr;
    QLineEdit *TxtQYRQ = nullptr;
    QComboBox *CboGWQX = nullptr;
    QLineEdit *TxtYSGWF = nullptr;
    QLineEdit *TxtSSGWF = nullptr;
    QLineEdit *TxtYSRQ = nullptr;
    QLineEdit *TxtSSRQ = nullptr;
    QComboBox *CboZFFS = nullptr;
    QPlainTextEdit *TxtMemo = nullptr;
    QLineEdit *TxtCBRid = nullptr;
    QComboBox *CboCBR = nullptr;
    QPlainTextEdit *TxtHBLS = nullptr;

    // Search boxes.
    QComboBox *CboDSRf = nullptr;
    QComboBox *CboCBRf = nullptr;
    QLineEdit *TxtHBLSf = nullptr;
    QLineEdit *TxtQ1 = nullptr;
    QLineEdit *TxtQ2 = nullptr;
    QLineEdit *TxtY1 = nullptr;
    QLineEdit *TxtY2 = nullptr;
    QLineEdit *TxtS1 = nullptr;
    QLineEdit *TxtS2 = nullptr;
    QComboBox *CboDays = nullptr;

    std::optional<CheckedSave> m_checked;
};
