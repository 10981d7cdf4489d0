#pragma once

#include "model/ShortcutTreeNode.h"

// What the engine asks of the rest of the program while it runs. The
// application hands one to the engine when it makes it.
class EngineEnvironment
{
public:
    virtual ~EngineEnvironment() = default;

    // The root nodes of the shortcut tree that typed words and nested
    // shortcuts are looked up in (unfiltered, in tree order). Asked anew for
    // each lookup: the list may be replaced between two words.
    virtual const ShortcutNodeList &shortcuts() const = 0;
    // Whether typed abbreviations are expanded (the shortcuts switch).
    virtual bool shortcutsEnabled() const = 0;
    // Plays the expansion sound.
    virtual void playExpansionSound() = 0;
};
