/*
 * Sets the backup schedule, the target and the items to back up by writing them to BackupSchedule,
 * BackupRunner and MSettings.
 */
#include "BackupChoices.h"

#include "backup/BackupRunner.h"
#include "model/MSettings.h"

void BackupChoices::chooseSchedule(BackupSchedule::Kind kind)
{
    BackupSchedule::setCurrent(kind);
}

void BackupChoices::chooseTarget(BackupTarget::Kind kind)
{
    BackupRunner::setChosenTarget(kind);
}

void BackupChoices::chooseItems(const QList<BackupItem::Kind> &items)
{
    MSettings &settings = MSettings::instance();
    // Each kind sets its own flag, so any kind left out of the list is turned off.
    settings.setBgeneralBack(items.contains(BackupItem::General));
    settings.setBshortcutBack(items.contains(BackupItem::Shortcuts));
    settings.setBcnsBack(items.contains(BackupItem::Storages));
}
