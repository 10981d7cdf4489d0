#include "FakeBrowser.h"
#include "TestMain.h"
#include "web/OAuthLoopbackListener.h"

#include <QSignalSpy>
#include <QTcpSocket>

class OAuthLoopbackListenerTest : public QObject
{
    Q_OBJECT

    static QUrl redirect(const OAuthLoopbackListener &listener, const QString &query)
    {
        // setQuery replaces any query redirectUri carried, so the request goes to the listener's
        // own host, port and path with only the given parameters.
        QUrl url = listener.redirectUri();
        url.setQuery(query);
        return url;
    }

private slots:
    void takesTheRedirectWithItsStateOnceAndCloses()
    {
        OAuthLoopbackListener listener;
        // Port 0 lets the system choose a free port, and redirectUri then carries that port for
        // every later request.
        QVERIFY(listener.start(0, QStringLiteral("s1")));
        QCOMPARE(listener.redirectUri().host(), QStringLiteral("127.0.0.1"));
        QCOMPARE(listener.redirectUri().path(), QStringLiteral("/"));
        QSignalSpy redirected(&listener, &OAuthLoopbackListener::redirected);
        QSignalSpy timedOut(&listener, &OAuthLoopbackListener::timedOut);

        // The code is sent percent-encoded: c%2B1 decodes to c+1, which is checked below with
        // FullyDecoded so the plus is not read as a space.
        QCOMPARE(FakeBrowser::open(redirect(listener, "code=c%2B1&state=s1")), 200);
        QCOMPARE(redirected.size(), 1);
        // The first argument of the first emission carries the parsed query as a QUrlQuery.
        const QUrlQuery query = redirected.first().first().value<QUrlQuery>();
        QCOMPARE(query.queryItemValue("code", QUrl::FullyDecoded), QStringLiteral("c+1"));
        QVERIFY(!listener.isListening());

        // The one answer is given: a second request finds no one listening.
        QCOMPARE(FakeBrowser::open(redirect(listener, "code=c2&state=s1")), 0);
        QCOMPARE(redirected.size(), 1);
        QCOMPARE(timedOut.size(), 0);
    }

    void refusesOtherStatesAndPathsAndGoesOnWaiting_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        // A state that differs or is absent is answered 400, while a path other than / is answered
        // 404 even when its state matches.
        QTest::newRow("wrong state") << "/?code=c&state=other" << 400;
        QTest::newRow("no state") << "/?code=c" << 400;
        QTest::newRow("other path") << "/favicon.ico?state=s1" << 404;
    }

    void refusesOtherStatesAndPathsAndGoesOnWaiting()
    {
        QFETCH(QString, target);
        QFETCH(int, status);
        OAuthLoopbackListener listener;
        QVERIFY(listener.start(0, QStringLiteral("s1")));
        QSignalSpy redirected(&listener, &OAuthLoopbackListener::redirected);
        // resolved keeps the scheme, host and port of redirectUri and takes the path and query
        // from the target, so /favicon.ico?state=s1 reaches the listener's port.
        QCOMPARE(FakeBrowser::open(listener.redirectUri().resolved(QUrl(target))), status);
        QVERIFY(listener.isListening());
        QCOMPARE(redirected.size(), 0);
        // A matching state with an error instead of a code still counts as the answer, showing
        // that the earlier refusal left the listener usable.
        QCOMPARE(FakeBrowser::open(redirect(listener, "error=access_denied&state=s1")), 200);
        QCOMPARE(redirected.size(), 1);
    }

    void timeOutAnswersOnceAndClosesTheListener()
    {
        OAuthLoopbackListener listener;
        QVERIFY(listener.start(0, QStringLiteral("s1"), 50));
        // Built while the listener is still open, so the URL points at the port that was listening
        // before the timeout.
        const QUrl late = redirect(listener, "code=c&state=s1");
        QSignalSpy redirected(&listener, &OAuthLoopbackListener::redirected);
        QSignalSpy timedOut(&listener, &OAuthLoopbackListener::timedOut);
        QTRY_COMPARE(timedOut.size(), 1);
        QVERIFY(!listener.isListening());
        QCOMPARE(FakeBrowser::open(late), 0);
        // Waiting past another timeout period checks that the timer does not fire a second time.
        QTest::qWait(100);
        QCOMPARE(timedOut.size(), 1);
        QCOMPARE(redirected.size(), 0);
    }

    void listensOnTheLoopbackAddressOnly()
    {
        OAuthLoopbackListener listener;
        QVERIFY(listener.start(0, QStringLiteral("s1")));
        QTcpSocket other;
        other.connectToHost(QHostAddress(QStringLiteral("127.0.0.2")), listener.redirectUri().port());
        QTRY_COMPARE(other.state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(other.error(), QAbstractSocket::ConnectionRefusedError);
    }

    void aTakenFixedPortIsReported()
    {
        OAuthLoopbackListener first;
        QVERIFY(first.start(0, QStringLiteral("s1")));
        OAuthLoopbackListener second;
        // The port of a running listener is taken, so start fails and errorString says why.
        QVERIFY(!second.start(quint16(first.redirectUri().port()), QStringLiteral("s2")));
        QVERIFY(!second.errorString().isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(OAuthLoopbackListenerTest)
#include "tst_oauthloopbacklistener.moc"
