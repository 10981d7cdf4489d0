#include "BackupChoices.h"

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
    MSettings &settings = MSettings::instance();
    settings.setBOff(kind == BackupSchedule::Off);
    settings.setBManual(kind == BackupSchedule::Manual);
    settings.setBDaily(kind == BackupSchedule::Daily);
    settings.setBWeekly(kind == BackupSchedule::Weekly);
    settings.setBMonthly(kind == BackupSchedule::Monthly);
}

void BackupChoices::chooseTarget(BackupTarget::Kind kind)
{
    MSettings &settings = MSettings::instance();
    settings.setBlocalBack(kind == BackupTarget::LocalFolder);
    settings.setBcloudBack(kind == BackupTarget::ICloud);
    settings.setBdropboxBack(kind == BackupTarget::Dropbox);
    settings.setBgoogleBack(kind == BackupTarget::GoogleDrive);
}

void BackupChoices::chooseItems(const QList<BackupItem::Kind> &items)
{
    MSettings &settings = MSettings::instance();
    settings.setBgeneralBack(items.contains(BackupItem::General));
    settings.setBshortcutBack(items.contains(BackupItem::Shortcuts));
    settings.setBcnsBack(items.contains(BackupItem::Storages));
}
