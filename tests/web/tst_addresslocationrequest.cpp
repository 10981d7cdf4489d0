/*
 * Checks AddressLocationRequest and AddressLocationParser against a local HTTP server whose URL is
 * written into the user defaults before each test. It covers how an address is percent-encoded
 * into the query of an empty POST and how two XML results map to places with points and corners.
 * It also covers what the parser keeps from incomplete or stray XML. Finally it checks which
 * failure text a refused status, an HTTP 500 or a dropped connection gives. lookUp counts answers
 * from either signal and waits for one.
 */
#include "AppFakes.h"
#include "StandInHttpServer.h"
#include "TestMain.h"
#include "platform/fake/FakeUserDefaults.h"
#include "web/AddressLocationParser.h"
#include "web/AddressLocationRequest.h"

#include <QSignalSpy>

namespace {

// Wraps an address and raw geometry XML in one result element. The address goes in unescaped, so
// callers write &amp; themselves.
QByteArray result(const QByteArray &address, const QByteArray &geometry)
{
    return "<result><type>street_address</type><formatted_address>" + address
        + "</formatted_address><geometry>" + geometry + "</geometry></result>";
}

// Prints lat and lng with ten significant digits, so values such as -33.86 or 151.2 appear exactly
// as written.
QByteArray point(const char *element, double latitude, double longitude)
{
    return QByteArray("<") + element + "><lat>" + QByteArray::number(latitude, 'g', 10) + "</lat><lng>"
        + QByteArray::number(longitude, 'g', 10) + "</lng></" + element + ">";
}

// Builds the whole XML reply around a status; results is a concatenation of result() strings, or
// empty.
QByteArray reply(const QByteArray &status, const QByteArray &results)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GeocodeResponse><status>" + status + "</status>"
        + results + "</GeocodeResponse>";
}

} // namespace

// The address lookup against a stand-in of the geocoding service on
// 127.0.0.1: what is sent for an address, what the reply's places are, and
// what a refusal, an error or a dropped connection give.
class AddressLocationRequestTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<StandInHttpServer> m_server;

    // Filled by lookUp's handlers: places on a response, failure on an error, and answers counting
    // both kinds.
    struct Outcome
    {
        QList<AddressLocation> places;
        QString failure;
        int answers = 0;
    };

    // The request and the outcome both live on this frame and the handlers capture them by
    // reference, so the call waits here until an answer arrives.
    Outcome lookUp(const QString &address)
    {
        AddressLocationRequest request;
        Outcome outcome;
        connect(
            &request, &AddressLocationRequest::didReceiveResponse, [&](const QList<AddressLocation> &places) {
                outcome.places = places;
                ++outcome.answers;
            });
        connect(&request, &AddressLocationRequest::failed, [&](const QString &reason) {
            outcome.failure = reason;
            ++outcome.answers;
        });
        request.performRequestForAddress(address);
        // On failure QTRY_COMPARE returns from the enclosing function, which would not compile in
        // a function that returns Outcome. The lambda holds that return; on a timeout the test
        // fails and the partial outcome is returned.
        [&] { QTRY_COMPARE(outcome.answers, 1); }();
        return outcome;
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_server = std::make_unique<StandInHttpServer>();
        m_fakes->defaults->setValue(AddressLocationRequest::ServiceUrlKey, m_server->url().toString());
        // The default answer is ZERO_RESULTS; tests that need another reply call answer() again
        // before looking up.
        m_server->answer(200, reply("ZERO_RESULTS", ""));
    }

    void cleanup()
    {
        m_server.reset();
        m_fakes.reset();
    }

    void theAddressIsSentWholeInAnEmptyPost_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("query");
        // A space becomes %20 rather than +, and & and + are escaped, so they cannot split or
        // change the query; sensor=false follows the address.
        QTest::newRow("reserved marks") << "A & B+C" << QByteArray("address=A%20%26%20B%2BC&sensor=false");
        // ü is sent as its two UTF-8 bytes, each percent-encoded.
        QTest::newRow("outside ASCII") << "Zürich" << QByteArray("address=Z%C3%BCrich&sensor=false");
        // The characters - . _ ~ pass unencoded, while = is escaped to %3D.
        QTest::newRow("unreserved") << "a-b._~=1" << QByteArray("address=a-b._~%3D1&sensor=false");
    }

    void theAddressIsSentWholeInAnEmptyPost()
    {
        QFETCH(QString, address);
        QFETCH(QByteArray, query);
        lookUp(address);
        QCOMPARE(m_server->requests().size(), 1);
        const StandInHttpServer::Request &sent = m_server->requests().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.path, "/maps/api/geocode/xml?" + query);
        // A POST with no body still declares a content length of zero.
        QCOMPARE(sent.header("content-length"), QByteArray("0"));
        QVERIFY(sent.body.isEmpty());
    }

    void theDefaultServiceIsHttps()
    {
        // An empty stored URL makes serviceUrl fall back to its default.
        Platform::get<UserDefaults>().setValue(AddressLocationRequest::ServiceUrlKey, QString());
        QCOMPARE(AddressLocationRequest::serviceUrl().scheme(), QString("https"));
    }

    void twoResultsInOrderWithTheirPointsAndCorners()
    {
        m_server->answer(200,
            reply("OK",
                result("Main St &amp; 2nd Ave, Springfield",
                    point("location", 47.5, 8.5) + "<viewport>" + point("southwest", 47.4, 8.4)
                        + point("northeast", 47.6, 8.6) + "</viewport><bounds>"
                        + point("southwest", 47.45, 8.45) + point("northeast", 47.55, 8.55) + "</bounds>")
                    + result("Other Place", point("location", -33.86, 151.2))));
        const Outcome outcome = lookUp("Main St");
        QCOMPARE(outcome.places.size(), 2);
        const AddressLocation &first = outcome.places.first();
        QCOMPARE(first.address, QString("Main St & 2nd Ave, Springfield"));
        QCOMPARE(first.coordinate, GeoPoint({ 47.5, 8.5 }));
        // The corners come from bounds, not viewport: 47.45/8.45 and 47.55/8.55 rather than
        // 47.4/8.4 and 47.6/8.6.
        QCOMPARE(first.southWestCorner, GeoPoint({ 47.45, 8.45 }));
        QCOMPARE(first.northEastCorner, GeoPoint({ 47.55, 8.55 }));
        QCOMPARE(outcome.places.at(1).coordinate, GeoPoint({ -33.86, 151.2 }));
        // A result without bounds leaves its corners as default GeoPoints.
        QCOMPARE(outcome.places.at(1).southWestCorner, GeoPoint());
    }

    void parsingKeepsWhatItCanRead_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<GeoPoint>("firstPoint");
        // A result with no geometry still yields a place, with a default coordinate.
        QTest::newRow("no geometry") << reply("OK", result("Nowhere", "")) << QStringList { "Nowhere" }
                                     << GeoPoint();
        // Truncated XML keeps the results completed before the cut and drops the unfinished one.
        QTest::newRow("cut off in the second result")
            << reply("OK", result("First", point("location", 1, 2)) + "<result><formatted_address>Sec")
            << QStringList { "First" } << GeoPoint { 1, 2 };
        // A lat, an address and a location outside any result element are ignored; only values
        // inside a result count.
        QTest::newRow("values outside a result are ignored") << reply("OK",
            "<lat>9</lat><formatted_address>Stray</formatted_address>" + point("location", 5, 6)
                + result("Inside", point("location", 3, 4))) << QStringList { "Inside" }
                                                             << GeoPoint { 3, 4 };
    }

    void parsingKeepsWhatItCanRead()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, addresses);
        QFETCH(GeoPoint, firstPoint);
        const AddressLocationParser parser(reply);
        const QList<AddressLocation> &places = parser.locations();
        QStringList found;
        for (const AddressLocation &place : places)
            found << place.address;
        QCOMPARE(found, addresses);
        // places.first() needs at least one place, and every data row provides one.
        QCOMPARE(places.first().coordinate, firstPoint);
    }

    void noResultsIsAnEmptyAnswer()
    {
        const Outcome outcome = lookUp("Atlantis");
        QVERIFY(outcome.places.isEmpty());
        // The ZERO_RESULTS reply set in init is an answer with no places, not a failure.
        QVERIFY(outcome.failure.isEmpty());
    }

    void refusalsErrorsAndDroppedConnectionsSayWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("reason");
        QTest::newRow("refused") << 200 << reply("REQUEST_DENIED", "") << false << "REQUEST_DENIED";
        // A non-200 status fails with text that contains the code, whatever the body says.
        QTest::newRow("server error") << 500 << QByteArray("oops") << false << "500";
        // The reason only has to contain these words; the full failure text is printed if the
        // check fails.
        QTest::newRow("dropped") << 200 << QByteArray() << true << "did not answer";
    }

    void refusalsErrorsAndDroppedConnectionsSayWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, reason);
        m_server->answer(status, body);
        if (drop)
            m_server->dropConnections();
        const Outcome outcome = lookUp("Anywhere");
        QVERIFY2(outcome.failure.contains(reason), qPrintable(outcome.failure));
        QVERIFY(outcome.places.isEmpty());
    }

    void theRadiusIsHalfTheDistanceBetweenTheCornersInMetres()
    {
        AddressLocation place;
        // Without corners the radius is 100 metres.
        QCOMPARE(place.radius(), 100.0);
        place.southWestCorner = { 0, 0 };
        place.northEastCorner = { 0.01, 0 };
        // 0.01 degrees of latitude is about 1112 m and half of that is about 556; the check allows
        // 1 m either way.
        QVERIFY(qAbs(place.radius() - 556) < 1);
    }
};

TALLOWFEN_TEST_MAIN(AddressLocationRequestTest)
#include "tst_addresslocationrequest.moc"
