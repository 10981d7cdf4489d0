#include "X11ErrorTrap.h"

#include <X11/Xlib.h>

struct X11ErrorTrapHandler
{
    static inline X11ErrorTrap *innermost = nullptr;
    // The handler from before the first trap; it decides about other displays.
    static inline XErrorHandler previous = nullptr;

    static int handle(Display *display, XErrorEvent *error)
    {
        for (X11ErrorTrap *trap = innermost; trap; trap = trap->m_outer) {
            if (trap->m_display == display) {
                trap->m_failed = true;
                return 0;
            }
        }
        return previous ? previous(display, error) : 0;
    }
};

X11ErrorTrap::X11ErrorTrap(Display *display)
    : m_display(display)
    , m_outer(X11ErrorTrapHandler::innermost)
{
    if (!m_outer)
        X11ErrorTrapHandler::previous = XSetErrorHandler(&X11ErrorTrapHandler::handle);
    X11ErrorTrapHandler::innermost = this;
}

// Errors still on their way belong to this trap. When the server has
// answered the last request sent, none can be: no round trip is needed.
static void syncUnanswered(Display *display)
{
    if (LastKnownRequestProcessed(display) + 1 < NextRequest(display))
        XSync(display, False);
}

X11ErrorTrap::~X11ErrorTrap()
{
    syncUnanswered(m_display);
    X11ErrorTrapHandler::innermost = m_outer;
    if (!m_outer)
        XSetErrorHandler(X11ErrorTrapHandler::previous);
}

bool X11ErrorTrap::failed()
{
    syncUnanswered(m_display);
    return m_failed;
}
