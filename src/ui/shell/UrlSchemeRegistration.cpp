#include "UrlSchemeRegistration.h"

#include "foundation/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {

QString dataHome()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base;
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
    QString mimeTypes;
    for (const QString &scheme : schemes())
        mimeTypes += SchemeMimePrefix + scheme + QLatin1Char(';');
    QString quoted = executable;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tallowfen\n"
                          "Exec=\"%1\" %u\n"
                          "NoDisplay=true\n"
                          "MimeType=%2\n")
        .arg(quoted, mimeTypes);
}

bool UrlSchemeRegistration::writeDesktopEntry()
{
    const QByteArray text = desktopEntryText(QCoreApplication::applicationFilePath()).toUtf8();
    QFile existing(desktopEntryPath());
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text)
        return true;
    existing.close();
    QDir().mkpath(QFileInfo(desktopEntryPath()).path());
    QSaveFile file(desktopEntryPath());
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        qCWarning(lcUi) << "Cannot write the URL handler entry" << desktopEntryPath() << file.errorString();
        return false;
    }
    return true;
}

bool UrlSchemeRegistration::checkEditorAssignments()
{
    if (!writeDesktopEntry())
        return false;
    if (m_xdgMime.isEmpty()) {
        qCInfo(lcUi) << "No xdg-mime: the URL schemes rely on the desktop reading" << desktopEntryPath();
        return true;
    }
    for (const QString &scheme : schemes())
        askHandler(scheme);
    return true;
}

void UrlSchemeRegistration::askHandler(const QString &scheme)
{
    const QString mimeType = SchemeMimePrefix + scheme;
    runXdgMime({ QStringLiteral("query"), QStringLiteral("default"), mimeType },
        [this, mimeType, scheme](const ProcessOutcome &query) {
            if (!query.succeeded())
                qCWarning(lcUi, "error %d, %s// schema",
                    query.status == ProcessOutcome::Status::Exited ? query.exitCode : -1, qPrintable(scheme));
            else if (QString::fromUtf8(query.output).trimmed() == DesktopEntryName)
                return;
            runXdgMime({ QStringLiteral("default"), DesktopEntryName, mimeType }, {});
        });
}

void UrlSchemeRegistration::runXdgMime(
    const QStringList &arguments, std::function<void(const ProcessOutcome &outcome)> done)
{
    ++m_running;
    Platform::get<ProcessRunner>().start(
        { m_xdgMime, arguments }, this, [this, done](const ProcessOutcome &outcome) {
            if (outcome.status == ProcessOutcome::Status::FailedToStart)
                qCWarning(lcUi) << "xdg-mime did not start:" << outcome.error;
            else if (done)
                done(outcome);
            if (--m_running == 0)
                emit finished();
        });
}
