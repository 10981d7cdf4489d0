#include "UrlSchemeRegistration.h"

#include "foundation/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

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
    , m_xdgMime(QStandardPaths::findExecutable(QStringLiteral("xdg-mime")))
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
        [this, mimeType, scheme](int exitCode, const QString &handler) {
            if (exitCode != 0)
                qCWarning(lcUi, "error %d, %s// schema", exitCode, qPrintable(scheme));
            else if (handler == DesktopEntryName)
                return;
            runXdgMime({ QStringLiteral("default"), DesktopEntryName, mimeType }, {});
        });
}

void UrlSchemeRegistration::runXdgMime(
    const QStringList &arguments, std::function<void(int exitCode, const QString &output)> done)
{
    auto *process = new QProcess(this);
    ++m_running;
    connect(
        process, &QProcess::finished, this, [this, process, done](int exitCode, QProcess::ExitStatus status) {
            process->deleteLater();
            if (done)
                done(status == QProcess::NormalExit ? exitCode : -1,
                    QString::fromUtf8(process->readAllStandardOutput()).trimmed());
            if (--m_running == 0)
                emit finished();
        });
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        qCWarning(lcUi) << "xdg-mime did not start:" << process->errorString();
        process->deleteLater();
        if (--m_running == 0)
            emit finished();
    });
    process->start(m_xdgMime, arguments);
}
