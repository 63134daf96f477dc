// What the record windows propose for the user to replace (after 添加, or
// filled in when a box is left), and what the analysis windows fill in at
// opening: typed over as the user reaches the box by the window's own focus,
// Tab or a click, it is replaced, never appended to.
#include "addressbook/FrmWorker.h"
#include "app/WindowFactory.h"
#include "cases/FrmInput.h"
#include "common/Mdl.h"
#include "platform/Dates.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

const QDate kToday(2005, 5, 28);

// The window as the program opens it (loaded, not shown).
std::unique_ptr<QWidget> makeWindow(const QString &name)
{
    return std::unique_ptr<QWidget>(createWindow(name));
}

QString shownText(QWidget *box)
{
    if (auto *c = qobject_cast<QComboBox *>(box))
        return c->currentText();
    if (auto *p = qobject_cast<QPlainTextEdit *>(box))
        return p->toPlainText();
    return static_cast<QLineEdit *>(box)->text();
}

// The control Tab leaves for box: the one before it in the window's chain.
QWidget *tabBefore(QWidget *box)
{
    for (QWidget *w = box->previousInFocusChain(); w && w != box; w = w->previousInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy())
            return w;
    return nullptr;
}

// Brings the focus into box as the user does (own: it is there already; tab:
// Tab from the control before it; click: a click into it; "+click": then a
// click amid its text), types typed and expects it to stand alone in the box;
// then, the text being the user's, a click puts the caret where it lands and
// what is typed is added.
void reachAndTypeOver(QWidget *b, const QString &entry, const QString &typed)
{
    const QString proposed = shownText(b);
    QVERIFY2(!proposed.isEmpty(), "nothing proposed");

    QWidget *clicked = clickedPart(b);
    QWidget *keys = qobject_cast<QComboBox *>(b) ? clicked : b;
    if (entry.startsWith("tab")) {
        QWidget *before = tabBefore(b);
        QVERIFY(before);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
    } else if (entry == "click") {
        if (b->hasFocus()) // the click is to bring the focus in
            tabBefore(b)->setFocus();
        desktopClick(clicked);
    }
    QVERIFY2(b->hasFocus() || keys->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
    if (entry.endsWith("+click"))
        desktopClick(clicked, textPoint(b, int(proposed.size()) / 2));
    if (qobject_cast<QPlainTextEdit *>(b))
        typeText(b, typed);
    else
        typeKeys(keys, typed);
    QCOMPARE(shownText(b), typed);

    // Once typed, the text is the user's: a click puts the caret where it lands.
    desktopClick(clicked, QPoint(clicked->width() - 3, clicked->height() / 2));
    QTest::keyClick(keys, Qt::Key_End);
    typeKeys(keys, QStringLiteral("1"));
    QCOMPARE(shownText(b), typed + QLatin1Char('1'));
}

} // namespace

class TstPresets : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void typedOverProposal_data();
    void typedOverProposal();
    void analysisWindowFills_data();
    void analysisWindowFills();
    void gestureOverProposal_data();
    void gestureOverProposal();
    void proposedClientReplacedIsStored();
    void filledDueDateReplacedIsStored();

private:
    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<ui::ScopedDialogs> m_dlg;
    qint64 m_zhang = 0;
};

void TstPresets::init()
{
    dates::setClock([] { return QDateTime(kToday, QTime(9, 0)); });
    m_db = std::make_unique<DbFixture>();
    m_dlg = std::make_unique<ui::ScopedDialogs>();
    m_zhang = m_db->insertClient(QStringLiteral("张宇"));
    m_db->insertClient(QStringLiteral("南京龙亚进出口商行")); // the last client: proposed by 添加
    m_db->insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    m_db->insertStaff(QStringLiteral("李明"), QStringLiteral("2"));
    writeBytes(FrmInput::CaseNumberFilePath(), "2005001\r\n");
    // The client of the contact saved last, proposed by the contact window's 添加.
    writeBytes(FrmWorker::GuestFilePath(), QStringLiteral("南京龙亚进出口商行\r\n2\r\n").toUtf8());
}

void TstPresets::cleanup()
{
    m_dlg.reset();
    m_db.reset();
    dates::resetClock();
    processDeletes();
}

void TstPresets::typedOverProposal_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("fillBox"); // typed into and left first, so that its check fills box
    QTest::addColumn<QString>("fillText");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("entry"); // own: the focus 添加 gave; tab; click
    QTest::addColumn<QString>("typed");
    auto row = [](const char *tag, const char *window, const char *fillBox, const char *fillText, const char *box,
                  const char *entry, const QString &typed) {
        QTest::newRow(tag) << window << fillBox << fillText << box << entry << typed;
    };
    row("case client, add's focus", "FrmInput", "", "", "CboWTR", "own", QStringLiteral("张宇"));
    row("case client, add's focus, click", "FrmInput", "", "", "CboWTR", "own+click", QStringLiteral("张宇"));
    row("case hearing, tab, click", "FrmInput", "", "", "TxtKTRQ", "tab+click", QStringLiteral("2005-7-1"));
    row("case client, click", "FrmInput", "", "", "CboWTR", "click", QStringLiteral("张宇"));
    row("case party role, tab", "FrmInput", "", "", "CboDSRis", "tab", QStringLiteral("被告"));
    row("case amount, click", "FrmInput", "", "", "TxtSSBD", "click", QStringLiteral("5000"));
    row("case fee, tab", "FrmInput", "", "", "TxtDLFY", "tab", QStringLiteral("8000"));
    row("case hearing, click", "FrmInput", "", "", "TxtKTRQ", "click", QStringLiteral("2005-7-1"));
    row("case lawyer, click", "FrmInput", "", "", "CboCBR", "click", QStringLiteral("李明"));
    row("case number, click", "FrmInput", "", "", "TxtAJBH", "click", QStringLiteral("2006001"));
    row("case receipt after fee, click", "FrmInput", "TxtDLFY", "8000", "TxtSKRQ", "click",
        QStringLiteral("2005-6-1"));
    row("case receipt after fee, tab", "FrmInput", "TxtDLFY", "8000", "TxtSKRQ", "tab", QStringLiteral("2005-6-1"));
    row("case amount emptied, click", "FrmInput", "TxtSSBD", "", "TxtSSBD", "click", QStringLiteral("700"));
    row("retainer start, click", "FrmFLGW", "", "", "TxtQYRQ", "click", QStringLiteral("2005-1-31"));
    row("retainer term, tab", "FrmFLGW", "", "", "CboGWQX", "tab", QStringLiteral("24"));
    row("retainer memo, click", "FrmFLGW", "", "", "TxtMemo", "click", QStringLiteral("续签"));
    row("retainer memo, tab, click", "FrmFLGW", "", "", "TxtMemo", "tab+click", QStringLiteral("续签"));
    row("retainer due date, click", "FrmFLGW", "TxtYSGWF", "3000", "TxtYSRQ", "click", QStringLiteral("2005-7-1"));
    row("retainer due date, tab", "FrmFLGW", "TxtYSGWF", "3000", "TxtYSRQ", "tab", QStringLiteral("2005-7-1"));
    row("retainer receipt date, click", "FrmFLGW", "TxtSSGWF", "3000", "TxtSSRQ", "click",
        QStringLiteral("2005-5-20"));
    row("diary date, click", "FrmGWJS", "", "", "TxtDate", "click", QStringLiteral("2005-6-2"));
    row("diary time, tab", "FrmGWJS", "", "", "txtTime", "tab", QStringLiteral("14:30"));
    row("diary income, click", "FrmGWJS", "", "", "TxtIncome", "click", QStringLiteral("500"));
    row("diary expense, tab", "FrmGWJS", "", "", "TxtPay", "tab", QStringLiteral("120"));
    row("diary details, click", "FrmGWJS", "", "", "TxtGWJS", "click", QStringLiteral("会见当事人"));
    row("diary lawyer, click", "FrmGWJS", "", "", "CboCBR", "click", QStringLiteral("李明"));
    row("contact client, add's focus", "FrmWorker", "", "", "CboGuest", "own", QStringLiteral("张宇"));
    row("contact sex, click", "FrmWorker", "", "", "CboSex", "click", QStringLiteral("女"));
    row("book date, click", "FrmBooks", "", "", "TxtDate", "click", QStringLiteral("2004-6-1"));
    row("staff start, click", "FrmEmployee", "", "", "TxtRSRQ", "click", QStringLiteral("2003-5-1"));
    row("asset rate emptied, click", "FrmGDZC", "TxtDiscount", "", "TxtDiscount", "click", QStringLiteral("10"));
}

void TstPresets::typedOverProposal()
{
    QFETCH(QString, window);
    QFETCH(QString, fillBox);
    QFETCH(QString, fillText);
    QFETCH(QString, box);
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    mdl::setCurrentUserName(QStringLiteral("周明远"));
    auto w = makeWindow(window);
    QVERIFY(showActive(w.get()));
    press(w.get(), 4);
    if (!fillBox.isEmpty())
        typeInto(child<QWidget>(w.get(), fillBox), fillText);
    reachAndTypeOver(child<QWidget>(w.get(), box), entry, typed);
}

void TstPresets::analysisWindowFills_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("entry"); // own: the focus the window opens with; tab; click
    QTest::addColumn<QString>("typed");
    auto row = [](const char *tag, const char *window, const char *box, const char *entry, const QString &typed) {
        QTest::newRow(tag) << window << box << entry << typed;
    };
    for (const char *window : {"FrmChartMYr", "FrmChartCompare"}) {
        const QByteArray w(window);
        row(w + " start, own focus", window, "TxtDateB", "own", QStringLiteral("2004-1-1"));
        row(w + " start, own focus, click", window, "TxtDateB", "own+click", QStringLiteral("2004-1-1"));
        row(w + " end, tab, click", window, "TxtDateE", "tab+click", QStringLiteral("2004-12-31"));
        row(w + " start, click", window, "TxtDateB", "click", QStringLiteral("2004-1-1"));
        row(w + " start, tab", window, "TxtDateB", "tab", QStringLiteral("2004-1-1"));
        row(w + " end, click", window, "TxtDateE", "click", QStringLiteral("2004-12-31"));
        row(w + " end, tab", window, "TxtDateE", "tab", QStringLiteral("2004-12-31"));
    }
    row("lawyer name, own focus", "FrmChartLawyer", "CboName", "own", QStringLiteral("李明"));
    row("lawyer name, own focus, click", "FrmChartLawyer", "CboName", "own+click", QStringLiteral("李明"));
    row("lawyer name, click", "FrmChartLawyer", "CboName", "click", QStringLiteral("李明"));
    row("lawyer name, tab", "FrmChartLawyer", "CboName", "tab", QStringLiteral("李明"));
    row("lawyer start, click", "FrmChartLawyer", "TxtDateB", "click", QStringLiteral("2004-1-1"));
    row("lawyer start, tab", "FrmChartLawyer", "TxtDateB", "tab", QStringLiteral("2004-1-1"));
    row("lawyer end, click", "FrmChartLawyer", "TxtDateE", "click", QStringLiteral("2004-12-31"));
    row("lawyer end, tab", "FrmChartLawyer", "TxtDateE", "tab", QStringLiteral("2004-12-31"));
}

// The period (and the lawyer's name) an analysis window fills in at opening,
// reached as the user reaches it right after the window opened.
void TstPresets::analysisWindowFills()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, entry);
    QFETCH(QString, typed);
    mdl::setCurrentUserName(QStringLiteral("周明远"));
    auto w = makeWindow(window);
    QVERIFY(showActive(w.get()));
    QWidget *b = child<QWidget>(w.get(), box);
    if (entry == "own")
        QVERIFY2(b->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
    reachAndTypeOver(b, entry, typed);
    QVERIFY(m_dlg->get().shown().isEmpty());
}

void TstPresets::gestureOverProposal_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("gesture");
    const QList<std::pair<const char *, const char *>> boxes = {
        {"FrmChartMYr", "TxtDateB"},     {"FrmChartMYr", "TxtDateE"}, {"FrmChartCompare", "TxtDateB"},
        {"FrmChartCompare", "TxtDateE"}, {"FrmInput", "CboWTR"},
    };
    for (const auto &[window, box] : boxes)
        for (const char *gesture : {"click", "drag", "double"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(window, box, gesture))) << window << box << gesture;
}

// What the analysis windows fill in at opening, and the client 添加 proposes
// in the case window: a click selects it whole; a drag over its first four
// characters (a date's year) selects them, and a double-click a word, as in
// any box (the year of a date); what is typed then replaces that part alone.
void TstPresets::gestureOverProposal()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, gesture);
    mdl::setCurrentUserName(QStringLiteral("周明远"));
    auto w = makeWindow(window);
    QVERIFY(showActive(w.get()));
    if (window == "FrmInput")
        press(w.get(), 4);
    QWidget *b = child<QWidget>(w.get(), box);
    const QString proposed = shownText(b);
    QVERIFY(proposed.size() > 4);

    QString word; // what a double-click selects in a box holding no proposal
    if (gesture == "double") {
        QLineEdit any;
        any.setText(proposed);
        QVERIFY(showActive(&any));
        textGesture(&any, gesture);
        word = any.selectedText();
        QVERIFY(showActive(w.get()));
    }

    textGesture(b, gesture);
    const QString selected = selectedText(b);
    QCOMPARE(selected, gesture == "click" ? proposed : gesture == "drag" ? proposed.left(4) : word);
    const QString typed = window == "FrmInput" ? QStringLiteral("张宇") : QStringLiteral("1999");
    typeKeys(b, typed);
    QString expected = proposed;
    expected.replace(proposed.indexOf(selected), selected.size(), typed);
    QCOMPARE(shownText(b), expected);
    QVERIFY(m_dlg->get().shown().isEmpty());
}

void TstPresets::proposedClientReplacedIsStored()
{
    auto w = makeWindow(QStringLiteral("FrmInput"));
    QWidget *W = w.get();
    QVERIFY(showActive(W));
    press(W, 4);
    QCOMPARE(combo(W, "CboWTR")->currentText(), QStringLiteral("南京龙亚进出口商行"));
    typeKeys(combo(W, "CboWTR"), QStringLiteral("张宇")); // where 添加 left the focus
    QVERIFY(leaveBox(combo(W, "CboWTR")));
    QVERIFY(m_dlg->get().shown().isEmpty()); // a known client: no new-client question
    typeInto(line(W, "TxtTitle"), QStringLiteral("借款合同纠纷"));
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);

    QCOMPARE(m_dlg->get().shown().size(), 1); // the save question alone
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT 委托人ID FROM 受理案件 WHERE 案由 = '借款合同纠纷'")).toLongLong(),
             m_zhang);
    QCOMPARE(m_db->conn().scalar(db::SqlQuery("SELECT COUNT(*) FROM 客户通讯录")).toInt(), 2);
}

void TstPresets::filledDueDateReplacedIsStored()
{
    auto w = makeWindow(QStringLiteral("FrmFLGW"));
    QWidget *W = w.get();
    QVERIFY(showActive(W));
    press(W, 4);
    typeInto(combo(W, "CboDSR"), QStringLiteral("张宇"));
    typeInto(combo(W, "CboCBR"), QStringLiteral("李明"));
    typeInto(line(W, "TxtYSGWF"), QStringLiteral("3000"));
    QCOMPARE(line(W, "TxtYSRQ")->text(), QStringLiteral("2005-6-28")); // a month from today
    QVERIFY(line(W, "TxtYSRQ")->hasFocus()); // Tab left the fee for the due date
    typeKeys(line(W, "TxtYSRQ"), QStringLiteral("2005-7-1"));
    QVERIFY(leaveBox(line(W, "TxtYSRQ")));
    m_dlg->get().pushAnswer(ui::Answer::Yes);
    press(W, 6);

    db::Recordset rs;
    rs.Open(db::SqlQuery("SELECT 应收日期, 应收日期ymd FROM 常年法律顾问"), m_db->conn());
    QCOMPARE(rs.RecordCount(), 1);
    QCOMPARE(rs.value(QStringLiteral("应收日期")).toDate(), QDate(2005, 7, 1));
    QCOMPARE(rs.value(QStringLiteral("应收日期ymd")).toInt(), 20050701);
}

LAWYER_TEST_MAIN(TstPresets)
#include "tst_presets.moc"
