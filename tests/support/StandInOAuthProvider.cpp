#include "StandInOAuthProvider.h"

#include "web/Pkce.h"

#include <QJsonDocument>
#include <QJsonObject>

StandInOAuthProvider::StandInOAuthProvider(
    StandInHttpServer &server, const QString &authPath, const QString &tokenPath)
{
    // These two routes are not guarded, since they are how a client first gets a token.
    server.route("GET", authPath, [this](const auto &request) { return authorize(request); });
    server.route("POST", tokenPath, [this](const auto &request) { return token(request); });
}

bool StandInOAuthProvider::isAuthorized(const StandInHttpServer::Request &request) const
{
    const QByteArray authorization = request.header("authorization");
    // Only "Bearer " followed by a token from m_access passes. issue() adds only access tokens
    // there, so a code or a refresh token is refused.
    return authorization.startsWith("Bearer ")
        && m_access.contains(QString::fromLatin1(authorization.mid(7)));
}

StandInHttpServer::Response StandInOAuthProvider::unauthorized()
{
    return StandInHttpServer::Response::json(
        401, R"({"error":{"code":401,"message":"Invalid Credentials"}})");
}

StandInHttpServer::Handler StandInOAuthProvider::guarded(StandInHttpServer::Handler handler) const
{
    // The handler captures this, so the provider must outlive every route it guards.
    return [this, handler = std::move(handler)](const StandInHttpServer::Request &request) {
        return isAuthorized(request) ? handler(request) : unauthorized();
    };
}

StandInHttpServer::Response StandInOAuthProvider::authorize(const StandInHttpServer::Request &request)
{
    const QUrlQuery query = request.query();
    const auto value
        = [&](const char *name) { return query.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); };
    // The redirect goes to redirect_uri even on denial, and the state is echoed either way.
    QUrl back(value("redirect_uri"));
    QUrlQuery answer;
    // A code is given only when approval is on, the method is S256 and the challenge is not empty;
    // a plain or missing challenge is denied.
    if (m_approve && value("code_challenge_method") == QLatin1String("S256")
        && !value("code_challenge").isEmpty()) {
        const QString code = QStringLiteral("code-%1").arg(++m_next);
        m_codes.insert(code, { value("code_challenge"), value("redirect_uri") });
        answer.addQueryItem(QStringLiteral("code"), code);
    } else {
        answer.addQueryItem(QStringLiteral("error"), QStringLiteral("access_denied"));
    }
    answer.addQueryItem(QStringLiteral("state"), value("state"));
    back.setQuery(answer);
    return StandInHttpServer::Response::redirect(back);
}

StandInHttpServer::Response StandInOAuthProvider::token(const StandInHttpServer::Request &request)
{
    const QString grant = request.formValue(QStringLiteral("grant_type"));
    if (grant == QLatin1String("authorization_code")) {
        // take() removes the code whether or not the check passes, so each code allows one
        // attempt. An unknown code gives an empty pair, which fails at once.
        const auto code = m_codes.take(request.formValue(QStringLiteral("code")));
        const bool proven = !code.first.isEmpty()
            && Pkce::challengeOf(request.formValue(QStringLiteral("code_verifier"))) == code.first
            && request.formValue(QStringLiteral("redirect_uri")) == code.second;
        if (!proven)
            return StandInHttpServer::Response::json(
                400, R"({"error":"invalid_grant","error_description":"Bad code"})");
        ++m_exchanged;
        return issue(true);
    }
    if (grant == QLatin1String("refresh_token")) {
        // A refresh token stays usable after use; the answer carries only a new access token.
        if (!m_refresh.contains(request.formValue(QStringLiteral("refresh_token"))))
            return StandInHttpServer::Response::json(
                400, R"({"error":"invalid_grant","error_description":"Token has been expired or revoked."})");
        ++m_refreshes;
        return issue(false);
    }
    return StandInHttpServer::Response::json(400, R"({"error":"unsupported_grant_type"})");
}

StandInHttpServer::Response StandInOAuthProvider::issue(bool withRefresh)
{
    QJsonObject answer;
    // Tokens share m_next with codes: after code-1, an exchange issues access-2 and refresh-3.
    const QString access = QStringLiteral("access-%1").arg(++m_next);
    m_access.insert(access);
    m_given << access;
    answer.insert(QStringLiteral("access_token"), access);
    answer.insert(QStringLiteral("expires_in"), 3600);
    answer.insert(QStringLiteral("token_type"), QStringLiteral("bearer"));
    if (withRefresh) {
        const QString refresh = QStringLiteral("refresh-%1").arg(++m_next);
        m_refresh.insert(refresh);
        m_given << refresh;
        answer.insert(QStringLiteral("refresh_token"), refresh);
    }
    return StandInHttpServer::Response::json(200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}
