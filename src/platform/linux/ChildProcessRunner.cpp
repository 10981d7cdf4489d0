#include "ChildProcessRunner.h"

#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <memory>

QString ChildProcessRunner::findExecutable(const QString &name) const
{
    return QStandardPaths::findExecutable(name);
}

void ChildProcessRunner::start(const ProcessRequest &request, QObject *context, Done done)
{
    // Without a parent: the process outlives a context that goes first, so
    // the tool is never killed halfway (QProcess kills the tool when it is
    // destroyed while the tool runs).
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    auto timedOut = std::make_shared<bool>(false);
    if (request.timeoutMs > 0) {
        auto *limit = new QTimer(process);
        limit->setSingleShot(true);
        QObject::connect(limit, &QTimer::timeout, process, [process, timedOut] {
            *timedOut = true;
            process->kill();
        });
        limit->start(request.timeoutMs);
    }
    const QPointer<QObject> receiver(context);
    auto report = [receiver, done](const ProcessOutcome &outcome) {
        if (receiver && done)
            done(outcome);
    };
    QObject::connect(process, &QProcess::finished, process,
        [process, timedOut, report, timeoutMs = request.timeoutMs](
            int exitCode, QProcess::ExitStatus status) {
            ProcessOutcome outcome;
            outcome.output = process->readAllStandardOutput();
            if (*timedOut) {
                outcome.status = ProcessOutcome::Status::TimedOut;
                outcome.error = QStringLiteral("killed after %1 ms").arg(timeoutMs);
            } else if (status == QProcess::CrashExit) {
                outcome.status = ProcessOutcome::Status::Crashed;
                outcome.error = process->errorString();
            } else {
                outcome.exitCode = exitCode;
            }
            process->deleteLater();
            report(outcome);
        });
    // A tool that never started sends no finished signal. QProcess says so
    // inside start(); queued, the answer comes after start() has returned,
    // as every other answer does.
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [process, report](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            ProcessOutcome outcome;
            outcome.status = ProcessOutcome::Status::FailedToStart;
            outcome.error = process->errorString();
            process->deleteLater();
            report(outcome);
        },
        Qt::QueuedConnection);
    process->start(request.program, request.arguments);
}

template<> std::unique_ptr<ProcessRunner> Platform::createDefault<ProcessRunner>()
{
    return std::make_unique<ChildProcessRunner>();
}
