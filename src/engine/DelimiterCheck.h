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
    };

    // A responsive application answers within a millisecond or two; one that takes longer is treated
    // as if it could not tell.
    static constexpr int AnswerTimeoutMs = 25;
    // How often, and after how long, a multi-line field that shows no tab after a Tab is asked again.
    static constexpr int TabRetries = 3;
    static constexpr int RetryDelayMs = 15;

    static bool needsAsking(const QString &delimiter);
    // What the caret of the focused text tells about the delimiter; no caret tells nothing.
    static Fate fateOf(const QString &delimiter, const std::optional<TextCaret> &caret);
    // Asks the application in front through its accessibility interface. The reply runs once, on the
    // main thread; at once, before this returns, when the delimiter needs no asking.
    static void ask(const QString &delimiter, std::function<void(Fate)> reply);

private:
    static void askCaret(const QString &delimiter, std::function<void(Fate)> reply, int retries);
};
