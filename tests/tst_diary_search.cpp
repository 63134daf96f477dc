// The diary window's search frame: one condition at a time, the search, close and export.
#include "common/BoundInputs.h"
#include "common/GridExport.h"
#include "common/Mdl.h"
#include "diary/FrmGWJS.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "tests/support/DbFixture.h"
#include "tests/support/DiarySeed.h"
#include "tests/support/TestMain.h"
#include "tests/support/WindowProbe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

using FillBoxes = std::function<void(QWidget *)>;
// Registers the filler function type with Qt's meta-type system, which QTest::addColumn needs
// before conditions_data can carry a FillBoxes in each row.
Q_DECLARE_METATYPE(FillBoxes)

namespace {

// The message the start-date box shows when it is left holding text that is no date; dialog texts
// are compared to it exactly, so its escaped spaces must stay as written.
const QString kDateHint = QStringLiteral("请输入\u30001985-05-28\u3000格式的日期");
// The seven condition boxes in the order filledBoxes reports them; every expected list in
// leavingABoxEmptiesTheOthers_data follows this order, so TxtDateB always comes before TxtDateE
// there.
const QStringList kSearchBoxes{"CboGWBTf", "CboDSRf", "TxtDateB", "TxtDateE", "CboAddressF", "ChkYWCf", "ChkGWDWf"};

// Looks a box up as a plain widget, so combo boxes, line edits and check boxes all go through the
// same boundinputs calls.
QWidget *box(QWidget *w, const QString &name)
{
    return child<QWidget>(w, name);
}

// Gives every one of the seven boxes a value, so a test can see which of them a later step
// empties; the dates span 2005-5-1 to 2005-5-31.
void fillAll(QWidget *w)
{
    combo(w, "CboGWBTf")->setEditText(QStringLiteral("庭审"));
    combo(w, "CboDSRf")->setEditText(QStringLiteral("陈"));
    line(w, "TxtDateB")->setText(QStringLiteral("2005-5-1"));
    line(w, "TxtDateE")->setText(QStringLiteral("2005-5-31"));
    combo(w, "CboAddressF")->setEditText(QStringLiteral("本所"));
    check(w, "ChkYWCf")->setChecked(true);
    check(w, "ChkGWDWf")->setChecked(true);
}

// Names of the boxes that boundinputs::isFilled counts as filled, in kSearchBoxes order; the
// emptyFirst rows show that an unticked check box does not count.
QStringList filledBoxes(QWidget *w)
{
    QStringList f;
    for (const QString &name : kSearchBoxes)
        if (boundinputs::isFilled(box(w, name)))
            f << name;
    return f;
}

// The titles of the listed items, from column 3 of the grid without its header row, sorted so the
// comparison ignores the list's own order.
QStringList listedTitles(QWidget *w)
{
    QStringList t = gridColumn(grid(w), 3);
    t.sort();
    return t;
}

} // namespace

// Each test gets a freshly seeded database, a fixed clock and a user name in init; cleanup
// releases them again.
class TstDiarySearch : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void leavingABoxEmptiesTheOthers_data();
    void leavingABoxEmptiesTheOthers();
    void dateBoxRefusesWhatIsNoDate();
    void conditions_data();
    void conditions();
    void tickedByMouseOneAtATime();
    void closeKeepsBoxesAndList();
    void exportWritesTheListedColumns();

private:
    // Rebuilt in each init, so no test sees rows another test changed.
    std::unique_ptr<DbFixture> m_db;
    DiarySeed m_seed;
};

void TstDiarySearch::init()
{
    // A fixed now of 2005-05-28 18:56 keeps the date rows of conditions_data stable; the range
    // ending on 2005-05-28 takes in this very day.
    dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(18, 56)); });
    mdl::setCurrentUserName(QStringLiteral("周明远"));
    m_db = std::make_unique<DbFixture>();
    // The seed gives three listed titles; the item added below makes the fourth, so a search
    // without conditions lists four.
    m_seed = DiarySeed::fill(*m_db);
    // Quotes and wildcards in stored names, titles and places.
    const qint64 quoted = m_db->insertClient(QStringLiteral("O'Neil \"Sea\" 50%_Co"));
    // Dated 2005-04-30 and done, so the date range 2005-5-20 to 2005-05-28 and the 未完成 tick both
    // leave it out, while its client's quote, percent and underscore feed the text rows.
    insertDiaryItem(*m_db, quoted, QStringLiteral("审阅 \"租约\" 条款"),
                    {{"日期", "2005-04-30"}, {"日期ymd", 20050430}, {"地点", "O'Neil 办公室"}, {"完成", 1}});
}

// The database goes first, then the clock and user name are put back, so the next init starts from
// nothing.
void TstDiarySearch::cleanup()
{
    m_db.reset();
    dates::resetClock();
    mdl::setCurrentUserName(QString());
}

// Each row names the box left with Tab, whether it is emptied before, and the boxes still filled
// afterwards: a text or tick box keeps only itself, a date box keeps its partner, and an emptied
// box keeps nothing of its own.
void TstDiarySearch::leavingABoxEmptiesTheOthers_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<bool>("emptyFirst");
    QTest::addColumn<QStringList>("kept");
    for (const QString &name : QStringList{"CboDSRf", "CboGWBTf", "CboAddressF", "ChkYWCf", "ChkGWDWf"})
        QTest::addRow("%s", qPrintable(name)) << name << false << QStringList{name};
    QTest::newRow("TxtDateB keeps its partner") << "TxtDateB" << false << QStringList{"TxtDateB", "TxtDateE"};
    QTest::newRow("TxtDateE keeps its partner") << "TxtDateE" << false << QStringList{"TxtDateB", "TxtDateE"};
    QTest::newRow("an empty box empties the others too") << "CboDSRf" << true << QStringList();
    QTest::newRow("an empty date box keeps its partner") << "TxtDateB" << true << QStringList{"TxtDateE"};
}

void TstDiarySearch::leavingABoxEmptiesTheOthers()
{
    QFETCH(QString, left);
    QFETCH(bool, emptyFirst);
    QFETCH(QStringList, kept);
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    // The window must be active for focus and the Tab key to reach the box.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    // Button 9 opens the search frame, FraFind, as closeKeepsBoxesAndList checks.
    press(w.get(), 9);
    fillAll(w.get());
    QWidget *b = box(w.get(), left);
    // A check box is emptied by unticking it, as it has no text to clear.
    if (emptyFirst) {
        if (auto *k = qobject_cast<QCheckBox *>(b))
            k->setChecked(false);
        else
            boundinputs::setBoxText(b, QString());
    }
    // The rule runs when the box is left, so focus is set first and Tab moves it away.
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Tab);
    QCOMPARE(filledBoxes(w.get()), kept);
    QVERIFY(dlg->shown().isEmpty());
}

void TstDiarySearch::dateBoxRefusesWhatIsNoDate()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    press(w.get(), 9);
    fillAll(w.get());
    QLineEdit *from = line(w.get(), "TxtDateB");
    from->setFocus();
    from->selectAll();
    // Text that is no date: Tab must bring up the date hint once and keep the focus in the box.
    typeKeys(from, QStringLiteral("五月一日"));
    QTest::keyClick(from, Qt::Key_Tab);
    QCOMPARE(dlg->texts(), QStringList{kDateHint});
    QVERIFY(from->hasFocus());
    // The others are emptied all the same; the partner stays.
    QCOMPARE(filledBoxes(w.get()), (QStringList{"TxtDateB", "TxtDateE"}));
    // A real date then lets the focus go without a second message, so the count stays at one.
    from->selectAll();
    typeKeys(from, QStringLiteral("2005-5-1"));
    QTest::keyClick(from, Qt::Key_Tab);
    QVERIFY(!from->hasFocus());
    QCOMPARE(dlg->texts().size(), 1);
}

// Each row gives a function that fills the boxes and the titles expected after the search; all
// holds the four listed items.
void TstDiarySearch::conditions_data()
{
    using Fill = FillBoxes;
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QStringList>("titles");
    const QStringList all{"会见当事人", "参加庭审", "审阅 \"租约\" 条款", "起草法律意见书"};
    // Builds a filler that sets one box's text; the 未完成 and 顾问单位 rows pass "1" this way and expect
    // a narrowed list, so setBoxText ticks a check box given "1".
    auto text = [](const char *name, const QString &t) -> Fill {
        return [name, t](QWidget *w) { boundinputs::setBoxText(child<QWidget>(w, QString::fromLatin1(name)), t); };
    };
    QTest::newRow("client contains") << text("CboDSRf", "公司") << QStringList{"参加庭审", "起草法律意见书"};
    QTest::newRow("client with quotes") << text("CboDSRf", "O'Neil \"Sea\"") << QStringList{"审阅 \"租约\" 条款"};
    // A single blank is searched as it stands: only the quoted client's name contains a blank, so
    // only its item is found.
    QTest::newRow("client of one blank") << text("CboDSRf", " ") << QStringList{"审阅 \"租约\" 条款"};
    // The percent sign works as a wildcard: "50%Co" matches "50%_Co", the percent standing for
    // "%_".
    QTest::newRow("percent stays a wildcard") << text("CboDSRf", "50%Co") << QStringList{"审阅 \"租约\" 条款"};
    QTest::newRow("title with a quote") << text("CboGWBTf", "\"租约\"") << QStringList{"审阅 \"租约\" 条款"};
    QTest::newRow("title") << text("CboGWBTf", "庭审") << QStringList{"参加庭审"};
    // The underscore stands for any one character after 本, so two items' places match.
    QTest::newRow("place with underscore wildcard") << text("CboAddressF", "本_") << QStringList{"参加庭审", "起草法律意见书"};
    QTest::newRow("place with apostrophe") << text("CboAddressF", "O'Neil") << QStringList{"审阅 \"租约\" 条款"};
    QTest::newRow("未完成") << text("ChkYWCf", "1") << QStringList{"会见当事人", "参加庭审"};
    QTest::newRow("顾问单位") << text("ChkGWDWf", "1") << QStringList{"起草法律意见书"};
    // Both ends count: 起草法律意见书, on 20050520, the first day, is found.
    QTest::newRow("dates, both days included") << Fill([](QWidget *w) {
        line(w, "TxtDateB")->setText(QStringLiteral("2005-5-20"));
        line(w, "TxtDateE")->setText(QStringLiteral("2005-05-28"));
    }) << QStringList{"会见当事人", "起草法律意见书"};
    // A lone end date sets no condition, so all four items come back.
    QTest::newRow("one date alone: no condition") << text("TxtDateE", "2005-5-20") << all;
    QTest::newRow("nothing filled: everything") << Fill([](QWidget *) {}) << all;
    // Only one condition applies, and the client's comes first: 陈 alone decides, and 会见当事人 is
    // listed though its title lacks 庭审.
    QTest::newRow("client comes before title") << Fill([](QWidget *w) {
        combo(w, "CboDSRf")->setEditText(QStringLiteral("陈"));
        combo(w, "CboGWBTf")->setEditText(QStringLiteral("庭审"));
    }) << QStringList{"会见当事人"};
    // The title decides over the tick: 起草法律意见书 is done, yet it is listed with 未完成 ticked.
    QTest::newRow("title before the checks") << Fill([](QWidget *w) {
        combo(w, "CboGWBTf")->setEditText(QStringLiteral("意见书"));
        check(w, "ChkYWCf")->setChecked(true);
    }) << QStringList{"起草法律意见书"};
    QTest::newRow("no hits") << text("CboDSRf", "无此客户") << QStringList();
}

void TstDiarySearch::conditions()
{
    QFETCH(FillBoxes, fill);
    QFETCH(QStringList, titles);
    titles.sort();
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    press(w.get(), 9);
    fill(w.get());
    // The search hides the find frame and shows the list's frames again.
    child<QPushButton>(w.get(), "CmdSQL")->click();
    QCOMPARE(listedTitles(w.get()), titles);
    QVERIFY(dlg->shown().isEmpty()); // an empty result says nothing
    QVERIFY(!child<QGroupBox>(w.get(), "FraFind")->isVisible());
    QVERIFY(child<QGroupBox>(w.get(), "FraButton")->isVisible());
    QVERIFY(child<QGroupBox>(w.get(), "FraTxtShow")->isVisible());
    // No hits give the same mask as a window opened on an empty list, several hits the mask right
    // after loading, and one hit a mask of its own.
    const QString expected = titles.isEmpty()         ? QStringLiteral("fffftffffft")
                             : titles.size() == 1     ? QStringLiteral("ffffttftfft")
                                                      : QStringLiteral("ffttttftftt");
    QCOMPARE(mask(w.get()), expected);
    // The record boxes stay locked, as the search only browses.
    QVERIFY(boundinputs::isLocked(combo(w.get(), "CboGWBT")));
    // With no hits the grid keeps just its header row and the title box is emptied.
    if (titles.isEmpty()) {
        QCOMPARE(grid(w.get())->Rows(), 1);
        QCOMPARE(combo(w.get(), "CboGWBT")->currentText(), QString());
    }
}

void TstDiarySearch::tickedByMouseOneAtATime()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    press(w.get(), 9);
    // On the tick box itself: a check box in a layout is wider than its caption.
    auto tick = [&](const char *name) {
        QCheckBox *k = check(w.get(), QString::fromLatin1(name));
        QTest::mouseClick(k, Qt::LeftButton, {}, QPoint(8, k->height() / 2));
    };
    // Ticking 顾问单位 afterwards unticks 未完成, so only one tick condition is set, and the search lists
    // only the adviser client's item.
    tick("ChkYWCf");
    QVERIFY(check(w.get(), "ChkYWCf")->isChecked());
    tick("ChkGWDWf");
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdSQL"), Qt::LeftButton);
    QVERIFY(!check(w.get(), "ChkYWCf")->isChecked());
    QVERIFY(check(w.get(), "ChkGWDWf")->isChecked());
    QCOMPARE(listedTitles(w.get()), QStringList{"起草法律意见书"});
}

void TstDiarySearch::closeKeepsBoxesAndList()
{
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    press(w.get(), 9);
    QVERIFY(child<QGroupBox>(w.get(), "FraFind")->isVisible());
    QVERIFY(!child<QGroupBox>(w.get(), "FraButton")->isVisible());
    // No box is preset.
    QVERIFY(filledBoxes(w.get()).isEmpty());
    combo(w.get(), "CboGWBTf")->setEditText(QStringLiteral("庭审"));
    // CmdExit closes the frame without searching: all four items stay listed, the header row
    // making five.
    child<QPushButton>(w.get(), "CmdExit")->click();
    QVERIFY(!child<QGroupBox>(w.get(), "FraFind")->isVisible());
    QCOMPARE(grid(w.get())->Rows(), 5);
    // Reopening shows the title typed before, since closing kept the boxes.
    press(w.get(), 9);
    QCOMPARE(combo(w.get(), "CboGWBTf")->currentText(), QStringLiteral("庭审"));
    QVERIFY(dlg->shown().isEmpty());
}

void TstDiarySearch::exportWritesTheListedColumns()
{
    // Cells are collected in RecordingWorkbook::cells instead of a workbook file, and the path
    // that would be opened is recorded instead of opened.
    RecordingWorkbook::cells.clear();
    gridexport::setWorkbookFactory([] { return std::make_unique<RecordingWorkbook>(); });
    QStringList opened;
    desktop::setOpenHook([&](const QString &p) {
        opened << p;
        return true;
    });
    ui::ScopedDialogs dlg;
    auto w = openDiary();
    press(w.get(), 9);
    // A search on 顾问单位 alone leaves one listed item.
    check(w.get(), "ChkGWDWf")->setChecked(true);
    child<QPushButton>(w.get(), "CmdSQL")->click();
    // The frame is opened again for its export button, which writes the list as the search left
    // it.
    press(w.get(), 9);
    child<QPushButton>(w.get(), "CmdOutFile")->click();
    // Both hooks are cleared before the checks, as a failing QCOMPARE returns at once and would
    // leave them set for later tests.
    gridexport::setWorkbookFactory({});
    desktop::setOpenHook({});
    QVERIFY(dlg->shown().isEmpty());
    QCOMPARE(opened.size(), 1);
    // The grid's headers without its first column, ID: fourteen of them, written to A1 to N1.
    const QStringList headers{"客户名称", "记事ID", "公务标题", "日期", "时间", "地点", "公务记事",
                              "完成", "日期", "收入", "支出", "顾问单位", "承办人", "收费用途"};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(RecordingWorkbook::cells.value(QString(QChar('A' + c)) + QLatin1Char('1')), headers.at(c));
    // Nothing is written past column N.
    QVERIFY(!RecordingWorkbook::cells.contains("O1"));
    QCOMPARE(RecordingWorkbook::cells.value("A2"), QStringLiteral("远洋船务有限公司"));
    QCOMPARE(RecordingWorkbook::cells.value("C2"), QStringLiteral("起草法律意见书"));
    // The 完成 flag is exported as its shown text and the date number as a text too.
    QCOMPARE(RecordingWorkbook::cells.value("H2"), QStringLiteral("是"));
    QCOMPARE(RecordingWorkbook::cells.value("I2"), QStringLiteral("20050520"));
    // The search left one item, so there is no second data row.
    QVERIFY(!RecordingWorkbook::cells.contains("A3"));
}

LAWYER_TEST_MAIN(TstDiarySearch)
#include "tst_diary_search.moc"
