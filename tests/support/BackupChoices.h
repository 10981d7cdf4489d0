#pragma once

#include "backup/BackupItem.h"
#include "backup/BackupSchedule.h"
#include "backup/BackupTarget.h"

#include <QList>

// The Backup pane's choices, set in the settings as its buttons set them:
// exactly one schedule and one target.
namespace BackupChoices {
void chooseSchedule(BackupSchedule::Kind kind);
void chooseTarget(BackupTarget::Kind kind);
void chooseItems(const QList<BackupItem::Kind> &items);
} // namespace BackupChoices
