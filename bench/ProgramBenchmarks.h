#pragma once

#include "E2ESession.h"
#include "model/MDict.h"
#include "model/StorageRegistry.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>
#include <functional>

// Runs the registered benchmarks that start the whole program: on an Xvfb of their own, with the
// program's informational logging off, after `prepare` has written the data they share.
inline int runProgramBenchmarks(int argc, char *argv[], const std::function<void()> &prepare)
{
    E2ESession session;
    if (!session.isReady()) {
        qCritical("%s", qPrintable(session.error()));
        return 1;
    }
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("tallowfen.*.debug=false\ntallowfen.*.info=false"));
    prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StorageRegistry::resetForTesting();
    MDict::resetForTesting();
    Platform::resetForTesting();
    return 0;
}
