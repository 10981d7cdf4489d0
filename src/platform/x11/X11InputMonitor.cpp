#include "X11InputMonitor.h"

#include "RecordContext.h"
#include "SyntheticKeyLedger.h"
#include "XcbSupport.h"
#include "foundation/ExpansionTrace.h"
#include "foundation/Logging.h"

#include <algorithm>
#include <utility>

namespace {
constexpr std::uint8_t LeftButton = 1;
constexpr std::uint8_t RightButton = 3;
// Buttons 4 to 7 are the two wheels' clicks, either way.
constexpr std::uint8_t FirstWheelButton = 4;
constexpr std::uint8_t LastWheelButton = 7;
constexpr std::uint16_t LeftButtonHeld = 0x100; // Button1Mask of the event state
constexpr std::uint16_t ButtonsHeld = 0x700; // Button1Mask to Button3Mask
} // namespace

X11InputMonitor::X11InputMonitor()
    : m_keymap(X11Keymap::shared())
{
    makeTranslator();
    connect(m_keymap.get(), &X11Keymap::changed, this, &X11InputMonitor::makeTranslator);
}

X11InputMonitor::~X11InputMonitor()
{
    disable();
}

bool X11InputMonitor::enable()
{
    if (m_record)
        return true;
    if (!m_translator) {
        qCWarning(lcPlatform) << "No keyboard map to translate keys with";
        return false;
    }
    m_record = RecordContext::start();
    if (!m_record)
        return false;
    ++m_recording;
    m_notifier = new QSocketNotifier(m_record->fileDescriptor(), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11InputMonitor::readRecorded);
    SyntheticKeyLedger::shared().startListening();
    return true;
}

void X11InputMonitor::disable()
{
    if (!m_record)
        return;
    // The notifier may be the sender of the signal that led here.
    m_notifier->setEnabled(false);
    m_notifier->deleteLater();
    m_notifier = nullptr;
    m_record.reset();
    m_unreported.clear();
    ++m_recording;
    SyntheticKeyLedger::shared().stopListening();
}

void X11InputMonitor::reportPending()
{
    if (!m_record)
        return;
    m_record->sync();
    readRecorded();
}

bool X11InputMonitor::pressArrived()
{
    if (!m_record)
        return false;
    std::vector<RecordedEvent> arrived = m_record->takeEvents();
    m_unreported.insert(m_unreported.end(), arrived.begin(), arrived.end());
    return std::any_of(m_unreported.begin(), m_unreported.end(), [](const RecordedEvent &event) {
        return event.type == RecordedEvent::KeyDown || event.type == RecordedEvent::ButtonDown;
    });
}

void X11InputMonitor::makeTranslator()
{
    m_translator.reset();
    m_keyState.reset();
    if (m_keymap->keymap()) {
        m_translator = std::make_unique<X11KeyTranslator>(m_keymap->keymap(), m_keymap->composeTable());
        m_keyState = std::make_unique<RecordedKeyState>(m_keymap->keymap());
    }
}

// The events are taken out of the context before any is reported, so a
// receiver may disable the monitor, which ends the context, at any point, or
// even enable it again with a new one. They wait in one queue, reported from
// its front: a receiver that asks for the pending events while one is being
// reported (the engine does at the end of a word) gets the rest of the batch
// before those that came after it, in the order they were typed.
void X11InputMonitor::readRecorded()
{
    const int recording = m_recording;
    const std::vector<RecordedEvent> arrived = m_record->takeEvents();
    m_unreported.insert(m_unreported.end(), arrived.begin(), arrived.end());
    const bool ended = m_record->endedByServer();
    while (!m_unreported.empty()) {
        if (m_recording != recording)
            return;
        const RecordedEvent event = m_unreported.front();
        m_unreported.erase(m_unreported.begin());
        dispatch(event);
    }
    if (m_recording == recording && ended) {
        qCWarning(lcPlatform) << "The X server ended the recording of input events";
        disable();
        emit interrupted();
    }
}

void X11InputMonitor::dispatch(const RecordedEvent &event)
{
    switch (event.type) {
    case RecordedEvent::KeyDown:
        dispatchKey(event, m_keyState ? m_keyState->apply(event.detail, true, event.state) : event.state);
        break;
    case RecordedEvent::KeyUp:
        if (m_keyState)
            m_keyState->apply(event.detail, false, event.state);
        // Only to pair it with a release KeySender faked.
        SyntheticKeyLedger::shared().take(event.detail, false);
        break;
    case RecordedEvent::ButtonDown:
        if (event.detail == LeftButton)
            emit mouseDown(MouseButton::Left);
        else if (event.detail == RightButton)
            emit mouseDown(MouseButton::Right);
        dispatchPointer(event);
        break;
    case RecordedEvent::ButtonUp:
        dispatchPointer(event);
        break;
    case RecordedEvent::Motion:
        if (!(event.state & ButtonsHeld))
            emit mouseMoved(QPoint(event.rootX, event.rootY));
        dispatchPointer(event);
        break;
    }
}

// The top-level window under the pointer, by stacking order, belongs to the client whose connection
// made it: its id carries that connection's base. Our windows are made on Qt's connection.
bool X11InputMonitor::isOwnWindowUnderPointer() const
{
    xcb_connection_t *connection = XcbSupport::qtConnection();
    if (!connection)
        return false;
    XcbSupport::Owned<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(
        connection, xcb_query_pointer(connection, XcbSupport::rootWindow(connection)), nullptr));
    if (!pointer || pointer->child == XCB_WINDOW_NONE)
        return false;
    const xcb_setup_t *setup = xcb_get_setup(connection);
    return (pointer->child & ~setup->resource_id_mask)
        == (setup->resource_id_base & ~setup->resource_id_mask);
}

void X11InputMonitor::dispatchPointer(const RecordedEvent &event)
{
    PointerEvent pointer;
    pointer.position = QPoint(event.rootX, event.rootY);
    pointer.button = event.detail == LeftButton ? MouseButton::Left
        : event.detail == RightButton           ? MouseButton::Right
                                                : MouseButton::Other;
    if (event.type == RecordedEvent::Motion) {
        if (!(event.state & LeftButtonHeld))
            return;
        pointer.kind = PointerEvent::Drag;
        pointer.button = MouseButton::Left;
    } else if (event.detail >= FirstWheelButton && event.detail <= LastWheelButton) {
        // A wheel click comes as a press and a release of one button; one report is enough.
        if (event.type == RecordedEvent::ButtonUp)
            return;
        pointer.kind = PointerEvent::Scroll;
    } else {
        pointer.kind = event.type == RecordedEvent::ButtonDown ? PointerEvent::Press : PointerEvent::Release;
    }
    pointer.ownWindow = isOwnWindowUnderPointer();
    emit pointerEvent(pointer);
}

void X11InputMonitor::dispatchKey(const RecordedEvent &event, std::uint16_t state)
{
    const bool synthetic = SyntheticKeyLedger::shared().take(event.detail, true);
    if (!m_translator)
        return;
    const TranslatedKey key = m_translator->translatePress(event.detail, state);
    if (key.isModifier)
        return;
    if (!synthetic)
        ExpansionTrace::stage(ExpansionTrace::KeyHeard);
    emit keyDown({ key.keyCode, key.flags, key.text, event.detail, synthetic });
}

template<> std::unique_ptr<InputMonitor> Platform::createDefault<InputMonitor>()
{
    return std::make_unique<X11InputMonitor>();
}
