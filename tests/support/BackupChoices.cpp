#include "BackupChoices.h"

#include "backup/BackupRunner.h"
#include "model/MSettings.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeLoginItems.h"
#include "platform/fake/FakeSoundPlayer.h"

void BackupChoices::freshSettings()
{
    FakeKeyValueStore::install();
    FakeSoundPlayer::install();
    FakeHotKeyCenter::install();
    FakeLoginItems::install();
    MSettings::resetForTesting();
}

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
    settings.setBgeneralBack(items.contains(BackupItem::General));
    settings.setBshortcutBack(items.contains(BackupItem::Shortcuts));
    settings.setBcnsBack(items.contains(BackupItem::Storages));
}
