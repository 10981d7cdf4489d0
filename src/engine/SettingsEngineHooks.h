#pragma once

#include "engine/ChainedEngineHooks.h"

// Gives the engine the real shortcuts switch and expansion sound from the
// settings, and tells the clipboard history of the engine's own clipboard
// changes, while it lives; the other hooks go on to those installed before.
class SettingsEngineHooks : public ChainedEngineHooks
{
public:
    bool isShortcutActive() override;
    void beep() override;
    void increasePasteboardChangeCounterManually() override;
    void pasteboardWillBeSaved() override;
};
