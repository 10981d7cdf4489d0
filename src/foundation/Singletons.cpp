#include "Singletons.h"

#include <mutex>
#include <vector>

namespace {

struct Resets
{
    // A singleton may first be reached away from the main thread (the numbers of new item files, by the
    // storages' reader).
    std::mutex mutex;
    std::vector<std::function<void()>> list;
};

Resets &resets()
{
    static Resets registered;
    return registered;
}

} // namespace

void Singletons::registerReset(std::function<void()> reset)
{
    Resets &registered = resets();
    const std::lock_guard lock(registered.mutex);
    registered.list.push_back(std::move(reset));
}

void Singletons::resetForTesting()
{
    Resets &registered = resets();
    std::vector<std::function<void()>> list;
    {
        const std::lock_guard lock(registered.mutex);
        list = registered.list;
    }
    for (auto reset = list.rbegin(); reset != list.rend(); ++reset)
        (*reset)();
}
