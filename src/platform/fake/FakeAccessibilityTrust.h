#pragma once

#include "platform/AccessibilityTrust.h"

// Answers what the test set, and counts the questions.
class FakeAccessibilityTrust : public AccessibilityTrust
{
public:
    static FakeAccessibilityTrust *install(bool trusted = true);

    bool isTrusted() override;
    void setTrusted(bool trusted) { m_trusted = trusted; }
    int checkCount() const { return m_checkCount; }

private:
    bool m_trusted = true;
    int m_checkCount = 0;
};
