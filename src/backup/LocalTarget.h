#pragma once

#include "backup/BackupItem.h"
#include "backup/BackupTarget.h"

#include <QString>
#include <functional>

// Backs the three backup items up into a folder of the user's choice, and
// restores them from one. A backup writes only the item asked for; other
// entries of the folder stay as they are. Each copy is made under a temporary
// name and swapped in, so a failure keeps the earlier copy, and a folder that
// is, holds or lies inside the live item is refused before anything is copied.
// As a backup target it asks for the folder in an open panel before each run.
// Main thread only.
class LocalTarget : public BackupTarget
{
public:
    static inline const QString PanelTitle = QStringLiteral("Backup Location");
    static inline const QString PanelPrompt = QStringLiteral("Save Backup Location");

    using Completion = std::function<void(bool success, const QString &error)>;

    Kind kind() const override { return LocalFolder; }
    void getReady(Ready ready) override;
    void backUp(BackupItem::Kind item, StepDone done) override;

    // These save the live item first, then copy it; the work and the
    // completion come from the event loop, after the call has returned.
    void backupGeneralPreferencesLocally(const QString &folder, Completion completion);
    void backupShortcutsLocally(const QString &folder, Completion completion);
    void backupStoragesLocally(const QString &folder, Completion completion);

    // These replace the live item by the folder's copy at once and complete
    // before returning. Reloading the restored data is the caller's.
    void restoreGeneralPreferencesFromLocalPath(const QString &folder, Completion completion);
    void restoreShortcutsFromLocalPath(const QString &folder, Completion completion);
    void restoreStoragesFromLocalPath(const QString &folder, Completion completion);

    static Result<void> backup(BackupItem::Kind kind, const QString &folder);
    static Result<void> restore(BackupItem::Kind kind, const QString &folder);

private:
    static void backupLater(BackupItem::Kind kind, const QString &folder, Completion completion);
    static void complete(const Result<void> &result, const Completion &completion);
    static Result<void> refuseOverlap(const QString &copy, const QString &live);

    // The folder chosen for the current run.
    QString m_folder;
};
