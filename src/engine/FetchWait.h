#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// Follows the application in front while it takes a paste. An application reads the list of types, when
// it needs to, then fetches the type it takes; a browser reads the list and the text again (from the
// window it fetched from, not the one with the focus), and GTK 4 inserts the text some turns of its event
// loop after its fetch. So a paste counts as taken only once the window that fetched it has then left the
// clipboard alone for a while (other programs that read the clipboard, a clipboard manager say, put off
// nothing):
// - the keys the user typed after the paste chord, held by KeySender, go on once the application has
//   been quiet for as long as it took to fetch (how busy it is now), at least InsertSettleMinMs and at
//   most InsertSettleMaxMs: it has then inserted the text;
// - an application that reads a paste again (KeySender::readsPasteAgain()) is done once it has been quiet
//   for RepeatGraceMs, or ServeLimitMs after its first fetch when it keeps reading; until then the
//   clipboard keeps the text for its late reads. One that reads a paste once is done with the keys, so
//   the user's clipboard is soon back for the next paste.
// Without a fetch the keys go on after FetchTimeoutMs, and the wait ends after LateFetchLimitMs with the
// paste not fetched: the application may still paste, so the text stays on the clipboard, and a fetch
// that comes after all ends that paste as above.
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
    // holds the keys typed since the paste chord, `readsAgain` that the application may read the paste
    // again after its first fetch. `done` runs once, when the wait ends.
    void start(bool keysHeld, bool readsAgain, std::function<void(Outcome)> done);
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
    void putOff();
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
    // The window that asked last, and the one that fetched the paste first.
    quint32 m_lastRequester = 0;
    quint32 m_taker = 0;
    bool m_keysHeld = false;
    bool m_readsAgain = true;
    std::function<void(Outcome)> m_done;
};
