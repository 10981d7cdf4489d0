/*
 * Installs itself as the engine's hooks on construction and puts the previous hooks back on
 * destruction. It answers the shortcuts switch and the beep from the settings and tells the
 * clipboard history about the engine's own clipboard changes. Every other call is passed on.
 */
#include "SettingsEngineHooks.h"

#include "engine/ClipboardHistoryManager.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"

// The hook that install() returns is kept for forwarding and for restoring later.
SettingsEngineHooks::SettingsEngineHooks()
    : m_previous(install(this))
{ }

SettingsEngineHooks::~SettingsEngineHooks()
{
    // Restoring only works as a chain when such hooks are destroyed in reverse order of
    // construction.
    install(m_previous);
}

EngineHooks &SettingsEngineHooks::previous()
{
    // With nothing installed before, the base EngineHooks behaviour is used instead.
    return m_previous ? *m_previous : m_defaults;
}

bool SettingsEngineHooks::isShortcutActive()
{
    return IOSMenuSettingsHolder::commonHolder().isShortcutActive();
}

void SettingsEngineHooks::beep()
{
    MSettings::beep();
}

void SettingsEngineHooks::runEmojiScript()
{
    previous().runEmojiScript();
}

void SettingsEngineHooks::wordWithoutShortcut(
    const QString &word, const QString &delimiter, const QString &appName)
{
    previous().wordWithoutShortcut(word, delimiter, appName);
}

void SettingsEngineHooks::increasePasteboardChangeCounterManually()
{
    // The history is told first, and the previous hooks still see the call.
    ClipboardHistoryManager::commonManager().increasePasteboardChangeCounterManually();
    previous().increasePasteboardChangeCounterManually();
}

void SettingsEngineHooks::hideWindow()
{
    previous().hideWindow();
}

void SettingsEngineHooks::fillClipsMenuForStatusBar(QMenu &menu)
{
    previous().fillClipsMenuForStatusBar(menu);
}

void SettingsEngineHooks::pasteboardWillBeSaved()
{
    // The pending change is taken before the previous hooks save the pasteboard.
    ClipboardHistoryManager::commonManager().takeUnseenChange();
    previous().pasteboardWillBeSaved();
}

void SettingsEngineHooks::setClipCount(const QString &count, const QSizeF &withSize)
{
    previous().setClipCount(count, withSize);
}
