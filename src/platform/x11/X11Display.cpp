#include "X11Display.h"

#include <X11/Xlib.h>

X11Display X11Display::open()
{
    X11Display display;
    display.m_display.reset(XOpenDisplay(nullptr));
    return display;
}

int X11Display::fileDescriptor() const
{
    return ConnectionNumber(m_display.get());
}

void X11Display::discardEvents() const
{
    XEvent event;
    while (XPending(m_display.get()) > 0)
        XNextEvent(m_display.get(), &event);
}

void X11Display::Closer::operator()(Display *display) const
{
    XCloseDisplay(display);
}
