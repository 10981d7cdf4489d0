#include "X11KeySender.h"

#include "SyntheticKeyLedger.h"
#include "X11ErrorTrap.h"
#include "X11KeyTable.h"
#include "foundation/Logging.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// A window's ancestors are searched this far for the one that has a WM_CLASS.
constexpr int MaxWindowDepth = 16;

} // namespace

X11KeySender::X11KeySender()
    : m_keymap(X11Keymap::shared())
    , m_typer(m_keymap)
    , m_classEntry(&PasteRoadTable::entries().back())
{ }

void X11KeySender::pressKey(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count)
{
    if (count <= 0 || !connectOnce())
        return;
    releaseTypedKeys();
    fakePresses(keyCode, flags, count);
}

// A frozen keyboard queues the faked events behind the ones it holds already, and the user's keys typed
// later behind ours.
void X11KeySender::pressKeyAheadOfTypedKeys(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count)
{
    if (count <= 0 || !connectOnce())
        return;
    fakePresses(keyCode, flags, count);
}

void X11KeySender::fakePresses(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count)
{
    m_display.discardEvents();
    const xkb_keycode_t key = keycodeFor(keyCode);
    if (key == XKB_KEYCODE_INVALID) {
        qCWarning(lcPlatform) << "No key on this keyboard for key code" << keyCode;
        return;
    }
    std::vector<xkb_keycode_t> modifiers;
    for (xkb_keysym_t keysym : X11KeyTable::modifierKeysyms(flags)) {
        const xkb_keycode_t modifier = m_keymap->keycodeForKeysym(keysym);
        if (modifier != XKB_KEYCODE_INVALID)
            modifiers.push_back(modifier);
    }
    // Where the front application keeps only the first of the presses stamped with one time, each later
    // one is stamped a millisecond on, which the server waits, not we; elsewhere they all go at once.
    const unsigned long apartMs = count > 1 && frontEntry().repeatsStampedApart ? 1 : 0;
    const KeysDown down = m_holding ? m_keysDown : keysDown();
    const std::vector<xkb_keycode_t> held = modifiersAmong(down);
    for (xkb_keycode_t heldKey : held)
        fake(heldKey, false);
    // The server takes a press of a key that is down already for a repeat and drops it, so the
    // application would get our release alone: a "v" the user has not let go of yet would swallow the
    // paste chord. Their key is let go first and not pressed again, which would type it twice; their
    // own release then comes to a key that is up, and the server drops that.
    if (down.test(key))
        fake(key, false);
    for (xkb_keycode_t modifier : modifiers)
        fake(modifier, true);
    for (int i = 0; i < count; ++i) {
        fake(key, true, i == 0 ? 0 : apartMs);
        fake(key, false);
    }
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        fake(*modifier, false);
    for (xkb_keycode_t heldKey : held)
        fake(heldKey, true);
    XFlush(m_display.get());
}

void X11KeySender::pressChord(Chord chord)
{
    if (!connectOnce())
        return;
    const PasteRoadTable::Keys keys = PasteRoadTable::chordKeys(frontEntry(), chord);
    if (keys.key != MacKeys::NoKey)
        pressKey(keys.key, keys.flags, 1);
}

KeySender::PasteHabits X11KeySender::pasteHabits(const QString &text)
{
    if (!connectOnce())
        return {};
    return PasteRoadTable::habits(frontEntry(), text, m_typer.canType(text));
}

// One burst with the modifiers the user holds let go, as for a chord; Shift goes down only around the
// characters on a shifted level.
void X11KeySender::typeText(const QString &text)
{
    if (!connectOnce())
        return;
    releaseTypedKeys();
    m_display.discardEvents();
    const std::optional<std::vector<X11TextTyper::Stroke>> strokes = m_typer.strokes(m_display.get(), text);
    if (!strokes) {
        qCWarning(lcPlatform) << "No keys type the text" << text;
        return;
    }
    const xkb_keycode_t shift = m_keymap->keycodeForKeysym(XKB_KEY_Shift_L);
    const KeysDown down = m_holding ? m_keysDown : keysDown();
    const std::vector<xkb_keycode_t> held = modifiersAmong(down);
    for (xkb_keycode_t heldKey : held)
        fake(heldKey, false);
    // A key the user still holds would take our press for a repeat (see fakePresses()): it is let go.
    KeysDown stillDown = down;
    for (const X11TextTyper::Stroke &stroke : *strokes) {
        if (stillDown.test(stroke.keycode))
            fake(stroke.keycode, false);
        stillDown.reset(stroke.keycode);
    }
    for (const X11TextTyper::Stroke &stroke : *strokes) {
        if (stroke.shift)
            fake(shift, true);
        fake(stroke.keycode, true);
        fake(stroke.keycode, false);
        if (stroke.shift)
            fake(shift, false);
    }
    for (xkb_keycode_t heldKey : held)
        fake(heldKey, true);
    XFlush(m_display.get());
}

// The keys held down are known without a round trip while other input is held.
void X11KeySender::releaseHeldKey(quint32 nativeKeyCode)
{
    if (nativeKeyCode >= m_keysDown.size() || !connectOnce())
        return;
    const KeysDown down = m_holding ? m_keysDown : keysDown();
    if (!down.test(nativeKeyCode))
        return;
    fake(xkb_keycode_t(nativeKeyCode), false);
    XFlush(m_display.get());
}

// A server grab: the X server handles no other client's requests, so the keys
// that xdotool-like programs fake wait, and so do the window requests of every
// other program. The first round trip makes the server handle what came before
// the grab and write out the input it recorded; the second returns only after
// that writing has finished, since the server answers a client only after
// flushing the recording client's data of the round before. The two ask what
// the keys pressed while holding need, the focus window and the modifier keys
// held, which nothing but our own keys can change until the release: ours put
// the modifiers back as they found them, and the focus window cannot act.
void X11KeySender::holdOtherInput()
{
    if (m_holding || !connectOnce())
        return;
    m_holding = true;
    XGrabServer(m_display.get());
    m_heldFocus = focusWindow();
    m_keysDown = keysDown();
}

void X11KeySender::releaseOtherInput()
{
    if (!m_holding)
        return;
    m_holding = false;
    XUngrabServer(m_display.get());
    XFlush(m_display.get());
}

// A keyboard grab that freezes the keyboard: the server queues the key events of every device, XTEST's
// included, and delivers them in order once the grab ends. A grab on the focus window itself tells that
// window it lost the focus and got it back at once (and the same when the grab ends), so the application
// keeps its caret and input state while it waits; without a focus window the root serves.
bool X11KeySender::holdTypedKeys()
{
    if (m_holdingTypedKeys || !connectOnce())
        return m_holdingTypedKeys;
    Display *display = m_display.get();
    X11ErrorTrap trap(display); // the focus window may close while we look
    const Window focus = m_holding ? m_heldFocus : focusWindow();
    const Window root = DefaultRootWindow(display);
    int status = GrabNotViewable;
    if (focus != None && focus != PointerRoot)
        status = XGrabKeyboard(display, focus, False, GrabModeAsync, GrabModeSync, CurrentTime);
    if (status != GrabSuccess)
        status = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeSync, CurrentTime);
    m_holdingTypedKeys = status == GrabSuccess;
    if (!m_holdingTypedKeys)
        qCDebug(lcPlatform) << "The keyboard could not be held after a paste:" << status;
    return m_holdingTypedKeys;
}

void X11KeySender::releaseTypedKeys()
{
    if (!m_holdingTypedKeys)
        return;
    m_holdingTypedKeys = false;
    XUngrabKeyboard(m_display.get(), CurrentTime);
    XFlush(m_display.get());
}

bool X11KeySender::connectOnce()
{
    if (m_triedToConnect)
        return bool(m_display);
    m_triedToConnect = true;
    m_display = X11Display::open();
    int eventBase, errorBase, major, minor;
    if (!m_display || !XTestQueryExtension(m_display.get(), &eventBase, &errorBase, &major, &minor)) {
        qCWarning(lcPlatform) << "No X display with the XTEST extension; keys cannot be typed";
        m_display = X11Display();
        return false;
    }
    m_activeWindowAtom = XInternAtom(m_display.get(), "_NET_ACTIVE_WINDOW", False);
    return true;
}

// The key that types the code's US keysym on the current layout, or else the
// key at its US place (on a Cyrillic layout no key types "v").
xkb_keycode_t X11KeySender::keycodeFor(MacKeys::KeyCode keyCode) const
{
    const xkb_keysym_t keysym = X11KeyTable::keysymForKeyCode(keyCode);
    const xkb_keycode_t key
        = keysym == XKB_KEY_NoSymbol ? XKB_KEYCODE_INVALID : m_keymap->keycodeForKeysym(keysym);
    if (key != XKB_KEYCODE_INVALID)
        return key;
    return m_keymap->keycodeForName(X11KeyTable::keyNameForKeyCode(keyCode));
}

X11KeySender::KeysDown X11KeySender::keysDown() const
{
    char keys[32];
    XQueryKeymap(m_display.get(), keys);
    KeysDown down;
    for (std::size_t keycode = 0; keycode < down.size(); ++keycode)
        down.set(keycode, (keys[keycode / 8] >> (keycode % 8)) & 1);
    return down;
}

std::vector<xkb_keycode_t> X11KeySender::modifiersAmong(const KeysDown &down) const
{
    std::vector<xkb_keycode_t> modifiers;
    for (xkb_keycode_t keycode = 0; keycode < down.size(); ++keycode) {
        if (down.test(keycode) && m_keymap->isHeldModifier(keycode))
            modifiers.push_back(keycode);
    }
    return modifiers;
}

void X11KeySender::fake(xkb_keycode_t keycode, bool press, unsigned long delayMs)
{
    SyntheticKeyLedger::shared().add(std::uint8_t(keycode), press);
    m_keysDown.set(keycode, press);
    XTestFakeKeyEvent(m_display.get(), keycode, press, delayMs);
}

// The class is looked up again only when the focus has moved since the last lookup: while other input is
// held the focus window is known already, and elsewhere one question finds it.
const PasteRoadTable::Entry &X11KeySender::frontEntry()
{
    const Window focus = m_holding ? m_heldFocus : focusWindow();
    const bool focusKnown = focus != None && focus != PointerRoot;
    if (focusKnown && m_classWindow && focus == m_classFocus)
        return *m_classEntry;
    X11ErrorTrap trap(m_display.get()); // the window may close while we look
    Window window = frontWindow(focusKnown ? focus : None);
    m_classFocus = focusKnown ? focus : None;
    if (window == m_classWindow)
        return *m_classEntry;
    m_classWindow = window;
    m_classEntry = &PasteRoadTable::entries().back();
    for (int depth = 0; window && depth < MaxWindowDepth; ++depth) {
        XClassHint hint {};
        if (XGetClassHint(m_display.get(), window, &hint)) {
            m_classEntry = &PasteRoadTable::find(
                QString::fromLocal8Bit(hint.res_name), QString::fromLocal8Bit(hint.res_class));
            XFree(hint.res_name);
            XFree(hint.res_class);
            break;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int childCount = 0;
        if (!XQueryTree(m_display.get(), window, &root, &parent, &children, &childCount))
            break;
        XFree(children);
        window = parent == root ? 0 : parent;
    }
    if (trap.failed())
        m_classWindow = 0; // ask again next time
    return *m_classEntry;
}

unsigned long X11KeySender::focusWindow()
{
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(m_display.get(), &focus, &revertTo);
    return focus;
}

// The window manager's active window, or without one the focus window.
unsigned long X11KeySender::frontWindow(unsigned long focus)
{
    Display *display = m_display.get();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    Window active = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), m_activeWindowAtom, 0, 1, False, XA_WINDOW,
            &type, &format, &count, &remaining, &data)
            == Success
        && count == 1 && format == 32)
        active = *reinterpret_cast<Window *>(data);
    XFree(data);
    return active ? active : focus;
}

template<> std::unique_ptr<KeySender> Platform::createDefault<KeySender>()
{
    return std::make_unique<X11KeySender>();
}
