#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// What the naming of applications needs from one desktop entry.
struct DesktopEntry
{
    QString id; // the desktop file id, e.g. "org.example.Fennel.desktop"
    QString name; // the untranslated Name=
    QString startupWmClass; // StartupWMClass=
    QStringList executables; // file names of the programs of Exec= and TryExec=
    // Exec= starts its program with nothing but field codes (%f, %U, ...): the application's main entry,
    // where another entry of the same program opens one of its parts ("--preferences").
    bool plainExec = false;
    QString icon; // Icon=: a theme icon name or an absolute path
    bool noDisplay = false; // NoDisplay=true: installed, but kept out of application lists
};

// The application entries installed for the user and the system, read once.
//
// Folders are given in order of precedence (the user's first, as XDG asks):
// an entry hides every later one with the same desktop file id, and an entry
// marked Hidden=true hides them without taking their place.
class DesktopEntryIndex
{
public:
    static inline const QString EntryGroup = QStringLiteral("[Desktop Entry]");

    // The applications folders of XDG_DATA_HOME and XDG_DATA_DIRS, in order of precedence.
    static QStringList applicationFolders();

    explicit DesktopEntryIndex(const QStringList &folders);

    // Every entry, in order of precedence and then of file path.
    const QList<DesktopEntry> &entries() const { return m_entries; }

    // Each finder gives the first match, in order of precedence and then of file path.
    // The entry whose StartupWMClass= equals the window class.
    const DesktopEntry *findByStartupWmClass(const QString &wmClass) const;
    // The entry whose desktop file id, less ".desktop", equals the name in any letter case.
    const DesktopEntry *findById(const QString &name) const;
    // The entry whose Exec= or TryExec= program has this file name; of several, the first whose Exec=
    // is plain.
    const DesktopEntry *findByExecutable(const QString &fileName) const;

    // The first program of an Exec= value: its file name, past an "env VAR=value" prefix.
    static QString executableOf(const QString &exec);
    // Whether the Exec= value gives its program no argument other than field codes.
    static bool isPlainExec(const QString &exec);

private:
    void readFolder(const QString &folder, QSet<QString> &seenIds);
    static bool read(const QString &path, DesktopEntry &entry);
    static void readExec(const QString &exec, DesktopEntry &entry);

    QList<DesktopEntry> m_entries;
};
