/*
 * Keeps a rest deadline per bus name and drops expired ones when they are looked up.
 */
#include "UnresponsiveApplications.h"

bool UnresponsiveApplications::isResting(const QString &busName)
{
    const auto found = m_resting.find(busName);
    if (found == m_resting.end())
        return false;
    if (!found->hasExpired())
        return true;
    m_resting.erase(found);
    return false;
}

bool UnresponsiveApplications::answered(const QString &busName, QElapsedTimer &call)
{
    // A call that lasts exactly the timeout counts as too slow.
    const bool inTime = call.restart() < m_timeoutMs;
    if (!inTime)
        m_resting.insert(busName, QDeadlineTimer(m_restMs));
    return inTime;
}
