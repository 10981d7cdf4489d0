#pragma once

#include "ServerProcess.h"

// A private D-Bus session bus for one test program, so that the programs it
// starts find the desktop's services (the accessibility bus among them,
// started on demand) without reaching the user's own session.
class SessionBus
{
public:
    SessionBus();

    bool isRunning() const { return m_server.isRunning(); }
    QString address() const { return m_server.readyLine(); }
    QString error() const { return m_server.error(); }

private:
    ServerProcess m_server;
};
