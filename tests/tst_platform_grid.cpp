/*
 * Exercises ui::TextGrid, a table addressed by row and column in which row 0 holds the column
 * titles. It is filled either from setData or by copying a db::Recordset through bindRecordset.
 * Several tests open a database in a QTemporaryDir through db::Connection, bind a query to the
 * grid, and check that the cells are copies independent of the recordset, that written cells
 * override bound ones, and that column rules change the shown texts. They also check that
 * sortGeneric orders rows, and that mouse clicks and typed keys move the current row. The separate
 * header strip, a child QTableView named "HeaderRow", must stay aligned with the grid. ShownKey,
 * shownKey, shownLess and shownOrderCells recompute the expected sort from the shown texts alone,
 * and sortGeneric is compared against them.
 */
#include "platform/Connection.h"
#include "platform/Dates.h"
#include "platform/Recordset.h"
#include "platform/Screen.h"
#include "platform/TextGrid.h"
#include "tests/support/TestMain.h"

#include <QCollator>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

#include <algorithm>

using ui::TextGrid;

// QtTest runs these private slots as test functions; each *_data slot supplies the rows for the
// slot of the same name without the suffix.
class TstPlatformGrid : public QObject {
    Q_OBJECT
private slots:
    void setDataPutsHeaderInRowZero();
    void bindCopiesJoinAndOutlivesRecordset();
    void boundRowsStayWhileRecordsetChanges_data();
    void boundRowsStayWhileRecordsetChanges();
    void writtenCellsOverBoundRows();
    void cellsOutOfRangeThrow();
    void resizeKeepsCells();
    void tinyColumnIsHiddenButReadable_data();
    void tinyColumnIsHiddenButReadable();
    void sortGeneric_data();
    void sortGeneric();
    void headerClickMakesRowOneCurrent();
    void cellClickAndDoubleClick();
    void headerRowStaysInView();
    void leastRowsShowWholeAtLeastHeight();
    void mouseRowOfClicks();
    void clearEmptiesCellsKeepsShape();
    void columnRulesReadAsWrittenTexts();
    void sortKeepsTheOrderOfShownTexts();
    void keysTypedIntoList_data();
    void keysTypedIntoList();
    void keyFindsWhatTheCellShows();
};

// The strip that keeps row 0 in view above the scrolling data rows.
static QTableView *headerStrip(TextGrid &g)
{
    // findChild searches the whole subtree by object name, so every test using this relies on the
    // grid giving the strip exactly this name.
    auto *strip = g.findChild<QTableView *>(QStringLiteral("HeaderRow"));
    return strip;
}

// Lets a braced list of rows of differing lengths, such as {"1", "甲"} and {"2"}, be passed to
// setData.
static QVector<QStringList> rowsOf(std::initializer_list<QStringList> l) { return QVector<QStringList>(l); }

void TstPlatformGrid::setDataPutsHeaderInRowZero()
{
    TextGrid g;
    // Rows() counts the header row, so it stays at least 1.
    QCOMPARE(g.Rows(), 1); // an empty grid still has its header row
    g.setData({"编号", "名称"}, rowsOf({{"1", "甲"}, {"2"}}));
    // The header plus two data rows gives 3 rows.
    QCOMPARE(g.Rows(), 3);
    QCOMPARE(g.Cols(), 2);
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("名称"));
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("甲"));
    QCOMPARE(g.TextMatrix(2, 1), QString()); // short rows are padded
    // After setData the current cell is the first data row, column 0.
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.Col(), 0);
    g.setTextMatrix(2, 1, QStringLiteral("乙"));
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("乙"));
    // A written cell is also what the model serves, so the view paints it.
    QCOMPARE(g.model()->data(g.model()->index(2, 1)).toString(), QStringLiteral("乙"));
    // Qt's own horizontal header is hidden because the titles live in row 0 and in the strip.
    QVERIFY(g.horizontalHeader()->isHidden());

    // With no data rows left, the current row falls back to 0.
    g.setData({"a"}, {});
    QCOMPARE(g.Rows(), 1);
    QCOMPARE(g.Row(), 0);
}

void TstPlatformGrid::bindCopiesJoinAndOutlivesRecordset()
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    conn.execute("CREATE TABLE p (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE)");
    conn.execute("CREATE TABLE q (id INTEGER PRIMARY KEY AUTOINCREMENT, pid INTEGER, what TEXT COLLATE NOCASE)");
    conn.execute(db::SqlQuery("INSERT INTO p (name) VALUES (?)", {QStringLiteral("张三")}));
    conn.execute(db::SqlQuery("INSERT INTO p (name) VALUES (?)", {QStringLiteral("李四")}));
    conn.execute("INSERT INTO q (pid, what) VALUES (1, 'x'), (1, 'y'), (2, 'z')");

    TextGrid g;
    {
        db::Recordset rs;
        // A join with an alias: the alias 姓名 becomes column 0's title, and q.what is titled "what"
        // with no table prefix.
        rs.Open("SELECT p.name AS 姓名, q.what, q.id FROM q INNER JOIN p ON q.pid = p.id ORDER BY q.id", conn);
        // The recordset is closed and destroyed when the block ends, and the grid is read only
        // afterwards, which shows that bind copies the cells.
        g.bindRecordset(rs);
        rs.Close();
    }
    // Three joined rows plus the header make 4; the integer id in column 2 reads as the text "3".
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.Cols(), 3);
    QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("姓名"));
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("what"));
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("张三"));
    QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("李四"));
    QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("3"));

    g.unbind(); // rows stay until the next bind
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("y"));

    // A query with no rows still binds its field names: one header row with one column.
    db::Recordset empty;
    empty.Open("SELECT name FROM p WHERE id < 0", conn);
    g.bindRecordset(empty);
    QCOMPARE(g.Rows(), 1);
    QCOMPARE(g.Cols(), 1);
    QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("name"));
}

// A table p(id, name, fee, born) with three rows; the grid is bound to all of it.
static void openPeople(db::Connection &conn, const QString &path)
{
    conn.create(path, QStringLiteral("k"));
    conn.execute("CREATE TABLE p (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE, fee CURRENCY, "
                 "born DATE)");
    // The second row stores NULL fee and born; these read as empty cells.
    conn.execute("INSERT INTO p (name, fee, born) VALUES ('乙', 12.5, '2005-05-28'), ('甲', NULL, NULL), "
                 "('丙', 3, '1999-12-01')");
}

// Flattens every cell row by row, header included, so a whole grid compares in one QCOMPARE.
static QStringList gridCells(const TextGrid &g)
{
    QStringList cells;
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
    return cells;
}

void TstPlatformGrid::boundRowsStayWhileRecordsetChanges_data()
{
    QTest::addColumn<QString>("change");
    // Each row names one way to change the recordset after it has been bound.
    for (const char *c : {"edit", "add", "delete", "refill", "close"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

void TstPlatformGrid::boundRowsStayWhileRecordsetChanges()
{
    QFETCH(QString, change);
    QTemporaryDir dir;
    db::Connection conn;
    openPeople(conn, dir.filePath(QStringLiteral("t.db")));
    db::Recordset rs;
    const QString list = QStringLiteral("SELECT id, name, fee, born FROM p ORDER BY id");
    rs.Open(list, conn);
    // A row as the list's query gives it, read after a write.
    auto stored = [&](const QString &write, qint64 id) {
        // Runs the write, then reopens the list's own query filtered to one id, so the result has
        // the same columns as rs. It is returned on the heap so callers can pass *stored(...) as a
        // source row.
        conn.execute(db::SqlQuery(write));
        auto one = std::make_unique<db::Recordset>();
        one->Open(db::SqlQuery(QStringLiteral("SELECT * FROM (%1) WHERE id = ?").arg(list), {id}), conn);
        return one;
    };
    TextGrid g;
    g.bindRecordset(rs);
    const QStringList before = gridCells(g);
    // The expected cells show how values are turned into text: fee 12.5 as "12.5", the DATE
    // 2005-05-28 as "2005-5-28" without leading zeros, and NULL as an empty cell.
    QCOMPARE(before, (QStringList{"id", "name", "fee", "born", "1", "乙", "12.5", "2005-5-28", "2", "甲", "", "",
                                  "3", "丙", "3", "1999-12-1"}));

    rs.setBookmark(2);
    if (change == QLatin1String("edit")) {
        // Row 1 of rs, which is id 2, is replaced with row 0 of the one-row result; the check
        // confirms that rs itself changed.
        rs.replaceRowFrom(1, *stored(QStringLiteral("UPDATE p SET name = '丁', fee = 7 WHERE id = 2"), 2), 0);
        QCOMPARE(rs.cellText(1, 1), QStringLiteral("丁"));
    } else if (change == QLatin1String("add")) {
        // The new row is inserted at index 3, after the three existing rows.
        rs.insertRowFrom(3, *stored(QStringLiteral("INSERT INTO p (id, name) VALUES (4, '戊')"), 4), 0);
        QCOMPARE(rs.cellText(3, 1), QStringLiteral("戊"));
    } else if (change == QLatin1String("delete")) {
        // Removing index 1 moves 丙 up into its place.
        rs.removeRow(1);
        QCOMPARE(rs.cellText(1, 1), QStringLiteral("丙"));
    } else if (change == QLatin1String("refill")) {
        // Reopening changes both the rows and the column count of rs.
        rs.Open("SELECT name FROM p WHERE id = 3", conn);
    } else {
        rs.Close();
    }
    // Whatever happened to rs, the grid still holds exactly the cells it copied.
    QCOMPARE(gridCells(g), before);

    // The next bind shows the recordset as it is now.
    if (rs.isOpen()) {
        g.bindRecordset(rs);
        QCOMPARE(g.Rows(), rs.rowCount() + 1);
        for (int r = 0; r < rs.rowCount(); ++r)
            for (int c = 0; c < rs.fieldCount(); ++c)
                QCOMPARE(g.TextMatrix(r + 1, c), rs.cellText(r, c));
    }
}

void TstPlatformGrid::writtenCellsOverBoundRows()
{
    QTemporaryDir dir;
    db::Connection conn;
    openPeople(conn, dir.filePath(QStringLiteral("t.db")));
    TextGrid g;
    {
        db::Recordset rs;
        rs.Open("SELECT id, name, fee, born FROM p ORDER BY id", conn);
        g.bindRecordset(rs);
    }
    // Written cells read back, never reach the rows they cover, and move with their row in a sort.
    g.setTextMatrix(0, 0, QStringLiteral("ID"));
    // Column 3 is rewritten by whether born is empty: row 2 (甲, born NULL) becomes "无" and the
    // others "有".
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 3, g.TextMatrix(r, 3).isEmpty() ? QStringLiteral("无") : QStringLiteral("有"));
    // An empty string written still counts as written. After the sort, 乙's fee reads "" and not
    // 12.5.
    g.setTextMatrix(1, 2, QString());
    QCOMPARE(g.model()->data(g.model()->index(1, 3)).toString(), QStringLiteral("有"));
    g.setCol(1);
    // Pinyin puts 丙 first: 丙 (bing), 甲 (jia), 乙 (yi). Each row carries its written cells, and the
    // written "ID" title stays in row 0.
    g.sortGeneric(false); // 丙 甲 乙 by pinyin
    QCOMPARE(gridCells(g), (QStringList{"ID", "name", "fee", "born", "3", "丙", "3", "有", "2", "甲", "", "无",
                                       "1", "乙", "", "有"}));

    // Rows and columns added are empty; a column dropped and added again too.
    g.setRows(5);
    g.setCols(5);
    QCOMPARE(g.TextMatrix(4, 1), QString());
    QCOMPARE(g.TextMatrix(1, 4), QString());
    g.setTextMatrix(4, 1, QStringLiteral("新"));
    // Shrinking to 2 columns and growing back empties columns 2 and 3, including their titles and
    // the written marks, while column 1 keeps its cells.
    g.setCols(2);
    g.setCols(4);
    QCOMPARE(g.TextMatrix(0, 2), QString());
    QCOMPARE(g.TextMatrix(1, 2), QString());
    QCOMPARE(g.TextMatrix(1, 3), QString());
    QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("丙"));
    QCOMPARE(g.TextMatrix(4, 1), QStringLiteral("新"));
    // Dropping row 3 and adding it back gives an empty row. Row 2 still holds "2", 甲's id after
    // the sort.
    g.setRows(3);
    g.setRows(4);
    QCOMPARE(g.TextMatrix(3, 1), QString());
    QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("2"));
}

void TstPlatformGrid::cellsOutOfRangeThrow()
{
    TextGrid g;
    // The grid has rows 0 to 1 and columns 0 to 1, so row 2, column 2 and row -1 each lie just
    // outside.
    g.setData({"a", "b"}, rowsOf({{"1", "2"}}));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(2, 0));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.TextMatrix(0, 2));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setTextMatrix(-1, 0, QString()));
    // Moving the current row outside the rows throws as well.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, g.setRow(5));
}

void TstPlatformGrid::resizeKeepsCells()
{
    TextGrid g;
    g.setData({"a", "b"}, rowsOf({{"1", "2"}, {"3", "4"}}));
    g.setRows(5);
    g.setCols(3);
    QCOMPARE(g.Rows(), 5);
    QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("4"));
    QCOMPARE(g.TextMatrix(4, 2), QString());
    g.setTextMatrix(4, 2, QStringLiteral("x"));
    // Shrinking keeps the cells that remain in range: (1, 0) is still "1".
    g.setCols(1);
    g.setRows(2);
    QCOMPARE(g.Cols(), 1);
    QCOMPARE(g.Rows(), 2);
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1"));
    // A row count below 1 is raised to 1, so the title "a" survives.
    g.setRows(0); // the header row stays
    QCOMPARE(g.Rows(), 1);
    QCOMPARE(g.TextMatrix(0, 0), QStringLiteral("a"));
}

void TstPlatformGrid::tinyColumnIsHiddenButReadable_data()
{
    QTest::addColumn<double>("twips");
    // Widths are in twips, 1440 to an inch. At 96 logical DPI, 15 twips is 1 pixel, 30 is 2 and 60
    // is 4; 1 twip rounds to no pixel.
    QTest::newRow("no pixel") << 1.0;
    // A share of 0.001 of a wide grid: one or two pixels, which the style's
    // minimum section size used to widen into a column of "…".
    QTest::newRow("a pixel") << 15.0;
    QTest::newRow("two pixels") << 30.0;
    QTest::newRow("less than a character") << 60.0;
}

void TstPlatformGrid::tinyColumnIsHiddenButReadable()
{
    QFETCH(double, twips);
    TextGrid g;
    g.setData({"ID", "名称"}, rowsOf({{"17", "甲"}}));
    g.setColWidthTwips(0, twips);
    // 1440 twips is one inch, which the column-width check below turns into pixels through the
    // screen's logical DPI.
    g.setColWidthTwips(1, 1440);
    g.resize(400, 200);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // The tiny column is hidden in both the grid and the strip, so column 1 starts at the left
    // edge.
    QVERIFY(g.isColumnHidden(0));
    QVERIFY(headerStrip(g)->isColumnHidden(0));
    QCOMPARE(g.columnViewportPosition(1), 0);
    // A hidden column still holds and returns its text.
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("17"));
    QVERIFY(!g.isColumnHidden(1));
    // One inch in pixels: 96 at 96 logical DPI.
    QCOMPARE(g.columnWidth(1), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
    // The stored twips come back unchanged, even for a column that is hidden.
    QCOMPARE(g.colWidthTwips(0), twips);
    QCOMPARE(g.colWidthTwips(1), 1440.0);
    // A narrow column that holds a character is shown at its own width, not the style's minimum.
    const int narrow = g.fontMetrics().horizontalAdvance(QLatin1Char('0')) + 2;
    // The title is cleared first so that its text cannot widen the column.
    g.setTextMatrix(0, 0, QString());
    // The pixel width is converted to twips so that the column lands on exactly narrow pixels.
    g.setColWidthTwips(0, ui::pixelsToTwipsX(narrow));
    QVERIFY(!g.isColumnHidden(0));
    QVERIFY(!headerStrip(g)->isColumnHidden(0));
    QCOMPARE(g.columnWidth(0), narrow);
    QCOMPARE(headerStrip(g)->columnWidth(0), narrow);
    // Never narrower than its header text, also one written after the width.
    g.setTextMatrix(0, 0, QStringLiteral("联系人ID"));
    const int header = headerStrip(g)->fontMetrics().horizontalAdvance(QStringLiteral("联系人ID"));
    // Once a title is written, the column widens past the title's width and the strip follows. The
    // stored twips keep the narrow value, so the widening affects only what is shown.
    QVERIFY2(g.columnWidth(0) > header, qPrintable(QString::number(g.columnWidth(0))));
    QCOMPARE(headerStrip(g)->columnWidth(0), g.columnWidth(0));
    QCOMPARE(g.colWidthTwips(0), ui::pixelsToTwipsX(narrow));
}

void TstPlatformGrid::sortGeneric_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");
    // Numbers compare by value, so "10" comes after "9" and "-1" comes first.
    QTest::newRow("numbers as numbers") << QStringList{"10", "9", "100", "-1", "2.5"} << false
                                        << QStringList{"-1", "2.5", "9", "10", "100"};
    QTest::newRow("descending") << QStringList{"9", "10", "100"} << true << QStringList{"100", "10", "9"};
    // Numbers come before every text, and the empty cell sorts as a text ahead of "a".
    QTest::newRow("numbers before text") << QStringList{"b", "3", "a", "", "1"} << false
                                         << QStringList{"1", "3", "", "a", "b"};
    // Descending is the exact mirror: texts first in reverse, then numbers from largest to
    // smallest.
    QTest::newRow("mixed descending") << QStringList{"b", "3", "a", "1"} << true << QStringList{"b", "a", "3", "1"};
    // Pinyin order: 安 (an), 李 (li), 张 (zhang).
    QTest::newRow("chinese by pinyin") << QStringList{"张", "李", "安"} << false << QStringList{"安", "李", "张"};
}

void TstPlatformGrid::sortGeneric()
{
    QFETCH(QStringList, cells);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);
    TextGrid g;
    QVector<QStringList> rows;
    for (int i = 0; i < cells.size(); ++i)
        rows.append({QString::number(i), cells[i]});
    g.setData({"n", "key"}, rows);
    g.setCol(1);
    g.sortGeneric(descending);
    QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("key"));
    QStringList got;
    for (int r = 1; r < g.Rows(); ++r) {
        got << g.TextMatrix(r, 1);
        QCOMPARE(g.TextMatrix(r, 0), QString::number(cells.indexOf(g.TextMatrix(r, 1)))); // rows move whole
    }
    QCOMPARE(got, expected);
}

void TstPlatformGrid::headerClickMakesRowOneCurrent()
{
    TextGrid g;
    g.resize(600, 300);
    g.setData({"a", "b", "c"}, rowsOf({{"1", "x", "p"}, {"2", "y", "q"}, {"3", "z", "r"}}));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // The test starts on row 3 so that the move to row 1 is visible.
    g.setRow(3);
    QSignalSpy click(&g, &TextGrid::Click);
    QTableView *strip = headerStrip(g);
    // Clicks the title cell of column 2 in the strip, not in the grid.
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualRect(strip->model()->index(0, 2)).center());
    QCOMPARE(click.count(), 1);
    // A title click makes row 1 current in that column, so text() is "p". The selection is the
    // column's three data cells and excludes the title.
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.Col(), 2);
    QCOMPARE(g.text(), QStringLiteral("p"));
    QCOMPARE(g.selectionModel()->selectedIndexes().size(), 3); // the column's data cells

    // A sort after a header click keeps row 1 current and the header in place.
    g.sortGeneric(true);
    QCOMPARE(g.Row(), 1);
    // Descending on column 2 orders r, q, p, so row 1 now reads "r" while the title "c" stays in
    // row 0.
    QCOMPARE(g.TextMatrix(1, 2), QStringLiteral("r"));
    QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("c"));
    // ... and the column's data cells selected, none else.
    const QModelIndexList selected = g.selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 3);
    for (const QModelIndex &i : selected)
        QVERIFY2(i.column() == 2 && i.row() >= 1, qPrintable(QStringLiteral("%1,%2").arg(i.row()).arg(i.column())));
}

void TstPlatformGrid::cellClickAndDoubleClick()
{
    TextGrid g;
    g.resize(600, 300);
    g.setData({"a", "b"}, rowsOf({{"1", "x"}, {"2", "y"}, {"3", "z"}}));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QSignalSpy click(&g, &TextGrid::Click);
    QSignalSpy dbl(&g, &TextGrid::DblClick);
    // Model rows include the title row, so grid row 3 is model row 3.
    const QPoint cell = g.visualRect(g.model()->index(3, 1)).center();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(click.count(), 1);
    QCOMPARE(g.Row(), 3);
    QCOMPARE(g.Col(), 1);

    const QPoint other = g.visualRect(g.model()->index(2, 0)).center();
    // A double-click on another cell also moves the current cell there, so text() reads "2" from
    // (2, 0).
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, other);
    QCOMPARE(dbl.count(), 1);
    QCOMPARE(g.Row(), 2);
    QCOMPARE(g.text(), QStringLiteral("2"));
}

void TstPlatformGrid::headerRowStaysInView()
{
    TextGrid g;
    g.resize(400, 200);
    QVector<QStringList> rows;
    // 500 rows make sure the grid scrolls vertically.
    for (int r = 0; r < 500; ++r)
        rows.append({QString::number(r), QStringLiteral("行%1").arg(r)});
    g.setData({"编号", "名称"}, rows);
    g.setColWidthTwips(0, 1500);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // The grid is scrolled to the far end both ways before the strip is checked.
    g.scrollToBottom();
    g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());

    QTableView *strip = headerStrip(g);
    QVERIFY(strip->isVisible());
    // The strip lies wholly above the viewport.
    QVERIFY(strip->geometry().bottom() < g.viewport()->geometry().top());
    // The strip's column widths and horizontal scroll follow the grid's.
    QCOMPARE(strip->columnWidth(0), g.columnWidth(0));
    QCOMPARE(strip->horizontalScrollBar()->value(), g.horizontalScrollBar()->value());
    // A point 2 pixels into column 1 near the strip's top must land on column 1's title.
    const QModelIndex name = strip->indexAt(QPoint(strip->columnViewportPosition(1) + 2, 2));
    QCOMPARE(name.data().toString(), QStringLiteral("名称"));

    QSignalSpy click(&g, &TextGrid::Click);
    // Even scrolled to the bottom, a title click makes row 1 current.
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualRect(name).center());
    QCOMPARE(click.count(), 1);
    QCOMPARE(g.Row(), 1);
    QCOMPARE(g.Col(), 1);
}

// A window shrunk as far as its layout lets it: the grid keeps the header row
// and its least rows whole, a horizontal scroll bar shown, in any font.
void TstPlatformGrid::leastRowsShowWholeAtLeastHeight()
{
    // The grid sits in a layout, so the window's least height comes from the grid's minimum size
    // hint.
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *g = new TextGrid(&w);
    layout->addWidget(g);
    QVector<QStringList> rows;
    for (int r = 0; r < 20; ++r)
        rows.append({QString::number(r), QStringLiteral("行%1").arg(r)});
    g->setData({"编号", "名称"}, rows);
    g->setColWidthTwips(0, 9000); // wider than the grid: the scroll bar shows
    g->setLeastRows(4);
    QCOMPARE(g->leastRows(), 4);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A small and a large point size show that the least height follows the font and not a fixed
    // pixel count.
    for (int pointSize : {9, 20}) {
        QFont f = g->font();
        f.setPointSize(pointSize);
        g->setFont(f);
        // Asking for height 1 lets the layout clamp the window to its minimum, which the next
        // check confirms.
        w.resize(w.width(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(w.height(), w.minimumSize().height());
        QVERIFY(g->horizontalScrollBar()->isVisible());
        const int rowHeight = g->verticalHeader()->defaultSectionSize();
        // Example: with 20-pixel rows the viewport is exactly 80 pixels and the strip exactly 20.
        QCOMPARE(g->height(), g->heightForRows(4));
        QCOMPARE(g->viewport()->height(), 4 * rowHeight);
        QCOMPARE(headerStrip(*g)->height(), rowHeight);
        g->scrollToTop();
        // Rows 1 to 4 must fit wholly in a viewport four rows high, which holds only if row 0
        // takes no space there.
        for (int r = 1; r <= 4; ++r) {
            const QRect cell = g->visualRect(g->model()->index(r, 1));
            QVERIFY(cell.top() >= 0 && cell.bottom() < g->viewport()->height());
        }
    }
    // Without least rows the grid asks Qt's own least height.
    g->setLeastRows(0);
    // The base class's hint is called explicitly as the reference.
    QCOMPARE(g->minimumSizeHint().height(), g->QTableView::minimumSizeHint().height());
}

void TstPlatformGrid::mouseRowOfClicks()
{
    TextGrid g;
    g.resize(600, 300);
    g.setData({"a", "b"}, rowsOf({{"1", "x"}, {"2", "y"}, {"3", "z"}}));
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // MouseRow is -1 before any click.
    QCOMPARE(g.MouseRow(), -1);
    QList<int> seen; // the mouse row as the click handler sees it
    // The row is recorded inside the Click handler, so it is the value at the moment the signal
    // fires.
    connect(&g, &TextGrid::Click, &g, [&] { seen << g.MouseRow(); });
    QTableView *strip = headerStrip(g);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(2, 1)).center());
    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, strip->visualRect(strip->model()->index(0, 1)).center());
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(1, 0)).center());
    // The strip click reports mouse row 0 although it makes row 1 current; the data clicks report
    // their own rows, 2 and then 1.
    QCOMPARE(seen, (QList<int>{2, 0, 1}));
    QCOMPARE(g.Row(), 1);
}

void TstPlatformGrid::clearEmptiesCellsKeepsShape()
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    conn.execute("CREATE TABLE p (id INTEGER, name TEXT COLLATE NOCASE)");
    conn.execute("INSERT INTO p VALUES (1, '甲'), (2, '乙'), (3, '丙')");
    db::Recordset rs;
    rs.Open("SELECT * FROM p", conn);
    TextGrid g;
    g.resize(600, 300);
    g.bindRecordset(rs);
    g.setTextMatrix(2, 0, QStringLiteral("改"));
    g.setColWidthTwips(0, 1500);
    // 2 twips hides column 1, as in tinyColumnIsHiddenButReadable.
    g.setColWidthTwips(1, 2);
    const int width0 = g.columnWidth(0);

    // Clear empties every cell, title and written cell included, and keeps 4 rows, 2 columns, the
    // widths and the hidden state.
    g.Clear();
    QCOMPARE(g.Rows(), 4);
    QCOMPARE(g.Cols(), 2);
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c)
            QVERIFY2(g.TextMatrix(r, c).isEmpty(), qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
    QCOMPARE(g.columnWidth(0), width0);
    QVERIFY(g.isColumnHidden(1));
    // Cells written after a clear show; the grid is as usable as before.
    g.setTextMatrix(3, 1, QStringLiteral("新"));
    QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("新"));
    // setData after a clear fills the grid as usual.
    g.setData({"x"}, rowsOf({{"1"}}));
    QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1"));
}

LAWYER_TEST_MAIN(TstPlatformGrid)

// The rules make the texts the lists used to write into every cell: the same
// cells, the same order after a sort on any column either way, and a written
// cell still wins. Export and print read the same cells.
void TstPlatformGrid::columnRulesReadAsWrittenTexts()
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    // The rows mix NULLs, dates stored two ways, a text that is not a date, and an empty text.
    conn.execute("CREATE TABLE t (n TEXT COLLATE NOCASE, done YESNO, d DATE, m TEXT COLLATE NOCASE)");
    conn.execute("INSERT INTO t VALUES ('乙', 1, '2005-05-28', '2005-5-28'), ('甲', 0, NULL, NULL), "
                 "('丙', NULL, '1999-12-01', '待定'), ('丁', 0, '2010-01-09', ''), ('戊', 1, '2005/5/28', '2005年5月8日')");
    db::Recordset rs;
    // d and m each appear twice, so the same stored column is ruled two ways.
    rs.Open("SELECT n, done, d, m, d AS ld, m AS lm FROM t", conn);
    // "written" is the reference: bound the same way, with its cells rewritten by hand.
    TextGrid ruled, written;
    ruled.bindRecordset(rs);
    written.bindRecordset(rs);
    using Rule = TextGrid::ColumnRule;
    ruled.setColumnRule(0, Rule::RowNumber);
    ruled.setColumnRule(1, Rule::YesNo);
    ruled.setColumnRule(2, Rule::DateNumber);
    ruled.setColumnRule(3, Rule::DateNumber);
    ruled.setColumnRule(4, Rule::LongDate);
    ruled.setColumnRule(5, Rule::LongDate);
    // What the lists wrote, cell by cell, from the stored values.
    for (int r = 1; r < written.Rows(); ++r) {
        // RowNumber: data row r shows r.
        written.setTextMatrix(r, 0, QString::number(r));
        const QString yes = written.TextMatrix(r, 1);
        // YesNo: "False" or "0" becomes 否 and anything else becomes 是, including the empty text of
        // a NULL.
        written.setTextMatrix(r, 1, yes == u"False" || yes == u"0" ? QStringLiteral("否") : QStringLiteral("是"));
        for (int c : {2, 3}) {
            // DateNumber: a stored QDate is used as is, otherwise the text is parsed. A non-empty
            // date becomes year × 10000 + month × 100 + day, so 2005-05-28 becomes 20050528. Text
            // such as 待定 that does not parse stays.
            const QVariant v = rs.cell(r - 1, c);
            const auto d = v.typeId() == QMetaType::QDate ? std::optional<QDate>(v.toDate())
                                                          : dates::parseDate(written.TextMatrix(r, c));
            if (d && !written.TextMatrix(r, c).isEmpty())
                written.setTextMatrix(r, c, QString::number(d->year() * 10000 + d->month() * 100 + d->day()));
        }
        // LongDate: a text that parses as a date becomes dates::longDate, for example
        // "2005年5月28日".
        for (int c : {4, 5})
            if (const auto d = dates::parseDate(written.TextMatrix(r, c)))
                written.setTextMatrix(r, c, dates::longDate(*d));
    }
    QCOMPARE(gridCells(ruled), gridCells(written));
    QCOMPARE(ruled.TextMatrix(2, 1), QStringLiteral("否"));
    QCOMPARE(ruled.TextMatrix(3, 1), QStringLiteral("是")); // Null
    QCOMPARE(ruled.TextMatrix(1, 2), QStringLiteral("20050528"));
    QCOMPARE(ruled.TextMatrix(5, 2), QStringLiteral("20050528"));
    QCOMPARE(ruled.TextMatrix(3, 3), QStringLiteral("待定"));
    QCOMPARE(ruled.TextMatrix(1, 4), QStringLiteral("2005年5月28日"));
    // Sorts are not reset between rounds, so each one starts from the order the previous round
    // left, in both grids alike.
    for (int c = 0; c < ruled.Cols(); ++c) {
        for (bool desc : {false, true}) {
            ruled.setCol(c);
            written.setCol(c);
            ruled.sortGeneric(desc);
            written.sortGeneric(desc);
            QCOMPARE(gridCells(ruled), gridCells(written));
        }
    }
    // A written cell overrides the rule.
    ruled.setTextMatrix(2, 1, QStringLiteral("x"));
    QCOMPARE(ruled.TextMatrix(2, 1), QStringLiteral("x"));
    ruled.bindRecordset(rs); // a new list comes without rules
    // Without the rule, the YESNO value 1 reads as "True".
    QCOMPARE(ruled.TextMatrix(1, 1), QStringLiteral("True"));
}


namespace {

// The order the list has always sorted in, made from the texts it shows: numbers
// (as the number pattern reads them) by value before every text; texts run by
// run, other characters before Chinese ones, each run by the Chinese collation;
// equal keys keep their order; descending the exact mirror.
struct ShownKey {
    // Marks a text that dates::isNumeric accepts; such keys compare by number alone.
    bool numeric = false;
    double number = 0;
    // The text split into runs, each holding whether it is Chinese and the collation key of its
    // characters.
    std::vector<std::pair<bool, QCollatorSortKey>> runs;
};

ShownKey shownKey(const QString &t, const QCollator &collator)
{
    ShownKey k;
    // A numeric text is read after trimming and removing blanks, so " 12 " reads as 12.
    k.numeric = dates::isNumeric(t);
    if (k.numeric) {
        k.number = t.trimmed().remove(QLatin1Char(' ')).toDouble();
        return k;
    }
    qsizetype start = 0;
    bool runChinese = false;
    // A surrogate pair is decoded so that a character outside the BMP is classified once, not as
    // two halves.
    for (qsizetype i = 0; i < t.size();) {
        char32_t c = t.at(i).unicode();
        qsizetype len = 1;
        if (t.at(i).isHighSurrogate() && i + 1 < t.size() && t.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(t.at(i), t.at(i + 1));
            len = 2;
        }
        const bool chinese = QChar::script(c) == QChar::Script_Han;
        // The i > start condition keeps the first character from closing an empty run. Example:
        // "A张" gives runs (false, "A") and (true, "张").
        if (i > start && chinese != runChinese) {
            k.runs.emplace_back(runChinese, collator.sortKey(t.mid(start, i - start)));
            start = i;
        }
        runChinese = chinese;
        i += len;
    }
    // An empty text leaves no runs.
    if (start < t.size())
        k.runs.emplace_back(runChinese, collator.sortKey(t.mid(start)));
    return k;
}

bool shownLess(const ShownKey &x, const ShownKey &y)
{
    // Any number comes before any text.
    if (x.numeric != y.numeric)
        return x.numeric;
    if (x.numeric)
        return x.number < y.number;
    const size_t n = std::min(x.runs.size(), y.runs.size());
    for (size_t i = 0; i < n; ++i) {
        // Within the same run position, a non-Chinese run comes first: "A张" sorts before "张A".
        if (x.runs[i].first != y.runs[i].first)
            return !x.runs[i].first;
        if (const int c = x.runs[i].second.compare(y.runs[i].second))
            return c < 0;
    }
    // A text whose runs are a prefix of the other's comes first; an empty text, with no runs,
    // comes before all other text.
    return x.runs.size() < y.runs.size();
}

// The grid's cells, row by row, as the order above would arrange them on column col.
QStringList shownOrderCells(const TextGrid &g, int col, bool descending)
{
    // The collation follows the Chinese locale for China.
    const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    std::vector<ShownKey> keys;
    std::vector<int> order;
    for (int r = 1; r < g.Rows(); ++r) {
        keys.push_back(shownKey(g.TextMatrix(r, col), collator));
        order.push_back(r);
    }
    // stable_sort keeps equal keys in their current order. Descending swaps the arguments rather
    // than reversing the result, so equal keys still keep their order. Keys are indexed r - 1
    // because rows start at 1.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return descending ? shownLess(keys[size_t(b - 1)], keys[size_t(a - 1)])
                          : shownLess(keys[size_t(a - 1)], keys[size_t(b - 1)]);
    });
    // The title row comes first, then the data rows in sorted order.
    QStringList cells;
    for (int c = 0; c < g.Cols(); ++c)
        cells << g.TextMatrix(0, c);
    for (int r : order)
        for (int c = 0; c < g.Cols(); ++c)
            cells << g.TextMatrix(r, c);
    return cells;
}

} // namespace

// Whatever the sort works from, a list sorts as it always has by the texts it
// shows: numbers among texts, a number written as text and as a number, equal
// values apart, empty cells and Null, Chinese and Latin, the columns a rule
// makes, and cells the program wrote. Every column, both ways, from the order
// an earlier sort left.
void TstPlatformGrid::sortKeepsTheOrderOfShownTexts()
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    conn.execute("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE, n INTEGER, "
                 "fee CURRENCY, r REAL, d DATE, tm TIME, done YESNO, ymd INTEGER, ld TEXT COLLATE NOCASE, w TEXT)");
    // The names include texts that are numbers or nearly so (" 12 ", "+3", "1e2", "-0", a
    // full-width "２", "1 000", "- 5", ".5", "5."), together with duplicates, the empty text, and
    // mixes of Latin and Chinese.
    const QStringList names = {"张三", "李四", "10", "9", " 12 ", "1.0", "1", "01", "+3", "1e2", "-0", "0", "", "a",
                               "A", "b", "安", "长", "A张", "张A", "张三", "abc 1", "abc 10", "abc 9", "李四", "1",
                               "２", "1 000", "- 5", ".5", "5.", "e", "张三"};
    const QVariantList fees = {12.5, 3, 0.1 + 0.2, 0.3, -1, 1e15, 99999.99999, QVariant(), 0, 3.0001, 2.5, 100};
    const QStringList dateTexts = {"2005-05-28", "1999-12-01", "2005/5/28", "待定", "", "2010-01-09", "2005-05-28"};
    for (int i = 0; i < names.size(); ++i) {
        // Every eleventh row from index 7 on stores a NULL name.
        const QVariant name = i % 11 == 7 ? QVariant() : QVariant(names[i]);
        // n is NULL on every fifth row and a text "x0" to "x2" on the remaining rows divisible by
        // 4. Otherwise it is a signed integer, multiplied by 3000000000 when i % 3 == 0 so that it
        // exceeds 32 bits.
        const QVariant n = i % 5 == 0 ? QVariant() : i % 4 == 0 ? QVariant(QStringLiteral("x%1").arg(i % 3))
                                                                : QVariant(qlonglong((i * 7) % 13 - 4) * (i % 3 ? 1 : 3000000000LL));
        // Empty entries of dateTexts are stored as NULL.
        const QVariant d = dateTexts[i % dateTexts.size()].isEmpty() ? QVariant() : QVariant(dateTexts[i % dateTexts.size()]);
        conn.execute(db::SqlQuery("INSERT INTO t (name, n, fee, r, d, tm, done, ymd, ld, w) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                  {name, n, fees[i % fees.size()], i % 6 == 0 ? QVariant(i / 3.0) : QVariant(qlonglong(i % 4)),
                                   d, i % 3 ? QVariant(QStringLiteral("%1:0%2:00").arg(8 + i % 4).arg(i % 5)) : QVariant(),
                                   i % 7 == 0 ? QVariant() : QVariant(qlonglong(i % 2)), qlonglong(20050528 + i % 3),
                                   dateTexts[(i + 2) % dateTexts.size()], QString()}));
    }
    db::Recordset rs;
    rs.Open("SELECT * FROM t", conn);
    TextGrid g;
    g.bindRecordset(rs);
    using Rule = TextGrid::ColumnRule;
    g.setColumnRule(0, Rule::RowNumber);
    g.setColumnRule(7, Rule::YesNo);
    g.setColumnRule(5, Rule::DateNumber);
    g.setColumnRule(9, Rule::LongDate);
    for (int r = 1; r < g.Rows(); ++r) // a column the program writes, not all of it
        if (r % 4)
            g.setTextMatrix(r, 10, r % 3 ? names[(r * 5) % names.size()] : QString::number(r % 4));
    for (int c = 0; c < g.Cols(); ++c) {
        // Each sort starts from the order the one before it left; the repeated descending pass
        // checks that equal keys still end up in the reference's order.
        for (bool descending : {true, false, true}) {
            // The expected order is computed from the cells as they stand just before this sort.
            const QStringList expected = shownOrderCells(g, c, descending);
            g.setCol(c);
            g.sortGeneric(descending);
            QCOMPARE(gridCells(g), expected);
        }
    }
}

// The names of a list a user types into, in the order of their rows.
static const QStringList kTypedNames{"张三", "王五", "apple", "王小二", "Apple pie", "李四", "王五", "12号", "Émile", "émigré"};

void TstPlatformGrid::keysTypedIntoList_data()
{
    QTest::addColumn<int>("start");
    // Typed one after the other; "im:" marks an input method's commit, "…" a
    // pause longer than the keyboard's input interval.
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("expected");
    // Rows are 1 张三, 2 王五, 3 apple, 4 王小二, 5 Apple pie, 6 李四, 7 王五, 8 12号, 9 Émile and 10 émigré.
    // From row 1, 王 first matches row 2.
    QTest::newRow("王 goes to the next row of 王") << 1 << QStringList{"王"} << 2;
    QTest::newRow("王 once more goes on") << 2 << QStringList{"王"} << 4;
    // Typing the same single character again moves to the next match instead of lengthening the
    // text: 2 → 4 → 7.
    QTest::newRow("王 王 steps through") << 2 << QStringList{"王", "王"} << 7;
    // From row 7 the search wraps to the top and finds row 2.
    QTest::newRow("the search goes round") << 7 << QStringList{"王"} << 2;
    // "王小" matches only row 4.
    QTest::newRow("keys together make one text") << 1 << QStringList{"王", "小"} << 4;
    // After the pause, 李 is searched alone and finds row 6.
    QTest::newRow("a pause starts a new text") << 1 << QStringList{"王", "…", "李"} << 6;
    QTest::newRow("a letter no row starts with") << 3 << QStringList{"x"} << 3;
    // 王 reaches row 2; "王x" then matches nothing, so the row stays at 2.
    QTest::newRow("a text no row starts with") << 1 << QStringList{"王", "x"} << 2;
    QTest::newRow("a capital finds the small") << 1 << QStringList{"A"} << 3;
    // "Apple p" matches only row 5.
    QTest::newRow("a word typed letter by letter") << 1 << QStringList{"A", "p", "p", "l", "e", " ", "p"} << 5;
    // The match ignores case for accented letters too: é finds Émile on row 9, and É from row 9
    // finds émigré on row 10.
    QTest::newRow("accents in either case") << 1 << QStringList{"é"} << 9;
    QTest::newRow("a capital accent") << 9 << QStringList{"É"} << 10;
    QTest::newRow("a digit") << 1 << QStringList{"1"} << 8;
    QTest::newRow("a digit no row starts with") << 8 << QStringList{"9"} << 8;
    QTest::newRow("an input method's word") << 1 << QStringList{"im:王小"} << 4;
    QTest::newRow("an input method's word no row starts with") << 6 << QStringList{"im:赵"} << 6;
}

// Keys typed while the list has the focus move it to a row that starts with
// what was typed, or leave it where it stands.
void TstPlatformGrid::keysTypedIntoList()
{
    QFETCH(int, start);
    QFETCH(QStringList, keys);
    QFETCH(int, expected);
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    conn.execute("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE)");
    for (const QString &name : kTypedNames)
        conn.execute(db::SqlQuery(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {name}));
    db::Recordset rs;
    rs.Open("SELECT id, name FROM t ORDER BY id", conn);
    TextGrid g;
    g.resize(400, 200);
    g.bindRecordset(rs);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.setFocus();
    g.setRow(start);
    g.setCol(1);

    // The interval is saved so it can be restored after the keys are sent.
    const int interval = QApplication::keyboardInputInterval();
    QApplication::setKeyboardInputInterval(1000); // keys sent at once are together on a loaded machine too
    for (const QString &key : keys) {
        if (key == u"…") {
            // A wait of 1100 ms is longer than the 1000 ms interval, so the next key starts a new
            // text.
            QTest::qWait(1100);
        } else if (key.startsWith(QLatin1String("im:"))) {
            // An input method's commit is sent as one event carrying the whole string.
            QInputMethodEvent commit;
            commit.setCommitString(key.mid(3));
            QApplication::sendEvent(&g, &commit);
        } else {
            // ASCII characters go through keyClick. Others are sent as a key event with
            // Qt::Key_unknown, so only the event's text carries the character.
            for (const QChar c : key) {
                if (c.unicode() < 128)
                    QTest::keyClick(&g, c.toLatin1());
                else
                    QTest::sendKeyEvent(QTest::Click, &g, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }
    // The interval is restored before the checks, which return early on failure.
    QApplication::setKeyboardInputInterval(interval);
    QCOMPARE(g.Row(), expected);
    QCOMPARE(g.Col(), 1);
    QCOMPARE(g.text(), kTypedNames[expected - 1]);
    // The selection follows the current row.
    QCOMPARE(g.selectionModel()->selectedRows(1).value(0).row(), expected);
}

// Wherever a cell's text comes from (stored text, a number, a date, a rule,
// a written cell) and however the list is sorted, a key goes to the first
// row below the current one, round to the top, whose cell starts with it, as
// the cells read.
void TstPlatformGrid::keyFindsWhatTheCellShows()
{
    QTemporaryDir dir;
    db::Connection conn;
    conn.create(dir.filePath(QStringLiteral("t.db")), QStringLiteral("k"));
    conn.execute("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE NOCASE, fee CURRENCY, "
                 "born DATE, done YESNO, n INTEGER)");
    // Names chosen for case matching: the Kelvin sign, Greek with a final sigma, ß against SS, an
    // empty name, a number-like text, and a duplicate.
    const QStringList names{"王五", "apple", "Apple pie", "ΣΊΣΥΦΟΣ", "σίσυφος", "\u212Aelvin", "kilo", "Straße",
                            "STRASSE", "", "12号", "-3", "Émile", "王五"};
    const QList<QVariant> fees{12.5, QVariant(), 3, -3, 0.5, 1234567.89, 3, 12.5, 0, 7, 3.25, 120, 12, 5};
    for (int i = 0; i < names.size(); ++i)
        conn.execute(db::SqlQuery(
            QStringLiteral("INSERT INTO t (name, fee, born, done, n) VALUES (?, ?, ?, ?, ?)"),
            {names[i], fees[i], i % 4 ? QVariant(QStringLiteral("20%1-0%2-1%3").arg(i % 3 ? 05 : 10).arg(i % 9 + 1).arg(i % 10))
                                      : QVariant(),
             i % 3 ? 1 : 0, qint64(i) * (i % 2 ? -37 : 1234567890123LL)}));
    // Text that is not well formed UTF-8 reads as the replacement character.
    conn.execute("INSERT INTO t (name, n) VALUES (CAST(X'6162FF63' AS TEXT), -9223372036854775808), "
                 "('', 9223372036854775807)");
    db::Recordset rs;
    // born, name and id are each selected twice, so that one copy can take a rule or written cells
    // while the other shows the stored text.
    rs.Open("SELECT id, name, fee, born, done, n, born AS long, name AS written, id AS number FROM t ORDER BY id", conn);
    TextGrid g;
    g.bindRecordset(rs);
    g.setColumnRule(4, TextGrid::ColumnRule::YesNo);
    g.setColumnRule(6, TextGrid::ColumnRule::LongDate);
    g.setColumnRule(8, TextGrid::ColumnRule::RowNumber);
    for (int r = 1; r < g.Rows(); ++r)
        g.setTextMatrix(r, 7, QStringLiteral("行%1").arg(r % 4));

    const QStringList typed{"王", "王五", "a", "AP", "apple p", "σ", "ΣΊ", "k", "K", "straß", "strasse", "1", "12",
                            "-", "-3", "0.", "0", "01", "-0", "-9", "922337203685477580", "-9223372036854775808",
                            "92233720368547758070", "24691", "2005", "2010-", "2010年", "是", "否", "行2", "ab",
                            "ab\uFFFD", "x", "7"};
    // -1 leaves the bound order. Column 1 is then sorted ascending and columns 3 and 8 descending,
    // each starting from the order left before it.
    for (int sortedBy : {-1, 1, 3, 8}) {
        if (sortedBy >= 0) {
            g.setCol(sortedBy);
            g.sortGeneric(sortedBy != 1);
        }
        for (int c = 0; c < g.Cols(); ++c) {
            for (const QString &t : typed) {
                // Searches start from the first row, the fifth row and the last row.
                for (int start : {1, 5, g.Rows() - 1}) {
                    g.setRow(start);
                    g.setCol(c);
                    int expected = start;
                    for (int k = 1; k < g.Rows(); ++k) {
                        // The expected row is found by scanning the rows below start, wrapping
                        // round, with start itself checked last. With 16 data rows and start 16, k
                        // = 1 gives (15 + 1) % 16 + 1 = 1. If nothing matches, the row stays at
                        // start.
                        const int r = (start - 1 + k) % (g.Rows() - 1) + 1;
                        // The reference is a case-insensitive prefix match on the cell text the
                        // grid returns.
                        if (g.TextMatrix(r, c).startsWith(t, Qt::CaseInsensitive)) {
                            expected = r;
                            break;
                        }
                    }
                    g.keyboardSearch(QString()); // a text of its own
                    // Because of the empty search before it, t is matched alone and not joined to
                    // the previous text, which was sent well within the keyboard interval.
                    g.keyboardSearch(t);
                    QVERIFY2(g.Row() == expected,
                             qPrintable(QStringLiteral("sorted by %1, column %2 from row %3, typed %4: row %5, not %6")
                                            .arg(sortedBy).arg(c).arg(start).arg(t).arg(g.Row()).arg(expected)));
                }
            }
        }
    }
}

#include "tst_platform_grid.moc"
