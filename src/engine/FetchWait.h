#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// Waits for the application in front to fetch a paste. An application reads
// the list of types, when it needs to, and then fetches the one it takes:
// its first fetch ends the wait, as soon as the event loop has seen what came
// in with it (a new owner of the clipboard, say). Keys the user typed after
// the paste chord wait in the desktop meanwhile, held by KeySender, at most
// FetchTimeoutMs: many applications fetch while they go on handling keys and
// would put those keys in front of the text. On a loaded machine the fetch
// may come later still; the wait goes on, at most LateFetchLimitMs, so the
// text is never replaced before the application has it.
class FetchWait : public QObject
{
public:
    static constexpr int FetchTimeoutMs = 1500;
    static constexpr int LateFetchLimitMs = 5000;

    FetchWait();

    // Starts the wait; `keysHeld` tells that KeySender holds the keys typed since the paste chord.
    // `done` runs once, when the wait ends.
    void start(bool keysHeld, std::function<void()> done);
    // Ends the wait without running `done`, and lets the held keys go.
    void stop();

private:
    void releaseKeys();

    QTimer m_fetched;
    QTimer m_keyHold;
    QMetaObject::Connection m_fetch;
    bool m_keysHeld = false;
    std::function<void()> m_done;
};
