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

bool SyntheticKeyLedger::take(std::uint8_t keycode, bool press, Clock::time_point now)
{
    dropOlderThan(now - MaxAge);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry &entry) { return entry.keycode == keycode && entry.press == press; });
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}

void SyntheticKeyLedger::dropOlderThan(Clock::time_point limit)
{
    while (!m_entries.empty() && m_entries.front().sent < limit)
        m_entries.pop_front();
}
