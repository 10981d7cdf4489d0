/*
 * Tests ServicesIni, which reads service settings from an INI file at ServicesIni::path() and
 * falls back to built-in defaults. init deletes that file before every test, so each test starts
 * from the defaults. The tests check which addresses are accepted, and that a refused address
 * reverts to its default with a warning while other given values are used.
 */
#include "TestMain.h"
#include "web/ServicesIni.h"

#include <QDir>
#include <QSettings>

class ServicesIniTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QFile::remove(ServicesIni::path()); }

    void addressesMustBeHttpsOrLoopback_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://api.example.org/x" << true;
        QTest::newRow("loopback http") << "http://127.0.0.1:8080" << true;
        QTest::newRow("other http") << "http://api.example.org" << false;
        QTest::newRow("localhost by name") << "http://localhost:8080" << false;
        QTest::newRow("other loopback address") << "http://127.0.0.2:8080" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("no host") << "https:///x" << false;
    }

    void addressesMustBeHttpsOrLoopback()
    {
        QFETCH(QString, address);
        QFETCH(bool, allowed);
        QCOMPARE(ServicesIni::isAllowedAddress(QUrl(address)), allowed);
    }

    void missingFileGivesTheDefaults()
    {
        QCOMPARE(ServicesIni::google().tokenUrl, QUrl("https://oauth2.googleapis.com/token"));
        QVERIFY(ServicesIni::google().clientId.startsWith("501247760813-"));
        QCOMPARE(ServicesIni::dropbox().appKey, QStringLiteral("q3fk8wzt1mr7xdp"));
        QCOMPARE(ServicesIni::dropbox().redirectPort, ServicesIni::DefaultRedirectPort);
    }

    void givenValuesServeAndARefusedAddressFallsBack()
    {
        // Creates the folder of the INI path so that the file can be written there.
        QDir().mkpath(QFileInfo(ServicesIni::path()).path());
        {
            // The inner scope destroys the QSettings, which writes the values to disk before
            // ServicesIni reads the file.
            QSettings ini(ServicesIni::path(), QSettings::IniFormat);
            ini.setValue("dropbox/app_key", "mine");
            ini.setValue("dropbox/redirect_port", 5000);
            ini.setValue("dropbox/api_url", "http://127.0.0.1:9/");
            ini.setValue("dropbox/content_url", "http://files.example.org");
            ini.setValue("google/client_id", "own.apps.googleusercontent.com");
        }
        // The test fails unless exactly this warning is emitted, naming the refused key.
        QTest::ignoreMessage(QtWarningMsg,
            "services.ini: content_url is neither https nor http to 127.0.0.1; the default serves");
        const ServicesIni::Dropbox dropbox = ServicesIni::dropbox();
        QCOMPARE(dropbox.appKey, QStringLiteral("mine"));
        QCOMPARE(dropbox.redirectPort, quint16(5000));
        // A loopback http address is used as given, while the refused content_url reverts to its
        // default.
        QCOMPARE(dropbox.apiUrl, QUrl("http://127.0.0.1:9/"));
        QCOMPARE(dropbox.contentUrl, QUrl("https://content.dropboxapi.com"));
        QCOMPARE(ServicesIni::google().clientId, QStringLiteral("own.apps.googleusercontent.com"));
        QCOMPARE(ServicesIni::joined(dropbox.apiUrl, "/2/files/upload"),
            QUrl("http://127.0.0.1:9/2/files/upload"));
    }
};

TALLOWFEN_TEST_MAIN(ServicesIniTest)
#include "tst_servicesini.moc"
