/*
 * Prepares and observes the cloud backup tests. freshLiveItems resets the fakes, the shortcut
 * dictionary and the storage registry, then writes known items. answerOf runs an asynchronous
 * operation and checks that its completion comes exactly once, and only after the starting call
 * has returned. fetchedInto and signInThroughBrowser are built on answerOf; the sign-in approves
 * the page in the fake browser while the answer is awaited.
 */
#include "CloudFixture.h"

#include "FakeBrowser.h"
#include "ShortcutSamples.h"
#include "backup/BackupItem.h"
#include "backup/BackupTarget.h"
#include "foundation/AppFolders.h"
#include "model/MDict.h"
#include "model/StorageRegistry.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"

#include <QDir>
#include <QDirIterator>
#include <QtTest>

void CloudFixture::freshLiveItems()
{
    FakeKeyValueStore::install();
    FakeHotKeyCenter::install();
    FakeUserDefaults::install();
    MDict::resetForTesting();
    StorageRegistry::resetForTesting();
    // Both data folders are removed so that files left by an earlier test do not sit beside the
    // items written next.
    QDir(AppFolders::preferences()).removeRecursively();
    QDir(AppFolders::applicationSupport()).removeRecursively();
    writeFile(BackupItem::livePath(BackupItem::General), "preferences");
    writeFile(BackupItem::livePath(BackupItem::Storages) + "/History/clip.txt", "clip");
    MDict::instance().insertNode(ShortcutSamples::shortcut("addr", QStringLiteral("expansion")), nullptr, 0);
}

void CloudFixture::writeFile(const QString &path, const QByteArray &bytes)
{
    // The parent folders are created first; a file that cannot be fully written ends the run.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("Could not write %s", qPrintable(path));
}

QByteArray CloudFixture::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

CloudFixture::Answer CloudFixture::answerOf(
    const std::function<void(Completion)> &start, const std::function<void()> &meanwhile)
{
    Answer answer;
    int calls = 0;
    // The callback keeps the last answer it was given and counts how many times it was called.
    start([&answer, &calls](bool success, const QString &error) {
        answer = { true, success, error };
        ++calls;
    });
    // An answer already set here was given inside start itself, which counts as a failure even
    // when the operation succeeded; came stays true.
    if (answer.came)
        return { true, false, QStringLiteral("answered before the call returned") };
    if (meanwhile)
        meanwhile();
    // Runs the event loop for up to 20 seconds until the first answer arrives.
    if (!QTest::qWaitFor([&answer] { return answer.came; }, 20'000))
        return { false, false, QStringLiteral("never answered") };
    // A short extra wait lets a late second call arrive so it is counted; for example, two calls
    // give the error "answered 2 times".
    QTest::qWait(10);
    if (calls != 1)
        return { true, false, QStringLiteral("answered %1 times").arg(calls) };
    return answer;
}

CloudFixture::Answer CloudFixture::fetchedInto(
    BackupTarget &target, BackupItem::Kind item, const QString &destination)
{
    return answerOf([&](const Completion &done) {
        target.fetch(
            item, destination, [destination, done](bool success, const QString &error, const QString &path) {
                // A success that reports a path other than the destination becomes a failure
                // naming that path; for example, a fetch into /tmp/a reported at /tmp/b gives
                // "fetched into /tmp/b".
                const bool elsewhere = success && path != destination;
                done(success && !elsewhere, elsewhere ? QStringLiteral("fetched into %1").arg(path) : error);
            });
    });
}

bool CloudFixture::approveInBrowser(FakeWorkspace &workspace)
{
    if (!QTest::qWaitFor([&] { return !workspace.openedUrls().isEmpty(); }, 10'000))
        return false;
    // Only the last opened link is loaded, and only a final HTTP status of 200 counts as approval.
    return FakeBrowser::open(workspace.openedUrls().last()) == 200;
}

CloudFixture::Answer CloudFixture::signInThroughBrowser(
    const std::function<void(Completion)> &start, FakeWorkspace &workspace)
{
    bool approved = false;
    Answer answer = answerOf(start, [&] { approved = approveInBrowser(workspace); });
    // The answer is still returned, with a note added to its error text.
    if (!approved)
        answer.error += QStringLiteral(" (the browser found no sign-in page)");
    return answer;
}

bool CloudFixture::anyFileHolds(const QString &text)
{
    for (const QString &folder : { AppFolders::preferences(), AppFolders::applicationSupport() }) {
        // Hidden files are included and subfolders are walked; each file is read whole and
        // searched for the text as UTF-8 bytes.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            if (readFile(it.next()).contains(text.toUtf8()))
                return true;
    }
    return false;
}
