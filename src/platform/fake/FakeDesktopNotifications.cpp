/*
 * Installs the notifications fake; a notice's number is its 1-based position in the shown list, so
 * numbers start again at 1 after clearShown.
 */
#include "FakeDesktopNotifications.h"

FakeDesktopNotifications *FakeDesktopNotifications::install()
{
    auto notifications = std::make_unique<FakeDesktopNotifications>();
    FakeDesktopNotifications *fake = notifications.get();
    Platform::install<DesktopNotifications>(std::move(notifications));
    return fake;
}
