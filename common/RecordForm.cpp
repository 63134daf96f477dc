#include "common/RecordForm.h"

#include "common/FirmCaption.h"
#include "common/FormControls.h"
#include "common/GridExport.h"
#include "common/InputChecks.h"
#include "common/RecordQuestions.h"
#include "platform/PresetText.h"
#include "platform/Dates.h"
#include "platform/DbError.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"
#include "platform/WaitCursor.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Design sizes, in twips: the buttons' height, the margins of the window's
// contents and the gap between its parts, the list's least height.
constexpr double kButtonHeight = 400;
constexpr double kSideMargin = 150;
constexpr double kPartGap = 100;
constexpr double kGridMinHeight = 1500;

struct ButtonDesign {
    const char *caption;
    const char *tip;
};

const ButtonDesign kButtons[11] = {
    {"|<<", "浏览第一条记录"},
    {"<<", "浏览上一条记录"},
    {">>", "浏览下一条记录"},
    {">>|", "浏览最后一条记录"},
    {"添加", "添加一条新的记录"},
    {"修改", "修改当前记录"},
    {"保存", "单击“保存”将文本框中输入信息存入数据库。"},
    {"删除", ""},
    {"撤消", "撤消在文本框中输入的内容。"},
    {"查找", "查寻商品信息"},
    {"退出", "关闭本窗体"},
};

using ui::px;
using ui::py;

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

// A frame's boxes in a scroll area: as high as its boxes ask (or the window's
// design height, when more), and able to shrink to a few lines, scrolling the rest.
class FrameScroll : public QScrollArea {
public:
    FrameScroll(QWidget *parent, const QString &contentName) : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        auto *content = new QWidget;
        content->setObjectName(contentName);
        setWidget(content);
        content->setAutoFillBackground(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // A box or picker shown or hidden inside changes what the frame asks for.
        content->installEventFilter(this);
    }
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (obj == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(obj, e);
    }
    void setDesignHeight(int px)
    {
        m_designHeight = px;
        updateGeometry();
    }
    QSize sizeHint() const override
    {
        const QSize content = widget()->sizeHint().expandedTo(widget()->minimumSizeHint());
        const int f = 2 * frameWidth();
        return QSize(content.width() + f, std::max(content.height() + f, m_designHeight));
    }
    QSize minimumSizeHint() const override
    {
        const int lines = fontMetrics().height() * 4;
        return QSize(fontMetrics().height() * 8, std::min(sizeHint().height(), lines));
    }

private:
    int m_designHeight = 0;
};

} // namespace

record::RecordList::Settings RecordForm::listSettings(const Config &c)
{
    record::RecordList::Settings s;
    s.window = c.name;
    s.columns = c.columns;
    s.carriesRowid = c.listCarriesRowid;
    s.inKeyOrder = c.listInKeyOrder;
    s.countPanel = c.countPanel;
    s.fillErrors = c.setNewAdoErrors;
    return s;
}

RecordForm::RecordForm(const Config &config, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_cfg(config),
      m_list(listSettings(m_cfg), *this),
      m_boxes(this),
      m_save(m_list, m_boxes, *this, m_cfg.table)
{
    setObjectName(m_cfg.name);
    setWindowTitle(m_cfg.caption);
    setFont(ui::uiFont(9));

    FraButton = new QGroupBox(this);
    FraButton->setObjectName(QStringLiteral("FraButton"));
    auto *bar = new QHBoxLayout(FraButton);
    for (int i = 0; i < 11; ++i) {
        m_buttons[i] = makeButton(FraButton, QStringLiteral("CmdButton%1").arg(i), QString::fromUtf8(kButtons[i].caption),
                                  QString::fromUtf8(kButtons[i].tip));
        m_buttons[i]->setMinimumHeight(py(kButtonHeight));
        bar->addWidget(m_buttons[i], 1); // the eleven buttons share the bar
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] { CmdButton_Click(i); });
    }
    // 撤消 always leaves an add or edit: the check of the box being left (an
    // emptied time, a bad date) must not keep the user in the record.
    ui::setCausesValidation(m_buttons[8], false);
    FraButton->setMinimumHeight(py(m_cfg.buttonFrameHeight));
    // While the search frame is shown it takes the bar's place too: no empty band.
    FraButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    FraTxtShow = new QGroupBox(this);
    FraTxtShow->setObjectName(QStringLiteral("FraTxtShow"));
    auto *recordScroll = new FrameScroll(FraTxtShow, QStringLiteral("FraTxtShowBoxes"));
    recordScroll->setObjectName(QStringLiteral("FraTxtShowScroll"));
    m_recordScroll = recordScroll;
    m_recordBoxes = recordScroll->widget();
    auto *recordFrame = new QVBoxLayout(FraTxtShow);
    recordFrame->setContentsMargins(px(60), py(30), px(60), py(30));
    recordFrame->addWidget(recordScroll);

    if (m_cfg.hasSearchFrame) {
        FraFind = new QGroupBox(QStringLiteral("单一条件模糊查寻"), this);
        FraFind->setObjectName(QStringLiteral("FraFind"));
        auto *findScroll = new FrameScroll(FraFind, QStringLiteral("FraFindBoxes"));
        findScroll->setObjectName(QStringLiteral("FraFindScroll"));
        m_findScroll = findScroll;
        m_findBoxes = findScroll->widget();
        CmdSQL = makeButton(FraFind, QStringLiteral("CmdSQL"), QStringLiteral("执行查寻 "),
                            QStringLiteral("执行单一条件模糊查寻"));
        CmdPrint = makeButton(FraFind, QStringLiteral("CmdPrint"), QStringLiteral("打印(&Print)"),
                              QStringLiteral("打印列表数据。(Alt-c)"));
        CmdOutFile = makeButton(FraFind, QStringLiteral("CmdOutFile"), QStringLiteral("导出 "),
                                QStringLiteral("将列表数据导出到Excel表中"));
        CmdExit = makeButton(FraFind, QStringLiteral("CmdExit"), QStringLiteral("关闭(&Close)"),
                             QStringLiteral("关闭条件查寻窗口, 恢复商品资料窗口原状。"));
        PgBarFind = new QProgressBar(FraFind);
        PgBarFind->setObjectName(QStringLiteral("PgBarFind"));
        PgBarFind->setTextVisible(false);
        PgBarFind->setVisible(false);
        auto *side = new QVBoxLayout;
        side->addWidget(CmdSQL);
        side->addWidget(CmdPrint);
        side->addWidget(CmdOutFile);
        side->addWidget(CmdExit);
        side->addWidget(PgBarFind);
        side->addStretch(1);
        auto *row = new QHBoxLayout(FraFind);
        row->addWidget(findScroll, 1);
        row->addLayout(side);
        FraFind->setVisible(false);
        connect(CmdSQL, &QPushButton::clicked, this, &RecordForm::CmdSQL_Click);
        connect(CmdOutFile, &QPushButton::clicked, this, &RecordForm::CmdOutFile_Click);
        connect(CmdExit, &QPushButton::clicked, this, &RecordForm::CmdExit_Click);
        connect(CmdPrint, &QPushButton::clicked, this, &RecordForm::CmdPrint_Click);
    }

    HFlexGridRoom = new ui::TextGrid(this);
    HFlexGridRoom->setObjectName(QStringLiteral("HFlexGridRoom"));
    m_list.setGrid(HFlexGridRoom);
    HFlexGridRoom->setToolTip(QStringLiteral("点击列标题可排序"));
    connect(HFlexGridRoom, &ui::TextGrid::Click, this, &RecordForm::HFlexGridRoom_Click);
    connect(HFlexGridRoom, &ui::TextGrid::DblClick, this, &RecordForm::HFlexGridRoom_DblClick);

    // Until a list is loaded the bar offers what an empty list offers.
    SetButtons(MaskNone());

    if (m_cfg.hasStatusBar) {
        StBarShow = new QStatusBar(this);
        StBarShow->setObjectName(QStringLiteral("StBarShow"));
        StBarShow->setSizeGripEnabled(false);
        const int stretch[4] = {1, 2, 3, 4};
        for (int i = 0; i < 4; ++i) {
            m_panels[i] = new QLabel(StBarShow);
            m_panels[i]->setObjectName(QStringLiteral("StBarShowPanel%1").arg(i + 1));
            m_panels[i]->setFrameShape(QFrame::StyledPanel);
            m_panels[i]->setFrameShadow(QFrame::Sunken);
            StBarShow->addWidget(m_panels[i], stretch[i]);
        }
    }

    // The window's parts top to bottom; the list takes what the others leave.
    HFlexGridRoom->setMinimumHeight(py(kGridMinHeight));
    HFlexGridRoom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    auto *parts = new QVBoxLayout;
    parts->setContentsMargins(px(kSideMargin), py(m_cfg.buttonFrameTop), px(kSideMargin), py(kPartGap));
    parts->setSpacing(py(kPartGap));
    parts->addWidget(FraButton);
    parts->addWidget(FraTxtShow);
    if (FraFind)
        parts->addWidget(FraFind);
    parts->addWidget(HFlexGridRoom, 1);
    auto *window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addLayout(parts, 1);
    if (StBarShow)
        window->addWidget(StBarShow);
}

RecordForm::~RecordForm() = default;

// ---------------------------------------------------------------- errors

bool RecordForm::Step(const std::function<void()> &fn)
{
    return record::RunStep(m_cfg.buttonErrors, fn);
}

void RecordForm::guard(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const record::StopOperation &) {
        // Already reported.
    } catch (const UnknownColumn &) {
        throw;
    } catch (const std::exception &e) {
        ReportError(e, m_cfg.buttonErrors.text);
    } catch (...) {
        ReportError(std::runtime_error("unknown error"), m_cfg.buttonErrors.text);
    }
}

// ---------------------------------------------------------------- load and layout

void RecordForm::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // The first status panel shows the date, as a date panel does.
    SetStatusPanel(1, dates::shortDate(dates::today()));
    const ErrorPolicy &p = m_cfg.loadErrors;
    try {
        record::RunStep(p, [this] {
            if (m_cfg.longLists)
                LengthenLists(this);
            LayoutRecordForm();
        });
        record::RunStep(p, [this] { m_list.setQuery(BuildListSQL()); });
        record::RunStep(p, [this] { SetNewADO(strListSQL()); });
        record::RunStep(p, [this] { SetButtonsState(); });
        QCoreApplication::processEvents();
        record::RunStep(p, [this] { LockInputs(true); });
        record::RunStep(p, [this] { FillLists(); });
        record::RunStep(p, [this] { AppendFirmCaption(); });
    } catch (const record::StopOperation &) {
        // The load ends here; the window stays open with what was done.
    } catch (const UnknownColumn &) {
        throw;
    } catch (const std::exception &e) {
        ReportError(e, p.text);
    }
}

void RecordForm::LayoutRecordForm()
{
    // The window's opening size and place; its layout arranges the parts inside
    // and follows every later change of size.
    const QSize screen = ui::screenSizeTwips();
    move(px(100), py(50));
    resize(px(screen.width() - 400 - ui::kSideBordersTwips), py(screen.height() - 1000 - ui::kCaptionAndBordersTwips));

    // A design height asks for at least that much room at the opening size.
    if (m_cfg.inputFrameHeight > 0)
        static_cast<FrameScroll *>(m_recordScroll)->setDesignHeight(py(m_cfg.inputFrameHeight) - py(60));
    if (FraFind && m_cfg.findFrameHeight > 0)
        static_cast<FrameScroll *>(m_findScroll)->setDesignHeight(py(m_cfg.findFrameHeight) - py(60));
    // Sizes now, not when the window is first shown: the list's column widths
    // are fractions of the grid's width.
    layout()->activate();
}

void RecordForm::AppendFirmCaption()
{
    ::AppendFirmCaption(this);
}

// ---------------------------------------------------------------- list

void RecordForm::SetNewADO(const db::SqlQuery &sql)
{
    m_list.fill(sql, m_cfg.setNewAdoErrors);
}

qint64 RecordForm::CurrentKey() const
{
    return m_list.currentKey();
}

int RecordForm::ColumnOf(const QString &name) const
{
    return listOpen() ? rsList()->fieldIndex(name) : -1;
}

// ---------------------------------------------------------------- boxes

FormGrid RecordForm::BuildBoxes(QWidget *frame, int columns, const QList<int> &widths, const QList<RecordBox> &boxes)
{
    return m_boxes.build(frame, columns, widths, boxes);
}

void RecordForm::PrepareInputsForAdd()
{
    m_boxes.prepareForAdd();
}

void RecordForm::AddEmptyRecord(QWidget *focusBox)
{
    if (listOpen() && rsList()->RecordCount() >= 1)
        m_list.keepPlace();
    m_boxes.prepareForAdd();
    m_boxes.emptyAll();
    if (focusBox)
        focusBox->setFocus();
    SetButtons(MaskEditing());
    strEditMode = QStringLiteral("add");
}

bool RecordForm::InputsBound() const
{
    return m_boxes.bound();
}

void RecordForm::RefreshInputs()
{
    m_boxes.showCurrent(m_list.rows());
}

bool RecordForm::InputsChanged() const
{
    return m_boxes.changed();
}

bool RecordForm::InputShowsStored(const QWidget *box) const
{
    return m_boxes.showsStored(box);
}

QList<QWidget *> RecordForm::BoundBoxes() const
{
    return m_boxes.boxes();
}

// ---------------------------------------------------------------- save and delete

void RecordForm::SaveByRows(const SaveSteps &steps)
{
    using State = record::RecordSave::State;
    m_save.save(steps, strEditMode == QLatin1String("add")    ? State::Adding
                       : strEditMode == QLatin1String("edit") ? State::Editing
                                                              : State::Browsing);
}

void RecordForm::DeleteCurrentRecord(bool confirmed, const DeleteStep &step)
{
    m_save.remove(confirmed, step);
}

void RecordForm::KeepTypedAfterDecline(const QList<QWidget *> &typedBoxes, bool toSavedBookmark)
{
    m_save.keepTypedAfterDecline(typedBoxes, toSavedBookmark);
}

// ---------------------------------------------------------------- buttons

QPushButton *RecordForm::CmdButton(int index) const
{
    return index >= 0 && index < 11 ? m_buttons[index] : nullptr;
}

QString RecordForm::ButtonMask() const
{
    QString mask;
    for (auto *b : m_buttons)
        mask += b->isEnabled() ? QLatin1Char('t') : QLatin1Char('f');
    return mask;
}

bool RecordForm::HasCurrentRecord() const
{
    return m_list.hasCurrentRecord();
}

bool RecordForm::IsAddingOrEditing() const
{
    return !m_boxes.locked();
}

void RecordForm::SetButtons(const QString &mask)
{
    for (int k = 0; k < mask.size() && k < 11; ++k)
        m_buttons[k]->setEnabled(mask.at(k) == QLatin1Char('t'));
}

void RecordForm::SetButtonsState()
{
    // A list that could not be opened holds no record.
    const db::Recordset *rows = rsList();
    const int n = listOpen() ? rows->RecordCount() : 0;
    if (n == 0) {
        SetButtons(MaskNone());
        return;
    }
    if (m_cfg.statusModeTexts)
        SetStatusPanel(4, QStringLiteral("浏览"));
    if (n == 1)
        SetButtons(MaskOne());
    else if (rows->AbsolutePosition() == 1 || rows->BOF())
        SetButtons(MaskFirst());
    else if (rows->EOF_() || rows->AbsolutePosition() == n)
        SetButtons(MaskLast());
    else
        SetButtons(MaskBetween());
}

void RecordForm::LockInputs(bool lock)
{
    m_boxes.lock(lock);
    if (!lock)
        return;
    // Boxes an add had detached show the list again once the add is over, so
    // that nothing typed for it can later be saved over the record on
    // display, and follow it again: the list tells them when it moves.
    if (!m_boxes.bound())
        m_boxes.attach(m_list.rows());
    m_list.listen();
}

void RecordForm::CmdButton_Click(int index)
{
    guard([&] {
        switch (index) {
        case 0:
        case 1:
        case 2:
        case 3:
            Navigate(index);
            break;
        case 4:
            AddRecord();
            break;
        case 5:
            // A double-click that found nothing leaves the list past its end:
            // there is no record to change or delete.
            if (HasCurrentRecord())
                BeginEdit();
            break;
        case 6:
            SaveRecord();
            break;
        case 7:
            if (HasCurrentRecord())
                DeleteRecord();
            break;
        case 8:
            UndoRecord();
            break;
        case 9:
            ShowSearchFrame();
            break;
        case 10:
            ExitWindow();
            break;
        default:
            break;
        }
    });
}

void RecordForm::Navigate(int index)
{
    Step([&] { m_list.move(index); });
    Step([&] { SetButtonsState(); });
}

void RecordForm::BeginEdit()
{
    // The window's 修改, then the numbers its Id boxes hold, which a save
    // compares with: the record's stored ones, also after a 修改 that failed
    // half-way.
    const auto noteHeld = [this] { m_boxes.noteHeldIds(strEditMode == QLatin1String("edit")); };
    try {
        ModifyRecord();
    } catch (...) {
        noteHeld();
        throw;
    }
    noteHeld();
}

void RecordForm::ModifyRecord()
{
    DefaultModify();
}

void RecordForm::UndoRecord()
{
    DefaultUndo();
}

void RecordForm::DefaultModify()
{
    // What a check changed while browsing was only shown: an edit starts
    // from the stored record.
    Step([&] { RefreshInputs(); });
    Step([&] { m_list.keepPlace(); });
    Step([&] { SetButtonsState(); });
    Step([&] { LockInputs(false); });
    Step([&] { SetButtons(MaskEditing()); });
    strEditMode = QStringLiteral("edit");
}

void RecordForm::DefaultUndo()
{
    // A row a save has just found gone is not listed again: the list is read afresh.
    if (m_cfg.undoKeepsListWhenUntyped && strEditMode == QLatin1String("edit") && !InputsChanged()
        && !m_list.rowKnownGone()) {
        Step([&] { RefreshInputs(); });
        Step([&] { SetButtonsState(); });
        Step([&] { LockInputs(true); });
        return;
    }
    Step([&] { HFlexGridRoom->unbind(); });
    Step([&] { SetNewADO(strListSQL()); });
    if (m_cfg.undoRestoresBookmark) {
        Step([&] {
            if (m_list.hasSavedPlace() && rsList()->RecordCount() > 1)
                m_list.backToSavedPlace();
        });
    }
    Step([&] { SetButtonsState(); });
    Step([&] { LockInputs(true); });
}

void RecordForm::ExitWindow()
{
    m_list.release();
    close();
}

// ---------------------------------------------------------------- search frame

void RecordForm::ShowSearchFrame()
{
    if (!FraFind)
        return;
    FraButton->setVisible(false);
    FraTxtShow->setVisible(false);
    FraFind->setVisible(true);
    layout()->activate(); // the search frame takes the record frame's place now
    PresetSearch();
}

void RecordForm::CloseSearchFrame()
{
    FraButton->setVisible(true);
    FraTxtShow->setVisible(true);
    if (FraFind)
        FraFind->setVisible(false);
    layout()->activate();
}

bool RecordForm::ShowSearchResult(const db::SqlQuery &query, SearchEnd end)
{
    // A search whose query fails says so with the error, whatever the window does
    // with a failing list otherwise: an empty list would read as "nothing found".
    const ErrorText text = m_cfg.setNewAdoErrors.text == ErrorText::Number ? ErrorText::NumberBlankDescription
                                                                           : m_cfg.setNewAdoErrors.text;
    m_list.fill(query, {OnError::ShowAndStop, text});
    CloseSearchFrame();
    const bool failed = !listOpen();
    const bool notFound = !failed && end.reportNotFound && rsList()->RecordCount() == 0;
    if (notFound)
        ui::msgBox(QStringLiteral("没有找到一条相符合的记录!"), ui::Buttons::Ok);
    if (failed || notFound)
        SetNewADO(strListSQL());
    SetButtonsState();
    if (end.lockInputs)
        LockInputs(true);
    return !failed && !notFound;
}

void RecordForm::CmdSQL_Click()
{
    guard([&] { RunSearch(); });
}

void RecordForm::CmdOutFile_Click()
{
    guard([&] {
        ui::WaitCursor wait;
        ExportGridToExcel(*HFlexGridRoom, PgBarFind);
    });
}

void RecordForm::CmdExit_Click()
{
    guard([&] { CloseSearchFrame(); });
}

void RecordForm::CmdPrint_Click()
{
    guard([&] { PrintList(); });
}

// ---------------------------------------------------------------- grid

void RecordForm::HFlexGridRoom_Click()
{
    guard([&] { ToggleGridSort(); });
}

void RecordForm::HFlexGridRoom_DblClick()
{
    guard([&] { LocateGridRecord(); });
}

void RecordForm::ToggleGridSort()
{
    if (HFlexGridRoom->Row() != 1)
        return;
    // The first sort of the window's life is descending; each further one reverses it.
    HFlexGridRoom->sortGeneric(!blnSortDesc);
    blnSortDesc = !blnSortDesc;
}

void RecordForm::LocateGridRecord()
{
    // A double-click must not move the record under a pending add or edit.
    if (IsAddingOrEditing())
        return;
    m_list.locateGridRow();
}

// ---------------------------------------------------------------- status bar

void RecordForm::SetStatusPanel(int panel, const QString &text)
{
    if (StBarShow && panel >= 1 && panel <= 4)
        m_panels[panel - 1]->setText(text);
}

QString RecordForm::StatusPanelText(int panel) const
{
    if (StBarShow && panel >= 1 && panel <= 4)
        return m_panels[panel - 1]->text();
    return QString();
}
