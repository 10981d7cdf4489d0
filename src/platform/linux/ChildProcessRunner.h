#pragma once

#include "platform/ProcessRunner.h"

// Runs each tool in a QProcess of its own that deletes itself when the tool
// has ended; the tool's error output goes to the program's.
class ChildProcessRunner : public ProcessRunner
{
public:
    QString findExecutable(const QString &name) const override;
    void start(const ProcessRequest &request, QObject *context, Done done) override;
};
