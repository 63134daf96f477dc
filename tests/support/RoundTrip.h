#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class DbFixture;
class QWidget;

// The round trip of a record window's boxes through its table, driven as the
// user does: 添加 with a value in every box and 保存, the stored row column by
// column; away to another record and back, every box showing its column;
// 修改 of every box and 保存, the row again; 修改 + 保存 with nothing changed,
// on that row and on a row another program wrote, each byte-identical. A box
// the window saves that has no row here, naming its column, fails the trip.

// One box and the column it lands in. Stored values are SQLite literals as
// quote() writes them: 'text', 1234.5, 20050528, NULL.
struct TripBox {
    QString box;          // objectName; empty: a column no box types (a yyyymmdd number, an id)
    QString column;       // empty: a box that only shows another table's column, never typed
    // Typed on 添加; a check box: "1" ticked, "0" not; "pick:X" picks entry X
    // from the box's drop-down; "paste:X" pastes X over the box's text
    // (Shift+Insert), as the user brings cents past a digits-only key filter.
    QString typed;
    QString stored;       // the column after 添加 + 保存
    QString shown;        // the box's text on coming back; empty: as typed
    QString edited;       // typed on 修改
    QString storedEdited; // the column after 修改 + 保存
};

// A box that only shows a column of another table (the client's, the case's).
inline TripBox shownOnly(const QString &box, const QString &shown)
{
    TripBox b;
    b.box = box;
    b.shown = shown;
    return b;
}

struct RoundTrip {
    QString table;
    std::function<QWidget *()> open; // builds the window and loads it
    QList<TripBox> boxes;            // in the order the user fills them
    // A box whose text tells the records apart, the text it shows for the row
    // another program wrote (inserted before the window opened) and its rowid.
    QString seekBox;
    QString foreignSeek;
    qint64 foreignRowid = 0;
};

// Runs the round trip; a failed check fails the calling test.
void runRoundTrip(DbFixture &db, const RoundTrip &trip);
