/*
 * Keeps the login item as a desktop entry file. setLoginItem(true) writes the whole file, false
 * removes it, and isLoginItem reads it back line by line. The default constructor points at the
 * user's autostart folder and the running executable; the other constructor takes both paths.
 * entryText builds the file's text around the executable quoted by quotedArgument.
 */
#include "AutostartLoginItems.h"

#include "foundation/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Quotes an argument of Exec= as desktop entries require: inside double
// quotes, '"', '`', '$' and '\' are escaped; '%' is doubled because Exec
// gives it a meaning of its own.
QString quotedArgument(const QString &argument)
{
    // Example: a"b%c becomes a\"b%%c in the loop, then a\\"b%%c once backslashes are doubled, and
    // is returned inside double quotes.
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
        if (c == u'%')
            quoted += u'%';
    }
    // The desktop entry format reads backslashes in string values once more.
    quoted.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    return u'"' + quoted + u'"';
}

} // namespace

AutostartLoginItems::AutostartLoginItems()
    : AutostartLoginItems(autostartFolder() + FileName, QCoreApplication::applicationFilePath())
{ }

AutostartLoginItems::AutostartLoginItems(const QString &entryPath, const QString &executable)
    : m_entryPath(entryPath)
    , m_executable(executable)
{ }

QString AutostartLoginItems::autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/");
}

QByteArray AutostartLoginItems::entryText(const QString &executable)
{
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Tallowfen\n")
        + "Exec=" + quotedArgument(executable).toUtf8() + '\n'
        + QByteArrayLiteral("Terminal=false\n"
                            "X-GNOME-Autostart-enabled=true\n");
}

bool AutostartLoginItems::isLoginItem() const
{
    QFile entry(m_entryPath);
    // A missing or unreadable entry counts as no login item.
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    while (!entry.atEnd()) {
        const QByteArray line = entry.readLine().trimmed();
        // Only an exact Hidden=true switches the entry off, in whichever group it stands; any
        // other value leaves it on.
        if (line.startsWith("Hidden=") && line.mid(7).trimmed() == "true")
            return false;
    }
    return true;
}

Result<void> AutostartLoginItems::setLoginItem(bool start)
{
    if (!start) {
        // An entry that is already absent counts as removed.
        if (QFile::exists(m_entryPath) && !QFile::remove(m_entryPath))
            return Result<void>::failure(
                QStringLiteral("The autostart entry %1 could not be removed.").arg(m_entryPath));
        return {};
    }
    // The result of mkpath is not checked; a folder that could not be made shows up as a failure
    // to open below.
    QDir().mkpath(QFileInfo(m_entryPath).absolutePath());
    QSaveFile entry(m_entryPath);
    // QSaveFile writes to a temporary file and replaces the entry only on commit, so a failed
    // write leaves any old entry whole.
    if (!entry.open(QIODevice::WriteOnly) || entry.write(entryText(m_executable)) < 0 || !entry.commit()) {
        qCWarning(lcPlatform) << "Could not write the autostart entry" << m_entryPath << entry.errorString();
        return Result<void>::failure(QStringLiteral("The autostart entry %1 could not be written: %2")
                                         .arg(m_entryPath, entry.errorString()));
    }
    return {};
}

template<> std::unique_ptr<LoginItems> Platform::createDefault<LoginItems>()
{
    return std::make_unique<AutostartLoginItems>();
}
