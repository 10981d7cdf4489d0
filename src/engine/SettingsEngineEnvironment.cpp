#include "SettingsEngineEnvironment.h"

#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"

bool SettingsEngineEnvironment::shortcutsEnabled() const
{
    return IOSMenuSettingsHolder::commonHolder().shortcutsEnabled();
}

void SettingsEngineEnvironment::playExpansionSound()
{
    MSettings::beep();
}
