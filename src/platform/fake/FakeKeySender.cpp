#include "FakeKeySender.h"

FakeKeySender *FakeKeySender::install()
{
    auto sender = std::make_unique<FakeKeySender>();
    FakeKeySender *raw = sender.get();
    Platform::install<KeySender>(std::move(sender));
    return raw;
}

void FakeKeySender::pressKey(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count)
{
    if (count > 0)
        m_typedKeysHeld = false;
    m_presses.append(Press::key(keyCode, flags, count));
}

void FakeKeySender::pressChord(Chord chord)
{
    m_typedKeysHeld = false;
    m_presses.append(Press::of(chord));
}

bool FakeKeySender::holdTypedKeys()
{
    if (!m_typedKeysHeld)
        ++m_typedKeyHolds;
    m_typedKeysHeld = true;
    return true;
}

void FakeKeySender::releaseTypedKeys()
{
    m_typedKeysHeld = false;
}
