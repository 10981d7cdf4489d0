/*
 * Keeps one process-wide pointer to caller-owned hooks; instance() answers a static default object
 * while none is installed.
 */
#include "ModelHooks.h"

#include <utility>

namespace {
ModelHooks *&installed()
{
    static ModelHooks *hooks = nullptr;
    return hooks;
}
} // namespace

ModelHooks &ModelHooks::instance()
{
    static ModelHooks defaults;
    return installed() ? *installed() : defaults;
}

ModelHooks *ModelHooks::install(ModelHooks *hooks)
{
    return std::exchange(installed(), hooks);
}
