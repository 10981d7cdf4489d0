/*
 * Tests PasteServiceClient against a local StandInHttpServer, which records each request and
 * answers with a chosen status and body or drops the connection. The post helper sets up a client,
 * posts once and waits up to 10 seconds for finished. It then lingers briefly to catch a second
 * emission, and it aborts the run unless there was exactly one answer. The tests check the
 * form-encoded body byte for byte, how the Reply fields follow the status, body and transport
 * failure, and how the API path is added to the base address.
 */
#include "StandInHttpServer.h"
#include "TestMain.h"
#include "web/PasteServiceClient.h"

#include <optional>

class PasteServiceClientTest : public QObject
{
    Q_OBJECT

    // Posts through a client of the stand-in and waits for the one answer.
    static PasteServiceClient::Reply post(
        StandInHttpServer &server, const QString &name, const QString &code, const QString &key = "k")
    {
        PasteServiceClient client;
        client.setBaseUrl(server.url());
        client.setDevKey(key);
        // The optional tells "no answer yet" apart from an answer that holds a default-looking
        // Reply.
        std::optional<PasteServiceClient::Reply> reply;
        int answers = 0;
        connect(&client, &PasteServiceClient::finished, [&](const PasteServiceClient::Reply &r) {
            reply = r;
            ++answers;
        });
        client.post(name, code);
        // qFatal is used because the helper returns a value, and QVERIFY's bare return cannot be
        // used in it; this stops the whole test binary.
        if (!QTest::qWaitFor([&] { return reply.has_value(); }, 10'000))
            qFatal("The paste client never answered");
        // A 20 ms pause lets a duplicate finished arrive before the answers are counted.
        QTest::qWait(20);
        if (answers != 1)
            qFatal("The paste client answered %d times", answers);
        return *reply;
    }

private slots:
    void theFormCarriesEveryValueEncoded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("body");
        // The expected bodies fix the field order as dev key, name, option, code. Spaces become +,
        // the reserved & = + are percent-encoded, and é is sent as its UTF-8 bytes %C3%A9.
        QTest::newRow("reserved, accented, line feed")
            << "Clip & co"
            << "& = + é\nx"
            << QByteArray("api_dev_key=k&api_paste_name=Clip+%26+co&api_option=paste"
                          "&api_paste_code=%26+%3D+%2B+%C3%A9%0Ax");
        // %1 goes out as %251, so the name is not put through placeholder substitution; ~ becomes
        // %7E while * - . _ stay as they are.
        QTest::newRow("percent signs and placeholders")
            << "%1 %2"
            << "100% ~*-._"
            << QByteArray(
                   "api_dev_key=k&api_paste_name=%251+%252&api_option=paste&api_paste_code=100%25+%7E*-._");
        // An empty name is still sent as an empty field, and a character outside the basic plane
        // becomes four UTF-8 bytes.
        QTest::newRow("outside the basic plane")
            << ""
            << "😀"
            << QByteArray("api_dev_key=k&api_paste_name=&api_option=paste&api_paste_code=%F0%9F%98%80");
    }

    void theFormCarriesEveryValueEncoded()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QByteArray, body);
        StandInHttpServer server;
        // Any answer will do here, because this test only inspects the recorded request.
        server.answer(200, "https://paste.example/abc");
        post(server, name, code);
        QCOMPARE(server.requests().size(), 1);
        const StandInHttpServer::Request &request = server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/api/api_post.php"));
        QCOMPARE(request.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.body, body);
    }

    void theAnswerSaysWhatTheServiceDid_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hasError");
        // ok follows the HTTP status and not the body: a 200 whose text is a service complaint is
        // still ok. A 500 keeps its body with no error, and a dropped connection gives status 0,
        // empty text and a non-empty error.
        QTest::newRow("link") << 200 << false << true << "https://paste.example/é" << false;
        QTest::newRow("refused key") << 200 << false << true << "Bad API request, invalid api_dev_key"
                                     << false;
        QTest::newRow("server error") << 500 << false << false << "<b>down</b>" << false;
        QTest::newRow("dropped connection") << 0 << true << false << "" << true;
    }

    void theAnswerSaysWhatTheServiceDid()
    {
        QFETCH(int, status);
        QFETCH(bool, drop);
        QFETCH(bool, ok);
        QFETCH(QString, text);
        QFETCH(bool, hasError);
        StandInHttpServer server;
        if (drop)
            server.dropConnections();
        else
            server.answer(status, text.toUtf8());
        const PasteServiceClient::Reply reply = post(server, "n", "c");
        QCOMPARE(reply.ok, ok);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.text, text);
        QCOMPARE(!reply.error.isEmpty(), hasError);
    }

    void theApiPathFollowsTheBaseAddress_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("endpoint");
        // The same endpoint results with or without a trailing slash, and a base with a folder
        // keeps that folder in front of api/api_post.php.
        QTest::newRow("host") << "https://pastebin.com"
                              << "https://pastebin.com/api/api_post.php";
        QTest::newRow("slash") << "https://pastebin.com/"
                               << "https://pastebin.com/api/api_post.php";
        QTest::newRow("folder") << "http://127.0.0.1:8080/p/"
                                << "http://127.0.0.1:8080/p/api/api_post.php";
    }

    void theApiPathFollowsTheBaseAddress()
    {
        QFETCH(QString, base);
        QFETCH(QString, endpoint);
        PasteServiceClient client;
        client.setBaseUrl(QUrl(base));
        QCOMPARE(client.endpoint().toString(), endpoint);
    }
};

TALLOWFEN_TEST_MAIN(PasteServiceClientTest)
#include "tst_pasteserviceclient.moc"
