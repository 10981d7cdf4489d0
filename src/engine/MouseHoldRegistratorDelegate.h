#pragma once

// An object told when the left mouse button was held still in another application.
class MouseHoldRegistratorDelegate
{
public:
    virtual ~MouseHoldRegistratorDelegate() = default;
    virtual void leftMouseWasHold() = 0;
};
