#pragma once

#include "engine/EngineEnvironment.h"

// The engine's environment in the running program: the shortcuts come from
// the shortcut dictionary, the shortcuts switch and the expansion sound from
// the settings.
class SettingsEngineEnvironment : public EngineEnvironment
{
public:
    const ShortcutNodeList &shortcuts() const override;
    bool shortcutsEnabled() const override;
    void playExpansionSound() override;
};
