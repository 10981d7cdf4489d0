/*
 * The last typed key is kept with its deadline; await either runs the next step at once or parks
 * it until that key's keyUp or the single-shot timer, both of which lead to released.
 */
#include "DelimiterRelease.h"

#include "platform/InputMonitor.h"

#include <utility>

DelimiterRelease::DelimiterRelease()
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &DelimiterRelease::released);
}

void DelimiterRelease::keyTyped(quint32 code)
{
    m_lastKey = { code, QDeadlineTimer(HoldLimitMs) };
}

// Keys that went up must be reported before the monitor can tell whether this one still is down.
void DelimiterRelease::await(const Key &key, std::function<void()> next)
{
    InputMonitor &monitor = Platform::get<InputMonitor>();
    monitor.reportPending();
    if (key.code == 0 || !monitor.isKeyDown(key.code) || key.limit.hasExpired()) {
        next();
        return;
    }
    m_next = std::move(next);
    m_keyUp = connect(&monitor, &InputMonitor::keyUp, this, [this, code = key.code](quint32 up) {
        if (up == code)
            released();
    });
    m_limit.start(int(key.limit.remainingTime()));
}

void DelimiterRelease::cancel()
{
    m_limit.stop();
    disconnect(m_keyUp);
    m_next = {};
}

void DelimiterRelease::released()
{
    // The step is taken out before cancel clears it, so it runs exactly once and the timer or
    // key-up that did not fire is dropped.
    std::function<void()> next = std::exchange(m_next, {});
    cancel();
    if (next)
        next();
}
