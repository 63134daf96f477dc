#pragma once
#include "common/RecordForm.h"
#include "common/RecordQuestions.h"

#include <optional>
#include <utility>

class DocumentFilePicker;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The document archive (法律文书): each record ties a document file on disk to
// a client and one of that client's cases. Each save writes one row; the list
// only shows them. The file is chosen in the document file picker
// and opened with the desktop's application for it.
class FrmLawPaper : public RecordForm {
    Q_OBJECT
public:
    explicit FrmLawPaper(QWidget *parent = nullptr);

    // The list of every document whose client and case are still there.
    static db::SqlQuery ListQuery();

    // Validate handlers (cancel keeps the focus in the box). The client box's
    // stands aside while the window browses; the others run whenever their box is left.
    void CboGuest_Validate(bool &cancel);
    void CboAJBT_Validate(bool &cancel);
    void CboAJBTf_Validate(bool &cancel);
    void CboGuestf_Validate(bool &cancel);
    void CboCBRf_Validate(bool &cancel);

    void CmdOpenFile_Click();

protected:
    db::SqlQuery BuildListSQL() override;
    void FillLists() override;
    void AddRecord() override;
    void ModifyRecord() override;
    void SaveRecord() override;
    void DeleteRecord() override;
    void UndoRecord() override;
    void PresetSearch() override;
    void RunSearch() override;

private:
    void buildInputs();
    QGroupBox *buildCaseDetails(QWidget *parent);
    void buildSearchBoxes();

    // The cases of one client into the case box, which is emptied first.
    void fillCaseList(qint64 clientId);
    // The client and case numbers held, when the two boxes still name them: the
    // client box that client's name, the case box the title of that case, one
    // of that client's cases. Nothing otherwise.
    std::optional<std::pair<qint64, qint64>> confirmedLink() const;
    // Why the boxes name no link: the client box no confirmed client, or the
    // case box no case of that client.
    SaveRefusal linkRefusal() const;
    // A search box left: its number when its text names an entry, else the
    // not-found message with the box's hint; then the other two are emptied.
    void resolveSearchBox(QComboBox *box, QLineEdit *idBox, const QString &hint, const QList<QWidget *> &others);

    // Record inputs.
    QComboBox *CboGuest = nullptr;
    QComboBox *CboAJBT = nullptr;
    QComboBox *CboWSLB = nullptr;
    QLineEdit *TxtFilePath = nullptr;
    QLineEdit *TxtFileName = nullptr;
    QLineEdit *TxtIDguest = nullptr;
    QLineEdit *TxtIDajbt = nullptr;
    QPushButton *CmdFindFile = nullptr;
    QPushButton *CmdOpenFile = nullptr;

    // Details of the document's case.
    QGroupBox *FraAJXX = nullptr;
    QLineEdit *TxtSARQ = nullptr;
    QLineEdit *TxtJARQ = nullptr;
    QLineEdit *TxtAJBH = nullptr;
    QLineEdit *TxtSJ = nullptr;
    QLineEdit *TxtHBLS = nullptr;
    QLineEdit *TxtCBR = nullptr;
    QLineEdit *TxtZSFG = nullptr;
    QLineEdit *TxtAJLX = nullptr;

    DocumentFilePicker *FraPath = nullptr;

    // Search boxes.
    QComboBox *CboAJBTf = nullptr;
    QComboBox *CboGuestf = nullptr;
    QComboBox *CboCBRf = nullptr;
    QLineEdit *TxtIDajbtF = nullptr;
    QLineEdit *TxtIDguestF = nullptr;
    QLineEdit *TxtIDcbrF = nullptr;

    qint64 m_editKey = 0; // the record 修改 started on
};
