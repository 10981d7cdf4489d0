#pragma once

#include "platform/AccessibilityTrust.h"

// Trusted when an X display is reachable whose server has RECORD, to watch
// keys, and XTEST, to type them.
class X11AccessibilityTrust : public AccessibilityTrust
{
public:
    bool isTrusted() override;
};
