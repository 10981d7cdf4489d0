#pragma once

#include "FakeBackupTarget.h"
#include "backup/BackupService.h"

// The backups the program hands its main window and Settings tab, made as a start makes them (the
// sign-ins read from the keyring the fakes installed), with a sheet that records the progress shown.
// Made after the fakes and destroyed after the windows that were handed it.
struct WindowBackups
{
    FakeBackupSheet sheet;
    BackupService service { sheet };
};
