#include "diary/FrmLawPaper.h"

#include "common/BoundInputs.h"
#include "common/DocumentFilePicker.h"
#include "common/FirmInfo.h"
#include "common/FormControls.h"
#include "common/InputChecks.h"
#include "common/ListColumns.h"
#include "common/ListEntry.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "common/OneConditionSearch.h"
#include "common/OpenDocumentFile.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kRequired = QStringLiteral("当事人/客户名称、案由和文件名称为必填项！");
const QString kGone = QStringLiteral("该文书记录已不在数据库中。");
const QString kNoCase = QStringLiteral("无此案由(件)记录。请在已经收录到“案件信息”列表的记录中选择!");
// All three boxes filled, but not naming a client and one of its cases.
const QString kNoClientLink = QStringLiteral("当事人不是已收录的客户。请在“当事人”的下拉菜单中选择!");
const QString kNoCaseLink = QStringLiteral("案由不是该当事人的案件。请在“案由”的下拉菜单中重新选择!");

RecordForm::Config makeConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmLawPaper");
    c.caption = QStringLiteral("Orvenda--法律文书归档信息");
    c.columns = {
        ListColumn("客户名称ID").width(0.03).headerWithRecords("ID").rowNumbers(),
        ListColumn("客户名称").width(0.19),
        ListColumn("文书ID").hidden().key(),
        ListColumn("案由").width(0.19),
        ListColumn("文书类别").width(0.11),
        ListColumn("文件路径").width(0.16),
        ListColumn("文件名称").width(0.16),
        ListColumn("收案日期").width(0.11).dateNumbers(),
        ListColumn("结案日期").width(0.11).dateNumbers(),
        ListColumn("审级").width(0.08),
        ListColumn("案件编号").width(0.11),
        ListColumn("合办律师").width(0.11),
        ListColumn("承办人").width(0.09),
        ListColumn("受理法院").width(0.12),
        ListColumn("案件类型").width(0.11),
    };
    c.table = QStringLiteral("法律文书");
    c.longLists = true;
    c.hasSearchFrame = true;
    // After 撤消 the list stands on its first record.
    c.undoRestoresBookmark = false;
    // A list that cannot be read says so; the window stays open on an empty list.
    c.setNewAdoErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    c.buttonErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

// The body of a check: an error is shown with its number and description and
// the focus goes on.
template <class F>
void reportingErrors(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        RecordForm::ReportError(e, RecordForm::ErrorText::NumberBlankDescription);
    }
}

// Keeps its place in the layout while hidden: the picker and the case details
// take turns in one place, and the window does not jump.
void keepPlaceWhenHidden(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

FrmLawPaper::FrmLawPaper(QWidget *parent)
    : RecordForm(makeConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
    connect(CmdFindFile, &QPushButton::clicked, FraPath, &DocumentFilePicker::CmdFindFile_Click);
    connect(CmdOpenFile, &QPushButton::clicked, this, &FrmLawPaper::CmdOpenFile_Click);
}

// ---------------------------------------------------------------- controls

void FrmLawPaper::buildInputs()
{
    // The record's boxes on the left; the case details, or the picker in their
    // place, on the right with "打开文件" below.
    const auto [record, side] = SplitRecordFrame(RecordBoxes());
    const QString one = QStringLiteral("1");
    // The client box checks its name only while the record is edited; the case
    // box says a title is not in its list whenever it is left.
    BuildBoxes(record, 2, {1, 0}, {
        Box(&CboGuest, "CboGuest").caption("当事人").column("客户名称")
            .savesId("客户名称ID", &TxtIDguest, [this] { return confirmedLink()->first; }).at(0, 0, 1, 2)
            .tip("在下拉菜单中选择当事人(当事人信息已经在“客户信息”窗口中填写").validate([this](bool &c) { CboGuest_Validate(c); }),
        Box(&CboAJBT, "CboAJBT").caption("案由").column("案由")
            .savesId("案件ID", &TxtIDajbt, [this] { return confirmedLink()->second; }).at(1, 0, 1, 2).tip("在下拉菜单中选择案由(案件标题)")
            .validateAlways([this](bool &c) { CboAJBT_Validate(c); }),
        Box(&CboWSLB, "CboWSLB").caption("文书类别").column("文书类别").savesWithBlank().at(2, 0)
            .entries({"起诉状", "答辩状", "主要证据", "代理词 (辩护词)", "判决书 (调解书 / 裁定书)", "仲裁申请书",
                      "仲裁裁决书(调解书)", QString(58, QLatin1Char(' '))},
                     "起诉状"),
        Box(&TxtFilePath, "TxtFilePath").caption("文件路径").column("文件路径").saves().at(3, 0, 1, 2),
        Box(&TxtFileName, "TxtFileName").caption("文件名称").column("文件名称").saves().at(4, 0, 1, 2),
        Box(&CmdFindFile, "CmdFindFile").caption("文件定位").at(2, 1).tag(one),
        // The confirmed numbers are locked and emptied with the record's boxes.
        Box(&TxtIDguest, "TxtIDguest").tag(one),
        Box(&TxtIDajbt, "TxtIDajbt").tag(one),
    });
    // No kind is the current entry: the list drops down from its top.
    CboWSLB->setCurrentIndex(-1);
    CboWSLB->setEditText(QStringLiteral("起诉状"));

    FraAJXX = buildCaseDetails(side);
    CmdOpenFile = MakeButton(side, QStringLiteral("CmdOpenFile"), QStringLiteral("打开文件"));
    DocumentPickerHost host;
    host.settingsFile = QStringLiteral("strPath.text");
    host.folderBox = TxtFilePath;
    host.nameBox = TxtFileName;
    host.openButton = CmdOpenFile;
    host.coveredFrame = FraAJXX;
    FraPath = new DocumentFilePicker(host, side);
    auto *sideGrid = new QGridLayout(side);
    sideGrid->setContentsMargins(0, 0, 0, 0);
    sideGrid->addWidget(FraAJXX, 0, 0);
    sideGrid->addWidget(FraPath, 0, 0);
    sideGrid->addWidget(CmdOpenFile, 1, 0, Qt::AlignLeft);
    sideGrid->setRowStretch(2, 1);
    for (QWidget *w : {static_cast<QWidget *>(FraAJXX), static_cast<QWidget *>(FraPath),
                       static_cast<QWidget *>(CmdOpenFile)})
        keepPlaceWhenHidden(w);

    // Tab goes down the record's boxes, then into the case details.
    SetTabChain({CboGuest, CboAJBT, CboWSLB, CmdFindFile, TxtFilePath, TxtFileName, CmdOpenFile, TxtSARQ, TxtJARQ,
                 TxtAJBH, TxtSJ, TxtHBLS, TxtCBR, TxtZSFG, TxtAJLX});
}

QGroupBox *FrmLawPaper::buildCaseDetails(QWidget *parent)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(QStringLiteral("FraAJXX"));
    // Shown from the list, or from the chosen case; never saved.
    BuildBoxes(frame, 2, {1, 1}, {
        Box(&TxtSARQ, "TxtSARQ").date().caption("收案日期").column("收案日期").at(0, 0),
        Box(&TxtJARQ, "TxtJARQ").date().caption("结案日期").column("结案日期").at(1, 0).tip("输入日期(半角)：2005-8-25"),
        Box(&TxtAJBH, "TxtAJBH").caption("案件编号").column("案件编号").at(2, 0),
        Box(&TxtSJ, "TxtSJ").caption("审级").column("审级").at(3, 0),
        Box(&TxtHBLS, "TxtHBLS").caption("合办律师").column("合办律师").at(0, 1),
        Box(&TxtCBR, "TxtCBR").caption("承办人").column("承办人").at(1, 1),
        Box(&TxtZSFG, "TxtZSFG").caption("审理法院").column("受理法院").at(2, 1),
        Box(&TxtAJLX, "TxtAJLX").caption("案件类型").column("案件类型").at(3, 1),
    });
    return frame;
}

void FrmLawPaper::buildSearchBoxes()
{
    const QString search = QStringLiteral("2");
    // Each box resolves its text when it is left, also while the record is locked.
    BuildBoxes(FindBoxes(), 1, {1}, {
        Box(&CboAJBTf, "CboAJBTf").caption("案件标题").at(0, 0).tag(search)
            .validateAlways([this](bool &c) { CboAJBTf_Validate(c); }),
        Box(&CboGuestf, "CboGuestf").caption("当事人").at(1, 0).tag(search)
            .validateAlways([this](bool &c) { CboGuestf_Validate(c); }),
        Box(&CboCBRf, "CboCBRf").caption("承办人").at(2, 0).tip("选择或输入经手人姓名").tag(search)
            .validateAlways([this](bool &c) { CboCBRf_Validate(c); }),
        // The numbers the boxes resolved to; 添加 empties them with the record's boxes.
        Box(&TxtIDajbtF, "TxtIDajbtF").tag("1"),
        Box(&TxtIDguestF, "TxtIDguestF").tag("1"),
        Box(&TxtIDcbrF, "TxtIDcbrF").tag("1"),
    });
}

// ---------------------------------------------------------------- list

db::SqlQuery FrmLawPaper::BuildListSQL()
{
    return ListQuery();
}

db::SqlQuery FrmLawPaper::ListQuery()
{
    // No ORDER BY: the documents come as the database gives them. The inner
    // joins leave out every document whose client or case is gone.
    return db::SqlQuery(QStringLiteral(
        "SELECT 客户通讯录.客户名称ID, 客户通讯录.客户名称, 法律文书.文书ID, 受理案件.案由, 法律文书.文书类别, "
        "法律文书.文件路径, 法律文书.文件名称, 受理案件.收案日期, 受理案件.结案日期, 受理案件.审级, "
        "受理案件.案件编号,  受理案件.合办律师, 受理案件.承办人, 受理案件.受理法院,受理案件.案件类型 "
        "FROM (法律文书 INNER JOIN 客户通讯录 ON 法律文书.客户名称ID = 客户通讯录.客户名称ID) "
        "INNER JOIN 受理案件 ON 法律文书.案件ID = 受理案件.案件ID"));
}

void FrmLawPaper::FillLists()
{
    // Clients, cases and staff keep their numbers: two of one name are two entries.
    FillPickList({CboGuest, CboGuestf},
                 EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"),
                                 QStringLiteral("客户名称ID")),
                 QStringLiteral("客户名称"), QStringLiteral("客户名称ID"));
    FillPickList({CboAJBTf},
                 EntryOrderQuery(QStringLiteral("受理案件"), QStringLiteral("案件ID, 案由"), QStringLiteral("案件ID")),
                 QStringLiteral("案由"), QStringLiteral("案件ID"));
    FillPickList({CboCBRf},
                 EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("职员ID, 姓名"), QStringLiteral("职员ID")),
                 QStringLiteral("姓名"), QStringLiteral("职员ID"));
}

void FrmLawPaper::fillCaseList(qint64 clientId)
{
    CboAJBT->clear();
    CboAJBT->clearEditText();
    ForgetPick(CboAJBT);
    FillPickList({CboAJBT},
                 db::SqlQuery(QStringLiteral("SELECT 案件ID, 案由 FROM 受理案件 WHERE 委托人ID = ? ORDER BY 案件ID"),
                              {clientId}),
                 QStringLiteral("案由"), QStringLiteral("案件ID"));
}

// ---------------------------------------------------------------- 添加, 修改, 撤消

void FrmLawPaper::AddRecord()
{
    // Every Tag "1" box empties: the record's, the confirmed numbers and the
    // search frame's numbers. The case list stays.
    PrepareInputsForAdd();
    SetButtons(MaskEditing());
    strEditMode = QStringLiteral("add");
}

void FrmLawPaper::ModifyRecord()
{
    // The edit starts from the record's own client and case, never from
    // numbers confirmed for another record.
    const qint64 key = CurrentKey();
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT 客户名称ID, 案件ID FROM 法律文书 WHERE 文书ID = ?"), {key}),
            mdl::DbConn());
    const bool stored = rs.RecordCount() > 0;
    const QVariant client = stored ? rs.value(QStringLiteral("客户名称ID")) : QVariant();
    const QVariant kase = stored ? rs.value(QStringLiteral("案件ID")) : QVariant();
    rs.Close();

    DefaultModify();
    m_editKey = key;
    auto number = [](const QVariant &v) { return v.isNull() || !v.isValid() ? QString() : QString::number(v.toLongLong()); };
    TxtIDguest->setText(number(client));
    TxtIDajbt->setText(number(kase));
    if (!client.isNull() && client.isValid()) {
        const QString title = CboAJBT->currentText();
        fillCaseList(client.toLongLong());
        CboAJBT->setEditText(title);
    }
}

void FrmLawPaper::UndoRecord()
{
    DefaultUndo();
    FraPath->Close();
}

// ---------------------------------------------------------------- 保存, 删除

std::optional<std::pair<qint64, qint64>> FrmLawPaper::confirmedLink() const
{
    bool clientOk = false, caseOk = false;
    const qint64 client = TxtIDguest->text().trimmed().toLongLong(&clientOk);
    const qint64 kase = TxtIDajbt->text().trimmed().toLongLong(&caseOk);
    if (!clientOk || !caseOk)
        return std::nullopt;
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT 客户通讯录.客户名称 AS 客户名称, 受理案件.案由 AS 案由 "
                                        "FROM 受理案件 INNER JOIN 客户通讯录 "
                                        "ON 受理案件.委托人ID = 客户通讯录.客户名称ID "
                                        "WHERE 受理案件.案件ID = ? AND 受理案件.委托人ID = ?"),
                         {kase, client}),
            mdl::DbConn());
    const bool same = rs.RecordCount() > 0 && rs.text(QStringLiteral("客户名称")) == CboGuest->currentText()
        && rs.text(QStringLiteral("案由")) == CboAJBT->currentText();
    rs.Close();
    if (!same)
        return std::nullopt;
    return std::make_pair(client, kase);
}

SaveRefusal FrmLawPaper::linkRefusal() const
{
    bool ok = false;
    const qint64 client = TxtIDguest->text().trimmed().toLongLong(&ok);
    const QVariant name = ok ? mdl::DbConn().scalar(db::SqlQuery(
                                   QStringLiteral("SELECT 客户名称 FROM 客户通讯录 WHERE 客户名称ID = ?"), {client}))
                             : QVariant();
    if (name.isNull() || name.toString() != CboGuest->currentText())
        return {kNoClientLink, firm::AppTitle(), CboGuest};
    return {kNoCaseLink, firm::AppTitle(), CboAJBT};
}

void FrmLawPaper::SaveRecord()
{
    const bool adding = strEditMode == QLatin1String("add");
    SaveSteps save;
    save.check = [this, adding] {
        const SaveRefusal required{kRequired, firm::AppTitle(), CboGuest};
        if (CboAJBT->currentText().isEmpty() || CboGuest->currentText().isEmpty() || TxtFileName->text().isEmpty())
            throw required;
        // A document deleted meanwhile (with its client) is said before the question.
        if (!adding) {
            const QVariant there = mdl::DbConn().scalar(
                db::SqlQuery(QStringLiteral("SELECT 文书ID FROM 法律文书 WHERE 文书ID = ?"), {m_editKey}));
            if (!there.isValid() || there.isNull())
                throw db::DbError(db::DbError::NoCurrentRecord, kGone);
        }
        // A document is stored only under the client and the case its boxes show.
        if (!confirmedLink())
            throw linkRefusal();
    };
    save.ask = [this] { return AskSaveRecord(CboGuest->currentText()); };
    save.declined = [this] {
        SetButtonsState();
        LockInputs(true);
    };
    save.goneText = kGone;
    // The record 修改 started on, whatever the list stands on now.
    save.editedKey = [this] { return m_editKey; };
    save.where = AfterSave::FirstRecord;
    SaveByRows(save);
}

void FrmLawPaper::DeleteRecord()
{
    // Only the record goes; the client, the case and the file on disk stay.
    DeleteCurrentRecord(AskYesNo(QStringLiteral("确定要删除当差记录吗？")));
}

// ---------------------------------------------------------------- checks of the record's boxes

void FrmLawPaper::CboGuest_Validate(bool &cancel)
{
    const QString text = CboGuest->currentText();
    if (text.trimmed().isEmpty())
        return;
    reportingErrors([&] {
        // The record's own client stays while its name is shown; only a pick
        // or another name confirms anew.
        const std::optional<qint64> held = HeldNumber(TxtIDguest);
        const ListMatch m = MatchBoxText(CboGuest, {held});
        if (!m.number) {
            ui::msgBox(QStringLiteral("没有找到：") + text + QStringLiteral(" 的相关记录!\n")
                           + QStringLiteral("请先在“客户信息”窗口中填写客户信息，再填写常年法律顾问等信息。\n")
                           + QStringLiteral("“当事人”栏目为必填项"),
                       ui::Buttons::Ok);
            cancel = true;
            return;
        }
        // The same client keeps its case list and the case chosen in it.
        if (m.number == held)
            return;
        TxtIDguest->setText(QString::number(*m.number));
        fillCaseList(*m.number);
    });
}

void FrmLawPaper::CboAJBT_Validate(bool &)
{
    const QString text = CboAJBT->currentText();
    if (text.trimmed().isEmpty())
        return;
    reportingErrors([&] {
        // Of two cases of one title the record's own stays, unless the other is picked.
        const ListMatch m = MatchBoxText(CboAJBT, {HeldNumber(TxtIDajbt)});
        if (!m.number) {
            ui::msgBox(kNoCase, ui::Buttons::Ok);
            return;
        }
        // While the window browses nothing changes.
        if (boundinputs::isLocked(CboAJBT))
            return;
        TxtIDajbt->setText(QString::number(*m.number));
        // The details of the chosen case itself, by its number.
        db::Recordset rs;
        rs.Open(db::SqlQuery(QStringLiteral("SELECT 收案日期, 结案日期, 案件编号, 审级, 合办律师, 承办人, 受理法院, "
                                            "案件类型 FROM 受理案件 WHERE 案件ID = ?"),
                             {*m.number}),
                mdl::DbConn());
        if (rs.RecordCount() == 0)
            return;
        auto shown = [&](const char *field, BoundFormat f = BoundFormat::Text) {
            const int c = FieldPosition(rs, QString::fromUtf8(field));
            return boundinputs::formatValue(rs.value(c), rs.fieldType(c), f);
        };
        TxtSARQ->setText(shown("收案日期", BoundFormat::Date));
        TxtJARQ->setText(shown("结案日期", BoundFormat::Date));
        TxtAJBH->setText(shown("案件编号"));
        TxtSJ->setText(shown("审级"));
        TxtHBLS->setText(shown("合办律师"));
        TxtCBR->setText(WithOneBlank(shown("承办人")));
        TxtZSFG->setText(WithOneBlank(shown("受理法院")));
        TxtAJLX->setText(WithOneBlank(shown("案件类型")));
    });
}

// ---------------------------------------------------------------- picker and opener

void FrmLawPaper::CmdOpenFile_Click()
{
    reportingErrors([&] { OpenDocumentFile(TxtFilePath->text(), TxtFileName->text()); });
}

// ---------------------------------------------------------------- search

void FrmLawPaper::PresetSearch()
{
    // The search frame takes the window's upper part; the picker closes.
    FraPath->Close();
}

void FrmLawPaper::resolveSearchBox(QComboBox *box, QLineEdit *idBox, const QString &hint,
                                   const QList<QWidget *> &others)
{
    const QString text = box->currentText();
    if (text.trimmed().isEmpty())
        return;
    reportingErrors([&] {
        if (const ListMatch m = MatchBoxText(box); m.number)
            idBox->setText(QString::number(*m.number));
        else
            ui::msgBox(QStringLiteral("没有找到：") + text + QStringLiteral(" 的相关记录!\n") + hint
                           + QLatin1Char('\n'),
                       ui::Buttons::Ok);
    });
    ClearOtherSearchBoxes(others);
}

void FrmLawPaper::CboAJBTf_Validate(bool &)
{
    resolveSearchBox(CboAJBTf, TxtIDajbtF, QStringLiteral("请先填写案件标题全称。"), {CboCBRf, CboGuestf});
}

void FrmLawPaper::CboGuestf_Validate(bool &)
{
    resolveSearchBox(CboGuestf, TxtIDguestF, QStringLiteral("请先填写当事人全称或直接在下拉菜单中选择。"),
                     {CboCBRf, CboAJBTf});
}

void FrmLawPaper::CboCBRf_Validate(bool &)
{
    resolveSearchBox(CboCBRf, TxtIDcbrF, QStringLiteral("请先填写承办人全称或直接在下拉菜单中选择。"),
                     {CboGuestf, CboAJBTf});
}

void FrmLawPaper::RunSearch()
{
    // The case and the client are resolved against their lists now, not taken
    // from a number an earlier entry left: a text that names no entry finds no
    // document (the comparison with Null holds for no row).
    auto entryNumber = [](const QComboBox *box) {
        return [box](const QString &) {
            const ListMatch m = MatchBoxText(box);
            return m.number ? QVariant(*m.number) : QVariant();
        };
    };
    const OneConditionQuery q = BuildOneConditionQuery(
        strListSQL(), {BoxCondition(CboAJBTf, QStringLiteral(" where 法律文书.案件ID = ?"), entryNumber(CboAJBTf)),
                     BoxCondition(CboGuestf, QStringLiteral(" where 法律文书.客户名称ID = ?"), entryNumber(CboGuestf)),
                     LikeCondition(CboCBRf, QStringLiteral("受理案件.承办人"))});
    if (q.applied < 0)
        return; // no box holds a text: nothing happens
    FraPath->Close();
    ShowSearchResult(q.query);
}
