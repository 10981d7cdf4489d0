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

void FetchWait::start(bool keysHeld, const KeySender::PasteHabits &habits, std::function<void(Outcome)> done)
{
    end();
    m_done = std::move(done);
    m_keysHeld = keysHeld;
    m_readsAgain = habits.readsAgain;
    m_insertsLate = habits.insertsLate;
    m_textReads = habits.textReads;
    m_fetches = 0;
    m_phase = Phase::AwaitingFetch;
    m_sinceChord.start();
    Pasteboard &pasteboard = Platform::get<Pasteboard>();
    m_request = connect(&pasteboard, &Pasteboard::contentsRequested, this, &FetchWait::requested);
    m_fetch = connect(&pasteboard, &Pasteboard::contentsFetched, this, &FetchWait::fetched);
    m_read = connect(&pasteboard, &Pasteboard::contentsRead, this, &FetchWait::answerRead);
    m_limit.start(LateFetchLimitMs);
    if (m_keysHeld)
        m_keyHold.start(FetchTimeoutMs);
}

void FetchWait::requested(quint32 requester)
{
    m_lastRequester = requester;
    if (m_phase == Phase::Serving && requester == m_taker)
        putOff(m_settleMs);
}

// The first fetch tells how long the application takes to handle an event now: one that inserts late
// takes about as long again to insert what it fetched once it has read it. A fetch of another program
// was put off with its request.
void FetchWait::fetched()
{
    if (m_phase == Phase::AwaitingFetch || m_phase == Phase::Unfetched)
        serve();
    else if (m_phase != Phase::Serving || m_lastRequester != m_taker)
        return;
    ++m_fetches;
    // The answer has reached the X server, so the application has the text ahead of any key let go now.
    if (allFetched() && !m_insertsLate)
        releaseKeys();
    // One that inserts late, or reads again, may not read the answer for a while on a busy machine.
    putOff(allFetched() && !m_insertsLate ? m_settleMs : InsertSettleMaxMs);
}

void FetchWait::serve()
{
    m_settleMs = std::clamp(int(m_sinceChord.elapsed()), InsertSettleMinMs, InsertSettleMaxMs);
    m_phase = Phase::Serving;
    m_taker = m_lastRequester;
    m_limit.start(ServeLimitMs);
}

// The taker has read the answer: one that inserts late inserts the text in the turns of its event loop
// that follow, and one that reads the text again asks for it in them.
void FetchWait::answerRead(quint32 reader)
{
    if (m_phase == Phase::Serving && reader == m_taker)
        putOff(m_settleMs);
}

// Every request of the taker puts off the end of the wait, and the keys still held, a while longer.
void FetchWait::putOff(int settleMs)
{
    m_quiet.start(quietMs(settleMs));
    if (m_keysHeld)
        m_keyHold.start(settleMs);
}

// An application that has fetched the text as often as it reads it is done once it has inserted it; where
// it inserts as it fetches, that is on the next turn of the event loop, out of the fetch's signal.
int FetchWait::quietMs(int settleMs) const
{
    if (m_readsAgain)
        return RepeatGraceMs;
    return m_insertsLate || !allFetched() ? settleMs : 0;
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
    disconnect(m_read);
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
