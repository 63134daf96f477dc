#include "common/RecordList.h"

#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/DbError.h"
#include "platform/RowBlock.h"
#include "platform/TextGrid.h"
#include "platform/WaitCursor.h"

#include <algorithm>
#include <cmath>

namespace record {

namespace {
const QString kNoCurrentRecord = QStringLiteral("没有当前记录。");
} // namespace

RecordList::RecordList(const Settings &settings, ListHost &host)
    : m_settings(settings), m_host(host), m_rs(std::make_unique<db::Recordset>())
{
    for (const ListColumn &c : m_settings.columns)
        if (c.keyKind() != ListColumn::Key::None) {
            m_keyField = c.name();
            m_keyIsText = c.keyKind() == ListColumn::Key::Text;
        }
}

RecordList::~RecordList()
{
    // The recordset's listener points at the window.
    if (m_rs)
        m_rs->setChangeListener({});
}

bool RecordList::isOpen() const
{
    return m_rs && m_rs->isOpen();
}

void RecordList::release()
{
    if (m_rs)
        m_rs->setChangeListener({});
    m_rs = std::make_unique<db::Recordset>();
}

void RecordList::listen()
{
    if (m_rs)
        m_rs->setChangeListener([this] { m_host.listMoved(); });
}

void RecordList::move(int step)
{
    switch (step) {
    case 0:
        m_rs->MoveFirst();
        break;
    case 1:
        m_rs->MovePrevious();
        break;
    case 2:
        m_rs->MoveNext();
        break;
    default:
        m_rs->MoveLast();
        break;
    }
}

// ---------------------------------------------------------------- reading and showing

void RecordList::fill(const db::SqlQuery &query, const ErrorPolicy &openErrors)
{
    // Every list load and search comes through here; a long list takes a while.
    ui::WaitCursor wait;
    m_whole = false;
    m_rowGone = false;
    try {
        // A new recordset; the previous one is dropped.
        release();
        const bool opened = RunStep(openErrors, [&] {
            try {
                m_rs->Open(query, mdl::DbConn(), m_settings.carriesRowid ? db::RowKey::LastColumn : db::RowKey::None);
            } catch (...) {
                // The grid and the boxes show what the list holds: nothing.
                m_layout = ListLayout();
                m_grid->setRows(1);
                listen();
                m_host.listBoxes();
                throw;
            }
        });
        m_whole = opened && query.sql == m_sql.sql && query.params == m_sql.params;
        if (m_whole)
            noteListRead();
        show(opened);
    } catch (const StopOperation &) {
        // Reported; the fill ends and its caller goes on.
    }
}

void RecordList::show(bool opened)
{
    const ErrorPolicy &p = m_settings.fillErrors;
    // The column rows find their columns first: a wrong row fails at once.
    m_layout = opened ? ListLayout(m_settings.window, m_settings.columns, *m_rs) : ListLayout();
    if (opened) {
        // The grid shows the rows read (it shares their block), then takes the widths.
        RunStep(p, [&] { m_grid->bindRecordset(*m_rs); });
        RunStep(p, [&] { m_layout.applyWidths(*m_grid); });
    }
    RunStep(p, [&] { m_layout.applyHeaders(*m_grid); });
    // The boxes follow the list by their columns' names.
    RunStep(p, [&] {
        listen();
        m_host.listBoxes();
    });
    RunStep(p, [&] { m_layout.applyRules(*m_grid); });
    RunStep(p, [&] {
        // Counted also when the list could not be read: it holds no record then.
        if (m_settings.countPanel > 0)
            m_host.listPanel(m_settings.countPanel,
                             QStringLiteral("共：%1 条记录").arg(m_grid->Rows() - 1));
        for (const auto &[panel, text] : m_layout.totals(*m_grid, m_rs.get()))
            m_host.listPanel(panel, text);
    });
}

// ---------------------------------------------------------------- the key and the place

bool RecordList::hasCurrentRecord() const
{
    try {
        return isOpen() && !m_rs->BOF() && !m_rs->EOF_();
    } catch (const std::exception &) {
        return false;
    }
}

qint64 RecordList::currentKey() const
{
    if (!isOpen() || m_rs->BOF() || m_rs->EOF_())
        throw db::DbError(db::DbError::NoCurrentRecord, kNoCurrentRecord);
    bool ok = false;
    // A list whose rows are written by a key it does not show (a rowid) holds
    // that key beside its fields.
    const qint64 key = (carriesRowKey() ? m_rs->rowKey() : m_rs->value(writeKey())).toLongLong(&ok);
    if (!ok)
        throw db::DbError(db::DbError::NoCurrentRecord, kNoCurrentRecord);
    return key;
}

QVariant RecordList::currentKeyValue() const
{
    if (!isOpen() || m_rs->BOF() || m_rs->EOF_())
        return QVariant();
    const int field = m_rs->fieldIndex(m_keyField);
    if (field < 0)
        return QVariant();
    const QVariant v = m_rs->value(field);
    if (!v.isValid() || v.isNull())
        return QVariant();
    if (m_keyIsText)
        return db::Recordset::displayText(v, m_rs->fieldType(field));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d != std::floor(d))
        return QVariant();
    return qlonglong(std::llround(d));
}

int RecordList::rowOfKey(const QVariant &key) const
{
    const int field = m_rs->fieldIndex(m_keyField);
    if (field < 0)
        throw db::DbError(db::DbError::BadField, m_keyField);
    if (m_settings.inKeyOrder && !m_keyIsText && key.typeId() == QMetaType::LongLong) {
        // Found where the key order puts it; else looked for row by row.
        bool found = false;
        const int at = keyPlace(field, key.toLongLong(), &found, false);
        if (found)
            return at;
    }
    const int n = m_rs->rowCount();
    for (int r = 0; r < n; ++r) {
        const QVariant v = m_rs->cell(r, field);
        if (!v.isValid() || v.isNull())
            continue;
        if (m_keyIsText) {
            if (db::Recordset::displayText(v, m_rs->fieldType(field)) == key.toString())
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

int RecordList::rowOfRowKey(const QVariant &key) const
{
    const int n = m_rs->rowCount();
    for (int r = 0; r < n; ++r)
        if (m_rs->rowKey(r) == key)
            return r;
    return -1;
}

void RecordList::keepPlace()
{
    m_savedBookmark = m_rs->Bookmark();
    m_savedKey = QVariant();
    try {
        // A list whose rows carry their own key comes back by it: the key
        // column it shows (an ISBN) may name two records.
        m_savedKey = carriesRowKey() ? m_rs->rowKey() : currentKeyValue();
    } catch (const std::exception &) {
        // Without a key the position serves.
    }
    m_savedKeyAt = m_savedBookmark;
}

bool RecordList::hasSavedPlace() const
{
    return m_savedBookmark.toString().length() > 0;
}

void RecordList::backToSavedPlace()
{
    if (!hasSavedPlace() || !isOpen())
        return;
    // The record itself, by its key: the list it was kept in may have been a
    // search's, which held it at another position.
    if (m_savedKey.isValid() && m_savedKeyAt == m_savedBookmark) {
        const int row = carriesRowKey() ? rowOfRowKey(m_savedKey) : rowOfKey(m_savedKey);
        if (row >= 0)
            m_rs->setBookmark(row + 1);
        return;
    }
    bool ok = false;
    const int bm = m_savedBookmark.toInt(&ok);
    // A position the list no longer has is ignored: the list stays on its first record.
    if (ok && bm >= 1 && bm <= m_rs->rowCount())
        m_rs->setBookmark(bm);
}

void RecordList::locateGridRow()
{
    const ErrorPolicy skip{OnError::Skip, ErrorText::Number};
    QString keyText;
    qlonglong key = 0;
    RunStep(skip, [&] {
        keyText = m_grid->TextMatrix(m_grid->Row(), m_layout.position(m_keyField));
        if (!m_keyIsText) {
            if (!dates::isNumeric(keyText))
                throw db::DbError(db::DbError::TypeMismatch, QStringLiteral("类型不匹配"));
            key = std::llround(keyText.trimmed().toDouble());
        }
    });
    RunStep(skip, [&] {
        const int found = rowOfKey(m_keyIsText ? QVariant(keyText) : QVariant(key));
        if (m_rs->rowCount() == 0)
            return;
        if (found >= 0) {
            m_rs->setBookmark(found + 1);
        } else {
            // Walked to the end without a match: the list stands after its last record.
            m_rs->MoveLast();
            m_rs->MoveNext();
        }
    });
}

// ---------------------------------------------------------------- the one-row refresh

void RecordList::noteListRead()
{
    m_changes = m_version = -1;
    try {
        db::Connection &conn = mdl::DbConn();
        m_tables = m_rs->tablesRead();
        m_generation = conn.generation();
        m_changes = conn.changesTo(m_tables);
        m_version = conn.dataVersion();
    } catch (const std::exception &) {
        // Unknown: the next save reads the list again.
    }
}

WrittenRow RecordList::noteWrite(qint64 key, bool deleted, const std::function<void()> &write)
{
    WrittenRow row{key, deleted};
    auto changes = [&]() -> qint64 {
        try {
            return m_changes >= 0 ? mdl::DbConn().changesTo(m_tables) : -1;
        } catch (const std::exception &) {
            return -1;
        }
    };
    row.changesBefore = changes();
    write();
    row.changesAfter = changes();
    return row;
}

int RecordList::keyPlace(int field, qint64 key, bool *found, bool checkOrder) const
{
    const auto block = m_rs->rowBlock();
    const std::vector<int> &rows = m_rs->blockRows();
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

bool RecordList::followRow(const WrittenRow &row)
{
    if (!m_settings.inKeyOrder || carriesRowKey() || !m_whole || !isOpen() || m_changes < 0)
        return false;
    ui::WaitCursor wait;
    try {
        db::Connection &conn = mdl::DbConn();
        // Nothing but this write changed the list's tables since they were
        // read, on the very connection they were read on.
        if (conn.generation() != m_generation || row.changesBefore != m_changes
            || row.changesAfter != conn.changesTo(m_tables) || conn.dataVersion() != m_version)
            return false;
        const int field = m_rs->fieldIndex(m_keyField);
        bool found = false;
        // The order is checked whole (a few milliseconds for a long list): a
        // list out of key order would take the row in a wrong place.
        const int at = field < 0 ? -1 : keyPlace(field, row.key, &found, true);
        if (at < 0)
            return false;
        // A save that wrote nothing leaves the row as the list holds it.
        const bool unchanged = !row.deleted && row.changesAfter == row.changesBefore;
        if (unchanged && !found)
            return false;
        // The stored row as the list's own query gives it (joined columns,
        // conversions), or nothing where the list leaves it out.
        db::Recordset stored;
        if (!row.deleted && !unchanged) {
            stored.Open(db::SqlQuery(QStringLiteral("SELECT * FROM (%1) WHERE %2 = ?")
                                         .arg(m_sql.sql, db::quotedName(m_keyField)),
                                     m_sql.params + QVariantList{row.key}),
                        conn);
            if (stored.rowCount() > 1)
                return false;
        }
        const bool listed = stored.isOpen() && stored.rowCount() == 1;
        m_rs->setChangeListener({});
        if (unchanged)
            ; // nothing to take
        else if (found && listed)
            m_rs->replaceRowFrom(at, stored, 0);
        else if (found)
            m_rs->removeRow(at);
        else if (listed)
            m_rs->insertRowFrom(at, stored, 0);
        // Where a fresh read stands.
        m_rs->MoveFirst();
        m_changes = row.changesAfter;
    } catch (const std::exception &) {
        return false;
    }
    try {
        show(true);
    } catch (const StopOperation &) {
        // Reported, as a fresh read's would be.
    }
    return true;
}

} // namespace record
