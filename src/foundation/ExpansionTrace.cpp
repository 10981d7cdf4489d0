/*
 * Stamps named stages of an expansion with the monotonic clock, as debug lines of lcTrace.
 */
#include "ExpansionTrace.h"

#include <time.h>

Q_LOGGING_CATEGORY(lcTrace, "tallowfen.trace", QtInfoMsg)

qint64 ExpansionTrace::now()
{
    timespec time {};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

void ExpansionTrace::stage(const char *name)
{
    // The clock is read only when tracing is on.
    if (lcTrace().isDebugEnabled())
        qCDebug(lcTrace, "stage=%s t=%lld", name, static_cast<long long>(now()));
}
