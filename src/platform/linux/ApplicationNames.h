#pragma once

#include "platform/linux/DesktopEntryIndex.h"

#include <QHash>
#include <QStringList>
#include <optional>

// The name the program uses for an application: the untranslated Name= of
// its desktop entry, found by StartupWMClass=, then by a desktop file id equal
// to the window class in any letter case, then by the program the process
// runs; the window class itself when no entry matches.
//
// The desktop entries are read at the first lookup, and each answer is kept
// per window class and process, so asking again costs no file access.
class ApplicationNames
{
public:
    explicit ApplicationNames(
        const QStringList &applicationFolders = DesktopEntryIndex::applicationFolders());

    // `instance` and `windowClass` are the two parts of the window's WM_CLASS;
    // the class is tried first. `pid` is 0 when unknown.
    QString nameFor(const QString &instance, const QString &windowClass, qint64 pid);

    // The file names of the program a process runs: its executable and its first argument.
    static QStringList executablesOf(qint64 pid);

private:
    QString lookUp(const QString &instance, const QString &windowClass, qint64 pid);

    QStringList m_folders;
    std::optional<DesktopEntryIndex> m_index;
    QHash<QString, QString> m_names;
};
