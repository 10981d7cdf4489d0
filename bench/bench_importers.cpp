// Importing other programs' snippet files: 10,000 snippets from an AutoHotkey
// file, and from a TextExpander settings file of 100 groups of 100 snippets.
#include "backup/AHK.h"
#include "backup/ImportHelperTE2.h"
#include "backup/TextExpander.h"
#include "foundation/PropertyList.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Together these give 10,000 snippets per file, and run() checks every import against Snippets, so
// changing either count also changes what counts as a complete import.
constexpr int Groups = 100;
constexpr int SnippetsPerGroup = 100;
constexpr int Snippets = Groups * SnippetsPerGroup;

// Snippet n's text is the same in both files, so the two importers parse texts of equal length.
QString expansion(int n)
{
    return QStringLiteral("The expansion of snippet number %1, a sentence of ordinary length.").arg(n);
}

// The settings are read from and written to a temporary folder.
class BenchFolder
{
public:
    // The variable is set on construction and not restored afterwards, so the settings of each
    // benchmark go to its own temporary folder.
    BenchFolder() { qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8()); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// Each line has the form "::abN::text", e.g. n = 7 gives "::ab7::The expansion of snippet number
// 7, ...". An empty path comes back if the file cannot be opened or is written short, and run()
// then skips.
QString writeAhk(const BenchFolder &folder)
{
    QByteArray text;
    for (int n = 0; n < Snippets; ++n)
        text += QStringLiteral("::ab%1::%2\n").arg(n).arg(expansion(n)).toUtf8();
    const QString path = folder.filePath(QStringLiteral("bench.ahk"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    return path;
}

// Groups and snippets are stored apart: each group lists only its snippet ids, and each snippet
// dictionary carries its own id, so the importer must join them by id.
QString writeTextExpander(const BenchFolder &folder)
{
    namespace TE = ImportHelperTE2;
    QVariantList groups;
    QVariantList snippets;
    for (int g = 0; g < Groups; ++g) {
        QVariantList ids;
        for (int s = 0; s < SnippetsPerGroup; ++s) {
            const int n = g * SnippetsPerGroup + s;
            // The id is n padded with zeros to six digits, e.g. n = 42 gives "5A1F000042-UUID", so
            // every snippet's id is distinct.
            const QString id = QStringLiteral("5A1F%1-UUID").arg(n, 6, 10, QLatin1Char('0'));
            ids << id;
            snippets << QVariant::fromValue(
                OrderedDict { { TE::AbbreviationKey, QStringLiteral("ab%1").arg(n) },
                    { TE::PlainTextKey, expansion(n) }, { TE::SnippetIdKey, id } });
        }
        groups << QVariant::fromValue(OrderedDict { { TE::GroupNameKey, QStringLiteral("Group %1").arg(g) },
            { TE::SnippetIdsKey, ids }, { TE::ExceptionsModeKey, 1 },
            { TE::ExceptionsKey, QVariantList { QStringLiteral("Mail"), QStringLiteral("Safari") } } });
    }
    const QString path = folder.filePath(QStringLiteral("bench.textexpander"));
    const OrderedDict file { { TE::GroupsKey, groups }, { TE::SnippetsKey, snippets } };
    // An empty path on a failed write, as in writeAhk, makes run() skip the benchmark.
    return PropertyList::writeFile(path, QVariant::fromValue(file)).ok() ? path : QString();
}

// Counts the leaves below a node: containers count 0 and everything else 1, e.g. one group of 100
// shortcuts gives 100.
qsizetype shortcutsIn(const ShortcutNode &node)
{
    qsizetype count = node.representedObject()->isContainer() ? 0 : 1;
    for (const ShortcutNode::Ptr &child : node.childNodes())
        count += shortcutsIn(*child);
    return count;
}

void run(benchmark::State &state, const QString &path, ShortcutNode::Ptr (*importWithPath)(const QString &))
{
    if (path.isEmpty()) {
        state.SkipWithError("the file was not written");
        return;
    }
    // The file is measured once, before the timed loop, and written only once per benchmark.
    state.counters["bytes"] = double(QFile(path).size());
    for (auto _ : state) {
        const ShortcutNode::Ptr group = importWithPath(path);
        // An import that yields fewer or more than Snippets shortcuts marks the run with an error.
        if (shortcutsIn(*group) != Snippets)
            state.SkipWithError("not every snippet was imported");
        benchmark::DoNotOptimize(group);
    }
}

void BM_ImportAhk(benchmark::State &state)
{
    BenchFolder folder;
    run(state, writeAhk(folder), &AHK::importWithPath);
}
BENCHMARK(BM_ImportAhk)->Unit(benchmark::kMillisecond);

void BM_ImportTextExpander(benchmark::State &state)
{
    BenchFolder folder;
    run(state, writeTextExpander(folder), &TextExpander::importWithPath);
}
BENCHMARK(BM_ImportTextExpander)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
