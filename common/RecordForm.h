#pragma once
#include "common/BoundInputs.h"
#include "common/BoxBinding.h"
#include "common/ListColumns.h"
#include "common/RecordBoxes.h"
#include "common/RecordErrors.h"
#include "common/RecordList.h"
#include "common/RecordSave.h"
#include "common/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <exception>
#include <functional>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStatusBar;
namespace ui { class TextGrid; }

/*
 * RecordForm: the record window every table window of the program is built on.
 *
 * How to write a window on the base
 * ---------------------------------
 * A whole small window (a library of books):
 *
 *   class FrmShelf : public RecordForm {
 *   public:
 *       FrmShelf() : RecordForm(config())
 *       {
 *           // One row a box (common/RecordBoxes.h): what differs from the
 *           // default, by name. The member's type is the box's kind; Tab
 *           // follows the rows.
 *           BuildBoxes(RecordBoxes(), 2, {3, 2}, {
 *               Box(&TxtTitle, "TxtTitle").caption("书名").column("书名").saves().at(0, 0).tip("必填项目"),
 *               Box(&TxtPrice, "TxtPrice").money().caption("定价").column("定价").saves()
 *                   .whenEmpty(WhenEmpty::Zero, WhenEmpty::Keep).at(0, 1),
 *               Box(&TxtMemo, "TxtMemo").column("备注").savesWithBlank().at(1, 0, 1, 2),
 *           });
 *       }
 *   protected:
 *       db::SqlQuery BuildListSQL() override { return db::SqlQuery("SELECT 书架ID, 书名, 定价, 备注 FROM 书架"); }
 *       void AddRecord() override { PrepareInputsForAdd(); SetButtons(MaskEditing()); strEditMode = "add"; }
 *       void SaveRecord() override
 *       {
 *           SaveSteps save;
 *           save.check = [this] { if (TxtTitle->text().isEmpty()) throw SaveRefusal{"书名为必填项！", {}, TxtTitle}; };
 *           save.ask = [this] { return AskSaveRecord(TxtTitle->text()); };
 *           save.goneText = "该书已不在数据库中。";
 *           SaveByRows(save);
 *       }
 *       void DeleteRecord() override { DeleteCurrentRecord(AskDeleteRecord(TxtTitle->text())); }
 *   private:
 *       static Config config()
 *       {
 *           Config c;
 *           c.name = "FrmShelf";
 *           c.caption = "Orvenda--书架";
 *           // One row a column of the list (common/ListColumns.h), by name.
 *           c.columns = {
 *               ListColumn("书架ID").hidden().key(),
 *               ListColumn("书名").width(0.5),
 *               ListColumn("定价").width(0.2),
 *               ListColumn("备注").width(0.3),
 *           };
 *           c.table = "书架";
 *           return c;
 *       }
 *       QLineEdit *TxtTitle = nullptr, *TxtPrice = nullptr;
 *       QPlainTextEdit *TxtMemo = nullptr;
 *   };
 *
 * The opener builds it, calls Form_Load() and shows it (WindowFactory).
 *
 * A list row says everything about its column, e.g. the case list's fee:
 *
 *   ListColumn("代理费用").width(0.08).total(3, "代理费合计：")
 *
 * found by name each time the list is read (a name the list lacks throws
 * UnknownColumn), a twelfth of the grid wide, its exact total on status panel 3.
 *
 * A box row says everything about its box, e.g. the case's hearing date:
 *
 *   Box(&TxtKTRQ, "TxtKTRQ").date().caption("开庭日期").column("开庭日期")
 *       .saves().ymd("开庭日期ymd").whenEmpty(WhenEmpty::Keep).at(4, 1)
 *       .validateAlways([this](bool &c) { TxtKTRQ_Validate(c); })
 *
 * a date box, captioned, showing the list's column 开庭日期 (found by name),
 * saved as a date with its number in 开庭日期ymd, an emptied box leaving the
 * stored date, in the grid's row 4, column 1, its check running while
 * browsing too.
 *
 * The window's parts, top to bottom, are laid out here: the button bar (its
 * eleven buttons share its width), the record frame FraTxtShow (its place and
 * the bar's taken by the search frame FraFind while a search is set up), the
 * list, which takes the height the others leave, and the status bar. Shrunk,
 * the bar and the status bar stay whole, the list keeps a few rows and the
 * frames scroll.
 *
 * The base by job, each a piece that keeps its own state:
 *   RecordForm     the frame, the buttons and their masks, the search frame,
 *                  the status bar, the error policies, the hooks
 *   BoxBinding     the boxes: made from their rows, bound to the list's
 *                  columns by name, locked, emptied for an add, and what a
 *                  save writes of what the user changed
 *   RecordList     the list: read and shown as its column rows say, the
 *                  record's key and the place 修改 started on, the one-row
 *                  refresh after the window's own save or delete
 *   RecordSave     the save and delete sequences, over the list and the boxes
 *   RecordErrors   what a failing step does, and the text it shows
 * RecordForm holds the other four and hands each what it asks through a small
 * interface (record::ListHost, record::SaveHost); they never call it back
 * otherwise, nor each other but the save the list and the boxes.
 *
 * The save, one sequence for all windows: each row says how its box is
 * written (saves(), savesWithBlank(), savesWithBlankOnAdd(), savesId()
 * through the shared look-up, into(), ymd(), whenEmpty()); SaveByRows(SaveSteps)
 * runs the window's own checks (check: a SaveRefusal), converts every box (a
 * value that does not convert is refused naming its column), asks (ask; none:
 * no question), writes one INSERT or UPDATE into Config::table, runs stored
 * (a number file) and shows the list. On 修改 only the boxes the user changed
 * are written: a box left as shown leaves its column exactly as stored, and a
 * save with nothing changed writes nothing. Columns computed from several
 * boxes come from SaveSteps::more. 删除: DeleteCurrentRecord(answer, step).
 * The key: CurrentKey().
 *
 * Config: name, caption, columns, table, listCarriesRowid (a list whose rows
 * are written by a rowid it does not show), listInKeyOrder, longLists, hasStatusBar,
 * countPanel, statusModeTexts, hasSearchFrame, undoRestoresBookmark,
 * undoKeepsListWhenUntyped, the error policies (setNewAdoErrors,
 * buttonErrors, loadErrors), buttonFrameTop/Height, inputFrameHeight,
 * findFrameHeight.
 *
 * Hooks: BuildListSQL() (required), FillLists() (FillPickList), AddRecord(), SaveRecord(),
 * DeleteRecord(), ModifyRecord(), UndoRecord() (defaults: DefaultModify,
 * DefaultUndo), PresetSearch(), RunSearch(), PrintList().
 *
 * Error policies: setNewAdoErrors (default Skip), buttonErrors (default
 * ShowAndResume with the number), loadErrors (default ShowAndStop with number
 * and description). Every event handler is a boundary; no error leaves it,
 * except UnknownColumn, a wrong row of a table.
 *
 * The bound boxes only show the list's rows: they follow every move, bookmark
 * and refill; nothing typed or set by a check reaches the database except through
 * a save. While the list has no record each bound box shows its design text.
 * LockInputs(true) binds again any box an add had detached. LocateGridRecord
 * does nothing while a record is added or edited; 修改 and 删除 do nothing
 * while the list stands on no record.
 */
class RecordForm : public QWidget, private record::ListHost, private record::SaveHost {
    Q_OBJECT
public:
    using OnError = record::OnError;
    using ErrorText = record::ErrorText;
    using ErrorPolicy = record::ErrorPolicy;
    using UnknownColumn = record::UnknownColumn;

    struct Config {
        QString name;
        QString caption;
        // The list's columns by name: widths, headers, rules, totals, the key.
        QList<ListColumn> columns;
        QString table; // the table whose row the record is, by the key (save and delete)
        // The list query's last column is the row's rowid (SELECT *, rowid):
        // a table whose shown key may repeat is written, deleted and found
        // again by it.
        bool listCarriesRowid = false;
        bool longLists = false; // every pick list drops down kLongListEntries entries
        // The list query gives its rows in ascending order of its key (it
        // reads the table by its key). A save or delete then puts the one row
        // in place, read back by the list's own query narrowed to its key,
        // instead of reading the whole list again.
        bool listInKeyOrder = false;
        bool hasStatusBar = false;
        int countPanel = 0; // the status panel that shows "共：N 条记录"; 0: none
        bool statusModeTexts = false;
        bool hasSearchFrame = true;
        bool undoRestoresBookmark = true;
        // 撤消 of an edit in which nothing was typed shows the record again
        // and leaves the list as it is (no new read, no other order).
        bool undoKeepsListWhenUntyped = false;
        ErrorPolicy setNewAdoErrors{OnError::Skip, ErrorText::Number};
        ErrorPolicy buttonErrors{OnError::ShowAndResume, ErrorText::Number};
        ErrorPolicy loadErrors{OnError::ShowAndStop, ErrorText::NumberBlankDescription};
        double buttonFrameTop = 60;
        double buttonFrameHeight = 640;
        double inputFrameHeight = 0; // 0: the height the frame's contents ask for
        double findFrameHeight = 0;  // 0: the input frame's height, or more when its contents need it
    };

    explicit RecordForm(const Config &config, QWidget *parent = nullptr);
    ~RecordForm() override;

    // The window's load: LayoutRecordForm, strListSQL, SetNewADO, SetButtonsState,
    // pending events, lock, FillLists, AppendFirmCaption. Runs once per window.
    void Form_Load();

    // Replaces the list by a new read of sql; the grid and the boxes show it.
    void SetNewADO(const db::SqlQuery &sql);

    // Event handlers; each is a boundary that no error leaves.
    void CmdButton_Click(int index);
    void HFlexGridRoom_Click();
    void HFlexGridRoom_DblClick();
    void CmdSQL_Click();
    void CmdOutFile_Click();
    void CmdExit_Click();
    void CmdPrint_Click();

    // Shows an error in the form the policy gives (OK button, application title).
    static void ReportError(const std::exception &e, ErrorText text) { record::ReportError(e, text); }
    static QString ErrorMessage(const std::exception &e, ErrorText text) { return record::ErrorMessage(e, text); }

    // The masks of the button bar.
    static QString MaskNone() { return QStringLiteral("fffftffffft"); }
    static QString MaskOne() { return QStringLiteral("ffffttftfft"); }
    static QString MaskFirst() { return QStringLiteral("ffttttftftt"); }
    static QString MaskLast() { return QStringLiteral("ttffttftftt"); }
    static QString MaskBetween() { return QStringLiteral("ttttttftftt"); }
    static QString MaskEditing() { return QStringLiteral("fffffftftff"); }

    // The current mask of the button bar, read from the buttons ("t" enabled).
    QString ButtonMask() const;
    // True while a record is being added or edited (the inputs are unlocked).
    bool IsAddingOrEditing() const;
    // True when rsList stands on a record; "修改" and "删除" do nothing without one.
    bool HasCurrentRecord() const;
    // The boxes a save writes, each with its column (read only: the round trip
    // of the tests checks that it covers every one).
    QList<QPair<QWidget *, QString>> SavedBoxes() const { return m_boxes.savedBoxes(); }

private:
    // The pieces, ahead of the window's state that names what they keep.
    Config m_cfg;
    record::RecordList m_list;
    record::BoxBinding m_boxes;
    record::RecordSave m_save;

protected:
    // Hooks.
    virtual db::SqlQuery BuildListSQL() = 0;
    virtual void FillLists() {}
    virtual void AddRecord() {}
    virtual void SaveRecord() {}
    virtual void DeleteRecord() {}
    virtual void ModifyRecord();
    virtual void UndoRecord();
    virtual void PresetSearch() {}
    virtual void RunSearch() {}
    virtual void PrintList() {}

    // Operations of the pattern.
    void LayoutRecordForm();
    void AppendFirmCaption();
    void SetButtonsState();
    void SetButtons(const QString &mask);
    void LockInputs(bool lock);
    void ShowSearchFrame();
    void CloseSearchFrame();
    void ToggleGridSort();
    void LocateGridRecord();
    void Navigate(int index); // 0 |<<, 1 <<, 2 >>, 3 >>|
    void BeginEdit();         // 修改: ModifyRecord, then the Id boxes' numbers noted
    void DefaultModify();     // 修改 as the base gives it: from the stored record
    void DefaultUndo();       // 撤消
    void ExitWindow();        // 退出

    // Helpers for the hooks.
    bool Step(const std::function<void()> &fn);

    // The boxes of a frame from the window's table of them (common/RecordBoxes.h):
    // made in the table's order, laid out in a FormGrid of `columns` columns of
    // the relative widths given, bound by their columns' names, tagged,
    // chained for Tab in the rows' order and given their checks. Returns the
    // grid for what the table cannot say (a row that takes the spare height).
    FormGrid BuildBoxes(QWidget *frame, int columns, const QList<int> &widths, const QList<RecordBox> &boxes);

    // The key of the record on display. Throws db::DbError NoCurrentRecord
    // ("没有当前记录。") without one.
    qint64 CurrentKey() const;
    // The position of the list's column of that name (as the query names it);
    // -1 while the list holds no such column.
    int ColumnOf(const QString &name) const;

    // The save and the delete (common/RecordSave.h).
    using AfterSave = record::AfterSave;
    using SaveSteps = record::SaveSteps;
    using RemoveRow = record::RemoveRow;
    using DeleteStep = record::DeleteStep;
    void SaveByRows(const SaveSteps &steps);
    void DeleteCurrentRecord(bool confirmed, const DeleteStep &step);
    void DeleteCurrentRecord(bool confirmed) { DeleteCurrentRecord(confirmed, DeleteStep()); }
    // 否 to the save question of a window: nothing is written and the texts
    // of typedBoxes stay in view, locked; the boxes of an add follow the list
    // again (back on the record 修改 last started on, with toSavedBookmark).
    void KeepTypedAfterDecline(const QList<QWidget *> &typedBoxes, bool toSavedBookmark = false);

    // The boxes.
    // 添加: the tag "1" text and combo boxes unlocked and emptied (a shown-only
    // box emptied too), ticks and buttons among the boxes enabled.
    void PrepareInputsForAdd();
    // 添加 of a window whose add shows an empty record: every bound box
    // emptied and every tick taken away, the inputs unlocked, focusBox given
    // the focus; the place the list stood on is kept, to come back to after
    // the save or 撤消.
    void AddEmptyRecord(QWidget *focusBox);
    bool InputsBound() const;
    void RefreshInputs();
    bool InputsChanged() const;
    // True while box shows, unchanged, the value of the current record (a save
    // then leaves that column as it is stored).
    bool InputShowsStored(const QWidget *box) const;
    // The bound boxes, in the rows' order.
    QList<QWidget *> BoundBoxes() const;

    // The common tail of a search: refill with query, close the frame, report an
    // empty result and come back to the whole list, set the buttons, lock. A query
    // that fails is reported with its number and description (never as an empty
    // result) and the whole list comes back. True when the list shows the result.
    struct SearchEnd {
        bool reportNotFound = true;
        bool lockInputs = true;
    };
    bool ShowSearchResult(const db::SqlQuery &query, SearchEnd end);
    bool ShowSearchResult(const db::SqlQuery &query) { return ShowSearchResult(query, SearchEnd()); }

    // Status bar panels 1 to 4.
    void SetStatusPanel(int panel, const QString &text);
    QString StatusPanelText(int panel) const;

    // Controls.
    QWidget *RecordBoxes() const { return m_recordBoxes; } // the record boxes' frame, inside FraTxtShow (scrolls)
    QWidget *FindBoxes() const { return m_findBoxes; }     // the search boxes' frame, inside FraFind (scrolls)
    QPushButton *CmdButton(int index) const;

    const Config &config() const { return m_cfg; }

    // Form state. The list's rows, its own query and the place 修改 started
    // on are the list's (RecordList), read here by the names the windows
    // know them by; the edit mode ("add", "edit", or empty) is the window's.
    const db::Recordset *rsList() const { return m_list.rows(); }
    const db::SqlQuery &strListSQL() const { return m_list.query(); }
    const QVariant &varSavedBookmark() const { return m_list.savedPlace(); }
    QString strEditMode;
    bool blnSortDesc = false;

    ui::TextGrid *HFlexGridRoom = nullptr;
    QGroupBox *FraButton = nullptr;
    QGroupBox *FraTxtShow = nullptr;
    QGroupBox *FraFind = nullptr;
    QPushButton *CmdSQL = nullptr;
    QPushButton *CmdOutFile = nullptr;
    QPushButton *CmdExit = nullptr;
    QPushButton *CmdPrint = nullptr;
    QProgressBar *PgBarFind = nullptr;
    QStatusBar *StBarShow = nullptr;

private:
    // What the list and the save ask of the window.
    void listBoxes() override { m_boxes.attach(m_list.rows()); }
    void listPanel(int panel, const QString &text) override { SetStatusPanel(panel, text); }
    void listMoved() override { m_boxes.showCurrent(m_list.rows()); }
    bool step(const std::function<void()> &fn) override { return Step(fn); }
    void setButtonsFromList() override { SetButtonsState(); }
    void lockBoxes(bool locked) override { LockInputs(locked); }
    ErrorText buttonErrorText() const override { return m_cfg.buttonErrors.text; }

    static record::RecordList::Settings listSettings(const Config &c);
    bool listOpen() const { return m_list.isOpen(); }
    // Runs fn as a handler: an error is shown under the button policy's text.
    void guard(const std::function<void()> &fn);

    bool m_loaded = false;
    QPushButton *m_buttons[11] = {};
    QWidget *m_findBoxes = nullptr;
    QWidget *m_recordBoxes = nullptr;
    QScrollArea *m_recordScroll = nullptr;
    QScrollArea *m_findScroll = nullptr;
    QLabel *m_panels[4] = {};
};
