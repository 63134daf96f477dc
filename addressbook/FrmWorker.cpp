#include "addressbook/FrmWorker.h"

#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/ListEntry.h"
#include "common/FormGrid.h"
#include "common/ListOrder.h"
#include "common/InputChecks.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "common/ResolveClientName.h"
#include "common/RowWrite.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/TextFiles.h"
#include "platform/TextGrid.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const char *const kListSql =
    "SELECT 客户联系人.联系人ID, 客户联系人.客户名称ID, 客户联系人.姓名, 客户联系人.职务, 客户联系人.电话, "
    "客户联系人.手机, 客户联系人.Email, 客户联系人.性别, 客户联系人.住址, 客户联系人.民族, 客户联系人.邮政编码, "
    "客户联系人.出生日期, 客户联系人.备注, 客户通讯录.客户名称 FROM 客户联系人 INNER JOIN 客户通讯录 "
    "ON 客户联系人.客户名称ID = 客户通讯录.客户名称ID";

RecordForm::Config workerConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmWorker");
    c.caption = QStringLiteral("Orvenda--客户联系人通讯录");
    c.columnWidths = {0.03, 0.0001, 0.12, 0.08, 0.15, 0.12, 0.11, 0.0001, 0.18, 0.0001, 0.0001, 0.0001, 0.0001, 0.19};
    c.keyColumn = 0;
    c.keyField = QStringLiteral("联系人ID");
    c.hasSearchFrame = true;
    c.undoRestoresBookmark = false;
    // Errors show their number with the description; a list query that fails
    // reaches the handler of whoever asked for the list.
    c.setNewAdoErrors = {RecordForm::OnError::PassToCaller, RecordForm::ErrorText::NumberBlankDescription};
    c.buttonErrors = {RecordForm::OnError::ShowAndResume, RecordForm::ErrorText::NumberBlankDescription};
    c.loadErrors = {RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberBlankDescription};
    return c;
}

// A save that cannot go ahead, with the message the user sees.
struct SaveRefused {
    QString message;
};

QString noClientMessage(const QString &name)
{
    return QStringLiteral("客户信息中没有：") + name
        + QStringLiteral(" 的记录。\n请先在“客户信息”窗口中添加客户信息，再添加客户的联系人信息");
}

} // namespace

struct FrmWorker::ContactValues {
    qlonglong contactId = 0;
    qlonglong clientId = 0;
    ColumnValues columns; // in the order of assignment
};

FrmWorker::FrmWorker(QWidget *parent)
    : RecordForm(workerConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
    installChecks();

    CmdButton(4)->setToolTip(QStringLiteral("击“添加”按钮，添加一条记录。"));
    CmdButton(9)->setToolTip(QString());
    CmdExit->setToolTip(QStringLiteral("关闭条件查寻窗口"));
}

QString FrmWorker::GuestFilePath()
{
    return QDir(mdl::ProgramDir()).filePath(QStringLiteral("strguest.text"));
}

void FrmWorker::buildInputs()
{
    QWidget *f = RecordBoxes();
    TxtID = MakeLine(f, QStringLiteral("TxtID"));
    TxtGuestID = MakeLine(f, QStringLiteral("TxtGuestID"));
    TxtID->setVisible(false);
    TxtGuestID->setVisible(false);

    TxtName = MakeLine(f, QStringLiteral("TxtName"));
    QFont bold = TxtName->font();
    bold.setBold(true);
    TxtName->setFont(bold);
    TxtName->setToolTip(QStringLiteral("必填项目"));
    TxtName->setText(QStringLiteral("Kestrova所"));

    CboJob = MakeCombo(f, QStringLiteral("CboJob"));
    CboJob->addItems({QStringLiteral("总经理\t"), QStringLiteral("经理"), QStringLiteral("总裁"), QStringLiteral("主任"),
                      QStringLiteral("所长"), QStringLiteral("厂长")});
    CboJob->setCurrentIndex(-1);

    TxtTel = MakeLine(f, QStringLiteral("TxtTel"));
    TxtTel->setToolTip(QStringLiteral("可以输入多个电话号码"));
    TxtMtel = MakeLine(f, QStringLiteral("TxtMtel"));
    TxtMtel->setToolTip(QStringLiteral("可以输入多个电话号码"));
    TxtEmail = MakeLine(f, QStringLiteral("TxtEmail"));

    CboSex = MakeCombo(f, QStringLiteral("CboSex"));
    CboSex->addItems({QStringLiteral("男"), QStringLiteral("女")});
    CboSex->setEditText(QStringLiteral("男"));

    TxtAddress = MakeLine(f, QStringLiteral("TxtAddress"));
    TxtNation = MakeLine(f, QStringLiteral("TxtNation"));
    TxtPostcode = MakeLine(f, QStringLiteral("TxtPostcode"));
    TxtDate = MakeLine(f, QStringLiteral("TxtDate"));

    TxtMemo = MakeMemo(f, QStringLiteral("TxtMemo"));
    TxtMemo->setToolTip(QStringLiteral("备注"));
    TxtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // Only a pick from the list names the client by the entry's number;
    // anything typed is a name.
    CboGuest = MakeCombo(f, QStringLiteral("CboGuest"));

    FormGrid g(f, 3);
    g.setWidths({3, 2, 2});
    g.row(0, {{QStringLiteral("客户名称"), CboGuest}, {QStringLiteral("姓名"), TxtName}, {QStringLiteral("性别"), CboSex}});
    g.row(1, {{QStringLiteral("住址"), TxtAddress}, {QStringLiteral("电话"), TxtTel}, {QStringLiteral("职务"), CboJob}});
    g.row(2, {{QStringLiteral("手机"), TxtMtel}, {QStringLiteral("出生日期"), TxtDate}, {QStringLiteral("民族"), TxtNation}});
    // The remarks take the room right of the e-mail box.
    TxtMemo->setFixedHeight(TxtEmail->sizeHint().height() * 2);
    g.row(3, {{QStringLiteral("邮编"), TxtPostcode}, {QStringLiteral("Email"), TxtEmail}, {QString(), TxtMemo}});

    SetTabChain({CboGuest, TxtName, TxtAddress, TxtTel, CboJob, TxtDate, CboSex, TxtNation, TxtPostcode, TxtEmail,
                 TxtMemo, TxtMtel, TxtID, TxtGuestID});

    BindInput(TxtID, 0);
    BindInput(TxtGuestID, 1);
    BindInput(TxtName, 2);
    BindInput(CboJob, 3);
    BindInput(TxtTel, 4);
    BindInput(TxtMtel, 5);
    BindInput(TxtEmail, 6);
    BindInput(CboSex, 7);
    BindInput(TxtAddress, 8);
    BindInput(TxtNation, 9);
    BindInput(TxtPostcode, 10);
    BindInput(TxtDate, 11, BoundFormat::Date);
    BindInput(TxtMemo, 12);
    BindInput(CboGuest, 13);
}

void FrmWorker::buildSearchBoxes()
{
    QWidget *f = FindBoxes();
    TxtNameF = MakeLine(f, QStringLiteral("TxtNameF"));
    TxtAddressF = MakeLine(f, QStringLiteral("TxtAddressF"));
    CboJobF = MakeCombo(f, QStringLiteral("CboJobF"));
    CboGuestF = MakeCombo(f, QStringLiteral("CboGuestF"));
    for (QWidget *w : {static_cast<QWidget *>(TxtNameF), static_cast<QWidget *>(TxtAddressF),
                       static_cast<QWidget *>(CboJobF), static_cast<QWidget *>(CboGuestF)})
        boundinputs::setTag(w, QStringLiteral("0"));

    FormGrid g(f, 2);
    g.row(0, {{QStringLiteral("姓名"), TxtNameF}, {QStringLiteral("住址"), TxtAddressF}});
    g.row(1, {{QStringLiteral("客户名称"), CboGuestF}, {QStringLiteral("职务"), CboJobF}});
}

void FrmWorker::installChecks()
{
    ui::installValidate(CboSex, [this](bool &cancel) {
        cancel = CheckTextLength(CboSex->currentText(), 4, false, QStringLiteral("性别不能超过2个汉字"));
    });
    ui::installValidate(TxtName, [this](bool &cancel) {
        cancel = CheckTextLength(TxtName->text(), 12, false, QStringLiteral("姓名不能超过6个汉字"));
    });
    ui::installValidate(TxtNation, [this](bool &cancel) {
        cancel = CheckTextLength(TxtNation->text(), 12, true, QStringLiteral("民族不能超过6个汉字"));
    });
    ui::installValidate(TxtPostcode, [this](bool &cancel) {
        cancel = CheckTextLength(TxtPostcode->text(), 7, true, QStringLiteral("邮政编码不能超过6位数(半角)"));
    });
    ui::installValidate(TxtDate,
                        [this](bool &cancel) { cancel = CheckDateBox(TxtDate, DateGuard::NonEmpty, DateHint1985()); });
    ui::installValidate(CboGuest, [this](bool &cancel) { CboGuest_Validate(cancel); });

    // Leaving a search box empties the others, so that one condition applies.
    const QList<QWidget *> search = {TxtNameF, TxtAddressF, CboGuestF, CboJobF};
    for (QWidget *box : search)
        ui::installValidate(box, [search, box](bool &) { ClearOtherSearchBoxes(search, {box}); });
}

void FrmWorker::CboGuest_Validate(bool &cancel)
{
    // Only a warning: the save decides what a name that is no client means.
    cancel = false;
    const QString text = CboGuest->currentText();
    if (TrimBlanks(text).isEmpty())
        return;
    if (MatchBoxText(CboGuest).found())
        return;
    if (text.size() >= 2)
        ui::msgBox(noClientMessage(text));
}

db::SqlQuery FrmWorker::BuildListSQL()
{
    return db::SqlQuery(QString::fromUtf8(kListSql));
}

void FrmWorker::FillLists()
{
    // The entries of the client box keep the client's number.
    FillPickList({CboGuest, CboGuestF},
                 EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"), QStringLiteral("客户名称ID")),
                 1, 0);
    // From the list just read when it holds every contact in key order.
    FillFirstEntryPickLists(rsList.get(), QStringLiteral("客户联系人"), QStringLiteral("联系人ID"),
                            {{QStringLiteral("职务"), {CboJob, CboJobF}}});
    ForgetPick(CboGuest);
}

void FrmWorker::AddRecord()
{
    PrepareInputsForAdd();
    CboGuest->setFocus();
    SetButtons(MaskEditing());
    CboSex->setEditText(QStringLiteral("男"));
    // The client of the last saved contact is proposed again.
    Step([&] {
        const QStringList lines = textfiles::readLines(GuestFilePath(), true);
        const QString first = lines.value(0);
        if (!first.isEmpty()) {
            CboGuest->setEditText(first);
            TxtGuestID->setText(lines.value(1));
        }
    });
    ForgetPick(CboGuest);
    strEditMode = QStringLiteral("add");
}

void FrmWorker::ModifyRecord()
{
    ForgetPick(CboGuest);
    DefaultModify();
}

qlonglong FrmWorker::resolveClientId() const
{
    // A contact is never stored under a client it would not be listed with.
    if (const std::optional<qint64> id = LookUpClientId(CboGuest, TxtGuestID))
        return *id;
    throw SaveRefused{noClientMessage(CboGuest->currentText())};
}

qlonglong FrmWorker::contactId() const
{
    bool ok = false;
    const qlonglong id = TxtID->text().trimmed().toLongLong(&ok);
    if (!ok)
        throw db::DbError(db::DbError::TypeMismatch,
                          QStringLiteral("字段“联系人ID”的值“%1”类型不符。").arg(TxtID->text()));
    return id;
}

FrmWorker::ContactValues FrmWorker::collectValues(bool editing)
{
    ContactValues v;
    if (editing)
        v.contactId = contactId();
    v.clientId = resolveClientId();
    auto add = [&](const char *column, const QVariant &value) { v.columns << qMakePair(QString::fromUtf8(column), value); };
    add("姓名", TxtName->text());
    add("职务", WithOneBlank(CboJob->currentText()));
    add("客户名称ID", v.clientId);
    add("住址", WithOneBlank(TxtAddress->text()));
    add("性别", CboSex->currentText());
    // An empty birth date is not assigned: the stored one stays.
    if (!TxtDate->text().isEmpty())
        add("出生日期", boundinputs::parseText(TxtDate->text(), db::FieldType::Date, BoundFormat::Date,
                                              QStringLiteral("出生日期")));
    add("电话", WithOneBlank(TxtTel->text()));
    add("邮政编码", editing ? TrimBlanks(TxtPostcode->text()) : WithOneBlank(TxtPostcode->text()));
    add("email", WithOneBlank(TxtEmail->text()));
    add("民族", WithOneBlank(TxtNation->text()));
    add("手机", WithOneBlank(TxtMtel->text()));
    add("备注", WithOneBlank(TxtMemo->toPlainText()));
    return v;
}

void FrmWorker::writeContact(const ContactValues &v, bool editing)
{
    if (editing)
        UpdateRow(QStringLiteral("客户联系人"), QStringLiteral("联系人ID"), v.contactId, v.columns,
                  QStringLiteral("该联系人的记录已不存在。"));
    else
        InsertRow(QStringLiteral("客户联系人"), QStringLiteral("联系人ID"), v.columns);
}

void FrmWorker::SaveRecord()
{
    if (TxtName->text().isEmpty() || CboGuest->currentText().isEmpty()) {
        ui::msgBox(QStringLiteral("客户名称和联系人姓名为必填项！"), ui::Buttons::Ok, QStringLiteral("Tamrivo"));
        TxtName->setFocus();
        return;
    }
    const bool editing = strEditMode == QLatin1String("edit");

    // Everything is converted and checked before anything is written; a
    // refusal leaves the window adding or editing with what was typed.
    ContactValues values;
    try {
        values = collectValues(editing);
    } catch (const SaveRefused &r) {
        ui::msgBox(r.message);
        CboGuest->setFocus();
        return;
    } catch (const std::exception &e) {
        ReportError(e, config().buttonErrors.text);
        return;
    }

    // The next add proposes this client again, whatever the answer below.
    Step([&] {
        const QString text = CboGuest->currentText() + QStringLiteral("\r\n") + QString::number(values.clientId)
            + QStringLiteral("\r\n");
        if (!textfiles::writeText(GuestFilePath(), text))
            throw std::runtime_error(QStringLiteral("无法写入文件 %1").arg(GuestFilePath()).toStdString());
    });

    if (AskSaveRecord(TxtName->text())) {
        try {
            writeContact(values, editing);
        } catch (const std::exception &e) {
            // Nothing was stored: the window stays adding or editing.
            ReportError(e, config().buttonErrors.text);
            return;
        }
        Step([&] { RefillList(); });
        Step([&] { ApplySavedBookmark(); });
    }
    Step([&] { SetButtonsState(); });
    Step([&] { LockInputs(true); });
}

void FrmWorker::DeleteRecord()
{
    if (AskDeleteRecord(TxtName->text())) {
        Step([&] {
            mdl::DbConn().execute(
                db::SqlQuery(QStringLiteral("DELETE FROM 客户联系人 WHERE 联系人ID = ?"), {contactId()}));
            RefillList();
        });
    }
    Step([&] { SetButtonsState(); });
}

void FrmWorker::RunSearch()
{
    const OneConditionQuery q = BuildOneConditionQuery(strListSQL, {
                                                                       LikeCondition(TxtNameF, QStringLiteral("客户联系人.姓名")),
                                                                       LikeCondition(TxtAddressF, QStringLiteral("客户联系人.住址")),
                                                                       ClientNameCondition(CboGuestF, QStringLiteral("客户联系人.客户名称ID"), QStringLiteral("客户联系人.联系人ID")),
                                                                       LikeCondition(CboJobF, QStringLiteral("客户联系人.职务")),
                                                                   });
    // With every box empty the search frame stays as it is.
    if (q.applied < 0)
        return;
    try {
        ShowSearchResult(q.query);
    } catch (const std::exception &e) {
        // The window leaves its list's errors to the caller: the whole list did
        // not come back after the search. Reported, and tried once more.
        ReportError(e, config().buttonErrors.text);
        try {
            RefillList();
            SetButtonsState();
            LockInputs(true);
        } catch (const std::exception &) {
        }
    }
}
