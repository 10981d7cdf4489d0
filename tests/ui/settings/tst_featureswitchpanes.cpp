/*
 * Tests that each feature has two switches, one on a settings pane and one on a tab page, and that
 * they stay in step with each other, with the stored flag and with the status menu's entries. Each
 * test builds a full main controller on fake platform services and shows every page first, because
 * the switches exist only once their page is built. A click on either switch writes the feature's
 * inverted flag to the fake store. Refreshes pushed from the settings side set both switches
 * without writing anything. The last test checks the Clips pane's duplicates box, which stores its
 * state without inverting it.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "WindowBackups.h"
#include "engine/Engine.h"
#include "engine/SettingsEngineEnvironment.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "ui/settings/ClipsPane.h"
#include "ui/settings/SettingsTabController.h"
#include "ui/shell/MKMainController.h"
#include "ui/statusitem/StatusItemControl.h"
#include "ui/widgets/FeatureSwitches.h"

#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>

using Feature = FeatureSwitches::Feature;
Q_DECLARE_METATYPE(Feature)

class FeatureSwitchPanesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<WindowBackups> m_backups;
    // Built last and reset first in cleanup, because it is handed the engine and the backups'
    // service.
    std::unique_ptr<MKMainController> m_main;

    FeatureSwitches &switches() const
    {
        // Dereferences the found settings tab, so the main controller must own one. One object
        // hands out both the pane switch and the tab switch of each feature.
        return *m_main->findChild<SettingsTabController *>()->featureSwitches();
    }

    bool entryShown(const QString &name) const
    {
        // Looks the entry up by object name among the status menu's actions and reports whether it
        // is visible. A name that matches no action reads as hidden.
        for (const QAction *item : m_main->statusItem()->menu()->actions()) {
            if (item->objectName() == name)
                return item->isVisible();
        }
        return false;
    }

    // The switches live on tab pages and settings panes that are built when first shown: the test
    // shows them all, as a user who had opened each of them.
    void showEveryPage()
    {
        m_main->show();
        for (int tab = 0; tab < m_main->mainTabs()->count(); ++tab)
            m_main->mainTabs()->setCurrentIndex(tab);
        for (int row = 0; row < SettingsTabController::PaneCount; ++row)
            m_main->findChild<SettingsTabController *>()->showSettingsWithType(row);
    }

private slots:
    void initTestCase()
    {
        // Silences debug and info output from the program's logging categories, so only warnings
        // and worse reach the test log.
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }

    void init()
    {
        // The fakes are made first and reset last in cleanup, so they outlive everything built
        // after them.
        m_fakes = std::make_unique<AppFakes>();
        m_engine = std::make_unique<Engine>(std::make_unique<SettingsEngineEnvironment>());
        m_backups = std::make_unique<WindowBackups>();
        m_main = std::make_unique<MKMainController>(*m_engine, m_backups->service);
        showEveryPage();
    }

    void cleanup()
    {
        // Teardown runs in reverse order of creation: the controller goes before the engine and
        // the backups it was given.
        m_main.reset();
        m_backups.reset();
        m_engine.reset();
        m_fakes.reset();
    }

    void eitherSwitchStoresTheFeatureAndShowsItEverywhere_data()
    {
        QTest::addColumn<Feature>("feature");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("fromTab");
        // Each row pairs a feature with the holder key that stores its flag and with the
        // status-menu entry that the feature shows or hides.
        const struct
        {
            const char *name;
            Feature feature;
            QString key;
            QString entry;
        } rows[] = {
            { "shortcuts", FeatureSwitches::Shortcuts, IOSMenuSettingsHolder::IsShortCutActiveKey,
                StatusItemControl::ShortcutsEntry },
            { "clips", FeatureSwitches::Clips, IOSMenuSettingsHolder::IsClipActiveKey,
                StatusItemControl::ClipsEntry },
            { "notes", FeatureSwitches::Notes, IOSMenuSettingsHolder::IsNotesActiveKey,
                StatusItemControl::NotesEntry },
            { "scripts", FeatureSwitches::Scripts, IOSMenuSettingsHolder::IsScriptActiveKey,
                StatusItemControl::ScriptsEntry },
            { "reminders", FeatureSwitches::Reminders, IOSMenuSettingsHolder::IsReminderActiveKey,
                StatusItemControl::RemindersEntry },
        };
        // Every feature yields two cases, one acting through the pane switch and one through the
        // tab switch, so the five features give ten rows.
        for (const auto &row : rows) {
            QTest::addRow("%s pane", row.name) << row.feature << row.key << row.entry << false;
            QTest::addRow("%s tab", row.name) << row.feature << row.key << row.entry << true;
        }
    }

    void eitherSwitchStoresTheFeatureAndShowsItEverywhere()
    {
        QFETCH(Feature, feature);
        QFETCH(QString, key);
        QFETCH(QString, entry);
        QFETCH(bool, fromTab);
        FeatureSwitch *pane = switches().paneSwitch(feature);
        FeatureSwitch *tab = switches().tabSwitch(feature);
        // The pane and the tab must each have their own switch object, or the check that the twin
        // follows would mean nothing.
        QVERIFY(pane && tab && pane != tab);
        FeatureSwitch *acted = fromTab ? tab : pane;
        FeatureSwitch *twin = fromTab ? pane : tab;
        // The stored flag is inverted, so its negation is the switches' start state: a stored
        // false means both switches start checked.
        const bool wasOn = !m_fakes->store->value(key).toBool();
        QCOMPARE(acted->isChecked(), wasOn);
        QCOMPARE(twin->isChecked(), wasOn);

        // The switch is clicked twice, first to the opposite state and then back, so the store
        // ends as it began. With wasOn true, the first pass expects the switch unchecked, a stored
        // true and a hidden menu entry.
        for (const bool on : { !wasOn, wasOn }) {
            acted->click();
            QCOMPARE(acted->isChecked(), on);
            // The holder keeps the flag the other way round: true means off.
            QCOMPARE(m_fakes->store->value(key), QVariant(!on));
            // The twin follows without being touched, and the menu entry is shown only while the
            // feature is on.
            QCOMPARE(twin->isChecked(), on);
            QCOMPARE(entryShown(entry), on);
        }
    }

    void refreshEntrySetsBothSwitchesAndWritesNothing_data()
    {
        QTest::addColumn<Feature>("feature");
        // Adds one row per feature number, from 0 up to FeatureCount, named by that number.
        for (int feature = 0; feature < FeatureSwitches::FeatureCount; ++feature)
            QTest::addRow("%d", feature) << Feature(feature);
    }

    void refreshEntrySetsBothSwitchesAndWritesNothing()
    {
        QFETCH(Feature, feature);
        // Writes are cleared first, so only writes made by the refresh calls below would be
        // counted.
        m_fakes->store->clearWrites();
        // The argument means off, so each pass expects both switches at its negation. Going off,
        // on and off again covers both directions of change.
        for (const bool off : { true, false, true }) {
            switches().update(feature, off);
            QCOMPARE(switches().paneSwitch(feature)->isChecked(), !off);
            QCOMPARE(switches().tabSwitch(feature)->isChecked(), !off);
        }
        // A refresh only mirrors state into the switches; it must not store the flag again.
        QVERIFY(m_fakes->store->writes().isEmpty());
    }

    // The status menu's toggles store the flag themselves.
    void aFlagStoredElsewhereSetsBothSwitches()
    {
        // A write through the common holder must reach both Clips switches.
        IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
        for (const bool off : { true, false }) {
            holder.setIsClipActive(off);
            QCOMPARE(switches().paneSwitch(FeatureSwitches::Clips)->isChecked(), !off);
            QCOMPARE(switches().tabSwitch(FeatureSwitches::Clips)->isChecked(), !off);
            // The Notes switch is compared with its own flag, to show that a Clips change leaves
            // other features alone.
            QCOMPARE(switches().tabSwitch(FeatureSwitches::Notes)->isChecked(), !holder.isNotesActive());
        }
    }

    void namedRefreshEntriesReachTheirFeature()
    {
        FeatureSwitches &all = switches();
        // The named entries also take the off form: updateClipSwitches(true) unchecks the Clips
        // switches, and updateNotesSwitches(false) checks the Notes ones.
        all.updateClipSwitches(true);
        all.updateNotesSwitches(false);
        QVERIFY(!all.tabSwitch(FeatureSwitches::Clips)->isChecked());
        QVERIFY(all.tabSwitch(FeatureSwitches::Notes)->isChecked());
        all.updateClipSwitches(false);
        // After updateClipSwitches(false), the pane switch is checked again as well as the tab
        // switch.
        QVERIFY(all.paneSwitch(FeatureSwitches::Clips)->isChecked());
    }

    void duplicatesBoxStoresItsStateAsItIs()
    {
        // The Clips pane exists because showEveryPage built every pane during init.
        auto *clips = qobject_cast<ClipsPane *>(
            m_main->findChild<SettingsTabController *>()->pane(SettingsTabController::PaneType::Clips));
        QVERIFY(clips);
        auto *box = clips->findChild<QCheckBox *>("eliminateDuplicateCheck");
        // Unlike the feature switches, this box is not inverted: checked means duplicates are
        // allowed.
        QCOMPARE(box->isChecked(), MSettings::instance().allowsClipsDuplicate());
        // There are two presses, to the opposite state and back, and the writes are cleared before
        // each so the count covers only that press.
        for (const bool ticked : { !box->isChecked(), box->isChecked() }) {
            m_fakes->store->clearWrites();
            QTest::keyClick(box, Qt::Key_Space);
            QCOMPARE(MSettings::instance().allowsClipsDuplicate(), ticked);
            // Saved at once, with every other setting.
            QCOMPARE(m_fakes->store->value(QStringLiteral("AllowsClipsDuplicate")), QVariant(ticked));
            QVERIFY(m_fakes->store->writes().size() > 1);
        }
    }
};

TALLOWFEN_TEST_MAIN(FeatureSwitchPanesTest)
#include "tst_featureswitchpanes.moc"
