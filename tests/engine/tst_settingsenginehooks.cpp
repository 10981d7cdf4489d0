/*
 * Tests that SettingsEngineHooks and SettingsModelHooks, while they live, are the EngineHooks and
 * ModelHooks instances: they answer from MSettings and IOSMenuSettingsHolder, pass every other
 * call on to the hooks installed before them, and put those back when destroyed. init installs
 * key-value store, hot-key centre and sound player fakes into Platform. cleanup resets MSettings,
 * the holder and Platform so that no stored value or installed service reaches the next test.
 */
#include "FakeEngineHooks.h"
#include "FakeModelHooks.h"
#include "TestMain.h"
#include "engine/SettingsEngineHooks.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/SettingsModelHooks.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeSoundPlayer.h"

class SettingsEngineHooksTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FakeKeyValueStore::install();
        FakeHotKeyCenter::install();
        FakeSoundPlayer::install()->setSystemSoundFiles({ "/sounds/bell.oga" });
    }

    void cleanup()
    {
        MSettings::resetForTesting();
        IOSMenuSettingsHolder::resetForTesting();
        Platform::resetForTesting();
    }

    void engineReadsTheShortcutsSwitchAndPlaysTheExpansionSound()
    {
        FakeEngineHooks before;
        {
            SettingsEngineHooks hooks;
            QVERIFY(!EngineHooks::instance().isShortcutActive());
            // Here the holder's flag and the answer have the same sense, unlike
            // SettingsEngineEnvironment::shortcutsEnabled, which reads it turned round.
            IOSMenuSettingsHolder::commonHolder().setIsShortcutActive(true);
            QVERIFY(EngineHooks::instance().isShortcutActive());

            MSettings::setSysSoundName(QString("bell"), 0.5f);
            EngineHooks::instance().beep();
            // The cast holds because init installed a FakeSoundPlayer as the SoundPlayer.
            const auto &sounds = static_cast<FakeSoundPlayer &>(Platform::get<SoundPlayer>());
            QCOMPARE(sounds.played(), (QList<FakeSoundPlayer::Played> { { "/sounds/bell.oga", 0.5f } }));
            // The settings hooks handle beep themselves, so the hooks installed before must count
            // no beep.
            QCOMPARE(before.beeps, 0);

            // What the settings do not provide goes on to the hooks installed before.
            EngineHooks::instance().runEmojiScript();
            EngineHooks::instance().wordWithoutShortcut("w", " ", "app");
            EngineHooks::instance().increasePasteboardChangeCounterManually();
            EngineHooks::instance().hideWindow();
            QMenu clipsList;
            EngineHooks::instance().fillClipsMenuForStatusBar(clipsList);
            QCOMPARE(before.emojiPalettes, 1);
            // The arguments reach the earlier hooks unchanged; the fake logs them joined by "|".
            QCOMPARE(before.wordsWithoutShortcut, QStringList { "w| |app" });
            QCOMPARE(before.ownClipboardChanges, 1);
            QCOMPARE(before.windowHides, 1);
            QCOMPARE(before.clipsListsFilled, 1);
        }
        // The end of the inner block destroys the settings hooks, and that must restore the
        // instance installed before them.
        QCOMPARE(&EngineHooks::instance(), &before);
    }

    void newShortcutsTakeTheInsertSpaceSetting()
    {
        FakeModelHooks before;
        // The earlier hooks answer true while the setting is false, so a false answer shows it
        // comes from MSettings and is not passed on.
        before.insertSpace = true;
        {
            SettingsModelHooks hooks;
            MSettings::instance().setIsInsertSpace(false);
            QVERIFY(!ModelHooks::instance().isInsertSpace());
            ModelHooks::instance().darkModeChanged();
            QCOMPARE(before.darkModeChanges, 1);
        }
        QCOMPARE(&ModelHooks::instance(), &before);
    }
};

TALLOWFEN_TEST_MAIN(SettingsEngineHooksTest)
#include "tst_settingsenginehooks.moc"
