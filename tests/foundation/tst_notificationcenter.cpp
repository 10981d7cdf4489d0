/*
 * Tests delivery through the shared notification center: observers filtered by name and optionally
 * by sender, removal while a post is still being delivered, and observation ending when a context
 * object is destroyed.
 */
#include "TestMain.h"
#include "foundation/NotificationCenter.h"

class NotificationCenterTest : public QObject
{
    Q_OBJECT

private slots:
    // The default center is shared, so it is reset here, or observers left by one test would fire
    // in the next.
    void init() { NotificationCenter::defaultCenter().resetForTesting(); }

    void deliversByNameAndObject()
    {
        auto &center = NotificationCenter::defaultCenter();
        int any = 0, filtered = 0;
        int sender = 0, other = 0;
        center.addObserver("Changed", [&](const Notification &n) {
            ++any;
            QCOMPARE(n.userInfo.value("k").toInt(), 7);
        });
        // sender and other both hold 0, so only their addresses tell the two posts apart, and only
        // the post from &sender reaches this observer.
        center.addObserver(
            "Changed", [&](const Notification &) { ++filtered; }, &sender);
        center.post("Changed", &sender, { { "k", 7 } });
        center.post("Changed", &other, { { "k", 7 } });
        center.post("Other");
        QCOMPARE(any, 2);
        QCOMPARE(filtered, 1);
    }

    void removalDuringDelivery()
    {
        auto &center = NotificationCenter::defaultCenter();
        QList<int> calls;
        NotificationCenter::Token second = 0;
        // Observer 1 removes observer 2 during the same post, before 2 runs, so 2 never fires and
        // the calls run 1, 3, then 3 alone on the second post.
        NotificationCenter::Token first = center.addObserver("N", [&](const Notification &) {
            calls << 1;
            center.removeObserver(first);
            center.removeObserver(second);
        });
        second = center.addObserver("N", [&](const Notification &) { calls << 2; });
        center.addObserver("N", [&](const Notification &) { calls << 3; });
        center.post("N");
        center.post("N");
        QCOMPARE(calls, QList<int>({ 1, 3, 3 }));
    }

    void contextEndsObservation()
    {
        auto &center = NotificationCenter::defaultCenter();
        int calls = 0;
        auto *context = new QObject;
        // Deleting context alone, with no removeObserver call, must end this observation, so only
        // the first post counts.
        center.addObserver("N", context, [&](const Notification &) { ++calls; });
        center.post("N");
        delete context;
        center.post("N");
        QCOMPARE(calls, 1);
    }
};

TALLOWFEN_TEST_MAIN(NotificationCenterTest)
#include "tst_notificationcenter.moc"
