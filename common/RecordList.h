#pragma once
#include "common/ListColumns.h"
#include "common/RecordErrors.h"
#include "platform/Connection.h"
#include "platform/Recordset.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace ui { class TextGrid; }

namespace record {

// What the list asks of its window: the boxes following a list just read; a
// total's panel text; and, whenever the list moves to another record, the
// boxes showing it.
class ListHost {
public:
    virtual void listBoxes() = 0;
    virtual void listPanel(int panel, const QString &text) = 0;
    virtual void listMoved() = 0;

protected:
    ~ListHost() = default;
};

// A row a save or a delete wrote, with the changes of this connection to the
// list's tables just before and after the write: any other change since the
// list was read (another window's, another desk's) leaves only a fresh read.
struct WrittenRow {
    qint64 key = 0;
    bool deleted = false;
    qint64 changesBefore = -1, changesAfter = -1;
};

// The record window's list: the rows its query read, shown by the grid as
// its column rows describe them; the key of the record on display; the place
// 修改 started on; and the one-row refresh after the window's own save or
// delete. It alone holds its rows: others read them (rows()) and move
// through them (move()).
class RecordList {
public:
    struct Settings {
        QString window;              // the window's name, for a wrong column row
        QList<ListColumn> columns;
        bool carriesRowid = false;   // the query's last column is the row's rowid (no field)
        bool inKeyOrder = false;     // the query reads the table in ascending key order
        int countPanel = 0;          // the status panel that counts the list's records; 0: none
        ErrorPolicy fillErrors;      // what a failing step of a fill does
    };
    RecordList(const Settings &settings, ListHost &host);
    ~RecordList();
    void setGrid(ui::TextGrid *grid) { m_grid = grid; }

    // The list's own query (the one a save, a delete and 撤消 read again).
    void setQuery(const db::SqlQuery &query) { m_sql = query; }
    const db::SqlQuery &query() const { return m_sql; }
    // The rows read, to read (never null; unopened before the first read).
    const db::Recordset *rows() const { return m_rs.get(); }

    // A new recordset over query, shown by the grid and followed by the boxes;
    // openErrors says what a query that cannot be read does.
    void fill(const db::SqlQuery &query, const ErrorPolicy &openErrors);
    void refill() { fill(m_sql, m_settings.fillErrors); }
    // Lets go of the rows: a new, unopened recordset.
    void release();
    bool isOpen() const;
    // The boxes are told again when the list moves (after an add detached them).
    void listen();
    // To the first, previous, next or last record (0 to 3); throws at either end.
    void move(int step);

    // The column a save and a delete find the record's row by.
    QString writeKey() const { return m_settings.carriesRowid ? QStringLiteral("rowid") : m_keyField; }
    // The write key of the record on display. Throws db::DbError
    // NoCurrentRecord ("没有当前记录。") without one.
    qint64 currentKey() const;
    // rs stands on a record.
    bool hasCurrentRecord() const;

    // The place (its position) with the key of the record it stands on.
    void keepPlace();
    bool hasSavedPlace() const;
    // The position kept; empty before any.
    const QVariant &savedPlace() const { return m_savedBookmark; }
    // Back to the record kept, by its key (a search's list held it at another
    // position), else by position while the list has it.
    void backToSavedPlace();
    // The record of the grid's current row, found by the key its cell shows;
    // none found: the list stands after its last record.
    void locateGridRow();

    // A save found the record's row gone (another desk deleted it): the list
    // still shows it until it is read again, which the next 撤消 must do.
    void noteRowGone() { m_rowGone = true; }
    bool rowKnownGone() const { return m_rowGone; }

    // Runs write, counting the list's tables' changes before and after it.
    WrittenRow noteWrite(qint64 key, bool deleted, const std::function<void()> &write);
    // After a save (or delete) of the row written: the list takes the stored
    // row, or lets go of it, where a fresh read of its query would have it,
    // and stands on its first record. False where only a fresh read can tell
    // (a search's list, a list not in key order, another change since the
    // list was read): then nothing changed.
    bool followRow(const WrittenRow &row);

private:
    void show(bool opened);
    void noteListRead();
    // The key of rs's current record as a look-up compares it (a whole
    // number, or the text of a text key); invalid without one.
    QVariant currentKeyValue() const;
    // The row (from 0) of rs whose key equals key; -1 when none does.
    int rowOfKey(const QVariant &key) const;
    // The rows carry their own key beside the fields (a rowid), which
    // identifies the record where the shown key may repeat.
    bool carriesRowKey() const { return m_settings.carriesRowid; }
    int rowOfRowKey(const QVariant &key) const;
    // Where key stands, or would stand, in rs read in ascending key order
    // (field: the key's); with checkOrder -1 when rs is not in that order.
    int keyPlace(int field, qint64 key, bool *found, bool checkOrder) const;

    Settings m_settings;
    ListHost &m_host;
    std::unique_ptr<db::Recordset> m_rs;
    db::SqlQuery m_sql;
    QVariant m_savedBookmark;
    ui::TextGrid *m_grid = nullptr;
    QString m_keyField;
    bool m_keyIsText = false;
    ListLayout m_layout;
    // The key of the record m_savedBookmark was kept on (m_savedKeyAt): the way
    // back after a search, whose list held it at another position.
    QVariant m_savedKey;
    QVariant m_savedKeyAt;
    // The rows were read with the list's own query (not a search's), and what it was read
    // against: the opening of the shared connection (a backup or an import
    // opens a new one, whose counts start again), the changes of its tables,
    // the file's version.
    bool m_whole = false;
    bool m_rowGone = false;
    QStringList m_tables;
    qint64 m_generation = 0;
    qint64 m_changes = -1;
    qint64 m_version = -1;
};

} // namespace record
