#pragma once

#include "platform/KeySender.h"

#include <QList>
#include <optional>

// Records every key press and chord asked of it, in order.
class FakeKeySender : public KeySender
{
public:
    // One call: a chord, or a key pressed count times with flags.
    struct Press
    {
        std::optional<Chord> chord;
        MacKeys::KeyCode keyCode = MacKeys::NoKey;
        MacKeys::Flags flags = 0;
        int count = 0;

        static Press key(MacKeys::KeyCode keyCode, MacKeys::Flags flags = 0, int count = 1)
        {
            return { std::nullopt, keyCode, flags, count };
        }
        static Press of(Chord chord) { return { chord, MacKeys::NoKey, 0, 1 }; }
        bool operator==(const Press &) const = default;
    };

    static FakeKeySender *install();

    void pressKey(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count) override;
    void pressChord(Chord chord) override;
    bool holdTypedKeys() override;
    void releaseTypedKeys() override;

    const QList<Press> &presses() const { return m_presses; }
    void clear() { m_presses.clear(); }
    // Whether the keys the user types wait now, and how often they were held so far.
    bool typedKeysHeld() const { return m_typedKeysHeld; }
    int typedKeyHolds() const { return m_typedKeyHolds; }

private:
    QList<Press> m_presses;
    bool m_typedKeysHeld = false;
    int m_typedKeyHolds = 0;
};
