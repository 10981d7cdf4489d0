#pragma once

#include "model/ShortcutTreeNode.h"

// A small shortcut tree for the mark-up fuzz targets: shortcuts that name
// each other, themselves and missing ones, so nested tags find something.
class FuzzShortcuts
{
public:
    FuzzShortcuts();
    const ShortcutNodeList &myShortcuts() const { return m_roots; }

private:
    ShortcutNodeList m_roots;
};
