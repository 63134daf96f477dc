// Pictures of the windows for a person to look at, over small sample firms.
// Not a test: it asserts nothing and CTest does not run it. scripts/screenshots.sh
// runs it under Xvfb.
//
//   lawyer-shots <folder> [scene ...]     (no scene: all of them; -l lists them)

#include "addressbook/FrmForLYCTSC.h"
#include "addressbook/FrmGuest.h"
#include "addressbook/FrmWorker.h"
#include "admin/FrmBooks.h"
#include "admin/FrmEmployee.h"
#include "admin/FrmGDZC.h"
#include "admin/FrmRule.h"
#include "app/FrmForFrmMain.h"
#include "app/FrmMain.h"
#include "app/WindowFactory.h"
#include "cases/FrmInput.h"
#include "common/DocumentFilePicker.h"
#include "common/Mdl.h"
#include "diary/FrmGWJS.h"
#include "diary/FrmLawPaper.h"
#include "performance/FrmChartCompare.h"
#include "performance/FrmChartLawyer.h"
#include "platform/ChineseLocale.h"
#include "platform/Dates.h"
#include "platform/DesktopOpen.h"
#include "platform/FileLists.h"
#include "platform/InputEvents.h"
#include "platform/LinePrinter.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TextFiles.h"
#include "platform/TextGrid.h"
#include "platform/WindowRegistry.h"
#include "reports/FrmChartMYr.h"
#include "reports/FrmListForGuest.h"
#include "retainers/FrmFLGW.h"
#include "tests/support/AnalysisProbe.h"
#include "tests/support/ArchiveSeed.h"
#include "tests/support/DbFixture.h"
#include "tests/support/DiarySeed.h"
#include "tests/support/StaffFixture.h"
#include "tests/support/TestRecordWindow.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The folder every picture and PDF of the run goes into. main sets it once from the first argument
// before any scene runs, and shoot, shootBox and pdfOut build their paths on it.
QDir g_out;
// The picture names whose save failed. main prints them to stderr at the end, and any entry makes
// the exit code 1.
QStringList g_failed;

// Lets the layouts settle as they do on screen, then saves what w shows.
void shoot(QWidget *w, const QString &name)
{
    // Queued layout and paint events run first, and the short wait lets delayed ones follow.
    // Without this, grab could catch a window before its lists and sizes have settled.
    QCoreApplication::processEvents();
    QTest::qWait(150);
    // grab paints only w and its children, and the format follows the name's .png suffix. A failed
    // save is only recorded, so the remaining scenes still run; a saved file's path is printed on
    // stdout.
    if (!w->grab().save(g_out.filePath(name)))
        g_failed << name;
    else
        std::printf("%s\n", qPrintable(g_out.filePath(name)));
}

// The whole screen with box on it, as the user sees a message over its window.
void shootBox(QMessageBox *box, const QString &name)
{
    // The wait lets the box be painted on screen. grabWindow(0) takes the whole screen, so the
    // picture shows the box over whatever window lies beneath it.
    QTest::qWait(200);
    if (!box->screen()->grabWindow(0).save(g_out.filePath(name)))
        g_failed << name;
    else
        std::printf("%s\n", qPrintable(g_out.filePath(name)));
}

// Where a printout's PDF goes: a file of the folder, written anew.
QString pdfOut(const QString &name)
{
    // Any file of that name from an earlier run is removed first, so a PDF found afterwards can
    // only have come from this run's print.
    QFile::remove(g_out.filePath(name));
    return g_out.filePath(name);
}

// The window shrunk as far as it goes, then back at its size.
void shootShrunk(QWidget *w, const QString &name)
{
    // The size is kept so that the window can be put back. resize(1, 1) is clamped to the window's
    // minimum size, so the picture shows the smallest layout the window allows.
    const QSize size = w->size();
    w->resize(1, 1);
    shoot(w, name);
    // Restoring the size lets later pictures of the same window in the scene show it at its usual
    // size again.
    w->resize(size);
}

// Opens a window of type W as the program would. Form_Load runs before the window is shown, so the
// first picture already has its lists filled. The unique_ptr deletes the window when the scene
// ends or when it is reset.
template <class W>
std::unique_ptr<W> open()
{
    auto w = std::make_unique<W>();
    w->Form_Load();
    showActive(w.get());
    return w;
}

// Browse, add with the first box typed into, and search: the three faces of a record window.
void recordFaces(QWidget *w, const QString &prefix, const char *firstBox = nullptr, const QString &typed = {})
{
    // The presses and shots run in a fixed order: the browse face, then the shrunk browse face,
    // the add face and finally the search face. The shrunk shot is taken while browsing.
    press(w, 2);
    shoot(w, prefix + QStringLiteral("-browse.png"));
    shootShrunk(w, prefix + QStringLiteral("-shrunk.png"));
    press(w, 4);
    // With no firstBox the add face is shot as it opens, with nothing typed into it.
    if (firstBox)
        typeOver(child<QWidget>(w, QString::fromLatin1(firstBox)), typed);
    shoot(w, prefix + QStringLiteral("-add.png"));
    press(w, 8);
    press(w, 9);
    shoot(w, prefix + QStringLiteral("-search.png"));
}

// Gives a May 2005 date string. i % 28 keeps the day between 01 and 28, so every value is a valid
// date. For example, i=5 gives "2005-05-06", i=28 gives "2005-05-01" and i=30 gives "2005-05-03".
QString day(int i) { return QStringLiteral("2005-05-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')); }

void recordForm()
{
    // db is declared before w, so the window is destroyed before the fixture when the scene
    // returns.
    DbFixture db;
    // Forty diary rows for one handler, with income from 1500 up to 60000 in steps of 1500. Their
    // dates cycle through day().
    for (int i = 1; i <= 40; ++i)
        db.insertRow(QStringLiteral("公务记事"),
                     {{"公务标题", QStringLiteral("与客户%1会见，讨论合同条款").arg(i)}, {"地点", "本所"}, {"收入", 1500 * i},
                      {"日期", day(i)}, {"时间", "09:30:00"}, {"承办人", "周明远"}});
    auto w = open<TestRecordWindow>();
    recordFaces(w.get(), QStringLiteral("recordform"), "TxtTitle", QStringLiteral("会见当事人"));
}

void cases()
{
    DbFixture db;
    // The ids of four clients. Case i goes to ids.at(i % 4): case 1 to the second client, case 4
    // to the first, and so on round the four.
    QList<qint64> ids;
    for (const char *c : {"远洋船务有限公司", "陈建国", "临江市青石区建设局", "华东电子科技股份有限公司"})
        ids << db.insertClient(QString::fromUtf8(c));
    db.insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    for (int i = 1; i <= 30; ++i)
        db.insertCase(ids.at(i % ids.size()), QStringLiteral("第%1号 买卖合同纠纷").arg(i),
                      {{"对方当事人", "临江宏达贸易有限公司"}, {"当事人是", "原告"}, {"诉讼标的", 150000 * i},
                       {"代理费用", 8000 + 500 * i}, {"收案日期", "2005-03-01"}, {"收款日期", "2005-03-05"},
                       {"审级", "一审 "}, {"案件编号", QStringLiteral("20050%1 ").arg(i, 2, 10, QLatin1Char('0'))},
                       {"受理法院", "临江市中级人民法院 "}, {"主审法官", "王立 "}, {"举证期限", "2005-06-01"},
                       {"开庭日期", "2005-06-18"}, {"开庭日期ymd", 20050618}, {"合办律师", "李明 "},
                       {"承办人", "周明远 "}, {"案件类型", "民事 "}, {"财产保全", i % 2}, {"司法案号", "(2005)临民初字第12号 "},
                       {"备注", "当事人要求尽快立案，材料已经齐全。 "}, {"判决结果", "调解结案 "}});
    // The case window opens over thirty cases. Half of them have 财产保全 set, by i % 2.
    auto w = open<FrmInput>();
    recordFaces(w.get(), QStringLiteral("cases"), "TxtTitle", QStringLiteral("房屋租赁合同纠纷"));
}

void guests()
{
    DbFixture db;
    db.insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    for (int i = 1; i <= 30; ++i)
        db.insertClient(QStringLiteral("临江市第%1建筑工程有限公司").arg(i),
                        {{"类别", "企业"}, {"地址", QStringLiteral("临江市青石路%1号").arg(i)},
                         {"电话", QStringLiteral("0571-8612%1").arg(i, 4, 10, QLatin1Char('0'))}, {"顾问单位", i % 3 == 0 ? 1 : 0}});
    // Every third client is marked 顾问单位, by i % 3 == 0.
    auto w = open<FrmGuest>();
    recordFaces(w.get(), QStringLiteral("guest"), "TxtGuestName", QStringLiteral("临江市新客户有限公司"));

    // The list printed on a machine without a printer: into a PDF file.
    w.reset();
    // The dialogs are scripted and the printer probe answers false, both before the second window
    // opens. The print therefore takes its no-printer path and asks for a file name, which
    // pushFileName has queued.
    ui::ScopedDialogs dlg;
    print::ScopedPrinterProbe noPrinter([] { return false; });
    dlg->pushFileName(pdfOut(QStringLiteral("guest-list.pdf")));
    // The first window is reset before a new one opens, so only one guest window exists when the
    // print runs.
    w = open<FrmGuest>();
    press(w.get(), 9);
    child<QPushButton>(w.get(), "CmdPrint")->click();
}

void workers()
{
    DbFixture db;
    // Contacts alternate between the two clients: odd i goes to 华东公司 and even i to 华北公司.
    const qint64 east = db.insertClient(QStringLiteral("华东公司"));
    const qint64 north = db.insertClient(QStringLiteral("华北公司"));
    const QStringList names = {"王建国", "刘芳", "陈志强", "赵丽华", "孙海涛", "周敏", "吴晓东", "郑雪梅"};
    // 职务 is 法务主管 for i = 0, 3 and 6 and 经理 otherwise. Both %1 of the birth date take i+1, so i=0
    // gives 1975-01-11 and i=7 gives 1975-08-18.
    for (int i = 0; i < names.size(); ++i)
        db.insertRow(QStringLiteral("客户联系人"),
                     {{"客户名称ID", i % 2 ? east : north}, {"姓名", names[i]},
                      {"职务", i % 3 ? QStringLiteral("经理 ") : QStringLiteral("法务主管 ")},
                      {"电话", QStringLiteral("0571-8612%1 ").arg(1000 + i)}, {"手机", QStringLiteral("1390571%1 ").arg(2000 + i)},
                      {"Email", QStringLiteral("user%1@example.com ").arg(i)}, {"性别", i % 2 ? "女" : "男"},
                      {"住址", QStringLiteral("临江市青石路%1号 ").arg(10 + i)}, {"民族", "汉 "}, {"邮政编码", "310000 "},
                      {"出生日期", QStringLiteral("1975-0%1-1%1").arg(1 + i)}, {"备注", "负责合同审核 "}});
    // The file at FrmWorker::GuestFilePath is written before the window opens. It holds the
    // client's name and then its id, each ended by CRLF.
    textfiles::writeText(FrmWorker::GuestFilePath(), QStringLiteral("华东公司\r\n%1\r\n").arg(east));
    auto w = open<FrmWorker>();
    recordFaces(w.get(), QStringLiteral("worker"), "TxtName", QStringLiteral("钱多多"));

    // The window is destroyed before its rows are deleted. A new window then opens over the empty
    // contact table for the empty picture.
    w.reset();
    db.conn().execute(db::SqlQuery("DELETE FROM 客户联系人"));
    w = open<FrmWorker>();
    shoot(w.get(), QStringLiteral("worker-empty.png"));
}

void retainers()
{
    DbFixture db;
    // The contracts are dated from dates::today, so their dates stay relative to the clock.
    const QDate today = dates::today();
    const qint64 zhou = db.insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    const qint64 li = db.insertStaff(QStringLiteral("李明"), QStringLiteral("2"));
    QList<qint64> clients;
    for (const char *c : {"远洋船务有限公司", "陈建国", "临江市青石区建设局", "华东电子科技股份有限公司"})
        clients << db.insertClient(QString::fromUtf8(c));
    // Turns a date into its yyyymmdd number; for example, 2024-03-15 becomes 20240315.
    auto ymd = [](const QDate &d) { return d.toString(QStringLiteral("yyyyMMdd")).toLongLong(); };
    // Contract i is signed i months before today with a 12-month term. The twelve signed 13 to 24
    // months back therefore have an expiry before today. Every third contract goes to 李明, and
    // every fourth has no 实收顾问费 (a null QVariant).
    for (int i = 1; i <= 24; ++i) {
        const QDate signedOn = today.addMonths(-i);
        db.insertRow(QStringLiteral("常年法律顾问"),
                     {{"当事人ID", clients.at(i % clients.size())}, {"承办人ID", i % 3 ? zhou : li},
                      {"签约日期", signedOn.toString(Qt::ISODate)}, {"签约日期ymd", ymd(signedOn)}, {"顾问期限", 12},
                      {"到期日ymd", ymd(signedOn.addMonths(12))}, {"应收顾问费", 30000 + 1000 * i},
                      {"实收顾问费", i % 4 ? QVariant(30000 + 1000 * i) : QVariant()}, {"支付方式", "年付 "},
                      {"合办律师", "李明,张三 "}, {"备注", "按年支付顾问费，合同期满前一个月提醒续签。 "}});
    }
    auto w = open<FrmFLGW>();
    // With no first box given, the add face is shot without typing.
    recordFaces(w.get(), QStringLiteral("retainers"));
}

void diary()
{
    DbFixture db;
    // seed supplies the two clients used below.
    const DiarySeed seed = DiarySeed::fill(db);
    // Odd rows go to seed.ocean and even rows to seed.trade. 日期ymd matches day(i): for example,
    // i=5 gives 2005-05-06 and 20050506. Every third item is marked 完成.
    for (int i = 1; i <= 30; ++i)
        insertDiaryItem(db, i % 2 ? seed.ocean : seed.trade, QStringLiteral("与客户商谈合同第%1稿修改意见").arg(i),
                        {{"日期", day(i)}, {"日期ymd", 20050501 + i % 28}, {"时间", "14:30:00"}, {"地点", "本所第二会议室"},
                         {"公务记事", "就合同违约责任条款交换意见，约定下周提交修改稿。"}, {"完成", i % 3 == 0 ? 1 : 0},
                         {"收入", 500 * i}, {"支出", 35.5 * i}, {"承办人", "周明远 "}, {"收费用途", "咨询费 "}});
    // openDiary returns the window without showing it, so showActive follows before the faces are
    // shot.
    auto w = openDiary();
    showActive(w.get());
    recordFaces(w.get(), QStringLiteral("diary"));
}

void archive()
{
    DbFixture db;
    const ArchiveSeed seed = ArchiveSeed::fill(db);
    // The 文书 folder holds five small files of mixed suffixes and an empty 二审 subfolder, and every
    // document row points at this folder.
    const QString docs = QDir(db.dir()).filePath(QStringLiteral("文书"));
    QDir().mkpath(docs + QStringLiteral("/二审"));
    for (const char *name : {"起诉状.doc", "答辩状.rtf", "代理词(定稿).doc", "证据目录.DOC", "判决书.pdf"})
        writeBytes(docs + QLatin1Char('/') + QString::fromUtf8(name), "x");
    // strPath.text holds "/" and then the documents folder, separated by CRLF.
    writeBytes(QDir(db.dir()).filePath(QStringLiteral("strPath.text")), ("/\r\n" + docs).toUtf8());
    for (int i = 1; i <= 25; ++i)
        insertDocument(db, i % 2 ? seed.ocean : seed.trade, i % 2 ? seed.contract : seed.tradeFirst,
                       QStringLiteral("第%1号证据.doc").arg(i), {{"文书类别", "主要证据 "}, {"文件路径", docs}});
    auto w = openArchive();
    showActive(w.get());
    press(w.get(), 2);
    shoot(w.get(), QStringLiteral("archive-browse.png"));
    press(w.get(), 5);
    // Clicking CmdFindFile before the shot makes the picture show the file picker.
    child<QPushButton>(w.get(), "CmdFindFile")->click();
    shoot(w.get(), QStringLiteral("archive-picker.png"));
    press(w.get(), 8);
    press(w.get(), 9);
    // The search face is shot with the client box already typed into.
    typeOver(child<QWidget>(w.get(), "CboGuestf"), QStringLiteral("远洋船务有限公司"));
    shoot(w.get(), QStringLiteral("archive-search.png"));
}

void books()
{
    DbFixture db;
    // Twenty-five books, priced 39 to 63, all of one kind and one publisher.
    for (int i = 1; i <= 25; ++i)
        db.insertRow(QStringLiteral("图书资料"),
                     {{"ISBN", QStringLiteral("978-7-5036-%1").arg(i)}, {"书名", QStringLiteral("律师实务丛书第%1卷").arg(i)},
                      {"作者", "编委会"}, {"出版商", "法律出版社"}, {"定价", 38 + i}, {"书号", QStringLiteral("D92-%1").arg(i)},
                      {"书籍种类", "实务"}, {"出版日期", "2004-06-01"}});
    auto w = open<FrmBooks>();
    recordFaces(w.get(), QStringLiteral("books"), "TxtBookName", QStringLiteral("合同法精解"));
}

void staff()
{
    DbFixture db;
    // The staff rows have 证件号码 padded to eight digits after 1330; for example, i=7 gives
    // 133000000007.
    for (int i = 1; i <= 25; ++i)
        db.insertStaff(QStringLiteral("律师%1").arg(i), QStringLiteral("pw%1").arg(i),
                       {{"证件类型", "律师证"}, {"证件号码", QStringLiteral("1330%1").arg(i, 8, 10, QLatin1Char('0'))},
                        {"入所日期", "2003-05-01"}, {"性别", i % 2 ? "男" : "女"},
                        {"地址", QStringLiteral("临江市青石路%1号").arg(i)}, {"电话", "0571-86120388"}});
    auto w = open<FrmEmployee>();
    recordFaces(w.get(), QStringLiteral("staff"), "TxtWorker", QStringLiteral("林晓"));
}

void assets()
{
    DbFixture db;
    // Every asset row names 许文涛 through 承办人ID and carries the same purchase date and date number.
    const qint64 xu = db.insertStaff(QStringLiteral("许文涛"), QStringLiteral("2"));
    for (int i = 1; i <= 25; ++i)
        db.insertRow(QStringLiteral("固定资产"),
                     {{"资产名称", QStringLiteral("办公电脑%1").arg(i)}, {"型号", QStringLiteral("ThinkCentre M%1 ").arg(i)},
                      {"供应商", "临江数码城 "}, {"供应商电话", "0571-86120000 "}, {"购入日期", "2004-03-15"},
                      {"购入日期ymd", 20040315}, {"金额", 4999 + i}, {"承办人ID", xu}});
    auto w = open<FrmGDZC>();
    recordFaces(w.get(), QStringLiteral("assets"), "TxtZCMC", QStringLiteral("会议室投影仪"));
}

void rules()
{
    DbFixture db;
    // Three small files are written into the 制度文件 folder for the picker to list.
    const QString docs = QDir(db.dir()).filePath(QStringLiteral("制度文件"));
    QDir().mkpath(docs);
    for (const char *name : {"请假.doc", "考勤.rtf", "保密.doc"})
        writeBytes(QDir(docs).filePath(QString::fromUtf8(name)), "doc");
    for (int i = 1; i <= 20; ++i)
        db.insertRow(QStringLiteral("本所制度"), {{"制度名称", QStringLiteral("本所第%1号管理制度").arg(i)}, {"文件路径", docs},
                                                 {"文件名称", QStringLiteral("制度%1.doc").arg(i)}});
    auto w = open<FrmRule>();
    press(w.get(), 2);
    shoot(w.get(), QStringLiteral("rules-browse.png"));
    press(w.get(), 4);
    typeOver(combo(w.get(), "CboZDMC"), QStringLiteral("保密制度"));
    shoot(w.get(), QStringLiteral("rules-add.png"));
    child<QPushButton>(w.get(), "CmdFindFile")->click();
    // The picker's folder list is pointed at docs, so the picture shows those three files.
    child<DocumentFilePicker>(w.get(), "FraPath")->DirList->setPath(docs);
    shoot(w.get(), QStringLiteral("rules-picker.png"));
}

// A year of fees, contracts and diary income for 张伟 of the staff fixture.
void yearOfIncome(DbFixture &db)
{
    // Twelve months of 2006, each with one case fee on the 10th, one retainer payment on the 3rd
    // and one diary row on the 20th, all for one client.
    staffFixture(db);
    const qint64 c = db.insertClient(QStringLiteral("临江市建筑工程有限公司"));
    for (int m = 1; m <= 12; ++m) {
        // The fee varies month to month: m=1 gives 8000 + 3731 + 0.5 = 11731.5, and m=3 gives 8000
        // + 11193 % 9000 + 0.5 = 10193.5.
        db.insertCase(c, QStringLiteral("合同纠纷"),
                      {{"收款日期", QDate(2006, m, 10)}, {"代理费用", 8000 + (m * 3731) % 9000 + 0.5}, {"承办人", "张伟"}});
        db.insertRow("常年法律顾问", {{"当事人ID", c}, {"实收日期", QDate(2006, m, 3)}, {"实收顾问费", 3000 + m * 250},
                                     {"承办人ID", 2}});
        // 承办人 holds two names in one text, joined by 、.
        db.insertRow("公务记事", {{"当事人ID", c}, {"日期", QDate(2006, m, 20)}, {"收入", 500 + m * 40},
                                 {"支出", 200 + m * 15}, {"承办人", "张伟、李娜"}});
    }
}

void incomeReport()
{
    DbFixture db;
    yearOfIncome(db);
    auto w = open<FrmChartMYr>();
    shoot(w.get(), QStringLiteral("report-load.png"));
    // The range 2005-9-1 to 2006-8-28 takes in the rows of January to August 2006. The September
    // to December rows fall outside it.
    runAnalysis(w.get(), "2005-9-1", "2006-8-28", 1, false, 1, 0);
    shoot(w.get(), QStringLiteral("report-bar.png"));
    shootShrunk(w.get(), QStringLiteral("report-shrunk.png"));
    runAnalysis(w.get(), "2005-9-1", "2006-8-28", 1, false, 4, 1);
    shoot(w.get(), QStringLiteral("report-line.png"));
    runAnalysis(w.get(), "2005-9-1", "2006-8-28", 1, false, 0, 2);
    shoot(w.get(), QStringLiteral("report-pie.png"));
    runAnalysis(w.get(), "2005-9-1", "2006-8-28", 1, true, 0, 0);
    shoot(w.get(), QStringLiteral("report-list.png"));
    shootShrunk(w.get(), QStringLiteral("report-list-shrunk.png"));
    {
        // The printer chooser returns a PDF printer for this file, so clicking CmdPrint writes the
        // list there. The block ends the chooser before the next analysis runs.
        const QString pdf = pdfOut(QStringLiteral("report-list.pdf"));
        print::ScopedPrinterChooser chooser([&pdf](QWidget *) { return print::makePdfPrinter(pdf); });
        QTest::mouseClick(child<QPushButton>(w.get(), "CmdPrint"), Qt::LeftButton);
    }
    // A twenty-year range holds every seeded row, which gives the bar chart over many periods.
    runAnalysis(w.get(), "1990-1-1", "2009-12-31", 1, false, 1, 0);
    shoot(w.get(), QStringLiteral("report-bar-20-years.png"));
}

void lawyerReport()
{
    DbFixture db;
    yearOfIncome(db);
    auto w = open<FrmChartLawyer>();
    // The lawyer box is set to 张伟 before any analysis runs.
    retype(combo(w.get(), "CboName"), QStringLiteral("张伟"));
    runAnalysis(w.get(), "2005-9-1", "2006-8-28", 1, false, 1, 0);
    shoot(w.get(), QStringLiteral("lawyer-bar.png"));
    shootShrunk(w.get(), QStringLiteral("lawyer-shrunk.png"));
    runAnalysis(w.get(), "2005-9-1", "2006-8-28", 1, true, 1, 0);
    shoot(w.get(), QStringLiteral("lawyer-list.png"));
    shootShrunk(w.get(), QStringLiteral("lawyer-list-shrunk.png"));
}

void ranking()
{
    DbFixture db;
    yearOfIncome(db);
    auto w = open<FrmChartCompare>();
    // The whole of 2006 holds all twelve months of rows.
    runAnalysis(w.get(), "2006-1-1", "2006-12-31", -1, false, 4, 0);
    shoot(w.get(), QStringLiteral("ranking-bar.png"));
    shootShrunk(w.get(), QStringLiteral("ranking-shrunk.png"));
    runAnalysis(w.get(), "2006-1-1", "2006-12-31", -1, true, 1, 0);
    // A grid row is selected before the shot, so the list picture shows a selection.
    clickGridRow(grid(w.get()), 1);
    shoot(w.get(), QStringLiteral("ranking-list.png"));
    shootShrunk(w.get(), QStringLiteral("ranking-list-shrunk.png"));
}

// The three analyses at their least size over a generated firm: a bar, a
// line and a pie chart each, as the user sees them in the smallest window;
// and the month report over two years as a pie, a slice for each of 24 months.
void leastSize()
{
    // The generated firm lives in a temporary folder. --today fixes its dates, so the ranges below
    // end on that day.
    QTemporaryDir home;
    QProcess gen;
    gen.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lawyer-gendb"),
              {home.path(), QStringLiteral("--size"), QStringLiteral("small"), QStringLiteral("--today"),
               QStringLiteral("2024-03-15")});
    // A generator that does not finish within two minutes, crashes or fails records one
    // placeholder name and skips the scene.
    if (!gen.waitForFinished(120000) || gen.exitStatus() != QProcess::NormalExit || gen.exitCode() != 0) {
        g_failed << QStringLiteral("least-*.png (lawyer-gendb)");
        return;
    }
    // Both the old value and whether it was set are kept, so the restore can tell an empty
    // LAWYER_HOME from an unset one.
    const QByteArray oldHome = qgetenv("LAWYER_HOME");
    const bool hadHome = qEnvironmentVariableIsSet("LAWYER_HOME");
    qputenv("LAWYER_HOME", QFile::encodeName(home.path()));
    // The guard runs on every way out of the function. It closes the windows, deletes them and
    // releases the connection before LAWYER_HOME is restored. It is declared after home, so it
    // runs before the temporary folder is removed.
    const auto restore = qScopeGuard([&] {
        ui::closeAllWindows();
        processDeletes();
        mdl::ReleaseDbConn();
        hadHome ? qputenv("LAWYER_HOME", oldHome) : qunsetenv("LAWYER_HOME");
    });
    // The connection is opened with mdl's path and password only after LAWYER_HOME is set.
    mdl::NewDbConn().open(mdl::DatabasePath(), mdl::DatabasePassword());
    // The staff member who handled the most cases, for the lawyer's own report.
    const QString lawyer = mdl::DbConn()
                               .scalar("SELECT trim(承办人) FROM 受理案件 GROUP BY trim(承办人) "
                                       "ORDER BY count(*) DESC LIMIT 1")
                               .toString();
    // The window is shrunk once, and the three chart types are then run at that size. The type
    // number indexes kinds, so 0, 1 and 2 give the -bar, -line and -pie files.
    const auto threeCharts = [](QWidget *w, const QString &prefix, int period, int measure) {
        w->resize(1, 1);
        const char *const kinds[] = {"bar", "line", "pie"};
        for (int type = 0; type < 3; ++type) {
            runAnalysis(w, QStringLiteral("2023-3-16"), QStringLiteral("2024-3-15"), period, false, measure, type);
            shoot(w, QStringLiteral("least-%1-%2.png").arg(prefix, QLatin1String(kinds[type])));
        }
    };
    {
        // The block deletes the report window before the lawyer window opens.
        auto report = open<FrmChartMYr>();
        threeCharts(report.get(), QStringLiteral("report"), 1, 4);
        // April 2022 to March 2024 is 9 + 12 + 3 = 24 months, one slice each.
        runAnalysis(report.get(), QStringLiteral("2022-4-1"), QStringLiteral("2024-3-15"), 1, false, 4, 2);
        shoot(report.get(), QStringLiteral("least-report-pie-24.png"));
    }
    auto lawyerWindow = open<FrmChartLawyer>();
    retype(combo(lawyerWindow.get(), "CboName"), lawyer);
    threeCharts(lawyerWindow.get(), QStringLiteral("lawyer"), 1, 1);
    // The temporary unique_ptr lives to the end of the statement, so the ranking window is deleted
    // once threeCharts returns.
    threeCharts(open<FrmChartCompare>().get(), QStringLiteral("ranking"), -1, 4);
}

void clientWork()
{
    DbFixture db;
    const qint64 ocean = db.insertClient(QStringLiteral("远洋船务有限公司"));
    db.insertStaff(QStringLiteral("李明"), QStringLiteral("1"));
    db.insertCase(ocean, QStringLiteral("货款纠纷"), {{"收案日期", "2005-03-01"}, {"承办人", "李明 "}, {"合办律师", "王芳 "}});
    db.insertCase(ocean, QStringLiteral("海事索赔"), {{"收案日期", "2006-01-15"}, {"承办人", "李明 "}});
    db.insertRow("公务记事", {{"当事人ID", ocean}, {"日期", "2006-01-15"}, {"公务标题", "调解"},
                              {"公务记事", "与对方律师当面核对证据材料，对方提出调解方案：分三期支付货款及违约金，"
                                           "首期于下月十日前支付，余款以银行承兑汇票结清；客户要求书面确认后再答复。"},
                              {"承办人", "李明 "}});
    // A diary row dated 2004, earlier than both cases.
    db.insertRow("公务记事", {{"当事人ID", ocean}, {"日期", "2004-11-20"}, {"公务标题", "会见"}});
    db.insertRow("常年法律顾问", {{"当事人ID", ocean}, {"签约日期", "2005-06-30"}, {"承办人ID", 2}, {"备注", "续签 "}});
    auto w = open<FrmListForGuest>();
    typeOver(combo(w.get(), "CboGuest"), QStringLiteral("远洋船务有限公司"));
    QTest::mouseClick(child<QPushButton>(w.get(), "CmdNew"), Qt::LeftButton);
    ui::TextGrid *g = grid(w.get());
    // Row 2, column 2 of the grid. The click lands at the centre of that cell's visual rectangle.
    const QModelIndex cell = g->model()->index(2, 2); // the long note, shown whole below
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
    shoot(w.get(), QStringLiteral("client-work-list.png"));
    shootShrunk(w.get(), QStringLiteral("client-work-list-shrunk.png"));
}

void conflict()
{
    DbFixture db;
    // The fixed clock keeps the hearing number 20240420 and the expiry number 20241001 later than
    // the day the windows see.
    dates::setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(9, 0)); });
    const qint64 lawyer = db.insertStaff(QStringLiteral("周明远"), QStringLiteral("1"));
    const qint64 a = db.insertClient(QStringLiteral("王明华律师事务所"));
    // Both client names contain the text 王明 that is typed into TxtX below.
    const qint64 b = db.insertClient(QStringLiteral("王明贸易有限公司"));
    db.insertCase(a, QStringLiteral("房屋租赁合同纠纷"), {{"代理费用", 8000}, {"开庭日期ymd", 20240420}, {"承办人", "周明远"}});
    db.insertCase(b, QStringLiteral("买卖合同纠纷"), {{"代理费用", 12000}, {"承办人", "李明"}});
    db.insertRow(QStringLiteral("常年法律顾问"),
                 {{"当事人ID", b}, {"承办人ID", lawyer}, {"应收顾问费", 30000}, {"到期日ymd", 20241001}});
    FrmMain main;
    main.Form_Load();
    showActive(&main);
    // The window is created by its name, as the main window does. WA_DeleteOnClose makes
    // closeAllWindows delete it, since nothing else owns it.
    auto *w = static_cast<FrmForLYCTSC *>(createWindow(QStringLiteral("FrmForLYCTSC")));
    w->setAttribute(Qt::WA_DeleteOnClose);
    showActive(w);
    typeOver(line(w, "TxtX"), QStringLiteral("王明"));
    shoot(w, QStringLiteral("conflict-dialog.png"));
    QTest::mouseClick(child<QPushButton>(w, "CmdOK"), Qt::LeftButton);
    // The result is shot in the main window, not in the dialog.
    shoot(&main, QStringLiteral("conflict-result.png"));
    shootShrunk(&main, QStringLiteral("main-shrunk.png"));
    ui::closeAllWindows();
    dates::resetClock();
}

// The main window's two lists on a day with hearings and diary items.
void mainGrids()
{
    DbFixture db;
    const QDate today(2024, 3, 15);
    // The clock is fixed to 2024-03-15, so the hearings 1 and 3 days out and the diary items for
    // today and tomorrow land where the lists show them.
    dates::setClock([today] { return QDateTime(today, QTime(9, 0)); });
    const qint64 li = db.insertClient(QStringLiteral("李四"));
    const qint64 apex = db.insertClient(QStringLiteral("Apex公司"));
    // Each tuple gives a client, a title and a number of days after today. The same date goes into
    // both the date text and its yyyymmdd number.
    for (const auto &[client, title, days] : {std::tuple{li, "明天的庭", 1}, std::tuple{apex, "买卖合同纠纷", 3}}) {
        const QDate d = today.addDays(days);
        db.insertCase(client, QString::fromUtf8(title),
                      {{"受理法院", "中院"}, {"主审法官", "刘法官"}, {"开庭日期", d.toString(Qt::ISODate)},
                       {"开庭日期ymd", d.toString(QStringLiteral("yyyyMMdd")).toLongLong()}});
    }
    for (const auto &[client, title, days] : {std::tuple{li, "李四的事", 0}, std::tuple{apex, "起草顾问合同", 1}}) {
        const QDate d = today.addDays(days);
        db.insertRow(QStringLiteral("公务记事"), {{"当事人ID", client}, {"公务标题", QString::fromUtf8(title)},
                                                 {"日期", d.toString(Qt::ISODate)},
                                                 {"日期ymd", d.toString(QStringLiteral("yyyyMMdd")).toLongLong()}});
    }
    {
        // The block deletes the main window before the clock is reset.
        FrmMain main;
        main.Form_Load();
        showActive(&main);
        shoot(&main, QStringLiteral("main-grids.png"));
        // The reminder of the coming days, its answer scripted.
        ui::ScopedDialogs answers;
        // "7" is queued as the answer to the input the reminder asks for.
        answers->pushInput(QStringLiteral("7"));
        QAction *remind = nullptr;
        // The action is found by its text. If no action has that text, its picture is skipped
        // without a failure.
        for (QAction *a : main.Tbar()->actions())
            if (a->text() == QStringLiteral("事务提醒"))
                remind = a;
        if (remind) {
            remind->trigger();
            shoot(&main, QStringLiteral("main-coming-days.png"));
        }
    }
    dates::resetClock();
}

// The real message box with a long text, a long word, many lines and a short
// text; and the case window's delete question over a case with a long title.
void messageBoxes()
{
    // The scripted provider is kept and cleared, so ui::msgBox shows the real message box. The
    // provider is put back at the end.
    ui::DialogProvider *scripted = &ui::dialogs();
    ui::setDialogs(nullptr);
    QString title;
    // The phrase is repeated until the title has at least 10000 characters, then cut to exactly
    // 10000.
    while (title.size() < 10000)
        title += QStringLiteral("某某公司诉某某公司买卖合同纠纷案");
    title.truncate(10000);
    QString lines;
    for (int i = 1; i <= 2000; ++i)
        lines += QStringLiteral("第%1行\n").arg(i);
    const struct {
        const char *name;
        QString text;
        bool question;
    } boxes[] = {{"msgbox-long-case-title-in-the-save-question.png",
                  QStringLiteral("案由：") + title + QStringLiteral("\n确定要保存吗？"), true},
                 {"msgbox-one-long-word.png", QString(10000, QLatin1Char('x')) + QStringLiteral(" 结束"), false},
                 {"msgbox-many-lines.png", lines + QStringLiteral("末行"), false},
                 {"msgbox-short-text-stays-whole.png", QStringLiteral("保存成功！"), false}};
    for (const auto &b : boxes) {
        // The clicker answers each box with Yes for a question and Ok otherwise; onShown takes the
        // picture first.
        MessageBoxClicker clicker(b.question ? QMessageBox::Yes : QMessageBox::Ok);
        clicker.onShown = [&b](QMessageBox *box) { shootBox(box, QString::fromLatin1(b.name)); };
        ui::msgBox(b.text, b.question ? ui::Buttons::YesNo : ui::Buttons::Ok, QString(),
                   b.question ? ui::Icon::Question : ui::Icon::None);
    }
    {
        DbFixture db;
        db.insertCase(db.insertClient(QStringLiteral("远洋船务有限公司")), title);
        auto w = open<FrmInput>();
        MessageBoxClicker clicker(QMessageBox::No);
        clicker.onShown = [](QMessageBox *box) { shootBox(box, QStringLiteral("case-long-title-delete.png")); };
        // The clicker answers No to the question, so the case with the long title stays in the
        // table.
        press(w.get(), 7);
    }
    ui::setDialogs(scripted);
}

void firmSettings()
{
    DbFixture db;
    FrmForFrmMain w;
    showActive(&w);
    // The firm name is typed into TxtTital1 so the picture shows it filled in.
    typeOver(line(&w, "TxtTital1"), QStringLiteral("青石律师事务所"));
    shoot(&w, QStringLiteral("firm-settings.png"));
}

// The print-to-file, backup and import dialogs over a folder of copies, as
// they open (the folder read).
void fileDialogs()
{
    // Three files of set sizes, all with one fixed modification time, so the dialog's size and
    // date columns read the same on every run.
    QTemporaryDir dir;
    // Qt's dialog keeps its state in the user's settings: the pictures start from none.
    QTemporaryDir settings;
    // User settings go to an empty temporary folder, so no earlier dialog state changes the
    // pictures.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QDateTime changed(QDate(2026, 12, 13), QTime(7, 52));
    for (const auto &[name, bytes] : {std::pair{"lawyer.mdb", 47740}, std::pair{"lawyer-2026-11.mdb", 1843200},
                                      std::pair{"打印.pdf", 35120}}) {
        QFile f(QDir(dir.path()).filePath(QString::fromUtf8(name)));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QByteArray(bytes, 'x'));
            f.setFileTime(changed, QFileDevice::FileModificationTime);
        }
    }
    QDir(dir.path()).mkdir(QStringLiteral("备份"));
    const QString mdb = QStringLiteral("数据库文件(*.mdb)");
    const struct {
        const char *picture;
        // Each dialog is built only when its turn comes. The unique_ptr deletes it before the next
        // one opens.
        std::function<std::unique_ptr<QFileDialog>()> make;
    } dialogs[] = {
        {"file-dialog-print.png",
         [&] {
             return ui::makeSaveFileDialog(nullptr, QStringLiteral("没有打印机，打印到PDF文件"),
                                           QStringLiteral("PDF文件(*.pdf)|*.pdf"), QStringLiteral("打印.pdf"),
                                           dir.path(), true);
         }},
        {"file-dialog-backup.png",
         [&] {
             return ui::makeSaveFileDialog(nullptr, QStringLiteral("保存文件: ") + dir.filePath("lawyer.mdb"), mdb,
                                           QStringLiteral("lawyer.mdb"), dir.path(), true);
         }},
        {"file-dialog-import.png",
         [&] {
             return ui::makeSaveFileDialog(nullptr, QStringLiteral("数据库文件导入"), mdb, QStringLiteral("lawyer.mdb"),
                                           dir.path(), false);
         }},
    };
    for (const auto &d : dialogs) {
        const std::unique_ptr<QFileDialog> dialog = d.make();
        dialog->show(); // not exec(): the picture is taken while it is open
        QTest::qWait(300);
        shoot(dialog.get(), QString::fromLatin1(d.picture));
    }
}

// Each scene's name and function, in run order. main matches the names against the command-line
// arguments and lists them for -l.
const QList<QPair<const char *, std::function<void()>>> kScenes{
    {"recordform", recordForm}, {"cases", cases},         {"guest", guests},          {"worker", workers},
    {"retainers", retainers},   {"diary", diary},         {"archive", archive},       {"books", books},
    {"staff", staff},           {"assets", assets},       {"rules", rules},           {"report", incomeReport},
    {"lawyer", lawyerReport},   {"ranking", ranking},     {"least-size", leastSize},  {"client-work", clientWork},
    {"conflict", conflict},     {"settings", firmSettings}, {"main", mainGrids},      {"message-boxes", messageBoxes},
    {"file-dialogs", fileDialogs},
};

} // namespace

int main(int argc, char **argv)
{
    // As the program's main: Qt's own texts and forms (a file dialog's sizes and dates) in Chinese.
    ui::useChineseLocale();
    // The locale is set before QApplication is constructed. The filters and translations are
    // installed once it exists.
    QApplication app(argc, argv);
    ui::installInputFilters();
    ui::installChineseTranslations(app);
    ui::installMissingChineseTexts(app);
    QStringList args = app.arguments().mid(1);
    if (args.value(0) == QLatin1String("-l")) {
        for (const auto &s : kScenes)
            std::printf("%s\n", s.first);
        return 0;
    }
    // With no folder, or with an option other than -l first, the usage is printed and the exit
    // code is 2.
    if (args.isEmpty() || args.first().startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: lawyer-shots <folder> [scene ...] | -l\n");
        return 2;
    }
    // The first argument is the output folder, and the rest name the scenes to run. mkpath(".")
    // creates the folder; if it cannot, the run exits with 1.
    g_out = QDir(args.takeFirst());
    if (!g_out.mkpath(QStringLiteral(".")))
        return 1;
    // Nothing the pictures do may open a file on the desktop or wait on a dialog.
    desktop::setOpenHook([](const QString &) { return true; });
    // One set of scripted dialogs covers the whole run, and the user name is set for every scene.
    ui::ScopedDialogs dlg;
    mdl::setCurrentUserName(QStringLiteral("周明远"));
    for (const auto &s : kScenes) {
        // When scene names are given, only those run, and they run in kScenes order.
        if (!args.isEmpty() && !args.contains(QLatin1String(s.first)))
            continue;
        s.second();
        // After each scene, its windows are closed and deleted, so none is left over for the next
        // scene.
        ui::closeAllWindows();
        processDeletes();
    }
    for (const QString &f : std::as_const(g_failed))
        std::fprintf(stderr, "not saved: %s\n", qPrintable(f));
    // The exit code is 0 only when every picture was saved.
    return g_failed.isEmpty() ? 0 : 1;
}
