#include "cases/FrmInput.h"

#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/ListEntry.h"
#include "common/ListOrder.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "common/ResolveClientName.h"
#include "platform/PresetText.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "platform/TextFiles.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Relative widths of the record frame's columns: the parties (a whole case
// title), money and dates, numbers and people, and the remarks frame.
const QList<int> kColumnWidths{5, 3, 3, 5};

const QString kRequired = QStringLiteral("案件标题和委托人是必填项！");

QString feeMessage()
{
    return QStringLiteral("请输入0\uFF0D9的数字(半角2<>\uFF12)\n输入完毕请按“保存”命令按钮");
}

QString feeSearchMessage() { return QStringLiteral("请输入0\uFF0D9的数字"); }

QString dateMessage(const QString &what)
{
    return QStringLiteral("请输入\u30002005-5-28\u3000格式的") + what;
}

const QString kPickClient = QStringLiteral("请在下拉菜单 中查找客户/当事人全名");

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The number after a case number; digit strings of any length count on exactly.
QString nextNumber(const QString &line)
{
    QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('+')))
        t = t.mid(1);
    if (allDigits(t)) {
        while (t.size() > 1 && t.at(0) == QLatin1Char('0'))
            t = t.mid(1);
        int i = int(t.size()) - 1;
        while (i >= 0 && t.at(i) == QLatin1Char('9'))
            t[i--] = QLatin1Char('0');
        if (i < 0)
            t.prepend(QLatin1Char('1'));
        else
            t[i] = QChar(t.at(i).unicode() + 1);
        return t;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return QString();
    return dates::plainDecimal(v + 1, 10);
}

RecordForm::Config makeConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmInput");
    c.caption = QStringLiteral("Orvenda--案件信息");
    c.columns = {
        ListColumn("委托人ID").width(0.03).header("ID").rowNumbers(),
        ListColumn("客户名称").width(0.19),
        ListColumn("案件ID").hidden().key(),
        ListColumn("案由").width(0.19),
        ListColumn("对方当事人").width(0.12),
        ListColumn("第三人").width(0.08),
        ListColumn("当事人是").width(0.08),
        ListColumn("诉讼标的").width(0.08),
        ListColumn("代理费用").width(0.08).total(3, "代理费合计："),
        ListColumn("收案日期").hidden(),
        ListColumn("结案日期").hidden(),
        ListColumn("审级").hidden(),
        ListColumn("收款日期").width(0.11).dateNumbers(),
        ListColumn("案件来源").hidden(),
        ListColumn("案件编号").width(0.08),
        ListColumn("司法案号").hidden(),
        ListColumn("财产保全").width(0.05).yesNo(),
        ListColumn("证据保全").width(0.05).yesNo(),
        ListColumn("受理法院").width(0.15),
        ListColumn("主审法官").width(0.08),
        ListColumn("备注").hidden(),
        ListColumn("判决结果").hidden(),
        ListColumn("举证期限").width(0.12).dateNumbers(),
        ListColumn("开庭日期").hidden().dateNumbers(),
        ListColumn("开庭日期ymd").width(0.11).header("开庭日期"),
        ListColumn("合办律师").width(0.12),
        ListColumn("承办人").width(0.06),
        ListColumn("案件类型").width(0.08),
    };
    c.table = QStringLiteral("受理案件");
    // The list reads the table by its key: a save puts its one row in place.
    c.listInKeyOrder = true;
    c.longLists = true; // the lists of names and courts grow long
    c.hasStatusBar = true;
    c.countPanel = 2;
    c.statusModeTexts = true;
    c.hasSearchFrame = true;
    c.buttonErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

} // namespace

FrmInput::FrmInput(QWidget *parent)
    : RecordForm(makeConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
}

// ---------------------------------------------------------------- controls

void FrmInput::buildInputs()
{
    QWidget *f = RecordBoxes();
    // Three columns read top to bottom: the parties and the court; money and
    // dates; numbers and people, ended by the case number. The remarks frame
    // takes the rest of the width. Tab goes down each column, then into the
    // remarks frame; the checks run while browsing too.
    const auto date = [](QLineEdit **box) {
        return [box](bool &cancel) { cancel = CheckDateBox(*box, DateGuard::NonBlank, DateHint2005()); };
    };
    FormGrid g = BuildBoxes(f, 4, kColumnWidths, {
        Box(&TxtGuestID, "TxtGuestID").column("委托人ID"),
        Box(&TxtCaseID, "TxtCaseID").column("案件ID"),
        Box(&TxtYYYYMMDD, "TxtYYYYMMDD").column("开庭日期ymd"),
        Box(&CboWTR, "CboWTR").caption("委托人").captionName("LblWTR").column("客户名称")
            .savesId("委托人ID", &TxtGuestID, [this] { return checkedClient(); })
            .at(0, 0)
            .tip("选择或输入当事人名称").validateAlways([this](bool &c) { CboWTR_Validate(c); }),
        Box(&TxtTitle, "TxtTitle").caption("案件标题").captionName("LblTitle").column("案由").saves().at(1, 0)
            .tip("必填项目").validateAlways([this](bool &c) { TxtTitle_Validate(c); }),
        Box(&CboDSRis, "CboDSRis").caption("当事人是").captionName("LblDSRis").column("当事人是").saves().at(2, 0)
            .entries({"原告", "被告", "第三人", "上诉人", "被上诉人", "申请执行人", "再审申请人", "再审被申请人",
                      "非诉讼委托人"},
                     "原告"),
        Box(&CboDFDSR, "CboDFDSR").caption("对方当事人").captionName("LblDFDSR").column("对方当事人").saves().at(3, 0),
        Box(&TxtThird, "TxtThird").caption("第三人").captionName("LblThird").column("第三人").savesWithBlank().at(4, 0),
        Box(&CboSLFY, "CboSLFY").caption("受理法院").captionName("LblSLFY").column("受理法院").savesWithBlank().at(5, 0)
            .tip("选择或输入经手人姓名"),
        Box(&CboZSFG, "CboZSFG").caption("主审法官").captionName("LblZSFG").column("主审法官")
            .savesWithBlank().at(6, 0),
        Box(&TxtSSBD, "TxtSSBD").money().caption("诉讼标的").captionName("LblSSBD").column("诉讼标的").saves().at(0, 1)
            .validateAlways([this](bool &c) { TxtSSBD_Validate(c); })
            .keyPressAlways([](int &k) { DigitKeyFilter(k, DigitKeysHint()); }),
        Box(&TxtDLFY, "TxtDLFY").money().caption("代理费用").captionName("LblDLFY").column("代理费用").saves().at(1, 1)
            .validateAlways([this](bool &c) { TxtDLFY_Validate(c); })
            .keyPressAlways([](int &k) { DigitKeyFilter(k, feeMessage()); }),
        Box(&TxtSKRQ, "TxtSKRQ").date().caption("收款日期").captionName("LblSKRQ").column("收款日期")
            .saves().whenEmpty(WhenEmpty::Keep).at(2, 1)
            .tip("填写收款日期，表示已经收到代理费。此收费才能参加月报、年报统计。")
            .validateAlways(date(&TxtSKRQ)),
        Box(&TxtSARQ, "TxtSARQ").date().caption("收案日期").captionName("LblSARQ").column("收案日期")
            .saves().whenEmpty(WhenEmpty::Keep).at(3, 1)
            .validateAlways(date(&TxtSARQ)),
        Box(&TxtKTRQ, "TxtKTRQ").date().caption("开庭日期").captionName("LblKTRQ").column("开庭日期")
            .saves().ymd("开庭日期ymd").whenEmpty(WhenEmpty::Keep).at(4, 1)
            .validateAlways([this](bool &c) { TxtKTRQ_Validate(c); }),
        // The evidence deadline is checked only when the case is saved.
        Box(&TxtJZQX, "TxtJZQX").date().caption("举证期限").captionName("LblJZQX").column("举证期限")
            .saves().whenEmpty(WhenEmpty::Keep).at(5, 1),
        Box(&TxtJARQ, "TxtJARQ").date().caption("结案日期").captionName("LblJARQ").column("结案日期")
            .saves().whenEmpty(WhenEmpty::Keep).at(6, 1)
            .tip("输入日期(半角)：2005-8-25").validateAlways(date(&TxtJARQ)),
        Box(&CboSJ, "CboSJ").caption("审级").captionName("LblSJ").column("审级")
            .savesWithBlank().at(0, 2).entries({"一审", "二审", "再审"}),
        Box(&CboCBR, "CboCBR").caption("承办人").captionName("LblCBR").column("承办人").savesWithBlank().at(1, 2)
            .tip("请直接在下拉框中选择已经在本所职员名录中存在的律师姓名"),
        Box(&cboHBLS, "cboHBLS").caption("合办律师").captionName("LblHBLS").column("合办律师")
            .savesWithBlank().at(2, 2),
        Box(&TxtAJLY, "TxtAJLY").caption("案件来源").captionName("LblAJLY").column("案件来源")
            .savesWithBlank().at(3, 2),
        Box(&TxtSFAH, "TxtSFAH").caption("司法案号").captionName("LblSFAH").column("司法案号")
            .savesWithBlank().at(4, 2),
        Box(&TxtAJBH, "TxtAJBH").caption("案件编号").captionName("LblAJBH").column("案件编号").savesWithBlank().at(5, 2)
            .tip("请填写：2005001格式，以便下次自动填写累加的编号"),
    });

    // The remarks frame: case type and the two preservations beside the long
    // texts, each caption above its box.
    FraMemo = new QGroupBox(f);
    FraMemo->setObjectName(QStringLiteral("FraMemo"));
    g.add(0, 3, {QString(), FraMemo, 7});
    FormGrid memo = BuildBoxes(FraMemo, 2, {1, 3}, {
        Box(&CboAJLX, "CboAJLX").column("案件类型")
            .savesWithBlank().at(1, 0).entries({"民事", "刑事", "行政", "非诉讼", "劳动争议"}),
        Box(&ChkCCBQ, "ChkCCBQ").caption("财产保全").column("财产保全").saves().at(2, 0),
        Box(&ChkZJBQ, "ChkZJBQ").caption("证据保全").column("证据保全").saves().at(3, 0),
        Box(&TxtMemo, "TxtMemo").column("备注").savesWithBlank().at(1, 1, 4),
        Box(&TxtPJJG, "TxtPJJG").column("判决结果").savesWithBlank().at(6, 1, 2),
    });
    memo.add(0, 0, {QString(), MakeLabel(FraMemo, "LblAJLX", QStringLiteral("案件类型"))});
    memo.add(0, 1, {QString(), LblMemo = MakeLabel(FraMemo, "LblMemo", QStringLiteral("备注"))});
    memo.add(5, 1, {QString(), LblPJJG = MakeLabel(FraMemo, "LblPJJG", QStringLiteral("判决结果"))});
    memo.setRowStretch(4, 3).setRowStretch(6, 2);
    // The long texts show a scroll bar only when they need one.
    for (QPlainTextEdit *m : {TxtMemo, TxtPJJG})
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

}

void FrmInput::buildSearchBoxes()
{
    QWidget *f = FindBoxes();
    const QString search = QStringLiteral("2");
    // Leaving a search box empties the others, so that one condition applies.
    const auto others = [this](auto *member) {
        return [this, member](bool &) { ClearOtherSearchBoxes(searchBoxes(), {*member}); };
    };
    FormGrid g = BuildBoxes(f, 3, {1, 1, 1}, {
        Box(&TxtAJBTF, "TxtAJBTF").caption("案件标题").captionName("LblAJBTF").at(0, 0).tag(search)
            .validateAlways(others(&TxtAJBTF)),
        Box(&CboWTRf, "CboWTRf").caption("委托人").captionName("LblWTRf").at(0, 1).tag(search)
            .validateAlways([this](bool &c) { CboWTRf_Validate(c); }),
        Box(&CboAJLXf, "CboAJLXf").caption("案件类型").captionName("LblAJLXf").at(0, 2).tag(search)
            .validateAlways(others(&CboAJLXf)).entries({"民事", "刑事", "行政", "非诉讼"}),
        Box(&TxtSSBDf, "TxtSSBDf").caption("诉讼标的(大于)").captionName("LblSSBDf").at(1, 0).tag(search)
            .validateAlways(others(&TxtSSBDf)).keyPress([](int &k) { DigitKeyFilter(k, DigitKeysHint()); }),
        Box(&TxtDLFYf, "TxtDLFYf").caption("代理费用(大于)").captionName("LblDLFYf").at(1, 1).tag(search)
            .validateAlways(others(&TxtDLFYf)).keyPress([](int &k) { DigitKeyFilter(k, feeSearchMessage()); }),
        Box(&CboCBRf, "CboCBRf").caption("承办人").captionName("LblCBRf").at(1, 2).tag(search).validateAlways(others(&CboCBRf)),
        Box(&CboSLFYf, "CboSLFYf").caption("受理法院").captionName("LblSLFYf").at(2, 0).tag(search)
            .validateAlways(others(&CboSLFYf)),
        Box(&CboHBLSf, "CboHBLSf").caption("合办律师").captionName("LblHBLSf").at(2, 1).tag(search)
            .validateAlways(others(&CboHBLSf)),
    });
    g.layout()->setHorizontalSpacing(ui::twipsToPixelsX(120));
    g.layout()->setVerticalSpacing(ui::twipsToPixelsY(150));

    // The period: two dates in one cell.
    auto *period = new QWidget(f);
    period->setObjectName(QStringLiteral("FraPeriod"));
    const QString any = QStringLiteral("0");
    FormGrid inPeriod = BuildBoxes(period, 2, {1, 1}, {
        Box(&TxtDateB, "TxtDateB").at(0, 0).tag(any).validateAlways([this](bool &c) { TxtDateB_Validate(c); }),
        Box(&TxtDateE, "TxtDateE").caption("至").captionName("LblDateE").at(0, 1).tag(any)
            .validateAlways([this](bool &c) { TxtDateE_Validate(c); }),
    });
    // The pair fills its cell and stands level with the boxes beside it.
    inPeriod.setRowStretch(0, 1).layout()->setContentsMargins(0, 0, 0, 0);
    // A period box must show a whole date even on a narrow screen.
    for (QLineEdit *box : {TxtDateB, TxtDateE})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + ui::twipsToPixelsX(200));
    g.add(2, 2, {QStringLiteral("开庭期间"), period, 1, 1, QStringLiteral("LblDateB")});
}

QList<QWidget *> FrmInput::searchBoxes() const
{
    return {TxtAJBTF, CboWTRf, TxtSSBDf, TxtDLFYf, CboSLFYf, CboHBLSf, CboCBRf, TxtDateB, TxtDateE, CboAJLXf};
}

// ---------------------------------------------------------------- list

db::SqlQuery FrmInput::BuildListSQL()
{
    return db::SqlQuery(QStringLiteral(
        "SELECT 受理案件.委托人ID, 客户通讯录.客户名称, 受理案件.案件ID, 受理案件.案由, 受理案件.对方当事人, "
        "受理案件.第三人, 受理案件.当事人是, 受理案件.诉讼标的, 受理案件.代理费用, 受理案件.收案日期, "
        "受理案件.结案日期, 受理案件.审级, 受理案件.收款日期, 受理案件.案件来源, 受理案件.案件编号, "
        "受理案件.司法案号, 受理案件.财产保全, 受理案件.证据保全, 受理案件.受理法院, 受理案件.主审法官, "
        "受理案件.备注, 受理案件.判决结果, 受理案件.举证期限, 受理案件.开庭日期, 受理案件.开庭日期ymd, "
        "受理案件.合办律师, 受理案件.承办人, 受理案件.案件类型 FROM 客户通讯录 INNER JOIN 受理案件 ON "
        "客户通讯录.客户名称ID = 受理案件.委托人ID "));
}

void FrmInput::FillLists()
{
    // The client entries keep the client's number: the search asks by it.
    const QString cases = QStringLiteral("受理案件"), caseKey = QStringLiteral("案件ID");
    FillPickList({CboWTR, CboWTRf},
                 EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"), QStringLiteral("客户名称ID")),
                 QStringLiteral("客户名称"), QStringLiteral("客户名称ID"));
    // The list just read holds every case in key order: the entries come from its rows.
    FillFirstEntryPickLists(rsList(), cases, caseKey,
                            {{QStringLiteral("受理法院"), {CboSLFY}}, {QStringLiteral("对方当事人"), {CboDFDSR}},
                             {QStringLiteral("主审法官"), {CboZSFG}}, {QStringLiteral("合办律师"), {cboHBLS}}});
    FillPickList({CboCBR, CboCBRf}, EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("姓名"), QStringLiteral("职员ID")));
}

// ---------------------------------------------------------------- 添加, 修改, 撤消

QString FrmInput::CaseNumberFilePath()
{
    return QDir(mdl::ProgramDir()).filePath(QStringLiteral("AJBH.txt"));
}

QString FrmInput::ProposedCaseNumber()
{
    try {
        const QString path = CaseNumberFilePath();
        if (!textfiles::fileExists(path))
            return QString();
        const QString line = textfiles::readFirstLine(path, false);
        if (!dates::isNumeric(line))
            return QString();
        return nextNumber(line);
    } catch (const std::exception &) {
        return QString(); // an unreadable file proposes nothing
    }
}

void FrmInput::AddRecord()
{
    Step([&] { PrepareInputsForAdd(); });
    Step([&] { CboWTR->setFocus(); });
    Step([&] { SetButtons(MaskEditing()); });
    Step([&] {
        // The last client of the list, as the entry the user would have picked.
        PickEntry(CboWTR, CboWTR->count() - 1);
        CboDSRis->setEditText(QStringLiteral("原告"));
        TxtSSBD->setText(QStringLiteral("0"));
        TxtDLFY->setText(QStringLiteral("0"));
        TxtKTRQ->setText(dates::shortDate(dates::addMonthsClamped(dates::today(), 1)));
        CboCBR->setEditText(mdl::CurrentUserName());
        TxtAJBH->setText(ProposedCaseNumber());
        // Proposals: what the user types replaces them.
        for (QWidget *box : QList<QWidget *>{CboWTR, CboDSRis, TxtSSBD, TxtDLFY, TxtKTRQ, CboCBR, TxtAJBH})
            ui::markPreset(box);
    });
    SetStatusPanel(4, QStringLiteral("添加"));
    strEditMode = QStringLiteral("add");
}

void FrmInput::ModifyRecord()
{
    DefaultModify();
    SetStatusPanel(4, QStringLiteral("修改: ") + TxtTitle->text());
}


// ---------------------------------------------------------------- 保存

void FrmInput::checkBeforeSave()
{
    // A blank client names nobody: the case would have no client and vanish from the list.
    if (TxtTitle->text().isEmpty() || CboWTR->currentText().trimmed().isEmpty())
        throw SaveRefusal{kRequired, firm::AppTitle(), TxtTitle};
    const QList<QPair<QLineEdit *, QString>> dateBoxes{{TxtKTRQ, QStringLiteral("开庭日期")},
                                                       {TxtJZQX, QStringLiteral("举证日期")},
                                                       {TxtSARQ, QStringLiteral("收案日期")},
                                                       {TxtJARQ, QStringLiteral("结案日期")},
                                                       {TxtSKRQ, QStringLiteral("收款日期")}};
    for (const auto &d : dateBoxes) {
        const QString text = d.first->text();
        if (!text.isEmpty() && !dates::parseDate(text))
            throw SaveRefusal{dateMessage(d.second), QString(), nullptr};
    }
}

qint64 FrmInput::checkedClient() const
{
    if (!m_checkedClient)
        throw SaveRefusal{kRequired, firm::AppTitle(), TxtTitle};
    return *m_checkedClient;
}

bool FrmInput::writeCaseNumberFile(const QString &number)
{
    return textfiles::writeText(CaseNumberFilePath(), number.isEmpty() ? QString() : number + QStringLiteral("\r\n"));
}

void FrmInput::declineSave()
{
    // A modify whose boxes hold changes keeps 保存 and 撤消, as a pending edit does;
    // an add goes back to the case on display.
    const bool pending = strEditMode == QLatin1String("edit") && InputsBound() && InputsChanged();
    if (pending) {
        Step([&] { SetButtons(MaskEditing()); });
        SetStatusPanel(4, QStringLiteral("编辑"));
    } else {
        Step([&] { SetButtonsState(); });
    }
    Step([&] { LockInputs(true); });
}

void FrmInput::SaveRecord()
{
    SaveSteps save;
    // The client is checked with the other boxes, before the question; the
    // amounts and dates are converted after it.
    m_checkedClient.reset();
    save.check = [this] {
        checkBeforeSave();
        m_checkedClient = SavedClientId(CboWTR, TxtGuestID,
                                        {ClientNameTexts(), {kRequired, firm::AppTitle(), TxtTitle}, InputShowsStored(CboWTR)});
        // An emptied amount is 0.
        for (QLineEdit *amount : {TxtSSBD, TxtDLFY})
            if (amount->text().trimmed().isEmpty())
                amount->setText(QStringLiteral("0"));
    };
    save.ask = [this] { return AskSaveRecord(TxtTitle->text()); };
    save.declined = [this] { declineSave(); };
    save.goneText = QStringLiteral("该案件已不在数据库中。");
    save.convertAfterQuestion = true;
    save.stored = [this](bool adding) {
        // The next new case counts on from this one only once it is stored.
        if (adding && !writeCaseNumberFile(TxtAJBH->text()))
            ReportError(std::runtime_error("无法写入案件编号文件 AJBH.txt。"), ErrorText::NumberBlankDescription);
    };
    SaveByRows(save);
}

// ---------------------------------------------------------------- 删除

void FrmInput::DeleteRecord()
{
    // Only the case's own row: its archived documents stay in their table.
    // The list is read again whether or not the delete went through.
    DeleteStep step;
    step.readListEvenIfKept = true;
    DeleteCurrentRecord(AskDeleteRecordFullWidth(TxtTitle->text()), step);
}

// ---------------------------------------------------------------- search

void FrmInput::PresetSearch()
{
    const QDate today = dates::today();
    ui::setPresetText(TxtDateB, dates::shortDate(today));
    ui::setPresetText(TxtDateE, dates::shortDate(dates::addMonthsClamped(today, 1)));
}

void FrmInput::RunSearch()
{
    auto amount = [](const QString &text) -> QVariant {
        double v = 0;
        return boundinputs::parseMoney(text, &v) ? QVariant(v) : QVariant();
    };
    SearchCondition client;
    client.filled = [this] { return boundinputs::isFilled(CboWTRf); };
    client.fragment = [this] {
        return db::SqlQuery(QStringLiteral(" where 委托人ID = ?"), {CboWTRf->itemData(PickedEntry(CboWTRf))});
    };
    const std::vector<SearchCondition> conditions{
        LikeCondition(TxtAJBTF, QStringLiteral("案由")),
        client,
        BoxCondition(TxtSSBDf, QStringLiteral(" where 诉讼标的 > ?"), amount),
        BoxCondition(TxtDLFYf, QStringLiteral(" where 代理费用 > ?"), amount),
        LikeCondition(CboSLFYf, QStringLiteral("受理法院")),
        LikeCondition(CboHBLSf, QStringLiteral("合办律师")),
        LikeCondition(CboCBRf, QStringLiteral("承办人")),
        DateRangeCondition(TxtDateB, TxtDateE, QStringLiteral("开庭日期ymd")),
        LikeCondition(CboAJLXf, QStringLiteral("案件类型")),
    };
    const OneConditionQuery q = BuildOneConditionQuery(strListSQL(), conditions);

    // Conditions that cannot be asked are refused with the box's own message.
    if (q.refused)
        return; // a date of the range is none: DateToYmd has said so
    switch (q.applied) {
    case 1:
        if (PickedEntry(CboWTRf) < 0) {
            ui::msgBox(kPickClient, ui::Buttons::Ok);
            return;
        }
        break;
    case 2:
        if (!allDigits(TxtSSBDf->text()) || !amount(TxtSSBDf->text()).isValid()) {
            ui::msgBox(DigitKeysHint(), ui::Buttons::Ok, QStringLiteral("Orvenda"));
            return;
        }
        break;
    case 3:
        if (!allDigits(TxtDLFYf->text()) || !amount(TxtDLFYf->text()).isValid()) {
            ui::msgBox(feeSearchMessage(), ui::Buttons::Ok, QStringLiteral("Orvenda"));
            return;
        }
        break;
    default:
        break;
    }

    SetStatusPanel(4, QStringLiteral("查找：") + TxtAJBTF->text() + CboWTRf->currentText() + TxtSSBDf->text()
                          + TxtDLFYf->text() + CboSLFYf->currentText() + TxtDateE->text() + TxtDateB->text()
                          + CboHBLSf->currentText() + CboCBRf->currentText() + CboAJLXf->currentText());
    ShowSearchResult(q.query);
}

// ---------------------------------------------------------------- checks of the boxes

void FrmInput::CboWTR_Validate(bool &cancel)
{
    if (ResolveClientName(CboWTR, TxtGuestID))
        cancel = true;
}

void FrmInput::TxtTitle_Validate(bool &)
{
    // Only while the title is typed: browsing changes nothing.
    if (boundinputs::isLocked(TxtTitle))
        return;
    const int type = FindEntryWithin(CboAJLX, TxtTitle->text());
    if (type >= 0)
        CboAJLX->setEditText(CboAJLX->itemText(type));
}

void FrmInput::TxtDLFY_Validate(bool &)
{
    const QString text = TxtDLFY->text();
    if (text.isEmpty()) {
        ui::setPresetText(TxtDLFY, QStringLiteral("0"));
        return;
    }
    // A fee means it was received: the receipt date defaults to today.
    if ((dates::isNumeric(text) || boundinputs::parseMoney(text, nullptr)) && TxtSKRQ->text().isEmpty())
        ui::setPresetText(TxtSKRQ, dates::shortDate(dates::today()));
}

void FrmInput::TxtSSBD_Validate(bool &)
{
    if (TxtSSBD->text().isEmpty())
        ui::setPresetText(TxtSSBD, QStringLiteral("0"));
}

void FrmInput::TxtKTRQ_Validate(bool &)
{
    TxtYYYYMMDD->setText(QString::number(mdl::DateToYmd(TxtKTRQ->text())));
}

void FrmInput::CboWTRf_Validate(bool &cancel)
{
    ClearOtherSearchBoxes(searchBoxes(), {CboWTRf});
    // The search reads the number kept with the entry: only an entry the user
    // picked names a client; a typed name, even a listed one, does not.
    if (CboWTRf->currentText().isEmpty() || PickedEntry(CboWTRf) >= 0)
        return;
    cancel = true;
    ui::msgBox(kPickClient, ui::Buttons::Ok);
}

void FrmInput::TxtDateB_Validate(bool &cancel)
{
    ClearOtherSearchBoxes(searchBoxes(), {TxtDateB, TxtDateE});
    if (CheckDateBox(TxtDateB, DateGuard::None, DateHint1985()))
        cancel = true;
}

void FrmInput::TxtDateE_Validate(bool &cancel)
{
    ClearOtherSearchBoxes(searchBoxes(), {TxtDateB, TxtDateE, CboAJLXf});
    if (CheckDateBox(TxtDateE, DateGuard::None, DateHint1985()))
        cancel = true;
}
