#pragma once

#include "StandInHttpServer.h"

#include <QHash>
#include <QSet>

// The sign-in half of a stand-in service: an authorization page that
// approves at once (or refuses) by redirecting the browser back with a code,
// and a token endpoint that checks the PKCE verifier against the challenge
// and gives out access and refresh tokens. Resources of the service ask it
// whether a request carries a current access token.
class StandInOAuthProvider
{
public:
    StandInOAuthProvider(StandInHttpServer &server, const QString &authPath, const QString &tokenPath);

    // False: the authorization page answers error=access_denied.
    void setConsent(bool approve) { m_approve = approve; }
    bool isAuthorized(const StandInHttpServer::Request &request) const;
    // The access tokens given out so far stop working; the refresh tokens still do.
    void expireAccessTokens() { m_access.clear(); }
    // Refreshing is refused from now on (invalid_grant).
    void revokeRefreshTokens() { m_refresh.clear(); }
    int codesExchanged() const { return m_exchanged; }
    int refreshes() const { return m_refreshes; }
    // Every token ever given out, to look for in logs and files.
    QStringList tokensGiven() const { return m_given; }

    static StandInHttpServer::Response unauthorized();
    // The handler behind a check of the access token: without a current one the answer is 401.
    StandInHttpServer::Handler guarded(StandInHttpServer::Handler handler) const;

private:
    StandInHttpServer::Response authorize(const StandInHttpServer::Request &request);
    StandInHttpServer::Response token(const StandInHttpServer::Request &request);
    StandInHttpServer::Response issue(bool withRefresh);

    bool m_approve = true;
    int m_next = 0;
    int m_exchanged = 0;
    int m_refreshes = 0;
    QHash<QString, std::pair<QString, QString>> m_codes; // code -> (challenge, redirect)
    QSet<QString> m_access;
    QSet<QString> m_refresh;
    QStringList m_given;
};
