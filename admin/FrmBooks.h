#pragma once
#include "common/RecordForm.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The library (图书资料), one row a book. 添加 shows an empty record and 保存
// asks nothing. The ISBN is the book's key
// as a text, neither required unique nor always filled: a book is changed and
// deleted as the row the list holds (its rowid), never found again by its ISBN.
class FrmBooks : public RecordForm {
    Q_OBJECT
public:
    explicit FrmBooks(QWidget *parent = nullptr);

    void TxtDate_Validate(bool &cancel);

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
    QLineEdit *TxtISBN = nullptr;
    QLineEdit *TxtBookName = nullptr;
    QLineEdit *TxtAuther = nullptr;
    QLineEdit *TxtPublication = nullptr;
    QLineEdit *TxtPrice = nullptr;
    QLineEdit *TxtBookNum = nullptr;
    QComboBox *CboKind = nullptr;
    QLineEdit *TxtDate = nullptr;
    QPlainTextEdit *TxtMemo = nullptr;

    // Search boxes.
    QLineEdit *TxtBookF = nullptr;
    QLineEdit *TxtISBNf = nullptr;
    QLineEdit *TxtAutherF = nullptr;
};
