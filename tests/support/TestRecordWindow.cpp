#include "tests/support/TestRecordWindow.h"

#include "common/Mdl.h"
#include "common/FormControls.h"
#include "common/FormGrid.h"
#include "common/OneConditionSearch.h"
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
    return db::SqlQuery(QStringLiteral(
        "SELECT 当事人ID, 公务标题, 记事ID, 日期, 时间, 地点, 公务记事, 完成, 收入, 支出, 承办人 FROM 公务记事 "));
}

RecordForm::Config TestRecordWindow::MakeConfig(const Options &o)
{
    Config c;
    c.name = QStringLiteral("FrmTestRecord");
    c.caption = QStringLiteral("Orvenda--测试记录");
    c.columnWidths = {0.03, 0.25, 0.0001, 0.1, 0.08, 0.12, 0.0001, 0.05, 0.1, 0.1, 0.1};
    c.keyColumn = 2;
    c.keyField = QStringLiteral("记事ID");
    c.table = QStringLiteral("公务记事");
    c.hasStatusBar = true;
    c.statusModeTexts = true;
    c.savesThroughBinding = o.throughBinding;
    c.setNewAdoErrors = o.setNewAdoErrors;
    return c;
}

TestRecordWindow::TestRecordWindow(const Options &o, QWidget *parent)
    : RecordForm(MakeConfig(o), parent), m_opt(o)
{
    QWidget *f = RecordBoxes();
    TxtGuestID = MakeLine(f, "TxtGuestID");
    TxtGuestID->setVisible(false);
    TxtID = MakeLine(f, "TxtID");
    TxtID->setVisible(false);
    TxtTitle = MakeLine(f, "TxtTitle");
    TxtDate = MakeLine(f, "TxtDate");
    TxtTime = MakeLine(f, "TxtTime");
    CboPlace = MakeCombo(f, "CboPlace");
    CboPlace->addItems({QStringLiteral("本所"), QStringLiteral("法院")});
    TxtMemo = MakeMemo(f, "TxtMemo");
    ChkDone = MakeCheck(f, "ChkDone", QStringLiteral("完成"));
    TxtIncome = MakeLine(f, "TxtIncome");
    TxtPay = MakeLine(f, "TxtPay");
    CboCBR = MakeCombo(f, "CboCBR");

    FormGrid g(f, 3);
    g.setWidths({1, 1, 2});
    g.add(0, 0, {QStringLiteral("公务标题"), TxtTitle, 1, 2});
    g.row(1, {{QStringLiteral("日期"), TxtDate}, {QStringLiteral("时间"), TxtTime}});
    g.row(2, {{QStringLiteral("地点"), CboPlace}, {QStringLiteral("承办人"), CboCBR}});
    g.row(3, {{QStringLiteral("收入"), TxtIncome}, {QStringLiteral("支出"), TxtPay}});
    g.add(4, 0, {QString(), ChkDone});
    g.add(0, 2, {QString(), TxtMemo, 5});

    BindInput(TxtGuestID, QStringLiteral("当事人ID"));
    BindInput(TxtTitle, QStringLiteral("公务标题"));
    BindInput(TxtID, QStringLiteral("记事ID"));
    BindInput(TxtDate, QStringLiteral("日期"), BoundFormat::Date);
    BindInput(TxtTime, QStringLiteral("时间"), BoundFormat::Time);
    BindInput(CboPlace, QStringLiteral("地点"));
    BindInput(TxtMemo, QStringLiteral("公务记事"));
    BindInput(ChkDone, QStringLiteral("完成"));
    BindInput(TxtIncome, QStringLiteral("收入"), BoundFormat::Money);
    BindInput(TxtPay, QStringLiteral("支出"), BoundFormat::Money);
    BindInput(CboCBR, QStringLiteral("承办人"));
    SetLockExtras({ChkDone});

    QWidget *find = FindBoxes();
    TxtTitleF = MakeLine(find, "TxtTitleF");
    TxtPlaceF = MakeLine(find, "TxtPlaceF");
    ChkDoneF = MakeCheck(find, "ChkDoneF", QStringLiteral("完成"));
    FormGrid fg(find, 1);
    fg.column(0, {{QStringLiteral("公务标题"), TxtTitleF}, {QStringLiteral("地点"), TxtPlaceF}, {QString(), ChkDoneF}});
}

db::SqlQuery TestRecordWindow::BuildListSQL()
{
    return m_opt.listSql.isEmpty() ? ListQuery() : m_opt.listSql;
}

void TestRecordWindow::RewriteHeaders()
{
    HFlexGridRoom->setTextMatrix(0, 0, QStringLiteral("ID"));
}

void TestRecordWindow::PostProcessRows()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    cursorsWhileFilling << (cursor ? int(cursor->shape()) : -1);
    for (int r = 1; r < HFlexGridRoom->Rows(); ++r)
        HFlexGridRoom->setTextMatrix(r, 0, QString::number(r));
    SetStatusPanel(2, QStringLiteral("共：%1 条记录").arg(HFlexGridRoom->Rows() - 1));
}

void TestRecordWindow::AddRecord()
{
    if (config().savesThroughBinding) {
        BeginBoundAdd(TxtTitle);
        return;
    }
    PrepareInputsForAdd();
    SetButtons(MaskEditing());
    strEditMode = QStringLiteral("add");
    SetStatusPanel(4, QStringLiteral("添加"));
}

void TestRecordWindow::SaveRecord()
{
    if (TxtTitle->text().isEmpty()) {
        ui::msgBox(QStringLiteral("公务标题为必填项！"), ui::Buttons::Ok);
        return;
    }
    if (config().savesThroughBinding) {
        SaveThroughBinding();
        return;
    }
    if (ui::msgBox(QStringLiteral("确定要保存吗？"), ui::Buttons::YesNo) == ui::Answer::Yes) {
        db::Recordset w;
        if (strEditMode == QLatin1String("add")) {
            w.Open(db::SqlQuery(QStringLiteral("select * from 公务记事")), mdl::DbConn(), db::WriteTarget{config().table, config().keyField});
            w.AddNew();
        } else {
            const qlonglong key = rsList->value(2).toLongLong();
            ReleaseList();
            w.Open(db::SqlQuery(QStringLiteral("select * from 公务记事 where 记事ID = ?"), {key}), mdl::DbConn(), db::WriteTarget{config().table, config().keyField});
        }
        w.setValue(QStringLiteral("公务标题"), TxtTitle->text());
        w.setValue(QStringLiteral("地点"), CboPlace->currentText());
        w.setValue(QStringLiteral("日期"), TxtDate->text());
        w.Update();
        w.Close();
        RefillList();
        ApplySavedBookmark();
    }
    SetButtonsState();
    LockInputs(true);
}

void TestRecordWindow::DeleteRecord()
{
    DeleteStep step;
    step.releaseListFirst = m_opt.releaseListFirst;
    DeleteCurrentRecord(ui::msgBox(QStringLiteral("确定要删除吗？"), ui::Buttons::YesNo) == ui::Answer::Yes, step);
}

void TestRecordWindow::PresetSearch()
{
    ++presetCalls;
}

void TestRecordWindow::RunSearch()
{
    const OneConditionQuery q = BuildOneConditionQuery(
        strListSQL, {LikeCondition(TxtTitleF, QStringLiteral("公务标题")),
                     LikeCondition(TxtPlaceF, QStringLiteral("地点")),
                     FixedCondition(ChkDoneF, QStringLiteral(" where 完成 <> 0"))});
    ShowSearchResult(q.query);
}
