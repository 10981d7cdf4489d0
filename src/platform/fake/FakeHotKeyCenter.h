#pragma once

#include "platform/HotKeyCenter.h"

#include <QList>
#include <utility>

// Hot keys without a keyboard: a test presses combinations and plays the
// other programs that may hold some of them.
class FakeHotKeyCenter : public HotKeyCenter
{
public:
    using Combination = std::pair<MacKeys::KeyCode, MacKeys::Flags>;

    // Installs a new fake in the platform registry and returns it.
    static FakeHotKeyCenter *install();

    // A press of the combination anywhere on the desktop.
    void press(MacKeys::KeyCode keyCode, MacKeys::Flags flags);
    // Another program holds the combination; registering it is refused.
    void takeByAnotherProgram(MacKeys::KeyCode keyCode, MacKeys::Flags flags);
    // The combinations grabbed now, in the order they were grabbed.
    const QList<Combination> &grabbed() const { return m_grabbed; }

protected:
    Outcome grab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers) override;
    void ungrab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers) override;

private:
    QList<Combination> m_grabbed;
    QList<Combination> m_takenElsewhere;
};
