/*
 * Installs a trust fake with the given answer; every isTrusted call is counted before it answers,
 * so a test can check how often trust was asked.
 */
#include "FakeAccessibilityTrust.h"

FakeAccessibilityTrust *FakeAccessibilityTrust::install(bool trusted)
{
    auto trust = std::make_unique<FakeAccessibilityTrust>();
    trust->setTrusted(trusted);
    FakeAccessibilityTrust *raw = trust.get();
    Platform::install<AccessibilityTrust>(std::move(trust));
    return raw;
}

bool FakeAccessibilityTrust::isTrusted()
{
    ++m_checkCount;
    return m_trusted;
}
