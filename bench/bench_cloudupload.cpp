// Uploading a storages.zip of 100 MB to a stand-in of Google Drive on
// 127.0.0.1, as a backup sends it: the time of the upload, and how much the
// resident memory grows at its peak while it runs (the file is streamed from
// disk, never read whole). The stand-in counts the bytes without keeping them.
#include "CloudFixture.h"
#include "StandInDrive.h"
#include "backup/GoogleAuthorizer.h"
#include "backup/GoogleDriveTarget.h"
#include "platform/fake/FakeSecretStore.h"
#include "platform/fake/FakeWorkspace.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <benchmark/benchmark.h>

namespace {

constexpr qint64 ZipBytes = 100LL * 1024 * 1024;

// A /proc/self/status figure in KiB, such as "VmRSS" or "VmHWM".
qint64 statusKiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return 0;
}

// The peak of the resident memory starts again from what is resident now.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

void writeZip(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("Could not write %s", qPrintable(path));
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qint64 written = 0; written < ZipBytes; written += block.size()) {
        QRandomGenerator::global()->generate(block.begin(), block.end());
        file.write(block);
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    FakeSecretStore::install();
    FakeWorkspace *workspace = FakeWorkspace::install();
    StandInDrive drive;
    drive.server().setBodyLimit(0);
    QDir().mkpath(home.filePath("config/tallowfen"));
    drive.writeServicesIni();

    GoogleAuthorizer authorizer;
    const auto signedIn
        = CloudFixture::answerOf([&](CloudFixture::Completion done) { authorizer.loginToGoogle(done); },
            [&] { CloudFixture::approveInBrowser(*workspace); });
    if (!signedIn.success)
        qFatal("The sign-in at the stand-in failed: %s", qPrintable(signedIn.error));
    GoogleDriveTarget target(authorizer);
    const auto prepared
        = CloudFixture::answerOf([&](CloudFixture::Completion done) { target.prepare(done); });
    const QString zip = home.filePath("storages.zip");
    writeZip(zip);

    benchmark::RegisterBenchmark("uploadStoragesZip/100MB",
        [&](benchmark::State &state) {
            double peakGrowthMiB = 0;
            for (auto _ : state) {
                resetPeak();
                const qint64 before = statusKiB("VmRSS");
                const auto uploaded = CloudFixture::answerOf([&](CloudFixture::Completion done) {
                    target.uploadStoragesToDrive(
                        zip, drive.filesNamed(GoogleDriveTarget::FolderName).first().id, done);
                });
                if (!uploaded.success)
                    state.SkipWithError(qPrintable(uploaded.error));
                peakGrowthMiB = std::max(peakGrowthMiB, double(statusKiB("VmHWM") - before) / 1024);
            }
            state.counters["peak RSS growth MiB"] = peakGrowthMiB;
            state.counters["sent MB"] = double(drive.server().requests().last().bodySize) / 1e6;
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    if (!prepared.success)
        qFatal("No backup folder at the stand-in: %s", qPrintable(prepared.error));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
