#pragma once

#include "platform/CharacterPalette.h"

#include <QStringList>

// Starts the first character map program found on the PATH, detached from this process.
class DesktopCharacterMap : public CharacterPalette
{
public:
    // The programs tried, in this order.
    static inline const QStringList Programs
        = { QStringLiteral("gnome-characters"), QStringLiteral("gucharmap"), QStringLiteral("kcharselect") };

    Result<void> open() override;
};
