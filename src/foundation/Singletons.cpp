#include "Singletons.h"

#include <vector>

namespace {
std::vector<std::function<void()>> &resets()
{
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void Singletons::registerReset(std::function<void()> reset)
{
    resets().push_back(std::move(reset));
}

void Singletons::resetForTesting()
{
    for (auto reset = resets().rbegin(); reset != resets().rend(); ++reset)
        (*reset)();
}
