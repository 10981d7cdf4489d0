#pragma once

#include "foundation/Result.h"
#include "platform/Platform.h"

// Whether the program starts when the user logs in to the desktop.
class LoginItems
{
public:
    virtual ~LoginItems() = default;

    // Asked of the desktop at every call; nothing is cached.
    virtual bool isLoginItem() const = 0;
    // Adds the program, or removes it; adding twice or removing when absent is no error.
    virtual Result<void> setLoginItem(bool start) = 0;
};

template<> std::unique_ptr<LoginItems> Platform::createDefault<LoginItems>();
