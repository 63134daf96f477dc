#pragma once
#include "platform/TextGrid.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace db { class Recordset; }

/*
 * The description of a record window's list: one row a column, by the
 * column's name as the list's query names it, saying only what differs from
 * the grid's default, as the boxes' rows do (common/RecordBoxes.h):
 *
 *     c.columns = {
 *         ListColumn("委托人ID").width(0.03).header("ID").rowNumbers(),
 *         ListColumn("案件ID").hidden().key(),
 *         ListColumn("案由").width(0.19),
 *         ListColumn("代理费用").width(0.08).total(3, "代理费合计："),
 *         ListColumn("开庭日期ymd").width(0.11).header("开庭日期"),
 *     };
 *
 * The base finds each name's position every time the list is read, so a
 * column added to the query moves nothing else; a name the list does not hold
 * throws record::UnknownColumn at once, as a box's column does. A column no
 * row names keeps the grid's own width and header.
 */
class ListColumn {
public:
    // How the grid makes a column's cells from the stored values.
    using Rule = ui::TextGrid::ColumnRule;
    enum class Key {
        None,
        Number, // the record's key, a whole number
        Text,   // the key a double-click looks up, compared as text
    };

    ListColumn(const QString &name) : m_name(name) {}
    ListColumn(const char *name) : m_name(QString::fromUtf8(name)) {}

    // The column's width, a fraction of the grid's width when the list is read.
    ListColumn &width(double fraction) { m_width = fraction; return *this; }
    // In the list, but never shown (the export still writes it).
    ListColumn &hidden() { m_width = 0; return *this; }
    // The header's text, where it is not the column's name.
    ListColumn &header(const QString &text) { m_header = text; return *this; }
    // The header's text while the list holds a record; an empty list keeps the column's name.
    ListColumn &headerWithRecords(const QString &text)
    {
        m_header = text;
        m_headerWithRecords = true;
        return *this;
    }
    // The cells show the rows' places (1, 2, ...), 是/否, a date as its number
    // yyyymmdd, or a date in the long form (2005年5月28日).
    ListColumn &rowNumbers() { m_rule = Rule::RowNumber; return *this; }
    ListColumn &yesNo() { m_rule = Rule::YesNo; return *this; }
    ListColumn &dateNumbers() { m_rule = Rule::DateNumber; return *this; }
    ListColumn &longDates() { m_rule = Rule::LongDate; return *this; }
    // The record's key: a save and a delete write the row it names, a
    // double-click on a row finds the record whose key its cell shows.
    ListColumn &key() { m_key = Key::Number; return *this; }
    ListColumn &textKey() { m_key = Key::Text; return *this; }
    // A printout of the list starts the column's cells at this character
    // column of the line (without: 14 for each column before it).
    ListColumn &printTab(int characterColumn) { m_printTab = characterColumn; return *this; }
    // The status bar's panel shows caption, the exact total of the column's
    // amounts and " 元".
    ListColumn &total(int panel, const QString &caption)
    {
        m_totalPanel = panel;
        m_totalCaption = caption;
        return *this;
    }

    const QString &name() const { return m_name; }
    Key keyKind() const { return m_key; }

private:
    friend class ListLayout;
    QString m_name;
    std::optional<double> m_width;
    QString m_header;
    bool m_headerWithRecords = false;
    Rule m_rule = Rule::AsStored;
    Key m_key = Key::None;
    int m_totalPanel = 0;
    QString m_totalCaption;
    int m_printTab = -1;
};

// The rows of a list resolved against the list just read: each name's
// position, and what the rows do to the grid that shows the list.
class ListLayout {
public:
    ListLayout() = default;
    // Finds every row's name in rs (as the list's query names it, letter case
    // aside). A name rs does not hold throws record::UnknownColumn naming
    // the window.
    ListLayout(const QString &window, const QList<ListColumn> &rows, const db::Recordset &rs);
    // The same against the names of a list's columns in their order: a
    // grid's header row, or the columns of a list the window puts together
    // itself.
    ListLayout(const QString &window, const QList<ListColumn> &rows, const QStringList &columns);

    // The position of a named column in the list; -1 when no row names it.
    int position(const QString &name) const;

    // Column widths as fractions of the grid's width, in whole twips.
    void applyWidths(ui::TextGrid &grid) const;
    // The same of a width the list keeps for all its reads (the grid's width
    // when the window opened), in twips.
    void applyWidths(ui::TextGrid &grid, double listTwips) const;
    void applyHeaders(ui::TextGrid &grid) const;
    void applyRules(ui::TextGrid &grid) const;
    // The printout's tab column of each column of the list, by position
    // (GridPrintLayout::tabs); empty when no row gives one.
    std::vector<int> printTabs() const;
    // The status panels' texts of the totals (panel, text), over the grid's
    // rows (rows: the recordset the grid shows, whose stored amounts count).
    QList<QPair<int, QString>> totals(const ui::TextGrid &grid, const db::Recordset *rows) const;

private:
    template <class Find>
    void resolve(const QString &window, const QList<ListColumn> &rows, Find find);

    std::vector<std::pair<ListColumn, int>> m_rows;
};

// The position of a query's field by its name (letter case aside), found once
// for a read of its rows. A name the query does not hold throws
// record::UnknownColumn: the query and its reader disagree.
int FieldPosition(const db::Recordset &rs, const QString &name);
