#include "EventTap.h"

#include "engine/CustomEvent.h"
#include "engine/EngineHooks.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "platform/Workspace.h"

#include <QMenu>
#include <array>

using namespace MacKeys;

namespace {

// Any of them held makes a key a shortcut of some application, which ends the word.
constexpr Flags CommandLike = Command | Option | Control;

bool endsWord(KeyCode keyCode)
{
    switch (keyCode) {
    case Home:
    case PageUp:
    case End:
    case PageDown:
    case LeftArrow:
    case RightArrow:
    case DownArrow:
    case UpArrow:
        return true;
    default:
        return false;
    }
}

// The keys that answer a recording with "no hot key".
bool clearsHotKey(const KeyEvent &event)
{
    switch (event.keyCode) {
    case Return:
    case Delete:
    case Escape:
    case LeftArrow:
    case RightArrow:
        return true;
    case C:
    case V:
        return event.flags & Command;
    default:
        return false;
    }
}

using HotKeySetter = void (MSettings::*)(const MKHotKey &);

// The setter of each recording tag, from 1; the character palette's key has no tag.
constexpr std::array<HotKeySetter, 12> RecordingSetters {
    &MSettings::setShortcutTabHotKey,
    &MSettings::setClipTabHotKey,
    &MSettings::setNoteTabHotKey,
    &MSettings::setScriptTabHotKey,
    &MSettings::setReminderTabHotKey,
    &MSettings::setPreferenceTabHotKey,
    &MSettings::setExpansionPairsHotKey,
    &MSettings::setCreateNewShortcutHotKey,
    &MSettings::setAdjustClipHotKey,
    &MSettings::setCreateNewNoteHotKey,
    &MSettings::setCreateNewScriptHotKey,
    &MSettings::setCreateNewReminderHotKey,
};

} // namespace

EventTap::EventTap(MKModel &model)
    : m_myModel(model)
{
    m_delayTimer.setSingleShot(true);
    QObject::connect(&m_delayTimer, &QTimer::timeout, &m_delayTimer, [this] { showClipsMenu(); });
}

EventTap::~EventTap()
{
    disable();
}

bool EventTap::enable()
{
    InputMonitor &monitor = Platform::get<InputMonitor>();
    if (!m_ref) {
        m_ref = std::make_unique<QObject>();
        QObject *ref = m_ref.get();
        QObject::connect(&monitor, &InputMonitor::keyDown, ref,
            [this](const KeyEvent &event) { keyEventReceived(event); });
        QObject::connect(&monitor, &InputMonitor::mouseDown, ref, [this] { mouseLRDown(); });
        QObject::connect(&monitor, &InputMonitor::mouseMoved, ref,
            [this](const QPoint &location) { mouseMoved(location); });
        QObject::connect(&monitor, &InputMonitor::interrupted, ref, [&monitor] {
            qCWarning(lcEngine) << ReEnableLog;
            monitor.enable();
        });
    }
    if (!monitor.enable()) {
        qCWarning(lcEngine) << "The desktop does not let the engine listen to the keyboard";
        return false;
    }
    qCInfo(lcEngine) << EnabledLog;
    return true;
}

void EventTap::disable()
{
    if (!m_ref)
        return;
    m_ref.reset();
    m_delayTimer.stop();
    m_flag = false;
    Platform::get<InputMonitor>().disable();
}

void EventTap::keyEventReceived(const KeyEvent &event)
{
    // The engine's own erasing, pasting and caret moves are not the user's typing.
    if (event.synthetic)
        return;
    const bool isSelf = Platform::get<Workspace>().activeApplication().isSelf;
    if ((event.flags & Command) && event.keyCode == W)
        EngineHooks::instance().hideWindow();
    if (event.keyCode == ForwardDelete && isSelf)
        NotificationCenter::defaultCenter().post(DeleteWasPressedNotification);
    if (myModel().hotkeyObjectTag() != 0) {
        recordHotKey(event);
        return;
    }
    if (isSelf)
        return;
    if (event.flags & CommandLike) {
        // A copy while the engine still holds the user's clipboard leaves the word alone; the clipboard
        // is put back only while it still holds the engine's text, so the copy wins.
        if (!((event.flags & Command) && event.keyCode == C && CustomEvent::getIsSymulateKeypress()))
            clearCurBuffer();
        return;
    }
    if (endsWord(event.keyCode)) {
        clearCurBuffer();
        return;
    }
    charReceived(event.text);
}

void EventTap::recordHotKey(const KeyEvent &event)
{
    const qint32 tag = myModel().hotkeyObjectTag();
    const MKHotKey key = clearsHotKey(event) ? MKHotKey() : MKHotKey(event.text, event.keyCode, event.flags);
    if (tag >= 1 && tag <= qint32(RecordingSetters.size()))
        (MSettings::instance().*RecordingSetters[tag - 1])(key);
    // A cleared key reaches the store with the next save.
    if (!key.isEmpty())
        MSettings::saveSettings();
    myModel().setHotkeyObjectTag(0);
    NotificationCenter::defaultCenter().post(ReloadAllDataNotification);
}

void EventTap::mouseLRDown()
{
    clearCurBuffer();
}

void EventTap::mouseMoved(const QPoint &location)
{
    if (!MSettings::instance().clipsListStatus())
        return;
    m_location = location;
    if (!isInEdgeBand(location)) {
        // Leaving the band also cancels an opening still waiting, so each visit opens the list once.
        m_flag = false;
        m_delayTimer.stop();
        return;
    }
    if (m_flag)
        return;
    m_flag = true;
    m_delayTimer.start(MSettings::instance().clipsdDelayTime() / 1000 * 1000);
}

bool EventTap::isInEdgeBand(const QPoint &location) const
{
    const MSettings &settings = MSettings::instance();
    const QRect screen = screenResolution();
    if (screen.isEmpty())
        return false;
    if (settings.clipsListTop())
        return location.y() - screen.top() <= EdgeBand;
    if (settings.clipsListBottom())
        return screen.bottom() - location.y() <= EdgeBand;
    if (settings.clipsListLeft())
        return location.x() - screen.left() <= EdgeBand;
    if (settings.clipsListRight())
        return screen.right() - location.x() <= EdgeBand;
    return false;
}

void EventTap::showClipsMenu()
{
    if (!m_flag)
        return;
    if (!m_clipsMenu) {
        m_clipsMenu = std::make_unique<QMenu>();
        m_clipsMenu->setTitle(ClipsMenuTitle);
    }
    m_clipsMenu->clear();
    EngineHooks::instance().fillClipsMenuForStatusBar(*m_clipsMenu);
    if (!m_clipsMenu->isEmpty())
        m_clipsMenu->popup(m_location);
}

QRect EventTap::screenResolution() const
{
    return Platform::get<Workspace>().primaryScreenGeometry();
}
