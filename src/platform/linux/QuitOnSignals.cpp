/*
 * Routes SIGINT, SIGTERM and SIGHUP through a socket pair. The handler writes the signal's number
 * as one byte, and a socket notifier on the other end calls QCoreApplication::quit() from the
 * event loop.
 */
#include "QuitOnSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int QuitSignals[] = { SIGINT, SIGTERM, SIGHUP };

// The handler may only write to a descriptor; the event loop reads the other end.
int signalSockets[2] = { -1, -1 };

void writeSignal(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] ssize_t written = ::write(signalSockets[0], &byte, 1);
}
} // namespace

QuitOnSignals::QuitOnSignals(QObject *parent)
    : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    m_notifier = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignals::onSignal);
    struct sigaction action = {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupts.
    action.sa_flags = SA_RESTART;
    for (int signal : QuitSignals)
        sigaction(signal, &action, nullptr);
}

QuitOnSignals::~QuitOnSignals()
{
    // Default actions are restored before the sockets close, so no handler writes to a closed
    // descriptor.
    for (int quitSignal : QuitSignals)
        signal(quitSignal, SIG_DFL);
    for (int &socket : signalSockets) {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
}

void QuitOnSignals::onSignal()
{
    char byte = 0;
    [[maybe_unused]] ssize_t bytesRead = ::read(signalSockets[1], &byte, 1);
    QCoreApplication::quit();
}
