#include "cases/FrmInput.h"

#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/ListEntry.h"
#include "common/ListOrder.h"
#include "common/MoneyTotal.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "common/RowWrite.h"
#include "common/ResolveClientName.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/TextFiles.h"
#include "platform/TextGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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
    c.table = QStringLiteral("受理案件");
    // The list reads the table by its key: a save puts its one row in place.
    c.listInKeyOrder = true;
    c.longLists = true; // the lists of names and courts grow long
    c.hasStatusBar = true;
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
    const auto caption = [](const char *key) { return QStringLiteral("Lbl") + QLatin1String(key); };
    // Three columns read top to bottom: the parties and the court; money and
    // dates; numbers and people, ended by the case number. The remarks frame
    // takes the rest of the width. Every box shows the list's column of its
    // field's position; the checks run while browsing too.
    FormGrid g = BuildBoxes(f, 4, kColumnWidths, {
        // member, name, kind, caption, field, {row, column}, tab, tip, tag, check, while locked, key filter, caption name
        {&TxtGuestID, QStringLiteral("TxtGuestID"), BoxKind::Line, {}, 0},
        {&TxtCaseID, QStringLiteral("TxtCaseID"), BoxKind::Line, {}, 2},
        {&TxtYYYYMMDD, QStringLiteral("TxtYYYYMMDD"), BoxKind::Line, {}, 24},
        {&CboWTR, QStringLiteral("CboWTR"), BoxKind::Combo, QStringLiteral("委托人"), 1, {0, 0}, 0,
         QStringLiteral("选择或输入当事人名称"), {}, [this](bool &c) { CboWTR_Validate(c); }, true, {}, caption("WTR")},
        {&TxtTitle, QStringLiteral("TxtTitle"), BoxKind::Line, QStringLiteral("案件标题"), 3, {1, 0}, 0,
         QStringLiteral("必填项目"), {}, [this](bool &c) { TxtTitle_Validate(c); }, true, {}, caption("Title")},
        {&CboDSRis, QStringLiteral("CboDSRis"), BoxKind::Combo, QStringLiteral("当事人是"), 6, {2, 0}, 0, {}, {}, {}, false, {},
         caption("DSRis"),
         {QStringLiteral("原告"), QStringLiteral("被告"), QStringLiteral("第三人"), QStringLiteral("上诉人"),
          QStringLiteral("被上诉人"), QStringLiteral("申请执行人"), QStringLiteral("再审申请人"),
          QStringLiteral("再审被申请人"), QStringLiteral("非诉讼委托人")},
         QStringLiteral("原告")},
        {&CboDFDSR, QStringLiteral("CboDFDSR"), BoxKind::Combo, QStringLiteral("对方当事人"), 4, {3, 0}, 0, {}, {}, {}, false,
         {}, caption("DFDSR")},
        {&TxtThird, QStringLiteral("TxtThird"), BoxKind::Line, QStringLiteral("第三人"), 5, {4, 0}, 0, {}, {}, {}, false, {},
         caption("Third")},
        {&CboSLFY, QStringLiteral("CboSLFY"), BoxKind::Combo, QStringLiteral("受理法院"), 18, {5, 0}, 0,
         QStringLiteral("选择或输入经手人姓名"), {}, {}, false, {}, caption("SLFY")},
        {&CboZSFG, QStringLiteral("CboZSFG"), BoxKind::Combo, QStringLiteral("主审法官"), 19, {6, 0}, 0, {}, {}, {}, false, {},
         caption("ZSFG")},
        {&TxtSSBD, QStringLiteral("TxtSSBD"), BoxKind::Money, QStringLiteral("诉讼标的"), 7, {0, 1}, 0, {}, {},
         [this](bool &c) { TxtSSBD_Validate(c); }, true, [this](int &k) { TxtSSBD_KeyPress(k); }, caption("SSBD"),
         {}, {}, true},
        {&TxtDLFY, QStringLiteral("TxtDLFY"), BoxKind::Money, QStringLiteral("代理费用"), 8, {1, 1}, 0, {}, {},
         [this](bool &c) { TxtDLFY_Validate(c); }, true, [this](int &k) { TxtDLFY_KeyPress(k); }, caption("DLFY"),
         {}, {}, true},
        {&TxtSKRQ, QStringLiteral("TxtSKRQ"), BoxKind::Date, QStringLiteral("收款日期"), 12, {2, 1}, 0,
         QStringLiteral("填写收款日期，表示已经收到代理费。此收费才能参加月报、年报统计。"), {},
         [this](bool &c) { TxtSKRQ_Validate(c); }, true, {}, caption("SKRQ")},
        {&TxtSARQ, QStringLiteral("TxtSARQ"), BoxKind::Date, QStringLiteral("收案日期"), 9, {3, 1}, 0, {}, {},
         [this](bool &c) { TxtSARQ_Validate(c); }, true, {}, caption("SARQ")},
        {&TxtKTRQ, QStringLiteral("TxtKTRQ"), BoxKind::Date, QStringLiteral("开庭日期"), 23, {4, 1}, 0, {}, {},
         [this](bool &c) { TxtKTRQ_Validate(c); }, true, {}, caption("KTRQ")},
        // The evidence deadline is checked only when the case is saved.
        {&TxtJZQX, QStringLiteral("TxtJZQX"), BoxKind::Date, QStringLiteral("举证期限"), 22, {5, 1}, 0, {}, {}, {}, false, {},
         caption("JZQX")},
        {&TxtJARQ, QStringLiteral("TxtJARQ"), BoxKind::Date, QStringLiteral("结案日期"), 10, {6, 1}, 0,
         QStringLiteral("输入日期(半角)：2005-8-25"), {}, [this](bool &c) { TxtJARQ_Validate(c); }, true, {}, caption("JARQ")},
        {&CboSJ, QStringLiteral("CboSJ"), BoxKind::Combo, QStringLiteral("审级"), 11, {0, 2}, 0, {}, {}, {}, false, {},
         caption("SJ"), {QStringLiteral("一审"), QStringLiteral("二审"), QStringLiteral("再审")}},
        {&CboCBR, QStringLiteral("CboCBR"), BoxKind::Combo, QStringLiteral("承办人"), 26, {1, 2}, 0,
         QStringLiteral("请直接在下拉框中选择已经在本所职员名录中存在的律师姓名"), {}, {}, false, {}, caption("CBR")},
        {&cboHBLS, QStringLiteral("cboHBLS"), BoxKind::Combo, QStringLiteral("合办律师"), 25, {2, 2}, 0, {}, {}, {}, false, {},
         caption("HBLS")},
        {&TxtAJLY, QStringLiteral("TxtAJLY"), BoxKind::Line, QStringLiteral("案件来源"), 13, {3, 2}, 0, {}, {}, {}, false, {},
         caption("AJLY")},
        {&TxtSFAH, QStringLiteral("TxtSFAH"), BoxKind::Line, QStringLiteral("司法案号"), 15, {4, 2}, 0, {}, {}, {}, false, {},
         caption("SFAH")},
        {&TxtAJBH, QStringLiteral("TxtAJBH"), BoxKind::Line, QStringLiteral("案件编号"), 14, {5, 2}, 0,
         QStringLiteral("请填写：2005001格式，以便下次自动填写累加的编号"), {}, {}, false, {}, caption("AJBH")},
    });

    // The remarks frame: case type and the two preservations beside the long
    // texts, each caption above its box.
    FraMemo = new QGroupBox(f);
    FraMemo->setObjectName(QStringLiteral("FraMemo"));
    g.add(0, 3, {QString(), FraMemo, 7});
    FormGrid memo = BuildBoxes(FraMemo, 2, {1, 3}, {
        {&CboAJLX, QStringLiteral("CboAJLX"), BoxKind::Combo, {}, 27, {1, 0}, 0, {}, {}, {}, false, {}, {},
         {QStringLiteral("民事"), QStringLiteral("刑事"), QStringLiteral("行政"), QStringLiteral("非诉讼"),
          QStringLiteral("劳动争议")}},
        {&ChkCCBQ, QStringLiteral("ChkCCBQ"), BoxKind::Check, QStringLiteral("财产保全"), 16, {2, 0}},
        {&ChkZJBQ, QStringLiteral("ChkZJBQ"), BoxKind::Check, QStringLiteral("证据保全"), 17, {3, 0}},
        {&TxtMemo, QStringLiteral("TxtMemo"), BoxKind::Memo, {}, 20, {1, 1, 4}},
        {&TxtPJJG, QStringLiteral("TxtPJJG"), BoxKind::Memo, {}, 21, {6, 1, 2}},
    });
    memo.add(0, 0, {QString(), MakeLabel(FraMemo, "LblAJLX", QStringLiteral("案件类型"))});
    memo.add(0, 1, {QString(), LblMemo = MakeLabel(FraMemo, "LblMemo", QStringLiteral("备注"))});
    memo.add(5, 1, {QString(), LblPJJG = MakeLabel(FraMemo, "LblPJJG", QStringLiteral("判决结果"))});
    memo.setRowStretch(4, 3).setRowStretch(6, 2);
    // The long texts show a scroll bar only when they need one.
    for (QPlainTextEdit *m : {TxtMemo, TxtPJJG})
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // Tab order: down each column, then the remarks frame.
    SetTabChain({CboWTR, TxtTitle, CboDSRis, CboDFDSR, TxtThird, CboSLFY, CboZSFG, TxtSSBD, TxtDLFY,
                 TxtSKRQ, TxtSARQ, TxtKTRQ, TxtJZQX, TxtJARQ, CboSJ, CboCBR, cboHBLS, TxtAJLY, TxtSFAH,
                 TxtAJBH, CboAJLX, ChkCCBQ, ChkZJBQ, TxtMemo, TxtPJJG});
}

void FrmInput::buildSearchBoxes()
{
    QWidget *f = FindBoxes();
    const QString search = QStringLiteral("2");
    const auto caption = [](const char *key) { return QStringLiteral("Lbl") + QLatin1String(key); };
    // Leaving a search box empties the others, so that one condition applies.
    const auto others = [this](auto *member) {
        return [this, member](bool &) { ClearOtherSearchBoxes(searchBoxes(), {*member}); };
    };
    FormGrid g = BuildBoxes(f, 3, {1, 1, 1}, {
        {&TxtAJBTF, QStringLiteral("TxtAJBTF"), BoxKind::Line, QStringLiteral("案件标题"), kNoField, {0, 0}, 0, {}, search,
         others(&TxtAJBTF), true, {}, caption("AJBTF")},
        {&CboWTRf, QStringLiteral("CboWTRf"), BoxKind::Combo, QStringLiteral("委托人"), kNoField, {0, 1}, 0, {}, search,
         [this](bool &c) { CboWTRf_Validate(c); }, true, {}, caption("WTRf")},
        {&CboAJLXf, QStringLiteral("CboAJLXf"), BoxKind::Combo, QStringLiteral("案件类型"), kNoField, {0, 2}, 0, {}, search,
         others(&CboAJLXf), true, {}, caption("AJLXf"),
         {QStringLiteral("民事"), QStringLiteral("刑事"), QStringLiteral("行政"), QStringLiteral("非诉讼")}},
        {&TxtSSBDf, QStringLiteral("TxtSSBDf"), BoxKind::Line, QStringLiteral("诉讼标的(大于)"), kNoField, {1, 0}, 0, {},
         search, others(&TxtSSBDf), true, [this](int &k) { TxtSSBDf_KeyPress(k); }, caption("SSBDf")},
        {&TxtDLFYf, QStringLiteral("TxtDLFYf"), BoxKind::Line, QStringLiteral("代理费用(大于)"), kNoField, {1, 1}, 0, {},
         search, others(&TxtDLFYf), true, [this](int &k) { TxtDLFYf_KeyPress(k); }, caption("DLFYf")},
        {&CboCBRf, QStringLiteral("CboCBRf"), BoxKind::Combo, QStringLiteral("承办人"), kNoField, {1, 2}, 0, {}, search,
         others(&CboCBRf), true, {}, caption("CBRf")},
        {&CboSLFYf, QStringLiteral("CboSLFYf"), BoxKind::Combo, QStringLiteral("受理法院"), kNoField, {2, 0}, 0, {}, search,
         others(&CboSLFYf), true, {}, caption("SLFYf")},
        {&CboHBLSf, QStringLiteral("CboHBLSf"), BoxKind::Combo, QStringLiteral("合办律师"), kNoField, {2, 1}, 0, {}, search,
         others(&CboHBLSf), true, {}, caption("HBLSf")},
    });
    g.layout()->setHorizontalSpacing(ui::twipsToPixelsX(120));
    g.layout()->setVerticalSpacing(ui::twipsToPixelsY(150));

    // The period: two dates in one cell.
    auto *period = new QWidget(f);
    period->setObjectName(QStringLiteral("FraPeriod"));
    const QString any = QStringLiteral("0");
    FormGrid inPeriod = BuildBoxes(period, 2, {1, 1}, {
        {&TxtDateB, QStringLiteral("TxtDateB"), BoxKind::Line, {}, kNoField, {0, 0}, 0, {}, any,
         [this](bool &c) { TxtDateB_Validate(c); }, true},
        {&TxtDateE, QStringLiteral("TxtDateE"), BoxKind::Line, QStringLiteral("至"), kNoField, {0, 1}, 0, {}, any,
         [this](bool &c) { TxtDateE_Validate(c); }, true, {}, caption("DateE")},
    });
    // The pair fills its cell and stands level with the boxes beside it.
    inPeriod.setRowStretch(0, 1).layout()->setContentsMargins(0, 0, 0, 0);
    // A period box must show a whole date even on a narrow screen.
    for (QLineEdit *box : {TxtDateB, TxtDateE})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + ui::twipsToPixelsX(200));
    g.add(2, 2, {QStringLiteral("开庭期间"), period, 1, 1, caption("DateB")});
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

qint64 FrmInput::checkedClient()
{
    // A blank client names nobody: the case would have no client and vanish from the list.
    const SaveRefusal required{kRequired, firm::AppTitle(), TxtTitle};
    if (TxtTitle->text().isEmpty() || CboWTR->currentText().trimmed().isEmpty())
        throw required;
    const QList<QPair<QLineEdit *, QString>> dateBoxes{{TxtKTRQ, QStringLiteral("开庭日期")},
                                                       {TxtJZQX, QStringLiteral("举证日期")},
                                                       {TxtSARQ, QStringLiteral("收案日期")},
                                                       {TxtJARQ, QStringLiteral("结案日期")},
                                                       {TxtSKRQ, QStringLiteral("收款日期")}};
    for (const auto &d : dateBoxes) {
        const QString text = d.first->text();
        if (!text.isEmpty() && !dates::parseDate(text))
            throw SaveRefusal{dateMessage(d.second)};
    }
    // The client the box names; a name no client has stops the save like a missing one.
    const std::optional<qint64> clientId = LookUpClientId(CboWTR, TxtGuestID);
    if (!clientId)
        throw required;
    return *clientId;
}

ColumnValues FrmInput::collectValues(qint64 clientId) const
{
    using boundinputs::parseText;
    ColumnValues v;
    auto add = [&](const char *column, const QVariant &value) { v << qMakePair(QString::fromUtf8(column), value); };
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
    qint64 clientId = 0;
    if (!CollectForSave([&] { clientId = checkedClient(); }))
        return;
    TxtGuestID->setText(QString::number(clientId));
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
    // nothing and leaves the typed values for the user to correct. Dates left
    // empty are not assigned: the stored ones stay.
    ColumnValues values;
    if (!CollectForSave([&] { values = collectValues(clientId); }))
        return;
    if (!StoreRow(adding, values, QStringLiteral("该案件已不在数据库中。")))
        return;
    // The next new case counts on from this one only once it is stored.
    if (adding && !writeCaseNumberFile(TxtAJBH->text()))
        ReportError(std::runtime_error("无法写入案件编号文件 AJBH.txt。"), ErrorText::NumberBlankDescription);
    ForgetPick(CboWTR);
    ShowListAfterSave();
}

// ---------------------------------------------------------------- 删除

void FrmInput::DeleteRecord()
{
    // Only the case's own row: its archived documents stay in their table.
    // The list lets go of its rows first, and is read again either way.
    DeleteStep step;
    step.releaseListFirst = true;
    DeleteCurrentRecord(AskDeleteRecordFullWidth(TxtTitle->text()), step);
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
    const int type = FindEntryWithin(CboAJLX, TxtTitle->text());
    if (type >= 0)
        CboAJLX->setEditText(CboAJLX->itemText(type));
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
