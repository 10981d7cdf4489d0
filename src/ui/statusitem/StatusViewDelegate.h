#pragma once

// Told of the presses on the status icon.
class StatusViewDelegate
{
public:
    virtual ~StatusViewDelegate() = default;

    // A left press; `withCommand` is true while Command (Ctrl) is held.
    virtual void leftMouseDownWithCommand(bool withCommand) = 0;
    virtual void rightMouseDown() = 0;
};
