/*
 * Prints text lines onto A4 pages through a QPainter on a QPrinter, and picks the printer for a
 * job. layoutTabLine turns a tab line into physical lines. QtLinePrinter::begin sets the page,
 * margins and font metrics; printLine draws each physical line and starts a new page when one is
 * full; end finishes the job, or drops it and deletes any half-written file. choosePrinter asks a
 * replaceable chooser; the default one uses the probe and falls back to a PDF file the user names.
 * Only the first error is kept, and every later call sees it.
 */
#include "platform/LinePrinter.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace print {

QList<PlacedText> layoutTabLine(const TabLine &items, double columnWidth,
                                const std::function<double(const QString &)> &advance)
{
    QList<PlacedText> placed;
    int line = 0;
    double position = 0; // where the next text would start on the current line
    // Text ending exactly at a stop, give or take rounding, stays on the same line.
    const double tolerance = columnWidth * 1e-6;
    for (const TabItem &item : items) {
        // Columns below 1 count as column 1.
        const double stop = std::max(0, item.column - 1) * columnWidth;
        if (position > stop + tolerance)
            ++line;
        placed.append(PlacedText{line, stop, item.text});
        // An empty item calls no advance and only moves the position to its stop.
        position = stop + (item.text.isEmpty() ? 0.0 : advance(item.text));
    }
    return placed;
}

namespace {

constexpr int kFontPoints = 9;
constexpr double kMarginMm = 15.0;

class QtLinePrinter : public LinePrinter {
public:
    explicit QtLinePrinter(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}
    ~QtLinePrinter() override
    {
        if (m_painter.isActive())
            abort();
    }

    bool begin() override
    {
        // A second begin while active does nothing; after an error, begin refuses.
        if (m_painter.isActive())
            return true;
        if (failed())
            return false;
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        // An empty output file name means a paper printer, so the message names either the printer
        // or the file.
        if (!m_printer->isValid() || !m_painter.begin(m_printer.get())) {
            setError(m_printer->outputFileName().isEmpty()
                         ? QStringLiteral("打印机无法启动。")
                         : QStringLiteral("无法写入文件：%1").arg(m_printer->outputFileName()));
            return false;
        }
        m_painter.setFont(ui::uiFont(kFontPoints));
        const QFontMetricsF metrics(m_painter.font(), m_printer.get());
        // A column is as wide as "0", as TabItem's columns require.
        m_column = metrics.horizontalAdvance(QLatin1Char('0'));
        m_lineHeight = metrics.lineSpacing();
        m_ascent = metrics.ascent();
        // Painter coordinates start at the printable area's top-left corner; the clip keeps text
        // inside the margins.
        m_page = QRectF(QPointF(0, 0), m_printer->pageLayout().paintRectPixels(m_printer->resolution()).size());
        m_painter.setClipRect(m_page);
        m_y = 0;
        return true;
    }

    void printLine(const TabLine &items) override
    {
        if (!m_painter.isActive() || failed())
            return;
        const QFontMetricsF metrics(m_painter.font(), m_printer.get());
        const QList<PlacedText> placed =
            layoutTabLine(items, m_column, [&](const QString &t) { return metrics.horizontalAdvance(t); });
        // An empty tab line still takes one line, which is how newLine leaves a blank line.
        const int lines = placed.isEmpty() ? 1 : placed.last().line + 1;
        for (int line = 0; line < lines; ++line) {
            // When a new page fails, the error is kept and the rest of the tab line is not drawn.
            if (!roomForLine())
                return;
            for (const PlacedText &p : placed) {
                if (p.line == line && !p.text.isEmpty())
                    m_painter.drawText(QPointF(p.x, m_y + m_ascent), p.text);
            }
            m_y += m_lineHeight;
        }
    }

    void newLine() override { printLine(TabLine{}); }

    // Called without begin, end records an error unless an earlier one is already kept.
    bool end() override
    {
        if (!m_painter.isActive()) {
            if (!failed())
                setError(QStringLiteral("打印作业没有开始。"));
            return false;
        }
        if (failed()) {
            abort();
            return false;
        }
        if (!m_painter.end()) {
            setError(QStringLiteral("打印作业无法完成。"));
            removeOutputFile();
            return false;
        }
        return true;
    }

    void abort() override
    {
        if (!m_painter.isActive())
            return;
        // The printer is aborted before the painter ends, so that ending the painter does not send
        // the job.
        m_printer->abort();
        m_painter.end();
        removeOutputFile();
    }

private:
    // Starts a new page when the next line does not fit on this one.
    bool roomForLine()
    {
        // Requiring m_y > 0 lets a line taller than the page still print on an empty page instead
        // of starting page after page.
        if (m_y > 0 && m_y + m_lineHeight > m_page.height()) {
            if (!m_printer->newPage()) {
                setError(QStringLiteral("打印机无法换页。"));
                return false;
            }
            m_y = 0;
        }
        return true;
    }

    // A dropped job into a file leaves no file behind.
    void removeOutputFile()
    {
        if (!m_printer->outputFileName().isEmpty())
            QFile::remove(m_printer->outputFileName());
    }

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    double m_column = 0;
    double m_lineHeight = 0;
    double m_ascent = 0;
    double m_y = 0;
    QRectF m_page;
};

PrinterProbe &currentProbe()
{
    // An empty probe makes machineHasPrinter ask Qt for the printer names.
    static PrinterProbe probe;
    return probe;
}

bool machineHasPrinter()
{
    const PrinterProbe &probe = currentProbe();
    return probe ? probe() : !QPrinterInfo::availablePrinterNames().isEmpty();
}

// The system's default printer (Qt takes the first one when none is the
// default). A machine without any printer prints into a PDF file instead, so
// that a printout is never lost for want of a printer.
std::unique_ptr<LinePrinter> defaultPrinter(QWidget *)
{
    // A QPrinter without an output file name prints to the system's printer.
    if (machineHasPrinter())
        return std::make_unique<QtLinePrinter>(std::make_unique<QPrinter>(QPrinter::HighResolution));
    const QString path = ui::dialogs().saveFileName(
        QStringLiteral("没有打印机，打印到PDF文件"), QStringLiteral("PDF文件(*.pdf)|*.pdf"), QStringLiteral("打印.pdf"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), true);
    // A cancelled dialog gives no printer; the caller then prints nothing.
    if (path.isEmpty())
        return nullptr;
    return makePdfPrinter(path);
}

PrinterChooser &currentChooser()
{
    static PrinterChooser chooser;
    return chooser;
}

} // namespace

std::unique_ptr<LinePrinter> makePdfPrinter(const QString &path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    return std::make_unique<QtLinePrinter>(std::move(printer));
}

std::unique_ptr<LinePrinter> choosePrinter(QWidget *parent)
{
    const PrinterChooser &chooser = currentChooser();
    return chooser ? chooser(parent) : defaultPrinter(parent);
}

PrinterChooser setPrinterChooser(PrinterChooser chooser)
{
    // The moved-from hook is assigned anew on the next line, so no hook is lost.
    PrinterChooser previous = std::move(currentChooser());
    currentChooser() = std::move(chooser);
    return previous;
}

PrinterProbe setPrinterProbe(PrinterProbe probe)
{
    PrinterProbe previous = std::move(currentProbe());
    currentProbe() = std::move(probe);
    return previous;
}

} // namespace print
