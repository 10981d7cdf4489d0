#pragma once

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// Small helpers for the xcb calls of the X11 services.
namespace XcbSupport {

struct FreeDeleter
{
    void operator()(void *pointer) const { std::free(pointer); }
};

// A reply, event or error that xcb allocated; freed when it goes out of scope.
template<class T> using Owned = std::unique_ptr<T, FreeDeleter>;

struct Disconnector
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// A connection of our own, closed when it goes out of scope.
using Connection = std::unique_ptr<xcb_connection_t, Disconnector>;

// Qt's own connection to the X server; null when the program does not run on X.
xcb_connection_t *qtConnection();

// The root window of a screen; Qt's connection uses the first one.
xcb_window_t rootWindow(xcb_connection_t *connection, int screen = 0);

// The atom of a name, asked for and answered at once; 0 on failure.
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name);

} // namespace XcbSupport
