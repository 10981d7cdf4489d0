#include "EventTap.h"

#include "engine/CustomEvent.h"
#include "engine/EngineContext.h"
#include "engine/EngineEnvironment.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "platform/Workspace.h"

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

} // namespace

EventTap::EventTap(EngineContext &engine)
    : EventTap(engine, engine.typingModel())
{ }

EventTap::EventTap(EngineContext &engine, MKModel &model)
    : m_engine(engine)
    , m_myModel(model)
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
        m_engine.hideWindow();
    if (event.keyCode == ForwardDelete && isSelf)
        NotificationCenter::defaultCenter().post(EngineContext::DeleteWasPressedNotification);
    if (myModel().hotkeyObjectTag() != 0) {
        recordHotKey(event);
        return;
    }
    if (isSelf)
        return;
    if (event.flags & CommandLike) {
        // A copy while the engine still holds the user's clipboard leaves the word alone; the clipboard
        // is put back only while it still holds the engine's text, so the copy wins.
        if (!((event.flags & Command) && event.keyCode == C && m_engine.pasteQueue().getIsSymulateKeypress()))
            endWord();
        return;
    }
    if (endsWord(event.keyCode)) {
        endWord();
        return;
    }
    // Logged before the engine sees it, so a replacement the key starts counts what comes after it.
    m_engine.pasteQueue().userTyped(event.text, event.nativeKeyCode);
    charReceived(event.text);
}

void EventTap::endWord()
{
    m_engine.pasteQueue().userMovedCaret();
    clearCurBuffer();
}

void EventTap::recordHotKey(const KeyEvent &event)
{
    const MKHotKey key = clearsHotKey(event) ? MKHotKey() : MKHotKey(event.text, event.keyCode, event.flags);
    m_engine.environment().recordHotKey(myModel().hotkeyObjectTag(), key);
    myModel().setHotkeyObjectTag(0);
    NotificationCenter::defaultCenter().post(EngineContext::ReloadAllDataNotification);
}

void EventTap::mouseLRDown()
{
    endWord();
}

void EventTap::mouseMoved(const QPoint &location)
{
    if (!m_engine.environment().clipsListEnabled())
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
    // The delay counts in whole seconds.
    m_delayTimer.start(m_engine.environment().clipsListDelayMs() / 1000 * 1000);
}

bool EventTap::isInEdgeBand(const QPoint &location) const
{
    const QRect screen = screenResolution();
    if (screen.isEmpty())
        return false;
    using Edge = EngineEnvironment::ScreenEdge;
    switch (m_engine.environment().clipsListEdge()) {
    case Edge::Top:
        return location.y() - screen.top() <= EdgeBand;
    case Edge::Bottom:
        return screen.bottom() - location.y() <= EdgeBand;
    case Edge::Left:
        return location.x() - screen.left() <= EdgeBand;
    case Edge::Right:
        return screen.right() - location.x() <= EdgeBand;
    case Edge::None:
        break;
    }
    return false;
}

void EventTap::showClipsMenu()
{
    if (!m_flag)
        return;
    // It would cover the program's own window there: the status window lies at the screen's top right.
    if (Platform::get<Workspace>().applicationUnderPointer().isSelf)
        return;
    m_engine.showClipsList(m_location);
}

QRect EventTap::screenResolution() const
{
    return Platform::get<Workspace>().primaryScreenGeometry();
}
