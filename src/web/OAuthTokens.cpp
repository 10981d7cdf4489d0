/*
 * Turns the stored account record into compact JSON and back, and folds a token endpoint's answer
 * into it. fromJson refuses any text that is not a JSON object, and any record that has neither
 * token, so a blank record reads as absent. updatedBy works on a copy, keeps the e-mail address
 * and computes the expiry from expires_in against the clock it is given.
 */
#include "OAuthTokens.h"

#include <QJsonDocument>
#include <QJsonObject>

QByteArray OAuthTokens::toJson() const
{
    QJsonObject object {
        { QStringLiteral("access_token"), accessToken },
        { QStringLiteral("refresh_token"), refreshToken },
        { QStringLiteral("email"), email },
    };
    // An unknown expiry is left out rather than written empty; on reading, the missing key parses
    // to an invalid date, so the unknown expiry survives the round trip.
    if (expiry.isValid())
        object.insert(QStringLiteral("expiry"), expiry.toUTC().toString(Qt::ISODate));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<OAuthTokens> OAuthTokens::fromJson(const QByteArray &json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    OAuthTokens tokens;
    tokens.accessToken = object.value(QStringLiteral("access_token")).toString();
    tokens.refreshToken = object.value(QStringLiteral("refresh_token")).toString();
    tokens.email = object.value(QStringLiteral("email")).toString();
    tokens.expiry = QDateTime::fromString(object.value(QStringLiteral("expiry")).toString(), Qt::ISODate);
    if (!tokens.canAuthorize())
        return std::nullopt;
    return tokens;
}

OAuthTokens OAuthTokens::updatedBy(const QJsonObject &answer, const QDateTime &now) const
{
    // Starting from a copy keeps the e-mail address and, unless replaced below, the old refresh
    // token.
    OAuthTokens updated = *this;
    updated.accessToken = answer.value(QStringLiteral("access_token")).toString();
    const QString refresh = answer.value(QStringLiteral("refresh_token")).toString();
    if (!refresh.isEmpty())
        updated.refreshToken = refresh;
    const int expiresIn = answer.value(QStringLiteral("expires_in")).toInt();
    // Example: expires_in 3600 with now at 10:00 UTC gives an expiry of 11:00 UTC. A missing, zero
    // or negative expires_in reads as 0 and leaves the expiry invalid, meaning unknown.
    updated.expiry = expiresIn > 0 ? now.toUTC().addSecs(expiresIn) : QDateTime();
    return updated;
}
