// From a copy made in another program to the clip stored, with the real program and a clip history of 100,
// 1,000 or 10,000 clips (goal: a median under 50 ms and no copy lost). Each copy is made with xclip, as
// the peers are measured; its time runs from just before xclip is started to the clip's text file landing
// in the history's folder with the copied text. median_ms and p90_ms are over the single copies, made a
// while apart; lost counts those not stored within three seconds. burst_kept counts the copies of a burst
// of ten, made 100 ms apart, that were each stored.
//
// Run it by hand; it starts its own Xvfb and writes the data into temporary folders:
//   build/bench/bench_clipcapture
#include "ClipCopier.h"
#include "ProgramBenchmarks.h"
#include "TallowfenProcess.h"
#include "TestMain.h"
#include "UserFiles.h"
#include "model/StorageRegistry.h"
#include "platform/fake/FakeHotKeyCenter.h"

#include <QDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>

namespace {

constexpr int SingleCopies = 20;
constexpr int BurstCopies = 10;
constexpr int BurstIntervalMs = 100;
constexpr int StoredWithinMs = 3000;
// Between two single copies, as a user copies: the archive written after one is not still being written.
constexpr int PauseMs = 300;
const QString StoragesRead
    = QString(StorageRegistry::LoadedLog).left(QString(StorageRegistry::LoadedLog).indexOf(':'));

double percentile(QList<double> values, double fraction)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(qsizetype(fraction * double(values.size() - 1) + 0.5));
}

void BM_CopyToStored(benchmark::State &state)
{
    const qint64 count = state.range(0);
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    StorageRegistry::resetForTesting();
    UserFiles::writeClipHistory(count);
    StorageRegistry::resetForTesting();
    TallowfenProcess program;
    if (!program.start(QStringLiteral("tallowfen.model.info=true"))) {
        state.SkipWithError(qPrintable(program.error()));
        return;
    }
    QElapsedTimer loading;
    loading.start();
    while (!program.log().contains(StoragesRead) && loading.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    ClipCopier::Copier copier(QDir(StorageRegistry::storagesPath()).filePath(StorageRegistry::HistoryName));
    int serial = 0;
    for (auto _ : state) {
        QList<double> times;
        for (int i = 0; i < SingleCopies; ++i) {
            copier.copy(QStringLiteral("Single copy %1 at %2 clips").arg(++serial).arg(count));
            times += copier.waitForStored(StoredWithinMs);
            QThread::msleep(PauseMs);
            QCoreApplication::processEvents();
        }
        QElapsedTimer burst;
        burst.start();
        for (int i = 0; i < BurstCopies; ++i) {
            QThread::msleep(std::max<qint64>(0, i * BurstIntervalMs - burst.elapsed()));
            copier.copy(QStringLiteral("Burst copy %1 at %2 clips").arg(++serial).arg(count));
        }
        const QList<double> burstTimes = copier.waitForStored(StoredWithinMs);
        state.SetIterationTime(percentile(times, 0.5) / 1000);
        state.counters["median_ms"] = percentile(times, 0.5);
        state.counters["p90_ms"] = percentile(times, 0.9);
        state.counters["lost"] = SingleCopies - times.size();
        state.counters["burst_kept"] = double(burstTimes.size());
    }
    program.stop();
}

} // namespace

BENCHMARK(BM_CopyToStored)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    // The data is written here with the program's own classes: their hot keys must not be taken here.
    return runProgramBenchmarks(argc, argv, [] { FakeHotKeyCenter::install(); });
}
