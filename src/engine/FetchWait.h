#pragma once

#include "platform/KeySender.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Follows the application in front while it takes a paste. An application reads the list of types, when
// it needs to, then fetches the type it takes, most once; xfce4-terminal fetches the text twice, once to
// look for line breaks and once to paste it. A browser reads the list and the text again (from the window
// it fetched from, not the one with the focus), and GTK 4 inserts the text some turns of its event loop
// after its fetch (KeySender::PasteHabits). Reads of other programs (a clipboard manager, say) put off
// nothing.
// - The keys the user typed after the paste chord, held by KeySender, go on at the last fetch where the
//   application inserts as it fetches. Where it inserts late they go on once the window that fetched has
//   read the answer and then been quiet for as long as it took to fetch (how busy it is now), at least
//   InsertSettleMinMs and at most InsertSettleMaxMs: it has then inserted the text. Where the reading is
//   not heard, they go on InsertSettleMaxMs after the fetch.
// - An application that reads a paste a known number of times is done with it at its last fetch, so the
//   user's clipboard is soon back for the next paste. Where that fetch does not come, it is done once it
//   has read the answer to the one before and been quiet as above. One that reads it again is done once
//   it has been quiet for RepeatGraceMs, or ServeLimitMs after its first fetch when it keeps reading;
//   until then the clipboard keeps the text for its late reads.
class FetchWait : public QObject
{
    Q_OBJECT

public:
    static constexpr int FetchTimeoutMs = 1500;
    static constexpr int LateFetchLimitMs = 5000;
    static constexpr int InsertSettleMinMs = 30;
    static constexpr int InsertSettleMaxMs = 200;
    static constexpr int RepeatGraceMs = 250;
    static constexpr int ServeLimitMs = 2000;

    enum class Outcome { Taken, NotFetched };

    FetchWait();

    // Starts the wait for the paste just sent, ending any earlier one; `keysHeld` tells that KeySender
    // holds the keys typed since the paste chord, `habits` how the application takes the paste. `done`
    // runs once, when the wait ends.
    void start(bool keysHeld, const KeySender::PasteHabits &habits, std::function<void(Outcome)> done);
    // Whether a paste that was not fetched in time may still be fetched.
    bool awaitsLateFetch() const { return m_phase == Phase::Unfetched; }

signals:
    // A paste that was not fetched in time has now been taken.
    void takenLate();

private:
    enum class Phase {
        Idle,
        AwaitingFetch,
        Serving, // fetched; the application may read again
        Unfetched, // not fetched in time; a late fetch is still listened for
    };

    void requested(quint32 requester);
    void fetched();
    // The paste is fetched for the first time: the application that fetched it is its taker.
    void serve();
    void answerRead(quint32 reader);
    // Whether the taker has fetched the text as often as it reads it.
    bool allFetched() const { return m_fetches >= m_textReads; }
    void putOff(int settleMs);
    // How long the taker stays quiet before the paste counts as taken, `settleMs` being how long it may
    // take to insert the text.
    int quietMs(int settleMs) const;
    void notFetched();
    void taken();
    void end();
    void releaseKeys();

    Phase m_phase = Phase::Idle;
    QElapsedTimer m_sinceChord;
    int m_settleMs = InsertSettleMinMs;
    QTimer m_keyHold;
    QTimer m_quiet;
    QTimer m_limit;
    QMetaObject::Connection m_request;
    QMetaObject::Connection m_fetch;
    QMetaObject::Connection m_read;
    // The window that asked last, and the one that fetched the paste first.
    quint32 m_lastRequester = 0;
    quint32 m_taker = 0;
    bool m_keysHeld = false;
    bool m_readsAgain = true;
    bool m_insertsLate = true;
    int m_textReads = 1;
    int m_fetches = 0;
    std::function<void(Outcome)> m_done;
};
