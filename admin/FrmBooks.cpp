#include "admin/FrmBooks.h"

#include "common/BoundInputs.h"
#include "common/FirmInfo.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

RecordForm::Config booksConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmBooks");
    c.caption = QStringLiteral("Orvenda--图书资料");
    c.columnWidths = {0.09, 0.15, 0.06, 0.15, 0.08, 0.09, 0.09, 0.12, 0.12};
    c.keyColumn = 0;
    c.keyField = QStringLiteral("ISBN");
    c.keyIsText = true;
    c.savesThroughBinding = true;
    // ISBN may repeat: a book's row is its rowid, which the list reads last.
    c.writes = {QStringLiteral("图书资料"), QStringLiteral("rowid"), true};
    // Errors show our number directly followed by the description, and end
    // what was going on; a refused save leaves the book in editing.
    const RecordForm::ErrorPolicy stop{RecordForm::OnError::ShowAndStop, RecordForm::ErrorText::NumberDescription};
    c.setNewAdoErrors = stop;
    c.loadErrors = stop;
    c.buttonErrors = stop;
    return c;
}

} // namespace

FrmBooks::FrmBooks(QWidget *parent)
    : RecordForm(booksConfig(), parent)
{
    buildInputs();
    buildSearchBoxes();
}

void FrmBooks::buildInputs()
{
    QWidget *f = RecordBoxes();
    TxtISBN = MakeLine(f, QStringLiteral("TxtISBN"));
    TxtBookName = MakeLine(f, QStringLiteral("TxtBookName"), QStringLiteral("必填项目"));
    TxtAuther = MakeLine(f, QStringLiteral("TxtAuther"));
    TxtPublication = MakeLine(f, QStringLiteral("TxtPublication"));
    TxtPrice = MakeLine(f, QStringLiteral("TxtPrice"));
    TxtBookNum = MakeLine(f, QStringLiteral("TxtBookNum"));
    CboKind = MakeCombo(f, QStringLiteral("CboKind"));
    TxtDate = MakeLine(f, QStringLiteral("TxtDate"));
    TxtMemo = MakeMemo(f, QStringLiteral("TxtMemo"));
    TxtMemo->setToolTip(QStringLiteral("备注"));
    TxtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The book at the left, its publication in the middle, the remarks at the right.
    FormGrid g(f, 3);
    g.setWidths({3, 2, 4});
    g.column(0, {{QStringLiteral("书名"), TxtBookName}, {QStringLiteral("作者"), TxtAuther},
                 {QStringLiteral("书籍种类"), CboKind}, {QStringLiteral("ISBN"), TxtISBN}});
    g.column(1, {{QStringLiteral("出版商"), TxtPublication}, {QStringLiteral("出版日期"), TxtDate},
                 {QStringLiteral("书号"), TxtBookNum}, {QStringLiteral("定价"), TxtPrice}});
    g.add(0, 2, {QString(), TxtMemo, 4});

    SetTabChain({TxtBookName, TxtAuther, CboKind, TxtPublication, TxtPrice, TxtBookNum, TxtDate, TxtISBN, TxtMemo});

    BindInput(TxtISBN, 0);
    BindInput(TxtBookName, 1);
    BindInput(TxtAuther, 2);
    BindInput(TxtPublication, 3);
    BindInput(TxtPrice, 4, BoundFormat::Money);
    BindInput(TxtBookNum, 5);
    BindInput(CboKind, 6);
    BindInput(TxtDate, 7, BoundFormat::Date);
    BindInput(TxtMemo, 8);

    ui::installValidate(TxtDate, StandAsideWhenLocked(TxtDate, [this](bool &c) { TxtDate_Validate(c); }));
}

void FrmBooks::buildSearchBoxes()
{
    QWidget *f = FindBoxes();
    TxtBookF = MakeLine(f, QStringLiteral("TxtBookF"));
    TxtAutherF = MakeLine(f, QStringLiteral("TxtAutherF"));
    TxtISBNf = MakeLine(f, QStringLiteral("TxtISBNf"));
    for (QLineEdit *box : {TxtBookF, TxtAutherF, TxtISBNf})
        boundinputs::setTag(box, QStringLiteral("2"));

    FormGrid g(f, 2);
    g.setWidths({3, 2});
    g.column(0, {{QStringLiteral("书名"), TxtBookF}, {QStringLiteral("作者"), TxtAutherF}});
    g.add(0, 1, {QStringLiteral("ISBN"), TxtISBNf});
    SetTabChain({TxtBookF, TxtAutherF, TxtISBNf});

    // One condition at a time. The author box reacts to the user's typing
    // only, not to being emptied by another box, or it would empty that box in turn.
    ui::installValidate(TxtBookF, [this](bool &) { ClearOtherSearchBoxes({TxtAutherF, TxtISBNf}); });
    ui::installValidate(TxtISBNf, [this](bool &) { ClearOtherSearchBoxes({TxtBookF, TxtAutherF}); });
    connect(TxtAutherF, &QLineEdit::textEdited, this, [this] { ClearOtherSearchBoxes({TxtBookF, TxtISBNf}); });
}

db::SqlQuery FrmBooks::BuildListSQL()
{
    return db::SqlQuery("select *, rowid from 图书资料");
}

void FrmBooks::FillLists()
{
    // The table has no number of its own: the rows' order of entry is their rowid.
    FillPickList({CboKind}, FirstEntryOrderQuery(QStringLiteral("图书资料"), QStringLiteral("书籍种类"), QStringLiteral("rowid")));
}

void FrmBooks::AddRecord()
{
    BeginBoundAdd(TxtBookName);
    // A year back; the 29th of February gives the 28th.
    TxtDate->setText(dates::shortDate(dates::addMonthsClamped(dates::today(), -12)));
}

void FrmBooks::SaveRecord()
{
    if (TxtBookName->text().isEmpty() || TxtISBN->text().length() < 4) {
        ui::msgBox(QStringLiteral("书名、ISBN 为必填项！"), ui::Buttons::Ok, firm::AppTitle());
        TxtBookName->setFocus();
        return;
    }
    // A value the column cannot take throws before anything is stored: the
    // book stays in adding or editing with what was typed.
    SaveThroughBinding();
}

void FrmBooks::DeleteRecord()
{
    if (AskDeleteNamedRecord(TxtBookName->text())) {
        // The row the list stands on, and no other of the same ISBN.
        rsList->Delete();
        Step([&] {
            rsList->Close();
            RefillList();
        });
    }
    SetButtonsState();
}

void FrmBooks::RunSearch()
{
    const OneConditionQuery q = BuildOneConditionQuery(
        db::SqlQuery("select *, rowid from 图书资料 "), {LikeCondition(TxtBookF, QStringLiteral("图书资料.书名")),
                                                 LikeCondition(TxtAutherF, QStringLiteral("图书资料.作者")),
                                                 LikeCondition(TxtISBNf, QStringLiteral("图书资料.ISBN"))});
    // No hits: an empty list, no message.
    ShowSearchResult(q.query, {false, false});
}

void FrmBooks::TxtDate_Validate(bool &cancel)
{
    if (CheckDateBox(TxtDate, DateGuard::LongerThanOne, QStringLiteral("请输入\u30002005-5-28\u3000格式的举证日期")))
        cancel = true;
}
