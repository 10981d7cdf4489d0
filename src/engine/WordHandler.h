#pragma once

#include "model/ShortcutTreeNode.h"

#include <QString>
#include <memory>

class Engine;

// A finished word that names no shortcut with an expansion, as the engine hands it on.
struct TypedWord
{
    QString word;
    QString delimiter; // the key that ended it
    QString appName; // of the application it was typed in
    // The shortcut the word names, found without an expansion: it still tells whether the delimiter
    // follows what the word pastes. Null when the word names none.
    std::shared_ptr<ShortcutTreeNode> shortcut;
};

// One thing a finished word that names no shortcut can still do. The engine
// asks its handlers in order; the first that acts on the word ends the search,
// so the word is erased once.
class WordHandler
{
public:
    virtual ~WordHandler() = default;

    // Acts on the word; false when it does not.
    virtual bool handleWord(Engine &engine, const TypedWord &typed) = 0;
};
