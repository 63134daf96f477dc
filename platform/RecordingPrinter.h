#pragma once
#include "platform/LinePrinter.h"
#include <deque>

namespace print {

// What one job sent to a RecordingPrinter; an empty line is an empty TabLine.
struct RecordedJob {
    bool begun = false;
    bool ended = false;
    bool aborted = false;
    QList<TabLine> lines;
};

// Test double: keeps the lines of a job instead of printing them.
class RecordingPrinter : public LinePrinter {
public:
    explicit RecordingPrinter(RecordedJob *job, bool failBegin = false) : m_job(job), m_failBegin(failBegin) {}

    bool begin() override
    {
        if (m_failBegin) {
            setError(QStringLiteral("打印机无法启动。"));
            return false;
        }
        m_job->begun = true;
        return true;
    }
    void printLine(const TabLine &items) override
    {
        if (m_job->begun && !m_job->ended && !m_job->aborted)
            m_job->lines.append(items);
    }
    void newLine() override { printLine(TabLine{}); }
    bool end() override
    {
        if (!m_job->begun || m_job->aborted)
            return false;
        m_job->ended = true;
        return true;
    }
    void abort() override
    {
        if (m_job->begun && !m_job->ended)
            m_job->aborted = true;
    }

private:
    RecordedJob *m_job;
    bool m_failBegin;
};

// Replaces the default printer for its lifetime: every choice hands out a
// recording printer (or none at all).
class RecordingPrinterHook {
public:
    RecordingPrinterHook()
        : m_scope([this](QWidget *) -> std::unique_ptr<LinePrinter> {
              ++choices;
              if (cancelChoice)
                  return nullptr;
              jobs.emplace_back();
              return std::make_unique<RecordingPrinter>(&jobs.back(), failBegin);
          })
    {
    }

    int choices = 0;          // how often a printer was asked for
    bool cancelChoice = false; // hand out no printer
    bool failBegin = false;    // printers that cannot start
    std::deque<RecordedJob> jobs;

private:
    ScopedPrinterChooser m_scope;
};

} // namespace print
