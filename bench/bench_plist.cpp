// Property-list XML write and read of a tree the size of a large shortcut
// file: 100 groups, each with an array of 100 shortcut dictionaries.
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Each shortcut dictionary keeps its four keys in order, with an empty "app" string; for g = 3 and
// s = 5 the shortcut is ";s3x5".
QVariant shortcutTree()
{
    QVariantList groups;
    for (int g = 0; g < 100; ++g) {
        QVariantList shortcuts;
        for (int s = 0; s < 100; ++s) {
            shortcuts.append(QVariant::fromValue(OrderedDict {
                { "shortcut", QStringLiteral(";s%1x%2").arg(g).arg(s) },
                { "expansion",
                    QStringLiteral("Kind regards,\nthe expansion number %1 of group %2").arg(s).arg(g) },
                { "label", QStringLiteral("Label %1").arg(s) },
                { "app", QString() },
            }));
        }
        groups.append(QVariant::fromValue(OrderedDict {
            { "name", QStringLiteral("Group %1").arg(g) },
            { "status", 0 },
            { "shortcuts", shortcuts },
        }));
    }
    return QVariant::fromValue(OrderedDict { { "groups", groups } });
}

void writeXml(benchmark::State &state)
{
    const QVariant tree = shortcutTree();
    qsizetype bytes = 0;
    for (auto _ : state) {
        // Only the last document's size is kept, which is the same each iteration because the tree
        // does not change.
        auto xml = PropertyList::toXml(tree);
        bytes = xml->size();
        benchmark::DoNotOptimize(xml);
    }
    state.counters["bytes"] = double(bytes);
}

void readXml(benchmark::State &state)
{
    // The document is serialised once, outside the loop, so only the parsing is timed.
    const QByteArray xml = *PropertyList::toXml(shortcutTree());
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::fromData(xml));
}

void writeFile(benchmark::State &state)
{
    const QVariant tree = shortcutTree();
    QTemporaryDir dir;
    const QString path = dir.filePath("shortcuts.plist");
    for (auto _ : state) {
        // Every iteration writes to the same path and replaces the previous file; a failed write
        // marks the run with an error.
        if (!PropertyList::writeFile(path, tree))
            state.SkipWithError("the file was not written");
    }
}

void readFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shortcuts.plist");
    // The file is written once before the loop, so only reading is timed; if the write fails, the
    // run is marked with an error.
    if (!PropertyList::writeFile(path, shortcutTree()))
        state.SkipWithError("the file was not written");
    for (auto _ : state)
        benchmark::DoNotOptimize(PropertyList::readFile(path));
}

} // namespace

// All four benchmarks report in milliseconds, since one pass over the 10,000 dictionaries is far
// longer than a microsecond.
BENCHMARK(writeXml)->Unit(benchmark::kMillisecond);
BENCHMARK(readXml)->Unit(benchmark::kMillisecond);
BENCHMARK(writeFile)->Unit(benchmark::kMillisecond);
BENCHMARK(readFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
