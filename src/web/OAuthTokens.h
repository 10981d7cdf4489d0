#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

class QJsonObject;

// A signed-in account as the keyring keeps it: the tokens, when the access
// token runs out, and the account's e-mail address.
struct OAuthTokens
{
    QString accessToken;
    QString refreshToken;
    QDateTime expiry; // UTC; invalid when the service did not say
    QString email;

    bool canAuthorize() const { return !accessToken.isEmpty() || !refreshToken.isEmpty(); }

    QByteArray toJson() const;
    // Absent when the text is no such record or authorizes nothing.
    static std::optional<OAuthTokens> fromJson(const QByteArray &json);
    // Takes a token endpoint's answer ("access_token", "expires_in", "refresh_token") over these
    // tokens: a refresh answer without a new refresh token keeps the old one.
    OAuthTokens updatedBy(const QJsonObject &answer, const QDateTime &now) const;
};
