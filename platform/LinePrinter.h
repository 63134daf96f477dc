#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace print {

// One piece of text on a printed line, starting at a character column counted
// from 1 at the left margin. A character column is as wide as "0" in the
// printer's font.
struct TabItem {
    int column = 1;
    QString text;
};
using TabLine = QList<TabItem>;
inline bool operator==(const TabItem &a, const TabItem &b) { return a.column == b.column && a.text == b.text; }

// Where an item of a tab line lands: `line` counts the physical lines from the
// first one of the tab line (0), `x` is in the caller's width unit.
struct PlacedText {
    int line = 0;
    double x = 0;
    QString text;
};

// Lays out a tab line: each item starts at its stop; an item whose stop the
// text before it has already passed starts at that stop on the next line, and
// the items after it follow from there.
QList<PlacedText> layoutTabLine(const TabLine &items, double columnWidth,
                                const std::function<double(const QString &)> &advance);

// A job of text lines printed top to bottom on A4 in a 9 pt font that holds
// Chinese glyphs; a full page continues on a new one (nothing is repeated).
// A failure is sticky: later lines are ignored, end() reports it and drops
// the job, so a job never reaches the printer half done.
class LinePrinter {
public:
    virtual ~LinePrinter() = default;

    // False (with errorText()) when the printer cannot start; nothing was sent.
    virtual bool begin() = 0;
    // Prints the items at their stops and ends the line.
    virtual void printLine(const TabLine &items) = 0;
    void printLine(const QString &text) { printLine(TabLine{TabItem{1, text}}); }
    // An empty line.
    virtual void newLine() = 0;
    // Sends the job. False (with errorText()) when anything failed; the job is dropped.
    virtual bool end() = 0;
    // Drops a begun job without sending it.
    virtual void abort() = 0;

    QString errorText() const { return m_error; }

protected:
    void setError(const QString &text) { if (m_error.isEmpty()) m_error = text; }
    bool failed() const { return !m_error.isEmpty(); }

private:
    QString m_error;
};

// A printer of this process on paper or into a PDF file.
std::unique_ptr<LinePrinter> makePdfPrinter(const QString &path);

// The printer for one job: the system's default printer (or its first one);
// on a machine without any printer, a PDF file the user names in the file
// dialog. None when the user cancels that dialog: the caller then prints
// nothing and says nothing. Tests may replace the chooser.
using PrinterChooser = std::function<std::unique_ptr<LinePrinter>(QWidget *parent)>;
std::unique_ptr<LinePrinter> choosePrinter(QWidget *parent);
// Replaces the chooser and returns the previous one; an empty chooser brings
// back the default one.
PrinterChooser setPrinterChooser(PrinterChooser chooser);

// Whether the machine has a printer; tests replace it to stand for a machine
// without one. An empty probe asks the system.
using PrinterProbe = std::function<bool()>;
PrinterProbe setPrinterProbe(PrinterProbe probe);

// Installs a hook (a chooser, a probe) for the lifetime of the object and puts
// the previous one back.
template <class Hook, Hook (*Set)(Hook)>
class ScopedHook {
public:
    explicit ScopedHook(Hook hook) : m_previous(Set(std::move(hook))) {}
    ~ScopedHook() { Set(std::move(m_previous)); }
    ScopedHook(const ScopedHook &) = delete;
    ScopedHook &operator=(const ScopedHook &) = delete;

private:
    Hook m_previous;
};
using ScopedPrinterChooser = ScopedHook<PrinterChooser, setPrinterChooser>;
using ScopedPrinterProbe = ScopedHook<PrinterProbe, setPrinterProbe>;

} // namespace print
