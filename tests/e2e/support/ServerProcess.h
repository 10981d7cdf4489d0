#pragma once

#include <QByteArrayList>
#include <QString>
#include <sys/types.h>

// A server program started for one test program, which tells on a pipe, with
// one line, that it accepts clients (Xvfb's -displayfd, dbus-daemon's
// --print-address). It is stopped by its pid when the object goes away; the
// kernel stops it too if the test program dies first.
class ServerProcess
{
public:
    // Starts the program and waits for its line; "{fd}" in an argument becomes the pipe's number.
    explicit ServerProcess(const QByteArrayList &arguments);
    ~ServerProcess();
    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    bool isRunning() const { return m_pid > 0; }
    // What the program wrote on the pipe, without the newline; empty when it did not start.
    QString readyLine() const { return m_line; }
    QString error() const { return m_error; }

private:
    void start(const QByteArrayList &arguments);
    QString readLine(int fd);
    void stop();

    pid_t m_pid = -1;
    QString m_line;
    QString m_error;
};
