#pragma once

#include <QString>
#include <sys/types.h>

// Clips, notes, shortcuts and settings are the user's own text: no other user
// of the machine may read them. Every file the program makes is readable by
// its owner alone (0600, folders 0700), and files made by an earlier version
// are tightened at start.
namespace PrivateFiles {
// Makes every file and folder the process creates from now on private to
// the user (umask 077). Remembers the umask it had for child processes.
void restrictNewFiles();
// The umask the process had before restrictNewFiles: programs the user runs
// through us (scripts) create files as they would anywhere else.
mode_t inheritedUmask();
// Makes the folder (created when missing) private at once, and everything
// below it in the background (QThreadPool::globalInstance()): files 0600
// (0700 when executable), folders 0700. Links are left alone.
void tighten(const QString &folder);
} // namespace PrivateFiles
