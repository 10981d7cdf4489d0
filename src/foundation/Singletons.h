#pragma once

#include <functional>

// The program's process-wide objects register here, once each, how a test
// drops them, so that one call brings them all back to a first start.
class Singletons
{
public:
    // Call once per singleton, when it is first made.
    static void registerReset(std::function<void()> reset);
    // Registers the class-level resetForTesting() of T on the first call; later calls do nothing.
    template<class T> static void registerOnce()
    {
        static const bool registered = (registerReset(&T::resetForTesting), true);
        (void)registered;
    }
    // Runs every registered reset, the last registered first: a singleton
    // made while another one was being made goes after it.
    static void resetForTesting();
};
