#pragma once

#include "engine/EngineEnvironment.h"

// The engine's environment in the running program: the shortcuts switch and
// the expansion sound come from the settings.
class SettingsEngineEnvironment : public EngineEnvironment
{
public:
    bool shortcutsEnabled() const override;
    void playExpansionSound() override;
};
