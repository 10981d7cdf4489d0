/*
 * Checks CloudKitWebServicesStore against a local HTTP server; init sets a web auth token before
 * each test and checks it. A query follows continuation markers until an answer has none. Writes
 * and deletes are split into batches of 200 operations, and a refused record stops the write with
 * its reason. An authentication-required answer signs out and clears the keyring, and a newer
 * token from the server replaces the stored one. Plain HTTP to a non-loopback address is refused
 * before anything is sent, and load reads a token already kept in the keyring.
 */
#include "AppFakes.h"
#include "StandInHttpServer.h"
#include "TestMain.h"
#include "platform/fake/FakeSecretStore.h"
#include "web/CloudKitWebServicesStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// Both paths carry the container and environment that init's settings name.
const QString QueryPath = QStringLiteral("/database/1/iCloud.test/development/private/records/query");
const QString ModifyPath = QStringLiteral("/database/1/iCloud.test/development/private/records/modify");

// Parses a request body as JSON. A body that is not a JSON object gives an empty object, so later
// lookups yield undefined values.
QJsonObject bodyOf(const StandInHttpServer::Request &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Builds a Clips record whose data field holds the bytes as base64 with type BYTES.
QJsonObject record(const QString &name, const QByteArray &data)
{
    return { { "recordName", name }, { "recordType", "Clips" },
        { "fields",
            QJsonObject {
                { "data", QJsonObject { { "value", QString(data.toBase64()) }, { "type", "BYTES" } } } } } };
}

StandInHttpServer::Response json(int status, const QJsonObject &body)
{
    return StandInHttpServer::Response::json(status, QJsonDocument(body).toJson());
}

// Answers every record of a modify as written, each under a name of its own.
StandInHttpServer::Response allWritten(const StandInHttpServer::Request &request)
{
    // Names n0, n1, … are numbered by position within this one request, so every batch starts
    // again at n0.
    QJsonArray written;
    for (const QJsonValue &operation : bodyOf(request).value("operations").toArray())
        written.append(QJsonObject { { "recordName", QString("n%1").arg(written.size()) } });
    return json(200, { { "records", written } });
}

// Filled by the callbacks below; came separates a real answer from a timeout, whose error is set
// to "no answer".
struct Outcome
{
    bool came = false;
    bool success = false;
    QString error;
    QList<ICloudRecordStore::Record> records;
};

} // namespace

// The private database through the web services, against a stand-in on 127.0.0.1: the pages of a query,
// the batches of a write, the service's errors and the user's sign-in token.
class CloudKitStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<StandInHttpServer> m_server;
    std::unique_ptr<CloudKitWebServicesStore> m_store;
    QUrl m_apiUrl;

    // The callback writes to outcome on this frame, so the function waits up to 20 seconds for
    // came before returning.
    Outcome query(const QString &type)
    {
        Outcome outcome;
        m_store->queryAll(type, [&outcome](bool success, const QString &error, const auto &records) {
            outcome = { true, success, error, records };
        });
        if (!QTest::qWaitFor([&outcome] { return outcome.came; }, 20'000))
            outcome.error = "no answer";
        return outcome;
    }

    // Does the same wait as query for operations that report only success and an error; start
    // receives the done callback to hand to the store.
    Outcome finished(const std::function<void(ICloudRecordStore::Done)> &start)
    {
        Outcome outcome;
        start([&outcome](bool success, const QString &error) { outcome = { true, success, error, {} }; });
        if (!QTest::qWaitFor([&outcome] { return outcome.came; }, 20'000))
            outcome.error = "no answer";
        return outcome;
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_server = std::make_unique<StandInHttpServer>();
        m_apiUrl = m_server->url();
        // The lambda returns the current m_apiUrl each time it is called.
        // plainHttpIsRefusedOffTheLoopback changes that member after init and expects the next
        // query to use the new URL.
        m_store = std::make_unique<CloudKitWebServicesStore>([this] {
            return ServicesIni::ICloud { "iCloud.test", "api-token", "development", m_apiUrl, 0 };
        });
        // With no token yet the store is unavailable; setting web-1 must succeed and make it
        // available.
        QVERIFY(!m_store->isAvailable());
        QVERIFY(finished([this](auto done) { m_store->setWebAuthToken("web-1", done); }).success);
        QVERIFY(m_store->isAvailable());
    }
    void cleanup()
    {
        m_store.reset();
        m_server.reset();
        m_fakes.reset();
    }

    void aQueryFollowsItsPages()
    {
        m_server->route("POST", QueryPath, [](const StandInHttpServer::Request &request) {
            const QString marker = bodyOf(request).value("continuationMarker").toString();
            // An empty marker means the first page, m1 the second, and anything else the last
            // page, which carries no marker.
            if (marker.isEmpty())
                return json(200,
                    { { "records", QJsonArray { record("a", "1"), record("b", "2") } },
                        { "continuationMarker", "m1" } });
            if (marker == "m1")
                return json(
                    200, { { "records", QJsonArray { record("c", "3") } }, { "continuationMarker", "m2" } });
            // A record without fields gives a name with no data, listed as d=none.
            return json(200, { { "records", QJsonArray { QJsonObject { { "recordName", "d" } } } } });
        });
        const Outcome outcome = query("Clips");
        QVERIFY2(outcome.success, qPrintable(outcome.error));
        QStringList names;
        for (const auto &found : outcome.records)
            names << found.name + "=" + found.data.value_or("none");
        QCOMPARE(names, QStringList({ "a=1", "b=2", "c=3", "d=none" }));
        const auto requests = m_server->requestsTo(QueryPath);
        // Three pages mean three requests: the query stops at the answer without a marker.
        QCOMPARE(requests.size(), 3);
        const QJsonObject first = bodyOf(requests.first());
        QCOMPARE(first.value("query").toObject().value("recordType").toString(), "Clips");
        // The first page asks for BatchSize results.
        QCOMPARE(first.value("resultsLimit").toInt(), ICloudRecordStore::BatchSize);
        // Both tokens travel in the URL query, not in the JSON body.
        QCOMPARE(requests.first().query().queryItemValue("ckAPIToken"), "api-token");
        QCOMPARE(requests.first().query().queryItemValue("ckWebAuthToken"), "web-1");
    }

    void writesAndDeletesGoInBatchesOf200()
    {
        m_server->route("POST", ModifyPath, allWritten);
        // 450 creates and 201 deletes make five modify requests in order: 200 + 200 + 50, then 200
        // + 1.
        QList<QByteArray> data(450, QByteArray("clip"));
        QVERIFY(finished([&](auto done) { m_store->create("Clips", data, done); }).success);
        QStringList names;
        for (int i = 0; i < 201; ++i)
            names << QString("n%1").arg(i);
        QVERIFY(finished([&](auto done) { m_store->deleteByName(names, done); }).success);
        QList<qsizetype> sizes;
        for (const auto &request : m_server->requestsTo(ModifyPath))
            sizes << bodyOf(request).value("operations").toArray().size();
        QCOMPARE(sizes, QList<qsizetype>({ 200, 200, 50, 200, 1 }));
        const QJsonObject created
            = bodyOf(m_server->requestsTo(ModifyPath).first()).value("operations").toArray()[0].toObject();
        QCOMPARE(created.value("operationType").toString(), "create");
        const QJsonObject field
            = created.value("record").toObject().value("fields").toObject().value("data").toObject();
        QCOMPARE(QByteArray::fromBase64(field.value("value").toString().toLatin1()), QByteArray("clip"));
        QCOMPARE(field.value("type").toString(), "BYTES");
        const QJsonObject deleted
            = bodyOf(m_server->requestsTo(ModifyPath).last()).value("operations").toArray()[0].toObject();
        QCOMPARE(deleted.value("operationType").toString(), "forceDelete");
        // The last batch holds only the 201st name, n200.
        QCOMPARE(deleted.value("record").toObject().value("recordName").toString(), "n200");
    }

    void aRefusedRecordEndsTheWriteWithItsReason()
    {
        m_server->route("POST", ModifyPath, [](const StandInHttpServer::Request &) {
            // Every answer refuses the second record of its batch.
            return json(200,
                { { "records",
                    QJsonArray { QJsonObject { { "recordName", "ok" } },
                        QJsonObject { { "recordName", "big" }, { "serverErrorCode", "LIMIT_EXCEEDED" },
                            { "reason", "record too large" } } } } });
        });
        const Outcome outcome
            = finished([&](auto done) { m_store->create("Clips", QList<QByteArray>(250, "x"), done); });
        QVERIFY(outcome.came && !outcome.success);
        QCOMPARE(outcome.error, QStringLiteral("record too large"));
        // 250 records would need two batches, but only one request was sent, so the first refused
        // record stops the rest of the write.
        QCOMPARE(m_server->requestsTo(ModifyPath).size(), 1);
    }

    void anAnswerAskingForTheSignInSignsOut()
    {
        m_server->route("POST", QueryPath, [](const StandInHttpServer::Request &) {
            // Status 421 with AUTHENTICATION_REQUIRED; the redirectURL is the URL that
            // authenticationRequired reports.
            return json(421,
                { { "serverErrorCode", "AUTHENTICATION_REQUIRED" },
                    { "reason", "request needs authorization" },
                    { "redirectURL", "https://idmsa.example/auth?x=1" } });
        });
        QSignalSpy asked(m_store.get(), &CloudKitWebServicesStore::authenticationRequired);
        const Outcome outcome = query("Notes");
        QVERIFY(!outcome.success);
        QCOMPARE(outcome.error, QStringLiteral("request needs authorization"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().first().toUrl(), QUrl("https://idmsa.example/auth?x=1"));
        // Signing out may finish after the failed query's callback, so the test retries the check.
        QTRY_VERIFY(!m_store->isSignedIn());
        QVERIFY(!m_fakes->secrets->contains(CloudKitWebServicesStore::KeyringItem));
        QVERIFY(!m_store->isAvailable());
    }

    void aNewerTokenReplacesTheKeptOne()
    {
        m_server->route("POST", QueryPath, [](const StandInHttpServer::Request &) {
            // A successful answer carries a new token; the store must keep it in the keyring and
            // send it with the next request.
            return json(200, { { "records", QJsonArray() }, { "ckWebAuthToken", "web-2" } });
        });
        QVERIFY(query("Notes").success);
        // Storing the token may finish after the query's callback, so the test retries the check.
        QTRY_COMPARE(m_fakes->secrets->secret(CloudKitWebServicesStore::KeyringItem), QByteArray("web-2"));
        QVERIFY(query("Notes").success);
        QCOMPARE(m_server->requestsTo(QueryPath).last().query().queryItemValue("ckWebAuthToken"), "web-2");
    }

    void plainHttpIsRefusedOffTheLoopback()
    {
        // With a plain-HTTP address off the loopback, the store fails with RefusedAddressText
        // filled in with the URL and sends nothing, not even to the local server.
        m_apiUrl = QUrl("http://192.0.2.1:9");
        const Outcome outcome = query("Clips");
        QVERIFY(outcome.came && !outcome.success);
        QCOMPARE(outcome.error, CloudKitWebServicesStore::RefusedAddressText.arg("http://192.0.2.1:9"));
        QVERIFY(m_server->requests().isEmpty());
    }

    void theSignInIsReadFromTheKeyring()
    {
        // A token is already in the keyring; the new store stays unavailable until load reads it.
        m_fakes->secrets->setSecret(CloudKitWebServicesStore::KeyringItem, "kept");
        CloudKitWebServicesStore store([this] {
            return ServicesIni::ICloud { "iCloud.test", "api-token", "development", m_apiUrl, 0 };
        });
        QVERIFY(!store.isAvailable());
        QVERIFY(finished([&](auto done) { store.load(done); }).success);
        QVERIFY(store.isAvailable());
    }
};

TALLOWFEN_TEST_MAIN(CloudKitStoreTest)
#include "tst_cloudkitstore.moc"
