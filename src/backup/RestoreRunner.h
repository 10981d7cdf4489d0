#pragma once

#include "backup/BackupCoordinator.h"
#include "backup/BackupRunner.h"
#include "backup/BackupSheet.h"
#include "backup/RestoreSafety.h"

#include <QObject>
#include <memory>

// The restore button: with any schedule but Off it fetches the chosen items
// from the chosen target behind the progress sheet, puts them in place
// through RestoreSafety and has the program run on them at once, then ends
// with an alert. There is no question first: the safety copy keeps what was
// replaced. Error texts are shown as they stand. One run at a time.
class RestoreRunner : public QObject
{
    Q_OBJECT

public:
    RestoreRunner(BackupCoordinator &coordinator, BackupSheet &sheet, BackupRunner::TargetFor targetFor,
        QObject *parent = nullptr);

    void restorebackupNow();
    // Has the program read the restored items again: the shortcut tree, the storages (then posts
    // "StringStorageUpdated" once) and the preferences.
    void refreshUIAfterRestore(const QList<BackupItem::Kind> &items);

signals:
    // A restore replaced live items (also when it failed and put them back).
    void restored();

private:
    struct Run;

    void fetchFrom(const std::shared_ptr<Run> &run, int item);
    void put(const std::shared_ptr<Run> &run);
    void fail(const std::shared_ptr<Run> &run, const QString &error);
    static void alert(const std::shared_ptr<Run> &run, const Alert &shown);

    BackupCoordinator &m_coordinator;
    BackupSheet &m_sheet;
    BackupRunner::TargetFor m_targetFor;
};
