#pragma once
#include "common/RecordForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

struct TestRecordOptions {
    // 添加 shows an empty record and 保存 asks nothing, as in the clients,
    // staff, regulations and library windows; otherwise 添加 empties the
    // record's boxes and 保存 asks first, as in the other windows.
    bool emptyAdd = false;
    db::SqlQuery listSql; // empty: the window's own list query
    RecordForm::ErrorPolicy setNewAdoErrors{RecordForm::OnError::Skip, RecordForm::ErrorText::Number};
    bool readListEvenIfKept = false; // 删除: the list is read again whether or not the row went
    bool listInKeyOrder = false;     // a save or delete takes its one row instead of reading the list
};

// A small record window over 公务记事 that proves the framework as the real
// windows use it: its boxes are rows of a table, its save the one sequence of
// every window. Not part of the program.
class TestRecordWindow : public RecordForm {
    Q_OBJECT
public:
    using Options = TestRecordOptions;
    static db::SqlQuery ListQuery();
    static Config MakeConfig(const Options &o);

    explicit TestRecordWindow(const Options &o = Options(), QWidget *parent = nullptr);

    QLineEdit *TxtGuestID, *TxtTitle, *TxtID, *TxtDate, *TxtTime, *TxtIncome, *TxtPay;
    QComboBox *CboPlace, *CboCBR;
    QPlainTextEdit *TxtMemo;
    QCheckBox *ChkDone;
    QLineEdit *TxtTitleF, *TxtPlaceF;
    QCheckBox *ChkDoneF;
    int presetCalls = 0;
    // The program's cursor while each fill of the list ran: its shape, or -1 for none of its own.
    QList<int> cursorsWhileFilling;

    // State and operations the tests look at.
    using RecordForm::blnSortDesc;
    using RecordForm::rsList;
    using RecordForm::strEditMode;
    using RecordForm::strListSQL;
    using RecordForm::varSavedBookmark;
    using RecordForm::LockInputs;
    using RecordForm::ShowSearchFrame;
    using RecordForm::StatusPanelText;
    using RecordForm::InputsBound;
    using RecordForm::InputsChanged;
    ui::TextGrid *grid() const { return HFlexGridRoom; }

protected:
    db::SqlQuery BuildListSQL() override;
    void AddRecord() override;
    void SaveRecord() override;
    void DeleteRecord() override;
    void PresetSearch() override;
    void RunSearch() override;

private:
    Options m_opt;
};
