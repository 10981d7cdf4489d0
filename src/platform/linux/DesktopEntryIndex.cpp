/*
 * Indexes application desktop entries from the XDG applications folders and finds them by window
 * class, id or executable name. The constructor reads the folders in order, and an id seen in an
 * earlier folder hides later files with the same id, so the data home that applicationFolders
 * lists first overrides the system folders. read parses only the entry group, unescaping values,
 * and keeps entries of type Application that have a name and are not hidden. Exec and TryExec are
 * reduced to an executable file name; plainExec marks an Exec whose arguments are all field codes,
 * which findByExecutable prefers.
 */
#include "DesktopEntryIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Undoes the escapes of a desktop entry string value.
QString unescape(const QString &value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value.at(i) != QLatin1Char('\\') || i + 1 == value.size()) {
            result += value.at(i);
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            result += QLatin1Char(' ');
            break;
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        case 'r':
            result += QLatin1Char('\r');
            break;
        // Any other escaped character stands for itself: "a\;b" gives "a;b", and "a\sb" above
        // gives "a b".
        default:
            result += next;
            break;
        }
    }
    return result;
}

// Splits a command line the way the desktop entry format quotes it.
QStringList splitCommand(const QString &command)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command.at(i);
        // Only inside quotes does a backslash take the next character literally; outside quotes it
        // stays part of the word.
        if (quoted && c == QLatin1Char('\\') && i + 1 < command.size()) {
            word += command.at(++i);
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && c.isSpace()) {
            if (inWord)
                words << std::exchange(word, {});
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

// The words of an Exec= value from its program on, past an "env VAR=value" prefix.
QStringList commandOf(const QString &exec)
{
    QStringList words = splitCommand(exec);
    // Matches on the file name, so /usr/bin/env counts too. Example: env LANG=C /usr/bin/editor %U
    // gives /usr/bin/editor and %U.
    if (!words.isEmpty() && QFileInfo(words.first()).fileName() == QLatin1String("env")) {
        words.removeFirst();
        while (!words.isEmpty() && words.first().contains(QLatin1Char('=')))
            words.removeFirst();
    }
    return words;
}

} // namespace

QStringList DesktopEntryIndex::applicationFolders()
{
    // Empty or unset variables fall back to the defaults the XDG base directory rules give.
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");

    // The data home comes first, so its entries win over the system folders'.
    QStringList folders { QDir::cleanPath(dataHome + QStringLiteral("/applications")) };
    for (const QString &dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        folders << QDir::cleanPath(dir + QStringLiteral("/applications"));
    return folders;
}

DesktopEntryIndex::DesktopEntryIndex(const QStringList &folders)
{
    QSet<QString> seenIds;
    for (const QString &folder : folders)
        readFolder(folder, seenIds);
}

void DesktopEntryIndex::readFolder(const QString &folder, QSet<QString> &seenIds)
{
    const QDir root(folder);
    QStringList paths;
    // Subfolders are searched as well. The paths are sorted so that clashing ids resolve the same
    // way each time: a-b.desktop sorts before a/b.desktop, since '-' comes before '/', and takes
    // the id a-b.desktop.
    QDirIterator it(folder, { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << root.relativeFilePath(it.next());
    paths.sort();

    for (const QString &relative : paths) {
        // A file in a subfolder has the folder names, joined by '-', in its id.
        const QString id = QString(relative).replace(QLatin1Char('/'), QLatin1Char('-'));
        if (seenIds.contains(id))
            continue;
        // The id counts as seen even when read rejects the file, so a hidden entry in the data
        // home hides the system entry with the same id.
        seenIds << id;
        DesktopEntry entry;
        entry.id = id;
        if (read(root.filePath(relative), entry))
            m_entries << entry;
    }
}

// False for entries that name no application: hidden ones, links, folders.
bool DesktopEntryIndex::read(const QString &path, DesktopEntry &entry)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inEntryGroup = false;
    bool isApplication = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Another group header switches reading off until the entry group appears again.
            inEntryGroup = line == EntryGroup;
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Comments and lines without '=' are skipped.
        if (!inEntryGroup || equals < 0 || line.startsWith(QLatin1Char('#')))
            continue;
        const QString key = line.left(equals).trimmed();
        // Every value is unescaped here, Exec included, before splitCommand applies the command
        // quoting.
        const QString value = unescape(line.mid(equals + 1).trimmed());
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("StartupWMClass"))
            entry.startupWmClass = value;
        else if (key == QLatin1String("TryExec"))
            entry.executables << executableOf(value);
        else if (key == QLatin1String("Exec"))
            readExec(value, entry);
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("NoDisplay"))
            entry.noDisplay = value == QLatin1String("true");
        else if (key == QLatin1String("Type"))
            isApplication = value == QLatin1String("Application");
        else if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            return false;
    }
    // An empty Exec or TryExec leaves an empty name, dropped here.
    entry.executables.removeAll(QString());
    return isApplication && !entry.name.isEmpty();
}

QString DesktopEntryIndex::executableOf(const QString &exec)
{
    const QStringList words = commandOf(exec);
    // Only the file name is kept: /usr/bin/editor gives editor.
    return words.isEmpty() ? QString() : QFileInfo(words.first()).fileName();
}

void DesktopEntryIndex::readExec(const QString &exec, DesktopEntry &entry)
{
    entry.executables << executableOf(exec);
    // A repeated Exec key adds another executable, and the last one decides plainExec.
    entry.plainExec = isPlainExec(exec);
}

bool DesktopEntryIndex::isPlainExec(const QString &exec)
{
    // A field code is a whole word of one letter after '%'. "editor %U" is plain, "editor
    // --preferences" is not, and "editor" alone is plain because all_of over no words is true.
    static const QRegularExpression fieldCode(QStringLiteral("^%[a-zA-Z]$"));
    const QStringList words = commandOf(exec);
    return !words.isEmpty() && std::all_of(words.cbegin() + 1, words.cend(), [](const QString &word) {
        return fieldCode.match(word).hasMatch();
    });
}

const DesktopEntry *DesktopEntryIndex::findByStartupWmClass(const QString &wmClass) const
{
    for (const DesktopEntry &entry : m_entries) {
        // An empty class matches nothing, not even entries that have no StartupWMClass.
        if (!wmClass.isEmpty() && entry.startupWmClass == wmClass)
            return &entry;
    }
    return nullptr;
}

const DesktopEntry *DesktopEntryIndex::findById(const QString &name) const
{
    // Case is ignored: "Editor" finds editor.desktop, and an entry in a subfolder is found by its
    // id with '-' in it.
    const QString id = name + QStringLiteral(".desktop");
    for (const DesktopEntry &entry : m_entries) {
        if (!name.isEmpty() && entry.id.compare(id, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

// A program may have entries for parts of it besides its main one ("editor --preferences" beside
// "editor %U"), whose ids may sort first: a copy made in the editor is no copy made in its settings.
const DesktopEntry *DesktopEntryIndex::findByExecutable(const QString &fileName) const
{
    const DesktopEntry *found = nullptr;
    for (const DesktopEntry &entry : m_entries) {
        if (fileName.isEmpty() || !entry.executables.contains(fileName))
            continue;
        // The first plain entry wins; failing that, the first matching entry in index order, which
        // is folder order and then sorted path.
        if (entry.plainExec)
            return &entry;
        if (!found)
            found = &entry;
    }
    return found;
}
