/*
 * Runs one service's OAuth sign-in and keeps its tokens in step with the keyring. signIn() starts
 * the loopback listener and opens the browser with a PKCE challenge. The redirect arrives through
 * the listener's redirected() or through handleRedirect(), and both end in answerRedirect(). That
 * step trades the code at the token endpoint, lets completeAccount() add to the tokens, stores
 * them and calls finishSignIn(). m_pending holds the one sign-in under way, and clearing it makes
 * the caller's callback run at most once.
 */
#include "OAuthSession.h"

#include "foundation/Logging.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "platform/Workspace.h"
#include "web/PasteServiceClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int TokenRequestTimeoutMs = 30'000;

// Joins the fields in order as a form body, each name and value passed through formEncoded and
// separated by "&" with none leading; an empty list gives an empty body.
QByteArray formOf(const QList<std::pair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += PasteServiceClient::formEncoded(name) + '=' + PasteServiceClient::formEncoded(value);
    }
    return body;
}

// The service's error_description wins. Otherwise the error code goes into a general text:
// error=access_denied with no description gives "The sign-in was refused in the browser
// (access_denied)."
QString refusalText(const QUrlQuery &query)
{
    QString description = query.queryItemValue(QStringLiteral("error_description"), QUrl::FullyDecoded);
    const QString code = query.queryItemValue(QStringLiteral("error"), QUrl::FullyDecoded);
    if (!description.isEmpty())
        return description;
    return QStringLiteral("The sign-in was refused in the browser (%1).").arg(code);
}

} // namespace

OAuthSession::OAuthSession(const QString &keyringItem, std::function<Config()> config, QObject *parent)
    : QObject(parent)
    , m_item(keyringItem)
    , m_config(std::move(config))
{
    connect(&m_listener, &OAuthLoopbackListener::redirected, this, &OAuthSession::answerRedirect);
    // A timeout ends the sign-in under way with TimeOutText; finishSignIn ignores it when nothing
    // is pending.
    connect(
        &m_listener, &OAuthLoopbackListener::timedOut, this, [this] { finishSignIn(false, TimeOutText); });
}

void OAuthSession::load(Done done)
{
    // The keyring may answer after this session is gone.
    Platform::get<SecretStore>().read(
        m_item, [this, self = QPointer(this), done = std::move(done)](const SecretStore::Answer &answer) {
            if (!self)
                return;
            // m_loaded turns true whatever the answer. A missing item counts as a successful load
            // with no tokens, while a read error is logged, leaves the tokens as they were and is
            // reported.
            m_loaded = true;
            if (answer.ok)
                setTokens(OAuthTokens::fromJson(answer.secret));
            else if (!answer.missing)
                qCWarning(
                    lcWeb, "The sign-in of %s could not be read from the keyring", qUtf8Printable(m_item));
            if (done)
                done(answer.ok || answer.missing, answer.error);
        });
}

QByteArray OAuthSession::authorization() const
{
    // Empty when signed out; otherwise "Bearer " followed by the access token in Latin-1.
    return m_tokens ? "Bearer " + m_tokens->accessToken.toLatin1() : QByteArray();
}

void OAuthSession::signIn(Done done)
{
    // Early answers go through the event loop, so done never runs before signIn() returns.
    const auto later = [this, done](bool success, const QString &error) {
        QTimer::singleShot(0, this, [done, success, error] { done(success, error); });
    };
    if (m_tokens) {
        later(true, {});
        return;
    }
    // A second call while one is under way is refused and leaves the first sign-in's callback in
    // place.
    if (m_pending) {
        later(false, QStringLiteral("A sign-in is already under way."));
        return;
    }
    // The configuration is read fresh and copied into m_pending, so the code exchange uses the
    // same client and redirect values as the authorization request.
    const Config config = m_config();
    const Pkce pkce = Pkce::make();
    // The listener starts before the URL is built because redirect_uri must name the port it
    // actually got when redirectPort is 0.
    if (!m_listener.start(config.redirectPort, pkce.state)) {
        qCWarning(
            lcWeb, "Unexpected error starting redirect handler %s", qUtf8Printable(m_listener.errorString()));
        later(false, m_listener.errorString());
        return;
    }
    m_pending = Pending { pkce, config, m_listener.redirectUri(), std::move(done) };
    QUrl url = config.authUrl;
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("client_id"), config.clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), m_pending->redirectUri.toString());
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    if (!config.scope.isEmpty())
        query.addQueryItem(QStringLiteral("scope"), config.scope);
    query.addQueryItem(QStringLiteral("state"), pkce.state);
    query.addQueryItem(QStringLiteral("code_challenge"), pkce.challenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    for (const auto &[name, value] : config.extraAuthParams)
        query.addQueryItem(name, value);
    url.setQuery(query);
    // When no browser opens, the listener stops at once and the pending sign-in fails on the next
    // pass of the event loop, still after signIn() returns.
    if (!Platform::get<Workspace>().openUrl(url)) {
        m_listener.stop();
        QTimer::singleShot(0, this, [this] {
            finishSignIn(false, QStringLiteral("No web browser could be opened for the sign-in."));
        });
    }
}

bool OAuthSession::handleRedirect(const QUrl &url)
{
    const QUrlQuery query(url);
    // With nothing pending, or with a state other than the pending PKCE state, the URL is declined
    // untouched.
    if (!m_pending
        || query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != m_pending->pkce.state)
        return false;
    // Stopping the listener also stops its timer, so no timedOut() can follow this answer.
    m_listener.stop();
    answerRedirect(query);
    return true;
}

void OAuthSession::answerRedirect(const QUrlQuery &query)
{
    if (!m_pending)
        return;
    // An "error" item wins over any code in the same query.
    if (query.hasQueryItem(QStringLiteral("error"))) {
        const QString text = refusalText(query);
        qCWarning(lcWeb, "Error = %s", qUtf8Printable(text));
        finishSignIn(false, text);
        return;
    }
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty()) {
        finishSignIn(false, QStringLiteral("The browser's answer held no sign-in code."));
        return;
    }
    exchangeCode(code);
}

void OAuthSession::exchangeCode(const QString &code)
{
    // This reference into m_pending is used only while the form is built; finishSignIn() resets
    // m_pending later, inside the asynchronous answer.
    const Pending &pending = *m_pending;
    QList<std::pair<QString, QString>> form {
        { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
        { QStringLiteral("code"), code },
        { QStringLiteral("redirect_uri"), pending.redirectUri.toString() },
        { QStringLiteral("client_id"), pending.config.clientId },
        { QStringLiteral("code_verifier"), pending.pkce.verifier },
    };
    if (!pending.config.clientSecret.isEmpty())
        form.append({ QStringLiteral("client_secret"), pending.config.clientSecret });
    // The refused flag is ignored here: any error during a sign-in simply ends it.
    postToTokenEndpoint(pending.config, form, [this](const QJsonObject &answer, const QString &error, bool) {
        if (!error.isEmpty()) {
            qCWarning(lcWeb, "Error = %s", qUtf8Printable(error));
            finishSignIn(false, error);
            return;
        }
        // The tokens start from an empty OAuthTokens, filled from the answer at the clock's
        // current time.
        const OAuthTokens tokens = OAuthTokens().updatedBy(answer, Platform::get<Clock>().now());
        completeAccount(
            tokens,
            [this](const OAuthTokens &complete) {
                // The keyring write comes before finishSignIn reports, so a success means the
                // keyring holds the tokens.
                store(complete, [this](bool success, const QString &error) { finishSignIn(success, error); });
            },
            [this](const QString &error) { finishSignIn(false, error); });
    });
}

// By value, as the overrides keep the callbacks past the call.
// NOLINTBEGIN(performance-unnecessary-value-param)
void OAuthSession::completeAccount(const OAuthTokens &tokens, std::function<void(const OAuthTokens &)> next,
    std::function<void(const QString &error)>)
{
    // The default passes the tokens on unchanged and at once, never calling the failure callback.
    next(tokens);
}
// NOLINTEND(performance-unnecessary-value-param)

void OAuthSession::finishSignIn(bool success, const QString &error)
{
    if (!m_pending)
        return;
    // done is moved out and m_pending cleared before the call, so a callback that starts another
    // sign-in finds none pending.
    const Done done = std::move(m_pending->done);
    m_pending.reset();
    m_listener.stop();
    if (done)
        done(success, error);
}

void OAuthSession::signOut(Done done)
{
    Platform::get<SecretStore>().remove(
        m_item, [this, self = QPointer(this), done = std::move(done)](const SecretStore::Answer &answer) {
            if (!self)
                return;
            // Tokens are cleared only when the keyring removal succeeds; otherwise the session
            // still counts as signed in and done gets the keyring's error.
            if (answer.ok)
                setTokens(std::nullopt);
            if (done)
                done(answer.ok, answer.error);
        });
}

void OAuthSession::refresh(Done done)
{
    // With no refresh token there is nothing to trade, so the session signs out and reports
    // SignedOutText whatever the sign-out's own result.
    if (!m_tokens || m_tokens->refreshToken.isEmpty()) {
        signOut([done = std::move(done)](bool, const QString &) { done(false, SignedOutText); });
        return;
    }
    const Config config = m_config();
    QList<std::pair<QString, QString>> form {
        { QStringLiteral("grant_type"), QStringLiteral("refresh_token") },
        { QStringLiteral("refresh_token"), m_tokens->refreshToken },
        { QStringLiteral("client_id"), config.clientId },
    };
    if (!config.clientSecret.isEmpty())
        form.append({ QStringLiteral("client_secret"), config.clientSecret });
    postToTokenEndpoint(config, form,
        [this, done = std::move(done)](const QJsonObject &answer, const QString &error, bool refused) {
            // invalid_grant means the refresh token is no longer accepted, so the stored sign-in
            // is removed.
            if (refused) {
                qCWarning(lcWeb, "The sign-in of %s was refused; signing out", qUtf8Printable(m_item));
                signOut([done](bool, const QString &) { done(false, SignedOutText); });
                return;
            }
            // m_tokens is checked again because a sign-out may have finished while the request was
            // out.
            if (!error.isEmpty() || !m_tokens) {
                done(false, error);
                return;
            }
            // The refreshed tokens replace the session's own only after the keyring write
            // succeeds.
            store(m_tokens->updatedBy(answer, Platform::get<Clock>().now()), done);
        });
}

void OAuthSession::store(const OAuthTokens &tokens, Done done)
{
    Platform::get<SecretStore>().write(m_item, tokens.toJson(),
        [this, self = QPointer(this), tokens, done = std::move(done)](const SecretStore::Answer &answer) {
            if (!self)
                return;
            // Only what the keyring holds counts as signed in.
            if (answer.ok)
                setTokens(tokens);
            if (done)
                done(answer.ok, answer.error);
        });
}

void OAuthSession::postToTokenEndpoint(const Config &config, const QList<std::pair<QString, QString>> &form,
    std::function<void(const QJsonObject &answer, const QString &error, bool refused)> done)
{
    QNetworkRequest request(config.tokenUrl);
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(TokenRequestTimeoutMs);
    QNetworkReply *reply = m_network.post(request, formOf(form));
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        // A body that is not a JSON object parses to an empty object, leaving every field empty.
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        const QString code = answer.value(QStringLiteral("error")).toString();
        // Success needs both no network error and a non-empty access_token.
        if (reply->error() == QNetworkReply::NoError
            && !answer.value(QStringLiteral("access_token")).toString().isEmpty()) {
            done(answer, {}, false);
            return;
        }
        // The error text prefers error_description, then the error code, then the network error. A
        // 400 answering {"error":"invalid_grant"} gives the text "invalid_grant" with refused
        // true.
        QString error = answer.value(QStringLiteral("error_description")).toString();
        if (error.isEmpty())
            error = code.isEmpty() ? reply->errorString() : code;
        done({}, error, code == QLatin1String("invalid_grant"));
    });
}

void OAuthSession::setTokens(std::optional<OAuthTokens> tokens)
{
    // signedInChanged fires only on a change between signed in and signed out, not when one set of
    // tokens replaces another.
    const bool was = m_tokens.has_value();
    m_tokens = std::move(tokens);
    if (was != m_tokens.has_value())
        emit signedInChanged(m_tokens.has_value());
}
