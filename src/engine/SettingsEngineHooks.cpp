#include "SettingsEngineHooks.h"

#include "engine/ClipboardHistoryManager.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"

bool SettingsEngineHooks::isShortcutActive()
{
    return IOSMenuSettingsHolder::commonHolder().isShortcutActive();
}

void SettingsEngineHooks::beep()
{
    MSettings::beep();
}

void SettingsEngineHooks::increasePasteboardChangeCounterManually()
{
    ClipboardHistoryManager::commonManager().increasePasteboardChangeCounterManually();
    previous().increasePasteboardChangeCounterManually();
}

void SettingsEngineHooks::pasteboardWillBeSaved()
{
    ClipboardHistoryManager::commonManager().takeUnseenChange();
    previous().pasteboardWillBeSaved();
}
