#pragma once

#include "model/ShortcutTreeNode.h"

#include <QString>
#include <memory>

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
