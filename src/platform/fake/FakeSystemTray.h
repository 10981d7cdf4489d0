#pragma once

#include "platform/SystemTray.h"

// A tray that a test puts on the desktop or takes away; there is none at first.
class FakeSystemTray : public SystemTray
{
    Q_OBJECT

public:
    static FakeSystemTray *install();

    bool isAvailable() override { return m_available; }
    // A tray that comes announces itself, as a real one does.
    void setAvailable(bool available);

private:
    bool m_available = false;
};
