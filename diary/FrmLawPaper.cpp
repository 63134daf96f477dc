#include "diary/FrmLawPaper.h"

#include "common/BoundInputs.h"
#include "common/DocumentFilePicker.h"
#include "common/FirmInfo.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/ListEntry.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "common/OneConditionSearch.h"
#include "common/OpenDocumentFile.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/TextGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kTable = QStringLiteral("法律文书");
const QString kKey = QStringLiteral("文书ID");
const QString kRequired = QStringLiteral("当事人/客户名称、案由和文件名称为必填项！");
const QString kGone = QStringLiteral("该文书记录已不在数据库中。");
const QString kNoCase = QStringLiteral("无此案由(件)记录。请在已经收录到“案件信息”列表的记录中选择!");

RecordForm::Config makeConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmLawPaper");
    c.caption = QStringLiteral("Orvenda--法律文书归档信息");
    c.columnWidths = {0.03, 0.19, 0.0001, 0.19, 0.11, 0.16, 0.16, 0.11, 0.11, 0.08, 0.11, 0.11, 0.09, 0.12, 0.11};
    c.keyColumn = 2;
    c.keyField = kKey;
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
    installHandlers();
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setMaxVisibleItems(20);
}

// ---------------------------------------------------------------- controls

void FrmLawPaper::buildInputs()
{
    // The record's boxes on the left; the case details, or the picker in their
    // place, on the right with "打开文件" below.
    const auto [record, side] = SplitRecordFrame(RecordBoxes());

    CboGuest = MakeCombo(record, QStringLiteral("CboGuest"),
                         QStringLiteral("在下拉菜单中选择当事人(当事人信息已经在“客户信息”窗口中填写"));
    CboAJBT = MakeCombo(record, QStringLiteral("CboAJBT"), QStringLiteral("在下拉菜单中选择案由(案件标题)"));
    CboWSLB = MakeCombo(record, QStringLiteral("CboWSLB"));
    for (const QString &kind :
         {QStringLiteral("起诉状"), QStringLiteral("答辩状"), QStringLiteral("主要证据"), QStringLiteral("代理词 (辩护词)"),
          QStringLiteral("判决书 (调解书 / 裁定书)"), QStringLiteral("仲裁申请书"), QStringLiteral("仲裁裁决书(调解书)"),
          QString(58, QLatin1Char(' '))})
        CboWSLB->addItem(kind);
    CboWSLB->setCurrentIndex(-1);
    CboWSLB->setEditText(QStringLiteral("起诉状"));
    TxtFilePath = MakeLine(record, QStringLiteral("TxtFilePath"));
    TxtFileName = MakeLine(record, QStringLiteral("TxtFileName"));
    CmdFindFile = MakeButton(record, QStringLiteral("CmdFindFile"), QStringLiteral("文件定位"));
    TxtIDguest = MakeLine(record, QStringLiteral("TxtIDguest"));
    TxtIDajbt = MakeLine(record, QStringLiteral("TxtIDajbt"));
    for (QLineEdit *e : {TxtIDguest, TxtIDajbt})
        e->setVisible(false);

    FormGrid g(record, 2);
    g.setWidths({1, 0});
    g.add(0, 0, {QStringLiteral("当事人"), CboGuest, 1, 2});
    g.add(1, 0, {QStringLiteral("案由"), CboAJBT, 1, 2});
    g.row(2, {{QStringLiteral("文书类别"), CboWSLB}, {QString(), CmdFindFile}});
    g.add(3, 0, {QStringLiteral("文件路径"), TxtFilePath, 1, 2});
    g.add(4, 0, {QStringLiteral("文件名称"), TxtFileName, 1, 2});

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

    SetTabChain({CboGuest, CboAJBT, CboWSLB, CmdFindFile, TxtFilePath, TxtFileName, CmdOpenFile, TxtSARQ, TxtJARQ,
                 TxtAJBH, TxtSJ, TxtHBLS, TxtCBR, TxtZSFG, TxtAJLX});

    BindInput(CboGuest, 1);
    BindInput(CboAJBT, 3);
    BindInput(CboWSLB, 4);
    BindInput(TxtFilePath, 5);
    BindInput(TxtFileName, 6);
    BindInput(TxtSARQ, 7, BoundFormat::Date);
    BindInput(TxtJARQ, 8, BoundFormat::Date);
    BindInput(TxtSJ, 9);
    BindInput(TxtAJBH, 10);
    BindInput(TxtHBLS, 11);
    BindInput(TxtCBR, 12);
    BindInput(TxtZSFG, 13);
    BindInput(TxtAJLX, 14);
    // The confirmed numbers are locked and emptied with the record's boxes.
    boundinputs::setTag(TxtIDguest, QStringLiteral("1"));
    boundinputs::setTag(TxtIDajbt, QStringLiteral("1"));
    SetLockExtras({CmdFindFile});
}

QGroupBox *FrmLawPaper::buildCaseDetails(QWidget *parent)
{
    auto *frame = new QGroupBox(parent);
    frame->setObjectName(QStringLiteral("FraAJXX"));
    TxtSARQ = MakeLine(frame, QStringLiteral("TxtSARQ"));
    TxtJARQ = MakeLine(frame, QStringLiteral("TxtJARQ"), QStringLiteral("输入日期(半角)：2005-8-25"));
    TxtAJBH = MakeLine(frame, QStringLiteral("TxtAJBH"));
    TxtSJ = MakeLine(frame, QStringLiteral("TxtSJ"));
    TxtHBLS = MakeLine(frame, QStringLiteral("TxtHBLS"));
    TxtCBR = MakeLine(frame, QStringLiteral("TxtCBR"));
    TxtZSFG = MakeLine(frame, QStringLiteral("TxtZSFG"));
    TxtAJLX = MakeLine(frame, QStringLiteral("TxtAJLX"));
    FormGrid g(frame, 2);
    g.column(0, {{QStringLiteral("收案日期"), TxtSARQ},
                 {QStringLiteral("结案日期"), TxtJARQ},
                 {QStringLiteral("案件编号"), TxtAJBH},
                 {QStringLiteral("审级"), TxtSJ}});
    g.column(1, {{QStringLiteral("合办律师"), TxtHBLS},
                 {QStringLiteral("承办人"), TxtCBR},
                 {QStringLiteral("审理法院"), TxtZSFG},
                 {QStringLiteral("案件类型"), TxtAJLX}});
    return frame;
}

void FrmLawPaper::buildSearchBoxes()
{
    QWidget *f = FindBoxes();
    CboAJBTf = MakeCombo(f, QStringLiteral("CboAJBTf"));
    CboGuestf = MakeCombo(f, QStringLiteral("CboGuestf"));
    CboCBRf = MakeCombo(f, QStringLiteral("CboCBRf"), QStringLiteral("选择或输入经手人姓名"));
    for (QComboBox *c : {CboAJBTf, CboGuestf, CboCBRf})
        boundinputs::setTag(c, QStringLiteral("2"));
    TxtIDajbtF = MakeLine(f, QStringLiteral("TxtIDajbtF"));
    TxtIDguestF = MakeLine(f, QStringLiteral("TxtIDguestF"));
    TxtIDcbrF = MakeLine(f, QStringLiteral("TxtIDcbrF"));
    for (QLineEdit *e : {TxtIDajbtF, TxtIDguestF, TxtIDcbrF}) {
        e->setVisible(false);
        boundinputs::setTag(e, QStringLiteral("1"));
    }

    FormGrid g(f, 1);
    g.column(0, {{QStringLiteral("案件标题"), CboAJBTf}, {QStringLiteral("当事人"), CboGuestf},
                 {QStringLiteral("承办人"), CboCBRf}});
    SetTabChain({CboAJBTf, CboGuestf, CboCBRf});
}

void FrmLawPaper::installHandlers()
{
    ui::installValidate(CboGuest, [this](bool &c) { CboGuest_Validate(c); });
    ui::installValidate(CboAJBT, [this](bool &c) { CboAJBT_Validate(c); });
    ui::installValidate(CboAJBTf, [this](bool &c) { CboAJBTf_Validate(c); });
    ui::installValidate(CboGuestf, [this](bool &c) { CboGuestf_Validate(c); });
    ui::installValidate(CboCBRf, [this](bool &c) { CboCBRf_Validate(c); });
    connect(CmdFindFile, &QPushButton::clicked, this, &FrmLawPaper::CmdFindFile_Click);
    connect(CmdOpenFile, &QPushButton::clicked, this, &FrmLawPaper::CmdOpenFile_Click);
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

void FrmLawPaper::RewriteHeaders()
{
    // An empty list keeps the field name over its first column.
    if (HFlexGridRoom->Rows() < 2 || HFlexGridRoom->Cols() < 15)
        return;
    HFlexGridRoom->setTextMatrix(0, 0, QStringLiteral("ID"));
}

void FrmLawPaper::PostProcessRows()
{
    ui::TextGrid *g = HFlexGridRoom;
    if (g->Cols() < 15)
        return;
    g->setColumnRule(0, ui::TextGrid::ColumnRule::RowNumber);
    for (int c : {7, 8})
        g->setColumnRule(c, ui::TextGrid::ColumnRule::DateNumber);
}

void FrmLawPaper::FillLists()
{
    // Clients, cases and staff keep their numbers: two of one name are two entries.
    FillPickList({CboGuest, CboGuestf},
                 EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"),
                                 QStringLiteral("客户名称ID")),
                 1, 0);
    FillPickList({CboAJBTf},
                 EntryOrderQuery(QStringLiteral("受理案件"), QStringLiteral("案件ID, 案由"), QStringLiteral("案件ID")), 1,
                 0);
    FillPickList({CboCBRf},
                 EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("职员ID, 姓名"), QStringLiteral("职员ID")), 1,
                 0);
}

void FrmLawPaper::fillCaseList(qint64 clientId)
{
    CboAJBT->clear();
    CboAJBT->clearEditText();
    ForgetPick(CboAJBT);
    FillPickList({CboAJBT},
                 db::SqlQuery(QStringLiteral("SELECT 案件ID, 案由 FROM 受理案件 WHERE 委托人ID = ? ORDER BY 案件ID"),
                              {clientId}),
                 1, 0);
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

qint64 FrmLawPaper::currentKey() const
{
    if (!rsList || !rsList->isOpen() || rsList->BOF() || rsList->EOF_())
        throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("没有当前记录。"));
    bool ok = false;
    const qint64 key = rsList->value(2).toLongLong(&ok);
    if (!ok)
        throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("没有当前记录。"));
    return key;
}

void FrmLawPaper::ModifyRecord()
{
    // The edit starts from the record's own client and case, never from
    // numbers confirmed for another record.
    const qint64 key = currentKey();
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT 客户名称ID, 案件ID FROM 法律文书 WHERE 文书ID = ?"), {key}),
            mdl::DbConn());
    const bool stored = rs.RecordCount() > 0;
    const QVariant client = stored ? rs.value(0) : QVariant();
    const QVariant kase = stored ? rs.value(1) : QVariant();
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
    rs.Open(db::SqlQuery(QStringLiteral("SELECT 客户通讯录.客户名称, 受理案件.案由 FROM 受理案件 INNER JOIN 客户通讯录 "
                                        "ON 受理案件.委托人ID = 客户通讯录.客户名称ID "
                                        "WHERE 受理案件.案件ID = ? AND 受理案件.委托人ID = ?"),
                         {kase, client}),
            mdl::DbConn());
    const bool same = rs.RecordCount() > 0 && rs.text(0) == CboGuest->currentText()
        && rs.text(1) == CboAJBT->currentText();
    rs.Close();
    if (!same)
        return std::nullopt;
    return std::make_pair(client, kase);
}

void FrmLawPaper::SaveRecord()
{
    auto required = [&] {
        ui::msgBox(kRequired, ui::Buttons::Ok, firm::AppTitle());
        CboGuest->setFocus();
    };
    if (CboAJBT->currentText().isEmpty() || CboGuest->currentText().isEmpty() || TxtFileName->text().isEmpty()) {
        required();
        return;
    }
    const bool adding = strEditMode == QLatin1String("add");
    // Everything is checked before the question; a failure writes nothing and
    // leaves the typed values for the user to correct.
    ColumnValues values;
    try {
        if (!adding) {
            const QVariant there = mdl::DbConn().scalar(
                db::SqlQuery(QStringLiteral("SELECT 文书ID FROM 法律文书 WHERE 文书ID = ?"), {m_editKey}));
            if (!there.isValid() || there.isNull())
                throw db::DbError(db::DbError::NoCurrentRecord, kGone);
        }
        // A document is stored only under the client and the case its boxes show.
        const auto link = confirmedLink();
        if (!link) {
            required();
            return;
        }
        values = {{QStringLiteral("客户名称ID"), link->first},
                  {QStringLiteral("案件ID"), link->second},
                  {QStringLiteral("文书类别"), WithOneBlank(CboWSLB->currentText())},
                  {QStringLiteral("文件路径"), TxtFilePath->text()},
                  {QStringLiteral("文件名称"), TxtFileName->text()}};
    } catch (const std::exception &e) {
        ReportError(e, ErrorText::NumberBlankDescription);
        return;
    }

    if (!AskSaveRecord(CboGuest->currentText())) {
        SetButtonsState();
        LockInputs(true);
        return;
    }
    if (!StoreRow(adding, kTable, kKey, [this] { return m_editKey; }, values, kGone))
        return;
    // The list comes back on its first record.
    Step([&] { ReleaseList(); });
    Step([&] { RefillList(); });
    Step([&] { SetButtonsState(); });
    Step([&] { LockInputs(true); });
}

void FrmLawPaper::DeleteRecord()
{
    if (!AskYesNo(QStringLiteral("确定要删除当差记录吗？"))) {
        SetButtonsState();
        return;
    }
    // Only the record goes; the client, the case and the file on disk stay.
    mdl::DbConn().execute(db::SqlQuery(QStringLiteral("DELETE FROM 法律文书 WHERE 文书ID = ?"), {currentKey()}));
    Step([&] { ReleaseList(); });
    Step([&] { RefillList(); });
    Step([&] { SetButtonsState(); });
}

// ---------------------------------------------------------------- checks of the record's boxes

void FrmLawPaper::CboGuest_Validate(bool &cancel)
{
    // While the window browses the box only shows the record.
    if (boundinputs::isLocked(CboGuest))
        return;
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
        auto shown = [&](int c, BoundFormat f) { return boundinputs::formatValue(rs.value(c), rs.fieldType(c), f); };
        TxtSARQ->setText(shown(0, BoundFormat::Date));
        TxtJARQ->setText(shown(1, BoundFormat::Date));
        TxtAJBH->setText(shown(2, BoundFormat::Text));
        TxtSJ->setText(shown(3, BoundFormat::Text));
        TxtHBLS->setText(shown(4, BoundFormat::Text));
        TxtCBR->setText(WithOneBlank(shown(5, BoundFormat::Text)));
        TxtZSFG->setText(WithOneBlank(shown(6, BoundFormat::Text)));
        TxtAJLX->setText(WithOneBlank(shown(7, BoundFormat::Text)));
    });
}

// ---------------------------------------------------------------- picker and opener

void FrmLawPaper::CmdFindFile_Click()
{
    FraPath->CmdFindFile_Click();
}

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
        strListSQL, {BoxCondition(CboAJBTf, QStringLiteral(" where 法律文书.案件ID = ?"), entryNumber(CboAJBTf)),
                     BoxCondition(CboGuestf, QStringLiteral(" where 法律文书.客户名称ID = ?"), entryNumber(CboGuestf)),
                     LikeCondition(CboCBRf, QStringLiteral("受理案件.承办人"))});
    if (q.applied < 0)
        return; // no box holds a text: nothing happens
    FraPath->Close();
    ShowSearchResult(q.query);
}
