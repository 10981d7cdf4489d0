#pragma once

#include "web/OAuthLoopbackListener.h"
#include "web/OAuthTokens.h"
#include "web/Pkce.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

// One service's sign-in: the browser sign-in with PKCE and a loopback
// listener, the code exchange, the refresh of the access token, and the
// tokens kept in the keyring. The session holds a copy of what the keyring
// holds, read by load() and kept in step with every write; the tokens are
// never written anywhere else, nor logged.
class OAuthSession : public QObject
{
    Q_OBJECT

public:
    static inline const QString TimeOutText = QStringLiteral("Time Out");
    static inline const QString SignedOutText
        = QStringLiteral("The sign-in is no longer valid. Please login again.");

    struct Config
    {
        QUrl authUrl;
        QUrl tokenUrl;
        QString clientId;
        QString clientSecret; // empty when the service wants none
        QString scope; // empty when the service wants none
        quint16 redirectPort = 0; // 0: any free port
        QList<std::pair<QString, QString>> extraAuthParams;
    };
    using Done = std::function<void(bool success, const QString &error)>;

    // The keyring item, and the configuration read at each sign-in and refresh.
    OAuthSession(const QString &keyringItem, std::function<Config()> config, QObject *parent = nullptr);

    // Reads the keyring's copy; until it has answered the session counts as signed out.
    void load(Done done = {});
    bool isLoaded() const { return m_loaded; }
    bool isSignedIn() const { return m_tokens.has_value(); }
    const std::optional<OAuthTokens> &tokens() const { return m_tokens; }
    QByteArray authorization() const;

    // Signed in: answers success at once, opening no browser. Otherwise opens the browser and
    // answers once: success when the tokens are in the keyring, or the error, or "Time Out".
    void signIn(Done done);
    // Offers a redirect that reached the program by another road; true when it answered the
    // sign-in under way, whose answer then follows as from the listener.
    bool handleRedirect(const QUrl &url);
    bool isSigningIn() const { return bool(m_pending); }
    // Forgets the tokens, in the keyring and here.
    void signOut(Done done);
    // Asks for a new access token. A refused refresh token signs out.
    void refresh(Done done);
    // Stores tokens as the signed-in account: in the keyring first, then here.
    void store(const OAuthTokens &tokens, Done done);

    const QString &keyringItem() const { return m_item; }

signals:
    void signedInChanged(bool signedIn);

protected:
    // Completes what a sign-in learned before it is stored; the Google client adds the e-mail.
    virtual void completeAccount(const OAuthTokens &tokens, std::function<void(const OAuthTokens &)> next,
        std::function<void(const QString &error)> failed);
    QNetworkAccessManager &network() { return m_network; }

private:
    struct Pending
    {
        Pkce pkce;
        Config config;
        QUrl redirectUri;
        Done done;
    };

    void answerRedirect(const QUrlQuery &query);
    void exchangeCode(const QString &code);
    void finishSignIn(bool success, const QString &error);
    // Posts a form to the token endpoint; the answer's object, or the error text.
    void postToTokenEndpoint(const Config &config, const QList<std::pair<QString, QString>> &form,
        std::function<void(const QJsonObject &answer, const QString &error, bool refused)> done);
    void setTokens(std::optional<OAuthTokens> tokens);

    QString m_item;
    std::function<Config()> m_config;
    QNetworkAccessManager m_network;
    OAuthLoopbackListener m_listener;
    std::optional<Pending> m_pending;
    std::optional<OAuthTokens> m_tokens;
    bool m_loaded = false;
};
