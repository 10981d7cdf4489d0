#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// The real tallowfen executable, started in the test's X session with the
// test's temporary HOME and XDG folders, as a user's desktop would start it.
class TallowfenProcess
{
public:
    TallowfenProcess() = default;
    ~TallowfenProcess();
    TallowfenProcess(const TallowfenProcess &) = delete;
    TallowfenProcess &operator=(const TallowfenProcess &) = delete;

    // Starts the program with the arguments and waits until its engine listens to the keyboard; extra
    // logging rules (QT_LOGGING_RULES lines) turn on more of its log. False, with error() set, when it
    // does not start, ends, or is not ready in time.
    bool start(const QString &extraLoggingRules = {}, const QStringList &arguments = {});
    // Asks the program to quit as the session would (SIGTERM) and waits for it.
    // True when it ended by itself with exit code 0; otherwise it is killed.
    bool stop();
    // Ends the program with SIGKILL, as a crash or a power cut would: nothing of it runs after. True
    // once it has ended.
    bool kill();

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    QString error() const { return m_error; }
    // What the program wrote to its error output so far.
    QString log() const { return QString::fromUtf8(m_log); }

private:
    bool fail(const QString &error);

    QProcess m_process;
    QByteArray m_log;
    QString m_error;
};
