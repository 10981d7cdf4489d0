#include "SyntheticKeyLedger.h"

#include <algorithm>

SyntheticKeyLedger &SyntheticKeyLedger::shared()
{
    static SyntheticKeyLedger ledger;
    return ledger;
}

void SyntheticKeyLedger::startListening()
{
    ++m_listeners;
}

void SyntheticKeyLedger::stopListening()
{
    m_listeners = std::max(0, m_listeners - 1);
    if (m_listeners == 0)
        m_entries.clear();
}

void SyntheticKeyLedger::add(std::uint8_t keycode, bool press, Clock::time_point now)
{
    if (!isListening())
        return;
    if (m_entries.size() == MaxEntries)
        m_entries.pop_front();
    m_entries.push_back({ keycode, press, now });
}

// Our events come back in the order they were faked, so only the oldest entry can match: a user's key
// with the code of one of ours, reported before them (it reached the server first), is the user's. A
// release of a key that was up already never comes back, so releases that do not match are passed over,
// and dropped once an event after them matches.
bool SyntheticKeyLedger::take(std::uint8_t keycode, bool press, Clock::time_point now)
{
    dropOlderThan(now - MaxAge);
    const auto matches = [&](const Entry &entry) { return entry.keycode == keycode && entry.press == press; };
    auto entry = m_entries.begin();
    while (entry != m_entries.end() && !matches(*entry) && !entry->press)
        ++entry;
    if (entry == m_entries.end() || !matches(*entry))
        return false;
    m_entries.erase(m_entries.begin(), entry + 1);
    return true;
}

void SyntheticKeyLedger::dropOlderThan(Clock::time_point limit)
{
    while (!m_entries.empty() && m_entries.front().sent < limit)
        m_entries.pop_front();
}
