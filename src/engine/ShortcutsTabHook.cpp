/*
 * Keeps a single installed ShortcutsTabHook pointer. Without one, instance() falls back to a
 * default that drops shortcuts.
 */
#include "ShortcutsTabHook.h"

#include <utility>

namespace {
ShortcutsTabHook *&installed()
{
    // Function-local, so it starts as null before any install.
    static ShortcutsTabHook *hook = nullptr;
    return hook;
}
} // namespace

ShortcutsTabHook &ShortcutsTabHook::instance()
{
    static ShortcutsTabHook defaults;
    return installed() ? *installed() : defaults;
}

ShortcutsTabHook *ShortcutsTabHook::install(ShortcutsTabHook *hook)
{
    return std::exchange(installed(), hook);
}
