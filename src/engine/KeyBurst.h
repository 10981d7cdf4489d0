#pragma once

#include <QString>

// The keys that put a text in place of a word, sent in one piece while the
// caller holds other input (KeySender::holdOtherInput()), so that no key of
// the user's lands inside them; each burst lets other input go at its end.
class KeyBurst
{
public:
    struct Pasted
    {
        // The keys typed after the paste chord wait until they are let go (KeySender::holdTypedKeys()).
        bool typedKeysHeld = false;
        // The keys behind the paste (see pressBehindPaste()) are still to be pressed, once the application
        // has inserted the text.
        bool keysLeft = false;
    };

    // Erases `erase` characters and presses the paste chord, then holds the keys typed after it. The keys
    // behind the paste (see pressBehindPaste()) go ahead of the held keys; without held keys, the caller
    // presses them once the application has the text.
    static Pasted paste(int erase, const QString &pressedAfter, int caretLeft);
    // Presses the keys of `pressedAfter` (spaces, tabs and line breaks: the end of a text the application
    // would drop from a paste), then moves the caret `caretLeft` characters left (not at all below 1).
    static void pressBehindPaste(const QString &pressedAfter, int caretLeft, bool aheadOfTypedKeys);
    // Erases, types the text key by key, and moves the caret.
    static void type(int erase, const QString &text, int caretLeft);
    // Only erases.
    static void erase(int erase);
};
