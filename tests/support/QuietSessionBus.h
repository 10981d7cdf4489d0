#pragma once

#include <QProcess>
#include <QTemporaryDir>

// A private D-Bus session bus that starts no service on demand, so a
// notification daemon installed on the machine never answers in place of
// the stand-in a test registers. It ends with the object.
class QuietSessionBus
{
public:
    QuietSessionBus();
    ~QuietSessionBus();
    QuietSessionBus(const QuietSessionBus &) = delete;
    QuietSessionBus &operator=(const QuietSessionBus &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
};
