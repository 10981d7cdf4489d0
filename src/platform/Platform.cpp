/*
 * Collects each service slot's reset, registered at that slot's first use, and runs them all to
 * drop the services.
 */
#include "Platform.h"

#include <vector>

namespace {
std::vector<std::function<void()>> &resets()
{
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void Platform::registerReset(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
}

void Platform::releaseAll()
{
    for (auto &reset : resets())
        reset();
}
