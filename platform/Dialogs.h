#pragma once
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QCoreApplication;
class QFileDialog;
class QWidget;

namespace ui {

enum class Buttons { Ok, YesNo, OkCancel };
enum class Icon { None, Question, Information, Warning, Critical };
enum class Answer { Ok, Yes, No, Cancel };

// The title every message box without a title of its own shows.
QString appTitle();
void setAppTitle(const QString &title);

// Every message box, input box and file dialog of the program goes through
// this interface, so tests can script the answers instead of blocking.
class DialogProvider {
public:
    virtual ~DialogProvider();
    // YesNo boxes have No as their default button.
    virtual Answer message(const QString &text, const QString &title, Buttons buttons, Icon icon) = 0;
    // nullopt = the user cancelled.
    virtual std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                            const QString &preset) = 0;
    // "" = the user cancelled. Filters may be written "desc(*.x)|*.x" or in Qt's own form.
    virtual QString saveFileName(const QString &title, const QString &filter, const QString &presetName,
                                 const QString &dir, bool confirmOverwrite) = 0;
    virtual QString openFileName(const QString &title, const QString &filter, const QString &dir) = 0;
};

DialogProvider &dialogs();
// nullptr restores the on-screen provider. The provider is not owned.
void setDialogs(DialogProvider *provider);

// An empty title becomes appTitle().
Answer msgBox(const QString &text, Buttons buttons = Buttons::Ok, const QString &title = QString(),
              Icon icon = Icon::None);
std::optional<QString> inputBox(const QString &prompt, const QString &title = QString(),
                                const QString &preset = QString());

// "desc(*.x)|*.x|desc2|*.y" -> "desc(*.x);;desc2 (*.y)"; a filter without '|' passes unchanged.
QString toQtFilter(const QString &filter);

// The file dialogs of the on-screen provider, built and not yet shown (the
// provider runs them with exec()): title, start folder, proposed name, filter
// (in either form toQtFilter takes), mode and options as Qt's static
// getSaveFileName and getOpenFileName would open them, native where those
// would be. Qt's own dialog opens at a size where its file list's columns
// (size, type, date) show whole, and widens them when the folder it lists
// needs more. An empty dir starts where Qt's static calls start.
std::unique_ptr<QFileDialog> makeSaveFileDialog(QWidget *parent, const QString &title, const QString &filter,
                                                const QString &presetName, const QString &dir, bool confirmOverwrite);
std::unique_ptr<QFileDialog> makeOpenFileDialog(QWidget *parent, const QString &title, const QString &filter,
                                                const QString &dir);

// Loads Qt's own Chinese texts (standard buttons of message boxes and file dialogs).
bool installChineseTranslations(QCoreApplication &app);

// Ends the program. The default handler closes every window and leaves the
// event loop; tests replace it to observe the call. An empty handler restores the default.
void endProgram();
void setEndProgramHandler(std::function<void()> handler);

// Runs f so that no exception leaves an event handler. A caught exception goes
// to onError, or, without one, is shown in a message box with its text.
// Returns false when f threw.
bool runGuarded(const std::function<void()> &f,
                const std::function<void(const std::exception &)> &onError = {});

} // namespace ui
