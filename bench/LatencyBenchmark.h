#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <optional>
#include <unistd.h>
#include <vector>

// The shared frame of the latency benchmarks: each repetition is one timed
// try that gives its time in nanoseconds, or nothing with the reason; the
// report shows the median, mean, spread, minimum, maximum and 90th percentile.
namespace LatencyBenchmark {

using Try = std::function<std::optional<qint64>(QString &error)>;

inline double minimum(const std::vector<double> &values)
{
    return *std::min_element(values.begin(), values.end());
}

inline double maximum(const std::vector<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

inline double ninetiethPercentile(const std::vector<double> &values)
{
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, size_t(0.9 * double(sorted.size())))];
}

// Processes events until the condition holds, looking every 0.2 ms: finer than the test helpers' waits,
// which sleep 10 ms between looks. False at the timeout.
inline bool waitFinely(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        usleep(200);
    }
    return true;
}

inline void registerTries(const char *name, int repetitions, Try tryOnce)
{
    benchmark::RegisterBenchmark(name,
        [tryOnce](benchmark::State &state) {
            for (auto _ : state) {
                QString error;
                const std::optional<qint64> nanoseconds = tryOnce(error);
                if (!nanoseconds) {
                    state.SkipWithError(qPrintable(error));
                    break;
                }
                state.SetIterationTime(double(*nanoseconds) / 1e9);
            }
        })
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", minimum)
        ->ComputeStatistics("max", maximum)
        ->ComputeStatistics("p90", ninetiethPercentile);
}

} // namespace LatencyBenchmark
