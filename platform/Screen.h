#pragma once
#include <QFont>
#include <QSize>

// Lengths in twips (1440 to the logical inch) as the window layouts give them.
namespace ui {

// What a window's caption bar and borders take from its designed outer size,
// so the layouts can turn outer sizes into the client area Qt sizes.
constexpr double kCaptionAndBordersTwips = 420;
constexpr double kSideBordersTwips = 120;

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
// Short names for the layouts, which give many lengths in a row.
inline int px(double twips) { return twipsToPixelsX(twips); }
inline int py(double twips) { return twipsToPixelsY(twips); }
double pixelsToTwipsX(int pixels);
double pixelsToTwipsY(int pixels);
// Available geometry of the primary screen.
QSize screenSizeTwips();
// A font with Chinese glyphs on any of the usual systems.
QFont uiFont(int pointSize = 9);

} // namespace ui
