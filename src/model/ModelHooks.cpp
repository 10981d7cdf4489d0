#include "ModelHooks.h"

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

void ModelHooks::install(ModelHooks *hooks)
{
    installed() = hooks;
}
