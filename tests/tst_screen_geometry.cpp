// Rules of the windows' arrangement that a look at the screen would catch:
// no header cut, no empty band, no controls touching or scattered.
#include "addressbook/FrmForLYCTSC.h"
#include "app/WindowFactory.h"
#include "common/Mdl.h"
#include "platform/Chart.h"
#include "platform/Screen.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextGrid.h"
#include "tests/support/AnalysisProbe.h"
#include "tests/support/ChartProbe.h"
#include "tests/support/DbFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QChart>
#include <QtTest>
#include <memory>

namespace {

// The window as the program opens it (loaded, not shown).
std::unique_ptr<QWidget> window(const QString &name)
{
    return std::unique_ptr<QWidget>(createWindow(name));
}

QRect placeIn(const QWidget *window, const QWidget *c)
{
    return QRect(c->mapTo(window, QPoint(0, 0)), c->size());
}

// The data rows the grid shows whole in height, the list scrolled to its top.
int wholeRowsInView(ui::TextGrid *g)
{
    g->scrollToTop();
    QCoreApplication::processEvents();
    int rows = 0;
    for (int r = 1; r < g->Rows(); ++r) {
        const QRect cell = g->visualRect(g->model()->index(r, 0));
        if (cell.top() >= 0 && cell.bottom() < g->viewport()->height())
            ++rows;
    }
    return rows;
}

} // namespace

class TstScreenGeometry : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void recordWindows_data();
    void recordWindows();
    void rulesFrameFitsItsBoxes();
    void analysisBandAtLeastHeight_data();
    void analysisBandAtLeastHeight();
    void analysisWindowAtLeastSize_data();
    void analysisWindowAtLeastSize();
    void conflictDialogKeepsTogether();

private:
    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<ui::ScopedDialogs> m_dlg;
};

void TstScreenGeometry::init()
{
    m_db = std::make_unique<DbFixture>();
    m_dlg = std::make_unique<ui::ScopedDialogs>();
    const qint64 c = m_db->insertClient(QStringLiteral("远洋船务有限公司"));
    m_db->insertClient(QStringLiteral("陈建国"));
    m_db->insertCase(c, QStringLiteral("海上货物运输合同纠纷"));
    m_db->insertCase(c, QStringLiteral("货款纠纷"));
    for (const char *name : {"王经理", "李会计"}) {
        m_db->insertRow(QStringLiteral("客户联系人"), {{"客户名称ID", c}, {"姓名", QString::fromUtf8(name)}});
        m_db->insertRow(QStringLiteral("公务记事"), {{"当事人ID", c}, {"日期", "2005-5-28"}, {"公务标题", "会见"}});
    }
}

void TstScreenGeometry::cleanup()
{
    m_dlg.reset();
    m_db.reset();
    processDeletes();
}

void TstScreenGeometry::recordWindows_data()
{
    QTest::addColumn<QString>("name");
    for (const char *w : {"FrmInput", "FrmGuest", "FrmWorker", "FrmGWJS"})
        QTest::newRow(w) << QString(w);
}

// Every column shown is as wide as its header; the search frame takes the
// button bar's place, with no band above it or between it and the list.
void TstScreenGeometry::recordWindows()
{
    QFETCH(QString, name);
    auto w = window(name);
    QWidget *W = w.get();
    QVERIFY(showActive(W));
    ui::TextGrid *g = grid(W);
    auto *strip = g->findChild<QWidget *>(QStringLiteral("HeaderRow"));
    for (int c = 0; c < g->Cols(); ++c) {
        if (g->isColumnHidden(c))
            continue;
        const QString header = g->TextMatrix(0, c);
        QVERIFY2(g->columnWidth(c) > strip->fontMetrics().horizontalAdvance(header), qPrintable(header));
    }

    const QRect bar = placeOf(W, "FraButton");
    const QRect frame = placeOf(W, "FraTxtShow");
    const QRect list = placeOf(W, "HFlexGridRoom");
    const int gap = list.top() - frame.bottom();
    child<QPushButton>(W, QStringLiteral("CmdButton9"))->click();
    QVERIFY(child<QWidget>(W, QStringLiteral("FraFind"))->isVisible());
    const QRect find = placeOf(W, "FraFind");
    QCOMPARE(find.top(), bar.top());
    QCOMPARE(placeOf(W, "HFlexGridRoom").top() - find.bottom(), gap);
}

void TstScreenGeometry::rulesFrameFitsItsBoxes()
{
    auto w = window(QStringLiteral("FrmRule"));
    QWidget *W = w.get();
    QVERIFY(showActive(W));
    // Below the last box only the frame's own margin; the closed picker takes no room.
    const int below = placeOf(W, "FraTxtShow").bottom() - placeOf(W, "TxtFileName").bottom();
    QVERIFY2(below < 2 * W->fontMetrics().height(), qPrintable(QString::number(below)));
    QVERIFY(!child<QWidget>(W, QStringLiteral("FraPath"))->isVisible());
}

void TstScreenGeometry::analysisBandAtLeastHeight_data()
{
    QTest::addColumn<QString>("name");
    for (const char *w : {"FrmChartMYr", "FrmChartLawyer", "FrmChartCompare"})
        QTest::newRow(w) << QString(w);
}

// At the window's least size no two option members touch, each inside its
// frame; a frame that never shows leaves no gap in the band.
void TstScreenGeometry::analysisBandAtLeastHeight()
{
    QFETCH(QString, name);
    auto w = window(name);
    QWidget *W = w.get();
    QVERIFY(showActive(W));
    W->resize(W->minimumSizeHint());
    QCoreApplication::processEvents();
    for (const char *frameName : {"Frame1", "Frame4", "FraChartZQB", "Frame3"}) {
        auto *frame = child<QGroupBox>(W, QString::fromLatin1(frameName));
        if (!frame->isVisible())
            continue;
        const QList<QRadioButton *> members = frame->findChildren<QRadioButton *>();
        for (int i = 0; i < members.size(); ++i) {
            QVERIFY2(frame->rect().contains(QRect(members[i]->pos(), members[i]->size())), frameName);
            if (i > 0)
                QVERIFY2(members[i]->y() > members[i - 1]->geometry().bottom() + 1, frameName);
        }
    }
    const int chartLeft = placeOf(W, "FraChartZQB").left();
    const int gapBefore = chartLeft - placeOf(W, child<QWidget>(W, "Frame4")->isVisible() ? "Frame4" : "Frame1").right();
    const int gapAfter = placeOf(W, "Frame3").left() - placeOf(W, "FraChartZQB").right();
    QCOMPARE(gapBefore, gapAfter);
}

void TstScreenGeometry::analysisWindowAtLeastSize_data()
{
    analysisBandAtLeastHeight_data();
}

// At the window's declared least size: in chart mode every option whole in
// its frame, as high as it asks, the chart below the frames with its plot and
// labels shown; in list mode
// the header row and at least four data rows whole.
void TstScreenGeometry::analysisWindowAtLeastSize()
{
    QFETCH(QString, name);
    for (const char *staff : {"周明远", "李明", "王芳", "赵敏", "孙浩"})
        m_db->insertStaff(QString::fromUtf8(staff), QStringLiteral("1"));
    mdl::setCurrentUserName(QStringLiteral("周明远"));
    auto w = window(name);
    QWidget *W = w.get();
    QVERIFY(showActive(W));
    const int period = name == QLatin1String("FrmChartCompare") ? -1 : 1;
    runAnalysis(W, QStringLiteral("2005-1-1"), QStringLiteral("2005-12-31"), period, false, 4);
    QVERIFY(m_dlg->get().shown().isEmpty());
    W->resize(W->minimumSize());
    QCoreApplication::processEvents();
    QCOMPARE(W->size(), W->minimumSize());
    QVERIFY(child<QWidget>(W, "MSChartShow")->isVisible());
    const QRect chart = placeOf(W, "MSChartShow");
    QVERIFY(W->rect().contains(chart));
    // The chart keeps a plot of several label lines, and no label reads "...".
    auto *drawn = child<ui::Chart>(W, "MSChartShow");
    const qreal plotHeight = drawn->chart()->plotArea().height();
    QVERIFY2(plotHeight >= 6 * QFontMetrics(ui::uiFont(8)).lineSpacing(), qPrintable(QString::number(plotHeight)));
    const QString shown = shownTexts(*drawn).join(QLatin1Char('|'));
    QVERIFY2(!shown.contains(QStringLiteral("...")), qPrintable(shown));
    for (const char *frameName : {"Frame1", "Frame4", "FraChartZQB", "Frame3"}) {
        auto *frame = child<QGroupBox>(W, QString::fromLatin1(frameName));
        if (!frame->isVisible())
            continue;
        QVERIFY2(placeOf(W, frameName).bottom() < chart.top(), frameName);
        for (QRadioButton *b : frame->findChildren<QRadioButton *>()) {
            QVERIFY2(frame->contentsRect().contains(b->geometry()), qPrintable(b->objectName()));
            QVERIFY2(b->height() >= b->sizeHint().height(), qPrintable(b->objectName()));
        }
    }

    runAnalysis(W, QStringLiteral("2005-1-1"), QStringLiteral("2005-12-31"), period, true, 4);
    ui::TextGrid *g = grid(W);
    QVERIFY(g->isVisible());
    QVERIFY(g->Rows() > 5);
    QCOMPARE(W->size(), W->minimumSize());
    QVERIFY(W->rect().contains(placeOf(W, "HFlexGridRoom")));
    QVERIFY2(wholeRowsInView(g) >= 4, qPrintable(QString::number(wholeRowsInView(g))));
}

void TstScreenGeometry::conflictDialogKeepsTogether()
{
    FrmForLYCTSC d;
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    auto *box = child<QLineEdit>(&d, QStringLiteral("TxtX"));
    auto *ok = child<QPushButton>(&d, QStringLiteral("CmdOK"));
    const int natural = placeIn(&d, ok).top() - placeIn(&d, box).bottom();
    d.resize(d.width() * 2, d.height() * 3);
    QCoreApplication::processEvents();
    QCOMPARE(placeIn(&d, ok).top() - placeIn(&d, box).bottom(), natural);
    QCOMPARE(placeIn(&d, box).top(), box->mapTo(&d, QPoint(0, 0)).y());
    QVERIFY(placeIn(&d, box).top() < d.height() / 3);
}

LAWYER_TEST_MAIN(TstScreenGeometry)
#include "tst_screen_geometry.moc"
