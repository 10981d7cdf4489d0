#pragma once

#include "platform/MacKeys.h"
#include "platform/Platform.h"

#include <QString>

// Presses keys in the focused window of the desktop as if the user typed
// them. It does not wait for the window to handle them.
class KeySender
{
public:
    // The shortcuts that move text through the clipboard.
    enum class Chord { Paste, Copy, Cut };
    // How a text is put into the focused application.
    enum class PasteRoad {
        Clipboard, // onto the clipboard, which the application's paste chord fetches
        Typed, // key by key with typeText(); the clipboard is left alone
        None, // the application has no paste chord and no key types the text: it cannot be put there
    };

    virtual ~KeySender() = default;

    // Presses and releases the key count times, with the modifiers of flags
    // held; a count of 0 or less presses nothing. Modifier keys the user
    // holds are let go meanwhile and pressed again after, so they do not mix
    // into the key.
    virtual void pressKey(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count) = 0;

    // The focused application's shortcut for the chord: Ctrl+V, Ctrl+C or
    // Ctrl+X, and the same with Shift in terminals.
    virtual void pressChord(Chord chord) = 0;

    // How the focused application takes a paste, by its window class.
    struct PasteHabits
    {
        // The road a paste of the text takes into it.
        PasteRoad road = PasteRoad::Clipboard;
        // It may read a paste again after its first fetch: browsers and office suites ask for the types and
        // the text once more, from another window too, so the clipboard keeps the text until they have left
        // it alone a while. Other applications read it a known number of times (textReads).
        bool readsAgain = true;
        // It inserts a paste some turns of its event loop after its fetch (GTK 4 and the applications that
        // read again), so the keys typed behind the paste chord wait until it has left the clipboard alone
        // a while. Other applications insert the text as they fetch it, ahead of any key that comes after.
        bool insertsLate = true;
        // The characters it drops from the end of a pasted text: Chromium's address bar the spaces,
        // LibreOffice the line break. Only spaces, tabs and line breaks: where a paste ends with them, they
        // are pressed as keys behind it.
        QString droppedAtEnd;
        // How often it reads the text of one paste; it has the text once it has read it that often.
        // xfce4-terminal reads it once to look for line breaks and again to paste it.
        int textReads = 1;
    };
    // How the focused application takes a paste of the text, from one look at its window: ask once per
    // paste, before holding other input.
    virtual PasteHabits pasteHabits(const QString &text)
    {
        Q_UNUSED(text)
        return {};
    }
    // Types the text in the focused window, a line break as Return and a tab as Tab; for the Typed road.
    virtual void typeText(const QString &text) { Q_UNUSED(text) }

    // Lets go of a key the user still holds down, by the desktop's number for it (the one InputMonitor
    // reports with the key): the application sees it released now, and the user's own release later
    // comes to a key that is up, which the desktop drops. Nothing when the key is up already.
    virtual void releaseHeldKey(quint32 nativeKeyCode) { Q_UNUSED(nativeKeyCode) }

    // Until releaseOtherInput(), the keys pressed here are the only input the desktop takes: no other
    // program's key lands between them. When it returns, every key typed before has reached the
    // InputMonitor (see InputMonitor::pressArrived()). Keep it short, and ask the desktop nothing
    // through another connection meanwhile: that would wait for the release.
    virtual void holdOtherInput() { }
    virtual void releaseOtherInput() { }

    // Until releaseTypedKeys(), the keys typed on the desktop wait there, in order, none lost: for a paste
    // that the application fetches while it goes on handling keys, so that the keys typed after the paste
    // chord reach it only once it has the pasted text. Call it while holding other input, right after the
    // chord, so no key gets between the two. The InputMonitor hears the keys as they are typed, not as
    // they are let go. Pressing a key here lets them go first, so ours never pass the user's. False when
    // the desktop would not hold them.
    virtual bool holdTypedKeys() { return false; }
    virtual void releaseTypedKeys() { }
    // Like pressKey(), but while typed keys are held the key waits with them, ahead of them: the caret
    // move that belongs to a paste reaches the application after the pasted text and before the keys the
    // user typed meanwhile, which so land where the caret was put.
    virtual void pressKeyAheadOfTypedKeys(MacKeys::KeyCode keyCode, MacKeys::Flags flags, int count)
    {
        pressKey(keyCode, flags, count);
    }
};

template<> std::unique_ptr<KeySender> Platform::createDefault<KeySender>();
