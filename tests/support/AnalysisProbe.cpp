/*
 * Drives an analysis window's band through real mouse and key events and reads back what it
 * produced, from the stored result table or from a text grid. runAnalysis chains retype and
 * chooseOption over the band's named controls and then presses the start button. The readers
 * flatten each row to '|'-joined cell texts, so a test compares whole lists of strings.
 * checkShrunkWindowShowsBand checks the layout once the window is as small as it allows.
 */
#include "tests/support/AnalysisProbe.h"

#include "platform/Recordset.h"
#include "platform/TextGrid.h"
#include "tests/support/WindowProbe.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

QStringList storedAnalysisRows(db::Connection &conn)
{
    QStringList rows;
    db::Recordset rs;
    rs.Open("SELECT * FROM 收支分析", conn);
    for (int r = 0; r < rs.rowCount(); ++r) {
        QStringList row;
        // SELECT * gives every field in the table's own order, so each string holds all columns.
        for (int c = 0; c < rs.fieldCount(); ++c)
            row << rs.cellText(r, c);
        rows << row.join('|');
    }
    return rows;
}

QStringList gridRowTexts(const ui::TextGrid *g, int firstRow)
{
    QStringList rows;
    for (int r = firstRow; r < g->Rows(); ++r)
        rows << gridRow(g, r).join('|');
    return rows;
}

void chooseOption(QWidget *w, const QString &option)
{
    auto *b = child<QRadioButton>(w, option);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); // on the round button itself
}

void retype(QWidget *box, const QString &text)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(box);
    // A combo box takes its typing in its line edit; a widget of neither kind, or a combo box
    // without a line edit, leaves edit null and QVERIFY fails and returns.
    if (auto *c = qobject_cast<QComboBox *>(box))
        edit = c->lineEdit();
    QVERIFY(edit);
    // Focus, select all and backspace empty the field through key events, as a user would, before
    // the new text is typed.
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, text);
}

void runAnalysis(QWidget *w, const QString &from, const QString &to, int period, bool list, int measure,
                 int chartType)
{
    retype(line(w, "TxtDateB"), from);
    retype(line(w, "TxtDateE"), to);
    if (period >= 0)
        chooseOption(w, QStringLiteral("OptTime%1").arg(period));
    chooseOption(w, QStringLiteral("OptIncomePay%1").arg(measure));
    // A list picks option index 1 and a chart index 0. For example, period 2, list true and
    // measure 0 click OptTime2, OptIncomePay0 and OptListOrChart1, and no chart type.
    chooseOption(w, QStringLiteral("OptListOrChart%1").arg(list ? 1 : 0));
    if (!list)
        chooseOption(w, QStringLiteral("OptChartType%1").arg(chartType));
    QTest::mouseClick(child<QPushButton>(w, "CmdNew"), Qt::LeftButton);
}

void clickGridRow(ui::TextGrid *g, int row)
{
    // The cell's rectangle is in viewport coordinates, which is where the click is sent.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, 1)).center());
}

void checkShrunkWindowShowsBand(QWidget *w, const QString &view, int controls)
{
    // Qt keeps a resize at or above the minimum size, so this shrinks the window as far as it
    // goes; processing events lets the layout settle first.
    w->resize(300, 200);
    QCoreApplication::processEvents();
    QList<QWidget *> shown;
    for (QWidget *c : w->findChildren<QWidget *>())
        if (c->isVisibleTo(w) && (qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c)))
            shown << c;
    QVERIFY(shown.size() >= controls);
    QVERIFY(w->height() >= w->findChild<QWidget *>(view)->y());
    for (QWidget *c : shown) {
        // Each control's box, mapped into window coordinates, must lie inside the window; the
        // failure names the control.
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        QVERIFY2(w->rect().contains(r), qPrintable(c->objectName()));
    }
}
