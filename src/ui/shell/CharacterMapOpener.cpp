/*
 * Opens the platform's character palette; when that fails, it shows an alert with the error text
 * and logs the same text as a warning.
 */
#include "CharacterMapOpener.h"

#include "foundation/Logging.h"
#include "platform/Alerts.h"
#include "platform/CharacterPalette.h"

void CharacterMapOpener::open()
{
    const Result<void> opened = Platform::get<CharacterPalette>().open();
    if (opened.ok())
        return;
    Platform::get<Alerts>().show({ EmojiErrorTitle, opened.error() });
    qCWarning(lcUi, "Error: %s", qUtf8Printable(opened.error()));
}
