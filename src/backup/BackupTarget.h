#pragma once

#include "backup/BackupItem.h"

#include <QString>
#include <QTimer>
#include <functional>

// Where a backup goes: a local folder, iCloud, Dropbox or Google Drive. The
// runner takes a target through a run: getReady before the progress sheet,
// prepare as the first step behind it, then one backUp per chosen item. A
// target saves the live item (BackupItem::saveLiveItem) before it copies or
// sends it, so what it carries is what the program holds at that moment. A
// restore goes the same way with getReadyToRestore and one fetch per item;
// what is fetched replaces nothing by itself.
class BackupTarget
{
public:
    enum Kind { LocalFolder, ICloud, Dropbox, GoogleDrive };
    enum class Readiness { Ready, Cancelled, Unavailable };

    using Ready = std::function<void(Readiness readiness)>;
    using StepDone = std::function<void(bool success, const QString &error)>;
    using Fetched = std::function<void(bool success, const QString &error, const QString &path)>;

    virtual ~BackupTarget() = default;

    virtual Kind kind() const = 0;
    // Asks what the target needs before a run (a folder, a sign-in); Cancelled ends the run quietly.
    virtual void getReady(Ready ready) = 0;
    // The first step behind the sheet (finding the backup folder, checking the link).
    // By value, as the targets that do prepare keep the callback past the call.
    // NOLINTNEXTLINE(performance-unnecessary-value-param)
    virtual void prepare(StepDone done) { done(true, QString()); }
    // Whether the target carries the item at all.
    virtual bool carries(BackupItem::Kind) const { return true; }
    virtual void backUp(BackupItem::Kind item, StepDone done) = 0;

    // Asks what the target needs before a restore.
    virtual void getReadyToRestore(Ready ready) { getReady(std::move(ready)); }
    // Fetches the backup's copy of the item, into the destination or, when the copy is at hand
    // already, nowhere; answers the path of the copy. The storages come as a zip file or a folder.
    virtual void fetch(BackupItem::Kind item, const QString &destination, Fetched done) = 0;
    // Whether restored storages are laid over the live ones (files the backup lacks stay) rather than
    // replacing them.
    virtual bool mergesStorages() const { return false; }

protected:
    // Steps answer from the event loop, after the call has returned, even when they fail at once.
    static void answerLater(const StepDone &done, bool success, const QString &error)
    {
        QTimer::singleShot(0, [done, success, error] { done(success, error); });
    }
};
