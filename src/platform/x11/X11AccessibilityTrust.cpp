#include "X11AccessibilityTrust.h"

#include "X11Display.h"
#include "foundation/Logging.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

bool X11AccessibilityTrust::isTrusted()
{
    const X11Display display = X11Display::open();
    if (!display) {
        qCWarning(lcPlatform) << "No X display";
        return false;
    }
    int major = 0, minor = 0, eventBase = 0, errorBase = 0;
    const bool record = XRecordQueryVersion(display.get(), &major, &minor);
    const bool test = XTestQueryExtension(display.get(), &eventBase, &errorBase, &major, &minor);
    if (!record)
        qCWarning(lcPlatform) << "The X server has no RECORD extension";
    if (!test)
        qCWarning(lcPlatform) << "The X server has no XTEST extension";
    return record && test;
}

template<> std::unique_ptr<AccessibilityTrust> Platform::createDefault<AccessibilityTrust>()
{
    return std::make_unique<X11AccessibilityTrust>();
}
