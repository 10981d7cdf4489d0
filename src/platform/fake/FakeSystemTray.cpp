/*
 * Installs the fake tray, which a test switches on and off; appeared() is emitted only when it
 * goes from absent to present.
 */
#include "FakeSystemTray.h"

FakeSystemTray *FakeSystemTray::install()
{
    auto tray = std::make_unique<FakeSystemTray>();
    FakeSystemTray *raw = tray.get();
    Platform::install<SystemTray>(std::move(tray));
    return raw;
}

void FakeSystemTray::setAvailable(bool available)
{
    // Computed before the store, so setting true twice in a row emits appeared() only once.
    const bool came = available && !m_available;
    m_available = available;
    if (came)
        emit appeared();
}
