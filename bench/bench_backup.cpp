// The storages folder of 1,000 and 10,000 clips (each a text file and a name
// file in the clip history's folder, beside the storages archive): the time
// to zip it, as the cloud targets send it, and to copy it into a backup
// folder, as the local backup does, and the size of the zip.
#include "backup/SafeFs.h"
#include "backup/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A storages folder with the clips, made once per size.
QString storagesWith(int clips, QTemporaryDir &dir)
{
    const QString storages = dir.filePath(QStringLiteral("Storages"));
    QDir().mkpath(storages + QStringLiteral("/History"));
    writeFile(storages + QStringLiteral("/storages.dat"), QByteArray(64 * 1024, 'a'));
    for (int i = 0; i < clips; ++i) {
        const QString clip = storages + QStringLiteral("/History/clip-%1").arg(i);
        writeFile(clip + QStringLiteral(".txt"),
            QStringLiteral("Copied text number %1, a sentence or two as people copy them.").arg(i).toUtf8());
        writeFile(clip + QStringLiteral(".name"), QStringLiteral("Clip %1").arg(i).toUtf8());
    }
    return storages;
}

void zipStorages(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString storages = storagesWith(int(state.range(0)), dir);
    const QString zip = dir.filePath(QStringLiteral("storages.zip"));
    for (auto _ : state) {
        if (auto zipped = ZipArchive::zipFolderContents(storages, zip); !zipped)
            state.SkipWithError(qPrintable(zipped.error()));
    }
    state.counters["zip bytes"] = double(QFileInfo(zip).size());
}

void backUpStoragesLocally(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString storages = storagesWith(int(state.range(0)), dir);
    const QString copy = dir.filePath(QStringLiteral("backup/Storages"));
    QDir().mkpath(dir.filePath(QStringLiteral("backup")));
    for (auto _ : state) {
        if (auto copied = SafeFs::replaceWithCopy(storages, copy); !copied)
            state.SkipWithError(qPrintable(copied.error()));
    }
}

} // namespace

BENCHMARK(zipStorages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(backUpStoragesLocally)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
