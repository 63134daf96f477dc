#include "reports/FrmListForGuest.h"

#include "common/FirmCaption.h"
#include "common/FormControls.h"
#include "common/ListEntry.h"
#include "common/GridExport.h"
#include "common/InputChecks.h"
#include "common/ListColumns.h"
#include "common/ListOrder.h"
#include "common/Mdl.h"
#include "common/PickList.h"
#include "common/RecordForm.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"
#include "platform/PreparedCommand.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"
#include "platform/WaitCursor.h"

#include <QBoxLayout>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <vector>

namespace {

using ui::px;
using ui::py;

// The list: the columns of 客户工作分析 as it reads them, one row a column;
// row numbers in place of the ids, the dates in the long form, the date
// number (the sort key) out of sight.
const QStringList kListColumns = {QStringLiteral("分析ID"), QStringLiteral("日期"), QStringLiteral("事由"),
                                  QStringLiteral("承办人"), QStringLiteral("日期ymd")};
const QList<ListColumn> &listColumns()
{
    static const QList<ListColumn> c = {
        ListColumn("分析ID").width(0.06).rowNumbers(),
        ListColumn("日期").width(0.15).longDates(),
        ListColumn("事由").width(0.58),
        ListColumn("承办人").width(0.18),
        ListColumn("日期ymd").width(0.0001),
    };
    return c;
}
const QString kReasonColumn = QStringLiteral("事由");
// The data rows the list shows whole at the window's least height.
constexpr int kLeastListRows = 4;

QString notFoundMessage(const QString &text)
{
    return QStringLiteral("在当事人(客户名称)信息表中没有找到：“") + text + QStringLiteral("”的相关信息。");
}

// One row of 客户工作分析.
struct WorkItem {
    int id;
    QVariant date;
    QString reason;
    QString lawyers;
    long ymd;
};

bool isNull(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A row of a source's query, its fields read by name.
struct SourceRow {
    const db::Recordset &rs;
    int row;
    QVariant value(const char *field) const { return rs.cell(row, FieldPosition(rs, QString::fromUtf8(field))); }
    QString operator[](const char *field) const
    {
        return rs.cellText(row, FieldPosition(rs, QString::fromUtf8(field)));
    }
};

// The client's cases, diary items and contracts, each source in key order.
// The id counts every source row read, so a row without its date leaves a gap.
std::vector<WorkItem> readWorkItems(db::Connection &conn, qint64 clientId)
{
    struct Source {
        const char *sql;
        const char *date; // the field of the item's date
        QString (*reason)(const SourceRow &);
        QString (*lawyers)(const SourceRow &);
    };
    // A Null part of a text adds nothing.
    static const Source sources[] = {
        {"SELECT 收案日期, 案由, 承办人, 合办律师 FROM 受理案件 WHERE 委托人ID = ? ORDER BY 案件ID", "收案日期",
         [](const SourceRow &f) { return f["案由"] + QStringLiteral(" 受理案件"); },
         [](const SourceRow &f) { return TrimBlanks(f["承办人"]) + QStringLiteral("、") + f["合办律师"]; }},
        {"SELECT 日期, 公务标题, 公务记事, 承办人 FROM 公务记事 WHERE 当事人ID = ? ORDER BY 记事ID", "日期",
         [](const SourceRow &f) { return f["公务标题"] + QStringLiteral("  ") + f["公务记事"]; },
         [](const SourceRow &f) { return f["承办人"]; }},
        // A contract whose staff member is missing keeps the empty name.
        {"SELECT 常年法律顾问.签约日期 AS 签约日期, 常年法律顾问.备注 AS 备注, 事务所名录.姓名 AS 姓名, "
         "常年法律顾问.合办律师 AS 合办律师 "
         "FROM 常年法律顾问 LEFT JOIN 事务所名录 ON 事务所名录.职员ID = 常年法律顾问.承办人ID "
         "WHERE 常年法律顾问.当事人ID = ? ORDER BY 常年法律顾问.顾问ID",
         "签约日期", [](const SourceRow &f) { return QStringLiteral("常年法律顾问签约  ") + f["备注"]; },
         [](const SourceRow &f) { return f["姓名"] + QStringLiteral("  ") + f["合办律师"]; }},
    };
    std::vector<WorkItem> items;
    int k = 0;
    for (const Source &s : sources) {
        db::Recordset rs;
        rs.Open(db::SqlQuery(QString::fromUtf8(s.sql), {clientId}), conn);
        for (int r = 0; r < rs.rowCount(); ++r, ++k) {
            const SourceRow row{rs, r};
            const QVariant date = row.value(s.date);
            if (isNull(date))
                continue;
            // A stored text that is no date gets DateToYmd's message and 0.
            const long ymd = date.typeId() == QMetaType::QDate ? mdl::DateToYmd(date.toDate())
                                                                : mdl::DateToYmd(date.toString());
            items.push_back({k + 1, date, s.reason(row), s.lawyers(row), ymd});
        }
        rs.Close();
    }
    return items;
}

} // namespace

FrmListForGuest::FrmListForGuest(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FrmListForGuest"));
    setWindowTitle(QStringLiteral("客户工作列表"));
    setFont(ui::uiFont(12));

    Label0 = MakeLabel(this, QStringLiteral("Label0"), QStringLiteral("客户名称"));
    CboGuest = MakeCombo(this, QStringLiteral("CboGuest"));
    QFont guestFont = ui::uiFont(15);
    guestFont.setBold(true);
    CboGuest->setFont(guestFont);
    SetTextColor(CboGuest, QColor(0, 0, 128));
    TxtMemo = MakeMemo(this, QStringLiteral("TxtMemo"));
    TxtMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CmdNew = MakeButton(this, QStringLiteral("CmdNew"), QStringLiteral("开始分析"));
    CmdOutFile = MakeButton(this, QStringLiteral("CmdOutFile"), QStringLiteral("导出 "));
    CmdOutFile->setToolTip(QStringLiteral("将列表数据导出到Excel表中"));
    CmdClose = MakeButton(this, QStringLiteral("CmdClose"), QStringLiteral("关闭"));
    for (QPushButton *b : {CmdNew, CmdOutFile, CmdClose})
        b->setAutoDefault(false);
    PgBarFind = new QProgressBar(this);
    PgBarFind->setObjectName(QStringLiteral("PgBarFind"));
    PgBarFind->setTextVisible(false);
    HFlexGridRoom = new ui::TextGrid(this);
    HFlexGridRoom->setObjectName(QStringLiteral("HFlexGridRoom"));
    HFlexGridRoom->setToolTip(QStringLiteral("点击列标题可排序"));
    // The design shape until the first list is bound.
    HFlexGridRoom->setCols(1);
    HFlexGridRoom->setRows(2);
    TxtGuestID = MakeLine(this, QStringLiteral("TxtGuestID"));
    TxtGuestID->setVisible(false);

    // The band: the client box with the memo below it, the buttons with the
    // progress bar at their right; below it the list, which takes the rest. The
    // memo and the bar keep their room while hidden, so nothing moves when they show.
    CboGuest->setFixedWidth(px(5550));
    TxtMemo->setFixedSize(px(6675), py(1035));
    for (QPushButton *b : {CmdNew, CmdOutFile, CmdClose})
        b->setFixedSize(px(1536), py(435));
    PgBarFind->setFixedSize(px(3240), py(315));
    for (QWidget *hiding : {static_cast<QWidget *>(TxtMemo), static_cast<QWidget *>(PgBarFind)}) {
        QSizePolicy policy = hiding->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        hiding->setSizePolicy(policy);
    }
    auto *client = new QHBoxLayout;
    client->setSpacing(px(195));
    client->addWidget(Label0);
    client->addWidget(CboGuest);
    client->addStretch(1);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(px(225), py(120), 0, 0);
    left->setSpacing(py(100));
    left->addLayout(client);
    left->addWidget(TxtMemo);
    left->addStretch(1);
    auto *buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, py(135), 0, 0);
    buttons->setSpacing(py(60));
    for (QWidget *b : {static_cast<QWidget *>(CmdNew), static_cast<QWidget *>(CmdOutFile),
                       static_cast<QWidget *>(CmdClose), static_cast<QWidget *>(PgBarFind)})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto *band = new QHBoxLayout;
    band->setSpacing(px(180));
    band->addLayout(left);
    band->addLayout(buttons);
    band->addStretch(1);
    // The list from 2010 twips down, 120 from the left, 500 less wide and 2800
    // less high than the window's outer size.
    // At the window's least height the list still shows a few rows, not its header alone.
    HFlexGridRoom->setMinimumWidth(px(1500));
    HFlexGridRoom->setLeastRows(kLeastListRows);
    auto *list = new QVBoxLayout;
    list->setContentsMargins(px(120), 0, px(500 - 120 - ui::kSideBordersTwips),
                             py(2800 - 2010 - ui::kCaptionAndBordersTwips));
    list->addWidget(HFlexGridRoom);
    auto *root = new QGridLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addLayout(band, 0, 0, Qt::AlignTop);
    root->setRowMinimumHeight(0, py(2010));
    root->addLayout(list, 1, 0);
    root->setRowStretch(1, 1);
    PgBarFind->setVisible(false);
    TxtMemo->setVisible(false);
    SetTabChain({CmdOutFile, CboGuest, CmdNew, CmdClose, HFlexGridRoom, TxtMemo});

    ui::installValidate(CboGuest, [this](bool &cancel) { CboGuest_Validate(cancel); });
    connect(CmdNew, &QPushButton::clicked, this, &FrmListForGuest::CmdNew_Click);
    connect(CmdOutFile, &QPushButton::clicked, this, &FrmListForGuest::CmdOutFile_Click);
    connect(CmdClose, &QPushButton::clicked, this, &FrmListForGuest::CmdClose_Click);
    connect(HFlexGridRoom, &ui::TextGrid::Click, this, &FrmListForGuest::HFlexGridRoom_Click);
}

FrmListForGuest::~FrmListForGuest() = default;

void FrmListForGuest::ReportError(const std::exception &e)
{
    RecordForm::ReportError(e, RecordForm::ErrorText::NumberBlankDescription);
}

// ---------------------------------------------------------------- load

void FrmListForGuest::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    ui::runGuarded(
        [this] {
            FillPickList({CboGuest},
                         EntryOrderQuery(QStringLiteral("客户通讯录"), QStringLiteral("客户名称ID, 客户名称"),
                                         QStringLiteral("客户名称ID")),
                         QStringLiteral("客户名称"), QStringLiteral("客户名称ID"));
            const QSize screen = ui::screenSizeTwips();
            move(px(20), py(10));
            resize(px(screen.width() - 150 - ui::kSideBordersTwips),
                   py(screen.height() - 600 - ui::kCaptionAndBordersTwips));
            layout()->activate();
            // Every list takes its widths from the grid's width now. Until
            // the first run the grid has its design shape, laid out as the list.
            m_listTwips = ui::pixelsToTwipsX(HFlexGridRoom->width());
            m_layout = ListLayout(objectName(), listColumns(), kListColumns);
            m_layout.applyWidths(*HFlexGridRoom, m_listTwips);
            TxtMemo->setVisible(false);
            CmdOutFile->setFocus();
            ::AppendFirmCaption(this);
        },
        [](const std::exception &e) { ReportError(e); });
}

// ---------------------------------------------------------------- the client box

int FrmListForGuest::clientEntry(const QString &text) const
{
    return MatchBoxText(CboGuest, {std::nullopt, text}).index;
}

void FrmListForGuest::CboGuest_Validate(bool &cancel)
{
    cancel = false;
    ui::runGuarded(
        [this] {
            const QString text = CboGuest->currentText();
            if (text.isEmpty())
                return;
            const int entry = clientEntry(text);
            if (entry >= 0) {
                TxtGuestID->setText(QString::number(CboGuest->itemData(entry).toLongLong()));
                return;
            }
            // The list goes before the message: the message may take the click
            // that left the box (开始分析 then never runs), and the rows of the
            // earlier client must not stand under this name, on screen or in an export.
            emptyList();
            ui::msgBox(notFoundMessage(text));
            // The run that this leaving may lead to does not say it again.
            m_warnedText = text;
        },
        [](const std::exception &e) { ReportError(e); });
}

// ---------------------------------------------------------------- the run

void FrmListForGuest::CmdNew_Click()
{
    ui::runGuarded(
        [this] {
            TxtMemo->setVisible(false);
            const QString warned = m_warnedText;
            m_warnedText.clear();
            const QString text = CboGuest->currentText();
            if (text.isEmpty()) {
                ui::msgBox(QStringLiteral("客户名称是必填项!"));
                return;
            }
            // The run names the client by the box check's own rule, never by an
            // earlier match: a text that is no entry lists nobody.
            const int entry = clientEntry(text);
            if (entry < 0) {
                if (warned != text)
                    ui::msgBox(notFoundMessage(text));
                emptyList();
                return;
            }
            const qint64 clientId = CboGuest->itemData(entry).toLongLong();
            TxtGuestID->setText(QString::number(clientId));
            ui::WaitCursor wait;

            db::Connection &conn = mdl::DbConn();
            // A client deleted since the list was read is said, not shown as a client without work.
            if (conn.scalar(db::SqlQuery(QStringLiteral("SELECT COUNT(*) FROM 客户通讯录 WHERE 客户名称ID = ?"),
                                         {clientId})).toLongLong() == 0) {
                ui::msgBox(notFoundMessage(text));
                emptyList();
                return;
            }
            const std::vector<WorkItem> items = readWorkItems(conn, clientId);
            // The table and the list change together or not at all.
            db::Recordset rs;
            {
                db::Transaction tx(conn);
                conn.execute(db::SqlQuery(QStringLiteral("DELETE FROM 客户工作分析")));
                db::PreparedCommand insert(
                    conn, QStringLiteral("INSERT INTO 客户工作分析 (分析ID, 日期, 事由, 承办人, 日期ymd) VALUES (?, ?, ?, ?, ?)"));
                for (const WorkItem &w : items)
                    insert.run({w.id, w.date, w.reason, w.lawyers, qlonglong(w.ymd)});
                rs.Open(db::SqlQuery(QStringLiteral("SELECT %1 FROM 客户工作分析 ORDER BY 日期ymd DESC, 分析ID")
                                         .arg(kListColumns.join(QStringLiteral(", ")))),
                        conn);
                tx.commit();
            }
            ListLayout layout(objectName(), listColumns(), rs);
            HFlexGridRoom->bindRecordset(rs);
            rs.Close();
            m_layout = std::move(layout);
            m_layout.applyWidths(*HFlexGridRoom, m_listTwips);
            m_layout.applyRules(*HFlexGridRoom);
            m_listShown = true;
        },
        [](const std::exception &e) { ReportError(e); });
}

void FrmListForGuest::emptyList()
{
    // The headers stay, as for a client without dated work; the scratch table
    // is left to the next run. The memo held one of the rows.
    if (m_listShown)
        HFlexGridRoom->setRows(1);
    TxtMemo->setVisible(false);
}

// ---------------------------------------------------------------- grid, export, close

void FrmListForGuest::HFlexGridRoom_Click()
{
    ui::runGuarded(
        [this] {
            if (!m_listShown)
                return;
            if (HFlexGridRoom->MouseRow() == 0) {
                // Only a header click sorts; the first row after the sort is shown.
                HFlexGridRoom->sortGeneric(!blnSortDesc);
                blnSortDesc = !blnSortDesc;
                showMemo(1);
            } else {
                showMemo(HFlexGridRoom->Row());
            }
        },
        [](const std::exception &e) { ReportError(e); });
}

void FrmListForGuest::showMemo(int row)
{
    const int reason = m_layout.position(kReasonColumn);
    const bool inList = row >= 1 && row < HFlexGridRoom->Rows() && reason >= 0 && reason < HFlexGridRoom->Cols();
    const QString text = inList ? HFlexGridRoom->TextMatrix(row, reason) : QString();
    TxtMemo->setPlainText(text);
    TxtMemo->setVisible(TrimBlanks(text).size() > 25);
}

void FrmListForGuest::CmdOutFile_Click()
{
    // The hidden date number is the sort key, not part of the list.
    ui::WaitCursor wait;
    ui::runGuarded([this] { ExportGridToExcel(*HFlexGridRoom, PgBarFind, AnalysisExportOptions(true)); },
                   [](const std::exception &e) { ReportError(e); });
}

void FrmListForGuest::CmdClose_Click()
{
    close();
}
