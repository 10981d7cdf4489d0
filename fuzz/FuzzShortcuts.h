#pragma once

#include "model/ShortcutSource.h"

// A small shortcut tree for the mark-up fuzz targets: shortcuts that name
// each other, themselves and missing ones, so nested tags find something.
class FuzzShortcuts : public ShortcutSource
{
public:
    FuzzShortcuts();
    const ShortcutNodeList &myShortcuts() const override { return m_roots; }

private:
    ShortcutNodeList m_roots;
};
