/*
 * A single-shot timer measures the hold. A left press outside this program's windows starts it, a
 * release or drag stops it, and its timeout calls every delegate. The input monitor's pointer
 * signal is watched only while delegates exist.
 */
#include "MouseHoldRegistrator.h"

MouseHoldRegistrator::MouseHoldRegistrator()
{
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &MouseHoldRegistrator::fire);
}

void MouseHoldRegistrator::startRegistrationForDelegate(MouseHoldRegistratorDelegate *delegate)
{
    if (!m_delegates.contains(delegate))
        m_delegates << delegate;
    if (!m_watching)
        m_watching = connect(&Platform::get<InputMonitor>(), &InputMonitor::pointerEvent, this,
            &MouseHoldRegistrator::onPointer);
}

void MouseHoldRegistrator::stopRegistrationForDelegate(MouseHoldRegistratorDelegate *delegate)
{
    m_delegates.removeAll(delegate);
    if (!m_delegates.isEmpty())
        return;
    disconnect(m_watching);
    m_pending.stop();
}

void MouseHoldRegistrator::onPointer(const PointerEvent &event)
{
    if (event.ownWindow || event.button != MouseButton::Left)
        return;
    if (event.kind == PointerEvent::Press)
        m_pending.start(int(m_triggerTime * 1000)); // a press whose release we missed is forgotten
    else if (event.kind == PointerEvent::Release || event.kind == PointerEvent::Drag)
        m_pending.stop();
}

void MouseHoldRegistrator::fire()
{
    // This iterates over a copy, so a delegate that stops its registration inside the callback
    // does not disturb the loop.
    for (MouseHoldRegistratorDelegate *delegate : QList(m_delegates))
        delegate->leftMouseWasHold();
}
