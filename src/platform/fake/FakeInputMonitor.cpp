/*
 * Plays keyboard and pointer input into the monitor's signals, but only while it is enabled.
 * enable succeeds only when the test allows it, and disable or interrupt turn it off. typeText
 * turns each character into the key a US layout types it with. pressArrived moves the next held
 * chunk of text into an arrived buffer, and reportPending types that buffer and empties it.
 */
#include "FakeInputMonitor.h"

#include "platform/x11/X11KeyTable.h"

#include <QHash>
#include <utility>

namespace {

// The unshifted character of each key a US keyboard types a symbol with Shift.
const QHash<QChar, QChar> &usShiftedSymbols()
{
    // Maps each shifted symbol to the character on the same key, for example '!' to '1'.
    static const QHash<QChar, QChar> symbols {
        { '!', '1' },
        { '@', '2' },
        { '#', '3' },
        { '$', '4' },
        { '%', '5' },
        { '^', '6' },
        { '&', '7' },
        { '*', '8' },
        { '(', '9' },
        { ')', '0' },
        { '_', '-' },
        { '+', '=' },
        { '{', '[' },
        { '}', ']' },
        { '|', '\\' },
        { ':', ';' },
        { '"', '\'' },
        { '<', ',' },
        { '>', '.' },
        { '?', '/' },
        { '~', '`' },
    };
    return symbols;
}

KeyEvent usKeyFor(QChar character)
{
    KeyEvent event;
    // Both line breaks type Return with "\r" as text.
    if (character == '\n' || character == '\r')
        return { MacKeys::Return, 0, QStringLiteral("\r") };
    if (character == MacKeys::DeleteText)
        return { MacKeys::Delete, 0, MacKeys::DeleteText };
    event.text = character;
    QChar unshifted = character;
    // For example, '?' looks up the key of '/' with Shift. An uppercase letter gets Shift but
    // keeps its own character for the lookup.
    if (usShiftedSymbols().contains(character)) {
        unshifted = usShiftedSymbols().value(character);
        event.flags = MacKeys::Shift;
    } else if (character.isUpper()) {
        event.flags = MacKeys::Shift;
    }
    // The character is turned into a keysym and then into a key code through the key table.
    event.keyCode = X11KeyTable::keyCodeForKeysym(xkb_utf32_to_keysym(unshifted.unicode()));
    return event;
}

} // namespace

FakeInputMonitor *FakeInputMonitor::install()
{
    auto monitor = std::make_unique<FakeInputMonitor>();
    FakeInputMonitor *raw = monitor.get();
    Platform::install<InputMonitor>(std::move(monitor));
    return raw;
}

bool FakeInputMonitor::enable()
{
    ++m_enableCount;
    // Once enabled, the monitor stays on even if the test later disallows it; it goes off only
    // through disable or interrupt.
    m_enabled = m_enabled || m_allowed;
    return m_enabled;
}

void FakeInputMonitor::disable()
{
    ++m_disableCount;
    m_enabled = false;
}

void FakeInputMonitor::reportPending()
{
    // The buffer is emptied before typing, so the text is typed once even if a handler asks again.
    typeText(std::exchange(m_arrived, {}));
}

bool FakeInputMonitor::pressArrived()
{
    // Moves at most one held chunk per call, and is true while any arrived text waits, earlier
    // chunks included.
    if (!m_typedWhileHeld.isEmpty())
        m_arrived += m_typedWhileHeld.takeFirst();
    return !m_arrived.isEmpty();
}

void FakeInputMonitor::pressKey(const KeyEvent &event)
{
    if (m_enabled)
        emit keyDown(event);
}

void FakeInputMonitor::typeText(const QString &text)
{
    for (QChar character : text)
        pressKey(usKeyFor(character));
}

void FakeInputMonitor::pressMouse(MouseButton button)
{
    if (m_enabled)
        emit mouseDown(button);
}

void FakeInputMonitor::movePointer(const QPoint &position)
{
    if (m_enabled)
        emit mouseMoved(position);
}

void FakeInputMonitor::sendPointer(const PointerEvent &event)
{
    if (!m_enabled)
        return;
    // Only presses of a named button also emit mouseDown; every event, Other presses included,
    // goes to pointerEvent.
    if (event.kind == PointerEvent::Press && event.button != MouseButton::Other)
        emit mouseDown(event.button);
    emit pointerEvent(event);
}

void FakeInputMonitor::interrupt()
{
    if (!m_enabled)
        return;
    // Switched off before the signal, so handlers already see the monitor off and later input is
    // dropped until enable.
    m_enabled = false;
    emit interrupted();
}
