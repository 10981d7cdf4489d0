/*
 * Checks that AccessibilityTrust reports trust with the test's X server and no trust when DISPLAY
 * names a display without a server; cleanup() resets Platform so each test gets a fresh instance.
 */
#include "E2EMain.h"
#include "platform/AccessibilityTrust.h"

class AccessibilityTrustTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Platform::resetForTesting(); }

    void trustedOnAServerWithRecordAndXTest() { QVERIFY(Platform::get<AccessibilityTrust>().isTrusted()); }

    void untrustedWithoutAServer()
    {
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":4093"); // nobody listens there
        const bool trusted = Platform::get<AccessibilityTrust>().isTrusted();
        qputenv("DISPLAY", display);
        QVERIFY(!trusted);
    }
};

TALLOWFEN_E2E_MAIN(AccessibilityTrustTest)
#include "tst_accessibilitytrust.moc"
