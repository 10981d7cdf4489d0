/*
 * Records started requests and queues their callbacks; finish() and exit() end them oldest first.
 */
#include "FakeProcessRunner.h"

FakeProcessRunner *FakeProcessRunner::install()
{
    auto runner = std::make_unique<FakeProcessRunner>();
    FakeProcessRunner *raw = runner.get();
    Platform::install<ProcessRunner>(std::move(runner));
    return raw;
}

QString FakeProcessRunner::findExecutable(const QString &name) const
{
    // Example: "git" gives "/usr/bin/git" unless it is marked missing, which gives an empty
    // string.
    return m_missing.contains(name) ? QString() : QStringLiteral("/usr/bin/") + name;
}

void FakeProcessRunner::start(const ProcessRequest &request, QObject *context, Done done)
{
    m_started << request;
    m_running << Running { context, std::move(done) };
}

bool FakeProcessRunner::finish(const ProcessOutcome &outcome)
{
    if (m_running.isEmpty())
        return false;
    const Running running = m_running.takeFirst();
    // A destroyed context or an empty callback still uses up the oldest entry.
    if (running.context && running.done)
        running.done(outcome);
    return true;
}

bool FakeProcessRunner::exit(int exitCode, const QByteArray &output)
{
    // Only the exit code and output are set; the rest keep ProcessOutcome's defaults.
    ProcessOutcome outcome;
    outcome.exitCode = exitCode;
    outcome.output = output;
    return finish(outcome);
}
