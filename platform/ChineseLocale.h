#pragma once

class QCoreApplication;

namespace ui {

// Chinese (China) for what Qt writes itself: the default locale, and the
// system locale in which its file dialogs write dates and sizes. Called first
// in main, before the application object exists. The program's own dates and
// numbers keep their fixed forms (platform/Dates.h), and the C library and the
// programs started from here keep the user's own settings.
void useChineseLocale();

// Chinese for the few texts of Qt's file dialogs its own catalogue leaves in
// English (a folder's type "Folder").
void installMissingChineseTexts(QCoreApplication &app);

} // namespace ui
