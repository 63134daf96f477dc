/*
 * Builds a small RecordForm over 公务记事 whose list, boxes and overrides follow the pattern of the
 * program's record windows. TestRecordOptions switches between the two add/save styles and a few
 * list and delete behaviours. MakeConfig turns the options into the Config before the base class
 * is built. The constructor lays out the record and find boxes. The overrides give the list query
 * and the add, save, delete and search steps the base class calls. presetCalls and
 * cursorsWhileFilling record what happened, for the tests to read.
 */
#include "tests/support/TestRecordWindow.h"

#include "common/Mdl.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/OneConditionSearch.h"
#include "common/RecordQuestions.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/TextGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

db::SqlQuery TestRecordWindow::ListQuery()
{
    // Selects the eleven columns in the same order as the ListColumn entries in MakeConfig.
    return db::SqlQuery(QStringLiteral(
        "SELECT 当事人ID, 公务标题, 记事ID, 日期, 时间, 地点, 公务记事, 完成, 收入, 支出, 承办人 FROM 公务记事 "));
}

RecordForm::Config TestRecordWindow::MakeConfig(const Options &o)
{
    Config c;
    c.name = QStringLiteral("FrmTestRecord");
    c.caption = QStringLiteral("Orvenda--测试记录");
    // 记事ID is the hidden key column. 公务记事 is read but hidden, and is shown only in TxtMemo.
    c.columns = {
        ListColumn("当事人ID").width(0.03).header("ID").rowNumbers(),
        ListColumn("公务标题").width(0.25),
        ListColumn("记事ID").hidden().key(),
        ListColumn("日期").width(0.1),
        ListColumn("时间").width(0.08),
        ListColumn("地点").width(0.12),
        ListColumn("公务记事").hidden(),
        ListColumn("完成").width(0.05),
        ListColumn("收入").width(0.1),
        ListColumn("支出").width(0.1),
        ListColumn("承办人").width(0.1),
    };
    c.table = QStringLiteral("公务记事");
    c.hasStatusBar = true;
    c.countPanel = 2;
    c.statusModeTexts = true;
    // These flags are copied from the options, so one window class covers each style. emptyAdd
    // also decides how undo treats an add nothing was typed into.
    c.undoKeepsListWhenUntyped = o.emptyAdd;
    c.listInKeyOrder = o.listInKeyOrder;
    c.setNewAdoErrors = o.setNewAdoErrors;
    return c;
}

TestRecordWindow::TestRecordWindow(const Options &o, QWidget *parent)
    : RecordForm(MakeConfig(o), parent), m_opt(o)
{
    // Every saved box except ChkDone gets this rule: Default with emptyAdd, AsTyped otherwise.
    const WhenEmpty empty = o.emptyAdd ? WhenEmpty::Default : WhenEmpty::AsTyped;
    // TxtGuestID and TxtID are bound to columns but have neither saves() nor a position.
    BuildBoxes(RecordBoxes(), 3, {1, 1, 2}, {
        Box(&TxtGuestID, "TxtGuestID").column("当事人ID"),
        Box(&TxtID, "TxtID").column("记事ID"),
        Box(&TxtTitle, "TxtTitle").caption("公务标题").column("公务标题").saves().whenEmpty(empty).at(0, 0, 1, 2),
        Box(&TxtDate, "TxtDate").date().caption("日期").column("日期").saves().whenEmpty(empty).at(1, 0),
        Box(&TxtTime, "TxtTime").time().caption("时间").column("时间").saves().whenEmpty(empty).at(1, 1),
        Box(&CboPlace, "CboPlace").caption("地点").column("地点").saves().whenEmpty(empty).at(2, 0)
            .entries({"本所", "法院"}, "本所"),
        Box(&CboCBR, "CboCBR").caption("承办人").column("承办人").saves().whenEmpty(empty).at(2, 1),
        Box(&TxtIncome, "TxtIncome").money().caption("收入").column("收入").saves().whenEmpty(empty).at(3, 0),
        Box(&TxtPay, "TxtPay").money().caption("支出").column("支出").saves().whenEmpty(empty).at(3, 1),
        Box(&ChkDone, "ChkDone").caption("完成").column("完成").saves().at(4, 0),
        Box(&TxtMemo, "TxtMemo").column("公务记事").saves().whenEmpty(empty).at(0, 2, 5),
    });

    // The find boxes name no column; RunSearch reads them.
    BuildBoxes(FindBoxes(), 1, {1}, {
        Box(&TxtTitleF, "TxtTitleF").caption("公务标题").at(0, 0),
        Box(&TxtPlaceF, "TxtPlaceF").caption("地点").at(1, 0),
        Box(&ChkDoneF, "ChkDoneF").caption("完成").at(2, 0),
    });
    // Each list read reaches the grid as a new model: the cursor meanwhile.
    connect(HFlexGridRoom->model(), &QAbstractItemModel::modelReset, this, [this] {
        // -1 means no override cursor was set, so a test can tell an empty stack apart from an
        // arrow.
        const QCursor *cursor = QGuiApplication::overrideCursor();
        cursorsWhileFilling << (cursor ? int(cursor->shape()) : -1);
    });
}

db::SqlQuery TestRecordWindow::BuildListSQL()
{
    // An empty listSql falls back to ListQuery().
    return m_opt.listSql.isEmpty() ? ListQuery() : m_opt.listSql;
}

void TestRecordWindow::AddRecord()
{
    // Otherwise the boxes are emptied, the buttons set for editing, the mode set to "add" and
    // status panel 4 labelled, in that order.
    if (m_opt.emptyAdd) {
        AddEmptyRecord(TxtTitle);
        return;
    }
    PrepareInputsForAdd();
    SetButtons(MaskEditing());
    strEditMode = QStringLiteral("add");
    SetStatusPanel(4, QStringLiteral("添加"));
}

void TestRecordWindow::SaveRecord()
{
    SaveSteps save;
    save.check = [this] {
        // isEmpty() refuses only a title with no characters, so a title of blanks passes. TxtTitle
        // travels with the refusal.
        if (TxtTitle->text().isEmpty())
            throw SaveRefusal{QStringLiteral("公务标题为必填项！"), QString(), TxtTitle};
    };
    // Only the emptying style asks before saving; with emptyAdd the save goes ahead unasked.
    if (!m_opt.emptyAdd)
        save.ask = [] { return ui::msgBox(QStringLiteral("确定要保存吗？"), ui::Buttons::YesNo) == ui::Answer::Yes; };
    save.goneText = QStringLiteral("要更新的记录已不在数据库中。");
    SaveByRows(save);
}

void TestRecordWindow::DeleteRecord()
{
    DeleteStep step;
    step.readListEvenIfKept = m_opt.readListEvenIfKept;
    // The question is asked first and its answer passed on, so DeleteCurrentRecord is called even
    // when the answer is No.
    DeleteCurrentRecord(ui::msgBox(QStringLiteral("确定要删除吗？"), ui::Buttons::YesNo) == ui::Answer::Yes, step);
}

void TestRecordWindow::PresetSearch()
{
    // Only counts the calls, so tests can see when the base class presets the search.
    ++presetCalls;
}

void TestRecordWindow::RunSearch()
{
    // The conditions are built over strListSQL(). The check box adds the fixed " where 完成 <> 0"
    // instead of a LIKE on a typed text.
    const OneConditionQuery q = BuildOneConditionQuery(
        strListSQL(), {LikeCondition(TxtTitleF, QStringLiteral("公务标题")),
                     LikeCondition(TxtPlaceF, QStringLiteral("地点")),
                     FixedCondition(ChkDoneF, QStringLiteral(" where 完成 <> 0"))});
    ShowSearchResult(q.query);
}
