/*
 * Sends the keys of a text expansion through KeySender. Each entry point presses Delete erase
 * times when erase is positive, then pastes, types or stops, and ends by releasing other input;
 * paste and type also record the BurstSent trace stage. paste() reports whether typed keys are
 * held and whether the trailing keys are left for the caller. pressBehindPaste() turns trailing
 * blanks into runs of Space, Tab or Return, then left arrows.
 */
#include "KeyBurst.h"

#include "foundation/ExpansionTrace.h"
#include "platform/KeySender.h"

namespace {

MacKeys::KeyCode keyTyping(QChar blank)
{
    if (blank == QLatin1Char(' '))
        return MacKeys::Space;
    // Any character other than a space or a tab is pressed as Return.
    return blank == QLatin1Char('\t') ? MacKeys::Tab : MacKeys::Return;
}

} // namespace

KeyBurst::Pasted KeyBurst::paste(int erase, const QString &pressedAfter, int caretLeft)
{
    KeySender &keys = Platform::get<KeySender>();
    if (erase > 0)
        keys.pressKey(MacKeys::Delete, 0, erase);
    keys.pressChord(KeySender::Chord::Paste);
    Pasted pasted;
    pasted.typedKeysHeld = keys.holdTypedKeys();
    // With typed keys held, the trailing keys go in front of them at once.
    if (pasted.typedKeysHeld)
        pressBehindPaste(pressedAfter, caretLeft, true);
    // Keys are left only when there is something to press and nothing was sent: caretLeft 2 gives
    // true without held keys, false with them.
    pasted.keysLeft = (caretLeft > 0 || !pressedAfter.isEmpty()) && !pasted.typedKeysHeld;
    keys.releaseOtherInput();
    ExpansionTrace::stage(ExpansionTrace::BurstSent);
    return pasted;
}

void KeyBurst::type(int erase, const QString &text, int caretLeft)
{
    KeySender &keys = Platform::get<KeySender>();
    if (erase > 0)
        keys.pressKey(MacKeys::Delete, 0, erase);
    keys.typeText(text);
    if (caretLeft > 0)
        keys.pressKey(MacKeys::LeftArrow, 0, caretLeft);
    keys.releaseOtherInput();
    ExpansionTrace::stage(ExpansionTrace::BurstSent);
}

void KeyBurst::erase(int erase)
{
    KeySender &keys = Platform::get<KeySender>();
    if (erase > 0)
        keys.pressKey(MacKeys::Delete, 0, erase);
    keys.releaseOtherInput();
}

void KeyBurst::pressBehindPaste(const QString &pressedAfter, int caretLeft, bool aheadOfTypedKeys)
{
    KeySender &keys = Platform::get<KeySender>();
    const auto press = [&](MacKeys::KeyCode key, int count) {
        if (aheadOfTypedKeys)
            keys.pressKeyAheadOfTypedKeys(key, 0, count);
        else
            keys.pressKey(key, 0, count);
    };
    // A run of one key goes out as one press count, which KeySender spaces out for applications that take
    // presses of one key at one time for the keyboard's own repeat.
    for (qsizetype start = 0, end = 0; start < pressedAfter.size(); start = end) {
        // Each pass widens end over one run: "  \n" gives Space twice, then Return once.
        const MacKeys::KeyCode key = keyTyping(pressedAfter.at(start));
        while (end < pressedAfter.size() && keyTyping(pressedAfter.at(end)) == key)
            ++end;
        press(key, int(end - start));
    }
    if (caretLeft > 0)
        press(MacKeys::LeftArrow, caretLeft);
}
