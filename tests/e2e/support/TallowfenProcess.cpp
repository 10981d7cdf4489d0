/*
 * Runs the tallowfen executable through QProcess, appending its standard error to m_log as it
 * arrives, and judges readiness by two log lines: the engine's enabled line and the launch's
 * running-info line. start() turns debug logging off and info logging on so those lines appear,
 * then waits until both are logged or the process has ended. stop() asks with terminate and kills
 * after a timeout. fail() records the message and kills a process still running.
 */
#include "TallowfenProcess.h"

#include "DesktopTools.h"
#include "engine/EventTap.h"
#include "ui/shell/ZimroAppDelegate.h"

namespace {
constexpr int StartTimeoutMs = 15000;
constexpr int StopTimeoutMs = 10000;

// The launch logs the program's name, version and system once its windows are shown, in the same pass
// that then makes the demo shortcuts; the engine listens before all that.
bool launched(const QByteArray &log)
{
    // The fixed text between the second and third "%s" of the format, computed once. With "a %s b
    // %s c %s d" it is " c ".
    static const QByteArray line = QString::fromLatin1(ZimroAppDelegate::RunningInfoLog)
                                       .section(QStringLiteral("%s"), 2, 2)
                                       .toLatin1();
    return log.contains(EventTap::EnabledLog) && log.contains(line);
}
} // namespace

TallowfenProcess::~TallowfenProcess()
{
    stop();
}

bool TallowfenProcess::start(const QString &extraLoggingRules, const QStringList &arguments)
{
    stop();
    m_log.clear();
    m_error.clear();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The info lines tell when the engine listens and the launch is done; the debug lines are noise here.
    environment.insert(QStringLiteral("QT_LOGGING_RULES"),
        QStringLiteral("tallowfen.*.debug=false\ntallowfen.*.info=true\n") + extraLoggingRules);
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is discarded; only the error channel is read.
    m_process.setStandardOutputFile(QProcess::nullDevice());
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
        [this] { m_log += m_process.readAllStandardError(); });
    m_process.start(QStringLiteral(TALLOWFEN_EXECUTABLE), arguments);
    if (!m_process.waitForStarted(StartTimeoutMs))
        return fail(QStringLiteral("tallowfen did not start: ") + m_process.errorString());
    const bool ready = DesktopTools::waitFor(
        [this] { return launched(m_log) || m_process.state() == QProcess::NotRunning; }, StartTimeoutMs);
    // The wait also ends when the process exits, so the log is checked again to tell a launch from
    // an early exit.
    if (!ready || !launched(m_log))
        return fail(QStringLiteral("tallowfen did not start listening: ") + log());
    return true;
}

bool TallowfenProcess::stop()
{
    // A process that is not running is judged only by its last exit status and code below.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!DesktopTools::waitFor(
                [this] { return m_process.state() == QProcess::NotRunning; }, StopTimeoutMs)) {
            m_process.kill();
            m_process.waitForFinished(StopTimeoutMs);
            // The result is false here even though the process has now ended.
            return fail(QStringLiteral("tallowfen did not quit in time"));
        }
    }
    if (m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0)
        return true;
    // A nonzero exit reads "tallowfen ended with exit code 3"; a crash reads "a crash" followed by
    // the code.
    m_error = QStringLiteral("tallowfen ended with %1 %2")
                  .arg(m_process.exitStatus() == QProcess::CrashExit ? "a crash" : "exit code")
                  .arg(m_process.exitCode());
    return false;
}

bool TallowfenProcess::kill()
{
    m_process.kill();
    // True only when the process ends within StopTimeoutMs.
    return m_process.waitForFinished(StopTimeoutMs);
}

bool TallowfenProcess::fail(const QString &error)
{
    m_error = error;
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(StopTimeoutMs);
    }
    return false;
}
