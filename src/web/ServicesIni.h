#pragma once

#include <QString>
#include <QUrl>

// "services.ini" in the preferences folder: the program's registrations with
// the cloud services and their addresses, so a user can put in an
// application of their own and tests can point the clients at a stand-in.
// Read anew at every call; a missing file or key gives the default. An
// address must be https, or plain http to 127.0.0.1; any other is refused
// with a log line and the default serves.
class ServicesIni
{
public:
    static inline const QString FileName = QStringLiteral("services.ini");
    static constexpr quint16 DefaultRedirectPort = 46427;
    static constexpr quint16 DefaultICloudCallbackPort = 46428;

    struct Google
    {
        QString clientId;
        QString clientSecret;
        QUrl authUrl;
        QUrl tokenUrl;
        QUrl userinfoUrl;
        QUrl apiUrl;
    };
    struct Dropbox
    {
        QString appKey;
        // Dropbox matches a redirect address exactly, so the listener takes this one port.
        quint16 redirectPort = 0;
        QUrl authUrl;
        QUrl apiUrl;
        QUrl contentUrl;
    };
    struct ICloud
    {
        // The container and the API token of its web services, both made by whoever sets the container up.
        QString container;
        QString apiToken;
        QString environment;
        QUrl apiUrl;
        // The sign-in's callback address named in the container's API token: http://127.0.0.1:<port>/.
        quint16 callbackPort = 0;
    };

    static QString path();
    static Google google();
    static Dropbox dropbox();
    static ICloud icloud();

    // https, or plain http to 127.0.0.1.
    static bool isAllowedAddress(const QUrl &url);
    // The address with the path appended to its own.
    static QUrl joined(const QUrl &base, const QString &path);
};
