#pragma once

#include "backup/BackupItem.h"
#include "backup/BackupTarget.h"
#include "platform/FilePanels.h"

#include <QString>
#include <functional>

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

    using Completion = std::function<void(bool success, const QString &error)>;

    Kind kind() const override { return LocalFolder; }
    void getReady(Ready ready) override;
    void prepare(StepDone done) override;
    void backUp(BackupItem::Kind item, StepDone done) override;
    void getReadyToRestore(Ready ready) override;
    // The folder's copy is at hand: it is answered as it is, without a copy.
    void fetch(BackupItem::Kind item, const QString &destination, Fetched done) override;

    // These save the live item first, then copy it; the work and the
    // completion come from the event loop, after the call has returned.
    void backupGeneralPreferencesLocally(const QString &folder, Completion completion);
    void backupShortcutsLocally(const QString &folder, Completion completion);
    void backupStoragesLocally(const QString &folder, Completion completion);

    // These replace the live item by the folder's copy at once and complete
    // before returning. Reloading the restored data is the caller's.
    void restoreGeneralPreferencesFromLocalPath(const QString &folder, const Completion &completion);
    void restoreShortcutsFromLocalPath(const QString &folder, const Completion &completion);
    void restoreStoragesFromLocalPath(const QString &folder, const Completion &completion);

    static Result<void> backup(BackupItem::Kind kind, const QString &folder);
    static Result<void> restore(BackupItem::Kind kind, const QString &folder);

private:
    static void backupLater(BackupItem::Kind kind, const QString &folder, Completion completion);
    static void complete(const Result<void> &result, const Completion &completion);
    // Refuses a folder where the copy of any item would overlap the program's own data.
    static Result<void> refuseFolder(const QString &folder);
    static Result<void> refuseOverlap(const QString &copy);
    void chooseFolder(const FolderPanel &panel, Ready ready);

    // The folder chosen for the current run.
    QString m_folder;
};
