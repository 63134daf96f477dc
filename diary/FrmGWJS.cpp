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
#include "platform/Dialogs.h"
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
    c.table = kTable;
    // The list reads the table by its key: a save puts its one row in place.
    c.listInKeyOrder = true;
    c.longLists = true;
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
}

// ---------------------------------------------------------------- controls

void FrmGWJS::buildInputs()
{
    const QString keyTag = QStringLiteral("0"), flagTag = QStringLiteral("2");
    // Left the item itself (the time beside the date), in the middle its state
    // and money, at the right the details. The key box shows the item but is
    // neither locked nor emptied with the others; ChkGWDW shows the client's flag.
    BuildBoxes(RecordBoxes(), 4, {3, 1, 2, 4}, {
        // member, name, kind, caption, field, {row, column, rowSpan, columnSpan}, tab, tip, tag, check
        {&TxtGuestID, QStringLiteral("TxtGuestID"), BoxKind::Line, {}, 0},
        {&TxtID, QStringLiteral("TxtID"), BoxKind::Line, {}, 2, {}, 0, {}, keyTag},
        {&TxtYYYYMMDD, QStringLiteral("TxtYYYYMMDD"), BoxKind::Line, {}, 9},
        {&CboGWBT, QStringLiteral("CboGWBT"), BoxKind::Combo, QStringLiteral("事务标题"), 3, {0, 0, 1, 2}, 1,
         QStringLiteral("必填项目")},
        {&CboDSR, QStringLiteral("CboDSR"), BoxKind::Combo, QStringLiteral("当事人"), 1, {1, 0, 1, 2}, 2,
         QStringLiteral("选择"), {}, [this](bool &c) { CboDSR_Validate(c); }, true},
        {&TxtDate, QStringLiteral("TxtDate"), BoxKind::Date, QStringLiteral("办事日期"), 4, {2, 0}, 3, {}, {},
         [this](bool &c) { TxtDate_Validate(c); }},
        {&txtTime, QStringLiteral("txtTime"), BoxKind::Time, QStringLiteral("时间"), 5, {2, 1}, 4, {}, {},
         [this](bool &c) { txtTime_Validate(c); }},
        {&CboAddress, QStringLiteral("CboAddress"), BoxKind::Combo, QStringLiteral("地点"), 6, {3, 0, 1, 2}, 5},
        {&CboSFYT, QStringLiteral("CboSFYT"), BoxKind::Combo, QStringLiteral("收费用途"), 14, {4, 0, 1, 2}, 6, {}, {}, {},
         false, {}, {}, {QStringLiteral("顾问费"), QStringLiteral("咨询费"), QStringLiteral("差旅费 ")}},
        {&ChkYWC, QStringLiteral("ChkYWC"), BoxKind::Check, QStringLiteral("已完成"), 8, {0, 2}, 7},
        {&ChkGWDW, QStringLiteral("ChkGWDW"), BoxKind::Check, QStringLiteral("顾问单位"), 12, {1, 2}, 0, {}, flagTag},
        {&CboCBR, QStringLiteral("CboCBR"), BoxKind::Combo, QStringLiteral("承办人"), 13, {2, 2}, 8},
        {&TxtPay, QStringLiteral("TxtPay"), BoxKind::Money, QStringLiteral("支出"), 11, {3, 2}, 9, {}, {}, {}, false,
         [this](int &k) { AmountKeyPress(k); }},
        {&TxtIncome, QStringLiteral("TxtIncome"), BoxKind::Money, QStringLiteral("收入"), 10, {4, 2}, 10, {}, {}, {},
         false, [this](int &k) { AmountKeyPress(k); }},
        {&TxtGWJS, QStringLiteral("TxtGWJS"), BoxKind::Memo, {}, 7, {0, 3, 5}, 11, QStringLiteral("备注")},
    });
    // Nothing here changes the client's flag.
    ChkGWDW->setEnabled(false);
}

void FrmGWJS::buildSearchBoxes()
{
    const QString search = QStringLiteral("0");
    // Leaving a search box empties the others, so that one condition applies.
    FormGrid g = BuildBoxes(FindBoxes(), 3, {3, 2, 3}, {
        {&CboGWBTf, QStringLiteral("CboGWBTf"), BoxKind::Combo, QStringLiteral("公务标题"), kNoField, {0, 0}, 1, {}, search,
         [this](bool &) { ClearOtherSearchBoxes(searchBoxes(), {CboGWBTf}); }, true},
        {&CboDSRf, QStringLiteral("CboDSRf"), BoxKind::Combo, QStringLiteral("当事人"), kNoField, {0, 1, 1, 2}, 2, {}, search,
         [this](bool &) { ClearOtherSearchBoxes(searchBoxes(), {CboDSRf}); }, true},
        {&TxtDateB, QStringLiteral("TxtDateB"), BoxKind::Line, QStringLiteral("日期期限"), kNoField, {1, 0}, 3, {}, search,
         [this](bool &c) { TxtDateB_Validate(c); }, true},
        {&TxtDateE, QStringLiteral("TxtDateE"), BoxKind::Line, QStringLiteral("至"), kNoField, {1, 1}, 4, {}, search,
         [this](bool &c) { TxtDateE_Validate(c); }, true},
        {&CboAddressF, QStringLiteral("CboAddressF"), BoxKind::Combo, QStringLiteral("地点"), kNoField, {1, 2}, 5, {}, search,
         [this](bool &) { ClearOtherSearchBoxes(searchBoxes(), {CboAddressF}); }, true},
        {&ChkYWCf, QStringLiteral("ChkYWCf"), BoxKind::Check, QStringLiteral("未完成"), kNoField, {2, 0}, 6, {}, search,
         [this](bool &) { ClearOtherSearchBoxes(searchBoxes(), {ChkYWCf}); }, true},
        {&ChkGWDWf, QStringLiteral("ChkGWDWf"), BoxKind::Check, QStringLiteral("顾问单位"), kNoField, {2, 1}, 7, {}, search,
         [this](bool &) { ClearOtherSearchBoxes(searchBoxes(), {ChkGWDWf}); }, true},
    });
    g.layout()->setRowStretch(3, 1);
}

QList<QWidget *> FrmGWJS::searchBoxes() const
{
    return {CboGWBTf, CboDSRf, TxtDateB, TxtDateE, CboAddressF, ChkYWCf, ChkGWDWf};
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

    // An emptied amount box: a new item takes the column's default, an edited
    // one 0; an amount shown as it is stored goes back unchanged, to the last decimal.
    auto money = [&](const QLineEdit *box, const QString &name) {
        if (const std::optional<QVariant> amount = ChangedAmount(box, name, adding ? EmptyAmount::Keep : EmptyAmount::Zero))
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
    const SaveRefusal required{kRequired, firm::AppTitle(), CboDSR};
    // Everything is resolved and converted before the question; a failure
    // writes nothing and leaves the typed values for the user to correct.
    ColumnValues values;
    if (!CollectForSave([&] {
            if (CboGWBT->currentText().isEmpty() || CboDSR->currentText().isEmpty() || TxtDate->text().isEmpty()
                || CboCBR->currentText().isEmpty())
                throw required;
            // A name that stands for no client would store an item no list shows.
            const std::optional<qint64> clientId = LookUpClientId(CboDSR, TxtGuestID);
            if (!clientId)
                throw required;
            TxtGuestID->setText(QString::number(*clientId));
            values = collectValues(*clientId, adding);
        }))
        return;

    if (!AskSaveRecord(CboDSR->currentText())) {
        // Nothing written; an add's boxes show the item on display again.
        KeepTypedAfterDecline({});
        return;
    }
    if (!StoreRow(adding, values, QStringLiteral("该记事已不在数据库中。")))
        return;
    ForgetPick(CboDSR);
    ShowListAfterSave();
}

void FrmGWJS::DeleteRecord()
{
    // Asked by the item's title; the list then stands on its first item.
    DeleteCurrentRecord(AskDeleteRecord(CboGWBT->currentText()));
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
