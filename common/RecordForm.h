#pragma once
#include "common/BoundInputs.h"
#include "common/RecordBoxes.h"
#include "common/RowWrite.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStatusBar;
namespace ui { class TextGrid; }

/*
 * RecordForm: the record window every table window of the program is built on.
 * RecordForm.cpp holds its layout, list, buttons and search frame;
 * RecordFormBoxes.cpp its boxes (binding, the table of boxes) and the key,
 * delete and save steps.
 *
 * How to write a window on the base
 * ---------------------------------
 * 1. Derive from RecordForm and pass a RecordForm::Config to the constructor:
 *      name              objectName of the window ("FrmGuest")
 *      caption           designed caption ("Orvenda--客户信息"); Form_Load appends the firm
 *      columnWidths      grid width fraction per column; kNoWidth leaves a column as it is
 *      keyColumn/keyField/keyIsText   the look-up of a double-clicked grid row
 *      hasStatusBar, statusModeTexts  StBarShow with four panels; whether SetButtonsState
 *                                     writes "浏览"/"编辑" into panel 4
 *      hasSearchFrame    FraFind with CmdSQL, CmdOutFile, CmdExit, CmdPrint, PgBarFind
 *      savesThroughBinding  true for the windows that save with AddNew/Update on rsList
 *      writes            where a written list writes (db::WriteTarget): by default `table`
 *                        by keyField for savesThroughBinding windows; any other list is read-only
 *      undoRestoresBookmark 撤消 of a field-by-field window goes back to the saved position
 *      setNewAdoErrors, buttonErrors, loadErrors   the error policy of each (see OnError)
 *      buttonFrameTop    space above the button bar, twips; buttonFrameHeight its least height
 *      inputFrameHeight, findFrameHeight   least opening height of the record and search
 *                        frames, twips; 0 (usual): what their boxes ask for
 * 2. In the constructor describe the record boxes in one table and build them:
 *    BuildBoxes(RecordBoxes(), columns, widths, {rows}); the search boxes
 *    likewise in FindBoxes() (kNoField, tag "2"). One row a box
 *    (common/RecordBoxes.h):
 *      {&TxtPrice, "TxtPrice", BoxKind::Money, "定价", 4, {3, 1}, 5, tip, tag, validate, ...}
 *    member, objectName, kind, caption, field position in the list (kNoField:
 *    unbound), place {row, column, rowSpan, columnSpan} in the frame's FormGrid
 *    (none: hidden, for key boxes), tab position (0: not chained), tip, lock
 *    tag (default "1" when bound, none otherwise; a check box or a button
 *    (BoxKind::Button, "文件定位") tagged "1" is enabled only while adding or
 *    editing), the Validate check (stands aside while locked unless
 *    validateWhileLocked) and the KeyPress filter (likewise, unless
 *    keyPressWhileLocked). Rows
 *    in the order the boxes were made (Tab leaves the chain's last box for the
 *    next control made). What a table cannot say stays code after BuildBoxes:
 *    a signal of the window's own, a colour (SetBoxColor, SetFrameColor), a
 *    row that takes the spare height (the FormGrid BuildBoxes returns).
 *    Never place a box at a fixed position: the window's layout gives the boxes
 *    the room the window has, and the frame scrolls when the window is too small.
 *    (The older pieces remain: FormGrid, BindInput(box, column, format),
 *    boundinputs::setTag, SetLockExtras, SetTabChain.)
 *    Config::longLists: every pick list drops down kLongListEntries entries.
 *    Config::table with keyField: the table and key the base saves and deletes by.
 * 3. Override the hooks:
 *      BuildListSQL()     the base list query (strListSQL), required
 *      RewriteHeaders()   header cells after the grid is filled (SetNewADO step 4)
 *      PostProcessRows()  grid cell rewrites and status panels (SetNewADO step 6)
 *      LayoutExtras()     work after the window has its opening size (rarely needed)
 *      FillLists()        the pick lists of Form_Load: FillPickList (common/PickList.h)
 *      AddRecord(), SaveRecord(), DeleteRecord()   添加, 保存, 删除
 *                         删除: DeleteCurrentRecord(AskDeleteRecord(name), step);
 *                         保存 field by field: CollectForSave([&] { values = ...; })
 *                         (a broken rule throws SaveRefusal), the question, then
 *                         StoreRow(adding, values, goneText) and ShowListAfterSave();
 *                         bound windows: the rule (ShowRefusal), SaveThroughBinding().
 *                         The record's key: CurrentKey() ("没有当前记录。").
 *      ModifyRecord(), UndoRecord()  修改 and 撤消; the defaults are the framework's own
 *                         (field-by-field or, with savesThroughBinding, through the binding)
 *      PresetSearch()     presets of ShowSearchFrame;  RunSearch() the search (CmdSQL)
 *      PrintList()        CmdPrint
 * 4. The opener builds the window, calls Form_Load() and shows it
 *    (WindowFactory: `auto *w = new FrmGuest; w->Form_Load(); return w;`).
 *
 * The window's parts, top to bottom, are laid out by the base: the button bar
 * (its eleven buttons share its width), the record frame FraTxtShow (its place
 * taken by the search frame FraFind while a search is set up), the list, which
 * takes the height the others leave, and the status bar. Shrunk, the bar and the
 * status bar stay whole, the list keeps a few rows and the frames scroll. Twips
 * remain only where a proportion is designed: the list's column widths
 * (Config::columnWidths, fractions of the grid's width when the list is filled).
 *
 * Pieces for the jobs every window has (common/):
 *   FormGrid (FormGrid.h)            the record and search boxes
 *   FillPickList (PickList.h)        a pick list from a query
 *   LookUpClientId, ResolveClientName (ResolveClientName.h)   which client a box names
 *   MatchBoxText (ListEntry.h)       which entry a client, case or staff box names
 *   InsertRow, UpdateRow (RowWrite.h)   the field-by-field save of one row
 *   AskSaveRecord, AskDeleteRecord... (RecordQuestions.h)   the save and delete questions
 *
 * Error policies: setNewAdoErrors (default Skip: each failing step passed over),
 * buttonErrors (default ShowAndResume with the number: branches written as Step()s
 * go on with the next step), loadErrors (default ShowAndStop with number and
 * description). A window "without a handler of its own" takes ShowAndStop: the
 * branch ends, the message shows, the window stays usable. Every event handler is
 * a boundary; no error leaves it.
 *
 * Searches: build the query with BuildOneConditionQuery(strListSQL, {LikeCondition(box,
 * "表.列"), DateRangeCondition(from, to, "表.列ymd"), ...}); when refused, return (the
 * message is shown); when applied == -1 and the window ignores an empty search, return;
 * otherwise set any status text and call ShowSearchResult(q.query) (the client window,
 * which reports nothing and does not lock: ShowSearchResult(q.query, {false, false})).
 * The Validate handlers of the search boxes call ClearOtherSearchBoxes(...).
 *
 * Helpers for the hooks:
 *   Step(fn)               one step of a button branch under the button error policy
 *   RefillList()           SetNewADO(strListSQL)
 *   ApplySavedBookmark()   back to the record 修改 (or a bound 添加) started on, found by its
 *                          key (Config::keyField), wherever the refilled list holds it (after
 *                          a search, elsewhere); a record the list no longer has is ignored
 *   PrepareInputsForAdd()  the add step of field-by-field windows: unlock, unbind, empty
 *   RebindInputs()         bind the inputs again and show the current record
 *   ReleaseList()          rsList := an unopened recordset (the inputs keep their texts)
 *   BeginBoundAdd(focus), SaveThroughBinding(), BoundUndo()   the bound-input branches
 *   WriteInputsToRecord(), BoundEditMode(), InputsChanged(), RefreshInputs()
 *   ChangedAmount(box, column[, empty])  what a save writes from a money box (nothing while
 *                          left as shown; an emptied box Null, or 0 or nothing as the window's rule says)
 *   ShowSearchResult(query) the tail of a one-condition search (see common/OneConditionSearch.h)
 *   SetStatusPanel(n, text), StatusPanelText(n)
 *
 * While the list has no record (an empty table, a list that did not open) each bound
 * input shows the text it had when it was bound: its design text.
 * The bound inputs only show rsList: they follow every move, bookmark and refill, and
 * nothing typed or set by a check reaches the database except through
 * WriteInputsToRecord(), which only the bound-input windows call when they save.
 * LockInputs(true) binds again any input an add had detached, so after a declined
 * save the boxes show the record on display, not the typed add. LocateGridRecord does
 * nothing while a record is being added or edited; "修改" and "删除" do nothing while
 * the list stands on no record (a double-click that found nothing).
 *
 * Entry-box checks (CheckDateBox, DigitKeyFilter, CheckTextLength) are in
 * common/InputChecks.h; wrap a check in StandAsideWhenLocked(box, ...) when it must
 * keep quiet while the window browses. The export (ExportGridToExcel) is in
 * common/GridExport.h; the client box (ResolveClientName with the window's
 * ClientNameTexts) in common/ResolveClientName.h.
 */
class RecordForm : public QWidget {
    Q_OBJECT
public:
    // What an operation does with an error of one of its steps.
    enum class OnError {
        Skip,          // pass over the failing step silently and run the next
        ShowAndResume, // show the message, then run the next step
        ShowAndStop,   // show the message and end the operation
        PassToCaller,  // leave it to the handler of the caller (SetNewADO only)
    };
    // The text of the message.
    enum class ErrorText {
        Number,                   // "3021"
        NumberDescription,        // "3021记录集没有打开。"
        NumberBlankDescription,   // "3021 记录集没有打开。"
        DescriptionNewlineNumber, // "记录集没有打开。\n3021"
    };
    struct ErrorPolicy {
        OnError action;
        ErrorText text;
    };

    static constexpr double kNoWidth = -1.0;

    struct Config {
        QString name;
        QString caption;
        std::vector<double> columnWidths;
        int keyColumn = 0;
        QString keyField;
        bool keyIsText = false;
        QString table; // the table whose row the record is, by keyField (save and delete)
        bool longLists = false; // every pick list drops down kLongListEntries entries
        // The list query gives its rows in ascending order of keyField (it
        // reads the table by its key). A save or delete then puts the one row
        // in place, read back by the list's own query narrowed to its key,
        // instead of reading the whole list again.
        bool listInKeyOrder = false;
        bool hasStatusBar = false;
        bool statusModeTexts = false;
        bool hasSearchFrame = true;
        bool savesThroughBinding = false;
        // Where a save through the binding writes the list's rows; left empty, the
        // list of such a window writes into `table` by keyField.
        db::WriteTarget writes;
        bool undoRestoresBookmark = true;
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
    bool isLoaded() const { return m_loaded; }

    // Replaces rsList by a new recordset over sql and binds the grid and the inputs to it.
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
    static void ReportError(const std::exception &e, ErrorText text);
    static QString ErrorMessage(const std::exception &e, ErrorText text);

    // The masks of the button bar.
    static QString MaskNone() { return QStringLiteral("fffftffffft"); }
    static QString MaskOne() { return QStringLiteral("ffffttftfft"); }
    static QString MaskFirst() { return QStringLiteral("ffttttftftt"); }
    static QString MaskLast() { return QStringLiteral("ttffttftftt"); }
    static QString MaskBetween() { return QStringLiteral("ttttttftftt"); }
    static QString MaskEditing() { return QStringLiteral("fffffftftff"); }

    // The current mask of the button bar, read from the buttons ("t" enabled).
    QString ButtonMask() const;
    // True while a record is being added or edited (the inputs are unlocked or rsList has a pending change).
    bool IsAddingOrEditing() const;
    // True when rsList stands on a record (or holds a pending add or edit);
    // "修改" and "删除" do nothing without one.
    bool HasCurrentRecord() const;

protected:
    // Hooks.
    virtual db::SqlQuery BuildListSQL() = 0;
    virtual void LayoutExtras() {}
    virtual void RewriteHeaders() {}
    virtual void PostProcessRows() {}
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
    void DefaultModify();     // 修改 as the framework gives it (field by field: from the stored record)
    void DefaultUndo();       // 撤消 of the field-by-field windows
    void ExitWindow();        // 退出

    // Helpers for the hooks.
    bool Step(const std::function<void()> &fn);
    void RefillList();
    bool HasSavedBookmark() const;
    void ApplySavedBookmark();
    void ReleaseList();
    // The write of a field-by-field save: values inserted as a new row (adding)
    // or written over the row whose key editedKey gives (asked only when
    // editing; goneText when the row is gone). A failure, of the key included,
    // is shown with its number and description; nothing is stored and the
    // window stays adding or editing. True when the row is stored.
    // The tail of a stored field-by-field save: the list read again and back on
    // the record 修改 last started on (while the list still has its place),
    // the buttons set, the inputs locked. A window whose list comes back at
    // its first record after a save says AfterSave::FirstRecord.
    enum class AfterSave { BackToRecord, FirstRecord };
    void ShowListAfterSave(AfterSave where = AfterSave::BackToRecord);
    // 否 to the save question of a field-by-field window: nothing is written and
    // the texts of typedBoxes stay in view, locked. Underneath, the boxes of an
    // add follow the list again (back on the record 修改 last started on, with
    // toSavedBookmark), so 修改 and 删除 act on the record on display and no
    // typed value of the add can be saved over it.
    void KeepTypedAfterDecline(const QList<QWidget *> &typedBoxes, bool toSavedBookmark = false);
    bool StoreRow(bool adding, const QString &table, const QString &keyColumn,
                  const std::function<qint64()> &editedKey, const ColumnValues &values, const QString &goneText);

    // The boxes of a frame from the window's table of them (common/RecordBoxes.h):
    // made in the table's order, laid out in a FormGrid of `columns` columns of
    // the relative widths given, bound, tagged, chained for Tab by their tab
    // numbers and given their checks. Returns the grid for what the table
    // cannot say (a row that takes the spare height).
    FormGrid BuildBoxes(QWidget *frame, int columns, const QList<int> &widths, const QList<RecordBox> &boxes);

    // The key of the record on display: Config::keyField of rsList's current
    // record. Throws db::DbError NoCurrentRecord ("没有当前记录。") without one.
    qint64 CurrentKey() const;

    // 删除 after the user's answer: on yes the record's row goes, the list is
    // read again (it stands at its first record) and, on either answer, the
    // buttons are set. Each step runs under the button error policy.
    enum class RemoveRow {
        ByKey,   // DELETE FROM Config::table WHERE Config::keyField = CurrentKey()
        ListRow, // the row the list stands on, through the list (a key that is not unique)
        Own,     // DeleteStep::removeOwn(CurrentKey()): the window's own statements (a cascade)
    };
    struct DeleteStep {
        RemoveRow remove = RemoveRow::ByKey;
        std::function<void(qint64 key)> removeOwn;
        // The list lets go of its rows before the row is deleted, and is read
        // again whether or not the delete went through; otherwise it is read
        // again only after a delete that went through.
        bool releaseListFirst = false;
    };
    void DeleteCurrentRecord(bool confirmed, const DeleteStep &step);
    void DeleteCurrentRecord(bool confirmed) { DeleteCurrentRecord(confirmed, DeleteStep()); }

    // The save step of a field-by-field window. CollectForSave runs collect,
    // which converts and checks every value: a SaveRefusal it throws is shown
    // (common/RecordQuestions.h), another error reported under the button
    // policy's text; true when the values are ready. StoreRow then writes them
    // into Config::table, the edited row found by CurrentKey().
    bool CollectForSave(const std::function<void()> &collect);
    bool StoreRow(bool adding, const ColumnValues &values, const QString &goneText);

    // Bound inputs.
    void BindInput(QWidget *box, int column, BoundFormat format = BoundFormat::Text);
    void SetLockExtras(const QList<QWidget *> &controls);
    void PrepareInputsForAdd();
    void UnbindInputs();
    void RebindInputs();
    bool InputsBound() const;
    void RefreshInputs();
    bool InputsChanged() const;
    // True while box shows, unchanged, the value of the current record (a
    // field-by-field save then leaves that column as it is stored).
    bool InputShowsStored(const QWidget *box) const;
    // What a field-by-field save writes from a money box into column: nothing
    // (the stored amount stays to its last decimal) while the box shows it
    // unchanged; else the typed amount, Null for an empty text. Throws
    // db::DbError naming the column for a text that is no amount.
    // A window whose rule gives an empty (or blank) box another meaning says
    // so with empty: Zero writes 0, a shown stored Null included; Keep writes
    // nothing, so the stored amount stays (a new row: the column's default).
    enum class EmptyAmount { Null, Zero, Keep };
    std::optional<QVariant> ChangedAmount(const QWidget *box, const QString &column,
                                          EmptyAmount empty = EmptyAmount::Null) const;
    int BoundEditMode() const;
    void WriteInputsToRecord();
    void BeginBoundAdd(QWidget *focusBox);
    void SaveThroughBinding();
    void BoundUndo();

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
    QWidget *RecordBoxes() const; // the record boxes' frame, inside FraTxtShow (scrolls)
    QWidget *FindBoxes() const;   // the search boxes' frame, inside FraFind (scrolls)
    QPushButton *CmdButton(int index) const;

    const Config &config() const { return m_cfg; }

    // Form state.
    std::unique_ptr<db::Recordset> rsList;
    db::SqlQuery strListSQL;
    QString strEditMode;
    QVariant varSavedBookmark;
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

    void resizeEvent(QResizeEvent *e) override;

private:
    struct Binding {
        QPointer<QWidget> box;
        int column;
        BoundFormat format;
        QString shown;
        QString design; // the box's text before any record was shown
        bool active = true;
    };
    struct StopOperation {};

    bool runStep(const ErrorPolicy &policy, const std::function<void()> &fn);
    // varSavedBookmark with the key of the record it stands on.
    void keepPlace();
    // The key of rsList's current record as the look-up compares it (a whole
    // number, or the text of a text key); invalid when there is none.
    QVariant currentKeyValue() const;
    // The row (from 0) of rsList whose key equals key; -1 when none does.
    int rowOfKey(const QVariant &key) const;
    // SetNewADO with its own policy for opening the query.
    void fillList(const db::SqlQuery &sql, const ErrorPolicy &openErrors);
    // The steps of a fill after the query: the grid takes rsList's rows, the
    // widths, the headers, the inputs and the window's row rewrites.
    void showList(bool opened);
    // After a save (or delete) of the row with this key: the list takes the
    // stored row, or lets go of it, where a fresh read of strListSQL would
    // have it, and stands on its first record. False where only a fresh read
    // can tell (a search's list, a list not in key order): nothing changed.
    struct WrittenRow {
        qint64 key = 0;
        bool deleted = false;
        // The changes of this connection to the list's tables just before and
        // after the write: any other change since the list was read (another
        // window's, another desk's) leaves only a fresh read.
        qint64 changesBefore = -1, changesAfter = -1;
    };
    bool followRow(const WrittenRow &row);
    // Counts the list's tables' changes before and after write.
    WrittenRow noteWrite(qint64 key, bool deleted, const std::function<void()> &write);
    // What the list was read against: the changes of its tables, the file's version.
    void noteListRead();
    // Where key stands, or would stand, in rsList read in ascending key
    // order (field: the key's); with checkOrder -1 when rsList is not in that order.
    int keyPlace(int field, qint64 key, bool *found, bool checkOrder) const;
    void guard(const std::function<void()> &fn);
    void attachList();
    void onListChanged();
    void showCurrentRecord();
    void clearGridRows();
    bool listOpen() const;
    QString boxShownText(const Binding &b) const;

    Config m_cfg;
    // The key of the record varSavedBookmark was kept on (m_savedKeyAt): the
    // way back after a search, whose list held it at another position.
    QVariant m_savedKey;
    QVariant m_savedKeyAt;
    // rsList was read with strListSQL (not a search's query).
    bool m_listIsWhole = false;
    // The row the last StoreRow wrote into Config::table, for the
    // ShowListAfterSave after it.
    std::optional<WrittenRow> m_stored;
    QStringList m_listTables;
    qint64 m_listChanges = -1;
    qint64 m_listVersion = -1;
    bool m_loaded = false;
    bool m_inputsLocked = false; // the inputs are editable until the load locks them
    int m_suppressRefresh = 0;
    std::vector<Binding> m_bindings;
    QList<QPointer<QWidget>> m_lockExtras;
    QPushButton *m_buttons[11] = {};
    QWidget *m_findBoxes = nullptr;
    QWidget *m_recordBoxes = nullptr;
    QScrollArea *m_recordScroll = nullptr;
    QScrollArea *m_findScroll = nullptr;
    QLabel *m_panels[4] = {};
};
