#include "platform/Dialogs.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

namespace ui {

namespace {

QString &titleStore()
{
    static QString title = QStringLiteral("Tamrivo");
    return title;
}

class QtDialogs : public DialogProvider {
public:
    Answer message(const QString &text, const QString &title, Buttons buttons, Icon icon) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setObjectName(QStringLiteral("MsgBox"));
        box.setWindowTitle(title);
        box.setText(text);
        box.setTextFormat(Qt::PlainText);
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
        QString start = dir;
        if (!presetName.isEmpty())
            start = dir.isEmpty() ? presetName : QDir(dir).filePath(presetName);
        QFileDialog::Options opts;
        if (!confirmOverwrite)
            opts |= QFileDialog::DontConfirmOverwrite;
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, start,
                                            toQtFilter(filter), nullptr, opts);
    }

    QString openFileName(const QString &title, const QString &filter, const QString &dir) override
    {
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, dir, toQtFilter(filter));
    }
};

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
