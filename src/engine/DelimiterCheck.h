#pragma once

#include "platform/Accessibility.h"

#include <QString>

#include <functional>
#include <optional>

// Whether the application in front put the Return or Tab that ended a typed
// word into its text. A one-line field takes no character for Return, and a
// Tab usually moves the focus to the next control: replacing the word as if
// the key had arrived would erase one character too many, or erase in the
// next field. A space always arrives, so only Return and Tab are asked about.
// A Return or a Tab typed after the word is asked about the same way: a field
// that takes no character for one Return takes none for any, and a Tab may
// have moved the focus.
class DelimiterCheck
{
public:
    enum class Fate {
        Inserted, // the key is in the text behind the word, or nothing tells otherwise
        Ignored, // the field took no character for it: the caret is still right behind the word
        FocusLeft, // the focus went elsewhere: the word can no longer be reached with Delete
        // The field did not tell in time, or its focus kept moving: replacing the word could erase a
        // character the user typed or fill the next field, so it is left as typed.
        Unknown,
    };

    // A responsive application answers within a millisecond or two.
    static constexpr int AnswerTimeoutMs = 25;
    // A busy application, or one whose focus is between two elements, may tell when asked again: so
    // often, a while later, and waited for longer. The questions go out from the event loop, so the
    // wait holds only the replacement.
    static constexpr int LateRetries = 4;
    static constexpr int LateRetryDelayMs = 50;
    static constexpr int LateAnswerTimeoutMs = 250;
    // How often, and after how long, a multi-line field that shows no tab after a Tab is asked again.
    static constexpr int TabRetries = 3;
    static constexpr int RetryDelayMs = 15;

    static bool needsAsking(const QString &delimiter);
    // What the caret of the focused text tells about the delimiter; no caret tells nothing, and the key
    // is taken as typed, as it is in an application that shows no accessibility.
    static Fate fateOf(const QString &delimiter, const std::optional<TextCaret> &caret);
    // Asks the application in front through its accessibility interface. The reply runs once, on the
    // main thread; at once, before this returns, when the delimiter needs no asking.
    static void ask(const QString &delimiter, std::function<void(Fate)> reply);

private:
    struct Retries
    {
        int tab = TabRetries;
        int late = LateRetries;
    };

    static void askCaret(const QString &delimiter, std::function<void(Fate)> reply, Retries retries);
    static void askAgain(
        const QString &delimiter, const std::function<void(Fate)> &reply, Retries retries, int delayMs);
};
