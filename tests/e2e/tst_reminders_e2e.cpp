#include "DesktopTools.h"
#include "E2EMain.h"
#include "NotificationStandIn.h"
#include "QuietSessionBus.h"
#include "ReminderFolder.h"
#include "StandInHttpServer.h"
#include "TallowfenProcess.h"
#include "TrayPanel.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/linux/PlistKeyValueStore.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/MKMainController.h"
#include "web/AddressLocationRequest.h"

#include <QDir>

namespace {

// The time a person takes between two keys, at the least.
constexpr int HumanPaceMs = 500;

QString utc(const QDateTime &time)
{
    return time.toUTC().toString("yyyyMMdd'T'HHmmss'Z'");
}

QByteArray nmeaSentence(const QTime &time, double latitude, double longitude)
{
    const auto degrees = [](double value, int width) {
        const int whole = int(value);
        return QString("%1%2")
            .arg(whole, width, 10, QChar('0'))
            .arg((value - whole) * 60, 7, 'f', 4, QChar('0'));
    };
    const QByteArray body = QString("GPRMC,%1.00,A,%2,N,%3,E,0.0,0.0,140326,,,A")
                                .arg(time.toString("HHmmss"), degrees(latitude, 2), degrees(longitude, 3))
                                .toLatin1();
    char sum = 0;
    for (char c : body)
        sum ^= c;
    return "$" + body + QString("*%1").arg(quint8(sum), 2, 16, QChar('0')).toUpper().toLatin1() + "\r\n";
}

bool press(const QStringList &keys)
{
    for (const QString &key : keys) {
        QTest::qWait(HumanPaceMs);
        if (!TrayPanel::keys({ key }))
            return false;
    }
    return true;
}

} // namespace

// The Reminders tab and the reminders' alarms of the running program, on a
// session bus that starts no service, where a stand-in of the notification
// service records what the program shows.
class RemindersE2ETest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuietSessionBus> m_bus;
    std::unique_ptr<NotificationStandIn> m_notices;

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<QuietSessionBus>();
        QVERIFY(m_bus->isRunning());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
        m_notices = std::make_unique<NotificationStandIn>();
        QVERIFY(m_notices->start());
        PlistKeyValueStore store;
        QVERIFY(store.setValue(IOSMenuSettingsHolder::IsReminderActiveKey, false) && store.synchronize());
        // Past its first run, the program opens no window of its own that would take the keys.
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"))
            && defaults.synchronize());
    }

    void init() { QDir(ReminderFolder::path()).removeRecursively(); }

    void cleanupTestCase()
    {
        m_notices.reset();
        m_bus.reset();
    }

    void remindersAreNotifiedOnTimeAndWhenAdded()
    {
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        const QDateTime due = QDateTime::currentDateTime().addSecs(3);
        QVERIFY(ReminderFolder::writeReminder("Home", "soon",
            "SUMMARY:Due soon\r\nDESCRIPTION:In three seconds\r\nBEGIN:VALARM\r\n"
            "ACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER;VALUE=DATE-TIME:"
                + utc(due) + "\r\nEND:VALARM\r\n"));
        const auto soon = m_notices->waitForNotice("Due soon");
        QVERIFY2(soon, qPrintable(program.log()));
        QCOMPARE(soon->body, QString("In three seconds"));
        QCOMPARE(soon->application, QString("Tallowfen"));
        QCOMPARE(soon->timeout, 0);
        QVERIFY(soon->actions.startsWith("default,"));
        // Alarm times are whole seconds: within a second of the second it was due.
        const qint64 late = QDateTime::fromSecsSinceEpoch(due.toSecsSinceEpoch()).msecsTo(soon->received);
        QVERIFY2(late >= 0 && late <= 1000, qPrintable(QString::number(late)));

        // A reminder another program adds while this one runs, its alarm already past.
        QVERIFY(ReminderFolder::writeReminder("Work", "past",
            "SUMMARY:Added meanwhile\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
            "DESCRIPTION:x\r\nTRIGGER;VALUE=DATE-TIME:"
                + utc(QDateTime::currentDateTime().addSecs(-60)) + "\r\nEND:VALARM\r\n"));
        QVERIFY2(m_notices->waitForNotice("Added meanwhile"), qPrintable(program.log()));
        // Each fired alarm is marked as shown, so it does not fire again.
        QVERIFY(DesktopTools::waitFor(
            [] { return ReminderFolder::files().value("Home/soon.ics").contains("ACKNOWLEDGED"); }));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    void theHotKeyAndTheButtonsWriteAndRemoveReminderFiles()
    {
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        // The Reminders tab was never shown: the hot key builds it, makes a list and a reminder in it.
        QVERIFY(TrayPanel::keys({ "ctrl+alt+r" }));
        QVERIFY2(DesktopTools::waitFor([] { return ReminderFolder::files().size() == 1; }),
            qPrintable(program.log()));
        QVERIFY(ReminderFolder::files().first().contains("SUMMARY:Reminder"));
        QCOMPARE(ReminderFolder::lists().size(), 1);
        QVERIFY(DesktopTools::waitFor([] {
            return DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output.trimmed()
                == "Tallowfen";
        }));
        // The new reminder has the keyboard; its buttons come next: add one (which takes the keyboard
        // in its turn), then remove it.
        QVERIFY(press({ "Tab", "space" }));
        QVERIFY2(DesktopTools::waitFor([] { return ReminderFolder::files().size() == 2; }),
            qPrintable(program.log()));
        QVERIFY(press({ "Tab", "Tab", "space" }));
        QVERIFY2(DesktopTools::waitFor([] { return ReminderFolder::files().size() == 1; }),
            qPrintable(program.log()));
        // Back past the reminders to the lists' buttons: add a list, then remove it.
        QVERIFY(press({ "shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab", "space" }));
        QVERIFY2(DesktopTools::waitFor([] { return ReminderFolder::lists().size() == 2; }),
            qPrintable(program.log()));
        QVERIFY(press({ "Tab", "space" }));
        QVERIFY2(DesktopTools::waitFor([] { return ReminderFolder::lists().size() == 1; }),
            qPrintable(program.log()));
        QCOMPARE(ReminderFolder::files().size(), 1);
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    void anAddressTypedInTheEditorBecomesTheAlarmsPlace()
    {
        StandInHttpServer geocoder;
        const auto place = [](const char *address, double latitude, double longitude) {
            return QByteArray("<result><formatted_address>") + address
                + "</formatted_address><geometry><location><lat>" + QByteArray::number(latitude)
                + "</lat><lng>" + QByteArray::number(longitude)
                + "</lng></location><viewport><southwest><lat>" + QByteArray::number(latitude - 0.001)
                + "</lat><lng>" + QByteArray::number(longitude) + "</lng></southwest><northeast><lat>"
                + QByteArray::number(latitude + 0.001) + "</lat><lng>" + QByteArray::number(longitude)
                + "</lng></northeast></viewport></geometry></result>";
        };
        geocoder.answer(200,
            "<GeocodeResponse><status>OK</status>" + place("First Street 1, Springfield", 47.1, 8.1)
                + place("Second Street 2, Springfield", 47.2, 8.2) + "</GeocodeResponse>");
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(AddressLocationRequest::ServiceUrlKey, geocoder.url().toString())
            && defaults.synchronize());
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        QVERIFY(TrayPanel::keys({ "ctrl+alt+r" }));
        QVERIFY2(DesktopTools::waitFor([] { return ReminderFolder::files().size() == 1; }),
            qPrintable(program.log()));
        QVERIFY(DesktopTools::waitFor([] {
            return DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output.trimmed()
                == "Tallowfen";
        }));
        // From the new reminder past its buttons to the editor: title, priority, date check, place check.
        QVERIFY(press({ "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "space", "Tab" }));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "60", "Street" }).ok());
        // Each key looks the address up anew and drops the lookup before it, which a busy machine may drop
        // before it was sent: the one that counts is the lookup of the whole word.
        QVERIFY2(DesktopTools::waitFor([&geocoder] {
            const auto &requests = geocoder.requests();
            return std::any_of(
                requests.begin(), requests.end(), [](const StandInHttpServer::Request &request) {
                    return request.path.contains("address=Street&");
                });
        }),
            qPrintable(program.log()));
        // The places show under the address: the second one, then on to OK past both segments and the notes.
        QVERIFY(press({ "Down", "Down", "Return", "Tab", "Tab", "Tab", "Tab", "space" }));
        QVERIFY2(DesktopTools::waitFor(
                     [] { return ReminderFolder::files().first().contains("LOCATION:Second Street 2"); }),
            qPrintable(ReminderFolder::files().first() + program.log()));
        const QString saved = ReminderFolder::files().first();
        QVERIFY2(saved.contains(QRegularExpression("GEO:47\\.20*;8\\.20*\r")), qPrintable(saved));
        QVERIFY2(saved.contains("X-TALLOWFEN-PROXIMITY:ARRIVE"), qPrintable(saved));
        QVERIFY2(saved.contains("X-TALLOWFEN-RADIUS:111"), qPrintable(saved));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    void aReminderPickedInTheStatusMenuOpensInTheEditor()
    {
        QVERIFY(ReminderFolder::writeReminder("Home", "pick", "SUMMARY:Pick me\r\n"));
        TrayPanel tray;
        QVERIFY2(tray.start(), "trayer is not installed");
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        QVERIFY(tray.clickTrayIcon());
        // Shortcuts, Clips, Reminders; in it, past "Manager...", the list and its one reminder.
        QVERIFY(press({ "Down", "Down", "Down", "Right", "Down", "Right", "Return" }));
        QVERIFY(DesktopTools::waitFor([] {
            return DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output.trimmed()
                == "Tallowfen";
        }));
        // The editor has the keyboard, its title field first; Return saves.
        QVERIFY(press({ "End", "exclam", "Return" }));
        QVERIFY2(DesktopTools::waitFor([] {
            return ReminderFolder::files().value("Home/pick.ics").contains("SUMMARY:Pick me!");
        }),
            qPrintable(ReminderFolder::files().value("Home/pick.ics") + program.log()));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    void aTrackEnteringAPlaceAlerts()
    {
        const double latitude = 47.3779;
        const double longitude = 8.5403;
        QVERIFY(ReminderFolder::writeReminder("Home", "station",
            QString("SUMMARY:At the station\r\nLOCATION:Station\r\nGEO:%1;%2\r\n"
                    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:PT0S\r\n"
                    "X-TALLOWFEN-PROXIMITY:ARRIVE\r\nX-TALLOWFEN-RADIUS:150\r\n"
                    "END:VALARM\r\n")
                .arg(latitude)
                .arg(longitude)));
        // A walk north of the station towards it, a second a step: 1 km out, then 550 m, then at it.
        QTemporaryDir folder;
        QFile track(folder.filePath("walk.nmea"));
        QVERIFY(track.open(QIODevice::WriteOnly));
        const QTime start(10, 0, 0);
        int step = 0;
        for (double north : { 0.009, 0.009, 0.005, 0.005, 0.0005, 0.0, 0.0, 0.0 })
            track.write(nmeaSentence(start.addSecs(step++), latitude + north, longitude));
        track.close();
        qputenv("TALLOWFEN_POSITION_SOURCE", track.fileName().toUtf8());
        // Qt Positioning hides its plugins from programs that a test started, as it takes them for tests.
        const QByteArray testlib = qgetenv("QT_QTESTLIB_RUNNING");
        qunsetenv("QT_QTESTLIB_RUNNING");
        TallowfenProcess program;
        const bool started = program.start();
        qunsetenv("TALLOWFEN_POSITION_SOURCE");
        qputenv("QT_QTESTLIB_RUNNING", testlib);
        QVERIFY2(started, qPrintable(program.error()));
        QVERIFY2(m_notices->waitForNotice("At the station"), qPrintable(program.log()));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(RemindersE2ETest)
#include "tst_reminders_e2e.moc"
