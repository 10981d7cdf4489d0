// Start-up of the whole program with a large data set: 1,000 shortcuts and
// 100, 1,000, 10,000 or 50,000 clips (goals: the engine running within 90 ms, at 10,000 in 45 MiB, and at
// 50,000 the history readable within 300 ms with a peak under 100 MiB). Measures the time from starting
// the process to its engine listening to the keyboard (the program logs "Expansion engine running"), and
// the resident memory right after (rss_MiB). The storages are read in the background meanwhile:
// readable_ms is the time when they are there with their newest items (what the menus and the Clips tab
// show first), loaded_ms and rss_loaded_MiB the time and the resident memory once every item has been read,
// peak_MiB the most it held until then.
//
// BM_InUse then keeps the program running at 10,000 and 50,000 clips (goals: 50 and 80 MiB): rss_copies_MiB
// after 100 copies made with xclip, each stored before the next, and rss_idle_MiB after 30 s without
// anything happening, during which wakeups_per_min counts how often its threads woke (goal: under 10).
//
// Run it by hand; it starts its own Xvfb and writes the data into temporary folders:
//   build/bench/bench_startup
// Two builds are compared in one run by naming both, each in turn measured at each size:
//   TALLOWFEN_BENCH_PROGRAMS=/tmp/tallowfen-before:build/src/tallowfen build/bench/bench_startup
#include "ClipCopier.h"
#include "ClipHistoryBench.h"
#include "ProgramBenchmarks.h"
#include "TestMain.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "platform/fake/FakeHotKeyCenter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QThread>
#include <benchmark/benchmark.h>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr int ShortcutCount = 1000;
constexpr int TimeoutMs = 30000;
constexpr int Copies = 100;
constexpr int StoredWithinMs = 3000;
constexpr int SettleMs = 2000;
constexpr int IdleMs = 30000;
const QByteArray EngineRunning = QByteArrayLiteral("Expansion engine running");
// The start of a log line, before its figures.
QByteArray logStart(const char *line)
{
    return QByteArray(line).left(QByteArray(line).indexOf(':'));
}

const QByteArray StoragesReadable = logStart(StorageRegistry::ReadableLog);
const QByteArray StoragesRead = logStart(StorageRegistry::LoadedLog);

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

void copyFolder(const QString &from, const QString &to)
{
    if (QProcess::execute(QStringLiteral("cp"), { QStringLiteral("-a"), from, to }) != 0)
        qFatal("Cannot copy %s to %s", qPrintable(from), qPrintable(to));
}

// Puts a clip history of `count` clips in place. The first time a size is asked for, its clips are
// written (each clip file synced to disk: minutes at 50,000) and a copy is set aside; later that copy is
// put back, so that every start finds the same history, whatever the runs before it added.
void writeClips(qint64 count)
{
    const QString storages = StorageRegistry::storagesPath();
    const QString kept = storages + QStringLiteral(".%1").arg(count);
    if (QFileInfo::exists(kept)) {
        QDir(storages).removeRecursively();
        copyFolder(kept, storages);
        return;
    }
    ClipHistoryBench::writeHistory(count);
    std::fprintf(stderr, "Data: %d shortcuts, %lld clips\n", ShortcutCount, static_cast<long long>(count));
    StorageRegistry::resetForTesting();
    MSettings::resetForTesting();
    copyFolder(storages, kept);
}

// The programs measured: the one built beside the benchmark, or those named in TALLOWFEN_BENCH_PROGRAMS
// (paths separated by colons), taken in turn at each size, to compare two builds in one run.
QStringList programs()
{
    const QString named = qEnvironmentVariable("TALLOWFEN_BENCH_PROGRAMS");
    if (named.isEmpty())
        return { QStringLiteral(TALLOWFEN_EXECUTABLE) };
    return named.split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

// A field of the process's status in /proc, in KiB for the memory ones.
std::optional<qint64> statusField(qint64 pid, const QByteArray &name, const QString &task = {})
{
    QFile status(task.isEmpty() ? QStringLiteral("/proc/%1/status").arg(pid)
                                : QStringLiteral("/proc/%1/task/%2/status").arg(pid).arg(task));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return std::nullopt;
}

double mib(std::optional<qint64> kib)
{
    return kib ? double(*kib) / 1024 : 0;
}

// How often each thread of the process has been put to sleep and woken so far, by thread id.
QHash<QString, qint64> wakeUps(qint64 pid)
{
    QHash<QString, qint64> switches;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        switches.insert(task,
            statusField(pid, "voluntary_ctxt_switches", task).value_or(0)
                + statusField(pid, "nonvoluntary_ctxt_switches", task).value_or(0));
    }
    return switches;
}

// The wake-ups between two counts, of the threads there at the end (one started meanwhile counted from
// nothing). A thread that ended meanwhile (a pool's idle thread expiring) is left out: its count went
// with it, and subtracting it made the figure negative. Each thread that woke is named on the error
// output, so a figure above the goal tells where to look.
qint64 wakeUpsBetween(qint64 pid, const QHash<QString, qint64> &before, const QHash<QString, qint64> &after)
{
    qint64 woken = 0;
    for (auto thread = after.cbegin(); thread != after.cend(); ++thread) {
        const qint64 count = thread.value() - before.value(thread.key(), 0);
        woken += count;
        QFile name(QStringLiteral("/proc/%1/task/%2/comm").arg(pid).arg(thread.key()));
        if (count > 0 && name.open(QIODevice::ReadOnly))
            std::fprintf(
                stderr, "  %lld wake-ups: %s", static_cast<long long>(count), name.readAll().constData());
    }
    return woken;
}

// The program as the benchmarks start it, with its error output gathered.
class Program
{
public:
    Program()
    {
        // The lines waited for are informational ones, which the program leaves out unless told.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_LOGGING_RULES"),
            QStringLiteral("tallowfen.*.debug=false\ntallowfen.*.info=true"));
        m_process.setProcessEnvironment(environment);
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process,
            [this] { m_log += m_process.readAllStandardError(); });
    }
    ~Program()
    {
        ::kill(pid_t(m_process.processId()), SIGTERM);
        m_process.waitForFinished(10000);
    }

    void start(const QString &executable)
    {
        m_elapsed.start();
        m_process.start(executable, {});
    }
    // Waits until the program has logged the line; false when it did not in time.
    bool waitForLog(const QByteArray &line)
    {
        while (!m_log.contains(line) && m_elapsed.elapsed() < TimeoutMs
            && m_process.state() != QProcess::NotRunning) {
            m_process.waitForReadyRead(10);
            QCoreApplication::processEvents();
        }
        return m_log.contains(line);
    }
    double msSinceStart() const { return double(m_elapsed.nsecsElapsed()) / 1e6; }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
    QByteArray m_log;
    QElapsedTimer m_elapsed;
};

void BM_StartUntilEngineRuns(benchmark::State &state, const QString &executable)
{
    writeClips(state.range(0));
    for (auto _ : state) {
        Program program;
        program.start(executable);
        if (!program.waitForLog(EngineRunning)) {
            state.SkipWithError("The program did not start its engine");
            return;
        }
        state.SetIterationTime(program.msSinceStart() / 1000);
        state.counters["rss_MiB"] = mib(statusField(program.pid(), "VmRSS"));
        if (program.waitForLog(StoragesReadable))
            state.counters["readable_ms"] = program.msSinceStart();
        if (program.waitForLog(StoragesRead)) {
            state.counters["loaded_ms"] = program.msSinceStart();
            state.counters["rss_loaded_MiB"] = mib(statusField(program.pid(), "VmRSS"));
            state.counters["peak_MiB"] = mib(statusField(program.pid(), "VmHWM"));
        }
    }
}

void BM_InUse(benchmark::State &state, const QString &executable)
{
    writeClips(state.range(0));
    for (auto _ : state) {
        Program program;
        program.start(executable);
        if (!program.waitForLog(StoragesRead)) {
            state.SkipWithError("The program did not read its storages");
            return;
        }
        ClipCopier::Copier copier(
            QDir(StorageRegistry::storagesPath()).filePath(StorageRegistry::HistoryName));
        int stored = 0;
        for (int i = 0; i < Copies; ++i) {
            copier.copy(QStringLiteral("Copy %1 of the session").arg(i));
            stored += int(copier.waitForStored(StoredWithinMs).size());
        }
        state.counters["stored"] = stored;
        state.counters["rss_copies_MiB"] = mib(statusField(program.pid(), "VmRSS"));
        // Whatever the last copy set going (the archive written, the clip index refreshed) ends first.
        QThread::msleep(SettleMs);
        const QHash<QString, qint64> before = wakeUps(program.pid());
        QThread::msleep(IdleMs);
        state.counters["wakeups_per_min"]
            = double(wakeUpsBetween(program.pid(), before, wakeUps(program.pid()))) * 60'000 / IdleMs;
        state.counters["rss_idle_MiB"] = mib(statusField(program.pid(), "VmRSS"));
        state.SetIterationTime(1);
    }
}

// Each benchmark once for every program, the programs in turn at each size. With several programs, their
// names end in "/program:" and the program's place in the list.
void registerBenchmarks()
{
    const QStringList executables = programs();
    const auto nameOf = [&](const char *benchmark, qsizetype program) {
        return executables.size() == 1 ? std::string(benchmark)
                                       : std::string(benchmark) + "/program:" + std::to_string(program);
    };
    for (const qint64 count : { 100, 1000, 10000, 50000 }) {
        for (qsizetype program = 0; program < executables.size(); ++program) {
            benchmark::RegisterBenchmark(nameOf("BM_StartUntilEngineRuns", program).c_str(),
                BM_StartUntilEngineRuns, executables.at(program))
                ->Arg(count)
                ->Iterations(1)
                ->Repetitions(5)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->ReportAggregatesOnly(true);
        }
    }
    for (const qint64 count : { 10000, 50000 }) {
        for (qsizetype program = 0; program < executables.size(); ++program) {
            benchmark::RegisterBenchmark(
                nameOf("BM_InUse", program).c_str(), BM_InUse, executables.at(program))
                ->Arg(count)
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    return runProgramBenchmarks(argc, argv, [] {
        // The data is written here with the program's own classes: their hot keys must not be taken here.
        FakeHotKeyCenter::install();
        writeShortcuts();
        registerBenchmarks();
    });
}
