#pragma once

#include "model/ShortcutTreeNode.h"

#include <memory>

// The Shortcuts tab's part for the engine: it takes a shortcut made from a
// clip and shows it for editing. Until the tab installs itself the shortcut
// is dropped.
class ShortcutsTabHook
{
public:
    virtual ~ShortcutsTabHook() = default;
    virtual void insertShortcutCreated(const std::shared_ptr<ShortcutTreeNode> &node) { Q_UNUSED(node) }

    static ShortcutsTabHook &instance();
    // The hook stays owned by the caller; null brings the default back. Returns the hook installed before.
    static ShortcutsTabHook *install(ShortcutsTabHook *hook);
};
