#pragma once

#include "backup/BackupItem.h"

#include <QString>
#include <QTimer>
#include <functional>

// Where a backup goes: a local folder, iCloud, Dropbox or Google Drive. The
// runner takes a target through a run: getReady before the progress sheet,
// prepare as the first step behind it, then one backUp per chosen item. A
// target saves the live item (BackupItem::saveLiveItem) before it copies or
// sends it, so what it carries is what the program holds at that moment.
class BackupTarget
{
public:
    enum Kind { LocalFolder, ICloud, Dropbox, GoogleDrive };
    enum class Readiness { Ready, Cancelled, Unavailable };

    using Ready = std::function<void(Readiness readiness)>;
    using StepDone = std::function<void(bool success, const QString &error)>;

    virtual ~BackupTarget() = default;

    virtual Kind kind() const = 0;
    // Asks what the target needs before a run (a folder, a sign-in); Cancelled ends the run quietly.
    virtual void getReady(Ready ready) = 0;
    // The first step behind the sheet (finding the backup folder, checking the link).
    virtual void prepare(StepDone done) { done(true, QString()); }
    // Whether the target carries the item at all.
    virtual bool carries(BackupItem::Kind) const { return true; }
    virtual void backUp(BackupItem::Kind item, StepDone done) = 0;

protected:
    // Steps answer from the event loop, after the call has returned, even when they fail at once.
    static void answerLater(const StepDone &done, bool success, const QString &error)
    {
        QTimer::singleShot(0, [done, success, error] { done(success, error); });
    }
};
