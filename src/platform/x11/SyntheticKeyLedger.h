#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

// The key events we faked ourselves and have not yet seen come back.
//
// X reports a faked key to every listener like a typed one. KeySender writes
// each event it fakes here, and InputMonitor, when the X server reports a key
// event, takes the oldest entry if it matches and so knows the event is ours. Only
// while a monitor listens are entries kept; an entry that never comes back
// (none should) is dropped after a few seconds, so it cannot mark a key the
// user types much later.
class SyntheticKeyLedger
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto MaxAge = std::chrono::seconds(5);
    static constexpr std::size_t MaxEntries = 1024;

    static SyntheticKeyLedger &shared();

    // A monitor starts or stops listening; with none left, the ledger is emptied.
    void startListening();
    void stopListening();
    bool isListening() const { return m_listeners > 0; }

    // A faked press or release of the X keycode.
    void add(std::uint8_t keycode, bool press, Clock::time_point now = Clock::now());
    // True, forgetting the entry, when a reported event is one we faked.
    bool take(std::uint8_t keycode, bool press, Clock::time_point now = Clock::now());

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry
    {
        std::uint8_t keycode;
        bool press;
        Clock::time_point sent;
    };

    void dropOlderThan(Clock::time_point limit);

    std::deque<Entry> m_entries;
    int m_listeners = 0;
};
