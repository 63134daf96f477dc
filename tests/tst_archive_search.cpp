// The archive window's search frame: the three boxes resolved against their
// lists, the search by case, client or lawyer, close and export.
#include "common/BoundInputs.h"
#include "common/GridExport.h"
#include "diary/FrmLawPaper.h"
#include "platform/DesktopOpen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "tests/support/ArchiveSeed.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

const QString kNothingFound = QStringLiteral("没有找到一条相符合的记录!");
const QStringList kSearchBoxes{"CboAJBTf", "CboGuestf", "CboCBRf"};

// Builds the message shown when a search box's text matches no list entry: a prefix, the text as
// typed, a suffix and newline, then the box's hint and a closing newline. For example, "合同" in the
// case box with the case hint gives the prefix, "合同", " 的相关记录!\n", the hint, then '\n'.
QString notFound(const QString &text, const QString &hint)
{
    return QStringLiteral("没有找到：") + text + QStringLiteral(" 的相关记录!\n") + hint + QLatin1Char('\n');
}

// Types into a search box (or picks entry "#n" of its list) and leaves it with Tab.
void enterSearch(QWidget *w, const QString &name, const QString &text)
{
    // The box takes the focus first so that the Tab below really leaves it; the leavingABox rows
    // expect that leave to fill or empty the frame's hidden number box.
    QComboBox *box = combo(w, name);
    box->setFocus();
    // A text that starts with '#' is not typed: the rest is read as a list index, so "#5" picks
    // entry 5. A non-number after '#' reads as 0.
    if (text.startsWith(QLatin1Char('#')))
        pickEntry(box, text.mid(1).toInt());
    else
        typeKeys(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// Lists the file names of the listed documents, sorted so that comparisons do not depend on the
// grid's row order.
QStringList listedFiles(QWidget *w)
{
    // Column 6 holds the file name. As conditions shows, gridColumn leaves out the header row: its
    // first cell in column 0 is "1", while TextMatrix(0, 0) is "ID".
    QStringList f = gridColumn(grid(w), 6);
    f.sort();
    return f;
}

// Joins the current texts of the three search boxes, in kSearchBoxes order, with '|'. For example,
// only the lawyer box holding "X" gives "||X".
QString searchTexts(QWidget *w)
{
    QStringList t;
    for (const QString &n : kSearchBoxes)
        t << combo(w, n)->currentText();
    return t.join(QLatin1Char('|'));
}

} // namespace

// Qt Test cases for the archive window's search frame. Each slot runs between init and cleanup, on
// a freshly seeded database fixture and a window opened through openSearch.
class TstArchiveSearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void leavingABox_data();
    void leavingABox();
    void conditions_data();
    void conditions();
    void theCaseBoxComesFirst();
    void nothingToSearchDoesNothing();
    void unmatchedTextsFindNothing_data();
    void unmatchedTextsFindNothing();
    void searchAfterAddEmptiedTheNumbers();
    void closeShowsTheDetailsAgain();
    void exportWritesColumnsAToN();

private:
    // Opens the archive window into m_w and shows its search frame. The window stays owned by m_w
    // until cleanup.
    QWidget *openSearch();
    // Built anew in init for every test, so each row starts from the same seeded records.
    std::unique_ptr<DbFixture> m_db;
    // Reset in cleanup before m_db, so the window is gone before the fixture it reads from.
    std::unique_ptr<FrmLawPaper> m_w;
    // The ids of the seeded rows that the expected values are built from.
    ArchiveSeed m_seed;
};

void TstArchiveSearch::init()
{
    m_db = std::make_unique<DbFixture>();
    // The seed returns the ids that the rows compare the hidden number boxes and stored links
    // against.
    m_seed = ArchiveSeed::fill(*m_db);
}

void TstArchiveSearch::cleanup()
{
    // The window goes first, while the fixture it reads from is still there.
    m_w.reset();
    m_db.reset();
}

QWidget *TstArchiveSearch::openSearch()
{
    m_w = openArchive();
    // A window that does not become active only raises a warning, so this alone does not fail the
    // test.
    if (!showActive(m_w.get()))
        qWarning("the archive window did not become active");
    // Button 9 shows the search frame FraFind, which every test here starts from;
    // nothingToSearchDoesNothing relies on it being visible.
    press(m_w.get(), 9);
    return m_w.get();
}

// ---------------------------------------------------------------- the boxes

void TstArchiveSearch::leavingABox_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed"); // "#n": entry n picked
    QTest::addColumn<QString>("idBox");
    QTest::addColumn<QString>("number"); // "" stays empty
    QTest::addColumn<QString>("message"); // hint line of the not-found message; "" none
    QTest::addColumn<QString>("texts");   // the three boxes afterwards
    // The hint lines notFound appends, one for each box; the rows whose text matches no entry
    // expect the hint of their own box.
    const QString caseHint = QStringLiteral("请先填写案件标题全称。");
    const QString clientHint = QStringLiteral("请先填写当事人全称或直接在下拉菜单中选择。");
    const QString lawyerHint = QStringLiteral("请先填写承办人全称或直接在下拉菜单中选择。");
    // A title that matches fills the case number with the seeded case's id, raises no message, and
    // empties the other two boxes of their earlier texts.
    QTest::newRow("case") << "CboAJBTf" << "劳动争议" << "TxtIDajbtF" << "chenCase" << "" << "劳动争议||";
    // "#5" picks index 5 of the case list. Its number is that entry's own case, not the first case
    // listed under the same title.
    QTest::newRow("case, second of equal titles picked")
        << "CboAJBTf" << "#5" << "TxtIDajbtF" << "tradeAppeal" << "" << "合同纠纷||";
    // A typed name that two entries share resolves to the first entry, chen1. Picking "#2" in the
    // next row gives chen2, the second entry.
    QTest::newRow("client typed: the first of that name")
        << "CboGuestf" << "陈建国" << "TxtIDguestF" << "chen1" << "" << "|陈建国|";
    QTest::newRow("client picked") << "CboGuestf" << "#2" << "TxtIDguestF" << "chen2" << "" << "|陈建国|";
    QTest::newRow("lawyer") << "CboCBRf" << "李明" << "TxtIDcbrF" << "lawyer" << "" << "||李明";
    // A partial title is no match: the number stays empty, the case hint is shown, and the other
    // boxes are still emptied.
    QTest::newRow("case not listed") << "CboAJBTf" << "合同" << "TxtIDajbtF" << "" << caseHint << "合同||";
    QTest::newRow("client not listed") << "CboGuestf" << "陈建" << "TxtIDguestF" << "" << clientHint << "|陈建|";
    QTest::newRow("lawyer not listed") << "CboCBRf" << "李" << "TxtIDcbrF" << "" << lawyerHint << "||李";
    // Blanks only: no number and no message, and, unlike every other row, the other boxes keep
    // their earlier texts.
    QTest::newRow("blanks: nothing at all") << "CboGuestf" << "  " << "TxtIDguestF" << "" << "" << "旧案由|  |旧律师";
}

void TstArchiveSearch::leavingABox()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, idBox);
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(QString, texts);
    // The lawyer's staff id comes from the 事务所名录 table, because the seed's fields give no id for
    // it.
    const qint64 lawyer = m_db->conn().scalar(db::SqlQuery("SELECT 职员ID FROM 事务所名录 WHERE 姓名 = '李明'")).toLongLong();
    // The dialogs raised while dlg lives are read back through texts() and shown().
    ui::ScopedDialogs dlg;
    QWidget *w = openSearch();
    // Texts left in the other boxes by an earlier search.
    const QMap<QString, QString> before{{"CboAJBTf", "旧案由"}, {"CboGuestf", "旧当事人"}, {"CboCBRf", "旧律师"}};
    // Every other box gets an old text first, so each row can show whether leaving its box clears
    // them.
    for (const QString &n : kSearchBoxes)
        if (n != box)
            combo(w, n)->setEditText(before.value(n));
    enterSearch(w, box, typed);

    // Maps the row's number key to a seeded id; an empty key expects an empty number box.
    const QMap<QString, qint64> ids{{"chenCase", m_seed.chenCase}, {"tradeAppeal", m_seed.tradeAppeal},
                                    {"chen1", m_seed.chen1}, {"chen2", m_seed.chen2}, {"lawyer", lawyer}};
    QCOMPARE(line(w, idBox)->text(), number.isEmpty() ? QString() : QString::number(ids.value(number)));
    // At most one message is expected, and it must match exactly, typed text included.
    QCOMPARE(dlg->texts(), message.isEmpty() ? QStringList() : QStringList{notFound(typed, message)});
    QCOMPARE(searchTexts(w), texts);
    // The focus leaves the box in every case.
    QVERIFY(!combo(w, box)->hasFocus());
}

// ---------------------------------------------------------------- the search

void TstArchiveSearch::conditions_data()
{
    // Each row resolves one box by leaving it, then clicks CmdSQL and names the files the list
    // must hold.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("files");
    QTest::newRow("by case") << "CboAJBTf" << "劳动争议" << QStringList{"仲裁申请书.doc"};
    QTest::newRow("by case: the first of equal titles") << "CboAJBTf" << "合同纠纷" << QStringList{"起诉状.doc"};
    QTest::newRow("by case: the one picked") << "CboAJBTf" << "#5" << QStringList{"上诉状.doc"};
    // A client search lists every listed document of that client, in this case two.
    QTest::newRow("by client") << "CboGuestf" << "远洋船务有限公司" << QStringList{"答辩状.rtf", "起诉状.doc"};
    QTest::newRow("by client picked") << "CboGuestf" << "#2" << QStringList{"仲裁申请书.doc"};
    // By lawyer, part of the name is enough ("李"). Leaving the lawyer box with the same text is
    // refused in leavingABox.
    QTest::newRow("by lawyer, part of the name") << "CboCBRf" << "李" << QStringList{"答辩状.rtf"};
    // A text with an apostrophe finds the document whose lawyer is stored with that apostrophe.
    QTest::newRow("by lawyer, a quote") << "CboCBRf" << "O'Neil" << QStringList{"上诉状.doc"};
    // With "%", all four listed documents come back.
    QTest::newRow("by lawyer, a wildcard") << "CboCBRf" << "%"
                                          << QStringList{"上诉状.doc", "仲裁申请书.doc", "答辩状.rtf", "起诉状.doc"};
}

void TstArchiveSearch::conditions()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, files);
    // Sorted to match listedFiles, which sorts too.
    files.sort();
    ui::ScopedDialogs dlg;
    QWidget *w = openSearch();
    enterSearch(w, box, typed);
    // Drops the dialogs from leaving the box, so the check below covers only the search.
    dlg->clear();
    child<QPushButton>(w, "CmdSQL")->click();
    QCOMPARE(listedFiles(w), files);
    QVERIFY(dlg->shown().isEmpty());
    // The frame closes; the list shows its rows as the full list does.
    QVERIFY(!child<QGroupBox>(w, "FraFind")->isVisible());
    QVERIFY(child<QGroupBox>(w, "FraButton")->isVisible());
    QVERIFY(child<QGroupBox>(w, "FraAJXX")->isVisible());
    QVERIFY(!child<QGroupBox>(w, "FraPath")->isVisible());
    // The record's boxes are locked again, as when browsing.
    QVERIFY(boundinputs::isLocked(combo(w, "CboGuest")));
    // The found rows are numbered from 1 under the "ID" header.
    QCOMPARE(gridColumn(grid(w), 0).first(), QStringLiteral("1"));
    QCOMPARE(grid(w)->TextMatrix(0, 0), QStringLiteral("ID"));
    // The expected button mask differs for one found row and for several; the strings are compared
    // exactly as given.
    QCOMPARE(mask(w), files.size() == 1 ? QStringLiteral("ffffttftfft") : QStringLiteral("ffttttftftt"));
}

void TstArchiveSearch::theCaseBoxComesFirst()
{
    ui::ScopedDialogs dlg;
    QWidget *w = openSearch();
    // Filled without leaving them: the case wins, then the client.
    combo(w, "CboCBRf")->setEditText(QStringLiteral("李"));
    combo(w, "CboGuestf")->setEditText(QStringLiteral("临江贸易公司"));
    child<QPushButton>(w, "CmdSQL")->click();
    QCOMPARE(listedFiles(w), QStringList{"上诉状.doc"});
    // The frame opens again holding its earlier texts; filling the case box as well makes the case
    // decide the result.
    press(w, 9);
    combo(w, "CboAJBTf")->setEditText(QStringLiteral("劳动争议"));
    child<QPushButton>(w, "CmdSQL")->click();
    QCOMPARE(listedFiles(w), QStringList{"仲裁申请书.doc"});
    QVERIFY(dlg->shown().isEmpty());
}

void TstArchiveSearch::nothingToSearchDoesNothing()
{
    ui::ScopedDialogs dlg;
    QWidget *w = openSearch();
    // With all three boxes empty, CmdSQL leaves the frame open, keeps the full list of 5 grid rows
    // (the header and four documents) and says nothing.
    child<QPushButton>(w, "CmdSQL")->click();
    QVERIFY(child<QGroupBox>(w, "FraFind")->isVisible());
    QCOMPARE(grid(w)->Rows(), 5);
    QVERIFY(dlg->shown().isEmpty());
}

void TstArchiveSearch::unmatchedTextsFindNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("first");  // resolved first ("" none)
    QTest::addColumn<QString>("then");   // typed over it, left
    // A client that exists but has no documents.
    QTest::newRow("a client without documents") << "CboGuestf" << "" << "无文书客户";
    QTest::newRow("a case text no entry has") << "CboAJBTf" << "" << "合同";
    // A text that matches nothing, typed after a matched one: the earlier number is still in the
    // hidden box.
    QTest::newRow("a client text after a matched one") << "CboGuestf" << "远洋船务有限公司" << "海天集团";
    QTest::newRow("a case text after a matched one") << "CboAJBTf" << "劳动争议" << "劳动";
}

void TstArchiveSearch::unmatchedTextsFindNothing()
{
    QFETCH(QString, box);
    QFETCH(QString, first);
    QFETCH(QString, then);
    ui::ScopedDialogs dlg;
    QWidget *w = openSearch();
    // The first text is resolved and its number checked, then the box is emptied with Ctrl+A and
    // Delete, as a user would.
    if (!first.isEmpty()) {
        enterSearch(w, box, first);
        QVERIFY(!line(w, box == QLatin1String("CboGuestf") ? "TxtIDguestF" : "TxtIDajbtF")->text().isEmpty());
        QLineEdit *edit = combo(w, box)->lineEdit();
        combo(w, box)->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    enterSearch(w, box, then);
    // Only the message from the search itself is checked.
    dlg->clear();
    child<QPushButton>(w, "CmdSQL")->click();
    // The number an earlier entry left never narrows the list.
    QCOMPARE(dlg->texts(), QStringList{kNothingFound});
    // The list stays at its 5 rows (the header and four documents), yet the frame closes and the
    // boxes lock again.
    QCOMPARE(grid(w)->Rows(), 5);
    QVERIFY(!child<QGroupBox>(w, "FraFind")->isVisible());
    QVERIFY(boundinputs::isLocked(combo(w, "CboGuest")));
}

void TstArchiveSearch::searchAfterAddEmptiedTheNumbers()
{
    ui::ScopedDialogs dlg;
    QWidget *w = openSearch();
    // Leaving the box confirms the client into TxtIDguestF; 添加 (button 4) then empties that number
    // while the search box keeps its text.
    enterSearch(w, "CboGuestf", QStringLiteral("远洋船务有限公司"));
    child<QPushButton>(w, "CmdExit")->click();
    press(w, 4);
    QCOMPARE(line(w, "TxtIDguestF")->text(), QString());
    // Button 8 returns to browsing and 9 opens the search again. The search then finds the
    // client's documents from the text alone.
    press(w, 8);
    press(w, 9);
    child<QPushButton>(w, "CmdSQL")->click();
    QCOMPARE(listedFiles(w), (QStringList{"答辩状.rtf", "起诉状.doc"}));
    QVERIFY(dlg->shown().isEmpty());
}

void TstArchiveSearch::closeShowsTheDetailsAgain()
{
    ui::ScopedDialogs dlg;
    QWidget *w = openSearch();
    // While the search frame is open, the case details and FraTxtShow are hidden.
    QVERIFY(!child<QGroupBox>(w, "FraAJXX")->isVisible());
    QVERIFY(!child<QGroupBox>(w, "FraTxtShow")->isVisible());
    enterSearch(w, "CboCBRf", QStringLiteral("周明远"));
    // CmdExit brings back the buttons and details, hides the frame and keeps the full list.
    child<QPushButton>(w, "CmdExit")->click();
    QVERIFY(child<QGroupBox>(w, "FraButton")->isVisible());
    QVERIFY(child<QGroupBox>(w, "FraAJXX")->isVisible());
    QVERIFY(!child<QGroupBox>(w, "FraFind")->isVisible());
    QVERIFY(!child<QGroupBox>(w, "FraPath")->isVisible());
    QCOMPARE(grid(w)->Rows(), 5);
    press(w, 9);
    // The box texts survive closing and reopening the frame.
    QCOMPARE(searchTexts(w), QStringLiteral("||周明远"));
}

void TstArchiveSearch::exportWritesColumnsAToN()
{
    // cells is static, so results left by an earlier test are cleared first.
    RecordingWorkbook::cells.clear();
    // The export writes into a RecordingWorkbook, whose cells the checks below read.
    gridexport::setWorkbookFactory([] { return std::make_unique<RecordingWorkbook>(); });
    gridexport::setTempDir(m_db->dir()); // the file the recording workbook leaves goes with the fixture
    // The open hook reports success without starting anything.
    desktop::setOpenHook([](const QString &) { return true; });
    ui::ScopedDialogs dlg;
    QWidget *w = openSearch();
    enterSearch(w, "CboGuestf", QStringLiteral("远洋船务有限公司"));
    child<QPushButton>(w, "CmdSQL")->click();
    // The search closes the frame, so it is opened again to reach CmdOutFile.
    press(w, 9);
    child<QPushButton>(w, "CmdOutFile")->click();
    // The hooks are reset before any check, because a failing QCOMPARE returns at once and would
    // leave them set for later tests.
    gridexport::setWorkbookFactory({});
    gridexport::setTempDir(QString());
    desktop::setOpenHook({});
    QVERIFY(dlg->shown().isEmpty());
    const QStringList headers{"客户名称", "文书ID", "案由", "文书类别", "文件路径", "文件名称", "收案日期",
                              "结案日期", "审级", "案件编号", "合办律师", "承办人", "受理法院", "案件类型"};
    // Columns A to N of row 1 hold the 14 headers: 'A' + c gives A for c = 0 and N for c = 13.
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(RecordingWorkbook::cells.value(QString(QChar('A' + c)) + QLatin1Char('1')), headers.at(c));
    // No column O: the grid's ID column is not exported.
    QVERIFY(!RecordingWorkbook::cells.contains("O1"));
    // The two found rows may come in either order, so the row holding 起诉状.doc is found as 2 or 3.
    const int row = RecordingWorkbook::cells.value("F2") == QStringLiteral("起诉状.doc") ? 2 : 3;
    QCOMPARE(RecordingWorkbook::cells.value(QStringLiteral("F%1").arg(row)), QStringLiteral("起诉状.doc"));
    QCOMPARE(RecordingWorkbook::cells.value(QStringLiteral("A%1").arg(row)), QStringLiteral("远洋船务有限公司"));
    // The dates are written as yyyymmdd, as the grid shows them.
    QCOMPARE(RecordingWorkbook::cells.value(QStringLiteral("G%1").arg(row)), QStringLiteral("20050110"));
    QCOMPARE(RecordingWorkbook::cells.value(QStringLiteral("H%1").arg(row)), QStringLiteral("20050630"));
    QCOMPARE(RecordingWorkbook::cells.value(QStringLiteral("N%1").arg(row)), QStringLiteral("海事"));
    // Only the two found rows are written below the header.
    QVERIFY(!RecordingWorkbook::cells.contains("A4"));
}

LAWYER_TEST_MAIN(TstArchiveSearch)
#include "tst_archive_search.moc"
