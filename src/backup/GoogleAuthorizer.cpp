#include "GoogleAuthorizer.h"

GoogleAuthorizer::GoogleAuthorizer(QObject *parent)
    : QObject(parent)
{
    // A refused refresh token signs out from inside a request of the Drive client, which therefore
    // stays: its later requests answer that the sign-in is gone.
    connect(&m_oauth, &OAuthSession::signedInChanged, this, &GoogleAuthorizer::signedInChanged);
}

void GoogleAuthorizer::load(Done done)
{
    m_oauth.load(std::move(done));
}

void GoogleAuthorizer::setUpAuthorizationService()
{
    if (!m_service)
        m_service = std::make_unique<DriveClient>(m_oauth);
}

void GoogleAuthorizer::setAuthorization(const std::optional<OAuthTokens> &authorization, Done done)
{
    if (authorization && authorization->canAuthorize())
        m_oauth.store(*authorization, std::move(done));
    else
        m_oauth.signOut(std::move(done));
}

void GoogleAuthorizer::loginToGoogle(Done done)
{
    m_oauth.signIn([this, done = std::move(done)](bool success, const QString &error) {
        if (success)
            setUpAuthorizationService();
        done(success, error);
    });
}

void GoogleAuthorizer::logoutFromGoogle(Done done)
{
    m_oauth.signOut([this, done = std::move(done)](bool success, const QString &error) {
        if (success)
            m_service.reset();
        done(success, error);
    });
}

QString GoogleAuthorizer::userEmail() const
{
    return m_oauth.tokens() ? m_oauth.tokens()->email : QString();
}
