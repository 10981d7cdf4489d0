#pragma once

#include "X11Display.h"

// Catches the X protocol errors of one display while it lives, instead of
// Xlib's default handler, which ends the process. Errors of other displays go
// to the handler that was there before. Main thread only; traps nest.
class X11ErrorTrap
{
public:
    explicit X11ErrorTrap(Display *display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap &) = delete;
    X11ErrorTrap &operator=(const X11ErrorTrap &) = delete;

    // Waits for the server to answer everything sent so far (one round trip
    // at most) and tells whether any of it failed.
    bool failed();

private:
    friend struct X11ErrorTrapHandler;

    Display *m_display;
    X11ErrorTrap *m_outer;
    bool m_failed = false;
};
