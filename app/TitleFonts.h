#pragma once
#include "platform/Screen.h"

#include <QFont>
#include <QStringList>

// The fonts of the login and main windows: the program's font at a size,
// with the designed families tried first where the machine has them.
namespace titlefonts {

inline QFont sized(double pointSize, bool bold, const QStringList &preferred = {})
{
    QFont f = ui::uiFont();
    if (!preferred.isEmpty())
        f.setFamilies(preferred + f.families());
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

inline QFont kaiti(double pt, bool bold)
{
    return sized(pt, bold, {QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"), QStringLiteral("AR PL UKai CN")});
}

inline QFont songti(double pt, bool bold)
{
    return sized(pt, bold, {QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN")});
}

} // namespace titlefonts
