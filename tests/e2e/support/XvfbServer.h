#pragma once

#include <QString>
#include <sys/types.h>

// A private X server for one test program. It picks a free display number
// itself (-displayfd) and is stopped by its pid when the object goes away;
// the kernel stops it too if the test program dies first.
class XvfbServer
{
public:
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    bool isRunning() const { return m_pid > 0; }
    // The display name, e.g. ":3"; empty when the server did not start.
    QString display() const { return m_display; }
    QString error() const { return m_error; }

private:
    void start();
    QString readDisplayNumber(int fd);
    void stop();

    pid_t m_pid = -1;
    QString m_display;
    QString m_error;
};
