#pragma once

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QString>

// Applications whose accessibility did not answer in time. A hung program is
// then asked nothing for a rest period, so it costs one timeout, not one per
// question, and the program never waits on it again and again.
class UnresponsiveApplications
{
public:
    UnresponsiveApplications(int timeoutMs, int restMs)
        : m_timeoutMs(timeoutMs)
        , m_restMs(restMs)
    { }

    int timeoutMs() const { return m_timeoutMs; }
    // Whether the application (by its bus name) is left alone for now.
    bool isResting(const QString &busName);
    // To be called after each call to the application, with a timer started before it: false when
    // the call ran into the timeout, and the application rests from now on. Restarts the timer.
    bool answered(const QString &busName, QElapsedTimer &call);

private:
    int m_timeoutMs;
    int m_restMs;
    QHash<QString, QDeadlineTimer> m_resting;
};
