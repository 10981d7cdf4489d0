#pragma once

#include "E2ESession.h"
#include "TestMain.h"
#include "model/MDict.h"
#include "model/StorageRegistry.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <functional>

// Runs `body` with a Qt application on an Xvfb of its own, in temporary folders of the test
// environment: the frame of the benchmarks that drive a desktop. 1 when the X session cannot start.
inline int runOnOwnDesktop(int argc, char *argv[], const std::function<int()> &body)
{
    TestEnvironment environment;
    E2ESession session;
    if (!session.isReady()) {
        qCritical("%s", qPrintable(session.error()));
        return 1;
    }
    QApplication app(argc, argv);
    const int result = body();
    Platform::resetForTesting();
    return result;
}

// Runs the benchmarks registered so far, with the options of the command line.
inline void runRegisteredBenchmarks(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

// Runs the registered benchmarks that start the whole program, with the program's informational logging
// off, after `prepare` has written the data they share.
inline int runProgramBenchmarks(int argc, char *argv[], const std::function<void()> &prepare)
{
    return runOnOwnDesktop(argc, argv, [&] {
        QLoggingCategory::setFilterRules(QStringLiteral("tallowfen.*.debug=false\ntallowfen.*.info=false"));
        prepare();
        runRegisteredBenchmarks(argc, argv);
        StorageRegistry::resetForTesting();
        MDict::resetForTesting();
        return 0;
    });
}
