/*
 * Drives a record window through the round trip and checks the database after each step. It first
 * checks that every box the form saves has a matching row in the trip. It then adds a record and
 * compares each column as quote() writes it. Next it moves away and back to compare every box's
 * text, then edits the record and compares again. Finally it saves unchanged on its own row and on
 * the foreign row. Each step returns early once a check has failed, because later steps depend on
 * the row the earlier ones made.
 */
#include "tests/support/RoundTrip.h"

#include "common/RecordForm.h"
#include "schema/Schema.h"
#include "platform/BoxText.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "tests/support/DbFixture.h"
#include "tests/support/WindowProbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// Answers Yes to every save question; notes the other messages.
class YesDialogs : public ui::ScriptedDialogs {
public:
    ui::Answer message(const QString &text, const QString &title, ui::Buttons b, ui::Icon i) override
    {
        // Only yes/no questions get a queued Yes. Every message still goes to
        // ScriptedDialogs::message, whose lastText() save() reports when 保存 is refused.
        if (b == ui::Buttons::YesNo)
            pushAnswer(ui::Answer::Yes);
        return ScriptedDialogs::message(text, title, b, i);
    }
};

QWidget *boxOf(QWidget *w, const QString &name)
{
    return child<QWidget>(w, name);
}

void enter(QWidget *w, const QString &name, const QString &text)
{
    QWidget *box = boxOf(w, name);
    // A check box is toggled only when its state differs from the wanted one, so entering "0" into
    // an unticked box presses nothing.
    if (auto *c = qobject_cast<QCheckBox *>(box)) {
        if (c->isChecked() != (text == QLatin1String("1")))
            tickByKey(c);
        return;
    }
    if (text.startsWith(QLatin1String("pick:"))) {
        auto *c = qobject_cast<QComboBox *>(box);
        QVERIFY2(c, qPrintable(name + QStringLiteral(" is no drop-down")));
        // "pick:本所" looks for the exact entry 本所, skipping the five prefix characters. A longer
        // entry containing it does not match.
        const int row = c->findText(text.mid(5), Qt::MatchExactly);
        QVERIFY2(row >= 0, qPrintable(name + QStringLiteral(" offers no ") + text.mid(5)));
        c->setFocus();
        pickEntry(c, row);
        // The box is left after a pick or paste, as the user would move on, before the next box is
        // entered.
        leaveBox(c);
        return;
    }
    if (text.startsWith(QLatin1String("paste:"))) {
        pasteOver(box, text.mid(6));
        leaveBox(box);
        return;
    }
    // Any other text is typed into the box.
    typeInto(box, text);
}

QStringList columnsOf(DbFixture &db, const QString &table)
{
    db::Recordset rs;
    rs.Open(db::SqlQuery(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)), db.conn());
    QStringList c;
    for (int r = 0; r < rs.rowCount(); ++r)
        c << rs.cellText(r, 1);
    return c;
}

// The columns of one row as quote() writes them.
QStringList quoted(DbFixture &db, const QString &table, const QStringList &columns, qint64 rowid)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << QStringLiteral("quote(\"%1\")").arg(c);
    db::Recordset rs;
    // quote() turns each value into its SQLite literal, so a change of type shows. For example,
    // '20' as text and 20 as a number compare different.
    rs.Open(db::SqlQuery(QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(parts.join(", "), table),
                         {rowid}),
            db.conn());
    QStringList v;
    // If no row has that rowid, the list is empty. value(0) in compareColumns then yields an empty
    // string, which matches no literal quote() writes.
    for (int i = 0; rs.rowCount() == 1 && i < columns.size(); ++i)
        v << rs.cellText(0, i);
    return v;
}

// What a box shows of a typed text ("pick:X" and "paste:X" show X).
QString asShown(const QString &typed)
{
    // The prefixes are five and six characters long: "paste:12.5" shows 12.5.
    if (typed.startsWith(QLatin1String("pick:")))
        return typed.mid(5);
    return typed.startsWith(QLatin1String("paste:")) ? typed.mid(6) : typed;
}

QString shownOf(const TripBox &b)
{
    // An explicit shown text wins. Otherwise the typed text minus its prefix is used, e.g. typed
    // "pick:本所" with no shown gives 本所.
    return b.shown.isEmpty() ? asShown(b.typed) : b.shown;
}

bool seek(QWidget *w, const QString &box, const QString &text)
{
    // Starts at the record that press(w, 0) goes to and then steps with press(w, 2). It gives up
    // when position 2 of the mask no longer reads 't', or after 10000 steps.
    press(w, 0);
    for (int i = 0; i < 10000; ++i) {
        if (ui::boxText(boxOf(w, box)) == text)
            return true;
        if (mask(w).at(2) != QLatin1Char('t'))
            return false;
        press(w, 2);
    }
    return false;
}

// 保存, which must end the editing.
void save(QWidget *w, const YesDialogs &dialogs)
{
    // After press(w, 6), position 6 of the mask still reading 't' counts as a refused save.
    press(w, 6);
    QVERIFY2(mask(w).at(6) != QLatin1Char('t'), qPrintable(QStringLiteral("save refused: ") + dialogs.lastText()));
}

// 添加 (or 修改) with every box typed in, then 保存.
void fillAndSave(QWidget *w, const RoundTrip &t, const YesDialogs &dialogs, bool edit)
{
    press(w, edit ? 5 : 4);
    // Rows without a box are columns the window fills itself. Rows without a column only show
    // another table's value. Neither is typed.
    for (const TripBox &b : t.boxes)
        if (!b.box.isEmpty() && !b.column.isEmpty())
            enter(w, b.box, edit ? b.edited : b.typed);
    save(w, dialogs);
}

void compareColumns(DbFixture &db, const RoundTrip &t, qint64 rowid, bool edited)
{
    for (const TripBox &b : t.boxes) {
        if (b.column.isEmpty())
            continue;
        // Each column is read on its own, so the failure message names the one that differs.
        const QString got = quoted(db, t.table, {b.column}, rowid).value(0);
        const QString want = edited ? b.storedEdited : b.stored;
        QVERIFY2(got == want, qPrintable(QStringLiteral("%1 %2 → %3: stored %4, expected %5")
                                             .arg(edited ? QStringLiteral("修改") : QStringLiteral("添加"), b.box,
                                                  b.column, got, want)));
    }
}

// 修改 + 保存 with nothing changed leaves every column as it was.
void unchangedSave(DbFixture &db, const RoundTrip &t, QWidget *w, const YesDialogs &dialogs, qint64 rowid,
                   const QString &seekText)
{
    // Every column of the table is compared, not only those in the trip, so a save that rewrites
    // an unlisted column fails too.
    const QStringList columns = columnsOf(db, t.table);
    const QStringList before = quoted(db, t.table, columns, rowid);
    QVERIFY(seek(w, t.seekBox, seekText));
    // Not even a column written with its own value: another desk would
    // re-read its lists, and a number it changed meanwhile would come back.
    const qint64 changes = db.conn().changesTo(schema::tableNames());
    press(w, 5);
    save(w, dialogs);
    // Without a successful save the comparison would report on a row that was never written.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(db.conn().changesTo(schema::tableNames()), changes);
    const QStringList after = quoted(db, t.table, columns, rowid);
    QCOMPARE(after.size(), before.size());
    for (int i = 0; i < columns.size(); ++i) {
        // The column name is put in front of both sides, so a mismatch shows which column changed.
        QCOMPARE(columns.at(i) + QStringLiteral(" = ") + after.at(i), columns.at(i) + QStringLiteral(" = ") + before.at(i));
    }
}

} // namespace

void runRoundTrip(DbFixture &db, const RoundTrip &t)
{
    // One instance answers every question of the whole run; its d member is passed to each step.
    InstallDialogs<YesDialogs> dialogs;
    // The window is owned here and destroyed on return, including the early returns.
    const std::unique_ptr<QWidget> window(t.open());
    QWidget *w = window.get();
    QVERIFY(showActive(w));

    // Every box the window saves has its row, naming the column it writes:
    // a box added without one would never be taken through its table.
    const auto *form = qobject_cast<const RecordForm *>(w);
    QVERIFY2(form, "the round trip drives record windows");
    QStringList unlisted;
    // A trip row must match on both box name and column, so a row naming the wrong column counts
    // as unlisted.
    for (const auto &saved : form->SavedBoxes()) {
        const QString name = saved.first->objectName();
        const bool listed = std::any_of(t.boxes.cbegin(), t.boxes.cend(), [&](const TripBox &b) {
            return b.box == name && b.column == saved.second;
        });
        if (!listed)
            unlisted << name + QStringLiteral(" → ") + saved.second;
    }
    QVERIFY2(unlisted.isEmpty(), qPrintable(QStringLiteral("saved, but no row in the round trip: ") + unlisted.join(", ")));

    // 添加 with every box filled.
    const qint64 before = db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT max(rowid) FROM \"%1\"").arg(t.table))).toLongLong();
    fillAndSave(w, t, dialogs.d, false);
    if (QTest::currentTestFailed())
        return;
    // The new record is taken to be the row with the highest rowid.
    const qint64 rowid = db.conn().scalar(db::SqlQuery(QStringLiteral("SELECT max(rowid) FROM \"%1\"").arg(t.table))).toLongLong();
    QVERIFY2(rowid > before, "添加 + 保存 stored no row");
    compareColumns(db, t, rowid, false);
    if (QTest::currentTestFailed())
        return;

    // Away to the other record and back: every box shows its column.
    QString ownSeek, editedSeek;
    // If no trip row names seekBox, both texts stay empty.
    for (const TripBox &b : t.boxes)
        if (b.box == t.seekBox) {
            ownSeek = shownOf(b);
            editedSeek = asShown(b.edited);
        }
    // Going to the foreign record first means the boxes are then filled from the stored row, not
    // left over from typing.
    QVERIFY(seek(w, t.seekBox, t.foreignSeek));
    QVERIFY(seek(w, t.seekBox, ownSeek));
    for (const TripBox &b : t.boxes) {
        if (b.box.isEmpty())
            continue;
        const QString want = shownOf(b);
        // Rows without a column are checked here too; this is the only place shownOnly rows are
        // tested.
        QVERIFY2(ui::boxText(boxOf(w, b.box)) == want, qPrintable(QStringLiteral("%1 shows %2, expected %3")
                                                                   .arg(b.box, ui::boxText(boxOf(w, b.box)), want)));
    }

    // 修改 of every box.
    fillAndSave(w, t, dialogs.d, true);
    if (QTest::currentTestFailed())
        return;
    compareColumns(db, t, rowid, true);
    if (QTest::currentTestFailed())
        return;

    // Nothing changed: the row the window wrote, then the row another program wrote.
    unchangedSave(db, t, w, dialogs.d, rowid, editedSeek);
    // The foreign row is found by foreignSeek, the window's own row by the text its seek box shows
    // after 修改.
    unchangedSave(db, t, w, dialogs.d, t.foreignRowid, t.foreignSeek);
}
