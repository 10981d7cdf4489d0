#pragma once

#include <memory>

// Xlib's display, declared the way Xlib.h declares it, so that this header
// does not bring Xlib's macros into files that use Qt.
struct _XDisplay; // NOLINT(bugprone-reserved-identifier): Xlib's own name for it
typedef struct _XDisplay Display;

// A connection of our own to the X server through Xlib, closed with the object.
class X11Display
{
public:
    X11Display() = default;
    // Opens the display named by DISPLAY; an empty object when that fails.
    static X11Display open();

    explicit operator bool() const { return bool(m_display); }
    Display *get() const { return m_display.get(); }
    int fileDescriptor() const;
    // Drops the events queued for this connection without waiting. The
    // server sends some (MappingNotify) to every client, wanted or not.
    void discardEvents() const;

private:
    struct Closer
    {
        void operator()(Display *display) const;
    };
    std::unique_ptr<Display, Closer> m_display;
};
