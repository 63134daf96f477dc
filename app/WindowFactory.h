#pragma once
#include <QString>

class QWidget;

// Builds the window of the given name (FrmGuest, FrmInput, FrmAbout, ...);
// nullptr for a name the program does not know. The window is not shown.
QWidget *createWindow(const QString &name);

// Opens the single instance of the named window: a live one is brought to the
// front as it is, otherwise a new one is built and shown.
void openNamedWindow(const QString &name);
