/*
 * Builds the caption suffix from the fixed firm texts and appends it to a window's current title;
 * a null window is left alone.
 */
#include "common/FirmCaption.h"

#include "common/FirmInfo.h"

#include <QWidget>

QString FirmCaptionSuffix()
{
    return QStringLiteral("   ") + firm::Name() + QStringLiteral("  ") + firm::Address() + QStringLiteral("  ")
        + firm::ContactLawyer() + QStringLiteral(" ") + firm::Telephone();
}

void AppendFirmCaption(QWidget *window)
{
    if (window)
        window->setWindowTitle(window->windowTitle() + FirmCaptionSuffix());
}
