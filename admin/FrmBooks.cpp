#include "admin/FrmBooks.h"

#include "common/FirmInfo.h"
#include "common/InputChecks.h"
#include "common/ListOrder.h"
#include "common/OneConditionSearch.h"
#include "common/PickList.h"
#include "common/RecordQuestions.h"
#include "platform/PresetText.h"
#include "platform/Dates.h"

#include <QLineEdit>

namespace {

RecordForm::Config booksConfig()
{
    RecordForm::Config c;
    c.name = QStringLiteral("FrmBooks");
    c.caption = QStringLiteral("Orvenda--图书资料");
    c.columns = {
        ListColumn("ISBN").width(0.09).textKey(),
        ListColumn("书名").width(0.15),
        ListColumn("作者").width(0.06),
        ListColumn("出版商").width(0.15),
        ListColumn("定价").width(0.08),
        ListColumn("书号").width(0.09),
        ListColumn("书籍种类").width(0.09),
        ListColumn("出版日期").width(0.12),
        ListColumn("备注").width(0.12),
    };
    c.table = QStringLiteral("图书资料");
    // ISBN may repeat: a book's row is its rowid, which the list reads last.
    c.listCarriesRowid = true;
    c.undoKeepsListWhenUntyped = true;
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
    // The book at the left, its publication in the middle, the remarks at the
    // right. What the user typed is written; a box left empty on 添加 leaves
    // the column's default.
    const auto date = [this](bool &c) { TxtDate_Validate(c); };
    const WhenEmpty empty = WhenEmpty::Default;
    BuildBoxes(RecordBoxes(), 3, {3, 2, 4}, {
        Box(&TxtBookName, "TxtBookName").caption("书名").column("书名").saves().whenEmpty(empty).at(0, 0)
            .tip("必填项目"),
        Box(&TxtAuther, "TxtAuther").caption("作者").column("作者").saves().whenEmpty(empty).at(1, 0),
        Box(&CboKind, "CboKind").caption("书籍种类").column("书籍种类").saves().whenEmpty(empty).at(2, 0),
        Box(&TxtPublication, "TxtPublication").caption("出版商").column("出版商").saves().whenEmpty(empty).at(0, 1),
        Box(&TxtPrice, "TxtPrice").money().caption("定价").column("定价").saves().whenEmpty(empty).at(3, 1),
        Box(&TxtBookNum, "TxtBookNum").caption("书号").column("书号").saves().whenEmpty(empty).at(2, 1),
        Box(&TxtDate, "TxtDate").date().caption("出版日期").column("出版日期").saves().whenEmpty(empty).at(1, 1)
            .validate(date),
        Box(&TxtISBN, "TxtISBN").caption("ISBN").column("ISBN").saves().whenEmpty(empty).at(3, 0),
        Box(&TxtMemo, "TxtMemo").column("备注").saves().whenEmpty(empty).at(0, 2, 4).tip("备注"),
    });
}

void FrmBooks::buildSearchBoxes()
{
    const QString search = QStringLiteral("2");
    // One condition at a time. The author box reacts to the user's typing
    // only, not to being emptied by another box, or it would empty that box in turn.
    BuildBoxes(FindBoxes(), 2, {3, 2}, {
        Box(&TxtBookF, "TxtBookF").caption("书名").at(0, 0).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtAutherF, TxtISBNf}); }),
        Box(&TxtAutherF, "TxtAutherF").caption("作者").at(1, 0).tag(search),
        Box(&TxtISBNf, "TxtISBNf").caption("ISBN").at(0, 1).tag(search)
            .validateAlways([this](bool &) { ClearOtherSearchBoxes({TxtBookF, TxtAutherF}); }),
    });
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
    AddEmptyRecord(TxtBookName);
    // A year back; the 29th of February gives the 28th.
    ui::setPresetText(TxtDate, dates::shortDate(dates::addMonthsClamped(dates::today(), -12)));
}

void FrmBooks::SaveRecord()
{
    // No question: the book is stored at once. A value the column cannot
    // take is refused before anything is stored: the book stays in adding or
    // editing with what was typed.
    SaveSteps save;
    save.check = [this] {
        if (TxtBookName->text().isEmpty() || TxtISBN->text().length() < 4)
            throw SaveRefusal{QStringLiteral("书名、ISBN 为必填项！"), firm::AppTitle(), TxtBookName};
    };
    save.goneText = QStringLiteral("要更新的记录已不在数据库中。");
    SaveByRows(save);
}

void FrmBooks::DeleteRecord()
{
    // The row the list stands on, by its rowid, and no other of the same ISBN.
    DeleteCurrentRecord(AskDeleteNamedRecord(TxtBookName->text()));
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
