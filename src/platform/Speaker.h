#pragma once

#include "platform/Platform.h"

#include <QString>

// Speaks text aloud with the desktop's default voice. speak() returns at
// once: the speech goes on without the caller, and a later speak() follows
// the speech under way.
class Speaker
{
public:
    virtual ~Speaker() = default;

    virtual void speak(const QString &text) = 0;
};

template<> std::unique_ptr<Speaker> Platform::createDefault<Speaker>();
