/*
 * Installs a clock that stays at the start time until the test sets or advances it.
 */
#include "FakeClock.h"

FakeClock *FakeClock::install(const QDateTime &start)
{
    auto clock = std::make_unique<FakeClock>();
    clock->setNow(start);
    FakeClock *raw = clock.get();
    Platform::install<Clock>(std::move(clock));
    return raw;
}
