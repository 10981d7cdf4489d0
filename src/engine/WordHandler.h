#pragma once

#include <QString>

class Engine;

// One thing a finished word that names no shortcut can still do. The engine
// asks its handlers in order; the first that acts on the word ends the search,
// so the word is erased once.
class WordHandler
{
public:
    virtual ~WordHandler() = default;

    // Acts on the word, typed in the application and finished by the delimiter; false when it does not.
    virtual bool handleWord(
        Engine &engine, const QString &word, const QString &delimiter, const QString &appName)
        = 0;
};
