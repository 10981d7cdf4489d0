#pragma once

#include "platform/MacKeys.h"
#include "platform/Platform.h"

#include <QObject>
#include <functional>
#include <map>

// Key combinations that work in every application.
//
// A combination is a key code and modifier flags of MacKeys; only the
// Command, Option, Control and Shift bits of the flags count. Registering
// never fails loudly: the answer says whether the combination is ours now,
// and if not, why not. The bookkeeping lives here; an implementation only
// grabs and releases combinations and reports presses.
class HotKeyCenter
{
public:
    using Callback = std::function<void()>;
    using Id = quint64;

    enum class Outcome {
        Registered,
        AlreadyRegistered, // this program has the combination already
        TakenByAnotherProgram, // another program has grabbed it
        NoSuchKey, // the keyboard has no key for the code
        Unavailable, // there is no display to register with
    };

    struct Registration
    {
        Outcome outcome = Outcome::Unavailable;
        Id id = 0; // for unregisterHotKey(); 0 when refused

        bool registered() const { return outcome == Outcome::Registered; }
    };

    virtual ~HotKeyCenter() = default;

    // Makes the combination call `callback` whenever it is pressed, from the
    // event loop of the main thread.
    Registration registerHotKey(MacKeys::KeyCode keyCode, MacKeys::Flags flags, Callback callback);
    // Gives the combination up; a press already seen no longer calls back.
    void unregisterHotKey(Id id);
    bool isRegistered(MacKeys::KeyCode keyCode, MacKeys::Flags flags) const;

protected:
    virtual Outcome grab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers) = 0;
    virtual void ungrab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers) = 0;
    // Called by the implementation when a grabbed combination is pressed.
    void hotKeyPressed(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers);

private:
    struct HotKey
    {
        MacKeys::KeyCode keyCode;
        MacKeys::Flags modifiers;
        Callback callback;
    };
    std::map<Id, HotKey> m_hotKeys;
    Id m_nextId = 1;
    QObject m_calls; // owns the pending callback calls: they die with the centre
};

template<> std::unique_ptr<HotKeyCenter> Platform::createDefault<HotKeyCenter>();
