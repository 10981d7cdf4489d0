#include "SettingsEngineEnvironment.h"

#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"

#include <array>
#include <optional>

namespace {

const IOSMenuSettingsHolder &switches()
{
    return IOSMenuSettingsHolder::commonHolder();
}

struct RecordingTag
{
    qint32 tag;
    MSettings::HotKeyAction action;
};

// The hot key that each recording tag sets; the character palette's key has no tag.
constexpr std::array<RecordingTag, 12> RecordingTags { {
    { 1, MSettings::HotKeyAction::ShortcutTab },
    { 2, MSettings::HotKeyAction::ClipTab },
    { 3, MSettings::HotKeyAction::NoteTab },
    { 4, MSettings::HotKeyAction::ScriptTab },
    { 5, MSettings::HotKeyAction::ReminderTab },
    { 6, MSettings::HotKeyAction::PreferenceTab },
    { 7, MSettings::HotKeyAction::ExpansionPairs },
    { 8, MSettings::HotKeyAction::CreateNewShortcut },
    { 9, MSettings::HotKeyAction::AdjustClip },
    { 10, MSettings::HotKeyAction::CreateNewNote },
    { 11, MSettings::HotKeyAction::CreateNewScript },
    { 12, MSettings::HotKeyAction::CreateNewReminder },
} };

std::optional<MSettings::HotKeyAction> recordedAction(qint32 tag)
{
    for (const RecordingTag &row : RecordingTags) {
        if (row.tag == tag)
            return row.action;
    }
    return std::nullopt;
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

QList<int> SettingsEngineEnvironment::selectionPopupActions() const
{
    return switches().actionsAvailable();
}

bool SettingsEngineEnvironment::clipLengthShown() const
{
    return MSettings::instance().clipsCountStatus();
}

bool SettingsEngineEnvironment::clipsListEnabled() const
{
    return MSettings::instance().clipsListStatus();
}

// The first edge switched on counts, in this order.
EngineEnvironment::ScreenEdge SettingsEngineEnvironment::clipsListEdge() const
{
    const MSettings &settings = MSettings::instance();
    if (settings.clipsListTop())
        return ScreenEdge::Top;
    if (settings.clipsListBottom())
        return ScreenEdge::Bottom;
    if (settings.clipsListLeft())
        return ScreenEdge::Left;
    if (settings.clipsListRight())
        return ScreenEdge::Right;
    return ScreenEdge::None;
}

int SettingsEngineEnvironment::clipsListDelayMs() const
{
    return MSettings::instance().clipsdDelayTime();
}

// A cleared key is saved at once too: kept only in memory, it came back after a crash.
void SettingsEngineEnvironment::recordHotKey(qint32 tag, const MKHotKey &key)
{
    if (const auto action = recordedAction(tag))
        MSettings::instance().setHotKey(*action, key);
    MSettings::saveSettings();
}

void SettingsEngineEnvironment::playExpansionSound()
{
    MSettings::beep();
}
