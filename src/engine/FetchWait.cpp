#include "FetchWait.h"

#include "foundation/ExpansionTrace.h"
#include "foundation/Logging.h"
#include "platform/KeySender.h"
#include "platform/Pasteboard.h"

#include <algorithm>
#include <utility>

FetchWait::FetchWait()
{
    for (QTimer *timer : { &m_keyHold, &m_quiet, &m_limit })
        timer->setSingleShot(true);
    connect(&m_keyHold, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::AwaitingFetch)
            qCDebug(lcEngine)
                << "The application has not fetched the paste yet; the keys typed meanwhile go on";
        releaseKeys();
    });
    connect(&m_quiet, &QTimer::timeout, this, &FetchWait::taken);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::Serving)
            taken();
        else
            notFetched();
    });
}

void FetchWait::start(bool keysHeld, bool readsAgain, std::function<void(Outcome)> done)
{
    end();
    m_done = std::move(done);
    m_keysHeld = keysHeld;
    m_readsAgain = readsAgain;
    m_phase = Phase::AwaitingFetch;
    m_sinceChord.start();
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    m_request = connect(&pasteboard, &Pasteboard::contentsRequested, this, &FetchWait::requested);
    m_fetch = connect(&pasteboard, &Pasteboard::contentsFetched, this, &FetchWait::fetched);
    m_limit.start(LateFetchLimitMs);
    if (m_keysHeld)
        m_keyHold.start(FetchTimeoutMs);
}

void FetchWait::requested(quint32 requester)
{
    m_lastRequester = requester;
    if (m_phase == Phase::Serving && requester == m_taker)
        putOff();
}

// The first fetch tells how long the application takes to handle an event now: it takes about as long
// again to insert what it fetched. A later one was put off with its request.
void FetchWait::fetched()
{
    if (m_phase != Phase::AwaitingFetch && m_phase != Phase::Unfetched)
        return;
    m_settleMs = std::clamp(int(m_sinceChord.elapsed()), InsertSettleMinMs, InsertSettleMaxMs);
    m_phase = Phase::Serving;
    m_taker = m_lastRequester;
    m_limit.start(ServeLimitMs);
    putOff();
}

// Every request of the taker puts off the end of the wait, and the keys, a while longer. An application
// that reads once is done as it has inserted the text.
void FetchWait::putOff()
{
    m_quiet.start(m_readsAgain ? RepeatGraceMs : m_settleMs);
    if (m_keysHeld)
        m_keyHold.start(m_settleMs);
}

void FetchWait::notFetched()
{
    qCWarning(lcEngine) << "The application did not fetch the paste within" << LateFetchLimitMs
                        << "ms; the text stays on the clipboard for a late paste";
    releaseKeys();
    m_phase = Phase::Unfetched;
    if (std::function<void(Outcome)> done = std::exchange(m_done, {}))
        done(Outcome::NotFetched);
}

void FetchWait::taken()
{
    std::function<void(Outcome)> done = std::exchange(m_done, {});
    end();
    if (done)
        done(Outcome::Taken);
    else
        emit takenLate();
}

void FetchWait::end()
{
    m_phase = Phase::Idle;
    for (QTimer *timer : { &m_keyHold, &m_quiet, &m_limit })
        timer->stop();
    disconnect(m_request);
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
