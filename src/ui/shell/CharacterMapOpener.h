#pragma once

#include <QString>

// Opens the desktop's character map for the Emoji button, the emoji hot key and the typed word that asks
// for it; when none is installed, an alert says what to install.
class CharacterMapOpener
{
public:
    static inline const QString EmojiErrorTitle = QStringLiteral("Permission ERROR");

    static void open();
};
