/*
 * Starts a server with fork and execvp, handing it the write end of a close-on-exec pipe whose
 * number replaces "{fd}" in the arguments. readLine() blocks until the server writes one line
 * there. That line becomes readyLine(); when it is empty, error is set and the child is stopped.
 * stop() sends SIGTERM, polls waitpid for up to five seconds in 10 ms steps, then sends SIGKILL
 * and reaps the child.
 */
#include "ServerProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int StartTimeoutMs = 15000;
constexpr int StopTimeoutMs = 5000;
} // namespace

ServerProcess::ServerProcess(const QByteArrayList &arguments)
{
    start(arguments);
}

ServerProcess::~ServerProcess()
{
    stop();
}

void ServerProcess::start(const QByteArrayList &arguments)
{
    const QString program = QString::fromLocal8Bit(arguments.value(0));
    int fds[2];
    // O_CLOEXEC keeps both ends out of programs run later; only the child clears it on the write
    // end.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("cannot make a pipe for ") + program;
        return;
    }
    // Everything the child needs is prepared before fork(): after it only
    // async-signal-safe calls are allowed.
    QByteArrayList withFd = arguments;
    for (QByteArray &argument : withFd)
        argument.replace("{fd}", QByteArray::number(fds[1]));
    std::vector<char *> argv;
    for (QByteArray &argument : withFd)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child gets SIGTERM when the thread that forked it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        fcntl(fds[1], F_SETFD, 0); // the write end must survive exec
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execvp(argv[0], argv.data());
        // Exit code 127 when exec fails; the pipe then closes without a line.
        _exit(127);
    }
    // Closing the parent's copy of the write end lets the read end see end-of-file once the child
    // closes or exits.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        m_error = QStringLiteral("cannot fork for ") + program;
        return;
    }
    m_pid = pid;
    m_line = readLine(fds[0]);
    close(fds[0]);
    if (m_line.isEmpty()) {
        m_error
            = program + QStringLiteral(" did not report that it is ready; is it installed (scripts/setup)?");
        stop();
    }
}

// The pipe closes without a line when the server fails.
QString ServerProcess::readLine(int fd)
{
    QByteArray line;
    pollfd readable { fd, POLLIN, 0 };
    while (!line.endsWith('\n')) {
        // The timeout applies per poll, so only 15 s without new bytes ends the wait; a timeout or
        // error gives count -1 and an empty line.
        const int ready = poll(&readable, 1, StartTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[256];
        const ssize_t count = ready > 0 ? read(fd, buffer, sizeof buffer) : -1;
        if (count <= 0)
            return {};
        line.append(buffer, count);
    }
    return QString::fromLocal8Bit(line.trimmed());
}

void ServerProcess::stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    for (int waited = 0; waited < StopTimeoutMs; waited += 10) {
        // Nonzero means the child was reaped, or waitpid failed; either way the pid is forgotten.
        if (waitpid(m_pid, nullptr, WNOHANG) != 0) {
            m_pid = -1;
            return;
        }
        usleep(10 * 1000);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}
