/*
 * Signs in to Google through the shared OAuthSession flow, building the configuration from
 * ServicesIni each time it is needed. Before the tokens are stored, it asks the userinfo endpoint
 * for the account's e-mail using the new access token. If that lookup fails, the sign-in fails
 * with the service's error_description, or with the network error's text when the body has none.
 */
#include "GoogleOAuthClient.h"

#include "web/ServicesIni.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {

OAuthSession::Config googleConfig()
{
    const ServicesIni::Google google = ServicesIni::google();
    // Port 0 lets the listener take any free port, and no extra authorization parameters are
    // added.
    return { google.authUrl, google.tokenUrl, google.clientId, google.clientSecret, GoogleOAuthClient::Scope,
        0, {} };
}

} // namespace

GoogleOAuthClient::GoogleOAuthClient(QObject *parent)
    : OAuthSession(KeyringItem, googleConfig, parent)
{ }

void GoogleOAuthClient::completeAccount(const OAuthTokens &tokens,
    std::function<void(const OAuthTokens &)> next, std::function<void(const QString &error)> failed)
{
    QNetworkRequest request(ServicesIni::google().userinfoUrl);
    request.setRawHeader("Authorization", "Bearer " + tokens.accessToken.toLatin1());
    request.setTransferTimeout(30'000);
    QNetworkReply *reply = network().get(request);
    connect(reply, &QNetworkReply::finished, this, [reply, tokens, next, failed] {
        reply->deleteLater();
        // The body is read before the error check, so a failed answer can still supply its
        // error_description.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        if (reply->error() != QNetworkReply::NoError) {
            failed(answer.value(QStringLiteral("error_description")).toString(reply->errorString()));
            return;
        }
        OAuthTokens withEmail = tokens;
        withEmail.email = answer.value(QStringLiteral("email")).toString();
        next(withEmail);
    });
}
