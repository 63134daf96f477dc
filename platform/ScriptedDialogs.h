#pragma once
#include "platform/Dialogs.h"
#include <QList>
#include <QStringList>
#include <deque>

namespace ui {

// Test double: answers from queues in order and records every dialog.
// With an empty queue it takes the safe way out and never blocks:
// Ok boxes answer Ok, YesNo No, OkCancel Cancel; input boxes cancel; file dialogs return "".
class ScriptedDialogs : public DialogProvider {
public:
    struct Shown {
        QString kind; // "message", "input", "save", "open"
        QString text; // message text, input prompt
        QString title;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QString preset; // input preset, file dialog preset name
        QString filter; // file dialogs
        QString dir;    // file dialogs
    };

    void pushAnswer(Answer a) { m_answers.push_back(a); }
    void pushInput(std::optional<QString> v) { m_inputs.push_back(std::move(v)); }
    void pushFileName(const QString &name) { m_files.push_back(name); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    // Forgets the record and every queued answer.
    void clear();

    Answer message(const QString &text, const QString &title, Buttons buttons, Icon icon) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &preset) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &presetName,
                         const QString &dir, bool confirmOverwrite) override;
    QString openFileName(const QString &title, const QString &filter, const QString &dir) override;

private:
    QList<Shown> m_shown;
    std::deque<Answer> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    QStringList m_files;
};

// Installs a ScriptedDialogs for its lifetime and puts the previous provider back.
class ScopedDialogs {
public:
    ScopedDialogs() : m_prev(&dialogs()) { setDialogs(&m_scripted); }
    ~ScopedDialogs() { setDialogs(m_prev); }
    ScopedDialogs(const ScopedDialogs &) = delete;
    ScopedDialogs &operator=(const ScopedDialogs &) = delete;

    ScriptedDialogs &get() { return m_scripted; }
    ScriptedDialogs *operator->() { return &m_scripted; }
    ScriptedDialogs &operator*() { return m_scripted; }

private:
    ScriptedDialogs m_scripted;
    DialogProvider *m_prev;
};

} // namespace ui
