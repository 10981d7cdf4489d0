#pragma once

#include "PasteRoadTable.h"
#include "X11Display.h"
#include "X11Keymap.h"
#include "X11TextTyper.h"
#include "platform/KeySender.h"

#include <QString>
#include <bitset>
#include <memory>
#include <vector>

// Fakes key presses with the XTEST extension on a connection of its own.
// Keys are found through the server's current keyboard map by keysym, so
// Command-V presses whichever key types "v". Every faked event goes into the
// SyntheticKeyLedger, so InputMonitor reports it as synthetic.
class X11KeySender : public KeySender
{
public:
    X11KeySender();

    void pressKey(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count) override;
    void pressChord(Chord chord) override;
    PasteHabits pasteHabits(const QString &text) override;
    void typeText(const QString &text) override;
    void releaseHeldKey(quint32 nativeKeyCode) override;
    void holdOtherInput() override;
    void releaseOtherInput() override;
    bool holdTypedKeys() override;
    void releaseTypedKeys() override;
    void pressKeyAheadOfTypedKeys(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count) override;

private:
    bool connectOnce();
    xkb_keycode_t keycodeFor(MacKeys::KeyCode keyCode) const;
    // Fakes the presses at once, behind whatever the server holds.
    void fakePresses(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count);
    using KeysDown = std::bitset<256>;
    KeysDown keysDown() const;
    std::vector<xkb_keycode_t> modifiersAmong(const KeysDown &down) const;
    // The server handles the event `delayMs` after the one before (none: at once).
    void fake(xkb_keycode_t keycode, bool press, unsigned long delayMs = 0);
    // The paste road table's entry for the front window's class.
    const PasteRoadTable::Entry &frontEntry();
    unsigned long focusWindow();
    // The front window, `focus` (None: unknown) where no window manager names one.
    unsigned long frontWindow(unsigned long focus);

    std::shared_ptr<X11Keymap> m_keymap;
    X11TextTyper m_typer;
    X11Display m_display;
    bool m_triedToConnect = false;
    bool m_holding = false;
    // Asked as other input is held, for the keys pressed until it is let go; the keys down follow our own
    // presses meanwhile.
    unsigned long m_heldFocus = 0;
    KeysDown m_keysDown;
    bool m_holdingTypedKeys = false;
    unsigned long m_activeWindowAtom = 0;
    // The WM_CLASS answer for the last front window, which rarely changes.
    unsigned long m_classWindow = 0;
    // The focus window of the last lookup: while it keeps the focus, the answer holds.
    unsigned long m_classFocus = 0;
    const PasteRoadTable::Entry *m_classEntry;
};
