#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;

// A desktop tool to run: the program, its arguments and how long it may take.
struct ProcessRequest
{
    QString program;
    QStringList arguments;
    // Past this many milliseconds the tool is killed and counts as timed out; 0 lets it run to its end.
    int timeoutMs = 0;
};

// How a tool ended and what it wrote on its standard output.
struct ProcessOutcome
{
    enum class Status { Exited, FailedToStart, Crashed, TimedOut };

    Status status = Status::Exited;
    int exitCode = 0;
    QByteArray output;
    // Why it did not exit by itself, for the log.
    QString error;

    bool succeeded() const { return status == Status::Exited && exitCode == 0; }
};

// Runs the desktop's command-line tools (xdg-mime, xdg-email, ...) as child
// processes without ever waiting for them: the outcome arrives later, on the
// event loop. Tests install a fake, so they start no tool of the desktop.
class ProcessRunner
{
public:
    using Done = std::function<void(const ProcessOutcome &outcome)>;

    virtual ~ProcessRunner() = default;

    // The tool's path on PATH; empty when the desktop does not have it.
    virtual QString findExecutable(const QString &name) const = 0;
    // Starts the tool. done runs once it has ended, failed to start or timed
    // out, unless context is gone by then; a tool still running when its
    // context goes runs on to its end, unheard.
    virtual void start(const ProcessRequest &request, QObject *context, Done done) = 0;
};

template<> std::unique_ptr<ProcessRunner> Platform::createDefault<ProcessRunner>();
