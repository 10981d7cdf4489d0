// Keyed archive and unarchive of 10,000 small styled texts, each with a bold
// word and a coloured one, as a storage of clips might hold them.
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/StyledText.h"

#include <benchmark/benchmark.h>

namespace {

// Builds one QVariant list of 10,000 styled texts, each of three runs: "Hello" in bold, a plain
// run holding the index, and "in blue" in the colour; both benchmarks work on this list.
QVariant styledTexts()
{
    TextAttributes bold;
    bold.bold = true;
    TextAttributes blue;
    blue.foreground = QColor(20, 40, 200);
    QVariantList texts;
    for (int i = 0; i < 10000; ++i) {
        StyledText text("Hello", bold);
        // For i = 7 this run is " clip number 7 ", so the texts differ only here.
        text.append(StyledText(QStringLiteral(" clip number %1 ").arg(i)));
        text.append(StyledText("in blue", blue));
        texts.append(QVariant::fromValue(text));
    }
    return texts;
}

void archive(benchmark::State &state)
{
    // Built once before the timed loop, so only the archiving is measured.
    const QVariant texts = styledTexts();
    qsizetype bytes = 0;
    for (auto _ : state) {
        auto data = KeyedArchiver::archivedData(texts);
        if (!data)
            state.SkipWithError(qPrintable(data.error()));
        bytes = data->size();
    }
    // Reports the byte size of the archive made in the last iteration.
    state.counters["bytes"] = double(bytes);
}

void unarchive(benchmark::State &state)
{
    // The archive is made once, untimed; each iteration unarchives the same bytes.
    auto data = KeyedArchiver::archivedData(styledTexts());
    for (auto _ : state) {
        auto texts = KeyedUnarchiver::unarchiveObject(*data);
        if (!texts)
            state.SkipWithError(qPrintable(texts.error()));
        // Keeps the unarchived result in use so the call is not dropped as dead code.
        benchmark::DoNotOptimize(texts);
    }
}

} // namespace

BENCHMARK(archive)->Unit(benchmark::kMillisecond);
BENCHMARK(unarchive)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
