#include "XvfbServer.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
constexpr int StartTimeoutMs = 15000;
constexpr int StopTimeoutMs = 5000;
} // namespace

XvfbServer::XvfbServer()
{
    start();
}

XvfbServer::~XvfbServer()
{
    stop();
}

void XvfbServer::start()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        m_error = QStringLiteral("cannot make a pipe for Xvfb");
        return;
    }
    // Everything the child needs is prepared before fork(): after it only
    // async-signal-safe calls are allowed.
    const QByteArray fdText = QByteArray::number(fds[1]);
    const char *argv[] = { "Xvfb", "-displayfd", fdText.constData(), "-screen", "0", "1280x1024x24",
        "-nolisten", "tcp", nullptr };
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        fcntl(fds[1], F_SETFD, 0); // the write end must survive exec
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execvp(argv[0], const_cast<char **>(argv));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        m_error = QStringLiteral("cannot fork for Xvfb");
        return;
    }
    m_pid = pid;
    m_display = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (m_display.isEmpty()) {
        m_error = QStringLiteral("Xvfb did not report a display; is it installed (scripts/setup)?");
        stop();
    }
}

// Xvfb writes the display number followed by a newline once it accepts
// connections; the pipe closes without it when the server fails.
QString XvfbServer::readDisplayNumber(int fd)
{
    QByteArray number;
    pollfd readable { fd, POLLIN, 0 };
    while (!number.endsWith('\n')) {
        const int ready = poll(&readable, 1, StartTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        char buffer[16];
        const ssize_t count = ready > 0 ? read(fd, buffer, sizeof buffer) : -1;
        if (count <= 0)
            return {};
        number.append(buffer, count);
    }
    return QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

void XvfbServer::stop()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    for (int waited = 0; waited < StopTimeoutMs; waited += 10) {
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
