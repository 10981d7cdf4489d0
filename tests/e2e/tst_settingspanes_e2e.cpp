#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "model/HotKey.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "platform/linux/PlistKeyValueStore.h"

// The settings panes driven from the keyboard alone: the Settings tab's key,
// a row picked by typing its title's start, Tab into the pane, Space on its
// first control.
class SettingsPanesE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;

    static bool keys(const QStringList &keys)
    {
        return DesktopTools::xdotool(QStringList { "key", "--delay", "60" } + keys).ok();
    }

    static QString focusedWindowName()
    {
        return QString::fromUtf8(DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output)
            .trimmed();
    }

    static QString recordedClipTabKey()
    {
        const auto key
            = HotKey::convertToHotKey(stored(MSettings::OpenClipTabNotification).value<OrderedDict>());
        return key ? key->description() : QString();
    }

    static bool mainWindowShown()
    {
        return DesktopTools::xdotool({ "search", "--onlyvisible", "--name", "^Tallowfen$" }).ok();
    }

    // Shows the Settings tab with its key, then picks the row by the start of its title and
    // moves into the pane's first control.
    static bool openPane(const QStringList &titleStart)
    {
        if (!keys({ "ctrl+alt+6" }))
            return false;
        QTest::qWait(500);
        if (!DesktopTools::waitFor([] { return focusedWindowName() == "Tallowfen"; }))
            return false;
        if (!keys(titleStart))
            return false;
        QTest::qWait(200);
        return keys({ "Tab" });
    }

    // The stored value as a fresh start of the program would read it.
    static QVariant stored(const QString &key)
    {
        PlistKeyValueStore store;
        return store.value(key);
    }

private slots:
    void init() { QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error())); }

    void cleanup() { QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log())); }

    void clipsSwitchStopsAndResumesTheHistory()
    {
        QVERIFY2(openPane({ "c" }), qPrintable(focusedWindowName()));
        QVERIFY(keys({ "space" }));
        QVERIFY2(DesktopTools::waitFor(
                     [] { return stored(IOSMenuSettingsHolder::IsClipActiveKey) == QVariant(true); }),
            qPrintable(m_tallowfen.log()));

        QVERIFY(DesktopTools::writeClipboard("copied while clips are off").ok());
        // The clipboard is looked at every second; three looks pass.
        QTest::qWait(3000);
        QVERIFY(!ClipHistory::textsOnDisk().contains("copied while clips are off"));

        // The switch still has the keyboard.
        QVERIFY(keys({ "space" }));
        QVERIFY(DesktopTools::waitFor(
            [] { return stored(IOSMenuSettingsHolder::IsClipActiveKey) == QVariant(false); }));
        QVERIFY(DesktopTools::writeClipboard("copied while clips are on").ok());
        QVERIFY2(DesktopTools::waitFor(
                     [] { return ClipHistory::textsOnDisk().contains("copied while clips are on"); }),
            qPrintable(ClipHistory::textsOnDisk().join('|')));
        QVERIFY(!ClipHistory::textsOnDisk().contains("copied while clips are off"));
    }

    void hotKeyRecordedInThePaneOpensItsTab()
    {
        QVERIFY2(openPane({ "h" }), qPrintable(focusedWindowName()));
        // The first button is "View Shortcut"; the next is "View Clip".
        QVERIFY(keys({ "Tab", "space" }));
        QTest::qWait(300);
        QVERIFY(keys({ "ctrl+alt+shift+k" }));
        QVERIFY2(DesktopTools::waitFor([] { return recordedClipTabKey() == "Ctrl+Alt+Shift+K"; }),
            qPrintable(recordedClipTabKey()));

        // Hidden, the window comes back with the new key.
        QVERIFY(keys({ "ctrl+w" }));
        QVERIFY(DesktopTools::waitFor([] { return !mainWindowShown(); }));
        QVERIFY(keys({ "ctrl+alt+shift+k" }));
        QVERIFY2(DesktopTools::waitFor(mainWindowShown), qPrintable(m_tallowfen.log()));
    }

    void selectionPopupRowSwitchesThePopupOn()
    {
        QCOMPARE(stored(IOSMenuSettingsHolder::IsActiveKey), QVariant(true));
        QVERIFY2(openPane({ "s", "e", "l" }), qPrintable(focusedWindowName()));
        // The pane's first control is the "On" segment.
        QVERIFY(keys({ "space" }));
        QVERIFY2(DesktopTools::waitFor(
                     [] { return stored(IOSMenuSettingsHolder::IsActiveKey) == QVariant(false); }),
            qPrintable(m_tallowfen.log()));
    }
};

TALLOWFEN_E2E_MAIN(SettingsPanesE2ETest)
#include "tst_settingspanes_e2e.moc"
