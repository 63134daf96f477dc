/*
 * Test dialog provider: each call first appends a Shown record of its kind and arguments, then
 * takes the answer from the queue for that kind. Message boxes draw on m_answers, input boxes on
 * m_inputs, and save and open dialogs both draw on the single m_files list. texts() and lastText()
 * read the record back, and clear() empties the record and all three queues together.
 */
#include "platform/ScriptedDialogs.h"

namespace ui {

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    // File dialogs record an empty text, so they still add an empty entry here and keep positions
    // aligned with shown().
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

void ScriptedDialogs::clear()
{
    m_shown.clear();
    m_answers.clear();
    m_inputs.clear();
    m_files.clear();
}

Answer ScriptedDialogs::message(const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    // Recorded before the queue is checked, so a test sees the dialog even when no answer was
    // queued.
    m_shown.append({QStringLiteral("message"), text, title, buttons, icon, {}, {}, {}});
    if (!m_answers.empty()) {
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // With the queue empty the answer follows the buttons: YesNo gives No, OkCancel gives Cancel,
    // and Ok falls through to Ok.
    switch (buttons) {
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel: return Answer::Cancel;
    case Buttons::Ok: break;
    }
    return Answer::Ok;
}

std::optional<QString> ScriptedDialogs::inputBox(const QString &prompt, const QString &title, const QString &preset)
{
    m_shown.append({QStringLiteral("input"), prompt, title, Buttons::OkCancel, Icon::None, preset, {}, {}});
    if (m_inputs.empty())
        return std::nullopt;
    // A scripted cancel is an empty optional; an answer is taken out as its text.
    const bool answered = m_inputs.front().has_value();
    const QString text = answered ? *m_inputs.front() : QString();
    m_inputs.pop_front();
    if (!answered)
        return std::nullopt;
    return text;
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &filter, const QString &presetName,
                                      const QString &dir, bool)
{
    m_shown.append({QStringLiteral("save"), QString(), title, Buttons::OkCancel, Icon::None, presetName, filter, dir});
    // Save and open share m_files, so a queued name goes to whichever file dialog comes first; the
    // overwrite flag is not looked at.
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &filter, const QString &dir)
{
    m_shown.append({QStringLiteral("open"), QString(), title, Buttons::OkCancel, Icon::None, {}, filter, dir});
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

} // namespace ui
