#include "addressbook/FrmWorker.h"

#include "common/Mdl.h"
#include "common/BoundInputs.h"
#include "common/FormControls.h"
#include "common/ListOrder.h"
#include "common/InputChecks.h"
#include "common/OneConditionSearch.h"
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

// Adding the first entry to an empty editable list puts that entry into the
// box; the box keeps the text it showed.
void addEntries(QComboBox *box, const QList<QPair<QString, QVariant>> &entries)
{
    const QString shown = box->currentText();
    for (const auto &e : entries)
        box->addItem(e.first, e.second);
    box->setCurrentIndex(-1);
    box->setEditText(shown);
}

} // namespace

struct FrmWorker::ContactValues {
    qlonglong contactId = 0;
    qlonglong clientId = 0;
    QString name, job, tel, mtel, email, sex, address, nation, postcode, memo;
    QVariant birth; // invalid: the column is not assigned
};

// The client box is destroyed after this window's own members: its last
// text change must not reach the pick tracking of a window that is gone.
FrmWorker::~FrmWorker()
{
    if (CboGuest)
        CboGuest->disconnect(this);
}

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
    QWidget *f = FraTxtShow;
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

    auto *g = new QGridLayout(f);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    g->setColumnStretch(5, 2);
    AddCaptionedRows(g, 3, {{QStringLiteral("客户名称"), CboGuest}, {QStringLiteral("姓名"), TxtName},
                            {QStringLiteral("性别"), CboSex}, {QStringLiteral("住址"), TxtAddress},
                            {QStringLiteral("电话"), TxtTel}, {QStringLiteral("职务"), CboJob},
                            {QStringLiteral("手机"), TxtMtel}, {QStringLiteral("出生日期"), TxtDate},
                            {QStringLiteral("民族"), TxtNation}, {QStringLiteral("邮编"), TxtPostcode},
                            {QStringLiteral("Email"), TxtEmail}});
    // The remarks take the room right of the e-mail box.
    TxtMemo->setFixedHeight(TxtEmail->sizeHint().height() * 2);
    g->addWidget(TxtMemo, 3, 4, 1, 2);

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

    auto *g = new QGridLayout(f);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    AddCaptionedRows(g, 2, {{QStringLiteral("姓名"), TxtNameF}, {QStringLiteral("住址"), TxtAddressF},
                            {QStringLiteral("客户名称"), CboGuestF}, {QStringLiteral("职务"), CboJobF}});
    g->setRowStretch(2, 1);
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
    for (int i = 0; i < CboGuest->count(); ++i)
        if (CboGuest->itemText(i) == text)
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
    QList<QPair<QString, QVariant>> clients;
    QList<QPair<QString, QVariant>> clientNames;
    {
        db::Recordset rs;
        rs.Open(EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("*"), QStringLiteral("客户名称ID")),
                mdl::DbConn());
        const int id = rs.fieldIndex(QStringLiteral("客户名称ID"));
        const int name = rs.fieldIndex(QStringLiteral("客户名称"));
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QVariant v = rs.cell(r, name);
            if (!v.isValid() || v.isNull())
                continue;
            clients.append({v.toString(), rs.cell(r, id)});
            clientNames.append({v.toString(), QVariant()});
        }
        rs.Close();
    }
    addEntries(CboGuest, clients);
    addEntries(CboGuestF, clientNames);

    QList<QPair<QString, QVariant>> jobs;
    {
        db::Recordset rs;
        rs.Open(FirstEntryOrderQuery(QStringLiteral("客户联系人"), QStringLiteral("职务"), QStringLiteral("联系人ID")),
                mdl::DbConn());
        for (int r = 0; r < rs.rowCount(); ++r) {
            const QVariant v = rs.cell(r, 0);
            if (v.isValid() && !v.isNull())
                jobs.append({v.toString(), QVariant()});
        }
        rs.Close();
    }
    addEntries(CboJob, jobs);
    addEntries(CboJobF, jobs);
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

qlonglong FrmWorker::resolveClientId(const QString &name) const
{
    db::Connection &conn = mdl::DbConn();
    // A number counts only when it belongs to a client of that name, so that a
    // contact is never stored under a client it would not be listed with.
    QList<qlonglong> candidates;
    if (const int picked = PickedEntry(CboGuest); picked >= 0 && CboGuest->itemText(picked) == name) {
        bool ok = false;
        const qlonglong id = CboGuest->itemData(picked).toLongLong(&ok);
        if (ok)
            candidates << id;
    }
    bool ok = false;
    const qlonglong hidden = TxtGuestID->text().trimmed().toLongLong(&ok);
    if (ok)
        candidates << hidden;
    for (qlonglong id : candidates) {
        const QVariant hit = conn.scalar(db::SqlQuery(
            QStringLiteral("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称ID = ? AND 客户名称 = ?"), {id, name}));
        if (hit.isValid() && !hit.isNull())
            return id;
    }
    const QVariant first = conn.scalar(db::SqlQuery(
        QStringLiteral("SELECT 客户名称ID FROM 客户通讯录 WHERE 客户名称 = ? ORDER BY 客户名称ID LIMIT 1"), {name}));
    if (first.isValid() && !first.isNull())
        return first.toLongLong();
    throw SaveRefused{noClientMessage(name)};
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
    v.clientId = resolveClientId(CboGuest->currentText());
    v.name = TxtName->text();
    v.sex = CboSex->currentText();
    v.job = WithOneBlank(CboJob->currentText());
    v.address = WithOneBlank(TxtAddress->text());
    v.tel = WithOneBlank(TxtTel->text());
    v.postcode = editing ? TrimBlanks(TxtPostcode->text()) : WithOneBlank(TxtPostcode->text());
    v.email = WithOneBlank(TxtEmail->text());
    v.nation = WithOneBlank(TxtNation->text());
    v.mtel = WithOneBlank(TxtMtel->text());
    v.memo = WithOneBlank(TxtMemo->toPlainText());
    if (!TxtDate->text().isEmpty())
        v.birth = boundinputs::parseText(TxtDate->text(), db::FieldType::Date, BoundFormat::Date,
                                         QStringLiteral("出生日期"));
    return v;
}

void FrmWorker::writeContact(const ContactValues &v, bool editing)
{
    db::Recordset rs;
    if (editing) {
        rs.Open(db::SqlQuery(QStringLiteral("SELECT * FROM 客户联系人 WHERE 联系人ID = ?"), {v.contactId}),
                mdl::DbConn());
        if (rs.RecordCount() == 0)
            throw db::DbError(db::DbError::NoCurrentRecord, QStringLiteral("该联系人的记录已不存在。"));
    } else {
        rs.Open(db::SqlQuery("SELECT * FROM 客户联系人 WHERE 0"), mdl::DbConn());
        rs.AddNew();
    }
    rs.setValue(QStringLiteral("姓名"), v.name);
    rs.setValue(QStringLiteral("职务"), v.job);
    rs.setValue(QStringLiteral("客户名称ID"), v.clientId);
    rs.setValue(QStringLiteral("住址"), v.address);
    rs.setValue(QStringLiteral("性别"), v.sex);
    if (v.birth.isValid())
        rs.setValue(QStringLiteral("出生日期"), v.birth);
    rs.setValue(QStringLiteral("电话"), v.tel);
    rs.setValue(QStringLiteral("邮政编码"), v.postcode);
    rs.setValue(QStringLiteral("email"), v.email);
    rs.setValue(QStringLiteral("民族"), v.nation);
    rs.setValue(QStringLiteral("手机"), v.mtel);
    rs.setValue(QStringLiteral("备注"), v.memo);
    rs.Update();
    rs.Close();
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

    const ui::Answer answer =
        ui::msgBox(QStringLiteral("确定要将: ") + TxtName->text()
                       + QStringLiteral(" 的相关信息内容添加到数据库吗？\n\n按“是”，将保存，并更新库存数据。\n按“否”，数据不被保存。"),
                   ui::Buttons::YesNo, QString(), ui::Icon::Question);
    if (answer == ui::Answer::Yes) {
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
    const ui::Answer answer =
        ui::msgBox(QStringLiteral("确定要删除: ") + TxtName->text() + QStringLiteral(" 的相应记录吗？"),
                   ui::Buttons::YesNo, QString(), ui::Icon::Question);
    if (answer == ui::Answer::Yes) {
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
                                                                       LikeCondition(CboGuestF, QStringLiteral("客户通讯录.客户名称")),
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
