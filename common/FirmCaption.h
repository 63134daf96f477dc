#pragma once
#include <QString>

class QWidget;

// What every window that names the firm appends to its designed caption: three
// blanks, the firm's name, two blanks, its postal address, two blanks, the
// contact lawyer, one blank and the telephone number.
QString FirmCaptionSuffix();
// Appends FirmCaptionSuffix() to the window's caption as it stands.
void AppendFirmCaption(QWidget *window);
