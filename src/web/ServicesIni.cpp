/*
 * Reads the program's service registrations from services.ini, one QSettings group for each
 * service, with a built-in value for each missing key. Each getter opens the file afresh, so an
 * edit takes effect at the next call. Addresses are checked with isAllowedAddress and ports with a
 * range check. A refused value falls back to its default rather than failing the call.
 */
#include "ServicesIni.h"

#include "foundation/AppFolders.h"
#include "foundation/Logging.h"

#include <QSettings>

namespace {

QUrl address(const QSettings &ini, const QString &key, const char *fallback)
{
    const QString given = ini.value(key).toString();
    // A missing or empty key takes the default silently; only an address that was given and then
    // refused is logged.
    if (given.isEmpty())
        return QUrl(QString::fromLatin1(fallback));
    QUrl url(given);
    if (ServicesIni::isAllowedAddress(url))
        return url;
    qCWarning(lcWeb, "services.ini: %s is neither https nor http to 127.0.0.1; the default serves",
        qUtf8Printable(key));
    return QUrl(QString::fromLatin1(fallback));
}

quint16 port(const QSettings &ini, const QString &key, quint16 fallback)
{
    bool valid = false;
    const uint given = ini.value(key, fallback).toUInt(&valid);
    // toUInt fails on text that is not a number, and 0 or anything above 65535 is out of range.
    // For example, "abc" or 70000 yield the fallback, while 8080 is kept.
    return quint16(valid && given > 0 && given < 65536 ? given : fallback);
}

} // namespace

QString ServicesIni::path()
{
    // Plain concatenation, so the result names a file inside the folder only if preferences() ends
    // in a separator.
    return AppFolders::preferences() + FileName;
}

ServicesIni::Google ServicesIni::google()
{
    QSettings ini(path(), QSettings::IniFormat);
    // Each key below is read relative to the [google] group; the built-in client id and secret
    // apply when the file names none.
    ini.beginGroup(QStringLiteral("google"));
    return {
        ini.value(QStringLiteral("client_id"),
               QStringLiteral("501247760813-h6cw2nq0zv4bj7ysd3xpa9ke1gum5tof.apps.googleusercontent.com"))
            .toString(),
        ini.value(QStringLiteral("client_secret"), QStringLiteral("Tq2Lw9PbRnX4cHs7Jm0Vd-Ke")).toString(),
        address(ini, QStringLiteral("auth_url"), "https://accounts.google.com/o/oauth2/v2/auth"),
        address(ini, QStringLiteral("token_url"), "https://oauth2.googleapis.com/token"),
        address(ini, QStringLiteral("userinfo_url"), "https://openidconnect.googleapis.com/v1/userinfo"),
        address(ini, QStringLiteral("api_url"), "https://www.googleapis.com"),
    };
}

ServicesIni::Dropbox ServicesIni::dropbox()
{
    QSettings ini(path(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("dropbox"));
    return {
        ini.value(QStringLiteral("app_key"), QStringLiteral("q3fk8wzt1mr7xdp")).toString(),
        port(ini, QStringLiteral("redirect_port"), DefaultRedirectPort),
        address(ini, QStringLiteral("auth_url"), "https://www.dropbox.com/oauth2/authorize"),
        address(ini, QStringLiteral("api_url"), "https://api.dropboxapi.com"),
        address(ini, QStringLiteral("content_url"), "https://content.dropboxapi.com"),
    };
}

ServicesIni::ICloud ServicesIni::icloud()
{
    // api_token has no default, so it stays empty unless the file gives one.
    QSettings ini(path(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("icloud"));
    return {
        ini.value(QStringLiteral("container"), QStringLiteral("iCloud.com.brindlecove.tallowfen")).toString(),
        ini.value(QStringLiteral("api_token")).toString(),
        ini.value(QStringLiteral("environment"), QStringLiteral("production")).toString(),
        address(ini, QStringLiteral("api_url"), "https://api.apple-cloudkit.com"),
        port(ini, QStringLiteral("callback_port"), DefaultICloudCallbackPort),
    };
}

bool ServicesIni::isAllowedAddress(const QUrl &url)
{
    // A value with no host, such as a bare word, is refused whatever its scheme.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

QUrl ServicesIni::joined(const QUrl &base, const QString &path)
{
    QUrl url = base;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    return url;
}
