#pragma once

#include "platform/Platform.h"

// Whether the desktop lets this program watch every key typed and type keys
// itself. The program cannot work without it.
class AccessibilityTrust
{
public:
    virtual ~AccessibilityTrust() = default;
    virtual bool isTrusted() = 0;
};

template<> std::unique_ptr<AccessibilityTrust> Platform::createDefault<AccessibilityTrust>();
