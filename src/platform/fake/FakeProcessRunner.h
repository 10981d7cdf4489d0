#pragma once

#include "platform/ProcessRunner.h"

#include <QList>
#include <QPointer>
#include <QSet>

// Runs nothing: records every request, and a test ends the running ones
// with the outcome it wants. Every tool is found unless a test says it is
// missing.
class FakeProcessRunner : public ProcessRunner
{
public:
    static FakeProcessRunner *install();

    QString findExecutable(const QString &name) const override;
    void start(const ProcessRequest &request, QObject *context, Done done) override;

    void setMissing(const QString &name) { m_missing.insert(name); }
    // Every request, the oldest first, ended or not.
    const QList<ProcessRequest> &started() const { return m_started; }
    int runningCount() const { return int(m_running.size()); }
    // Ends the oldest running request with the outcome; false when none runs.
    bool finish(const ProcessOutcome &outcome);
    // Ends the oldest running request as a tool that exits with the code after writing the output.
    bool exit(int exitCode, const QByteArray &output = {});

private:
    struct Running
    {
        QPointer<QObject> context;
        Done done;
    };

    QSet<QString> m_missing;
    QList<ProcessRequest> m_started;
    QList<Running> m_running;
};
