#include "retainers/FrmFLGW.h"

#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/ListEntry.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "common/MoneyTotal.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "common/ResolveClientName.h"
#include "common/RetainerExpiry.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/Recordset.h"
#include "platform/TextGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

namespace {

const QString kTable = QStringLiteral("常年法律顾问");
const QString kKey = QStringLiteral("顾问ID");

// Column positions of the list; the record boxes show the columns of the same position.
enum Col {
    ColGuestID = 0,
    ColClient = 1,
    ColDue = 7,
    ColReceived = 8,
    ColDueYmd = 13,
    ColReceivedYmd = 14,
    ColSignedYmd = 15,
    ColLawyer = 17,
    ColExpiry = 18,
};

const QString kRequired = QStringLiteral("当事人/客户名称、承办人为必填项！");
const QString kRequiredTitle = QStringLiteral("Tamrivo");
const QString kDigitsTitle = QStringLiteral("Orvenda");

QString unknownLawyerMessage(const QString &name)
{
    return QStringLiteral("在本所职员信息表中没有找到：“") + name
        + QStringLiteral("”的相关信息。\n请在“内务管理”的下拉菜单中打开“本所职员名录”添加!");
}

ClientNameTexts clientTexts()
{
    ClientNameTexts t;
    t.savedIn = QStringLiteral("客户（当事人）信息表中");
    t.extraQuestionLine = QStringLiteral("请尽量在“客户信息”窗口中填写当事人的详细资料!");
    return t;
}

RecordForm::Config makeConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmFLGW");
    c.caption = QStringLiteral("Orvenda--常年法律顾问");
    c.columnWidths = {0.03,   0.22, 0.09, 0.15,   0.0001, 0.0001, 0.0001, 0.11, 0.11,  0.0001,
                      0.0001, 0.09, 0.0001, 0.11, 0.11,   0.11,   0.0001, 0.09, 0.11, RecordForm::kNoWidth};
    c.keyColumn = 4; // the contract's number: one client may hold several contracts
    c.keyField = kKey;
    c.table = kTable;
    // The list reads the table by its key: a save puts its one row in place.
    c.listInKeyOrder = true;
    // The lists of clients and staff grow long.
    c.longLists = true;
    c.hasStatusBar = true;
    c.statusModeTexts = false; // panel 4 holds the total received
    c.hasSearchFrame = true;
    c.undoRestoresBookmark = true;
    // Failures show our number and the description; a list that cannot be read says so.
    c.setNewAdoErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    c.buttonErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

std::optional<QDate> dateOf(const QLineEdit *box)
{
    return dates::parseDate(box->text());
}

} // namespace

FrmFLGW::FrmFLGW(QWidget *parent)
    : RecordForm(makeConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
}

std::optional<long> FrmFLGW::ExpiryYmd(const QDate &signedOn, int months)
{
    if (!signedOn.isValid())
        return std::nullopt;
    const QDate expiry = dates::addMonthsClamped(signedOn, months);
    if (!expiry.isValid() || expiry.year() < 1 || expiry.year() > 9999)
        return std::nullopt;
    return mdl::DateToYmd(expiry);
}

std::optional<int> FrmFLGW::WholeCount(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 5)
        return std::nullopt;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int n = t.toInt();
    if (n > retainerexpiry::kMaxDays)
        return std::nullopt;
    return n;
}

// ---------------------------------------------------------------- controls

void FrmFLGW::buildInputs()
{
    const auto date = [](QLineEdit **box) {
        return [box](bool &cancel) { cancel = CheckDateBox(*box, DateGuard::NonEmpty, DateHint2005()); };
    };
    const auto digits = [this](int &k) { DigitsOnly_KeyPress(k); };
    const QString shownOnly = QStringLiteral("2");
    // A row each: the client with its details, the term, the fee due, the fee
    // received; the lawyers at the right. The remarks stand right of the
    // client's category and take the rest of the width. The hidden keys come
    // first; the contract's number is the key of 修改 and 删除, which no add
    // empties, and the client's details only show the client row: never
    // typed, never stored.
    BuildBoxes(RecordBoxes(), 4, {3, 2, 2, 3}, {
        // member, name, kind, caption, field, {row, column, rowSpan, columnSpan}, tab, tip, tag, check
        {&TxtGuestID, QStringLiteral("TxtGuestID"), BoxKind::Line, {}, 0},
        {&TxtID, QStringLiteral("TxtID"), BoxKind::Line, {}, 4, {}, 0, {}, QString()},
        {&TxtCBRid, QStringLiteral("TxtCBRid"), BoxKind::Line, {}, 16},
        {&CboDSR, QStringLiteral("CboDSR"), BoxKind::Combo, QStringLiteral("当事人"), 1, {0, 0}, 1, QStringLiteral("必填项目"), {},
         [this](bool &c) { CboDSR_Validate(c); }, true},
        {&CboKind, QStringLiteral("CboKind"), BoxKind::Combo, QStringLiteral("类别"), 2, {0, 2}, 3,
         QStringLiteral("根据当事人、客户名称自动填写"), shownOnly},
        {&TxtZYLXR, QStringLiteral("TxtZYLXR"), BoxKind::Line, QStringLiteral("主要联系人"), 3, {0, 1}, 2,
         QStringLiteral("根据当事人/客户名称自动填写"), shownOnly},
        {&CboCBR, QStringLiteral("CboCBR"), BoxKind::Combo, QStringLiteral("承办人"), 17, {2, 2}, 9,
         QStringLiteral("直接在下拉菜单中选择顾问律师"), {}, [this](bool &c) { CboCBR_Validate(c); }},
        {&TxtQYRQ, QStringLiteral("TxtQYRQ"), BoxKind::Date, QStringLiteral("签约日期"), 5, {1, 0}, 4,
         QStringLiteral("填写日期格式(半角):2006-8-28"), {}, date(&TxtQYRQ)},
        {&CboGWQX, QStringLiteral("CboGWQX"), BoxKind::Combo, QStringLiteral("顾问期限(月)"), 6, {1, 1}, 5, {}, {}, {}, false,
         digits, {}, {QStringLiteral("12"), QStringLiteral("24")}},
        {&CboZFFS, QStringLiteral("CboZFFS"), BoxKind::Combo, QStringLiteral("支付方式"), 11, {1, 2}, 6, {}, {}, {}, false, {}, {},
         {QStringLiteral("年付"), QStringLiteral("半年"), QStringLiteral("多次"), QStringLiteral("一次")}},
        {&TxtHBLS, QStringLiteral("TxtHBLS"), BoxKind::Memo, QStringLiteral("合办律师"), 19, {3, 2}, 12,
         QStringLiteral("有多个律师时，姓名间以逗号分隔。")},
        {&TxtYSGWF, QStringLiteral("TxtYSGWF"), BoxKind::Money, QStringLiteral("应收顾问费"), 7, {2, 0}, 7, {}, {},
         [this](bool &c) { TxtYSGWF_Validate(c); }, false, digits},
        {&TxtYSRQ, QStringLiteral("TxtYSRQ"), BoxKind::Date, QStringLiteral("应收日期"), 9, {2, 1}, 8,
         QStringLiteral("输入日期(半角)：2005-8-25"), {}, date(&TxtYSRQ)},
        {&TxtSSGWF, QStringLiteral("TxtSSGWF"), BoxKind::Money, QStringLiteral("实收顾问费"), 8, {3, 0}, 10, {}, {},
         [this](bool &c) { TxtSSGWF_Validate(c); }, false, digits},
        {&TxtSSRQ, QStringLiteral("TxtSSRQ"), BoxKind::Date, QStringLiteral("实收日期"), 10, {3, 1}, 11, {}, {}, date(&TxtSSRQ)},
        {&TxtMemo, QStringLiteral("TxtMemo"), BoxKind::Memo, {}, 12, {0, 3, 4}, 13, QStringLiteral("备注")},
    });
    // The co-lawyers take two lines, in one row of the grid.
    TxtHBLS->setFixedHeight(TxtQYRQ->sizeHint().height() * 2);
}

void FrmFLGW::buildSearchBoxes()
{
    const QString search = QStringLiteral("2");
    const QString dateTip = QStringLiteral("输入日期(半角)：2005-8-25");
    // One condition at a time: leaving a name box empties the other boxes; a
    // date of a range checks itself and empties the boxes of the other
    // conditions, and an empty date box changes nothing.
    const auto name = [this](QComboBox **box) {
        return [this, box](bool &) { ClearOtherSearchBoxes(searchBoxes(), {*box}); };
    };
    const auto range = [this](QLineEdit **box, QLineEdit **first, QLineEdit **second) {
        return [this, box, first, second](bool &cancel) {
            if ((*box)->text().isEmpty())
                return;
            cancel = CheckDateBox(*box, DateGuard::NonEmpty, DateHint2005());
            ClearOtherSearchBoxes(searchBoxes(), {*first, *second});
        };
    };
    FormGrid g = BuildBoxes(FindBoxes(), 3, {3, 2, 2}, {
        {&CboDSRf, QStringLiteral("CboDSRf"), BoxKind::Combo, QStringLiteral("当事人"), kNoField, {0, 0}, 0, {}, search,
         name(&CboDSRf), true},
        {&CboCBRf, QStringLiteral("CboCBRf"), BoxKind::Combo, QStringLiteral("承办人"), kNoField, {1, 0}, 0, {}, search,
         name(&CboCBRf), true},
        {&TxtHBLSf, QStringLiteral("TxtHBLSf"), BoxKind::Line, QStringLiteral("合办律师"), kNoField, {2, 0}, 0,
         QStringLiteral("有多个律师时，姓名间以逗号分隔。"), search, [this](bool &c) { TxtHBLSf_Validate(c); }, true},
        {&TxtQ1, QStringLiteral("TxtQ1"), BoxKind::Date, QStringLiteral("签约日期"), kNoField, {0, 1}, 0, dateTip, search,
         range(&TxtQ1, &TxtQ1, &TxtQ2), true},
        {&TxtQ2, QStringLiteral("TxtQ2"), BoxKind::Date, QStringLiteral("至"), kNoField, {0, 2}, 0, dateTip, search,
         range(&TxtQ2, &TxtQ1, &TxtQ2), true},
        {&TxtY1, QStringLiteral("TxtY1"), BoxKind::Date, QStringLiteral("应收日期"), kNoField, {1, 1}, 0, dateTip, search,
         range(&TxtY1, &TxtY1, &TxtY2), true},
        {&TxtY2, QStringLiteral("TxtY2"), BoxKind::Date, QStringLiteral("至"), kNoField, {1, 2}, 0, {}, search,
         range(&TxtY2, &TxtY1, &TxtY2), true},
        {&TxtS1, QStringLiteral("TxtS1"), BoxKind::Date, QStringLiteral("实收日期"), kNoField, {2, 1}, 0, dateTip, search,
         range(&TxtS1, &TxtS1, &TxtS2), true},
        {&TxtS2, QStringLiteral("TxtS2"), BoxKind::Date, QStringLiteral("至"), kNoField, {2, 2}, 0, {}, search,
         range(&TxtS2, &TxtS1, &TxtS2), true},
    });

    // The day count has its caption on its right, which a cell of caption
    // and box cannot say: a small frame of its own, below the other boxes.
    auto *days = new QWidget(FindBoxes());
    days->setObjectName(QStringLiteral("FraDays"));
    auto *d = new QHBoxLayout(days);
    d->setContentsMargins(0, 0, 0, 0);
    CboDays = MakeCombo(days, QStringLiteral("CboDays"));
    CboDays->addItems({QStringLiteral("15"), QStringLiteral("30")});
    CboDays->setCurrentIndex(-1);
    d->addWidget(CboDays, 1);
    d->addWidget(MakeCaption(days, QStringLiteral("(天)签约到期"), CboDays), 2);
    g.add(3, 0, {QString(), days});
    boundinputs::setTag(CboDays, search);
    ui::installKeyPress(CboDays, [this](int &k) { DigitsOnly_KeyPress(k); });
}

QList<QWidget *> FrmFLGW::searchBoxes() const
{
    // The day count is never emptied by leaving another box.
    return {CboDSRf, CboCBRf, TxtQ1, TxtQ2, TxtY1, TxtY2, TxtS1, TxtS2, TxtHBLSf};
}

QList<QWidget *> FrmFLGW::recordBoxes() const
{
    return {TxtGuestID, CboDSR, CboKind, TxtZYLXR, TxtQYRQ, CboGWQX, TxtYSGWF, TxtSSGWF,
            TxtYSRQ,    TxtSSRQ, CboZFFS, TxtMemo, TxtCBRid, CboCBR, TxtHBLS};
}

// ---------------------------------------------------------------- list

db::SqlQuery FrmFLGW::BuildListSQL()
{
    return ListQuery();
}

db::SqlQuery FrmFLGW::ListQuery()
{
    // Every column named by itself, whatever name the engine would give a joined column.
    return db::SqlQuery(QStringLiteral(
        "SELECT 客户通讯录.客户名称ID AS 客户名称ID, 客户通讯录.客户名称 AS 客户名称, 客户通讯录.类别 AS 类别, "
        "客户通讯录.主要联系人 AS 主要联系人, 常年法律顾问.顾问ID AS 顾问ID, 常年法律顾问.签约日期 AS 签约日期, "
        "常年法律顾问.顾问期限 AS 顾问期限, 常年法律顾问.应收顾问费 AS 应收顾问费, "
        "常年法律顾问.实收顾问费 AS 实收顾问费, 常年法律顾问.应收日期 AS 应收日期, "
        "常年法律顾问.实收日期 AS 实收日期, 常年法律顾问.支付方式 AS 支付方式, 常年法律顾问.备注 AS 备注, "
        "常年法律顾问.应收日期ymd AS 应收日期ymd, 常年法律顾问.实收日期ymd AS 实收日期ymd, "
        "常年法律顾问.签约日期ymd AS 签约日期ymd, 常年法律顾问.承办人ID AS 承办人ID, 事务所名录.姓名 AS 姓名, "
        "常年法律顾问.到期日ymd AS 到期日ymd, 常年法律顾问.合办律师 AS 合办律师 "
        "FROM 事务所名录 INNER JOIN (客户通讯录 INNER JOIN 常年法律顾问 "
        "ON 客户通讯录.客户名称ID = 常年法律顾问.当事人ID) ON 事务所名录.职员ID = 常年法律顾问.承办人ID "));
}

void FrmFLGW::RewriteHeaders()
{
    ui::TextGrid *g = HFlexGridRoom;
    const QList<QPair<int, QString>> headers{{ColGuestID, QStringLiteral("ID")},
                                             {ColDueYmd, QStringLiteral("应收日期")},
                                             {ColReceivedYmd, QStringLiteral("实收日期")},
                                             {ColSignedYmd, QStringLiteral("签约日期")},
                                             {ColLawyer, QStringLiteral("承办人")},
                                             {ColExpiry, QStringLiteral("到期日")}};
    for (const auto &h : headers)
        if (h.first < g->Cols())
            g->setTextMatrix(0, h.first, h.second);
}

void FrmFLGW::PostProcessRows()
{
    const ui::TextGrid &g = *HFlexGridRoom;
    SetStatusPanel(2, QStringLiteral("共：") + QString::number(g.Rows() - 1) + QStringLiteral(" 条记录"));
    SetStatusPanel(3, QStringLiteral("应收费合计：") + MoneyTotal::ofColumn(g, ColDue, rsList.get()).text() + QStringLiteral(" 元"));
    SetStatusPanel(4, QStringLiteral("实收费合计：") + MoneyTotal::ofColumn(g, ColReceived, rsList.get()).text() + QStringLiteral(" 元"));
}

void FrmFLGW::FillLists()
{
    const QString clients = QStringLiteral("客户通讯录");
    const QString staff = QStringLiteral("事务所名录");
    // The entries keep the client's and the staff member's numbers.
    FillPickList({CboDSR, CboDSRf}, EntryOrderQuery(clients, QStringLiteral("客户名称ID, 客户名称"), QStringLiteral("客户名称ID")),
                 1, 0);
    FillPickList({CboKind}, FirstEntryOrderQuery(clients, QStringLiteral("类别"), QStringLiteral("客户名称ID")));
    FillPickList({CboCBR, CboCBRf}, EntryOrderQuery(staff, QStringLiteral("职员ID, 姓名"), QStringLiteral("职员ID")), 1, 0);
    AppendPickList(CboGWQX, {{QStringLiteral("6"), QVariant()}});
    // The client's details are shown, never typed.
    boundinputs::setLocked(TxtZYLXR, true);
    boundinputs::setLocked(CboKind, true);
}

// ---------------------------------------------------------------- 添加, 修改, 撤消

void FrmFLGW::AddRecord()
{
    Step([&] { PrepareInputsForAdd(); });
    Step([&] { CboDSR->setFocus(); });
    Step([&] { SetButtons(MaskEditing()); });
    Step([&] {
        ForgetPick(CboDSR);
        TxtQYRQ->setText(dates::shortDate(dates::today()));
        TxtMemo->setPlainText(QStringLiteral("备注"));
        CboGWQX->setEditText(QStringLiteral("12"));
        // The client's details wait for the client; there is no default lawyer.
        boundinputs::setBoxText(TxtZYLXR, QString());
        boundinputs::setBoxText(CboKind, QString());
    });
    strEditMode = QStringLiteral("add");
}

void FrmFLGW::ModifyRecord()
{
    ForgetPick(CboDSR);
    DefaultModify();
}

void FrmFLGW::UndoRecord()
{
    ForgetPick(CboDSR);
    DefaultUndo();
}

// ---------------------------------------------------------------- 保存

std::optional<qint64> FrmFLGW::lawyerId() const
{
    const QString name = TrimBlanks(CboCBR->currentText());
    if (name.isEmpty())
        return std::nullopt;
    // The contract's own lawyer stays while his name is shown, also when a
    // colleague has the same name or he was added after the window was loaded.
    NameRule rule;
    rule.held = HeldNumber(TxtCBRid);
    rule.text = name;
    rule.stillNamed = [&](qint64 id) { return RowCarriesName(StaffTable(), id, name); };
    return MatchBoxText(CboCBR, rule).number;
}

ColumnValues FrmFLGW::collectValues(bool editing) const
{
    using boundinputs::parseText;
    // A contract without its client or its lawyer would vanish from the list,
    // while the reminders still counted it.
    if (TrimBlanks(CboDSR->currentText()).isEmpty() || TrimBlanks(CboCBR->currentText()).isEmpty())
        throw SaveRefusal{kRequired, kRequiredTitle, CboDSR};
    const std::optional<qint64> clientId = LookUpClientId(CboDSR, TxtGuestID);
    const std::optional<qint64> staffId = lawyerId();
    if (!clientId || !staffId)
        throw SaveRefusal{kRequired, kRequiredTitle, CboDSR};

    for (QLineEdit *box : {TxtQYRQ, TxtYSRQ, TxtSSRQ})
        if (!box->text().isEmpty() && !dateOf(box))
            throw SaveRefusal{DateHint2005(), QString(), box};
    const QString termText = CboGWQX->currentText();
    std::optional<int> term;
    if (!termText.trimmed().isEmpty()) {
        term = WholeCount(termText);
        if (!term)
            throw SaveRefusal{DigitKeysHint(), kDigitsTitle, CboGWQX};
    }
    const std::optional<QDate> signedOn = TxtQYRQ->text().isEmpty() ? std::nullopt : dateOf(TxtQYRQ);
    std::optional<long> expiry;
    if (term && signedOn) {
        expiry = ExpiryYmd(*signedOn, *term);
        if (!expiry)
            throw SaveRefusal{DigitKeysHint(), kDigitsTitle, CboGWQX};
    }

    ColumnValues v;
    auto add = [&](const char *column, const QVariant &value) { v << qMakePair(QString::fromUtf8(column), value); };
    // A date with its number; an emptied date is Null on edit and left out on add.
    auto date = [&](QLineEdit *box, const char *column, const char *ymdColumn) {
        if (const auto d = box->text().isEmpty() ? std::nullopt : dateOf(box)) {
            add(column, *d);
            add(ymdColumn, qlonglong(mdl::DateToYmd(*d)));
        } else if (editing) {
            add(column, QVariant());
            add(ymdColumn, QVariant());
        }
    };
    // An empty fee is 0 on add and Null on edit; the display form "￥1,234.00" reads back as typed,
    // and a fee left as shown keeps its stored decimals.
    auto fee = [&](QLineEdit *box, const char *column) {
        if (box->text().trimmed().isEmpty())
            add(column, editing ? QVariant() : QVariant(0));
        else if (const std::optional<QVariant> amount = ChangedAmount(box, QString::fromUtf8(column)))
            add(column, *amount);
    };

    add("当事人ID", *clientId);
    date(TxtQYRQ, "签约日期", "签约日期ymd");
    if (term)
        add("顾问期限", *term);
    else if (editing)
        add("顾问期限", QVariant());
    // The expiry follows the term and the signing date; without either it is unknown.
    if (expiry)
        add("到期日ymd", qlonglong(*expiry));
    else if (editing)
        add("到期日ymd", QVariant());
    fee(TxtYSGWF, "应收顾问费");
    fee(TxtSSGWF, "实收顾问费");
    date(TxtYSRQ, "应收日期", "应收日期ymd");
    date(TxtSSRQ, "实收日期", "实收日期ymd");
    add("支付方式", WithOneBlank(CboZFFS->currentText()));
    add("承办人ID", *staffId);
    add("合办律师", WithOneBlank(TxtHBLS->toPlainText()));
    add("备注", WithOneBlank(TxtMemo->toPlainText()));
    return v;
}

void FrmFLGW::SaveRecord()
{
    const bool adding = strEditMode == QLatin1String("add");
    const bool editing = strEditMode == QLatin1String("edit");
    // Everything is converted and checked before the question; a refusal
    // leaves the window adding or editing with what was typed.
    ColumnValues values;
    if (!CollectForSave([&] { values = collectValues(editing); }))
        return;
    if (!AskSaveRecord(CboDSR->currentText(), QStringLiteral("法律顾问信息内容")) || (!adding && !editing)) {
        KeepTypedAfterDecline(adding ? recordBoxes() : QList<QWidget *>());
        return;
    }
    if (!StoreRow(adding, values, QStringLiteral("该法律顾问合同已不在数据库中。")))
        return;
    ForgetPick(CboDSR);
    ShowListAfterSave();
}

// ---------------------------------------------------------------- 删除

void FrmFLGW::DeleteRecord()
{
    // The question names the contract on display, which is the one deleted;
    // only the contract goes, its client stays.
    Step([&] { RefreshInputs(); });
    DeleteStep step;
    step.releaseListFirst = true;
    DeleteCurrentRecord(AskDeleteRecord(CboDSR->currentText()), step);
}

// ---------------------------------------------------------------- checks of the boxes

void FrmFLGW::CboDSR_Validate(bool &cancel)
{
    if (ResolveClientName(CboDSR, TxtGuestID, clientTexts())) {
        cancel = true;
        return;
    }
    showClientDetails();
}

void FrmFLGW::showClientDetails()
{
    // Only while a contract is typed; browsing shows the stored client.
    if (boundinputs::isLocked(CboDSR) || TrimBlanks(CboDSR->currentText()).isEmpty())
        return;
    bool ok = false;
    const qint64 id = TxtGuestID->text().trimmed().toLongLong(&ok);
    if (!ok)
        return;
    try {
        db::Recordset rs;
        rs.Open(db::SqlQuery(QStringLiteral("SELECT 主要联系人, 类别 FROM 客户通讯录 WHERE 客户名称ID = ?"), {id}),
                mdl::DbConn());
        if (rs.RecordCount() == 0)
            return;
        // A detail the client row lacks shows as a single blank.
        boundinputs::setBoxText(TxtZYLXR, rs.cellText(0, 0) + QLatin1Char(' '));
        boundinputs::setBoxText(CboKind, rs.cellText(0, 1) + QLatin1Char(' '));
    } catch (const std::exception &e) {
        ReportError(e, config().buttonErrors.text);
    }
}

void FrmFLGW::CboCBR_Validate(bool &)
{
    const QString text = CboCBR->currentText();
    if (TrimBlanks(text).isEmpty())
        return;
    try {
        if (const std::optional<qint64> id = lawyerId()) {
            TxtCBRid->setText(QString::number(*id));
            return;
        }
    } catch (const std::exception &e) {
        ReportError(e, config().buttonErrors.text);
        return;
    }
    // Only a staff member of the list may hold a contract; the focus moves on.
    ui::msgBox(unknownLawyerMessage(text), ui::Buttons::Ok);
    CboCBR->setEditText(QString());
}

void FrmFLGW::TxtYSGWF_Validate(bool &)
{
    // A fee due is due a month from today, unless a date is given.
    if (TxtYSRQ->text().isEmpty() && boundinputs::parseMoney(TxtYSGWF->text(), nullptr))
        TxtYSRQ->setText(dates::shortDate(dates::addMonthsClamped(dates::today(), 1)));
}

void FrmFLGW::TxtSSGWF_Validate(bool &)
{
    // A fee received was received today, unless a date is given.
    if (TxtSSRQ->text().isEmpty() && boundinputs::parseMoney(TxtSSGWF->text(), nullptr))
        TxtSSRQ->setText(dates::shortDate(dates::today()));
}

void FrmFLGW::DigitsOnly_KeyPress(int &keyAscii)
{
    DigitKeyFilter(keyAscii, DigitKeysHint(), kDigitsTitle);
}

void FrmFLGW::TxtHBLSf_Validate(bool &)
{
    ClearOtherSearchBoxes(searchBoxes(), {TxtHBLSf});
    // A co-lawyer search must not be taken over by the day count of an earlier expiry search.
    if (!TxtHBLSf->text().isEmpty())
        ClearOtherSearchBoxes({CboDays});
}

// ---------------------------------------------------------------- search

void FrmFLGW::RunSearch()
{
    // The contracts expired or expiring within the given days, as the reminders count them.
    auto daysRefused = std::make_shared<bool>(false);
    SearchCondition expiring;
    expiring.filled = [this] { return boundinputs::isFilled(CboDays); };
    expiring.fragment = [this, daysRefused] {
        const std::optional<int> days = WholeCount(CboDays->currentText());
        *daysRefused = !days;
        if (!days) {
            ui::msgBox(DigitKeysHint(), ui::Buttons::Ok, kDigitsTitle);
            return db::SqlQuery();
        }
        db::SqlQuery q = retainerexpiry::DueCondition(dates::today(), *days);
        q.sql.prepend(QStringLiteral(" where "));
        return q;
    };
    expiring.refused = [daysRefused] { return *daysRefused; };

    const OneConditionQuery q = BuildOneConditionQuery(
        strListSQL, {
                        ClientNameCondition(CboDSRf, QStringLiteral("常年法律顾问.当事人ID"), QStringLiteral("常年法律顾问.顾问ID")),
                        KeySetLikeCondition(CboCBRf, QStringLiteral("常年法律顾问.承办人ID"), QStringLiteral("事务所名录"),
                                            QStringLiteral("职员ID"), QStringLiteral("姓名"), QStringLiteral("常年法律顾问.顾问ID")),
                        DateRangeCondition(TxtQ1, TxtQ2, QStringLiteral("常年法律顾问.签约日期ymd")),
                        DateRangeCondition(TxtY1, TxtY2, QStringLiteral("常年法律顾问.应收日期ymd")),
                        DateRangeCondition(TxtS1, TxtS2, QStringLiteral("常年法律顾问.实收日期ymd")),
                        expiring,
                        LikeCondition(TxtHBLSf, QStringLiteral("常年法律顾问.合办律师")),
                    });
    if (q.refused)
        return; // its message has been shown
    // An empty result is shown as it is: no message, only 添加 and 退出.
    if (!ShowSearchResult(q.query, {false, true}))
        return;
    QString shown = QStringLiteral("查找: ");
    for (QWidget *box : QList<QWidget *>{CboDSRf, CboCBRf, TxtQ1, TxtQ2, TxtY1, TxtY2, TxtS1, TxtS2})
        shown += boundinputs::boxText(box);
    SetStatusPanel(2, shown + StatusPanelText(2));
}
