#include "admin/FrmRule.h"

#include "common/BoundInputs.h"
#include "common/DocumentFilePicker.h"
#include "common/FirmInfo.h"
#include "common/FormControls.h"
#include "common/ListOrder.h"
#include "common/OpenDocumentFile.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

RecordForm::Config ruleConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmRule");
    c.caption = QStringLiteral("Orvenda--本所制度");
    c.columns = {
        ListColumn("制度ID").width(0.03).key(),
        ListColumn("制度名称").width(0.32),
        ListColumn("文件路径").width(0.31),
        ListColumn("文件名称").width(0.31),
    };
    c.hasSearchFrame = false;
    c.table = QStringLiteral("本所制度");
    // The list reads the table by its key: a save puts its one row in place.
    c.listInKeyOrder = true;
    c.undoKeepsListWhenUntyped = true;
    // The list has no handler of its own: its failure is its caller's. A load
    // step that fails is reported and the next runs; a button ends at its first
    // failure, and a refused save leaves the record in editing.
    c.setNewAdoErrors = {RecordForm::OnError::PassToCaller, RecordForm::ErrorText::NumberBlankDescription};
    c.loadErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    c.buttonErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

} // namespace

FrmRule::FrmRule(QWidget *parent)
    : RecordForm(ruleConfig(), parent)
{
    buildInputs();
    connect(CmdFindFile, &QPushButton::clicked, FraPath, &DocumentFilePicker::CmdFindFile_Click);
    connect(CmdOpenFile, &QPushButton::clicked, this, &FrmRule::CmdOpenFile_Click);
}

void FrmRule::buildInputs()
{
    // The record's boxes at the left; beside them the picker, which covers
    // "打开文件" while it is open.
    // What the user typed is written; a box left empty on 添加 leaves the column's default.
    const auto [record, side] = SplitRecordFrame(RecordBoxes());
    const WhenEmpty empty = WhenEmpty::Default;
    BuildBoxes(record, 2, {1, 0}, {
        Box(&CboZDMC, "CboZDMC").caption("制度名称").column("制度名称").saves().whenEmpty(empty).at(0, 0),
        Box(&TxtFilePath, "TxtFilePath").caption("文件路径").column("文件路径").saves().whenEmpty(empty).at(1, 0),
        Box(&TxtFileName, "TxtFileName").caption("文件名称").column("文件名称").saves().whenEmpty(empty).at(2, 0),
        // The key is the database's: its box shows it, tinted with the others,
        // but never takes what is typed, whatever the lock of the other boxes.
        Box(&TxtID, "TxtID").column("制度ID").shownOnly().tag("0").at(0, 1),
        Box(&CmdFindFile, "CmdFindFile").caption("文件定位").at(1, 1).tag("1"),
    });
    CmdOpenFile = MakeButton(side, QStringLiteral("CmdOpenFile"), QStringLiteral("打开文件"));
    DocumentPickerHost host;
    host.settingsFile = QStringLiteral("strRulePath.text");
    host.folderBox = TxtFilePath;
    host.nameBox = TxtFileName;
    host.openButton = CmdOpenFile;
    FraPath = new DocumentFilePicker(host, side);
    auto *sideGrid = new QGridLayout(side);
    sideGrid->setContentsMargins(0, 0, 0, 0);
    sideGrid->addWidget(CmdOpenFile, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    sideGrid->addWidget(FraPath, 0, 0);
    sideGrid->setRowStretch(1, 1);
    // Closed, the picker takes no room: the frame is as high as its three boxes
    // (open, it makes the frame as high as it needs).

    // Tab goes down the record's boxes, then to "打开文件" beside them.
    SetTabChain({CboZDMC, TxtFilePath, CmdFindFile, TxtFileName, CmdOpenFile});
    TxtID->setFocusPolicy(Qt::NoFocus);
    TxtID->setMaximumWidth(TxtID->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));
}

db::SqlQuery FrmRule::BuildListSQL()
{
    // No ORDER BY: the regulations come as the database gives them.
    return db::SqlQuery("SELECT * from 本所制度 ");
}

void FrmRule::FillLists()
{
    // Filled once: a name saved later shows here when the window is next opened.
    FillPickList({CboZDMC}, EntryOrderQuery(QStringLiteral("本所制度"), QStringLiteral("制度名称"), QStringLiteral("制度ID")));
}

void FrmRule::AddRecord()
{
    AddEmptyRecord(CboZDMC);
}

void FrmRule::SaveRecord()
{
    // No question is asked.
    SaveSteps save;
    save.check = [this] {
        // Blanks are a name; only an empty box is missing.
        if (CboZDMC->currentText().isEmpty())
            throw SaveRefusal{QStringLiteral("制度名称为必填项！"), firm::AppTitle(), CboZDMC};
    };
    save.goneText = QStringLiteral("要更新的记录已不在数据库中。");
    // Browsing again: a file taken now would show in boxes that no save reads.
    save.stored = [this](bool) { FraPath->Close(); };
    SaveByRows(save);
}

void FrmRule::DeleteRecord()
{
    DeleteCurrentRecord(AskDeleteNamedRecord(CboZDMC->currentText()));
}

void FrmRule::UndoRecord()
{
    DefaultUndo();
    FraPath->Close();
}

void FrmRule::CmdOpenFile_Click()
{
    try {
        OpenDocumentFile(TxtFilePath->text(), TxtFileName->text());
    } catch (const std::exception &e) {
        ReportError(e, ErrorText::NumberBlankDescription);
    }
}
