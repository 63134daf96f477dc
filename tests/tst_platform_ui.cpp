/*
 * Tests the platform layer that the program's forms rest on. Scripted dialogs take the place of
 * real message, input and file dialogs through a scoped provider. Other tests cover filter
 * conversion, a real message box held inside the screen, guarded calls, the end-program hook,
 * locale-independent date, time and number rules, Chinese texts for Qt's own widgets, an injected
 * clock, text-file reading and writing, twip conversion and a registry that keeps one window per
 * name. The dialog provider, default locale, clock and end-program handler are global, so the
 * tests that change them set them back before they finish.
 */
#include "platform/ChineseLocale.h"
#include "platform/Dates.h"
#include "platform/Dialogs.h"
#include "platform/Recordset.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Screen.h"
#include "platform/TextFiles.h"
#include "platform/WindowRegistry.h"
#include "tests/support/TestMain.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowProbe.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>

#include <QtTest>

using namespace ui;

class TstPlatformUi : public QObject {
    Q_OBJECT
private slots:
    void scriptedDialogsAnswerInOrderAndRecord();
    void scriptedDialogsEmptyQueueTakesSafeAnswer_data();
    void scriptedDialogsEmptyQueueTakesSafeAnswer();
    void scopedDialogsRestoresPrevious();
    void filterConversion_data();
    void filterConversion();
    void runGuardedShowsErrorAndReportsFailure();
    void messageBoxStaysOnScreen_data();
    void messageBoxStaysOnScreen();
    void endProgramCallsHandler();

    void parseDate_data();
    void parseDate();
    void parseTime_data();
    void parseTime();
    void formats();
    void chineseForQtsOwnTexts();
    void injectedClock();
    void isNumeric_data();
    void isNumeric();
    void addMonthsClamps();

    void readFirstLine_data();
    void readFirstLine();
    void readLinesAndMissingFiles();
    void writeTextIsExactAndReportsFailure();

    void twipsFollowLogicalDpi();

    void windowRegistryKeepsOneInstance();
    void windowRegistryFactoryMayDecline();
};

void TstPlatformUi::scriptedDialogsAnswerInOrderAndRecord()
{
    // ScopedDialogs puts a scripted provider in place for this scope. Queued answers, inputs and
    // file names are used up in order: the two answers feed the two msgBox calls, the string and
    // the nullopt (a cancelled input) feed the two inputBox calls, and the one file name feeds
    // saveFileName.
    ScopedDialogs d;
    d->pushAnswer(Answer::Yes);
    d->pushAnswer(Answer::No);
    d->pushInput(QStringLiteral("甲"));
    d->pushInput(std::nullopt);
    d->pushFileName(QStringLiteral("/tmp/a.mdb"));

    QCOMPARE(msgBox(QStringLiteral("删除吗？"), Buttons::YesNo, QString(), Icon::Question), Answer::Yes);
    QCOMPARE(msgBox(QStringLiteral("再删？"), Buttons::YesNo, QStringLiteral("操作提示"), Icon::Question), Answer::No);
    QCOMPARE(inputBox(QStringLiteral("名称"), QString(), QStringLiteral("预设")), std::optional<QString>(QStringLiteral("甲")));
    QCOMPARE(inputBox(QStringLiteral("名称")), std::optional<QString>());
    QCOMPARE(dialogs().saveFileName(QStringLiteral("备份"), QStringLiteral("数据库文件(*.mdb)|*.mdb"),
                                    QStringLiteral("b.mdb"), QString(), true),
             QStringLiteral("/tmp/a.mdb"));
    // No second file name was queued, so the open-file call gets an empty string rather than
    // reusing the earlier one.
    QCOMPARE(dialogs().openFileName(QStringLiteral("导入"), QString(), QString()), QString());

    const auto &s = d->shown();
    // Every call is recorded, including the one that found its queue empty: two messages, two
    // inputs, one save and one open make six.
    QCOMPARE(s.size(), 6);
    QCOMPARE(s[0].kind, QStringLiteral("message"));
    QCOMPARE(s[0].title, QStringLiteral("Tamrivo")); // empty title -> application title
    QCOMPARE(s[0].buttons, Buttons::YesNo);
    QCOMPARE(s[0].icon, Icon::Question);
    QCOMPARE(s[1].title, QStringLiteral("操作提示"));
    QCOMPARE(s[2].kind, QStringLiteral("input"));
    QCOMPARE(s[2].preset, QStringLiteral("预设"));
    // Entry 4 is the save dialog, and its preset is the suggested file name passed as the third
    // argument.
    QCOMPARE(s[4].kind, QStringLiteral("save"));
    QCOMPARE(s[4].preset, QStringLiteral("b.mdb"));
    QCOMPARE(d->texts().first(), QStringLiteral("删除吗？"));
    QCOMPARE(d->lastText(), QString());
    // clear() empties the record, so a later check starts from nothing.
    d->clear();
    QVERIFY(d->shown().isEmpty());
}

void TstPlatformUi::scriptedDialogsEmptyQueueTakesSafeAnswer_data()
{
    // With nothing queued, the answer is the one that changes nothing: Ok when Ok is the only
    // button, No for Yes/No, Cancel for Ok/Cancel.
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<Answer>("expected");
    QTest::newRow("ok") << Buttons::Ok << Answer::Ok;
    QTest::newRow("yesno") << Buttons::YesNo << Answer::No;
    QTest::newRow("okcancel") << Buttons::OkCancel << Answer::Cancel;
}

void TstPlatformUi::scriptedDialogsEmptyQueueTakesSafeAnswer()
{
    QFETCH(Buttons, buttons);
    QFETCH(Answer, expected);
    ScopedDialogs d;
    QCOMPARE(msgBox(QStringLiteral("x"), buttons), expected);
    // The text is recorded even though no answer was scripted for it.
    QCOMPARE(d->lastText(), QStringLiteral("x"));
}

void TstPlatformUi::scopedDialogsRestoresPrevious()
{
    // Scopes stack. The inner provider replaces the outer one, and each destructor restores the
    // provider that was current when it was built, ending with the original.
    DialogProvider *before = &dialogs();
    {
        ScopedDialogs outer;
        {
            ScopedDialogs inner;
            QCOMPARE(&dialogs(), static_cast<DialogProvider *>(&inner.get()));
        }
        QCOMPARE(&dialogs(), static_cast<DialogProvider *>(&outer.get()));
    }
    QCOMPARE(&dialogs(), before);
}

void TstPlatformUi::filterConversion_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // A pipe-separated "description|pattern" list becomes Qt's "description (patterns)" form
    // joined by ";;". A description that already holds its pattern in parentheses is kept as is,
    // patterns split by ";" are joined by spaces, and text with no pipe passes unchanged.
    QTest::newRow("pipe, desc has pattern") << "数据库文件(*.mdb)|*.mdb" << "数据库文件(*.mdb)";
    QTest::newRow("pipe, bare desc") << "文本|*.txt|全部|*.*" << "文本 (*.txt);;全部 (*.*)";
    QTest::newRow("several patterns") << "文档|*.doc;*.rtf" << "文档 (*.doc *.rtf)";
    QTest::newRow("qt style passes") << "数据库文件(*.mdb)" << "数据库文件(*.mdb)";
}

void TstPlatformUi::filterConversion()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(toQtFilter(in), out);
}

void TstPlatformUi::messageBoxStaysOnScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("question");
    // Repeats the phrase until the title reaches at least 10000 characters; left(10000) then cuts
    // it to exactly that length.
    QString title;
    while (title.size() < 10000)
        title += QStringLiteral("某某公司诉某某公司买卖合同纠纷案");
    QTest::newRow("long case title in the save question")
        << QStringLiteral("案由：") + title.left(10000) + QStringLiteral("\n确定要保存吗？") << true;
    // A single 10000-character word with no break point, so the box has to break it across lines.
    QTest::newRow("one long word") << QString(10000, QLatin1Char('x')) + QStringLiteral(" 结束") << false;
    QString lines;
    // 2000 short lines test height rather than width.
    for (int i = 1; i <= 2000; ++i)
        lines += QStringLiteral("第%1行\n").arg(i);
    QTest::newRow("many lines") << lines + QStringLiteral("末行") << false;
    // Under 100 characters, so the test expects the text to be shown unchanged and returns early.
    QTest::newRow("short text stays whole") << QStringLiteral("保存成功！") << false;
}

// The real message box, shown and answered with the mouse: however long its
// text, the box and its buttons are inside the screen and the default button
// is the one asked for.
void TstPlatformUi::messageBoxStaysOnScreen()
{
    QFETCH(QString, text);
    QFETCH(bool, question);
    // The clicker presses the named button once the real box appears and records what the box
    // held: its text, button count, default button and whether it fit on screen.
    MessageBoxClicker clicker(question ? QMessageBox::Yes : QMessageBox::Ok);
    const Answer a = msgBox(text, question ? Buttons::YesNo : Buttons::Ok, QString(),
                            question ? Icon::Question : Icon::None);

    QCOMPARE(a, question ? Answer::Yes : Answer::Ok);
    QCOMPARE(clicker.seen.size(), 1);
    const MessageBoxClicker::Seen &box = clicker.seen[0];
    QVERIFY(box.onScreen);
    QCOMPARE(box.buttons, question ? 2 : 1);
    // Although the clicker presses Yes, a question box must default to No; a plain box defaults to
    // Ok.
    QCOMPARE(box.defaultButton, question ? QMessageBox::No : QMessageBox::Ok);
    const QString shown = box.text;
    if (text.size() < 100) {
        QCOMPARE(shown, text);
        return;
    }
    // Shortened in the middle: the beginning and the end (the question) stay,
    // a word too wide for the box broken over lines.
    QVERIFY(shown.size() < text.size());
    // The shortened text keeps a head and a tail around one marker line, and splitting on that
    // marker must give exactly two parts.
    QVERIFY(shown.contains(QStringLiteral("\n……\n")));
    const QStringList ends = shown.split(QStringLiteral("\n……\n"));
    QCOMPARE(ends.size(), 2);
    // Line breaks are stripped from the original and from both parts before comparing, because
    // breaking a long word adds newlines. The head must be a prefix and the tail a suffix, each
    // longer than 10 characters.
    const QString flatText = QString(text).remove(QLatin1Char('\n'));
    const QString head = QString(ends[0]).remove(QLatin1Char('\n')), tail = QString(ends[1]).remove(QLatin1Char('\n'));
    QVERIFY(flatText.startsWith(head) && head.size() > 10);
    QVERIFY(flatText.endsWith(tail) && tail.size() > 10);
}

void TstPlatformUi::runGuardedShowsErrorAndReportsFailure()
{
    ScopedDialogs d;
    // A callable that throws nothing makes runGuarded return true and shows no message.
    QVERIFY(runGuarded([] {}));
    QVERIFY(d->shown().isEmpty());

    // A thrown std::exception is caught, its what() text is shown as a message, and the result is
    // false.
    QVERIFY(!runGuarded([] { throw std::runtime_error("磁盘已满"); }));
    QCOMPARE(d->lastText(), QStringLiteral("磁盘已满"));

    QString seen;
    // With an error handler passed in, the handler gets the exception instead of a message being
    // shown, so the record still holds only the one earlier message.
    QVERIFY(!runGuarded([] { throw std::runtime_error("x"); },
                        [&](const std::exception &e) { seen = QString::fromUtf8(e.what()); }));
    QCOMPARE(seen, QStringLiteral("x"));
    QCOMPARE(d->shown().size(), 1);
}

void TstPlatformUi::endProgramCallsHandler()
{
    int calls = 0;
    // The handler is cleared before the comparison, so a failing QCOMPARE cannot leave this
    // lambda, which captures a local, installed for later tests.
    setEndProgramHandler([&] { ++calls; });
    endProgram();
    setEndProgramHandler({});
    QCOMPARE(calls, 1);
}

void TstPlatformUi::parseDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected"); // invalid = rejected
    // Both "-" and "/" work as separators, as does the long form with Chinese year, month and day
    // markers. Surrounding blanks are trimmed and a trailing time is allowed, but that time must
    // be valid: "25:00" rejects the whole string. Mixed separators, two-digit years, trailing text
    // and a bare digit run are rejected.
    QTest::newRow("short") << "2005-5-28" << QDate(2005, 5, 28);
    QTest::newRow("padded") << "2005-05-08" << QDate(2005, 5, 8);
    QTest::newRow("slashes") << "2005/12/1" << QDate(2005, 12, 1);
    QTest::newRow("long form") << "2005年5月28日" << QDate(2005, 5, 28);
    QTest::newRow("blanks around") << "  2005-5-28 " << QDate(2005, 5, 28);
    QTest::newRow("with time") << "2005-5-28 10:05" << QDate(2005, 5, 28);
    QTest::newRow("with seconds") << "2005年5月28日 9:05:07" << QDate(2005, 5, 28);
    QTest::newRow("leap day") << "2004-2-29" << QDate(2004, 2, 29);
    QTest::newRow("impossible day") << "2005-2-30" << QDate();
    QTest::newRow("not leap") << "2005-2-29" << QDate();
    QTest::newRow("month 13") << "2005-13-1" << QDate();
    QTest::newRow("mixed separators") << "2005-5/28" << QDate();
    QTest::newRow("two-digit year") << "05-5-28" << QDate();
    QTest::newRow("bad time") << "2005-5-28 25:00" << QDate();
    QTest::newRow("trailing text") << "2005-5-28x" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("blanks") << "   " << QDate();
    QTest::newRow("number") << "20050528" << QDate();
}

void TstPlatformUi::parseDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const auto d = dates::parseDate(text);
    // The presence of a parsed value must match whether the expected date is valid, and the value
    // is compared only when one is returned.
    QCOMPARE(d.has_value(), expected.isValid());
    if (d)
        QCOMPARE(*d, expected);
}

void TstPlatformUi::parseTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("expected");
    // Hours run 0–23 with one or two digits, minutes take exactly two digits up to 59, and seconds
    // are optional; "24:00", "10:60" and "10:5" are all rejected.
    QTest::newRow("H:mm") << "9:05" << QTime(9, 5);
    QTest::newRow("H:mm:ss") << "23:59:59" << QTime(23, 59, 59);
    QTest::newRow("24h") << "24:00" << QTime();
    QTest::newRow("minutes") << "10:60" << QTime();
    QTest::newRow("one digit minute") << "10:5" << QTime();
    QTest::newRow("text") << "十点" << QTime();
}

void TstPlatformUi::parseTime()
{
    QFETCH(QString, text);
    QFETCH(QTime, expected);
    const auto t = dates::parseTime(text);
    QCOMPARE(t.has_value(), expected.isValid());
    if (t)
        QCOMPARE(*t, expected);
}

void TstPlatformUi::formats()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); // forms must not follow the locale
    // The short date has no zero padding (5 stays 5, not 05). The long time pads minutes and
    // seconds but not the hour, as in "9:05:07", and an invalid date gives an empty string.
    QCOMPARE(dates::shortDate(QDate(2005, 5, 28)), QStringLiteral("2005-5-28"));
    QCOMPARE(dates::longDate(QDate(2005, 5, 8)), QStringLiteral("2005年5月8日"));
    QCOMPARE(dates::longTime(QTime(9, 5, 7)), QStringLiteral("9:05:07"));
    QCOMPARE(dates::shortDate(QDate()), QString());
    // Puts the system locale back so later tests do not run under the forced English locale.
    QLocale::setDefault(QLocale::system());
}

void TstPlatformUi::chineseForQtsOwnTexts()
{
    // Sets zh_CN as the default locale, installs Qt's Chinese translations and then adds the texts
    // those translations leave out.
    ui::useChineseLocale();
    ui::installChineseTranslations(*qApp);
    ui::installMissingChineseTexts(*qApp);
    QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    // Qt's own long date format now follows the Chinese locale and includes the weekday.
    QCOMPARE(QLocale().toString(QDate(2005, 5, 28), QLocale::LongFormat), QStringLiteral("2005年5月28日星期六"));

    // What a file dialog lists: the columns and a folder's type in Chinese.
    QTemporaryDir dir;
    // QFileSystemModel fills in the background, so QTRY_COMPARE waits until the single folder
    // appears.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("备份")));
    QFileSystemModel model;
    const QModelIndex root = model.setRootPath(dir.path());
    QTRY_COMPARE(model.rowCount(root), 1);
    // Column 2 is the type column; both its header and a folder's type must come out in Chinese.
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("类型"));
    QCOMPARE(model.data(model.index(0, 2, root)).toString(), QStringLiteral("文件夹"));

    // The program's own forms stay as they are.
    QCOMPARE(dates::shortDate(QDate(2005, 5, 28)), QStringLiteral("2005-5-28"));
    QCOMPARE(dates::longDate(QDate(2005, 5, 8)), QStringLiteral("2005年5月8日"));
    QCOMPARE(dates::longTime(QTime(9, 5, 7)), QStringLiteral("9:05:07"));
    QCOMPARE(*dates::parseDate(QStringLiteral("2005-5-28")), QDate(2005, 5, 28));
    // Recordset display text is also locale-independent: a date in the short form, money with no
    // grouping separators and a point before two decimals.
    QCOMPARE(db::Recordset::displayText(QDate(2005, 5, 28), db::FieldType::Date), QStringLiteral("2005-5-28"));
    QCOMPARE(db::Recordset::displayText(12345678.25, db::FieldType::Money), QStringLiteral("12345678.25"));
    QVERIFY(dates::isNumeric(QStringLiteral("1234.5")));
    // Only the default locale is reset here; the translators installed above stay on the
    // application.
    QLocale::setDefault(QLocale::system());
}

void TstPlatformUi::injectedClock()
{
    // The injected clock replaces the source of now(), and today() is taken from it, so both
    // report the fixed moment.
    dates::setClock([] { return QDateTime(QDate(2005, 5, 28), QTime(10, 5, 9)); });
    QCOMPARE(dates::today(), QDate(2005, 5, 28));
    QCOMPARE(dates::longTime(dates::now().time()), QStringLiteral("10:05:09"));
    // resetClock goes back to real time, which the test checks by allowing a gap of under 5
    // seconds.
    dates::resetClock();
    QVERIFY(qAbs(dates::now().secsTo(QDateTime::currentDateTime())) < 5);
}

void TstPlatformUi::isNumeric_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numeric");
    // Accepted forms are a sign, surrounding blanks, a leading point and an exponent. Rejected
    // forms are empty or blank text, a lone point, two points, a unit suffix, thousands grouping,
    // a date and "inf".
    QTest::newRow("int") << "123" << true;
    QTest::newRow("signed decimal") << "-12.50" << true;
    QTest::newRow("blanks") << " 7 " << true;
    QTest::newRow("leading point") << ".5" << true;
    QTest::newRow("exponent") << "1e12" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("point only") << "." << false;
    QTest::newRow("two points") << "1.2.3" << false;
    QTest::newRow("letters") << "12元" << false;
    QTest::newRow("grouping") << "1,000" << false;
    QTest::newRow("date") << "2005-5-28" << false;
    QTest::newRow("inf") << "inf" << false;
}

void TstPlatformUi::isNumeric()
{
    QFETCH(QString, text);
    QFETCH(bool, numeric);
    QCOMPARE(dates::isNumeric(text), numeric);
}

void TstPlatformUi::addMonthsClamps()
{
    // If the day does not exist in the target month, it is clamped to that month's last day: Jan
    // 31 plus one month is Feb 28 in 2005 and Feb 29 in leap year 2004. A day that exists is kept,
    // and December plus one month rolls into the next year.
    QCOMPARE(dates::addMonthsClamped(QDate(2005, 1, 31), 1), QDate(2005, 2, 28));
    QCOMPARE(dates::addMonthsClamped(QDate(2004, 1, 31), 1), QDate(2004, 2, 29));
    QCOMPARE(dates::addMonthsClamped(QDate(2005, 12, 15), 1), QDate(2006, 1, 15));
}

void TstPlatformUi::readFirstLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("first");
    // LF and CRLF both end the first line, and a UTF-8 BOM is dropped. Text with no line end is
    // returned whole, an empty first line and an empty file both give an empty string, and blanks
    // are kept rather than trimmed.
    QTest::newRow("lf") << QByteArray("张三\n第二行\n") << QStringLiteral("张三");
    QTest::newRow("crlf") << QByteArray("张三\r\n第二行") << QStringLiteral("张三");
    QTest::newRow("bom") << QByteArray("\xEF\xBB\xBF" "1\r\n") << QStringLiteral("1");
    QTest::newRow("no line end") << QByteArray("AJ-0007") << QStringLiteral("AJ-0007");
    QTest::newRow("empty first line") << QByteArray("\r\nx") << QString();
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("blanks kept") << QByteArray(" a \n") << QStringLiteral(" a ");
}

void TstPlatformUi::readFirstLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, first);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("s.text"));
    writeBytes(path, bytes);
    // With false, a missing file is read as empty without being created; the missing-file test
    // below shows that true creates it.
    QCOMPARE(textfiles::readFirstLine(path, false), first);
}

void TstPlatformUi::readLinesAndMissingFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("MainForm.txt"));
    // The trailing CRLF adds no extra empty entry, while the empty line in the middle is kept as
    // an empty string and the BOM is dropped.
    writeBytes(path, "\xEF\xBB\xBF甲所\r\n010-1234\r\n\r\n地址\r\n");
    QCOMPARE(textfiles::readLines(path, false),
             QStringList({QStringLiteral("甲所"), QStringLiteral("010-1234"), QString(), QStringLiteral("地址")}));

    const QString missing = dir.filePath(QStringLiteral("missing.text"));
    QCOMPARE(textfiles::readLines(missing, false), QStringList());
    QVERIFY(!textfiles::fileExists(missing)); // read without creation leaves no file
    // With true, the missing file is created empty, which the two checks that follow confirm.
    QCOMPARE(textfiles::readFirstLine(missing, true), QString());
    QVERIFY(textfiles::fileExists(missing));
    QCOMPARE(QFileInfo(missing).size(), 0);
    QVERIFY(!textfiles::fileExists(dir.path())); // a folder is not a file
}

void TstPlatformUi::writeTextIsExactAndReportsFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("strname.text"));
    QVERIFY(textfiles::writeText(path, QStringLiteral("管理员")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QStringLiteral("管理员").toUtf8()); // no BOM, no line end
    f.close();
    // Writing an empty string still succeeds and truncates the file to zero bytes.
    QVERIFY(textfiles::writeText(path, QString()));
    QCOMPARE(QFileInfo(path).size(), 0);
    // A path under folders that do not exist makes writeText return false.
    QVERIFY(!textfiles::writeText(dir.filePath(QStringLiteral("no/such/dir/x.text")), QStringLiteral("x")));
}

void TstPlatformUi::twipsFollowLogicalDpi()
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    // 1440 twips make one inch, so they convert to the logical DPI in pixels; at 96 DPI that is
    // 96.
    QCOMPARE(twipsToPixelsX(1440), qRound(dpi));
    // At 96 DPI one twip is about 0.07 pixel, which rounds to 0.
    QCOMPARE(twipsToPixelsX(1), 0); // what hides a grid column
    QCOMPARE(twipsToPixelsX(0), 0);
    QCOMPARE(qRound(pixelsToTwipsX(qRound(dpi))), 1440);
    const QSize px = QGuiApplication::primaryScreen()->availableGeometry().size();
    // screenSizeTwips gives the available geometry in twips, and it must convert back to the same
    // pixel size on both axes.
    QCOMPARE(twipsToPixelsX(screenSizeTwips().width()), px.width());
    QCOMPARE(twipsToPixelsY(screenSizeTwips().height()), px.height());
    QVERIFY(uiFont(12).families().contains(QStringLiteral("WenQuanYi Micro Hei")));
    QCOMPARE(uiFont(12).pointSize(), 12);
}

void TstPlatformUi::windowRegistryKeepsOneInstance()
{
    int built = 0;
    // The factory counts how many windows it builds and names each one, so the test can see when
    // the registry reuses a window instead of building a new one.
    auto factory = [&] {
        ++built;
        auto *w = new QWidget;
        w->setObjectName(QStringLiteral("FrmTest"));
        return w;
    };
    // The first open builds the window with the factory, shows it and registers it under the name.
    QPointer<QWidget> first = openWindow(QStringLiteral("FrmTest"), factory);
    QVERIFY(first);
    QVERIFY(first->isVisible());
    QCOMPARE(findWindow(QStringLiteral("FrmTest")), first.data());

    // A second open returns the registered window without calling the factory again.
    QCOMPARE(openWindow(QStringLiteral("FrmTest"), factory), first.data());
    QCOMPARE(built, 1);

    first->close(); // deleted later; must not be handed out again meanwhile
    // A closed window is no longer found even though its deletion is still pending.
    QVERIFY(!findWindow(QStringLiteral("FrmTest")));
    QWidget *second = openWindow(QStringLiteral("FrmTest"), factory);
    QCOMPARE(built, 2);
    QVERIFY(second != first.data());
    // Flushing deferred deletes clears the QPointer, showing that closing the window deleted it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);

    // closeAllWindows also removes the second window from the registry.
    closeAllWindows();
    QVERIFY(!findWindow(QStringLiteral("FrmTest")));
}

void TstPlatformUi::windowRegistryFactoryMayDecline()
{
    // A factory that returns null makes openWindow return null and registers nothing under the
    // name.
    QVERIFY(!openWindow(QStringLiteral("FrmNone"), [] { return static_cast<QWidget *>(nullptr); }));
    QVERIFY(!findWindow(QStringLiteral("FrmNone")));
}

LAWYER_TEST_MAIN(TstPlatformUi)
#include "tst_platform_ui.moc"
