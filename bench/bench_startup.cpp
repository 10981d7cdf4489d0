// Start-up of the whole program with a large data set: 1,000 shortcuts and
// 100, 1,000 or 10,000 clips (goal at 10,000: at most 90 ms and 45 MiB). Measures the time from starting
// the process to its engine listening to the keyboard (the program logs "Expansion engine running"),
// and the resident memory right after (rss_MiB). The storages are read in the background meanwhile:
// loaded_ms and rss_loaded_MiB are the time and the resident memory once they have been read.
//
// Run it by hand; it starts its own Xvfb and writes the data into temporary folders:
//   build/bench/bench_startup
#include "ProgramBenchmarks.h"
#include "TestMain.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "model/StringStorage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <optional>

namespace {

constexpr int ShortcutCount = 1000;
constexpr int TimeoutMs = 30000;
const QByteArray EngineRunning = QByteArrayLiteral("Expansion engine running");
const QByteArray StoragesRead
    = QByteArray(StorageRegistry::LoadedLog).left(QByteArray(StorageRegistry::LoadedLog).indexOf(':'));

void writeShortcuts()
{
    auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(QStringLiteral("Many"), 0, {}));
    for (int i = 0; i < ShortcutCount; ++i) {
        group->appendChild(ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(
            QStringLiteral(";s%1").arg(i), QStringLiteral("Expansion number %1 of the benchmark").arg(i))));
    }
    MDict::instance().setMyShortcuts(ShortcutNodeList { group });
    if (!MDict::instance().saveDictionary(Path::shortcutPath()).ok())
        qFatal("Cannot write the shortcut file");
}

// Replaces the clip history on disk by one of `count` clips, unless it has that many already.
void writeClips(qint64 count)
{
    static qint64 written = -1;
    if (written == count)
        return;
    written = count;
    StorageRegistry::resetForTesting();
    QDir(StorageRegistry::storagesPath()).removeRecursively();
    MSettings::instance().setAllowsClipsDuplicate(false); // every clip differs: no need to look
    StorageRegistry &registry = StorageRegistry::sharedRegistry();
    StringStoragePtr history
        = registry.createStorageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
    for (qint64 i = 0; i < count; ++i)
        history->insertStringData(
            QStringLiteral("Clip number %1, a copied line of text").arg(i).toUtf8(), {});
    std::fprintf(stderr, "Data: %d shortcuts, %lld clips\n", ShortcutCount,
        static_cast<long long>(history->storageDescription().size()));
    registry.flush();
    MSettings::resetForTesting();
}

// Resident memory of the process in KiB, from /proc.
std::optional<qint64> residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return std::nullopt;
}

void BM_StartUntilEngineRuns(benchmark::State &state)
{
    writeClips(state.range(0));
    for (auto _ : state) {
        QProcess program;
        QByteArray log;
        QObject::connect(&program, &QProcess::readyReadStandardError, &program,
            [&] { log += program.readAllStandardError(); });
        QElapsedTimer elapsed;
        elapsed.start();
        program.start(QStringLiteral(TALLOWFEN_EXECUTABLE), {});
        const auto waitForLog = [&](const QByteArray &line) {
            while (!log.contains(line) && elapsed.elapsed() < TimeoutMs
                && program.state() != QProcess::NotRunning) {
                program.waitForReadyRead(10);
                QCoreApplication::processEvents();
            }
        };
        waitForLog(EngineRunning);
        const double seconds = elapsed.nsecsElapsed() / 1e9;
        const std::optional<qint64> engineKiB = residentKiB(program.processId());
        if (!log.contains(EngineRunning)) {
            state.SkipWithError("The program did not start its engine");
            program.kill();
            program.waitForFinished();
            return;
        }
        state.SetIterationTime(seconds);
        if (engineKiB)
            state.counters["rss_MiB"] = double(*engineKiB) / 1024;
        waitForLog(StoragesRead);
        if (log.contains(StoragesRead)) {
            state.counters["loaded_ms"] = double(elapsed.nsecsElapsed()) / 1e6;
            if (const auto kib = residentKiB(program.processId()))
                state.counters["rss_loaded_MiB"] = double(*kib) / 1024;
        }
        ::kill(pid_t(program.processId()), SIGTERM);
        program.waitForFinished(10000);
    }
}

} // namespace

BENCHMARK(BM_StartUntilEngineRuns)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    return runProgramBenchmarks(argc, argv, writeShortcuts);
}
