#include "cases/FrmInput.h"

#include "common/FirmInfo.h"
#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/OneConditionSearch.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cmath>
#include <stdexcept>

namespace {

// Design geometry of the record inputs, in twips.
constexpr double kInputFrameHeight = 3450;
constexpr double kRowTop = 200;
constexpr double kRowPitch = 440;
constexpr double kBoxHeight = 345;
constexpr double kLabelWidth = 1100;
// Three columns of label and box; the case number ends the third, and the
// remarks frame takes the rest of the width from there.
constexpr double kColLeft[3] = {150, 4150, 7250};
constexpr double kColBoxWidth[3] = {2700, 1800, 1900};
constexpr double kBoxGap = 30;
// Inside the remarks frame.
constexpr double kMemoFrameTop = 60;
constexpr double kMemoFrameHeight = 3300;
constexpr double kTypeLeft = 150;
constexpr double kTypeWidth = 1800;

int px(double twips) { return ui::twipsToPixelsX(twips); }
int py(double twips) { return ui::twipsToPixelsY(twips); }

double boxLeft(int col) { return kColLeft[col] + kLabelWidth + kBoxGap; }
double rowTop(int row) { return kRowTop + row * kRowPitch; }

const QString kRequired = QStringLiteral("案件标题和委托人是必填项！");

QString amountMessage() // 诉讼标的 and its search box
{
    return QStringLiteral("请输入0\uFF0D9的数字\uFF08半角)\n输入完毕请按“保存”命令按钮");
}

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

// A number written out in full, never in exponent form.
QString plainNumber(double v)
{
    QString s = QString::number(v, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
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
    return plainNumber(v + 1);
}

// Ten-thousandths of a yuan, as the money columns keep them, written out in full.
QString plainAmount(qint64 units)
{
    const bool negative = units < 0;
    const quint64 u = negative ? quint64(-(units + 1)) + 1 : quint64(units);
    QString s = QString::number(u / 10000);
    QString frac = QStringLiteral("%1").arg(u % 10000, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        s += QLatin1Char('.') + frac;
    return negative && u != 0 ? QLatin1Char('-') + s : s;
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
    c.inputFrameHeight = kInputFrameHeight;
    return c;
}

} // namespace

struct FrmInput::CaseValues {
    QList<QPair<QString, QVariant>> columns; // in the order of assignment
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
    QWidget *f = FraTxtShow;
    // A box with its label "Lbl" + key in one of the three columns.
    auto field = [&](int col, int row, const char *key, const char *text, auto *box) {
        PlaceTwips(MakeLabel(f, QStringLiteral("Lbl") + QLatin1String(key), QString::fromUtf8(text)), kColLeft[col],
                   rowTop(row), kLabelWidth, kBoxHeight);
        PlaceTwips(box, boxLeft(col), rowTop(row), kColBoxWidth[col], kBoxHeight);
        return box;
    };

    // Hidden keys of the record.
    TxtGuestID = MakeLine(f, "TxtGuestID");
    TxtCaseID = MakeLine(f, "TxtCaseID");
    TxtYYYYMMDD = MakeLine(f, "TxtYYYYMMDD");
    for (QLineEdit *e : {TxtGuestID, TxtCaseID, TxtYYYYMMDD})
        e->setVisible(false);

    // First column: the parties and the court.
    CboWTR = field(0, 0, "WTR", "委托人", MakeCombo(f, "CboWTR", QStringLiteral("选择或输入当事人名称")));
    TxtTitle = field(0, 1, "Title", "案件标题", MakeLine(f, "TxtTitle", QStringLiteral("必填项目")));
    CboDSRis = field(0, 2, "DSRis", "当事人是", MakeCombo(f, "CboDSRis"));
    CboDSRis->addItems({QStringLiteral("原告"), QStringLiteral("被告"), QStringLiteral("第三人"), QStringLiteral("上诉人"),
                        QStringLiteral("被上诉人"), QStringLiteral("申请执行人"), QStringLiteral("再审申请人"),
                        QStringLiteral("再审被申请人"), QStringLiteral("非诉讼委托人")});
    CboDSRis->setEditText(QStringLiteral("原告"));
    CboDFDSR = field(0, 3, "DFDSR", "对方当事人", MakeCombo(f, "CboDFDSR"));
    TxtThird = field(0, 4, "Third", "第三人", MakeLine(f, "TxtThird"));
    CboSLFY = field(0, 5, "SLFY", "受理法院", MakeCombo(f, "CboSLFY", QStringLiteral("选择或输入经手人姓名")));
    CboZSFG = field(0, 6, "ZSFG", "主审法官", MakeCombo(f, "CboZSFG"));

    // Second column: money and dates.
    TxtSSBD = field(1, 0, "SSBD", "诉讼标的", MakeLine(f, "TxtSSBD"));
    TxtDLFY = field(1, 1, "DLFY", "代理费用", MakeLine(f, "TxtDLFY"));
    TxtSKRQ = field(1, 2, "SKRQ", "收款日期",
                    MakeLine(f, "TxtSKRQ", QStringLiteral("填写收款日期，表示已经收到代理费。此收费才能参加月报、年报统计。")));
    TxtSARQ = field(1, 3, "SARQ", "收案日期", MakeLine(f, "TxtSARQ"));
    TxtKTRQ = field(1, 4, "KTRQ", "开庭日期", MakeLine(f, "TxtKTRQ"));
    TxtJZQX = field(1, 5, "JZQX", "举证期限", MakeLine(f, "TxtJZQX"));
    TxtJARQ = field(1, 6, "JARQ", "结案日期", MakeLine(f, "TxtJARQ", QStringLiteral("输入日期(半角)：2005-8-25")));

    // Third column: numbers and people; the case number ends it.
    CboSJ = field(2, 0, "SJ", "审级", MakeCombo(f, "CboSJ"));
    CboSJ->addItems({QStringLiteral("一审"), QStringLiteral("二审"), QStringLiteral("再审")});
    CboSJ->setEditText(QString());
    CboCBR = field(2, 1, "CBR", "承办人",
                   MakeCombo(f, "CboCBR", QStringLiteral("请直接在下拉框中选择已经在本所职员名录中存在的律师姓名")));
    cboHBLS = field(2, 2, "HBLS", "合办律师", MakeCombo(f, "cboHBLS"));
    TxtAJLY = field(2, 3, "AJLY", "案件来源", MakeLine(f, "TxtAJLY"));
    TxtSFAH = field(2, 4, "SFAH", "司法案号", MakeLine(f, "TxtSFAH"));
    TxtAJBH = field(2, 5, "AJBH", "案件编号",
                    MakeLine(f, "TxtAJBH", QStringLiteral("请填写：2005001格式，以便下次自动填写累加的编号")));

    // The remarks frame: case type and the two preservations, then the long texts.
    FraMemo = new QGroupBox(f);
    FraMemo->setObjectName(QStringLiteral("FraMemo"));
    PlaceTwips(MakeLabel(FraMemo, "LblAJLX", QStringLiteral("案件类型")), kTypeLeft, 250, kTypeWidth, kBoxHeight);
    CboAJLX = MakeCombo(FraMemo, "CboAJLX");
    CboAJLX->addItems({QStringLiteral("民事"), QStringLiteral("刑事"), QStringLiteral("行政"), QStringLiteral("非诉讼"),
                       QStringLiteral("劳动争议")});
    CboAJLX->setEditText(QString());
    PlaceTwips(CboAJLX, kTypeLeft, 600, kTypeWidth, kBoxHeight);
    ChkCCBQ = MakeCheck(FraMemo, "ChkCCBQ", QStringLiteral("财产保全"));
    PlaceTwips(ChkCCBQ, kTypeLeft, 1150, kTypeWidth, kBoxHeight);
    ChkZJBQ = MakeCheck(FraMemo, "ChkZJBQ", QStringLiteral("证据保全"));
    PlaceTwips(ChkZJBQ, kTypeLeft, 1600, kTypeWidth, kBoxHeight);
    LblMemo = MakeLabel(FraMemo, "LblMemo", QStringLiteral("备注"));
    TxtMemo = MakeMemo(FraMemo, "TxtMemo");
    LblPJJG = MakeLabel(FraMemo, "LblPJJG", QStringLiteral("判决结果"));
    TxtPJJG = MakeMemo(FraMemo, "TxtPJJG");
    LayoutExtras();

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
    auto *g = new QGridLayout(f);
    g->setHorizontalSpacing(px(120));
    g->setVerticalSpacing(py(150));
    // A search box with its label "Lbl" + key in one of the three columns.
    auto pair = [&](int row, int col, const char *key, const char *text, auto *box) {
        AddLabelled(g, row, col * 2, MakeLabel(f, QStringLiteral("Lbl") + QLatin1String(key), QString::fromUtf8(text)),
                    box);
        return box;
    };

    TxtAJBTF = pair(0, 0, "AJBTF", "案件标题", MakeLine(f, "TxtAJBTF"));
    CboWTRf = pair(0, 1, "WTRf", "委托人", MakeCombo(f, "CboWTRf"));
    CboAJLXf = pair(0, 2, "AJLXf", "案件类型", MakeCombo(f, "CboAJLXf"));
    CboAJLXf->addItems({QStringLiteral("民事"), QStringLiteral("刑事"), QStringLiteral("行政"), QStringLiteral("非诉讼")});
    CboAJLXf->setEditText(QString());

    TxtSSBDf = pair(1, 0, "SSBDf", "诉讼标的(大于)", MakeLine(f, "TxtSSBDf"));
    TxtDLFYf = pair(1, 1, "DLFYf", "代理费用(大于)", MakeLine(f, "TxtDLFYf"));
    CboCBRf = pair(1, 2, "CBRf", "承办人", MakeCombo(f, "CboCBRf"));

    CboSLFYf = pair(2, 0, "SLFYf", "受理法院", MakeCombo(f, "CboSLFYf"));
    CboHBLSf = pair(2, 1, "HBLSf", "合办律师", MakeCombo(f, "CboHBLSf"));
    auto *period = new QWidget(f);
    period->setObjectName(QStringLiteral("FraPeriod"));
    auto *p = new QHBoxLayout(period);
    p->setContentsMargins(0, 0, 0, 0);
    TxtDateB = MakeLine(period, "TxtDateB");
    TxtDateE = MakeLine(period, "TxtDateE");
    // A period box must show a whole date even on a narrow screen.
    for (QLineEdit *box : {TxtDateB, TxtDateE})
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + px(200));
    p->addWidget(TxtDateB, 1);
    p->addWidget(MakeLabel(period, "LblDateE", QStringLiteral("至")));
    p->addWidget(TxtDateE, 1);
    pair(2, 2, "DateB", "开庭期间", period);

    for (int c : {1, 3, 5})
        g->setColumnStretch(c, 1);
    g->setRowStretch(3, 1);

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

void FrmInput::LayoutExtras()
{
    if (!FraMemo)
        return;
    // The remarks frame takes the width right of the case number.
    const double memoLeft = boxLeft(2) + kColBoxWidth[2] + 100;
    const double memoWidth = std::max(2500.0, ui::pixelsToTwipsX(FraButton->width()) - memoLeft - 20);
    FraMemo->setGeometry(px(memoLeft), py(kMemoFrameTop), px(memoWidth), py(kMemoFrameHeight));
    const double textLeft = kTypeLeft + kTypeWidth + 50;
    const double textWidth = std::max(600.0, memoWidth - textLeft - 100);
    LblMemo->setGeometry(px(textLeft), py(250), px(textWidth), py(kBoxHeight));
    TxtMemo->setGeometry(px(textLeft), py(600), px(textWidth), py(1250));
    LblPJJG->setGeometry(px(textLeft), py(1950), px(textWidth), py(kBoxHeight));
    TxtPJJG->setGeometry(px(textLeft), py(2300), px(textWidth), py(850));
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
    qint64 feeUnits = 0; // ten-thousandths of a yuan: the total is exact
    if (g->Cols() >= 28) {
        for (int r = 1; r < rows; ++r) {
            g->setTextMatrix(r, 0, QString::number(r));
            for (int c : {12, 22, 23}) {
                const QString t = g->TextMatrix(r, c);
                if (!t.isEmpty() && dates::parseDate(t))
                    g->setTextMatrix(r, c, QString::number(mdl::DateToYmd(t)));
            }
            const QString fee = g->TextMatrix(r, 8);
            bool ok = false;
            const double v = fee.toDouble(&ok);
            if (ok && std::isfinite(v))
                feeUnits += std::llround(v * 10000.0);
            for (int c : {16, 17}) {
                const QString t = g->TextMatrix(r, c);
                g->setTextMatrix(r, c, t == QLatin1String("False") || t == QLatin1String("0") ? QStringLiteral("否")
                                                                                               : QStringLiteral("是"));
            }
        }
    }
    SetStatusPanel(2, QStringLiteral("共：") + QString::number(rows - 1) + QStringLiteral(" 条记录"));
    SetStatusPanel(3, QStringLiteral("代理费合计：") + plainAmount(feeUnits) + QStringLiteral(" 元"));
}

void FrmInput::FillLists()
{
    auto fill = [](const db::SqlQuery &sql, const QList<QComboBox *> &boxes, bool withId) {
        db::Recordset rs;
        rs.Open(sql, mdl::DbConn());
        const int nameCol = withId ? 1 : 0;
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QVariant name = rs.cell(r, nameCol);
            if (!name.isValid() || name.isNull())
                continue;
            const QString text = rs.cellText(r, nameCol);
            for (QComboBox *box : boxes) {
                if (withId)
                    box->addItem(text, rs.cell(r, 0).toLongLong());
                else
                    box->addItem(text);
            }
        }
        rs.Close();
    };
    // Adding entries to an editable combo box must not change what the record shows.
    QList<QPair<QComboBox *, QString>> shown;
    for (QComboBox *box : {CboWTR, CboWTRf, CboSLFY, CboDFDSR, CboZSFG, CboCBR, CboCBRf, cboHBLS})
        shown << qMakePair(box, box->currentText());
    auto restore = [&] {
        for (const auto &s : shown)
            s.first->setEditText(s.second);
        // A search box starts with no entry selected: only a picked client counts.
        CboWTRf->setCurrentIndex(-1);
        CboCBRf->setCurrentIndex(-1);
    };
    try {
        const QString cases = QStringLiteral("受理案件"), caseKey = QStringLiteral("案件ID");
        fill(EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"),
                             QStringLiteral("客户名称ID")),
             {CboWTR, CboWTRf}, true);
        fill(FirstEntryOrderQuery(cases, QStringLiteral("受理法院"), caseKey), {CboSLFY}, false);
        fill(FirstEntryOrderQuery(cases, QStringLiteral("对方当事人"), caseKey), {CboDFDSR}, false);
        fill(FirstEntryOrderQuery(cases, QStringLiteral("主审法官"), caseKey), {CboZSFG}, false);
        fill(EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("姓名"), QStringLiteral("职员ID")),
             {CboCBR, CboCBRf}, false);
        fill(FirstEntryOrderQuery(cases, QStringLiteral("合办律师"), caseKey), {cboHBLS}, false);
    } catch (...) {
        restore();
        throw;
    }
    restore();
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
        // A bound box shows "￥1,234.00": the same amount goes back.
        return parseText(box->text(), db::FieldType::Money, BoundFormat::Money, QString::fromUtf8(column));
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
    add("诉讼标的", money(TxtSSBD, "诉讼标的"));
    add("代理费用", money(TxtDLFY, "代理费用"));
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

void FrmInput::insertCase(const CaseValues &v)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM 受理案件 WHERE 0 = 1")), mdl::DbConn());
    rs.AddNew();
    for (const auto &c : v.columns)
        rs.setValue(c.first, c.second);
    rs.Update();
    rs.Close();
}

void FrmInput::updateCase(qint64 caseId, const CaseValues &v)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM 受理案件 WHERE 案件ID = ?"), {caseId}), mdl::DbConn());
    if (rs.RecordCount() == 0)
        throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("该案件已不在数据库中。"));
    // Dates left empty are not assigned: the stored ones stay.
    for (const auto &c : v.columns)
        rs.setValue(c.first, c.second);
    rs.Update();
    rs.Close();
}

bool FrmInput::writeCaseNumberFile(const QString &number)
{
    return textfiles::writeText(CaseNumberFilePath(), number.isEmpty() ? QString() : number + QStringLiteral("\r\n"));
}

void FrmInput::finishSave()
{
    ForgetPick(CboWTR);
    Step([&] { ReleaseList(); });
    Step([&] { RefillList(); });
    Step([&] { ApplySavedBookmark(); });
    Step([&] { SetButtonsState(); });
    Step([&] { LockInputs(true); });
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

    const QString question = QStringLiteral("确定要将: ") + TxtTitle->text()
        + QStringLiteral(" 的相关信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。");
    const ui::Answer answer = ui::msgBox(question, ui::Buttons::YesNo, QString(), ui::Icon::Question);
    const bool adding = strEditMode == QLatin1String("add");
    const bool editing = strEditMode == QLatin1String("edit");
    if (answer != ui::Answer::Yes || (!adding && !editing)) {
        declineSave();
        return;
    }

    // Everything is converted before anything is written; a failure writes
    // nothing and leaves the typed values for the user to correct.
    try {
        const CaseValues values = collectValues(*clientId);
        if (adding) {
            insertCase(values);
        } else {
            const QVariant key = rsList->value(QStringLiteral("案件ID"));
            bool ok = false;
            const qint64 caseId = key.toLongLong(&ok);
            if (!ok)
                throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("没有当前记录。"));
            updateCase(caseId, values);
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
    const QString question = QStringLiteral("确定要删除：") + TxtTitle->text() + QStringLiteral(" 的相应记录吗？");
    if (ui::msgBox(question, ui::Buttons::YesNo, QString(), ui::Icon::Question) != ui::Answer::Yes) {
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
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok && std::isfinite(v) ? QVariant(v) : QVariant();
    };
    long ymdB = 0, ymdE = 0;
    SearchCondition client;
    client.filled = [this] { return boundinputs::isFilled(CboWTRf); };
    client.fragment = [this] {
        return db::SqlQuery(QStringLiteral(" where 委托人ID = ?"), {CboWTRf->itemData(PickedEntry(CboWTRf))});
    };
    SearchCondition period;
    period.filled = [this] { return boundinputs::isFilled(TxtDateB) && boundinputs::isFilled(TxtDateE); };
    period.fragment = [&] {
        ymdB = mdl::DateToYmd(TxtDateB->text());
        ymdE = ymdB ? mdl::DateToYmd(TxtDateE->text()) : 0;
        return db::SqlQuery(QStringLiteral(" where 开庭日期ymd between ? and ?"), {qlonglong(ymdB), qlonglong(ymdE)});
    };
    const std::vector<SearchCondition> conditions{
        LikeCondition(TxtAJBTF, QStringLiteral("案由")),
        client,
        BoxCondition(TxtSSBDf, QStringLiteral(" where 诉讼标的 > ?"), amount),
        BoxCondition(TxtDLFYf, QStringLiteral(" where 代理费用 > ?"), amount),
        LikeCondition(CboSLFYf, QStringLiteral("受理法院")),
        LikeCondition(CboHBLSf, QStringLiteral("合办律师")),
        LikeCondition(CboCBRf, QStringLiteral("承办人")),
        period,
        LikeCondition(CboAJLXf, QStringLiteral("案件类型")),
    };
    const OneConditionQuery q = BuildOneConditionQuery(strListSQL, conditions);

    // Conditions that cannot be asked are refused with the box's own message.
    switch (q.applied) {
    case 1:
        if (PickedEntry(CboWTRf) < 0) {
            ui::msgBox(kPickClient, ui::Buttons::Ok);
            return;
        }
        break;
    case 2:
        if (!allDigits(TxtSSBDf->text()) || !amount(TxtSSBDf->text()).isValid()) {
            ui::msgBox(amountMessage(), ui::Buttons::Ok, QStringLiteral("Orvenda"));
            return;
        }
        break;
    case 3:
        if (!allDigits(TxtDLFYf->text()) || !amount(TxtDLFYf->text()).isValid()) {
            ui::msgBox(feeSearchMessage(), ui::Buttons::Ok, QStringLiteral("Orvenda"));
            return;
        }
        break;
    case 7:
        if (ymdB == 0 || ymdE == 0)
            return; // the date's own message has been shown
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
    DigitKeyFilter(keyAscii, amountMessage());
}

void FrmInput::TxtSSBDf_KeyPress(int &keyAscii)
{
    DigitKeyFilter(keyAscii, amountMessage());
}

void FrmInput::TxtDLFYf_KeyPress(int &keyAscii)
{
    DigitKeyFilter(keyAscii, feeSearchMessage());
}
