#pragma once

#include "model/ShortcutTreeNode.h"

// The root nodes of the shortcut tree that typed words and nested shortcuts
// are looked up in (unfiltered, in tree order). The shortcut dictionary
// installs itself as the source; until then the tree is empty.
class ShortcutSource
{
public:
    virtual ~ShortcutSource() = default;
    virtual const ShortcutNodeList &myShortcuts() const = 0;

    static const ShortcutSource &instance();
    // The source stays owned by the caller; null brings the empty tree back. Returns the source installed
    // before.
    static const ShortcutSource *install(const ShortcutSource *source);
};
