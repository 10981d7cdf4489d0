/*
 * A static pointer holds the installed hooks; instance returns them, or a built-in default object
 * while none are installed.
 */
#include "EngineHooks.h"

#include <utility>

namespace {
EngineHooks *&installed()
{
    static EngineHooks *hooks = nullptr;
    return hooks;
}
} // namespace

EngineHooks &EngineHooks::instance()
{
    static EngineHooks defaults;
    return installed() ? *installed() : defaults;
}

EngineHooks *EngineHooks::install(EngineHooks *hooks)
{
    return std::exchange(installed(), hooks);
}
