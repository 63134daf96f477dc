#include "retainers/FrmFLGW.h"

#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/ListEntry.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "common/ResolveClientName.h"
#include "common/RetainerExpiry.h"
#include "platform/PresetText.h"
#include "platform/Dates.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/Recordset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

namespace {

const QString kTable = QStringLiteral("常年法律顾问");
const QString kKey = QStringLiteral("顾问ID");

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
    c.columns = {
        ListColumn("客户名称ID").width(0.03).header("ID"),
        ListColumn("客户名称").width(0.22),
        ListColumn("类别").width(0.09),
        ListColumn("主要联系人").width(0.15),
        ListColumn("顾问ID").hidden().key(),
        ListColumn("签约日期").hidden(),
        ListColumn("顾问期限").hidden(),
        ListColumn("应收顾问费").width(0.11).total(3, "应收费合计："),
        ListColumn("实收顾问费").width(0.11).total(4, "实收费合计："),
        ListColumn("应收日期").hidden(),
        ListColumn("实收日期").hidden(),
        ListColumn("支付方式").width(0.09),
        ListColumn("备注").hidden(),
        ListColumn("应收日期ymd").width(0.11).header("应收日期"),
        ListColumn("实收日期ymd").width(0.11).header("实收日期"),
        ListColumn("签约日期ymd").width(0.11).header("签约日期"),
        ListColumn("承办人ID").hidden(),
        ListColumn("姓名").width(0.09).header("承办人"),
        ListColumn("到期日ymd").width(0.11).header("到期日"),
    };
    c.table = kTable;
    // The list reads the table by its key: a save puts its one row in place.
    c.listInKeyOrder = true;
    // The lists of clients and staff grow long.
    c.longLists = true;
    c.hasStatusBar = true;
    c.countPanel = 2;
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
    // A row each: the client with its details, the term, the fee due, the fee
    // received; the lawyers at the right. The remarks stand right of the
    // client's category and take the rest of the width. The hidden keys come
    // first; the contract's number is the key of 修改 and 删除, which no add
    // empties, and the client's details only show the client row: never
    // typed, never stored.
    BuildBoxes(RecordBoxes(), 4, {3, 2, 2, 3}, {
        Box(&TxtGuestID, "TxtGuestID").column("客户名称ID"),
        Box(&TxtID, "TxtID").column("顾问ID").tag(QString()),
        Box(&TxtCBRid, "TxtCBRid").column("承办人ID"),
        Box(&CboDSR, "CboDSR").caption("当事人").column("客户名称")
            .savesId("当事人ID", &TxtGuestID, [this] { return checked().client; }).at(0, 0).tip("必填项目")
            .validateAlways([this](bool &c) { CboDSR_Validate(c); }),
        Box(&TxtZYLXR, "TxtZYLXR").caption("主要联系人").column("主要联系人").shownOnly().at(0, 1)
            .tip("根据当事人/客户名称自动填写"),
        Box(&CboKind, "CboKind").caption("类别").column("类别").shownOnly().at(0, 2).tip("根据当事人、客户名称自动填写"),
        Box(&TxtQYRQ, "TxtQYRQ").date().caption("签约日期").column("签约日期")
            .saves().ymd("签约日期ymd").whenEmpty(WhenEmpty::Keep, WhenEmpty::Null).at(1, 0).tip("填写日期格式(半角):2006-8-28")
            .validate(date(&TxtQYRQ)),
        Box(&CboGWQX, "CboGWQX").caption("顾问期限(月)").column("顾问期限").at(1, 1).keyPress(digits).entries({"12", "24"}),
        Box(&CboZFFS, "CboZFFS").caption("支付方式").column("支付方式")
            .savesWithBlank().at(1, 2).entries({"年付", "半年", "多次", "一次"}),
        Box(&TxtYSGWF, "TxtYSGWF").money().caption("应收顾问费").column("应收顾问费")
            .saves().whenEmpty(WhenEmpty::Zero, WhenEmpty::Null).at(2, 0)
            .validate([this](bool &c) { TxtYSGWF_Validate(c); }).keyPress(digits),
        Box(&TxtYSRQ, "TxtYSRQ").date().caption("应收日期").column("应收日期")
            .saves().ymd("应收日期ymd").whenEmpty(WhenEmpty::Keep, WhenEmpty::Null).at(2, 1).tip("输入日期(半角)：2005-8-25")
            .validate(date(&TxtYSRQ)),
        Box(&CboCBR, "CboCBR").caption("承办人").column("姓名")
            .savesId("承办人ID", &TxtCBRid, [this] { return checked().lawyer; }).at(2, 2).tip("直接在下拉菜单中选择顾问律师")
            .validate([this](bool &c) { CboCBR_Validate(c); }),
        Box(&TxtSSGWF, "TxtSSGWF").money().caption("实收顾问费").column("实收顾问费")
            .saves().whenEmpty(WhenEmpty::Zero, WhenEmpty::Null).at(3, 0)
            .validate([this](bool &c) { TxtSSGWF_Validate(c); }).keyPress(digits),
        Box(&TxtSSRQ, "TxtSSRQ").date().caption("实收日期").column("实收日期")
            .saves().ymd("实收日期ymd").whenEmpty(WhenEmpty::Keep, WhenEmpty::Null).at(3, 1).validate(date(&TxtSSRQ)),
        Box(&TxtHBLS, "TxtHBLS").caption("合办律师").column("合办律师")
            .savesWithBlank().at(3, 2).tip("有多个律师时，姓名间以逗号分隔。"),
        Box(&TxtMemo, "TxtMemo").column("备注").savesWithBlank().at(0, 3, 4).tip("备注"),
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
        Box(&CboDSRf, "CboDSRf").caption("当事人").at(0, 0).tag(search).validateAlways(name(&CboDSRf)),
        Box(&CboCBRf, "CboCBRf").caption("承办人").at(1, 0).tag(search).validateAlways(name(&CboCBRf)),
        Box(&TxtHBLSf, "TxtHBLSf").caption("合办律师").at(2, 0).tip("有多个律师时，姓名间以逗号分隔。").tag(search)
            .validateAlways([this](bool &c) { TxtHBLSf_Validate(c); }),
        Box(&TxtQ1, "TxtQ1").date().caption("签约日期").at(0, 1).tip(dateTip).tag(search)
            .validateAlways(range(&TxtQ1, &TxtQ1, &TxtQ2)),
        Box(&TxtQ2, "TxtQ2").date().caption("至").at(0, 2).tip(dateTip).tag(search).validateAlways(range(&TxtQ2, &TxtQ1, &TxtQ2)),
        Box(&TxtY1, "TxtY1").date().caption("应收日期").at(1, 1).tip(dateTip).tag(search)
            .validateAlways(range(&TxtY1, &TxtY1, &TxtY2)),
        Box(&TxtY2, "TxtY2").date().caption("至").at(1, 2).tag(search).validateAlways(range(&TxtY2, &TxtY1, &TxtY2)),
        Box(&TxtS1, "TxtS1").date().caption("实收日期").at(2, 1).tip(dateTip).tag(search)
            .validateAlways(range(&TxtS1, &TxtS1, &TxtS2)),
        Box(&TxtS2, "TxtS2").date().caption("至").at(2, 2).tag(search).validateAlways(range(&TxtS2, &TxtS1, &TxtS2)),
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

void FrmFLGW::FillLists()
{
    const QString clients = QStringLiteral("客户通讯录");
    const QString staff = QStringLiteral("事务所名录");
    // The entries keep the client's and the staff member's numbers.
    FillPickList({CboDSR, CboDSRf}, EntryOrderQuery(clients, QStringLiteral("客户名称ID, 客户名称"), QStringLiteral("客户名称ID")),
                 QStringLiteral("客户名称"), QStringLiteral("客户名称ID"));
    FillPickList({CboKind}, FirstEntryOrderQuery(clients, QStringLiteral("类别"), QStringLiteral("客户名称ID")));
    FillPickList({CboCBR, CboCBRf}, EntryOrderQuery(staff, QStringLiteral("职员ID, 姓名"), QStringLiteral("职员ID")),
                 QStringLiteral("姓名"), QStringLiteral("职员ID"));
    AppendPickList(CboGWQX, {{QStringLiteral("6"), QVariant()}});
}

// ---------------------------------------------------------------- 添加, 修改, 撤消

void FrmFLGW::AddRecord()
{
    Step([&] { PrepareInputsForAdd(); });
    Step([&] { CboDSR->setFocus(); });
    Step([&] { SetButtons(MaskEditing()); });
    Step([&] {
        ui::setPresetText(TxtQYRQ, dates::shortDate(dates::today()));
        ui::setPresetText(TxtMemo, QStringLiteral("备注"));
        ui::setPresetText(CboGWQX, QStringLiteral("12"));
    });
    strEditMode = QStringLiteral("add");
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

FrmFLGW::CheckedSave FrmFLGW::checkBeforeSave()
{
    // A contract without its client or its lawyer would vanish from the list,
    // while the reminders still counted it.
    if (TrimBlanks(CboDSR->currentText()).isEmpty() || TrimBlanks(CboCBR->currentText()).isEmpty())
        throw SaveRefusal{kRequired, kRequiredTitle, CboDSR};
    const std::optional<qint64> lawyer = lawyerId();
    if (!lawyer)
        throw SaveRefusal{kRequired, kRequiredTitle, CboDSR};
    for (QLineEdit *box : {TxtQYRQ, TxtYSRQ, TxtSSRQ})
        if (!box->text().isEmpty() && !dateOf(box))
            throw SaveRefusal{DateHint2005(), QString(), box};
    const QString termText = CboGWQX->currentText();
    // Said as the fee boxes' refusals are, naming the box; the focus goes to it.
    const auto termRefused = [&] {
        const db::DbError mismatch(db::DbError::TypeMismatch,
                                   QStringLiteral("字段“顾问期限”的值“%1”类型不符。").arg(termText));
        return SaveRefusal{ErrorMessage(mismatch, config().buttonErrors.text), QString(), CboGWQX};
    };
    std::optional<int> term;
    if (!termText.trimmed().isEmpty()) {
        term = WholeCount(termText);
        if (!term)
            throw termRefused();
    }
    const std::optional<QDate> signedOn = TxtQYRQ->text().isEmpty() ? std::nullopt : dateOf(TxtQYRQ);
    if (term && signedOn && !ExpiryYmd(*signedOn, *term))
        throw termRefused();
    // The client last: its offer of a name no client has may add a client row,
    // which only a save that nothing else refuses should bring about.
    const qint64 client = SavedClientId(CboDSR, TxtGuestID,
                                        {clientTexts(), {kRequired, kRequiredTitle, CboDSR}, InputShowsStored(CboDSR)});
    return {client, *lawyer, term};
}

const FrmFLGW::CheckedSave &FrmFLGW::checked() const
{
    if (!m_checked)
        throw SaveRefusal{kRequired, kRequiredTitle, CboDSR};
    return *m_checked;
}

void FrmFLGW::SaveRecord()
{
    const bool adding = strEditMode == QLatin1String("add");
    SaveSteps save;
    // The client and the lawyer are looked up once, with the other checks;
    // their rows and the term's take what the check found.
    m_checked.reset();
    save.check = [this] { m_checked = checkBeforeSave(); };
    // The term and the expiry that follows it and the signing date: written
    // when either box was changed; without either the expiry is unknown.
    save.more = [this](ColumnValues &v, bool adding) {
        if (!adding && InputShowsStored(CboGWQX) && InputShowsStored(TxtQYRQ))
            return;
        const std::optional<int> term = checked().term;
        const std::optional<QDate> signedOn = TxtQYRQ->text().isEmpty() ? std::nullopt : dateOf(TxtQYRQ);
        if (term)
            v << qMakePair(QStringLiteral("顾问期限"), QVariant(*term));
        else if (!adding)
            v << qMakePair(QStringLiteral("顾问期限"), QVariant());
        if (term && signedOn)
            v << qMakePair(QStringLiteral("到期日ymd"), QVariant(qlonglong(*ExpiryYmd(*signedOn, *term))));
        else if (!adding)
            v << qMakePair(QStringLiteral("到期日ymd"), QVariant());
    };
    save.ask = [this] { return AskSaveRecord(CboDSR->currentText(), QStringLiteral("法律顾问信息内容")); };
    save.declined = [this, adding] { KeepTypedAfterDecline(adding ? BoundBoxes() : QList<QWidget *>()); };
    save.goneText = QStringLiteral("该法律顾问合同已不在数据库中。");
    SaveByRows(save);
}

// ---------------------------------------------------------------- 删除

void FrmFLGW::DeleteRecord()
{
    // The question names the contract on display, which is the one deleted;
    // only the contract goes, its client stays.
    Step([&] { RefreshInputs(); });
    DeleteStep step;
    step.readListEvenIfKept = true;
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
        boundinputs::setBoxText(TxtZYLXR, rs.text(QStringLiteral("主要联系人")) + QLatin1Char(' '));
        boundinputs::setBoxText(CboKind, rs.text(QStringLiteral("类别")) + QLatin1Char(' '));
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
        ui::setPresetText(TxtYSRQ, dates::shortDate(dates::addMonthsClamped(dates::today(), 1)));
}

void FrmFLGW::TxtSSGWF_Validate(bool &)
{
    // A fee received was received today, unless a date is given.
    if (TxtSSRQ->text().isEmpty() && boundinputs::parseMoney(TxtSSGWF->text(), nullptr))
        ui::setPresetText(TxtSSRQ, dates::shortDate(dates::today()));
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
        strListSQL(), {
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
