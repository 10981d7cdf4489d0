/*
 * Holds the texts the backup and restore runners show for each target, one row per kind in a
 * static table that of indexes by the kind's value.
 */
#include "BackupTargetTexts.h"

#include <array>

namespace {

// Shared by iCloud's backup and restore texts for an unavailable drive.
const QString ICloudOffText = QStringLiteral(
    "iCloud drive option is not enable. Please enable it to Backup/Restore data from iCloud");

} // namespace

// Returns a reference into a function-local static, so a caller may keep it for the life of the
// program.
const BackupTargetTexts &BackupTargetTexts::of(BackupTarget::Kind kind)
{
    // Fields left out of a row take the struct's defaults. The local folder row names no target,
    // and the Dropbox row sets no unavailableTitle or unavailableText; it is the only row with
    // finishedOnlyWithStorages, which holds back the finished alert when no storages were carried.
    static const std::array<BackupTargetTexts, 4> table { {
        // LocalFolder
        {
            .sheetTitle = QStringLiteral("Backing up locally..."),
            .finishedText = QStringLiteral("Finished backup locally"),
            .restoreSheetTitle = QStringLiteral("Restoring..."),
            .restoredText = QStringLiteral("Finished restoring from local folder"),
        },
        // ICloud
        {
            .name = QStringLiteral("iCloud"),
            .sheetTitle = QStringLiteral("Backing up to iCloud..."),
            .finishedText = QStringLiteral("Finished backup to iCloud"),
            .unavailableTitle = QStringLiteral("Error iCloud"),
            .unavailableText = ICloudOffText,
            .scheduledUnavailableText
            = QStringLiteral(" iCloud Drive option not enabled. Please enable to backup data to iCloud"),
            .restoreSheetTitle = QStringLiteral("Restoring from iCloud..."),
            .restoredText = QStringLiteral("Finished restoring from iCloud"),
            .restoreUnavailableTitle = QStringLiteral("Erro iCloud"),
            .restoreUnavailableText = ICloudOffText,
        },
        // Dropbox
        {
            .name = QStringLiteral("Dropbox"),
            .sheetTitle = QStringLiteral("Backing up to Dropbox..."),
            .finishedText = QStringLiteral("Finished backup to dropbox"),
            .restoreSheetTitle = QStringLiteral("Restoring from Dropbox..."),
            .restoredText = QStringLiteral("Finished restoring from dropbox."),
            .restoreUnavailableTitle = QStringLiteral("Error"),
            .restoreUnavailableText = QStringLiteral("Please login to dropbox"),
            .finishedOnlyWithStorages = true,
        },
        // GoogleDrive
        {
            .name = QStringLiteral("Google Drive"),
            .sheetTitle = QStringLiteral("Backing up to Google Drive..."),
            .finishedText = QStringLiteral("Finished backup to Google Drive"),
            .unavailableTitle = QStringLiteral("Error"),
            .unavailableText = QStringLiteral("Please login to Google Drive for backing up to Google Drive"),
            .scheduledUnavailableText
            = QStringLiteral("Please login to Google Drive for backing up to Google Drive"),
            .restoreSheetTitle = QStringLiteral("Restoring from Google Drive..."),
            .restoredText = QStringLiteral("Finished restoring from Google Drive"),
            .restoreUnavailableTitle = QStringLiteral("Error"),
            .restoreUnavailableText = QStringLiteral("Please login to google"),
        },
    } };
    // Indexed by the enum's value, so the rows must stay in the order LocalFolder, ICloud,
    // Dropbox, GoogleDrive.
    return table[kind];
}
