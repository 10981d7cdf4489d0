/*
 * Runs Xvfb through ServerProcess; the line it reads back becomes the display number.
 */
#include "XvfbServer.h"

XvfbServer::XvfbServer()
    : m_server({ "Xvfb", "-displayfd", "{fd}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp" })
{ }

QString XvfbServer::display() const
{
    return isRunning() ? QStringLiteral(":") + m_server.readyLine() : QString();
}
