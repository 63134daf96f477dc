#include "diary/FrmGWJS.h"

#include "common/BoundInputs.h"
#include "common/FirmInfo.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "common/ResolveClientName.h"
#include "platform/Dates.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/TextGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

const QString kTable = QStringLiteral("公务记事");
const QString kKey = QStringLiteral("记事ID");
const QString kRequired = QStringLiteral("当事人/客户名称、承办人、日期和公务标题为必填项！");

QString timeHint()
{
    return QStringLiteral("请输入\u300018:56\u3000格式的时间");
}

RecordForm::Config makeConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmGWJS");
    c.caption = QStringLiteral("Orvenda--公务记事");
    c.columnWidths = {0.04, 0.23, 0.0001, 0.23, 0.0001, 0.08, 0.0001, 0.0001,
                      0.06, 0.11, 0.08,   0.08, 0.06,   0.0001, 0.11};
    c.keyColumn = 2;
    c.keyField = kKey;
    c.hasSearchFrame = true;
    // Undo comes back to the first item, not to where 修改 started.
    c.undoRestoresBookmark = false;
    // A list that cannot be read says so; the window stays open on an empty list.
    c.setNewAdoErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    c.buttonErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

} // namespace

FrmGWJS::FrmGWJS(QWidget *parent)
    : RecordForm(makeConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
    installHandlers();
    for (QComboBox *c : findChildren<QComboBox *>())
        c->setMaxVisibleItems(20);
}

// ---------------------------------------------------------------- controls

void FrmGWJS::buildInputs()
{
    QWidget *f = RecordBoxes();

    // Hidden keys of the item.
    TxtGuestID = MakeLine(f, QStringLiteral("TxtGuestID"));
    TxtID = MakeLine(f, QStringLiteral("TxtID"));
    TxtYYYYMMDD = MakeLine(f, QStringLiteral("TxtYYYYMMDD"));
    for (QLineEdit *e : {TxtGuestID, TxtID, TxtYYYYMMDD})
        e->setVisible(false);

    CboGWBT = MakeCombo(f, QStringLiteral("CboGWBT"), QStringLiteral("必填项目"));
    CboDSR = MakeCombo(f, QStringLiteral("CboDSR"), QStringLiteral("选择"));
    TxtDate = MakeLine(f, QStringLiteral("TxtDate"));
    txtTime = MakeLine(f, QStringLiteral("txtTime"));
    CboAddress = MakeCombo(f, QStringLiteral("CboAddress"));
    CboSFYT = MakeCombo(f, QStringLiteral("CboSFYT"));
    for (const QString &purpose : {QStringLiteral("顾问费"), QStringLiteral("咨询费"), QStringLiteral("差旅费 ")})
        CboSFYT->addItem(purpose, 0);
    CboSFYT->setCurrentIndex(-1);

    ChkYWC = MakeCheck(f, QStringLiteral("ChkYWC"), QStringLiteral("已完成"));
    // Shows the client's flag; nothing here changes it.
    ChkGWDW = MakeCheck(f, QStringLiteral("ChkGWDW"), QStringLiteral("顾问单位"));
    ChkGWDW->setEnabled(false);
    CboCBR = MakeCombo(f, QStringLiteral("CboCBR"));
    TxtPay = MakeLine(f, QStringLiteral("TxtPay"));
    TxtIncome = MakeLine(f, QStringLiteral("TxtIncome"));

    TxtGWJS = MakeMemo(f, QStringLiteral("TxtGWJS"));
    TxtGWJS->setToolTip(QStringLiteral("备注"));
    TxtGWJS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Left the item itself (the time beside the date), in the middle its state
    // and money, at the right the details.
    FormGrid g(f, 4);
    g.setWidths({3, 1, 2, 4});
    g.add(0, 0, {QStringLiteral("事务标题"), CboGWBT, 1, 2});
    g.add(1, 0, {QStringLiteral("当事人"), CboDSR, 1, 2});
    g.row(2, {{QStringLiteral("办事日期"), TxtDate}, {QStringLiteral("时间"), txtTime}});
    g.add(3, 0, {QStringLiteral("地点"), CboAddress, 1, 2});
    g.add(4, 0, {QStringLiteral("收费用途"), CboSFYT, 1, 2});
    g.column(2, {{QString(), ChkYWC},
                 {QString(), ChkGWDW},
                 {QStringLiteral("承办人"), CboCBR},
                 {QStringLiteral("支出"), TxtPay},
                 {QStringLiteral("收入"), TxtIncome}});
    g.add(0, 3, {QString(), TxtGWJS, 5});

    SetTabChain({CboGWBT, CboDSR, TxtDate, txtTime, CboAddress, CboSFYT, ChkYWC, CboCBR, TxtPay, TxtIncome, TxtGWJS});

    // The key box shows the item but is neither locked nor emptied with the others.
    boundinputs::setTag(TxtID, QStringLiteral("0"));
    boundinputs::setTag(ChkGWDW, QStringLiteral("2"));
    BindInput(TxtGuestID, 0);
    BindInput(CboDSR, 1);
    BindInput(TxtID, 2);
    BindInput(CboGWBT, 3);
    BindInput(TxtDate, 4, BoundFormat::Date);
    BindInput(txtTime, 5, BoundFormat::Time);
    BindInput(CboAddress, 6);
    BindInput(TxtGWJS, 7);
    BindInput(ChkYWC, 8);
    BindInput(TxtYYYYMMDD, 9);
    BindInput(TxtIncome, 10, BoundFormat::Money);
    BindInput(TxtPay, 11, BoundFormat::Money);
    BindInput(ChkGWDW, 12);
    BindInput(CboCBR, 13);
    BindInput(CboSFYT, 14);
    SetLockExtras({ChkYWC});
}

void FrmGWJS::buildSearchBoxes()
{
    QWidget *f = FindBoxes();
    CboGWBTf = MakeCombo(f, QStringLiteral("CboGWBTf"));
    CboDSRf = MakeCombo(f, QStringLiteral("CboDSRf"));
    TxtDateB = MakeLine(f, QStringLiteral("TxtDateB"));
    TxtDateE = MakeLine(f, QStringLiteral("TxtDateE"));
    CboAddressF = MakeCombo(f, QStringLiteral("CboAddressF"));
    ChkYWCf = MakeCheck(f, QStringLiteral("ChkYWCf"), QStringLiteral("未完成"));
    ChkGWDWf = MakeCheck(f, QStringLiteral("ChkGWDWf"), QStringLiteral("顾问单位"));
    for (QWidget *w : searchBoxes())
        boundinputs::setTag(w, QStringLiteral("0"));

    FormGrid g(f, 3);
    g.setWidths({3, 2, 3});
    g.add(0, 0, {QStringLiteral("公务标题"), CboGWBTf});
    g.add(0, 1, {QStringLiteral("当事人"), CboDSRf, 1, 2});
    g.row(1, {{QStringLiteral("日期期限"), TxtDateB}, {QStringLiteral("至"), TxtDateE}, {QStringLiteral("地点"), CboAddressF}});
    g.row(2, {{QString(), ChkYWCf}, {QString(), ChkGWDWf}});
    g.layout()->setRowStretch(3, 1);
    SetTabChain({CboGWBTf, CboDSRf, TxtDateB, TxtDateE, CboAddressF, ChkYWCf, ChkGWDWf});
}

QList<QWidget *> FrmGWJS::searchBoxes() const
{
    return {CboGWBTf, CboDSRf, TxtDateB, TxtDateE, CboAddressF, ChkYWCf, ChkGWDWf};
}

void FrmGWJS::installHandlers()
{
    ui::installValidate(CboDSR, [this](bool &c) { CboDSR_Validate(c); });
    // While the window browses, leaving the date or time box checks nothing.
    ui::installValidate(TxtDate, StandAsideWhenLocked(TxtDate, [this](bool &c) { TxtDate_Validate(c); }));
    ui::installValidate(txtTime, StandAsideWhenLocked(txtTime, [this](bool &c) { txtTime_Validate(c); }));
    for (QLineEdit *box : {TxtIncome, TxtPay})
        ui::installKeyPress(box, StandAsideWhenLocked(box, [this](int &k) { AmountKeyPress(k); }));

    // Leaving a search box empties the others, so that one condition applies.
    for (QWidget *box : QList<QWidget *>{CboDSRf, CboGWBTf, CboAddressF, ChkYWCf, ChkGWDWf})
        ui::installValidate(box, [this, box](bool &) { ClearOtherSearchBoxes(searchBoxes(), {box}); });
    ui::installValidate(TxtDateB, [this](bool &c) { TxtDateB_Validate(c); });
    ui::installValidate(TxtDateE, [this](bool &c) { TxtDateE_Validate(c); });
}

// ---------------------------------------------------------------- list

db::SqlQuery FrmGWJS::BuildListSQL()
{
    // No ORDER BY: the items come as the database gives them; the inner join
    // leaves out every item whose client row is missing.
    return db::SqlQuery(QStringLiteral("SELECT 客户通讯录.客户名称ID, 客户通讯录.客户名称, "
                                       "公务记事.记事ID, 公务记事.公务标题, "
                                       "公务记事.日期,   公务记事.时间, "
                                       "公务记事.地点,   公务记事.公务记事, "
                                       "公务记事.完成, 公务记事.日期ymd, "
                                       "公务记事.收入, 公务记事.支出, "
                                       "客户通讯录.顾问单位,公务记事.承办人, "
                                       "公务记事.收费用途 "
                                       "FROM 公务记事 INNER JOIN 客户通讯录 ON "
                                       "公务记事.当事人ID = 客户通讯录.客户名称ID "));
}

void FrmGWJS::RewriteHeaders()
{
    // A list that could not be read has no columns to name.
    if (HFlexGridRoom->Cols() < 15)
        return;
    HFlexGridRoom->setTextMatrix(0, 0, QStringLiteral("ID"));
    HFlexGridRoom->setTextMatrix(0, 9, QStringLiteral("日期"));
}

void FrmGWJS::PostProcessRows()
{
    ui::TextGrid *g = HFlexGridRoom;
    if (g->Cols() < 15)
        return;
    g->setColumnRule(0, ui::TextGrid::ColumnRule::RowNumber);
    for (int c : {8, 12})
        g->setColumnRule(c, ui::TextGrid::ColumnRule::YesNo);
}

void FrmGWJS::FillLists()
{
    // Clients keep their numbers: two clients of one name are two entries.
    const QString cases = QStringLiteral("受理案件"), caseKey = QStringLiteral("案件ID");
    FillPickList({CboDSR, CboDSRf},
                 EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"), QStringLiteral("客户名称ID")),
                 1, 0);
    // Every case's title, repeats included.
    FillPickList({CboGWBT, CboGWBTf}, EntryOrderQuery(cases, QStringLiteral("案由"), caseKey));
    // The places already noted, once each, then the court of every case.
    FillPickList({CboAddress}, FirstEntryOrderQuery(kTable, QStringLiteral("地点"), kKey));
    FillPickList({CboAddress}, EntryOrderQuery(cases, QStringLiteral("受理法院"), caseKey));
    FillPickList({CboCBR}, EntryOrderQuery(QStringLiteral("事务所名录"), QStringLiteral("姓名"), QStringLiteral("职员ID")));
}

// ---------------------------------------------------------------- 添加, 修改, 撤消

void FrmGWJS::AddRecord()
{
    ForgetPick(CboDSR);
    PrepareInputsForAdd();
    // A new item is not done, whatever the item on display was, and has no client yet.
    ChkYWC->setChecked(false);
    ChkGWDW->setChecked(false);
    CboGWBT->setFocus();
    SetButtons(MaskEditing());
    TxtDate->setText(dates::shortDate(dates::today()));
    txtTime->setText(dates::now().time().toString(QStringLiteral("HH:mm")));
    TxtIncome->setText(QStringLiteral("0"));
    TxtPay->setText(QStringLiteral("0"));
    TxtGWJS->setPlainText(QStringLiteral("公务记事明细"));
    CboCBR->setEditText(mdl::CurrentUserName());
    strEditMode = QStringLiteral("add");
}

void FrmGWJS::ModifyRecord()
{
    ForgetPick(CboDSR);
    DefaultModify();
}

void FrmGWJS::UndoRecord()
{
    ForgetPick(CboDSR);
    DefaultUndo();
}

// ---------------------------------------------------------------- 保存, 删除

qint64 FrmGWJS::currentKey() const
{
    bool ok = false;
    const qint64 key = TxtID->text().trimmed().toLongLong(&ok);
    if (!ok)
        throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("没有当前记录。"));
    return key;
}

ColumnValues FrmGWJS::collectValues(qint64 clientId, bool adding) const
{
    using boundinputs::parseText;
    ColumnValues v;
    auto add = [&](const QString &column, const QVariant &value) { v << qMakePair(column, value); };

    add(QStringLiteral("公务标题"), CboGWBT->currentText());
    add(QStringLiteral("当事人ID"), clientId);
    add(QStringLiteral("地点"), CboAddress->currentText());
    // The date and its number are written together, or neither.
    const QString date = TxtDate->text();
    if (!date.isEmpty()) {
        add(QStringLiteral("日期"), parseText(date, db::FieldType::Date, BoundFormat::Date, QStringLiteral("日期")));
        add(QStringLiteral("日期ymd"), qlonglong(mdl::DateToYmd(date)));
    }
    const QString time = txtTime->text();
    if (!time.isEmpty())
        add(QStringLiteral("时间"), parseText(time, db::FieldType::Time, BoundFormat::Time, QStringLiteral("时间")));
    else if (!adding)
        add(QStringLiteral("时间"), QVariant()); // an emptied time is no time
    add(QStringLiteral("公务记事"), WithOneBlank(TxtGWJS->toPlainText()));
    add(QStringLiteral("完成"), ChkYWC->isChecked() ? 1 : 0);

    auto money = [&](const QLineEdit *box, const QString &name) {
        const QString text = box->text();
        if (adding) {
            // A new item takes the column's default for an emptied box; a text
            // that is no amount the column holds is refused, never left out.
            if (!TrimBlanks(text).isEmpty())
                add(name, parseText(text, db::FieldType::Money, BoundFormat::Money, name));
            return;
        }
        if (text.isEmpty()) {
            add(name, 0);
            return;
        }
        // An amount shown as it is stored goes back unchanged, to the last decimal.
        if (const std::optional<QVariant> amount = ChangedAmount(box, name))
            add(name, *amount);
    };
    money(TxtIncome, QStringLiteral("收入"));
    money(TxtPay, QStringLiteral("支出"));
    add(QStringLiteral("承办人"), WithOneBlank(CboCBR->currentText()));
    add(QStringLiteral("收费用途"), WithOneBlank(CboSFYT->currentText()));
    return v;
}

void FrmGWJS::SaveRecord()
{
    const bool adding = strEditMode == QLatin1String("add");
    auto required = [&] {
        ui::msgBox(kRequired, ui::Buttons::Ok, firm::AppTitle());
        CboDSR->setFocus();
    };
    if (CboGWBT->currentText().isEmpty() || CboDSR->currentText().isEmpty() || TxtDate->text().isEmpty()
        || CboCBR->currentText().isEmpty()) {
        required();
        return;
    }
    // Everything is resolved and converted before the question; a failure
    // writes nothing and leaves the typed values for the user to correct.
    ColumnValues values;
    try {
        // A name that stands for no client would store an item no list shows.
        const std::optional<qint64> clientId = LookUpClientId(CboDSR, TxtGuestID);
        if (!clientId) {
            required();
            return;
        }
        TxtGuestID->setText(QString::number(*clientId));
        values = collectValues(*clientId, adding);
    } catch (const std::exception &e) {
        ReportError(e, ErrorText::NumberBlankDescription);
        return;
    }

    if (!AskSaveRecord(CboDSR->currentText())) {
        // Nothing written; an add's boxes show the item on display again.
        SetButtonsState();
        LockInputs(true);
        return;
    }
    if (!StoreRow(adding, kTable, kKey, [this] { return currentKey(); }, values, QStringLiteral("该记事已不在数据库中。")))
        return;
    ForgetPick(CboDSR);
    ShowListAfterSave();
}

void FrmGWJS::DeleteRecord()
{
    if (!AskDeleteRecord(CboGWBT->currentText())) {
        SetButtonsState();
        return;
    }
    mdl::DbConn().execute(db::SqlQuery(QStringLiteral("DELETE FROM 公务记事 WHERE 记事ID = ?"), {currentKey()}));
    Step([&] { ReleaseList(); });
    Step([&] { RefillList(); });
    Step([&] { SetButtonsState(); });
}

// ---------------------------------------------------------------- search

void FrmGWJS::RunSearch()
{
    const OneConditionQuery q = BuildOneConditionQuery(
        strListSQL, {ClientNameCondition(CboDSRf, QStringLiteral("公务记事.当事人ID"), QStringLiteral("公务记事.记事ID")),
                     LikeCondition(CboGWBTf, QStringLiteral("公务记事.公务标题")),
                     LikeCondition(CboAddressF, QStringLiteral("公务记事.地点")),
                     FixedCondition(ChkYWCf, QStringLiteral(" where 公务记事.完成 = 0")),
                     FixedCondition(ChkGWDWf, QStringLiteral(" where 公务记事.当事人ID IN (SELECT 客户名称ID FROM 客户通讯录 "
                                                             "WHERE 顾问单位 <> 0) ORDER BY 公务记事.记事ID")),
                     DateRangeCondition(TxtDateB, TxtDateE, QStringLiteral("公务记事.日期ymd"))});
    if (q.refused)
        return; // a date of the range is none: DateToYmd has said so
    // An empty result is shown as it is: an empty list, no message.
    ShowSearchResult(q.query, {false, true});
}

// ---------------------------------------------------------------- checks of the boxes

void FrmGWJS::CboDSR_Validate(bool &cancel)
{
    if (ResolveClientName(CboDSR, TxtGuestID, {QStringLiteral("客户（当事人）信息表中"), QString()})) {
        cancel = true;
        return;
    }
    showClientFlag();
}

void FrmGWJS::showClientFlag()
{
    // Only while an item is typed; browsing shows the listed client's flag.
    if (boundinputs::isLocked(CboDSR))
        return;
    bool adviser = false;
    bool ok = false;
    const qint64 id = TxtGuestID->text().trimmed().toLongLong(&ok);
    try {
        if (ok && !TrimBlanks(CboDSR->currentText()).isEmpty())
            adviser = mdl::DbConn()
                          .scalar(db::SqlQuery(QStringLiteral("SELECT 顾问单位 FROM 客户通讯录 WHERE 客户名称ID = ?"), {id}))
                          .toInt()
                != 0;
    } catch (const std::exception &e) {
        ReportError(e, ErrorText::NumberBlankDescription);
    }
    ChkGWDW->setChecked(adviser);
}

void FrmGWJS::TxtDate_Validate(bool &cancel)
{
    const QString text = TxtDate->text();
    if (text.isEmpty())
        return;
    if (CheckDateBox(TxtDate, DateGuard::NonEmpty, DateHint1985()))
        cancel = true;
    // A text that is no date gets DateToYmd's own message and the number 0.
    TxtYYYYMMDD->setText(QString::number(mdl::DateToYmd(text)));
}

void FrmGWJS::txtTime_Validate(bool &cancel)
{
    // A time, a date or a date with a time.
    if (dates::parseTimeOfDay(txtTime->text()))
        return;
    ui::msgBox(timeHint(), ui::Buttons::Ok);
    cancel = true;
}

void FrmGWJS::TxtDateB_Validate(bool &cancel)
{
    if (CheckDateBox(TxtDateB, DateGuard::NonEmpty, DateHint1985()))
        cancel = true;
    ClearOtherSearchBoxes(searchBoxes(), {TxtDateB, TxtDateE});
}

void FrmGWJS::TxtDateE_Validate(bool &cancel)
{
    if (CheckDateBox(TxtDateE, DateGuard::NonEmpty, DateHint1985()))
        cancel = true;
    ClearOtherSearchBoxes(searchBoxes(), {TxtDateB, TxtDateE});
}

void FrmGWJS::AmountKeyPress(int &keyAscii)
{
    DigitKeyFilter(keyAscii, DigitKeysHint());
}
