/*
 * Converts between twips and pixels with the primary screen's logical DPI, and gives the screen's
 * available size in twips and the font for the user interface.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace ui {

namespace {

constexpr double TwipsPerInch = 1440.0;

double dpiX()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a screen, or with a DPI that is not positive, 96 is used.
    return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

} // namespace

// At 96 DPI, 1440 twips give 96 pixels and 420 twips give 28.
int twipsToPixelsX(double twips) { return int(std::lround(twips * dpiX() / TwipsPerInch)); }
int twipsToPixelsY(double twips) { return int(std::lround(twips * dpiY() / TwipsPerInch)); }
double pixelsToTwipsX(int pixels) { return pixels * TwipsPerInch / dpiX(); }
double pixelsToTwipsY(int pixels) { return pixels * TwipsPerInch / dpiY(); }

QSize screenSizeTwips()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a screen the size is taken as 1024 by 768 pixels.
    const QSize px = s ? s->availableGeometry().size() : QSize(1024, 768);
    return QSize(int(std::lround(pixelsToTwipsX(px.width()))), int(std::lround(pixelsToTwipsY(px.height()))));
}

QFont uiFont(int pointSize)
{
    QFont f;
    // Qt tries the families in this order.
    f.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                   QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")});
    f.setPointSize(pointSize);
    return f;
}

} // namespace ui
