#include "BackupTargetTexts.h"

#include <array>

const BackupTargetTexts &BackupTargetTexts::of(BackupTarget::Kind kind)
{
    static const std::array<BackupTargetTexts, 4> table { {
        // LocalFolder
        { {}, QStringLiteral("Backing up locally..."), QStringLiteral("Finished backup locally"), {}, {}, {},
            false, false },
        // ICloud
        { QStringLiteral("iCloud"), QStringLiteral("Backing up to iCloud..."),
            QStringLiteral("Finished backup to iCloud"), QStringLiteral("Error iCloud"),
            QStringLiteral(
                "iCloud drive option is not enable. Please enable it to Backup/Restore data from iCloud"),
            QStringLiteral(" iCloud Drive option not enabled. Please enable to backup data to iCloud"), true,
            false },
        // Dropbox
        { QStringLiteral("Dropbox"), QStringLiteral("Backing up to Dropbox..."),
            QStringLiteral("Finished backup to dropbox"), {}, {}, {}, true, true },
        // GoogleDrive
        { QStringLiteral("Google Drive"), QStringLiteral("Backing up to Google Drive..."),
            QStringLiteral("Finished backup to Google Drive"), QStringLiteral("Error"),
            QStringLiteral("Please login to Google Drive for backing up to Google Drive"),
            QStringLiteral("Please login to Google Drive for backing up to Google Drive"), true, false },
    } };
    return table[kind];
}
