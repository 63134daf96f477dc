#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTextBoundaryFinder>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

namespace ui {

namespace {

QString &titleStore()
{
    static QString title = QStringLiteral("Tamrivo");
    return title;
}

// Room kept for a window manager's title bar and frame around a box.
constexpr int kFrameAllowance = 60;

// The beginning and the end of text with "……" on a line of its own in place
// of the middle, keeping about `keep` characters in all; a cut falls at the
// end of a line where one is near.
QString shortenInMiddle(const QString &text, qsizetype keep)
{
    qsizetype headEnd = (keep + 1) / 2, tailStart = text.size() - keep / 2;
    const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), headEnd - 1);
    if (lineEnd > headEnd / 2)
        headEnd = lineEnd;
    const qsizetype lineStart = text.indexOf(QLatin1Char('\n'), tailStart);
    if (lineStart >= 0 && lineStart + 1 < text.size() && lineStart - tailStart < (text.size() - tailStart) / 2)
        tailStart = lineStart + 1;
    auto whole = [&](qsizetype i) { // never split a surrogate pair
        return i > 0 && i < text.size() && text.at(i).isLowSurrogate() ? i - 1 : i;
    };
    return text.left(whole(headEnd)) + QStringLiteral("\n……\n") + text.mid(whole(tailStart));
}

// Breaks every word of text wider than maxWidth (a path, a long number, a run
// of letters without a blank) into pieces that fit; the box would otherwise
// grow past the screen's side for it.
QString breakLongWords(const QString &text, const QFontMetrics &fm, int maxWidth)
{
    QString out;
    QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = lines.toNextBoundary();
        if (end <= start)
            end = text.size();
        const QString word = text.mid(start, end - start);
        if (fm.horizontalAdvance(word) <= maxWidth) {
            out += word;
        } else {
            QString piece;
            for (qsizetype i = 0; i < word.size();) {
                const qsizetype len = word.at(i).isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
                const QString c = word.mid(i, len);
                if (!piece.isEmpty() && fm.horizontalAdvance(piece + c) > maxWidth) {
                    out += piece + QLatin1Char('\n');
                    piece.clear();
                }
                piece += c;
                i += len;
            }
            out += piece;
        }
        start = end;
    }
    return out;
}

// A message box that stays within the screen: a word wider than the box can
// be is broken, and a text that would make the box taller than the screen is
// shortened in the middle (its beginning and its end, which usually holds the
// question, stay), so the buttons can always be reached.
class ScreenMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *e) override
    {
        QMessageBox::showEvent(e); // sizes the box to its text and places it
        if (!e->spontaneous())
            fitOnScreen();
    }

private:
    void fitOnScreen()
    {
        const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
        if (!s)
            return;
        const QRect avail = s->availableGeometry();
        const int room = avail.height() - kFrameAllowance;
        // Where Qt placed the box; one larger than the screen is centred on it.
        const QPoint center = avail.contains(frameGeometry()) ? frameGeometry().center() : avail.center();
        if (const QLabel *label = findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            const QString broken = breakLongWords(text(), label->fontMetrics(), std::max(200, avail.width() / 3));
            if (broken != text())
                setText(broken);
        }
        const QString full = text();
        qsizetype keep = full.size();
        while (height() > room && keep > 0) {
            keep = std::min<qsizetype>(keep - 1, qsizetype(double(keep) * room / height() * 0.9));
            setText(shortenInMiddle(full, std::max<qsizetype>(keep, 0)));
        }
        // Around the same centre as placed for its former size, inside the screen.
        QRect g = frameGeometry();
        g.moveCenter(center);
        const int x = std::clamp(g.left(), avail.left(), std::max(avail.left(), avail.right() + 1 - g.width()));
        const int y = std::clamp(g.top(), avail.top(), std::max(avail.top(), avail.bottom() + 1 - g.height()));
        const QPoint shift(x - frameGeometry().left(), y - frameGeometry().top());
        if (!shift.isNull())
            move(pos() + shift);
    }
};

class QtDialogs : public DialogProvider {
public:
    Answer message(const QString &text, const QString &title, Buttons buttons, Icon icon) override
    {
        ScreenMessageBox box(QApplication::activeWindow());
        box.setObjectName(QStringLiteral("MsgBox"));
        box.setWindowTitle(title);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
        }
        switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::No);
            box.setEscapeButton(QMessageBox::No);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        }
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: return buttons == Buttons::YesNo ? Answer::No
                       : buttons == Buttons::OkCancel ? Answer::Cancel : Answer::Ok;
        }
    }

    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &preset) override
    {
        QInputDialog dlg(QApplication::activeWindow());
        dlg.setObjectName(QStringLiteral("InputBox"));
        dlg.setWindowTitle(title);
        dlg.setLabelText(prompt);
        dlg.setTextValue(preset);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.textValue();
    }

    QString saveFileName(const QString &title, const QString &filter, const QString &presetName,
                         const QString &dir, bool confirmOverwrite) override
    {
        return chosenFile(
            *makeSaveFileDialog(QApplication::activeWindow(), title, filter, presetName, dir, confirmOverwrite));
    }

    QString openFileName(const QString &title, const QString &filter, const QString &dir) override
    {
        return chosenFile(*makeOpenFileDialog(QApplication::activeWindow(), title, filter, dir));
    }

private:
    // What Qt's static calls return: the local file chosen, "" when cancelled.
    static QString chosenFile(QFileDialog &d)
    {
        if (d.exec() != QDialog::Accepted)
            return QString();
        const QUrl url = d.selectedUrls().value(0);
        return url.isLocalFile() || url.isEmpty() ? url.toLocalFile() : url.toString();
    }
};

// ---------------------------------------------------------------- file dialogs

// The columns of Qt's file list: name, size, type, date modified.
enum FileColumn { kName = 0, kSize = 1, kType = 2, kDate = 3 };

QTreeView *fileList(const QFileDialog &d)
{
    return d.findChild<QTreeView *>(QStringLiteral("treeView"));
}

// The room a cell's text takes beyond its own width: the view's margins on
// both sides, and a blank to spare.
int cellPadding(const QTreeView *list)
{
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return 2 * margin + list->fontMetrics().horizontalAdvance(QLatin1Char(' '));
}

// The widest text a column of sizes or dates shows in this locale, as the
// file list writes it; Qt sizes these columns for an English "128.88 GB" and
// "10/29/81 02:02PM", which cut "46.62 KiB" and "2026/12/13 07:52".
int widestSample(const QTreeView *list, int column)
{
    const QLocale locale = QLocale::system();
    QStringList samples;
    if (column == kSize) {
        for (qint64 unit = 1; unit <= (qint64(1) << 40); unit <<= 10)
            samples << locale.formattedDataSize(qint64(1023.99 * double(unit)));
    } else {
        for (const QTime t : {QTime(8, 58, 58), QTime(20, 58, 58)})
            samples << locale.toString(QDateTime(QDate(2088, 12, 28), t), QLocale::ShortFormat);
    }
    const QFontMetrics fm = list->fontMetrics();
    int widest = 0;
    for (const QString &s : samples)
        widest = std::max(widest, fm.horizontalAdvance(s));
    return widest + cellPadding(list);
}

// Widens the dialog so that the list's sections fit beside its sidebar, up
// to the screen's width.
void fitDialogToList(QFileDialog &d, const QTreeView *list)
{
    const QHeaderView *h = list->header();
    const int sections = h->length();
    // The room the list has: its width less its frame and a vertical scroll bar.
    if (QLayout *l = d.layout())
        l->activate();
    const int room = list->width() - 2 * list->frameWidth()
                     - list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    if (sections <= room)
        return;
    int width = d.width() + sections - room;
    if (const QScreen *s = d.screen() ? d.screen() : QGuiApplication::primaryScreen())
        width = std::min(width, s->availableGeometry().width() - kFrameAllowance);
    if (width > d.width())
        d.resize(width, d.height());
}

// Each column of sizes, types and dates at least as wide as its header and
// as needed: what is wider than wanted stays as the user left it.
void widenColumns(QTreeView *list, const std::function<int(int column)> &needed)
{
    QHeaderView *h = list->header();
    for (int c : {kSize, kType, kDate}) {
        if (c >= h->count() || h->isSectionHidden(c))
            continue;
        const int want = std::max(h->sectionSizeHint(c), needed(c));
        if (h->sectionSize(c) < want)
            h->resizeSection(c, want);
    }
}

void fitFileList(QFileDialog &d)
{
    QTreeView *list = fileList(d);
    if (!list)
        return; // a native dialog: the desktop sizes it
    widenColumns(list, [list](int c) { return c == kType ? 0 : widestSample(list, c); });
    fitDialogToList(d, list);
    // The types (and any size or date wider than the samples) are known once
    // the folder is read: the columns then take what the rows show.
    if (auto *model = d.findChild<QFileSystemModel *>()) {
        // The dialog is the connection's context: the list lives as long.
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &d, [&d, list] {
            const auto *view = static_cast<const QAbstractItemView *>(list);
            widenColumns(list, [view](int c) { return view->sizeHintForColumn(c); });
            fitDialogToList(d, list);
        });
    }
}

} // namespace

std::unique_ptr<QFileDialog> makeSaveFileDialog(QWidget *parent, const QString &title, const QString &filter,
                                                const QString &presetName, const QString &dir, bool confirmOverwrite)
{
    QString start = dir;
    if (!presetName.isEmpty())
        start = dir.isEmpty() ? presetName : QDir(dir).filePath(presetName);
    auto d = std::make_unique<QFileDialog>(parent, title, start, toQtFilter(filter));
    d->setObjectName(QStringLiteral("FileDialog"));
    d->setFileMode(QFileDialog::AnyFile);
    d->setAcceptMode(QFileDialog::AcceptSave);
    d->setSupportedSchemes({QStringLiteral("file")});
    if (!confirmOverwrite)
        d->setOption(QFileDialog::DontConfirmOverwrite);
    fitFileList(*d);
    return d;
}

std::unique_ptr<QFileDialog> makeOpenFileDialog(QWidget *parent, const QString &title, const QString &filter,
                                                const QString &dir)
{
    auto d = std::make_unique<QFileDialog>(parent, title, dir, toQtFilter(filter));
    d->setObjectName(QStringLiteral("FileDialog"));
    d->setFileMode(QFileDialog::ExistingFile);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setSupportedSchemes({QStringLiteral("file")});
    fitFileList(*d);
    return d;
}

namespace {

QtDialogs &qtDialogs()
{
    static QtDialogs d;
    return d;
}

DialogProvider *g_provider = nullptr;

std::function<void()> &endHandler()
{
    static std::function<void()> h;
    return h;
}

} // namespace

DialogProvider::~DialogProvider() = default;

QString appTitle() { return titleStore(); }
void setAppTitle(const QString &title) { titleStore() = title; }

DialogProvider &dialogs() { return g_provider ? *g_provider : qtDialogs(); }
void setDialogs(DialogProvider *provider) { g_provider = provider; }

Answer msgBox(const QString &text, Buttons buttons, const QString &title, Icon icon)
{
    ArrowWhileAsking arrow;
    return dialogs().message(text, title.isEmpty() ? appTitle() : title, buttons, icon);
}

std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &preset)
{
    ArrowWhileAsking arrow;
    return dialogs().inputBox(prompt, title.isEmpty() ? appTitle() : title, preset);
}

QString toQtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i < parts.size(); i += 2) {
        const QString desc = parts.at(i).trimmed();
        const QString pattern = i + 1 < parts.size() ? parts.at(i + 1).trimmed() : QString();
        if (desc.isEmpty() && pattern.isEmpty())
            continue;
        const QString qtPattern = QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses; add them when the description lacks them.
        if (pattern.isEmpty() || desc.contains(QLatin1Char('(') + qtPattern + QLatin1Char(')')))
            out << desc;
        else
            out << desc + QStringLiteral(" (") + qtPattern + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

bool installChineseTranslations(QCoreApplication &app)
{
    auto *tr = new QTranslator(&app);
    if (!tr->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete tr;
        return false;
    }
    return QCoreApplication::installTranslator(tr);
}

void endProgram()
{
    if (endHandler()) {
        endHandler()();
        return;
    }
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
    // Before the event loop runs exit() has nothing to leave; quit once it starts.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void setEndProgramHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

bool runGuarded(const std::function<void()> &f, const std::function<void(const std::exception &)> &onError)
{
    try {
        f();
        return true;
    } catch (const std::exception &e) {
        try {
            if (onError)
                onError(e);
            else
                msgBox(QString::fromUtf8(e.what()), Buttons::Ok, QString(), Icon::Critical);
        } catch (...) {
            // The report itself failed; the handler still must not throw.
        }
    } catch (...) {
        try {
            msgBox(QStringLiteral("未知错误"), Buttons::Ok, QString(), Icon::Critical);
        } catch (...) {
        }
    }
    return false;
}

} // namespace ui
