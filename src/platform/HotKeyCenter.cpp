/*
 * Holds the bookkeeping for global key combinations. Registering masks the flags down to modifier
 * bits, refuses a combination already held, asks the implementation to grab it, and stores the
 * callback under a new id. A press reported by the implementation is matched against the stored
 * combinations. The first match's callback is then queued onto the event loop and looked up again
 * by id when it runs.
 */
#include "HotKeyCenter.h"

HotKeyCenter::Registration HotKeyCenter::registerHotKey(
    MacKeys::KeyCode keyCode, MacKeys::Flags flags, Callback callback)
{
    // Only the ModifierMask bits count, so two flag sets that differ elsewhere name the same
    // combination.
    const MacKeys::Flags modifiers = flags & MacKeys::ModifierMask;
    if (isRegistered(keyCode, modifiers))
        return { Outcome::AlreadyRegistered, 0 };
    const Outcome outcome = grab(keyCode, modifiers);
    if (outcome != Outcome::Registered)
        return { outcome, 0 };
    // Ids start at 1, so the 0 in a refused Registration never matches a stored key.
    const Id id = m_nextId++;
    m_hotKeys.emplace(id, HotKey { keyCode, modifiers, std::move(callback) });
    return { Outcome::Registered, id };
}

void HotKeyCenter::unregisterHotKey(Id id)
{
    const auto found = m_hotKeys.find(id);
    if (found == m_hotKeys.end())
        return;
    ungrab(found->second.keyCode, found->second.modifiers);
    m_hotKeys.erase(found);
}

bool HotKeyCenter::isRegistered(MacKeys::KeyCode keyCode, MacKeys::Flags flags) const
{
    const MacKeys::Flags modifiers = flags & MacKeys::ModifierMask;
    for (const auto &[id, hotKey] : m_hotKeys) {
        if (hotKey.keyCode == keyCode && hotKey.modifiers == modifiers)
            return true;
    }
    return false;
}

void HotKeyCenter::hotKeyPressed(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers)
{
    // The modifiers are compared as given, without masking.
    for (const auto &[id, hotKey] : m_hotKeys) {
        if (hotKey.keyCode != keyCode || hotKey.modifiers != modifiers)
            continue;
        // Later, from the event loop, so a callback never runs inside the
        // platform's event handling; by id, so an unregistered key stays quiet.
        QMetaObject::invokeMethod(
            &m_calls,
            [this, id = id] {
                const auto found = m_hotKeys.find(id);
                if (found != m_hotKeys.end())
                    found->second.callback();
            },
            Qt::QueuedConnection);
        return;
    }
}
