/*
 * Checks FreedesktopNotifications against a private session bus that QuietSessionBus starts. When
 * no service on that bus answers, it shows its own notice window. When a StandInNotifications
 * object is registered as the service, it sends Notify and turns the ActionInvoked signal back
 * into the notice. Both paths emit opened with the id that notify returned.
 */
#include "Controls.h"
#include "QuietSessionBus.h"
#include "TestMain.h"
#include "platform/linux/FreedesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

// The desktop's notification service as a test stands it in: it records the
// calls of Notify and answers each with its own number.
class StandInNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Each entry holds the eight Notify arguments in call order, so a test can compare a whole
    // call at once.
    QList<QVariantList> calls;

public slots:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary,
        const QString &body, const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        calls.append({ app, replaces, icon, summary, body, actions, hints, timeout });
        // The first call is answered with 101 and the second with 102. The ActionInvoked signal in
        // the test sends 101 to mean the first notice.
        return uint(100 + calls.size());
    }
};

// Notices go to the desktop's notification service and stay until the user
// deals with them; without a service a small window of our own stands in.
class DesktopNotificationsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuietSessionBus> m_bus;

    // Only visible windows count, so a notice that was closed or hidden reads as gone.
    static QWidget *noticeWindow()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "reminderNoticeWindow" && window->isVisible())
                return window;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<QuietSessionBus>();
        QVERIFY(m_bus->isRunning());
        // The address is set before sessionBus() is first used, so the process's session
        // connection goes to the private bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
    }

    void cleanupTestCase() { m_bus.reset(); }

    void withoutAServiceAWindowStandsIn()
    {
        FreedesktopNotifications notifications;
        QSignalSpy opened(&notifications, &DesktopNotifications::opened);
        // ignoreMessage also requires the message: the test fails if the info line never comes.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("No notification service answered"));
        const quint32 notice = notifications.notify({ "Water the plants", "The ones upstairs" });
        // The window comes only after no service has answered, so the test polls for it.
        QTRY_VERIFY(noticeWindow());
        QWidget *window = noticeWindow();
        QCOMPARE(window->windowTitle(), QString("Tallowfen reminder"));
        // The notice must show without taking focus from the window the user is in.
        QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(Controls::named<QLabel>(window, "noticeSummary")->text(), QString("Water the plants"));
        QTest::mouseClick(Controls::named<QPushButton>(window, "noticeOpenButton"), Qt::LeftButton);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toUInt(), notice);
        QTRY_VERIFY(!noticeWindow());
    }

    void theServiceGetsTheNoticeAndItsOpening()
    {
        // The service runs on its own named connection, so it is a different bus client from the
        // one the notifications object uses.
        QDBusConnection service = QDBusConnection::connectToBus(m_bus->address(), "stand-in");
        StandInNotifications standIn;
        QVERIFY(service.registerObject(
            FreedesktopNotifications::Path, &standIn, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(FreedesktopNotifications::Service));
        FreedesktopNotifications notifications;
        QSignalSpy opened(&notifications, &DesktopNotifications::opened);
        const quint32 notice = notifications.notify({ "Call Ann", "About Friday" });
        QTRY_COMPARE(standIn.calls.size(), 1);
        // Expected Notify call: app name, replaces 0, no icon, summary, body, a default action
        // labelled Open, no hints and timeout 0.
        const QVariantList expected = { "Tallowfen", 0u, "", "Call Ann", "About Friday",
            QStringList { "default", "Open" }, QVariantMap(), 0 };
        QCOMPARE(standIn.calls.first(), expected);
        // The user clicks the notice: the service tells of its default action.
        QDBusMessage invoked = QDBusMessage::createSignal(
            FreedesktopNotifications::Path, FreedesktopNotifications::Service, "ActionInvoked");
        invoked << 101u << QString("default");
        // Told again until the answer to Notify, which names the notice, has come back.
        QTRY_VERIFY_WITH_TIMEOUT((service.send(invoked), opened.count() > 0), 5000);
        QCOMPARE(opened.first().first().toUInt(), notice);
        // Since the service took the notice, the fallback window must not show.
        QVERIFY(!noticeWindow());
        service.unregisterService(FreedesktopNotifications::Service);
        // Removing the service and the connection keeps later runs of the fallback path from
        // finding a service.
        QDBusConnection::disconnectFromBus("stand-in");
    }
};

TALLOWFEN_TEST_MAIN(DesktopNotificationsTest)
#include "tst_desktopnotifications.moc"
