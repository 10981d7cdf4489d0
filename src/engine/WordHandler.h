#pragma once

#include "engine/TypedWord.h"

class EngineContext;

// One thing a finished word that names no shortcut can still do. The engine
// asks its handlers in order; the first that acts on the word ends the search,
// so the word is erased once.
class WordHandler
{
public:
    virtual ~WordHandler() = default;

    // Acts on the word; false when it does not.
    virtual bool handleWord(EngineContext &engine, const TypedWord &typed) = 0;
};
