#pragma once

#include <functional>
#include <memory>

// Hands out the active implementation of each desktop service.
//
// A service is an abstract class; its Linux implementation specialises
// Platform::createDefault<Service>() next to the interface, so the registry
// never needs to know the list of services. Tests install fakes before the
// first use and call resetForTesting() between cases.
class Platform
{
public:
    template<class Service> static Service &get()
    {
        auto &s = slot<Service>();
        if (!s)
            s = createDefault<Service>();
        return *s;
    }

    template<class Service> static void install(std::unique_ptr<Service> service)
    {
        slot<Service>() = std::move(service);
    }

    // Drops every installed service; the next get() makes a new default.
    static void resetForTesting() { releaseAll(); }
    // Drops every service at quit, while the application object still exists: the desktop services
    // hold X connections, clipboard contents and socket notifiers that must go before it.
    static void releaseAll();

private:
    template<class Service> static std::unique_ptr<Service> createDefault();

    template<class Service> static std::unique_ptr<Service> &slot()
    {
        static std::unique_ptr<Service> service;
        static const bool registered = (registerReset([] { service.reset(); }), true);
        (void)registered;
        return service;
    }

    static void registerReset(std::function<void()> reset);
};
