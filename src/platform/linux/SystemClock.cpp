/*
 * The clock read from the system's current local date and time.
 */
#include "SystemClock.h"

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

template<> std::unique_ptr<Clock> Platform::createDefault<Clock>()
{
    return std::make_unique<SystemClock>();
}
