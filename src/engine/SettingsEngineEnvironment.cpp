#include "SettingsEngineEnvironment.h"

#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"

// The dictionary is asked each time rather than kept, so the engine never holds on to one that is gone.
const ShortcutNodeList &SettingsEngineEnvironment::shortcuts() const
{
    return MDict::instance().myShortcuts();
}

bool SettingsEngineEnvironment::shortcutsEnabled() const
{
    return IOSMenuSettingsHolder::commonHolder().shortcutsEnabled();
}

void SettingsEngineEnvironment::playExpansionSound()
{
    MSettings::beep();
}
