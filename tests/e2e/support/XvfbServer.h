#pragma once

#include "ServerProcess.h"

// A private X server for one test program. It picks a free display number itself (-displayfd).
class XvfbServer
{
public:
    XvfbServer();

    bool isRunning() const { return m_server.isRunning(); }
    // The display name, e.g. ":3"; empty when the server did not start.
    QString display() const;
    QString error() const { return m_server.error(); }

private:
    ServerProcess m_server;
};
