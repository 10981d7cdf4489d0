#include "GlobalTextSelectionObserver.h"

#include "engine/AXUIElementHelper.h"
#include "engine/IOSTextMenuViewController.h"
#include "engine/MouseHoldRegistrator.h"
#include "engine/UIElementUtilities.h"
#include "foundation/Singletons.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/Workspace.h"

namespace {
std::unique_ptr<GlobalTextSelectionObserver> &instance()
{
    static std::unique_ptr<GlobalTextSelectionObserver> observer;
    return observer;
}
} // namespace

bool GlobalTextSelectionObserver::LastEvent::isLeftRelease() const
{
    return !isKey && pointer.kind == PointerEvent::Release && pointer.button == MouseButton::Left;
}

GlobalTextSelectionObserver &GlobalTextSelectionObserver::commonObserver()
{
    if (!instance())
        instance().reset(new GlobalTextSelectionObserver);
    Singletons::registerOnce<GlobalTextSelectionObserver>();
    return *instance();
}

void GlobalTextSelectionObserver::resetForTesting()
{
    instance().reset();
}

GlobalTextSelectionObserver::GlobalTextSelectionObserver()
{
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, &GlobalTextSelectionObserver::evaluate);
}

void GlobalTextSelectionObserver::setup()
{
    InputMonitor &monitor = Platform::get<InputMonitor>();
    connect(&monitor, &InputMonitor::pointerEvent, this, &GlobalTextSelectionObserver::onPointer);
    connect(&monitor, &InputMonitor::keyDown, this, &GlobalTextSelectionObserver::onKey);
    monitor.enable();
    connect(&Platform::get<Accessibility>(), &Accessibility::selectedTextChanged, this,
        &GlobalTextSelectionObserver::onSelectedTextChanged);
    followSwitch();
    MouseHoldRegistrator::registrator().startRegistrationForDelegate(this);
    MouseHoldRegistrator::registrator().setTriggerTime(HoldSeconds);
}

void GlobalTextSelectionObserver::followSwitch()
{
    Platform::get<Accessibility>().setSelectionWatching(
        !IOSMenuSettingsHolder::commonHolder().isMenuActive());
}

void GlobalTextSelectionObserver::onPointer(const PointerEvent &event)
{
    if (event.ownWindow)
        return;
    m_lastEvent = { false, event };
    if (event.button != MouseButton::Left)
        return;
    if (event.kind == PointerEvent::Press) {
        followSwitch();
        m_pressedPid = Platform::get<Workspace>().applicationUnderPointer().pid;
        m_changed.reset();
        m_decided = false;
        m_settle.stop();
    } else if (event.kind == PointerEvent::Release) {
        m_decided = false;
        m_settle.start(SettleMs);
    }
}

void GlobalTextSelectionObserver::onKey()
{
    m_lastEvent = { true, {} };
}

void GlobalTextSelectionObserver::onSelectedTextChanged(const AccessibleElementRef &element, qint64 pid)
{
    if (pid <= 0 || pid != m_pressedPid)
        return;
    m_changed = element;
    // A notice later than the settling time still belongs to the release.
    if (m_decided && m_lastEvent.isLeftRelease())
        evaluate();
}

void GlobalTextSelectionObserver::evaluate()
{
    m_decided = true;
    if (!m_changed || !m_lastEvent.isLeftRelease())
        return;
    if (UIElementUtilities::valueOfAttribute(Accessibility::SelectedTextAttribute, m_changed)
            .toString()
            .isEmpty())
        return;
    if (cursorTest() && processWithElement(m_changed))
        m_changed.reset(); // opened once per selection
}

bool GlobalTextSelectionObserver::cursorTest()
{
    return TextCursorNames.contains(Platform::get<Workspace>().cursorName());
}

bool GlobalTextSelectionObserver::processWithElement(const AccessibleElementRef &element)
{
    if (!AXUIElementHelper::isTextualElement(element))
        return false;
    if (!UIElementUtilities::valueOfAttribute(Accessibility::FocusedAttribute, element).toBool())
        return false;
    IOSTextMenuViewController::menuForElement(element);
    return true;
}

void GlobalTextSelectionObserver::leftMouseWasHold()
{
    if (!cursorTest())
        return;
    if (processWithElement(AXUIElementHelper::elementOverMouse()))
        return;
    IOSTextMenuViewController::menuForLeftMouseHold();
}
