/*
 * Simulates grabbing hot keys. grab refuses a combination the test marked as held by another
 * program, and otherwise appends it to the grabbed list. press reports a combination only while it
 * is grabbed.
 */
#include "FakeHotKeyCenter.h"

FakeHotKeyCenter *FakeHotKeyCenter::install()
{
    auto center = std::make_unique<FakeHotKeyCenter>();
    FakeHotKeyCenter *raw = center.get();
    Platform::install<HotKeyCenter>(std::move(center));
    return raw;
}

void FakeHotKeyCenter::press(MacKeys::KeyCode keyCode, MacKeys::Flags flags)
{
    // Flag bits outside ModifierMask are stripped before the lookup, so a press with extra bits
    // still matches the grab of the same key and modifiers.
    const Combination combination { keyCode, flags & MacKeys::ModifierMask };
    if (m_grabbed.contains(combination))
        hotKeyPressed(combination.first, combination.second);
}

void FakeHotKeyCenter::takeByAnotherProgram(MacKeys::KeyCode keyCode, MacKeys::Flags flags)
{
    m_takenElsewhere << Combination { keyCode, flags & MacKeys::ModifierMask };
}

HotKeyCenter::Outcome FakeHotKeyCenter::grab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers)
{
    // Modifiers are compared as given here, without masking.
    if (m_takenElsewhere.contains(Combination { keyCode, modifiers }))
        return Outcome::TakenByAnotherProgram;
    // A second grab appends a duplicate, and ungrab removes one occurrence, so the combination
    // stays grabbed until it is ungrabbed as often as it was grabbed.
    m_grabbed << Combination { keyCode, modifiers };
    return Outcome::Registered;
}

void FakeHotKeyCenter::ungrab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers)
{
    m_grabbed.removeOne(Combination { keyCode, modifiers });
}
