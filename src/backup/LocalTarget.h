#pragma once

#include "backup/BackupItem.h"
#include "backup/BackupTarget.h"
#include "platform/FilePanels.h"

#include <QString>

// Backs the three backup items up into a folder of the user's choice, and
// restores them from one. A backup writes only the item asked for; other
// entries of the folder stay as they are. Each copy is made under a temporary
// name and swapped in, so a failure keeps the earlier copy. A folder where
// the copy of any item would be, hold or lie inside any live item is refused
// before anything is copied: as a backup target it asks for the folder in an
// open panel before each run and checks it for every item before the first
// copy. Main thread only.
class LocalTarget : public BackupTarget
{
public:
    static inline const QString PanelTitle = QStringLiteral("Backup Location");
    static inline const QString PanelPrompt = QStringLiteral("Save Backup Location");
    static inline const QString RestorePanelTitle = QStringLiteral("Restore Location");
    static inline const QString RestorePanelPrompt = QStringLiteral("Restore from this Location");

    Kind kind() const override { return LocalFolder; }
    void getReady(Ready ready) override;
    void prepare(StepDone done) override;
    void backUp(BackupItem::Kind item, StepDone done) override;
    void getReadyToRestore(Ready ready) override;
    // The folder's copy is at hand: it is answered as it is, without a copy.
    void fetch(BackupItem::Kind item, const QString &destination, Fetched done) override;

    // Saves the live item first, then copies it into the folder.
    static Result<void> backup(BackupItem::Kind kind, const QString &folder);

private:
    // The copy and its answer come from the event loop, after the call has returned.
    static void backupLater(BackupItem::Kind kind, const QString &folder, StepDone done);
    static void complete(const Result<void> &result, const StepDone &done);
    // Refuses a folder where the copy of any item would overlap the program's own data.
    static Result<void> refuseFolder(const QString &folder);
    static Result<void> refuseOverlap(const QString &copy);
    void chooseFolder(const FolderPanel &panel, Ready ready);

    // The folder chosen for the current run.
    QString m_folder;
};
