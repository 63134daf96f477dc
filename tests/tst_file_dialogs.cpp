// The file dialogs of the print to a PDF file, the backup and the import, as
// the program opens them: what Qt's static calls would open, at a size where
// the file list's columns show whole. Run as the program runs, Qt's own texts
// and forms in Chinese. No dialog is shown: each is built and looked at.
#include "platform/ChineseLocale.h"
#include "platform/Dialogs.h"
#include "platform/InputEvents.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>

namespace {

const QString kPdfFilter = QStringLiteral("PDF文件(*.pdf)|*.pdf");
const QString kMdbFilter = QStringLiteral("数据库文件(*.mdb)");

QTreeView *fileList(const QFileDialog &d)
{
    auto *list = d.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!list)
        qFatal("the file dialog has no file list");
    return list;
}

// The width the list's rows ask of a column (QTreeView keeps it protected).
int contentWidth(const QTreeView *list, int column)
{
    return static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(column);
}

// A folder as the firm keeps its copies: a database and a printout of
// 46.62 KiB each, and a folder, all changed on 13 December 2026 at 07:52.
void fillFolder(const QString &path)
{
    const QDateTime changed(QDate(2026, 12, 13), QTime(7, 52));
    for (const auto &[name, bytes] : {std::pair{"lawyer.mdb", 47740}, std::pair{"打印.pdf", 47740}}) {
        QFile f(QDir(path).filePath(QString::fromUtf8(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(QByteArray(bytes, 'x')) == bytes);
        QVERIFY(f.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    QVERIFY(QDir(path).mkdir(QStringLiteral("备份")));
}

std::unique_ptr<QFileDialog> make(const QString &kind, const QString &dir)
{
    if (kind == "print")
        return ui::makeSaveFileDialog(nullptr, QStringLiteral("没有打印机，打印到PDF文件"), kPdfFilter,
                                      QStringLiteral("打印.pdf"), dir, true);
    if (kind == "backup")
        return ui::makeSaveFileDialog(nullptr, QStringLiteral("保存文件: /srv/firm/lawyer.mdb"), kMdbFilter,
                                      QStringLiteral("lawyer.mdb"), dir, true);
    return ui::makeSaveFileDialog(nullptr, QStringLiteral("数据库文件导入"), kMdbFilter, QStringLiteral("lawyer.mdb"),
                                  dir, false);
}

} // namespace

class TstFileDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void builtAsTheStaticCallsOpenThem_data();
    void builtAsTheStaticCallsOpenThem();
    void openDialogAsTheStaticCallOpensIt();
    void columnsShowWhole_data();
    void columnsShowWhole();
    void widerColumnsAreKept();

private:
    QTemporaryDir m_settings;
};

void TstFileDialogs::initTestCase()
{
    // Qt's file dialog keeps its state in the user's settings: here, in a folder of the test's own.
    QVERIFY(m_settings.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TstFileDialogs::builtAsTheStaticCallsOpenThem_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::newRow("print to file") << "print" << "没有打印机，打印到PDF文件" << QStringList{"PDF文件(*.pdf)"} << "打印.pdf"
                                   << true;
    QTest::newRow("backup") << "backup" << "保存文件: /srv/firm/lawyer.mdb" << QStringList{"数据库文件(*.mdb)"}
                            << "lawyer.mdb" << true;
    QTest::newRow("import") << "import" << "数据库文件导入" << QStringList{"数据库文件(*.mdb)"} << "lawyer.mdb" << false;
}

// Title, folder, proposed name, filter and the overwrite question as before;
// Qt's own dialog where the static call opened it.
void TstFileDialogs::builtAsTheStaticCallsOpenThem()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QStringList, filters);
    QFETCH(QString, file);
    QFETCH(bool, confirmOverwrite);
    QTemporaryDir dir;
    const auto d = make(kind, dir.path());
    QVERIFY(!d->isVisible());
    QCOMPARE(d->windowTitle(), title);
    QCOMPARE(d->nameFilters(), filters);
    QCOMPARE(QDir(d->directory().absolutePath()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QCOMPARE(d->selectedFiles().value(0), QDir(d->directory().absolutePath()).filePath(file));
    QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(d->fileMode(), QFileDialog::AnyFile);
    QCOMPARE(d->testOption(QFileDialog::DontConfirmOverwrite), !confirmOverwrite);
    QVERIFY(!d->testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(d->supportedSchemes(), QStringList{"file"});
}

void TstFileDialogs::openDialogAsTheStaticCallOpensIt()
{
    QTemporaryDir dir;
    const auto d = ui::makeOpenFileDialog(nullptr, QStringLiteral("打开"), kMdbFilter, dir.path());
    QCOMPARE(d->windowTitle(), QStringLiteral("打开"));
    QCOMPARE(d->nameFilters(), QStringList{"数据库文件(*.mdb)"});
    QCOMPARE(QDir(d->directory().absolutePath()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QCOMPARE(d->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(d->fileMode(), QFileDialog::ExistingFile);
}

void TstFileDialogs::columnsShowWhole_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("print to file") << "print";
    QTest::newRow("backup") << "backup";
    QTest::newRow("import") << "import";
}

// Opened, the sizes and dates are whole before the folder is read ("46.62 KiB",
// "2026/12/13 07:52"); read, every column is as wide as its rows and header
// ask, and the columns lie side by side within the list, beside the sidebar.
void TstFileDialogs::columnsShowWhole()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    fillFolder(dir.path());
    const auto d = make(kind, dir.path());
    QTreeView *list = fileList(*d);
    QCOMPARE(d->viewMode(), QFileDialog::Detail);
    QHeaderView *h = list->header();
    const int sizeOpened = h->sectionSize(1);
    const int dateOpened = h->sectionSize(3);

    auto *model = qobject_cast<QFileSystemModel *>(list->model());
    QVERIFY(model);
    QTRY_VERIFY(model->rowCount(list->rootIndex()) >= 2);
    QTRY_VERIFY(contentWidth(list, 3) > 0);
    const QString listed = kind == "print" ? QStringLiteral("打印.pdf") : QStringLiteral("lawyer.mdb");
    const QModelIndex file = model->index(QDir(dir.path()).filePath(listed));
    QCOMPARE(model->data(file.siblingAtColumn(1)).toString(), QStringLiteral("46.62 KiB"));
    QCOMPARE(model->data(file.siblingAtColumn(3)).toString(), QStringLiteral("2026/12/13 07:52"));
    QVERIFY2(sizeOpened >= contentWidth(list, 1), qPrintable(QString::number(sizeOpened)));
    QVERIFY2(dateOpened >= contentWidth(list, 3), qPrintable(QString::number(dateOpened)));

    int sections = 0;
    for (int c = 0; c < h->count(); ++c) {
        QVERIFY(!h->isSectionHidden(c));
        sections += h->sectionSize(c);
        if (c == 0)
            continue; // names are as long as the user made them
        const QString column = model->headerData(c, Qt::Horizontal).toString();
        QVERIFY2(h->sectionSize(c) >= contentWidth(list, c), qPrintable(column));
        QVERIFY2(h->sectionSize(c) >= h->sectionSizeHint(c), qPrintable(column));
    }
    d->layout()->activate();
    const int room = list->width() - 2 * list->frameWidth()
                     - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    QVERIFY2(sections <= room, qPrintable(QStringLiteral("%1 > %2").arg(sections).arg(room)));
    QVERIFY(!d->isVisible());
}

// A column the user widened stays as wide the next time.
void TstFileDialogs::widerColumnsAreKept()
{
    QTemporaryDir dir;
    {
        const auto d = make(QStringLiteral("backup"), dir.path());
        fileList(*d)->header()->resizeSection(3, 400);
    } // Qt keeps the list's header in its settings
    const auto d = make(QStringLiteral("backup"), dir.path());
    QCOMPARE(fileList(*d)->header()->sectionSize(3), 400);
}

int main(int argc, char **argv)
{
    // As the program's main: Qt's own forms and texts in Chinese.
    ui::useChineseLocale();
    QApplication app(argc, argv);
    ui::installInputFilters();
    ui::installChineseTranslations(app);
    ui::installMissingChineseTexts(app);
    TstFileDialogs t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_file_dialogs.moc"
