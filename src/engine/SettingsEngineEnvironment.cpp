#include "SettingsEngineEnvironment.h"

#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"

namespace {
const IOSMenuSettingsHolder &switches()
{
    return IOSMenuSettingsHolder::commonHolder();
}
} // namespace

// The dictionary is asked each time rather than kept, so the engine never holds on to one that is gone.
const ShortcutNodeList &SettingsEngineEnvironment::shortcuts() const
{
    return MDict::instance().myShortcuts();
}

bool SettingsEngineEnvironment::shortcutsEnabled() const
{
    return switches().shortcutsEnabled();
}

bool SettingsEngineEnvironment::clipsEnabled() const
{
    return switches().clipsEnabled();
}

bool SettingsEngineEnvironment::notesEnabled() const
{
    return switches().notesEnabled();
}

bool SettingsEngineEnvironment::scriptsEnabled() const
{
    return switches().scriptsEnabled();
}

// The popup's switch is stored as "inactive", like the feature switches.
bool SettingsEngineEnvironment::selectionPopupEnabled() const
{
    return !switches().isMenuActive();
}

bool SettingsEngineEnvironment::clipLengthShown() const
{
    return MSettings::instance().clipsCountStatus();
}

bool SettingsEngineEnvironment::clipsListEnabled() const
{
    return MSettings::instance().clipsListStatus();
}

void SettingsEngineEnvironment::playExpansionSound()
{
    MSettings::beep();
}
