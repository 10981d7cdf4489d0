#pragma once

#include "foundation/Result.h"
#include "platform/Platform.h"

#include <QString>

// The desktop's character map, where the user picks emoji and other symbols.
class CharacterPalette
{
public:
    // What to tell a user whose desktop has no character map.
    static inline const QString InstallHint = QStringLiteral(
        "Tallowfen opens the desktop's character map for emoji, but none is installed. Please install one of "
        "the packages gnome-characters, gucharmap or kcharselect with your package manager.");

    virtual ~CharacterPalette() = default;

    // Starts the character map on its own and returns at once, without waiting for it; fails when no
    // character map is installed or it could not be started.
    virtual Result<void> open() = 0;
};

template<> std::unique_ptr<CharacterPalette> Platform::createDefault<CharacterPalette>();
