#pragma once

#include "backup/BackupTarget.h"

#include <QString>

// What the user sees of a run to each target: one row per target.
struct BackupTargetTexts
{
    // The target as the schedule summary names it; empty for the local folder.
    QString name {};
    QString sheetTitle {};
    QString finishedText {};
    // The alert when the target cannot be used (not signed in, no container).
    QString unavailableTitle {};
    QString unavailableText {};
    // The text of that alert when a scheduled run finds the target unusable.
    QString scheduledUnavailableText {};
    QString restoreSheetTitle {};
    QString restoredText {};
    // The alert when a restore finds the target unusable.
    QString restoreUnavailableTitle {};
    QString restoreUnavailableText {};
    // Whether the closing alert is shown only when the storages were carried.
    bool finishedOnlyWithStorages = false;

    static const BackupTargetTexts &of(BackupTarget::Kind kind);
};
