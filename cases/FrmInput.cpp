#include "cases/FrmInput.h"

#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/MoneyTotal.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "common/RowWrite.h"
#include "common/ResolveClientName.h"
#include "platform/Dates.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/TextFiles.h"
#include "platform/TextGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>
#include <stdexcept>

namespace {

// Relative widths of the record frame's columns: the parties (a whole case
// title), money and dates, numbers and people, and the remarks frame.
const QList<int> kColumnWidths{5, 3, 3, 5};

// A box with its caption, named "Lbl" + key.
FormCell cell(const char *key, const char *text, QWidget *box)
{
    return FormCell{QString::fromUtf8(text), box, 1, 1, QStringLiteral("Lbl") + QLatin1String(key)};
}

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
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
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
        QString s = t;
        int i = int(s.size()) - 1;
        while (i >= 0 && s.at(i) == QLatin1Char('9')) {
            s[i] = QLatin1Char('0');
            --i;
        }
        if (i < 0)
            s.prepend(QLatin1Char('1'));
        else
            s[i] = QChar(s.at(i).unicode() + 1);
        return s;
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
    c.columnWidths = {0.03,   0.19, 0.0001, 0.19,   0.12,   0.08, 0.08, 0.08,   0.08,   0.0001,
                      0.0001, 0.0001, 0.11, 0.0001, 0.08,   0.0001, 0.05, 0.05, 0.15,   0.08,
                      0.0001, 0.0001, 0.12, 0.0001, 0.11,   0.12, 0.06, 0.08};
    c.keyColumn = 2;
    c.keyField = QStringLiteral("案件ID");
    c.hasStatusBar = true;
    c.statusModeTexts = true;
    c.hasSearchFrame = true;
    c.buttonErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

} // namespace

struct FrmInput::CaseValues {
    ColumnValues columns; // in the order of assignment
};

FrmInput::FrmInput(QWidget *parent)
    : RecordForm(makeConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
    installHandlers();
    // The lists of names and courts grow long.
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setMaxVisibleItems(20);
}

// ---------------------------------------------------------------- controls

void FrmInput::buildInputs()
{
    QWidget *f = RecordBoxes();

    // Hidden keys of the record.
    TxtGuestID = MakeLine(f, "TxtGuestID");
    TxtCaseID = MakeLine(f, "TxtCaseID");
    TxtYYYYMMDD = MakeLine(f, "TxtYYYYMMDD");
    for (QLineEdit *e : {TxtGuestID, TxtCaseID, TxtYYYYMMDD})
        e->setVisible(false);

    CboWTR = MakeCombo(f, "CboWTR", QStringLiteral("选择或输入当事人名称"));
    TxtTitle = MakeLine(f, "TxtTitle", QStringLiteral("必填项目"));
    CboDSRis = MakeCombo(f, "CboDSRis");
    CboDSRis->addItems({QStringLiteral("原告"), QStringLiteral("被告"), QStringLiteral("第三人"), QStringLiteral("上诉人"),
                        QStringLiteral("被上诉人"), QStringLiteral("申请执行人"), QStringLiteral("再审申请人"),
                        QStringLiteral("再审被申请人"), QStringLiteral("非诉讼委托人")});
    CboDSRis->setEditText(QStringLiteral("原告"));
    CboDFDSR = MakeCombo(f, "CboDFDSR");
    TxtThird = MakeLine(f, "TxtThird");
    CboSLFY = MakeCombo(f, "CboSLFY", QStringLiteral("选择或输入经手人姓名"));
    CboZSFG = MakeCombo(f, "CboZSFG");

    TxtSSBD = MakeLine(f, "TxtSSBD");
    TxtDLFY = MakeLine(f, "TxtDLFY");
    TxtSKRQ = MakeLine(f, "TxtSKRQ", QStringLiteral("填写收款日期，表示已经收到代理费。此收费才能参加月报、年报统计。"));
    TxtSARQ = MakeLine(f, "TxtSARQ");
    TxtKTRQ = MakeLine(f, "TxtKTRQ");
    TxtJZQX = MakeLine(f, "TxtJZQX");
    TxtJARQ = MakeLine(f, "TxtJARQ", QStringLiteral("输入日期(半角)：2005-8-25"));

    CboSJ = MakeCombo(f, "CboSJ");
    CboSJ->addItems({QStringLiteral("一审"), QStringLiteral("二审"), QStringLiteral("再审")});
    CboSJ->setEditText(QString());
    CboCBR = MakeCombo(f, "CboCBR", QStringLiteral("请直接在下拉框中选择已经在本所职员名录中存在的律师姓名"));
    cboHBLS = MakeCombo(f, "cboHBLS");
    TxtAJLY = MakeLine(f, "TxtAJLY");
    TxtSFAH = MakeLine(f, "TxtSFAH");
    TxtAJBH = MakeLine(f, "TxtAJBH", QStringLiteral("请填写：2005001格式，以便下次自动填写累加的编号"));

    // The remarks frame: case type and the two preservations beside the long texts.
    FraMemo = new QGroupBox(f);
    FraMemo->setObjectName(QStringLiteral("FraMemo"));
    auto *lblType = MakeLabel(FraMemo, "LblAJLX", QStringLiteral("案件类型"));
    CboAJLX = MakeCombo(FraMemo, "CboAJLX");
    CboAJLX->addItems({QStringLiteral("民事"), QStringLiteral("刑事"), QStringLiteral("行政"), QStringLiteral("非诉讼"),
                       QStringLiteral("劳动争议")});
    CboAJLX->setEditText(QString());
    ChkCCBQ = MakeCheck(FraMemo, "ChkCCBQ", QStringLiteral("财产保全"));
    ChkZJBQ = MakeCheck(FraMemo, "ChkZJBQ", QStringLiteral("证据保全"));
    LblMemo = MakeLabel(FraMemo, "LblMemo", QStringLiteral("备注"));
    TxtMemo = MakeMemo(FraMemo, "TxtMemo");
    LblPJJG = MakeLabel(FraMemo, "LblPJJG", QStringLiteral("判决结果"));
    TxtPJJG = MakeMemo(FraMemo, "TxtPJJG");
    FormGrid memo(FraMemo, 2);
    memo.setWidths({1, 3});
    memo.column(0, {{QString(), lblType}, {QString(), CboAJLX}, {QString(), ChkCCBQ}, {QString(), ChkZJBQ}});
    memo.column(1, {{QString(), LblMemo}, {QString(), TxtMemo, 4}, {QString(), LblPJJG}, {QString(), TxtPJJG, 2}});
    memo.setRowStretch(4, 3).setRowStretch(6, 2);

    // Three columns read top to bottom: the parties and the court; money and
    // dates; numbers and people, ended by the case number. The remarks frame
    // takes the rest of the width.
    FormGrid g(f, 4);
    g.setWidths(kColumnWidths);
    g.column(0, {cell("WTR", "委托人", CboWTR), cell("Title", "案件标题", TxtTitle), cell("DSRis", "当事人是", CboDSRis),
                 cell("DFDSR", "对方当事人", CboDFDSR), cell("Third", "第三人", TxtThird),
                 cell("SLFY", "受理法院", CboSLFY), cell("ZSFG", "主审法官", CboZSFG)});
    g.column(1, {cell("SSBD", "诉讼标的", TxtSSBD), cell("DLFY", "代理费用", TxtDLFY), cell("SKRQ", "收款日期", TxtSKRQ),
                 cell("SARQ", "收案日期", TxtSARQ), cell("KTRQ", "开庭日期", TxtKTRQ), cell("JZQX", "举证期限", TxtJZQX),
                 cell("JARQ", "结案日期", TxtJARQ)});
    g.column(2, {cell("SJ", "审级", CboSJ), cell("CBR", "承办人", CboCBR), cell("HBLS", "合办律师", cboHBLS),
                 cell("AJLY", "案件来源", TxtAJLY), cell("SFAH", "司法案号", TxtSFAH), cell("AJBH", "案件编号", TxtAJBH)});
    g.add(0, 3, {QString(), FraMemo, 7});

    // Every input shows the list's column of the same position.
    BindInput(TxtGuestID, 0);
    BindInput(CboWTR, 1);
    BindInput(TxtCaseID, 2);
    BindInput(TxtTitle, 3);
    BindInput(CboDFDSR, 4);
    BindInput(TxtThird, 5);
    BindInput(CboDSRis, 6);
    BindInput(TxtSSBD, 7, BoundFormat::Money);
    BindInput(TxtDLFY, 8, BoundFormat::Money);
    BindInput(TxtSARQ, 9, BoundFormat::Date);
    BindInput(TxtJARQ, 10, BoundFormat::Date);
    BindInput(CboSJ, 11);
    BindInput(TxtSKRQ, 12, BoundFormat::Date);
    BindInput(TxtAJLY, 13);
    BindInput(TxtAJBH, 14);
    BindInput(TxtSFAH, 15);
    BindInput(ChkCCBQ, 16);
    BindInput(ChkZJBQ, 17);
    BindInput(CboSLFY, 18);
    BindInput(CboZSFG, 19);
    BindInput(TxtMemo, 20);
    BindInput(TxtPJJG, 21);
    BindInput(TxtJZQX, 22, BoundFormat::Date);
    BindInput(TxtKTRQ, 23, BoundFormat::Date);
    BindInput(TxtYYYYMMDD, 24);
    BindInput(cboHBLS, 25);
    BindInput(CboCBR, 26);
    BindInput(CboAJLX, 27);
    SetLockExtras({ChkCCBQ, ChkZJBQ});

    // Tab order: down each column, then the remarks frame.
    const QList<QWidget *> order{CboWTR,  TxtTitle, CboDSRis, CboDFDSR, TxtThird, CboSLFY, CboZSFG,
                                 TxtSSBD, TxtDLFY,  TxtSKRQ,  TxtSARQ,  TxtKTRQ,  TxtJZQX, TxtJARQ,
                                 CboSJ,   CboCBR,   cboHBLS,  TxtAJLY,  TxtSFAH,  TxtAJBH, CboAJLX,
                                 ChkCCBQ, ChkZJBQ,  TxtMemo,  TxtPJJG};
    SetTabChain(order);
}

void FrmInput::buildSearchBoxes()
{
    QWidget *f = FindBoxes();
    TxtAJBTF = MakeLine(f, "TxtAJBTF");
    CboWTRf = MakeCombo(f, "CboWTRf");
    CboAJLXf = MakeCombo(f, "CboAJLXf");
    CboAJLXf->addItems({QStringLiteral("民事"), QStringLiteral("刑事"), QStringLiteral("行政"), QStringLiteral("非诉讼")});
    CboAJLXf->setEditText(QString());
    TxtSSBDf = MakeLine(f, "TxtSSBDf");
    TxtDLFYf = MakeLine(f, "TxtDLFYf");
    CboCBRf = MakeCombo(f, "CboCBRf");
    CboSLFYf = MakeCombo(f, "CboSLFYf");
    CboHBLSf = MakeCombo(f, "CboHBLSf");

    // The period: two dates in one cell.
    auto *period = new QWidget(f);
    period->setObjectName(QStringLiteral("FraPeriod"));
    auto *p = new QHBoxLayout(period);
    p->setContentsMargins(0, 0, 0, 0);
    TxtDateB = MakeLine(period, "TxtDateB");
    TxtDateE = MakeLine(period, "TxtDateE");
    // A period box must show a whole date even on a narrow screen.
    for (QLineEdit *box : {TxtDateB, TxtDateE})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + ui::twipsToPixelsX(200));
    p->addWidget(TxtDateB, 1);
    p->addWidget(MakeLabel(period, "LblDateE", QStringLiteral("至")));
    p->addWidget(TxtDateE, 1);

    FormGrid g(f, 3);
    g.layout()->setHorizontalSpacing(ui::twipsToPixelsX(120));
    g.layout()->setVerticalSpacing(ui::twipsToPixelsY(150));
    g.row(0, {cell("AJBTF", "案件标题", TxtAJBTF), cell("WTRf", "委托人", CboWTRf), cell("AJLXf", "案件类型", CboAJLXf)});
    g.row(1, {cell("SSBDf", "诉讼标的(大于)", TxtSSBDf), cell("DLFYf", "代理费用(大于)", TxtDLFYf),
              cell("CBRf", "承办人", CboCBRf)});
    g.row(2, {cell("SLFYf", "受理法院", CboSLFYf), cell("HBLSf", "合办律师", CboHBLSf), cell("DateB", "开庭期间", period)});

    for (QWidget *w : searchBoxes())
        boundinputs::setTag(w, QStringLiteral("2"));
    boundinputs::setTag(TxtDateB, QStringLiteral("0"));
    boundinputs::setTag(TxtDateE, QStringLiteral("0"));
}

QList<QWidget *> FrmInput::searchBoxes() const
{
    return {TxtAJBTF, CboWTRf, TxtSSBDf, TxtDLFYf, CboSLFYf, CboHBLSf, CboCBRf, TxtDateB, TxtDateE, CboAJLXf};
}

void FrmInput::installHandlers()
{
    ui::installValidate(CboWTR, [this](bool &c) { CboWTR_Validate(c); });
    ui::installValidate(TxtTitle, [this](bool &c) { TxtTitle_Validate(c); });
    ui::installValidate(TxtDLFY, [this](bool &c) { TxtDLFY_Validate(c); });
    ui::installValidate(TxtSSBD, [this](bool &c) { TxtSSBD_Validate(c); });
    ui::installValidate(TxtKTRQ, [this](bool &c) { TxtKTRQ_Validate(c); });
    ui::installValidate(TxtSARQ, [this](bool &c) { TxtSARQ_Validate(c); });
    ui::installValidate(TxtJARQ, [this](bool &c) { TxtJARQ_Validate(c); });
    ui::installValidate(TxtSKRQ, [this](bool &c) { TxtSKRQ_Validate(c); });
    ui::installKeyPress(TxtDLFY, [this](int &k) { TxtDLFY_KeyPress(k); });
    ui::installKeyPress(TxtSSBD, [this](int &k) { TxtSSBD_KeyPress(k); });
    ui::installKeyPress(TxtSSBDf, [this](int &k) { TxtSSBDf_KeyPress(k); });
    ui::installKeyPress(TxtDLFYf, [this](int &k) { TxtDLFYf_KeyPress(k); });

    // Leaving a search box empties the others, so that one condition applies.
    for (QWidget *box : QList<QWidget *>{TxtAJBTF, TxtSSBDf, TxtDLFYf, CboSLFYf, CboHBLSf, CboCBRf, CboAJLXf})
        ui::installValidate(box, [this, box](bool &) { ClearOtherSearchBoxes(searchBoxes(), {box}); });
    ui::installValidate(CboWTRf, [this](bool &c) { CboWTRf_Validate(c); });
    ui::installValidate(TxtDateB, [this](bool &c) { TxtDateB_Validate(c); });
    ui::installValidate(TxtDateE, [this](bool &c) { TxtDateE_Validate(c); });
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

void FrmInput::RewriteHeaders()
{
    HFlexGridRoom->setTextMatrix(0, 0, QStringLiteral("ID"));
    HFlexGridRoom->setTextMatrix(0, 24, QStringLiteral("开庭日期"));
}

void FrmInput::PostProcessRows()
{
    ui::TextGrid *g = HFlexGridRoom;
    const int rows = g->Rows();
    if (g->Cols() >= 28) {
        // From the stored dates, not the texts the grid shows.
        for (int c : {12, 22, 23})
            g->setColumnRule(c, ui::TextGrid::ColumnRule::DateNumber);
        g->setColumnRule(0, ui::TextGrid::ColumnRule::RowNumber);
        for (int c : {16, 17})
            g->setColumnRule(c, ui::TextGrid::ColumnRule::YesNo);
    }
    SetStatusPanel(2, QStringLiteral("共：") + QString::number(rows - 1) + QStringLiteral(" 条记录"));
    SetStatusPanel(3, QStringLiteral("代理费合计：") + MoneyTotal::ofColumn(*g, 8, rsList.get()).text() + QStringLiteral(" 元"));
}

void FrmInput::FillLists()
{
    // The client entries keep the client's number: the search asks by it.
    const QString cases = QStringLiteral("受理案件"), caseKey = QStringLiteral("案件ID");
    FillPickList({CboWTR, CboWTRf},
                 EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"), QStringLiteral("客户名称ID")),
                 1, 0);
    // The list just read holds every case in key order: the entries come from its rows.
    FillFirstEntryPickLists(rsList.get(), cases, caseKey,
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
    });
    SetStatusPanel(4, QStringLiteral("添加"));
    strEditMode = QStringLiteral("add");
}

void FrmInput::ModifyRecord()
{
    ForgetPick(CboWTR);
    DefaultModify();
    SetStatusPanel(4, QStringLiteral("修改: ") + TxtTitle->text());
}

void FrmInput::UndoRecord()
{
    ForgetPick(CboWTR);
    DefaultUndo();
}

// ---------------------------------------------------------------- 保存

bool FrmInput::checkRequired()
{
    // A blank client names nobody: the case would have no client and vanish from the list.
    if (TxtTitle->text().isEmpty() || CboWTR->currentText().trimmed().isEmpty()) {
        ui::msgBox(kRequired, ui::Buttons::Ok, firm::AppTitle());
        TxtTitle->setFocus();
        return false;
    }
    return true;
}

bool FrmInput::checkDates()
{
    const QList<QPair<QLineEdit *, QString>> boxes{{TxtKTRQ, QStringLiteral("开庭日期")},
                                                   {TxtJZQX, QStringLiteral("举证日期")},
                                                   {TxtSARQ, QStringLiteral("收案日期")},
                                                   {TxtJARQ, QStringLiteral("结案日期")},
                                                   {TxtSKRQ, QStringLiteral("收款日期")}};
    for (const auto &b : boxes) {
        const QString text = b.first->text();
        if (!text.isEmpty() && !dates::parseDate(text)) {
            ui::msgBox(dateMessage(b.second), ui::Buttons::Ok);
            return false;
        }
    }
    return true;
}

FrmInput::CaseValues FrmInput::collectValues(qint64 clientId) const
{
    using boundinputs::parseText;
    CaseValues v;
    auto add = [&](const char *column, const QVariant &value) { v.columns << qMakePair(QString::fromUtf8(column), value); };
    auto money = [&](const QLineEdit *box, const char *column) {
        // A bound box shows "￥1,234.00"; an amount left as shown keeps its stored decimals.
        if (const std::optional<QVariant> amount = ChangedAmount(box, QString::fromUtf8(column)))
            add(column, *amount);
    };
    auto date = [&](const QLineEdit *box, const char *column) {
        if (!box->text().isEmpty())
            add(column, parseText(box->text(), db::FieldType::Date, BoundFormat::Date, QString::fromUtf8(column)));
    };
    add("案由", TxtTitle->text());
    add("委托人ID", clientId);
    add("对方当事人", CboDFDSR->currentText());
    add("第三人", WithOneBlank(TxtThird->text()));
    add("当事人是", CboDSRis->currentText());
    money(TxtSSBD, "诉讼标的");
    money(TxtDLFY, "代理费用");
    date(TxtSARQ, "收案日期");
    date(TxtJARQ, "结案日期");
    if (!TxtKTRQ->text().isEmpty()) {
        date(TxtKTRQ, "开庭日期");
        add("开庭日期ymd", qlonglong(mdl::DateToYmd(TxtKTRQ->text())));
    }
    date(TxtJZQX, "举证期限");
    add("审级", WithOneBlank(CboSJ->currentText()));
    date(TxtSKRQ, "收款日期");
    add("案件来源", WithOneBlank(TxtAJLY->text()));
    add("判决结果", WithOneBlank(TxtPJJG->toPlainText()));
    add("案件编号", WithOneBlank(TxtAJBH->text()));
    add("司法案号", WithOneBlank(TxtSFAH->text()));
    add("证据保全", ChkZJBQ->isChecked() ? 1 : 0);
    add("财产保全", ChkCCBQ->isChecked() ? 1 : 0);
    add("受理法院", WithOneBlank(CboSLFY->currentText()));
    add("主审法官", WithOneBlank(CboZSFG->currentText()));
    add("备注", WithOneBlank(TxtMemo->toPlainText()));
    add("合办律师", WithOneBlank(cboHBLS->currentText()));
    add("承办人", WithOneBlank(CboCBR->currentText()));
    add("案件类型", WithOneBlank(CboAJLX->currentText()));
    return v;
}

bool FrmInput::writeCaseNumberFile(const QString &number)
{
    return textfiles::writeText(CaseNumberFilePath(), number.isEmpty() ? QString() : number + QStringLiteral("\r\n"));
}

void FrmInput::finishSave()
{
    ForgetPick(CboWTR);
    ShowListAfterSave();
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
    if (!checkRequired() || !checkDates())
        return;
    // The client the box names; a name no client has stops the save like a missing one.
    std::optional<qint64> clientId;
    try {
        clientId = LookUpClientId(CboWTR, TxtGuestID);
    } catch (const std::exception &e) {
        ReportError(e, ErrorText::NumberBlankDescription);
        return;
    }
    if (!clientId) {
        ui::msgBox(kRequired, ui::Buttons::Ok, firm::AppTitle());
        TxtTitle->setFocus();
        return;
    }
    TxtGuestID->setText(QString::number(*clientId));
    if (TxtSSBD->text().trimmed().isEmpty())
        TxtSSBD->setText(QStringLiteral("0"));
    if (TxtDLFY->text().trimmed().isEmpty())
        TxtDLFY->setText(QStringLiteral("0"));

    const bool yes = AskSaveRecord(TxtTitle->text());
    const bool adding = strEditMode == QLatin1String("add");
    const bool editing = strEditMode == QLatin1String("edit");
    if (!yes || (!adding && !editing)) {
        declineSave();
        return;
    }

    // Everything is converted before anything is written; a failure writes
    // nothing and leaves the typed values for the user to correct.
    try {
        const CaseValues values = collectValues(*clientId);
        if (adding) {
            InsertRow(QStringLiteral("受理案件"), QStringLiteral("案件ID"), values.columns);
        } else {
            const QVariant key = rsList->value(QStringLiteral("案件ID"));
            bool ok = false;
            const qint64 caseId = key.toLongLong(&ok);
            if (!ok)
                throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("没有当前记录。"));
            // Dates left empty are not assigned: the stored ones stay.
            UpdateRow(QStringLiteral("受理案件"), QStringLiteral("案件ID"), caseId, values.columns,
                      QStringLiteral("该案件已不在数据库中。"));
        }
    } catch (const std::exception &e) {
        ReportError(e, ErrorText::NumberBlankDescription);
        return;
    }
    // The next new case counts on from this one only once it is stored.
    if (adding && !writeCaseNumberFile(TxtAJBH->text()))
        ReportError(std::runtime_error("无法写入案件编号文件 AJBH.txt。"), ErrorText::NumberBlankDescription);
    finishSave();
}

// ---------------------------------------------------------------- 删除

void FrmInput::DeleteRecord()
{
    if (!AskDeleteRecordFullWidth(TxtTitle->text())) {
        Step([&] { SetButtonsState(); });
        return;
    }
    const QString idText = TxtCaseID->text();
    Step([&] { ReleaseList(); });
    Step([&] {
        bool ok = false;
        const qint64 id = idText.trimmed().toLongLong(&ok);
        if (!ok)
            throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("没有当前记录。"));
        // Only the case's own row: its archived documents stay in their table.
        mdl::DbConn().execute(db::SqlQuery(QStringLiteral("DELETE FROM 受理案件 WHERE 案件ID = ?"), {id}));
    });
    Step([&] { RefillList(); });
    Step([&] { SetButtonsState(); });
}

// ---------------------------------------------------------------- search

void FrmInput::PresetSearch()
{
    const QDate today = dates::today();
    TxtDateB->setText(dates::shortDate(today));
    TxtDateE->setText(dates::shortDate(dates::addMonthsClamped(today, 1)));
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
    const OneConditionQuery q = BuildOneConditionQuery(strListSQL, conditions);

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
    const QString title = TxtTitle->text();
    for (int i = 0; i < CboAJLX->count(); ++i) {
        const QString type = CboAJLX->itemText(i);
        if (!type.isEmpty() && title.contains(type, Qt::CaseSensitive)) {
            CboAJLX->setEditText(type);
            return;
        }
    }
}

void FrmInput::TxtDLFY_Validate(bool &)
{
    const QString text = TxtDLFY->text();
    if (text.isEmpty()) {
        TxtDLFY->setText(QStringLiteral("0"));
        return;
    }
    // A fee means it was received: the receipt date defaults to today.
    if ((dates::isNumeric(text) || boundinputs::parseMoney(text, nullptr)) && TxtSKRQ->text().isEmpty())
        TxtSKRQ->setText(dates::shortDate(dates::today()));
}

void FrmInput::TxtSSBD_Validate(bool &)
{
    if (TxtSSBD->text().isEmpty())
        TxtSSBD->setText(QStringLiteral("0"));
}

void FrmInput::TxtKTRQ_Validate(bool &)
{
    TxtYYYYMMDD->setText(QString::number(mdl::DateToYmd(TxtKTRQ->text())));
}

void FrmInput::TxtSARQ_Validate(bool &cancel)
{
    if (CheckDateBox(TxtSARQ, DateGuard::NonBlank, DateHint2005()))
        cancel = true;
}

void FrmInput::TxtJARQ_Validate(bool &cancel)
{
    if (CheckDateBox(TxtJARQ, DateGuard::NonBlank, DateHint2005()))
        cancel = true;
}

void FrmInput::TxtSKRQ_Validate(bool &cancel)
{
    if (CheckDateBox(TxtSKRQ, DateGuard::NonBlank, DateHint2005()))
        cancel = true;
}

void FrmInput::TxtJZQX_Validate(bool &)
{
    // The evidence deadline is checked only when the case is saved.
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

void FrmInput::TxtDLFY_KeyPress(int &keyAscii)
{
    DigitKeyFilter(keyAscii, feeMessage());
}

void FrmInput::TxtSSBD_KeyPress(int &keyAscii)
{
    DigitKeyFilter(keyAscii, DigitKeysHint());
}

void FrmInput::TxtSSBDf_KeyPress(int &keyAscii)
{
    DigitKeyFilter(keyAscii, DigitKeysHint());
}

void FrmInput::TxtDLFYf_KeyPress(int &keyAscii)
{
    DigitKeyFilter(keyAscii, feeSearchMessage());
}
