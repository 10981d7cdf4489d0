#include "FetchWait.h"

#include "foundation/ExpansionTrace.h"
#include "foundation/Logging.h"
#include "platform/KeySender.h"
#include "platform/Pasteboard.h"

#include <utility>

FetchWait::FetchWait()
{
    m_fetched.setSingleShot(true);
    connect(&m_fetched, &QTimer::timeout, this, [this] {
        std::function<void()> done = std::exchange(m_done, {});
        stop();
        if (done)
            done();
    });
    m_keyHold.setSingleShot(true);
    connect(&m_keyHold, &QTimer::timeout, this, [this] {
        qCDebug(lcEngine) << "The application has not fetched the paste yet; the keys typed meanwhile go on";
        releaseKeys();
    });
}

void FetchWait::start(bool keysHeld, std::function<void()> done)
{
    m_done = std::move(done);
    m_keysHeld = keysHeld;
    m_fetch = connect(
        &Platform::get<Pasteboard>(), &Pasteboard::contentsFetched, this, [this] { m_fetched.start(0); });
    m_fetched.start(LateFetchLimitMs);
    if (m_keysHeld)
        m_keyHold.start(FetchTimeoutMs);
}

void FetchWait::stop()
{
    m_fetched.stop();
    m_keyHold.stop();
    disconnect(m_fetch);
    m_done = {};
    releaseKeys();
}

void FetchWait::releaseKeys()
{
    if (!std::exchange(m_keysHeld, false))
        return;
    Platform::get<KeySender>().releaseTypedKeys();
    ExpansionTrace::stage(ExpansionTrace::KeysReleased);
}
