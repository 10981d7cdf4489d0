// Time from the delimiter key press to the expansion shown in another
// application, through the real tallowfen executable: its event tap hears the
// space, the engine erases the abbreviation and pastes the expansion, and the
// target window fetches the clipboard and shows the text.
//
// Run it by hand; it starts its own Xvfb, tallowfen and target window:
//   build/bench/bench_expansion_latency
// After the figures it prints the median time from the delimiter to each
// stage of the program's expansion trace.
#include "LatencyBenchmark.h"
#include "ProgramBenchmarks.h"
#include "ShortcutSamples.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "foundation/ExpansionTrace.h"
#include "foundation/PropertyList.h"
#include "model/Path.h"
#include "model/toDictFile.h"
#include "platform/KeySender.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <unistd.h>

namespace {

const QString Abbreviation = QStringLiteral("tfx");
const QString Expansion = QStringLiteral("Tallowfen expanded this sentence.");
constexpr int TimeoutMs = 5000;

TargetWindow *target = nullptr;
// When each timed delimiter went out, on the clock of the program's trace.
std::vector<qint64> delimiterTimes;

bool writeShortcutFile()
{
    const ShortcutNode::Ptr group
        = ShortcutSamples::group(0, {}, { ShortcutSamples::shortcut(Abbreviation, Expansion) });
    return PropertyList::writeFile(
        Path::shortcutPath(), QVariantList { QVariant::fromValue(toDict::dictFromShortcutNode(*group)) })
        .ok();
}

// Processes events until the target shows the text; finer than the test helpers' waits.
bool waitForLine(const QString &text)
{
    QElapsedTimer waited;
    waited.start();
    while (target->lineText() != text) {
        if (waited.elapsed() > TimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        usleep(200);
    }
    return true;
}

// One expansion: clear the line, type the abbreviation, then time the space
// until the expansion shows; empty, with the reason, on failure.
std::optional<qint64> expandOnce(QString &error)
{
    KeySender &keys = Platform::get<KeySender>();
    keys.pressKey(MacKeys::A, MacKeys::Command, 1);
    keys.pressKey(MacKeys::Delete, 0, 1);
    if (!waitForLine(QString())) {
        error = QStringLiteral("the target line did not clear");
        return std::nullopt;
    }
    keys.pressKey(MacKeys::T, 0, 1);
    keys.pressKey(MacKeys::F, 0, 1);
    keys.pressKey(MacKeys::X, 0, 1);
    if (!waitForLine(Abbreviation)) {
        error = "the abbreviation did not arrive: " + target->lineText();
        return std::nullopt;
    }
    QElapsedTimer sinceDelimiter;
    sinceDelimiter.start();
    delimiterTimes.push_back(ExpansionTrace::now());
    keys.pressKey(MacKeys::Space, 0, 1);
    if (!waitForLine(Expansion)) {
        error = "the expansion did not arrive: " + target->lineText();
        return std::nullopt;
    }
    return sinceDelimiter.nsecsElapsed();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each trace stage's first line after a delimiter and before the next one, in milliseconds from it.
void printStageMedians(const QString &log)
{
    static const QRegularExpression line(QStringLiteral("stage=(\\w+) t=(\\d+)"));
    std::map<QString, std::vector<double>> offsets;
    std::vector<QString> order;
    std::vector<std::pair<QString, qint64>> stages;
    for (const QRegularExpressionMatch &match : line.globalMatch(log))
        stages.emplace_back(match.captured(1), match.captured(2).toLongLong());
    for (std::size_t trial = 0; trial < delimiterTimes.size(); ++trial) {
        const qint64 start = delimiterTimes[trial];
        const qint64 end = trial + 1 < delimiterTimes.size() ? delimiterTimes[trial + 1]
                                                             : std::numeric_limits<qint64>::max();
        std::map<QString, double> seen;
        for (const auto &[name, time] : stages) {
            if (time >= start && time < end && !seen.count(name))
                seen[name] = double(time - start) / 1e6;
        }
        for (const auto &[name, offset] : seen) {
            if (!offsets.count(name))
                order.push_back(name);
            offsets[name].push_back(offset);
        }
    }
    std::sort(order.begin(), order.end(),
        [&](const QString &a, const QString &b) { return median(offsets[a]) < median(offsets[b]); });
    std::printf("\nStage medians from the delimiter sent (%zu expansions):\n", delimiterTimes.size());
    for (const QString &name : order)
        std::printf(
            "  %-10s %7.2f ms  (%zu seen)\n", qPrintable(name), median(offsets[name]), offsets[name].size());
}

} // namespace

int main(int argc, char *argv[])
{
    return runOnOwnDesktop(argc, argv, [&] {
        TallowfenProcess tallowfen;
        TargetWindow window;
        target = &window;
        QString error;
        if (!writeShortcutFile() || !tallowfen.start(QStringLiteral("tallowfen.trace.debug=true"))
            || !window.start() || !expandOnce(error)) {
            qCritical("Cannot set up: %s", qPrintable(tallowfen.error() + window.error() + error));
            return 1;
        }
        LatencyBenchmark::registerTries("BM_ExpansionLatency", 50, expandOnce);
        runRegisteredBenchmarks(argc, argv);
        // The last clipboard write-back may still be on its way.
        QTest::qWait(500);
        printStageMedians(tallowfen.log());
        return 0;
    });
}
