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
#include <stdexcept>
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
 * Its parts, by job:
 *   RecordForm.cpp       the frame (button bar, record and search frames, list,
 *                        status bar), the list and its refill, the buttons, the
 *                        search frame, the error policies
 *   RecordFormBoxes.cpp  the boxes: the table of Box rows that makes them, and
 *                        their binding to the list's columns by name
 *   RecordFormSave.cpp   the save and delete: the record's key, the values the
 *                        rows give, the one save sequence, the delete by key
 *
 * How to write a window on the base
 * ---------------------------------
 * A whole small window (a library of books, saved field by field):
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
 *           c.columnWidths = {0.0001, 0.5, 0.2, 0.3};
 *           c.keyField = "书架ID";
 *           c.table = "书架";
 *           return c;
 *       }
 *       QLineEdit *TxtTitle = nullptr, *TxtPrice = nullptr;
 *       QPlainTextEdit *TxtMemo = nullptr;
 *   };
 *
 * The opener builds it, calls Form_Load() and shows it (WindowFactory).
 *
 * The window's parts, top to bottom, are laid out by the base: the button bar
 * (its eleven buttons share its width), the record frame FraTxtShow (its place
 * and the bar's taken by the search frame FraFind while a search is set up), the list, which
 * takes the height the others leave, and the status bar. Shrunk, the bar and the
 * status bar stay whole, the list keeps a few rows and the frames scroll. Twips
 * remain only where a proportion is designed: the list's column widths
 * (Config::columnWidths, fractions of the grid's width when the list is filled).
 *
 * A field-by-field row says everything about its box, e.g. the case's hearing date:
 *
 *   Box(&TxtKTRQ, "TxtKTRQ").date().caption("开庭日期").column("开庭日期")
 *       .saves().ymd("开庭日期ymd").whenEmpty(WhenEmpty::Keep).at(4, 1)
 *       .validateAlways([this](bool &c) { TxtKTRQ_Validate(c); })
 *
 * a date box, captioned, showing the list's column 开庭日期 (found by name each
 * time the list is read; a name the list lacks throws UnknownColumn), saved
 * as a date with its number in 开庭日期ymd, an emptied box leaving the stored
 * date, in the grid's row 4, column 1, its check running while browsing too.
 *
 * The boxes (RecordFormBoxes.cpp, common/RecordBoxes.h)
 *   BuildBoxes(frame, columns, widths, {rows}) makes the boxes in the rows'
 *   order, lays them out in one FormGrid (a row without at() is a hidden key
 *   box), binds each column() by name, tags them ("1" for a bound box: locked
 *   while browsing, emptied by 添加; tag() says otherwise, e.g. "2" for search
 *   boxes), chains them for Tab in the rows' order and installs validate() and
 *   keyPress() (standing aside while the box is locked, unless ...Always).
 *   A window states a tab chain of its own (SetTabChain) only where its order
 *   is not the rows'. What a table cannot say stays code after BuildBoxes: a
 *   signal, a colour (SetBoxColor, SetFrameColor), a row that takes the spare
 *   height (the FormGrid BuildBoxes returns). No box at a fixed position.
 *   The search boxes likewise in FindBoxes().
 *
 * The save (RecordFormSave.cpp)
 *   Field by field: each row says how its box is written (saves(),
 *   savesWithBlank(), savesWithBlankOnAdd(), savesId() through the shared
 *   look-up, into(), ymd(), whenEmpty()); SaveByRows(SaveSteps) runs the
 *   window's own checks (check: a SaveRefusal), converts every box (a value
 *   that does not convert is refused naming its column), asks (ask), writes
 *   one INSERT or UPDATE into Config::table, runs stored (a number file) and
 *   shows the list (ShowListAfterSave). On 修改 only the boxes the user changed
 *   are written: a box left as shown leaves its column exactly as stored.
 *   Columns computed from several boxes come from SaveSteps::more.
 *   Through the binding (savesThroughBinding): the window's rule (ShowRefusal),
 *   then SaveThroughBinding(), which writes the changed boxes likewise.
 *   删除: DeleteCurrentRecord(AskDeleteRecord(name), step). The key: CurrentKey().
 *
 * Config: name, caption, columnWidths (fractions of the grid; kNoWidth leaves a
 * column), keyColumn/keyField/keyIsText (the double-click look-up and the key),
 * table, longLists, hasStatusBar/statusModeTexts, hasSearchFrame,
 * savesThroughBinding, writes (db::WriteTarget of a bound list),
 * undoRestoresBookmark, the error policies (setNewAdoErrors, buttonErrors,
 * loadErrors), buttonFrameTop/Height, inputFrameHeight, findFrameHeight.
 *
 * Hooks: BuildListSQL() (required), RewriteHeaders(), PostProcessRows() (grid
 * column rules, status panels), LayoutExtras(), FillLists() (FillPickList),
 * AddRecord(), SaveRecord(), DeleteRecord(), ModifyRecord(), UndoRecord()
 * (defaults: DefaultModify, DefaultUndo or BoundUndo), PresetSearch(),
 * RunSearch(), PrintList().
 *
 * Helpers: Step(fn) (one step under the button error policy), RefillList(),
 * ApplySavedBookmark() (back to the record 修改 started on, by its key),
 * PrepareInputsForAdd(), RebindInputs(), ReleaseList(), BeginBoundAdd(focus),
 * BoundUndo(), KeepTypedAfterDecline(boxes), BoundBoxes(), InputShowsStored(box),
 * ShowSearchResult(query) (the tail of a one-condition search,
 * common/OneConditionSearch.h), SetStatusPanel(n, text).
 *
 * Error policies: setNewAdoErrors (default Skip), buttonErrors (default
 * ShowAndResume with the number), loadErrors (default ShowAndStop with number
 * and description). Every event handler is a boundary; no error leaves it,
 * except UnknownColumn, a wrong table of boxes.
 *
 * The bound inputs only show rsList: they follow every move, bookmark and
 * refill; nothing typed or set by a check reaches the database except through
 * a save. While the list has no record each bound box shows its design text.
 * LockInputs(true) binds again any box an add had detached. LocateGridRecord
 * does nothing while a record is added or edited; 修改 and 删除 do nothing
 * while the list stands on no record.
 *
 * Pieces for the jobs every window has (common/): FormGrid, FillPickList
 * (PickList.h), LookUpClientId/ResolveClientName (ResolveClientName.h),
 * MatchBoxText (ListEntry.h), InsertRow/UpdateRow (RowWrite.h), the questions
 * (RecordQuestions.h), the entry checks (InputChecks.h), ExportGridToExcel
 * (GridExport.h).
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

    // A box bound to a column that the list does not hold: the window's table
    // of boxes is wrong. No error policy passes over it; it leaves every
    // handler, so that the window's tests fail at once.
    struct UnknownColumn : std::logic_error {
        using std::logic_error::logic_error;
    };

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
        // Where the list's own rows are written (a delete of the list's row),
        // for a table whose rows are told apart by a key the list does not
        // show among its fields (a rowid); a save and a delete by key then
        // write the row of that key. Left empty, the list is read only.
        db::WriteTarget writes;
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

    // The boxes of a frame from the window's table of them (common/RecordBoxes.h):
    // made in the table's order, laid out in a FormGrid of `columns` columns of
    // the relative widths given, bound by their columns' names, tagged,
    // chained for Tab in the rows' order and given their checks. Returns the grid for what the table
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

    // What a save writes from the boxes' rows (BoxSave): every saved box on
    // add; on edit only the boxes the user changed, and the number of an Id
    // box only where it now names another record than the one stored. Every
    // Id box is looked up either way. Throws db::DbError for a value that
    // does not convert, naming its column, and the Id look-up's SaveRefusal.
    ColumnValues BoxValues(bool adding) const;
    // The boxes bound to the list's columns, in the rows' order.
    QList<QWidget *> BoundBoxes() const;

    // The save of a field-by-field window, one sequence for all: the window's
    // own checks (check, throwing SaveRefusal) and every box's value, then
    // beforeQuestion, the question (ask), one INSERT or UPDATE into
    // Config::table, stored (a number file, a pick forgotten) and the list
    // (ShowListAfterSave). A 否 runs declined (default: KeepTypedAfterDecline).
    struct SaveSteps {
        std::function<void()> check;
        // Columns the window computes from several boxes (an expiry from a
        // term), added to the boxes' values; adding tells add from edit.
        std::function<void(ColumnValues &values, bool adding)> more;
        std::function<void()> beforeQuestion;
        std::function<bool()> ask;
        std::function<void()> declined;
        std::function<void(bool adding)> stored;
        QString goneText;
        // The key of the edited row; default: CurrentKey().
        std::function<qint64()> editedKey;
        AfterSave where = AfterSave::BackToRecord;
        // The boxes' values are converted after the question (the window's
        // own checks still come first): a value that does not convert is
        // reported after the user said yes.
        bool convertAfterQuestion = false;
    };
    void SaveByRows(const SaveSteps &steps);

    // Bound inputs.
    // Binds box to the list's column of that name; the position is found each
    // time the list is read. A name the list does not hold throws UnknownColumn.
    void BindInput(QWidget *box, const QString &column, BoundFormat format = BoundFormat::Text);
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
    // 添加 of a window whose add shows an empty record: every bound box
    // emptied and every tick taken away, the inputs unlocked, focusBox given
    // the focus; the place the list stood on is kept, to come back to after
    // the save or 撤消.
    void AddEmptyRecord(QWidget *focusBox);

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
        QString columnName;
        int column = -1; // its position in the list last read; -1: none
        BoundFormat format = BoundFormat::Text;
        QString shown;
        QString design; // the box's text before any record was shown
        bool active = true;
    };
    struct StopOperation {};

    bool runStep(const ErrorPolicy &policy, const std::function<void()> &fn);
    // Runs collect, which checks and converts the values of a save: a
    // SaveRefusal it throws is shown (common/RecordQuestions.h), another error
    // reported under the button policy's text; true when the values are ready.
    bool CollectForSave(const std::function<void()> &collect);
    // The write of a save: values inserted as a new row (adding) or written
    // over the row whose key editedKey gives (goneText when the row is gone).
    // A failure, of the key included, is shown with its number and
    // description; nothing is stored and the window stays adding or editing.
    bool StoreRow(bool adding, const QString &table, const QString &keyColumn,
                  const std::function<qint64()> &editedKey, const ColumnValues &values, const QString &goneText);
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
    void findBoundColumns();
    // The column a save and a delete find the record's row by.
    QString writeKey() const { return m_cfg.writes.key.isEmpty() ? m_cfg.keyField : m_cfg.writes.key; }
    void onListChanged();
    void showCurrentRecord();
    void clearGridRows();
    bool listOpen() const;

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
    // The opening of the shared connection the list was read on: a backup or
    // an import opens a new one, whose counts start again.
    qint64 m_listGeneration = 0;
    qint64 m_listChanges = -1;
    qint64 m_listVersion = -1;
    bool m_loaded = false;
    bool m_inputsLocked = false; // the inputs are editable until the load locks them
    std::vector<Binding> m_bindings;
    struct SavedBox {
        QPointer<QWidget> box;
        BoxKind kind;
        QString listColumn;
        BoxSave save;
        // An Id box's record number as 修改 began: the stored one.
        std::optional<qint64> heldAtEdit;
    };
    // Notes each Id box's held number once the window's 修改 has run.
    void noteHeldIds();
    std::vector<SavedBox> m_saves;
    QList<QPointer<QWidget>> m_lockExtras;
    QPushButton *m_buttons[11] = {};
    QWidget *m_findBoxes = nullptr;
    QWidget *m_recordBoxes = nullptr;
    QScrollArea *m_recordScroll = nullptr;
    QScrollArea *m_findScroll = nullptr;
    QLabel *m_panels[4] = {};
};
