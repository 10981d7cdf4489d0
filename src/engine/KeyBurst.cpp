#include "KeyBurst.h"

#include "foundation/ExpansionTrace.h"
#include "platform/KeySender.h"

KeyBurst::Pasted KeyBurst::paste(int erase, int caretLeft)
{
    KeySender &keys = Platform::get<KeySender>();
    if (erase > 0)
        keys.pressKey(MacKeys::Delete, 0, erase);
    keys.pressChord(KeySender::Chord::Paste);
    Pasted pasted;
    pasted.typedKeysHeld = keys.holdTypedKeys();
    if (caretLeft > 0 && pasted.typedKeysHeld)
        keys.pressKeyAheadOfTypedKeys(MacKeys::LeftArrow, 0, caretLeft);
    pasted.caretMoveLeft = caretLeft > 0 && !pasted.typedKeysHeld;
    // Asked while other input is held, the front window is known without a round trip.
    pasted.readsAgain = keys.readsPasteAgain();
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
