/*
 * Maps a window's WM_CLASS parts and process id to an application name through a desktop entry
 * index. nameFor() answers from a cache and calls lookUp() only on a miss. lookUp() builds the
 * index on its first use and tries StartupWMClass, then the desktop id, then the executables that
 * executablesOf() reads from /proc.
 */
#include "ApplicationNames.h"

#include <QFile>
#include <QFileInfo>

ApplicationNames::ApplicationNames(const QStringList &applicationFolders)
    : m_folders(applicationFolders)
{ }

QString ApplicationNames::nameFor(const QString &instance, const QString &windowClass, qint64 pid)
{
    // The newlines keep the parts apart: instance "a" with class "bc" and instance "ab" with class
    // "c" would both give "abc" without them.
    const QString key = instance + QLatin1Char('\n') + windowClass + QLatin1Char('\n') + QString::number(pid);
    auto found = m_names.constFind(key);
    if (found == m_names.constEnd())
        found = m_names.insert(key, lookUp(instance, windowClass, pid));
    return *found;
}

QString ApplicationNames::lookUp(const QString &instance, const QString &windowClass, qint64 pid)
{
    // Built on first need, so constructing ApplicationNames reads no files.
    if (!m_index)
        m_index.emplace(m_folders);

    auto firstOf = [](const QStringList &keys, auto find) -> const DesktopEntry * {
        for (const QString &key : keys) {
            if (const DesktopEntry *entry = find(key))
                return entry;
        }
        return nullptr;
    };
    const DesktopEntryIndex &index = *m_index;
    // Class comes before instance in each pass, and a StartupWMClass match for either one beats an
    // id match for either one.
    const QStringList classes { windowClass, instance };
    const DesktopEntry *entry
        = firstOf(classes, [&](const QString &wmClass) { return index.findByStartupWmClass(wmClass); });
    if (!entry)
        entry = firstOf(classes, [&](const QString &wmClass) { return index.findById(wmClass); });
    // A pid of 0 or below means unknown, and then /proc is not read.
    if (!entry && pid > 0)
        entry = firstOf(
            executablesOf(pid), [&](const QString &program) { return index.findByExecutable(program); });
    // With no entry the window class itself is the answer, and nameFor() caches it like any other.
    return entry ? entry->name : windowClass;
}

QStringList ApplicationNames::executablesOf(qint64 pid)
{
    const QString process = QStringLiteral("/proc/") + QString::number(pid);
    QStringList programs;

    // A program replaced on disk while running reads "/usr/bin/app (deleted)".
    QString executable = QFileInfo(process + QStringLiteral("/exe")).symLinkTarget();
    executable.remove(QStringLiteral(" (deleted)"));
    if (!executable.isEmpty())
        programs << QFileInfo(executable).fileName();

    QFile commandLine(process + QStringLiteral("/cmdline"));
    if (commandLine.open(QIODevice::ReadOnly)) {
        // cmdline holds NUL-separated arguments, and only the first one, the program, is kept. An
        // empty or unreadable file gives an empty name, which is skipped.
        const QByteArray first = commandLine.readAll().split('\0').value(0);
        const QString program = QFileInfo(QString::fromLocal8Bit(first)).fileName();
        // Skipped when it equals the executable's file name, so a program started directly is
        // listed only once.
        if (!program.isEmpty() && !programs.contains(program))
            programs << program;
    }
    return programs;
}
