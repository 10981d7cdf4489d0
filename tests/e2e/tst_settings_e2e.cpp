/*
 * Tests on a real X server that hot keys and the login-item setting act as the settings say.
 * Before each test, init empties the record of posted names and observes every hot-key
 * notification again. After it, cleanup drops the settings object, the platform services and the
 * centre's observers, so the next test reads the settings file afresh with no grab held. The key
 * tests type through xdotool into a target window and compare what was posted. The autostart test
 * checks that the desktop entry appears and disappears with the setting.
 */
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "platform/MacKeys.h"
#include "platform/linux/AutostartLoginItems.h"

#include <QFile>

using namespace MacKeys;

class SettingsE2ETest : public QObject
{
    Q_OBJECT

    QStringList m_posted;

    // Records each posted hot-key name in order; cleanup resets the centre, so init must add these
    // observers again for every test.
    void observeEveryHotKey()
    {
        for (int i = 0; i < MSettings::HotKeyCount; ++i) {
            NotificationCenter::defaultCenter().addObserver(
                MSettings::notificationName(MSettings::HotKeyAction(i)),
                [this](const Notification &notification) { m_posted << notification.name; });
        }
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.model.debug=false"); }

    void init()
    {
        m_posted.clear();
        observeEveryHotKey();
    }

    // A new settings object and new services each time: every earlier grab
    // released, the settings read again from their file.
    void cleanup()
    {
        MSettings::resetForTesting();
        Platform::resetForTesting();
        NotificationCenter::defaultCenter().resetForTesting();
    }

    void hotKeyStoredInTheSettingsPostsItsNotification()
    {
        // Stored with Command | Shift and sent below as ctrl+shift+2, so the test expects Command
        // to arrive as Ctrl here.
        MSettings::instance().setClipTabHotKey(MKHotKey("2", Digit2, Command | Shift));
        MSettings::saveSettings();
        // Resetting after the save makes the next instance() read the key back from the file, not
        // from memory, and releases the grabs made under the old settings.
        MSettings::resetForTesting();
        Platform::resetForTesting();

        // The instance is built before any key is pressed, so the stored keys are in place when
        // xdotool sends them.
        MSettings::instance();
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+shift+2" }).ok());
        QTRY_COMPARE(m_posted, QStringList { MSettings::OpenClipTabNotification });
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+alt+1" }).ok());
        // This test never sets ctrl+alt+1, so this checks the default Shortcut tab key.
        QTRY_COMPARE(m_posted.size(), 2);
        QCOMPARE(m_posted.last(), MSettings::OpenShortcutTabNotification);

        // Neither press reached the target; the old clips combination is free again.
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+alt+2", "a" }).ok());
        QVERIFY2(target.waitForLineText("a"), qPrintable(target.lineText()));
        // Still two posts, so ctrl+alt+2 posted nothing.
        QCOMPARE(m_posted.size(), 2);
    }

    void selectionKeyPostsOnceTheSelectionIsOnTheClipboard()
    {
        MSettings::instance();
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "picked words" }).ok());
        QVERIFY(target.waitForLineText("picked words"));
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+a" }).ok());

        // ctrl+a selected the typed words first. The longer timeout and the clipboard check after
        // it expect the post only once the selection has been copied.
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+alt+t" }).ok());
        QTRY_COMPARE_WITH_TIMEOUT(
            m_posted, QStringList { MSettings::AddSnippetFromClipboardNotification }, 5000);
        QCOMPARE(DesktopTools::readClipboard().output, QByteArray("picked words"));
    }

    void autostartEntryFollowsTheLoginItemSetting()
    {
        const QString entry = AutostartLoginItems::autostartFolder() + "tallowfen.desktop";
        // Keeps the entry's path under the XDG_CONFIG_HOME the test environment sets.
        QVERIFY(entry.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        QVERIFY(!MSettings::isActiveAutoLaunch());

        QVERIFY(MSettings::addAppToLA(true).ok());
        QVERIFY(QFile::exists(entry));
        QVERIFY(MSettings::isActiveAutoLaunch());
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // The Exec line must quote the running executable's own path.
        QVERIFY(text.contains("Exec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n"));

        QVERIFY(MSettings::addAppToLA(false).ok());
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!MSettings::isActiveAutoLaunch());
    }
};

TALLOWFEN_E2E_MAIN(SettingsE2ETest)
#include "tst_settings_e2e.moc"
