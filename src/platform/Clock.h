#pragma once

#include "platform/Platform.h"

#include <QDateTime>

// The current local time; the fake is settable so schedules and date codes
// are tested without waiting.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

template<> std::unique_ptr<Clock> Platform::createDefault<Clock>();
