#include "common/RecordForm.h"

#include "common/Mdl.h"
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

#include <QCheckBox>
#include <QComboBox>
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
#include <cmath>
#include <utility>

namespace {

// Errors that do not come from the data layer carry this number.
constexpr int kProgramErrorNumber = 1000;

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

int px(double twips) { return ui::twipsToPixelsX(twips); }
int py(double twips) { return ui::twipsToPixelsY(twips); }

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

RecordForm::RecordForm(const Config &config, QWidget *parent)
    : QWidget(parent, Qt::Window), m_cfg(config)
{
    setObjectName(m_cfg.name);
    setWindowTitle(m_cfg.caption);
    setFont(ui::uiFont(9));
    rsList = std::make_unique<db::Recordset>();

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

RecordForm::~RecordForm()
{
    // The recordset's listener points at this window.
    if (rsList)
        rsList->setChangeListener({});
}

// ---------------------------------------------------------------- errors

QString RecordForm::ErrorMessage(const std::exception &e, ErrorText text)
{
    int number = kProgramErrorNumber;
    QString description = QString::fromUtf8(e.what());
    if (const auto *dbe = dynamic_cast<const db::DbError *>(&e)) {
        number = dbe->number();
        description = dbe->description();
    }
    const QString n = QString::number(number);
    switch (text) {
    case ErrorText::Number:
        return n;
    case ErrorText::NumberDescription:
        return n + description;
    case ErrorText::NumberBlankDescription:
        return n + QLatin1Char(' ') + description;
    case ErrorText::DescriptionNewlineNumber:
        return description + QLatin1Char('\n') + n;
    }
    return n;
}

void RecordForm::ReportError(const std::exception &e, ErrorText text)
{
    try {
        ui::msgBox(ErrorMessage(e, text), ui::Buttons::Ok);
    } catch (...) {
        // Reporting must not raise a second error out of a handler.
    }
}

bool RecordForm::runStep(const ErrorPolicy &policy, const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const StopOperation &) {
        throw;
    } catch (const UnknownColumn &) {
        throw;
    } catch (const std::exception &e) {
        switch (policy.action) {
        case OnError::Skip:
            return false;
        case OnError::ShowAndResume:
            ReportError(e, policy.text);
            return false;
        case OnError::ShowAndStop:
            ReportError(e, policy.text);
            throw StopOperation{};
        case OnError::PassToCaller:
            throw;
        }
    }
    return false;
}

bool RecordForm::Step(const std::function<void()> &fn)
{
    return runStep(m_cfg.buttonErrors, fn);
}

void RecordForm::guard(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const StopOperation &) {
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
        runStep(p, [this] {
            if (m_cfg.longLists)
                LengthenLists(this);
            LayoutRecordForm();
            LayoutExtras();
        });
        runStep(p, [this] { strListSQL = BuildListSQL(); });
        runStep(p, [this] { SetNewADO(strListSQL); });
        runStep(p, [this] { SetButtonsState(); });
        QCoreApplication::processEvents();
        runStep(p, [this] { LockInputs(true); });
        runStep(p, [this] { FillLists(); });
        runStep(p, [this] { AppendFirmCaption(); });
    } catch (const StopOperation &) {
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

void RecordForm::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
}

void RecordForm::AppendFirmCaption()
{
    ::AppendFirmCaption(this);
}

// ---------------------------------------------------------------- list

bool RecordForm::listOpen() const
{
    return rsList && rsList->isOpen();
}

void RecordForm::clearGridRows()
{
    HFlexGridRoom->setRows(1);
}

void RecordForm::SetNewADO(const db::SqlQuery &sql)
{
    fillList(sql, m_cfg.setNewAdoErrors);
}

void RecordForm::fillList(const db::SqlQuery &sql, const ErrorPolicy &openErrors)
{
    // Every list load and search comes through here; a long list takes a while.
    ui::WaitCursor wait;
    m_stored.reset();
    m_listIsWhole = false;
    try {
        // 1. A new recordset; the previous one is dropped.
        if (rsList)
            rsList->setChangeListener({});
        rsList = std::make_unique<db::Recordset>();
        const bool opened = runStep(openErrors, [&] {
            try {
                rsList->Open(sql, mdl::DbConn(), m_cfg.writes);
            } catch (...) {
                // The grid and the inputs show what the list holds: nothing.
                clearGridRows();
                attachList();
                throw;
            }
        });
        m_listIsWhole = opened && sql.sql == strListSQL.sql && sql.params == strListSQL.params;
        if (m_listIsWhole)
            noteListRead();
        showList(opened);
    } catch (const StopOperation &) {
        // Reported; SetNewADO ends and its caller goes on.
    }
}

void RecordForm::showList(bool opened)
{
    const ErrorPolicy &p = m_cfg.setNewAdoErrors;
    if (opened) {
        // 2. The grid copies the rows.
        runStep(p, [&] { HFlexGridRoom->bindRecordset(*rsList); });
        // 3. Column widths as fractions of the grid's width, in whole twips.
        runStep(p, [&] {
            const double gridTw = ui::pixelsToTwipsX(HFlexGridRoom->width());
            const int n = std::min(int(m_cfg.columnWidths.size()), HFlexGridRoom->Cols());
            for (int c = 0; c < n; ++c) {
                const double f = m_cfg.columnWidths[size_t(c)];
                if (f >= 0)
                    HFlexGridRoom->setColWidthTwips(c, std::round(gridTw * f));
            }
        });
    }
    // 4. Header cells of the window.
    runStep(p, [&] { RewriteHeaders(); });
    // 5. Every record input follows rsList by its column name.
    runStep(p, [&] { attachList(); });
    // 6. Row rewrites and status panels of the window.
    runStep(p, [&] { PostProcessRows(); });
}

int RecordForm::keyPlace(int field, qint64 key, bool *found, bool checkOrder) const
{
    const auto block = rsList->rowBlock();
    const std::vector<int> &rows = rsList->blockRows();
    if (checkOrder) {
        qint64 last = 0;
        for (size_t r = 0; r < rows.size(); ++r) {
            if (!block->isInteger(rows[r], field))
                return -1;
            const qint64 v = block->value(rows[r], field).toLongLong();
            if (r > 0 && v <= last)
                return -1;
            last = v;
        }
    }
    const auto at = std::lower_bound(rows.begin(), rows.end(), key, [&](int row, qint64 k) {
        return block->value(row, field).toLongLong() < k;
    });
    *found = at != rows.end() && block->isInteger(*at, field) && block->value(*at, field).toLongLong() == key;
    return int(at - rows.begin());
}

void RecordForm::noteListRead()
{
    m_listChanges = m_listVersion = -1;
    try {
        db::Connection &conn = mdl::DbConn();
        m_listTables = rsList->tablesRead();
        m_listGeneration = conn.generation();
        m_listChanges = conn.changesTo(m_listTables);
        m_listVersion = conn.dataVersion();
    } catch (const std::exception &) {
        // Unknown: the next save reads the list again.
    }
}

RecordForm::WrittenRow RecordForm::noteWrite(qint64 key, bool deleted, const std::function<void()> &write)
{
    WrittenRow row{key, deleted};
    auto changes = [&]() -> qint64 {
        try {
            return m_listChanges >= 0 ? mdl::DbConn().changesTo(m_listTables) : -1;
        } catch (const std::exception &) {
            return -1;
        }
    };
    row.changesBefore = changes();
    write();
    row.changesAfter = changes();
    return row;
}

bool RecordForm::followRow(const WrittenRow &row)
{
    if (!m_cfg.listInKeyOrder || !m_listIsWhole || !listOpen() || m_listChanges < 0)
        return false;
    ui::WaitCursor wait;
    try {
        db::Connection &conn = mdl::DbConn();
        // Nothing but this write changed the list's tables since they were
        // read, on the very connection they were read on.
        if (conn.generation() != m_listGeneration || row.changesBefore != m_listChanges || row.changesAfter != conn.changesTo(m_listTables)
            || conn.dataVersion() != m_listVersion)
            return false;
        if (rsList->EditMode() != db::Recordset::EditNone)
            return false;
        const int field = rsList->fieldIndex(m_cfg.keyField);
        bool found = false;
        // The order is checked whole (a few milliseconds for a long list): a
        // list out of key order would take the row in a wrong place.
        const int at = field < 0 ? -1 : keyPlace(field, row.key, &found, true);
        if (at < 0)
            return false;
        // The stored row as the list's own query gives it (joined columns,
        // conversions), or nothing where the list leaves it out.
        db::Recordset stored;
        if (!row.deleted) {
            QString keyName = m_cfg.keyField;
            keyName.replace(QLatin1Char('"'), QLatin1String("\"\""));
            stored.Open(db::SqlQuery(QStringLiteral("SELECT * FROM (%1) WHERE \"%2\" = ?").arg(strListSQL.sql, keyName),
                                     strListSQL.params + QVariantList{row.key}),
                        conn, m_cfg.writes);
            if (stored.rowCount() > 1)
                return false;
        }
        const bool listed = !row.deleted && stored.rowCount() == 1;
        rsList->setChangeListener({});
        if (found && listed)
            rsList->replaceRowFrom(at, stored, 0);
        else if (found)
            rsList->removeRow(at);
        else if (listed)
            rsList->insertRowFrom(at, stored, 0);
        // Where a fresh read stands.
        rsList->MoveFirst();
        m_listChanges = row.changesAfter;
    } catch (const std::exception &) {
        return false;
    }
    try {
        showList(true);
    } catch (const StopOperation &) {
        // Reported, as a fresh read's would be.
    }
    return true;
}

void RecordForm::RefillList()
{
    SetNewADO(strListSQL);
}

void RecordForm::ShowListAfterSave(AfterSave where)
{
    const std::optional<WrittenRow> stored = std::exchange(m_stored, std::nullopt);
    if (!stored || !followRow(*stored)) {
        Step([&] { ReleaseList(); });
        Step([&] { RefillList(); });
    }
    if (where == AfterSave::BackToRecord)
        Step([&] { ApplySavedBookmark(); });
    Step([&] { SetButtonsState(); });
    Step([&] { LockInputs(true); });
}

void RecordForm::ReleaseList()
{
    if (rsList)
        rsList->setChangeListener({});
    rsList = std::make_unique<db::Recordset>();
}

bool RecordForm::HasSavedBookmark() const
{
    return varSavedBookmark.toString().length() > 0;
}

void RecordForm::keepPlace()
{
    varSavedBookmark = rsList->Bookmark();
    m_savedKey = QVariant();
    try {
        m_savedKey = currentKeyValue();
    } catch (const std::exception &) {
        // Without a key the position serves.
    }
    m_savedKeyAt = varSavedBookmark;
}

void RecordForm::ApplySavedBookmark()
{
    if (!HasSavedBookmark() || !listOpen())
        return;
    // The record itself, by its key: the list it was kept in may have been a
    // search's, which held it at another position.
    if (m_savedKey.isValid() && m_savedKeyAt == varSavedBookmark) {
        const int row = rowOfKey(m_savedKey);
        if (row >= 0)
            rsList->setBookmark(row + 1);
        return;
    }
    bool ok = false;
    const int bm = varSavedBookmark.toInt(&ok);
    // A position the refilled list no longer has is ignored: the list stays on its first record.
    if (ok && bm >= 1 && bm <= rsList->rowCount())
        rsList->setBookmark(bm);
}

// ---------------------------------------------------------------- buttons

QString RecordForm::ButtonMask() const
{
    QString mask;
    for (auto *b : m_buttons)
        mask += b->isEnabled() ? QLatin1Char('t') : QLatin1Char('f');
    return mask;
}

bool RecordForm::HasCurrentRecord() const
{
    try {
        return listOpen() && (rsList->EditMode() != db::Recordset::EditNone || (!rsList->BOF() && !rsList->EOF_()));
    } catch (const std::exception &) {
        return false;
    }
}

bool RecordForm::IsAddingOrEditing() const
{
    if (!m_inputsLocked)
        return true;
    try {
        return listOpen() && rsList->EditMode() != db::Recordset::EditNone;
    } catch (const std::exception &) {
        return false;
    }
}

void RecordForm::SetButtons(const QString &mask)
{
    for (int k = 0; k < mask.size() && k < 11; ++k)
        m_buttons[k]->setEnabled(mask.at(k) == QLatin1Char('t'));
}

void RecordForm::SetButtonsState()
{
    // A list that could not be opened holds no record.
    if (!listOpen() || rsList->RecordCount() == 0) {
        SetButtons(MaskNone());
        return;
    }
    switch (rsList->EditMode()) {
    case db::Recordset::EditNone: {
        if (m_cfg.statusModeTexts)
            SetStatusPanel(4, QStringLiteral("浏览"));
        const int n = rsList->RecordCount();
        QString mask;
        if (n < 2)
            mask = n >= 1 ? MaskOne() : MaskNone();
        else if (rsList->AbsolutePosition() == 1 || rsList->BOF())
            mask = MaskFirst();
        else if (rsList->EOF_() || rsList->AbsolutePosition() == n)
            mask = MaskLast();
        else
            mask = MaskBetween();
        SetButtons(mask);
        break;
    }
    case db::Recordset::EditInProgress:
        LockInputs(false);
        SetButtons(MaskEditing());
        if (m_cfg.statusModeTexts)
            SetStatusPanel(4, QStringLiteral("编辑"));
        break;
    case db::Recordset::EditAdd:
        LockInputs(false);
        SetButtons(MaskEditing());
        break;
    default:
        break;
    }
}

void RecordForm::LockInputs(bool lock)
{
    const QList<QWidget *> all = findChildren<QWidget *>();
    for (QWidget *w : all)
        if (boundinputs::tag(w) == QLatin1String("1") && boundinputs::isTextOrCombo(w)) {
            boundinputs::setLocked(w, lock);
            ui::forgetPreset(w); // a stored or edited record's text is no proposal
        }
    for (const auto &w : m_lockExtras)
        if (w)
            w->setEnabled(!lock);
    m_inputsLocked = lock;
    // Inputs an add had detached show the list again once the add is over,
    // so that nothing typed for it can later be saved over the record on display.
    if (lock && !InputsBound())
        RebindInputs();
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
            if (HasCurrentRecord()) {
                // The Id boxes' numbers once the window's 修改 has run, even
                // one that failed half-way: the record's stored ones.
                struct NoteHeld {
                    RecordForm *form;
                    ~NoteHeld() { form->noteHeldIds(); }
                } note{this};
                ModifyRecord();
            }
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
    Step([&] {
        switch (index) {
        case 0:
            rsList->MoveFirst();
            break;
        case 1:
            rsList->MovePrevious();
            break;
        case 2:
            rsList->MoveNext();
            break;
        default:
            rsList->MoveLast();
            break;
        }
    });
    Step([&] { SetButtonsState(); });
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
    bool noEdit = false;
    Step([&] { noEdit = rsList->EditMode() == db::Recordset::EditNone; });
    if (noEdit) {
        Step([&] { keepPlace(); });
        Step([&] { SetButtonsState(); });
    }
    Step([&] { LockInputs(false); });
    Step([&] { SetButtons(MaskEditing()); });
    strEditMode = QStringLiteral("edit");
}

void RecordForm::DefaultUndo()
{
    if (m_cfg.undoKeepsListWhenUntyped && strEditMode == QLatin1String("edit") && !InputsChanged()) {
        Step([&] { RefreshInputs(); });
        Step([&] { SetButtonsState(); });
        Step([&] { LockInputs(true); });
        return;
    }
    Step([&] { HFlexGridRoom->unbind(); });
    Step([&] { SetNewADO(strListSQL); });
    if (m_cfg.undoRestoresBookmark) {
        Step([&] {
            if (HasSavedBookmark() && rsList->RecordCount() > 1)
                ApplySavedBookmark();
        });
    }
    Step([&] { SetButtonsState(); });
    Step([&] { LockInputs(true); });
}

void RecordForm::ExitWindow()
{
    Step([&] { rsList->Close(); });
    ReleaseList();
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
    fillList(query, {OnError::ShowAndStop, text});
    CloseSearchFrame();
    const bool failed = !listOpen();
    const bool notFound = !failed && end.reportNotFound && rsList->RecordCount() == 0;
    if (notFound)
        ui::msgBox(QStringLiteral("没有找到一条相符合的记录!"), ui::Buttons::Ok);
    if (failed || notFound)
        SetNewADO(strListSQL);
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
    const ErrorPolicy skip{OnError::Skip, ErrorText::Number};
    QString keyText;
    qlonglong key = 0;
    runStep(skip, [&] {
        keyText = HFlexGridRoom->TextMatrix(HFlexGridRoom->Row(), m_cfg.keyColumn);
        if (!m_cfg.keyIsText) {
            if (!dates::isNumeric(keyText))
                throw db::DbError(db::DbError::TypeMismatch, QStringLiteral("类型不匹配"));
            key = std::llround(keyText.trimmed().toDouble());
        }
    });
    runStep(skip, [&] {
        const int found = rowOfKey(m_cfg.keyIsText ? QVariant(keyText) : QVariant(key));
        if (rsList->rowCount() == 0)
            return;
        if (found >= 0) {
            rsList->setBookmark(found + 1);
        } else {
            // Walked to the end without a match: the list stands after its last record.
            rsList->MoveLast();
            rsList->MoveNext();
        }
    });
}

QVariant RecordForm::currentKeyValue() const
{
    if (!listOpen() || rsList->BOF() || rsList->EOF_())
        return QVariant();
    const int field = rsList->fieldIndex(m_cfg.keyField);
    if (field < 0)
        return QVariant();
    const QVariant v = rsList->value(field);
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (m_cfg.keyIsText)
        return db::Recordset::displayText(v, rsList->fieldType(field));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d != std::floor(d))
        return QVariant();
    return qlonglong(std::llround(d));
}

int RecordForm::rowOfKey(const QVariant &key) const
{
    const int field = rsList->fieldIndex(m_cfg.keyField);
    if (field < 0)
        throw db::DbError(db::DbError::BadField, m_cfg.keyField);
    if (m_cfg.listInKeyOrder && !m_cfg.keyIsText && key.typeId() == QMetaType::LongLong) {
        // Found where the key order puts it; else looked for row by row.
        bool found = false;
        const int at = keyPlace(field, key.toLongLong(), &found, false);
        if (found)
            return at;
    }
    const int n = rsList->rowCount();
    for (int r = 0; r < n; ++r) {
        const QVariant v = rsList->cell(r, field);
        if (!v.isValid() || v.isNull())
            continue;
        if (m_cfg.keyIsText) {
            if (db::Recordset::displayText(v, rsList->fieldType(field)) == key.toString())
                return r;
        } else {
            bool ok = false;
            const double d = v.toDouble(&ok);
            if (ok && std::llround(d) == key.toLongLong() && d == std::floor(d))
                return r;
        }
    }
    return -1;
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
