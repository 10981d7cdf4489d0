#pragma once

#include "web/ICloudRecordStore.h"
#include "web/OAuthLoopbackListener.h"
#include "web/ServicesIni.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

// The private database of the program's container through the cloud's web
// services: records/query and records/modify in the default zone, each
// request carrying the container's API token and the user's web sign-in
// token. The sign-in token lives in the keyring item "Tallowfen iCloud"; the
// store holds a copy, read by load() and kept in step with every write. An
// answer that carries a newer token replaces it; an answer that asks for the
// user's sign-in forgets it and tells where the user signs in. Addresses are
// https, or plain http to 127.0.0.1 only.
class CloudKitWebServicesStore : public QObject, public ICloudRecordStore
{
    Q_OBJECT

public:
    static inline const QString KeyringItem = QStringLiteral("Tallowfen iCloud");
    static inline const QString AuthenticationRequiredCode = QStringLiteral("AUTHENTICATION_REQUIRED");
    static inline const QString RefusedAddressText
        = QStringLiteral("The iCloud address %1 is neither https nor http to 127.0.0.1.");
    static constexpr int TransferTimeoutMs = 60'000;

    using Config = std::function<ServicesIni::ICloud()>;

    // The configuration is read at each request.
    explicit CloudKitWebServicesStore(Config config = &ServicesIni::icloud, QObject *parent = nullptr);

    // Reads the keyring's copy of the sign-in; until it has answered the store is unavailable.
    void load(Done done = {});
    bool isLoaded() const { return m_loaded; }
    bool isSignedIn() const { return m_webAuthToken.has_value(); }
    // Keeps the sign-in token (the keyring first, then here).
    void setWebAuthToken(const QByteArray &token, Done done = {});
    // Forgets the sign-in, in the keyring and here.
    void signOut(Done done = {});
    // Signed in: answers success at once. Otherwise asks the database where the user signs in, opens
    // that address in the browser and waits for the sign-in's callback on 127.0.0.1 at the port of
    // services.ini; answers once: success when the token is in the keyring, or why not ("Time Out").
    void signIn(Done done);
    bool isSigningIn() const { return bool(m_pendingSignIn); }

    bool isAvailable() const override;
    void queryAll(const QString &recordType, Queried queried) override;
    void create(const QString &recordType, const QList<QByteArray> &data, Done done) override;
    void deleteByName(const QStringList &recordNames, Done done) override;

signals:
    void signedInChanged(bool signedIn);
    // The database wants the user signed in, at this address in the browser.
    void authenticationRequired(const QUrl &redirectUrl);

private:
    struct Answer
    {
        bool ok = false;
        QString error;
        QJsonObject body;
    };
    using Answered = std::function<void(const Answer &answer)>;
    struct QueryRun;

    void post(const QString &operation, const QJsonObject &body, Answered answered);
    void read(QNetworkReply *reply, const Answered &answered);
    void queryFrom(const std::shared_ptr<QueryRun> &run);
    // Sends the operations in batches, one after the other; stops at the first refused record.
    void modify(const QList<QJsonObject> &operations, qsizetype from, Done done);
    void keep(const std::optional<QByteArray> &token, Done done);
    static QString firstRecordError(const QJsonObject &body);
    void openSignInPage(const Answer &answer);
    void finishSignIn(bool success, const QString &error);

    Config m_config;
    QNetworkAccessManager m_network;
    std::optional<QByteArray> m_webAuthToken;
    bool m_loaded = false;
    OAuthLoopbackListener m_listener;
    Done m_pendingSignIn;
};
