/*
 * Writes a desktop entry that names the program's URL schemes, plus its icon, under the user's
 * data folder, rewriting each file only when its bytes differ. Where xdg-mime exists, it is then
 * asked to make the entry the default for every scheme type whose mimeapps.list default is not
 * already the entry. The XDG variables decide the paths, with folders under home as the fallback.
 * xdg-mime runs through the platform's process runner without waiting; m_running counts the runs
 * under way, and finished() is emitted when that count falls back to zero.
 */
#include "UrlSchemeRegistration.h"

#include "foundation/Logging.h"
#include "ui/shell/CommandLine.h"
#include "ui/statusitem/StatusItemControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

// The icon is built into this library, which the linker would drop unless asked for.
static void initImages()
{
    Q_INIT_RESOURCE(images);
}

namespace {

// The folder the XDG variable names, or its default under the home folder.
QString xdgFolder(const char *variable, const QString &inHome)
{
    const QString folder = qEnvironmentVariable(variable);
    // An unset, empty or relative value falls back to the home default; with XDG_DATA_HOME unset,
    // dataHome() gives the home path plus "/.local/share".
    return folder.isEmpty() || QDir::isRelativePath(folder) ? QDir::homePath() + inHome : folder;
}

QString dataHome()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

} // namespace

UrlSchemeRegistration::UrlSchemeRegistration(QObject *parent)
    : QObject(parent)
    , m_xdgMime(Platform::get<ProcessRunner>().findExecutable(QStringLiteral("xdg-mime")))
{ }

QString UrlSchemeRegistration::desktopEntryPath()
{
    return dataHome() + QStringLiteral("/applications/") + DesktopEntryName;
}

QString UrlSchemeRegistration::desktopEntryText(const QString &executable)
{
    // Each type is followed by ";", so two schemes give four types, e.g.
    // "x-scheme-handler/tallowfen;x-scheme-handler/TALLOWFEN;…;".
    QString mimeTypes;
    for (const QString &mimeType : schemeMimeTypes())
        mimeTypes += mimeType + QLatin1Char(';');
    const QString program = execArgument(executable);
    // %2 fills both Exec lines, so the action runs the same program; the main one takes the URL
    // through %u.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tallowfen\n"
                          "Icon=%1\n"
                          "Exec=%2 %u\n"
                          "MimeType=%3\n"
                          "Categories=Utility;\n"
                          "Actions=AddSelection;\n"
                          "\n"
                          "[Desktop Action AddSelection]\n"
                          "Name=Add Selection to Shortcuts\n"
                          "Exec=%2 --%4\n")
        .arg(IconName, program, mimeTypes, CommandLine::AddSelectionOption);
}

QStringList UrlSchemeRegistration::schemeMimeTypes()
{
    // Desktop tools compare scheme types exactly, so a link written in capitals is found by its own entry.
    QStringList types;
    for (const QString &scheme : schemes())
        types << SchemeMimePrefix + scheme << SchemeMimePrefix + scheme.toUpper();
    return types;
}

QString UrlSchemeRegistration::execArgument(const QString &program)
{
    static const QRegularExpression reserved(QStringLiteral("[\\s\"'\\\\<>~|&;$*?#`()]"));
    // A '%' in the path is doubled first, since a single one would start an Exec field code.
    QString argument = QString(program).replace(QLatin1Char('%'), QStringLiteral("%%"));
    // "/usr/bin/tallowfen" holds nothing reserved and is returned unquoted; "/opt/My
    // App/tallowfen" has a space and goes on to be quoted.
    if (!argument.contains(reserved))
        return argument;
    // Inside quotes, ", `, $ and \ take a backslash before them.
    QString quoted;
    for (const QChar c : argument) {
        if (QStringLiteral("\"`$\\").contains(c))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The entry's own escaping then writes every backslash twice.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString UrlSchemeRegistration::iconPath()
{
    return dataHome() + QStringLiteral("/icons/hicolor/64x64/apps/") + IconName + QStringLiteral(".png");
}

QString UrlSchemeRegistration::mimeappsListPath()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/mimeapps.list");
}

bool UrlSchemeRegistration::namesDefault(const QString &mimeappsList, const QString &mimeType)
{
    bool inDefaults = false;
    // Section headers switch inDefaults, so a type listed only under [Added Associations] counts
    // as not the default. The first matching line decides: with
    // "=other.desktop;tallowfen-url-handler.desktop;" the answer is false.
    for (const QString &rawLine : mimeappsList.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inDefaults = line == QLatin1String("[Default Applications]");
        } else if (inDefaults && line.section(QLatin1Char('='), 0, 0).trimmed() == mimeType) {
            // Desktop tools take the first entry of the list that exists; ours is sure only when first.
            const QString first = line.section(QLatin1Char('='), 1).section(QLatin1Char(';'), 0, 0).trimmed();
            return first == DesktopEntryName;
        }
    }
    return false;
}

bool UrlSchemeRegistration::writeDesktopEntry()
{
    // The resource must be registered before the icon's resource path can be opened.
    initImages();
    QFile icon(StatusItemControl::StatusImageResource);
    // A missing icon only warns; the method's result comes from the entry alone.
    if (!icon.open(QIODevice::ReadOnly) || !writeWhenDiffers(iconPath(), icon.readAll()))
        qCWarning(lcUi) << "The URL handler entry shows no icon:" << iconPath() << "was not written";
    return writeWhenDiffers(
        desktopEntryPath(), desktopEntryText(QCoreApplication::applicationFilePath()).toUtf8());
}

bool UrlSchemeRegistration::writeWhenDiffers(const QString &path, const QByteArray &data)
{
    QFile existing(path);
    // Identical bytes mean no write at all, so the file is left untouched.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == data)
        return true;
    existing.close();
    // The applications or icon folder may not exist yet on a fresh account.
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file in
    // place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        qCWarning(lcUi) << "Cannot write" << path << file.errorString();
        return false;
    }
    return true;
}

bool UrlSchemeRegistration::checkEditorAssignments()
{
    // The entry has to exist before xdg-mime is asked to name it as a default.
    if (!writeDesktopEntry())
        return false;
    if (m_xdgMime.isEmpty()) {
        qCInfo(lcUi) << "No xdg-mime: the URL schemes rely on the desktop reading" << desktopEntryPath();
        return true;
    }
    // When there is nothing to claim, xdg-mime is not run and finished() is never emitted.
    if (const QStringList types = typesToClaim(); !types.isEmpty())
        makeDefault(types);
    return true;
}

// xdg-mime's own query would not do: it finds the entry among the desktop files and answers it, while
// GLib's launcher (gio open, the links of GTK programs) takes a scheme's handler from the list alone.
QStringList UrlSchemeRegistration::typesToClaim()
{
    QFile list(mimeappsListPath());
    const QString text = list.open(QIODevice::ReadOnly) ? QString::fromUtf8(list.readAll()) : QString();
    QStringList types;
    for (const QString &type : schemeMimeTypes()) {
        if (!namesDefault(text, type))
            types << type;
    }
    return types;
}

void UrlSchemeRegistration::makeDefault(const QStringList &types)
{
    // One run covers every type, e.g. "default tallowfen-url-handler.desktop
    // x-scheme-handler/tallowfen …".
    runXdgMime(QStringList { QStringLiteral("default"), DesktopEntryName } + types,
        [types](const ProcessOutcome &made) {
            if (!made.succeeded())
                qCWarning(lcUi, "error %d, %s// schema",
                    made.status == ProcessOutcome::Status::Exited ? made.exitCode : -1,
                    qPrintable(types.join(QLatin1Char(' '))));
        });
}

void UrlSchemeRegistration::runXdgMime(
    const QStringList &arguments, std::function<void(const ProcessOutcome &outcome)> done)
{
    // The count is raised before the start, so finished() waits for every run that has begun.
    ++m_running;
    Platform::get<ProcessRunner>().start(
        { m_xdgMime, arguments }, this, [this, done = std::move(done)](const ProcessOutcome &outcome) {
            if (outcome.status == ProcessOutcome::Status::FailedToStart)
                qCWarning(lcUi) << "xdg-mime did not start:" << outcome.error;
            else if (done)
                done(outcome);
            // The count falls whatever the outcome, including a run that failed to start.
            if (--m_running == 0)
                emit finished();
        });
}
