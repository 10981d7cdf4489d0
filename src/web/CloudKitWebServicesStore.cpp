/*
 * Talks to the private database of a CloudKit container through JSON posts. Every request goes
 * through post(), which builds the address from the configuration read afresh and adds the API
 * token and, when signed in, the web sign-in token, then hands the reply to read(). read() takes
 * any renewed token and, on AUTHENTICATION_REQUIRED, forgets the sign-in before the Answer is
 * passed on. keep() writes or removes the token in the keyring first and only then changes
 * m_webAuthToken, emitting signedInChanged when the signed-in state flips. Queries follow
 * continuation markers until none is left, and modifications go in batches, each sent after the
 * last one succeeded.
 */
#include "CloudKitWebServicesStore.h"

#include "foundation/Logging.h"
#include "platform/SecretStore.h"
#include "platform/Workspace.h"
#include "web/OAuthSession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace {

// The query-item name that the loopback callback carries the token under, that requests send it
// under and that answers may renew it under.
const QString WebAuthTokenKey = QStringLiteral("ckWebAuthToken");

// Every query and modify names this zone.
QJsonObject defaultZone()
{
    return { { QStringLiteral("zoneName"), QStringLiteral("_defaultZone") } };
}

// Defers done to the event loop, so a caller never gets its answer inside the call it made; a null
// done is skipped.
void answerLater(const ICloudRecordStore::Done &done, bool success, const QString &error)
{
    if (done)
        QTimer::singleShot(0, [done, success, error] { done(success, error); });
}

} // namespace

// A query's records so far and where the next batch starts.
struct CloudKitWebServicesStore::QueryRun
{
    QString recordType;
    Queried queried;
    QList<Record> records;
    // Empty before the first batch and after the last; a non-empty value makes queryFrom ask again
    // from there.
    QString continuationMarker;
};

CloudKitWebServicesStore::CloudKitWebServicesStore(Config config, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
{
    // The redirect's token is written to the keyring before the pending sign-in is answered, so a
    // success means the keyring holds it.
    connect(&m_listener, &OAuthLoopbackListener::redirected, this, [this](const QUrlQuery &query) {
        setWebAuthToken(query.queryItemValue(WebAuthTokenKey, QUrl::FullyDecoded).toUtf8(),
            [this](bool success, const QString &error) { finishSignIn(success, error); });
    });
    // A sign-in whose callback never comes ends with the session's time-out text.
    connect(&m_listener, &OAuthLoopbackListener::timedOut, this,
        [this] { finishSignIn(false, OAuthSession::TimeOutText); });
}

void CloudKitWebServicesStore::load(Done done)
{
    // The keyring may answer after this store is gone.
    Platform::get<SecretStore>().read(KeyringItem,
        [this, self = QPointer(this), done = std::move(done)](const SecretStore::Answer &answer) {
            if (!self)
                return;
            // Set whatever the keyring answered, so isLoaded() only says that the read has
            // finished.
            m_loaded = true;
            // An empty secret counts as not signed in.
            if (answer.ok && !answer.secret.isEmpty()) {
                m_webAuthToken = answer.secret;
                emit signedInChanged(true);
            } else if (!answer.ok && !answer.missing) {
                qCWarning(lcWeb, "The sign-in of %s could not be read from the keyring",
                    qUtf8Printable(KeyringItem));
            }
            // A missing item is a success with no error, since nothing was ever stored.
            if (done)
                done(answer.ok || answer.missing, answer.missing ? QString() : answer.error);
        });
}

void CloudKitWebServicesStore::setWebAuthToken(const QByteArray &token, Done done)
{
    keep(token, std::move(done));
}

void CloudKitWebServicesStore::signOut(Done done)
{
    keep(std::nullopt, std::move(done));
}

void CloudKitWebServicesStore::keep(const std::optional<QByteArray> &token, Done done)
{
    // The token is captured by value, so the value applied on success is the one that was written,
    // even if m_webAuthToken changed meanwhile.
    const auto stored
        = [this, self = QPointer(this), token, done = std::move(done)](const SecretStore::Answer &answer) {
              if (!self)
                  return;
              // Only what the keyring holds counts as signed in.
              if (answer.ok) {
                  // signedInChanged fires only when the signed-in state flips; swapping one token
                  // for another, as read() does on renewal, emits nothing.
                  const bool wasSignedIn = isSignedIn();
                  m_webAuthToken = token;
                  if (wasSignedIn != isSignedIn())
                      emit signedInChanged(isSignedIn());
              }
              if (done)
                  done(answer.ok, answer.error);
          };
    // nullopt removes the keyring item; any value writes it.
    if (token)
        Platform::get<SecretStore>().write(KeyringItem, *token, stored);
    else
        Platform::get<SecretStore>().remove(KeyringItem, stored);
}

bool CloudKitWebServicesStore::isAvailable() const
{
    // Read at each call, so an edited configuration counts at once.
    const ServicesIni::ICloud config = m_config();
    return isSignedIn() && !config.apiToken.isEmpty() && !config.container.isEmpty();
}

void CloudKitWebServicesStore::signIn(Done done)
{
    // Already signed in answers success; a sign-in already under way answers failure to this
    // caller and leaves the first caller waiting.
    if (isSignedIn() || m_pendingSignIn) {
        answerLater(done, isSignedIn(), isSignedIn() ? QString() : QStringLiteral("A sign-in is under way."));
        return;
    }
    // The listener is started before the sign-in page is asked for, so the callback has a port to
    // reach; a port that cannot be opened ends the attempt with the listener's error.
    if (!m_listener.startForKey(m_config().callbackPort, WebAuthTokenKey)) {
        answerLater(done, false, m_listener.errorString());
        return;
    }
    // From here m_pendingSignIn marks the sign-in as under way until finishSignIn clears it.
    m_pendingSignIn = std::move(done);
    // Asked without the user's token, the database answers where the user signs in.
    const QJsonObject query { { QStringLiteral("query"),
                                  QJsonObject {
                                      { QStringLiteral("recordType"), QStringLiteral("Shortcuts") } } },
        { QStringLiteral("resultsLimit"), 1 } };
    // resultsLimit 1 keeps the probe small; only its redirectURL is used.
    post(QStringLiteral("records/query"), query, [this](const Answer &answer) { openSignInPage(answer); });
}

void CloudKitWebServicesStore::openSignInPage(const Answer &answer)
{
    const QUrl page(answer.body.value(QStringLiteral("redirectURL")).toString());
    // The sign-in may already have ended, for example by time-out, before this answer came.
    if (!m_pendingSignIn)
        return;
    if (!page.isValid() || page.isEmpty()) {
        // A successful answer without a usable redirectURL and a failed request give different
        // texts.
        finishSignIn(false, answer.ok ? QStringLiteral("iCloud named no page to sign in on.") : answer.error);
        return;
    }
    if (!Platform::get<Workspace>().openUrl(page))
        finishSignIn(false, QStringLiteral("The browser could not be opened."));
}

void CloudKitWebServicesStore::finishSignIn(bool success, const QString &error)
{
    // The listener stops on every ending, success or not.
    m_listener.stop();
    // std::exchange clears the pending callback before calling it, so a callback that starts a new
    // sign-in is not answered by this result, and a second finish calls nothing.
    if (Done done = std::exchange(m_pendingSignIn, nullptr))
        done(success, error);
}

void CloudKitWebServicesStore::queryAll(const QString &recordType, Queried queried)
{
    // The run is shared so that each batch's callback can extend the same record list.
    queryFrom(std::make_shared<QueryRun>(QueryRun { recordType, std::move(queried), {}, {} }));
}

void CloudKitWebServicesStore::queryFrom(const std::shared_ptr<QueryRun> &run)
{
    QJsonObject body { { QStringLiteral("zoneID"), defaultZone() },
        { QStringLiteral("resultsLimit"), BatchSize },
        { QStringLiteral("query"), QJsonObject { { QStringLiteral("recordType"), run->recordType } } } };
    // The first request has no marker; later ones pass the one the last answer gave.
    if (!run->continuationMarker.isEmpty())
        body.insert(QStringLiteral("continuationMarker"), run->continuationMarker);
    post(QStringLiteral("records/query"), body, [this, run](const Answer &answer) {
        if (!answer.ok) {
            // A failing batch reports no records, not even those gathered from earlier batches.
            run->queried(false, answer.error, {});
            return;
        }
        // Each record becomes its name plus the Base64-decoded DataField value; a record whose
        // value is not a string gets nullopt rather than empty bytes.
        for (const auto &value : answer.body.value(QStringLiteral("records")).toArray()) {
            const QJsonObject record = value.toObject();
            const QJsonObject data
                = record.value(QStringLiteral("fields")).toObject().value(DataField).toObject();
            const QJsonValue bytes = data.value(QStringLiteral("value"));
            run->records << Record { record.value(QStringLiteral("recordName")).toString(),
                bytes.isString() ? std::optional(QByteArray::fromBase64(bytes.toString().toLatin1()))
                                 : std::nullopt };
        }
        // Example: three pages of records take three posts; the list grows across them and queried
        // is called once, when the third answer has no marker.
        run->continuationMarker = answer.body.value(QStringLiteral("continuationMarker")).toString();
        if (run->continuationMarker.isEmpty())
            run->queried(true, {}, run->records);
        else
            queryFrom(run);
    });
}

void CloudKitWebServicesStore::create(const QString &recordType, const QList<QByteArray> &data, Done done)
{
    QList<QJsonObject> operations;
    operations.reserve(data.size());
    for (const QByteArray &bytes : data) {
        // Bytes go as Base64 text of type BYTES under DataField, the field queryFrom reads back.
        const QJsonObject field { { QStringLiteral("value"), QString::fromLatin1(bytes.toBase64()) },
            { QStringLiteral("type"), QStringLiteral("BYTES") } };
        const QJsonObject record { { QStringLiteral("recordType"), recordType },
            { QStringLiteral("fields"), QJsonObject { { DataField, field } } } };
        operations << QJsonObject { { QStringLiteral("operationType"), QStringLiteral("create") },
            { QStringLiteral("record"), record } };
    }
    modify(operations, 0, std::move(done));
}

void CloudKitWebServicesStore::deleteByName(const QStringList &recordNames, Done done)
{
    QList<QJsonObject> operations;
    operations.reserve(recordNames.size());
    for (const QString &name : recordNames)
        operations << QJsonObject { { QStringLiteral("operationType"), QStringLiteral("forceDelete") },
            { QStringLiteral("record"), QJsonObject { { QStringLiteral("recordName"), name } } } };
    modify(operations, 0, std::move(done));
}

void CloudKitWebServicesStore::modify(const QList<QJsonObject> &operations, qsizetype from, Done done)
{
    // Past the end, every batch has gone; with no operations at all this answers success without
    // sending a request.
    if (from >= operations.size()) {
        answerLater(done, true, {});
        return;
    }
    QJsonArray batch;
    // Example: for 5 operations and a batch size of 2, the batches are 0–1, 2–3 and 4, and the
    // call with from 6 answers success.
    for (qsizetype i = from; i < std::min(operations.size(), from + BatchSize); ++i)
        batch.append(operations[i]);
    const QJsonObject body { { QStringLiteral("zoneID"), defaultZone() },
        { QStringLiteral("operations"), batch } };
    post(QStringLiteral("records/modify"), body,
        [this, operations, from, done = std::move(done)](const Answer &answer) {
            // An HTTP success can still refuse single records, which firstRecordError finds.
            const QString error = answer.ok ? firstRecordError(answer.body) : answer.error;
            // Batches sent before a failing one stay applied.
            if (!answer.ok || !error.isNull()) {
                done(false, error);
                return;
            }
            modify(operations, from + BatchSize, done);
        });
}

QString CloudKitWebServicesStore::firstRecordError(const QJsonObject &body)
{
    // A refused record answers in place of the record, with the server's code and reason.
    for (const auto &value : body.value(QStringLiteral("records")).toArray()) {
        const QJsonObject record = value.toObject();
        // The reason is preferred; without one, the server's code itself is the text.
        if (record.contains(QStringLiteral("serverErrorCode")))
            return record.value(QStringLiteral("reason"))
                .toString(record.value(QStringLiteral("serverErrorCode")).toString());
    }
    // A null string means no record was refused, which modify tests with isNull.
    return {};
}

void CloudKitWebServicesStore::post(const QString &operation, const QJsonObject &body, Answered answered)
{
    const ServicesIni::ICloud config = m_config();
    QUrl url = ServicesIni::joined(config.apiUrl,
        QStringLiteral("/database/1/%1/%2/private/%3").arg(config.container, config.environment, operation));
    // A refused address fails from the event loop, as a network answer would, and sends nothing.
    if (!ServicesIni::isAllowedAddress(url)) {
        const QString error = RefusedAddressText.arg(config.apiUrl.toString());
        QTimer::singleShot(0, [answered = std::move(answered), error] { answered({ false, error, {} }); });
        return;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ckAPIToken"), config.apiToken);
    // Without a sign-in only the API token goes, which is how signIn's probe gets a redirect
    // address.
    if (m_webAuthToken)
        query.addQueryItem(WebAuthTokenKey, QString::fromUtf8(*m_webAuthToken));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply *reply = m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    // The callback moves into the reply's finished handler and is called once, from read().
    connect(reply, &QNetworkReply::finished, this,
        [this, reply, answered = std::move(answered)] { read(reply, answered); });
}

void CloudKitWebServicesStore::read(QNetworkReply *reply, const Answered &answered)
{
    // deleteLater keeps the reply usable for the rest of this function.
    reply->deleteLater();
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    // The sign-in token may be renewed with any answer; the next request needs the new one at once.
    if (const QString renewed = body.value(WebAuthTokenKey).toString(); !renewed.isEmpty() && isSignedIn()) {
        m_webAuthToken = renewed.toUtf8();
        // The keyring write has no callback; m_webAuthToken already holds the new value, so
        // requests sent before the write lands use it.
        keep(m_webAuthToken, {});
    }
    if (reply->error() == QNetworkReply::NoError) {
        answered({ true, {}, body });
        return;
    }
    const QString code = body.value(QStringLiteral("serverErrorCode")).toString();
    // The sign-in is dropped here and in the keyring, then listeners learn where to sign in;
    // answered still gets the failure below.
    if (code == AuthenticationRequiredCode) {
        if (isSignedIn())
            keep(std::nullopt, {});
        emit authenticationRequired(QUrl(body.value(QStringLiteral("redirectURL")).toString()));
    }
    const QString reason = body.value(QStringLiteral("reason")).toString();
    // The server's reason is preferred over the network layer's text.
    answered({ false, reason.isEmpty() ? reply->errorString() : reason, body });
}
