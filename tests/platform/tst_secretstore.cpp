/*
 * Drives KeychainSecretStore through write, read and remove, each of which reports through a
 * callback, and answerOf turns every call into a blocking wait. One store serves all slots. init
 * skips each slot that belongs to the other keyring set-up, so the same binary can run in both
 * set-ups.
 */
#include "TestMain.h"
#include "platform/linux/KeychainSecretStore.h"

#include <QSignalSpy>

// The real keyring. CTest runs this once inside tests/support/with-keyring
// (a D-Bus session with an unlocked GNOME Keyring), and once more with
// TALLOWFEN_EXPECT_NO_KEYRING set and no session bus to reach.
class SecretStoreTest : public QObject
{
    Q_OBJECT

    static bool expectsNoKeyring() { return qEnvironmentVariableIsSet("TALLOWFEN_EXPECT_NO_KEYRING"); }

    // Runs one call and waits for its answer; the answer never comes inside the call.
    template<typename Call> static SecretStore::Answer answerOf(Call call)
    {
        std::optional<SecretStore::Answer> answer;
        // The callback fills answer through a reference; it is expected to run from the event loop
        // after call has returned.
        call([&answer](const SecretStore::Answer &given) { answer = given; });
        if (answer)
            qWarning("The keyring answered inside the call");
        // Keeps the event loop running for up to 20 seconds until the callback has fired; on
        // timeout it returns a failed answer with the text no answer.
        if (!QTest::qWaitFor([&] { return answer.has_value(); }, 20'000))
            return { false, false, {}, QStringLiteral("no answer") };
        return *answer;
    }

    KeychainSecretStore m_store;

private slots:
    void init()
    {
        // Runs a slot only when its name matches the set-up. For example, with
        // TALLOWFEN_EXPECT_NO_KEYRING set, keepsReadsAndRemovesAnItem gives true != false and is
        // skipped, while withoutKeyringEveryCallFailsClearly runs.
        if (expectsNoKeyring() != QByteArray(QTest::currentTestFunction()).startsWith("withoutKeyring"))
            QSKIP("Runs in the other of the two set-ups");
    }

    void keepsReadsAndRemovesAnItem()
    {
        const QString item = QStringLiteral("Tallowfen Test Item");
        // Holds quotes, an escaped character, a newline and a control byte, to show that the
        // secret comes back byte for byte.
        const QByteArray secret = QByteArrayLiteral("{\"access_token\":\"a\\u00e9\",\"n\":1}\n\x01");
        QVERIFY(answerOf([&](auto done) { m_store.write(item, secret, done); }).ok);
        const SecretStore::Answer read = answerOf([&](auto done) { m_store.read(item, done); });
        QVERIFY2(read.ok, qPrintable(read.error));
        QCOMPARE(read.secret, secret);

        // Writing the same item again replaces its secret.
        QVERIFY(answerOf([&](auto done) { m_store.write(item, "newer", done); }).ok);
        QCOMPARE(answerOf([&](auto done) { m_store.read(item, done); }).secret, QByteArray("newer"));

        QVERIFY(answerOf([&](auto done) { m_store.remove(item, done); }).ok);
        const SecretStore::Answer gone = answerOf([&](auto done) { m_store.read(item, done); });
        // An absent item is not an error: the answer fails with missing set and an empty error
        // text.
        QVERIFY(!gone.ok);
        QVERIFY(gone.missing);
        QVERIFY(gone.error.isEmpty());
    }

    void removingAMissingItemSucceeds()
    {
        QVERIFY(
            answerOf([&](auto done) { m_store.remove(QStringLiteral("Tallowfen Never Written"), done); }).ok);
    }

    void withoutKeyringEveryCallFailsClearly()
    {
        // Each failing call is expected to log one warning that names the item, so ignoreMessage
        // has to come before each call.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Keyring item Tallowfen Test Item: .*"));
        const SecretStore::Answer written
            = answerOf([&](auto done) { m_store.write(QStringLiteral("Tallowfen Test Item"), "x", done); });
        QVERIFY(!written.ok);
        QVERIFY(!written.missing);
        QVERIFY2(written.error.startsWith(SecretStore::NoKeyringText), qPrintable(written.error));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Keyring item Tallowfen Test Item: .*"));
        const SecretStore::Answer read
            = answerOf([&](auto done) { m_store.read(QStringLiteral("Tallowfen Test Item"), done); });
        QVERIFY(!read.ok);
        QVERIFY(read.error.startsWith(SecretStore::NoKeyringText));
    }
};

TALLOWFEN_TEST_MAIN(SecretStoreTest)
#include "tst_secretstore.moc"
