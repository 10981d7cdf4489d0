#include "FakeModelHooks.h"
#include "TestMain.h"
#include "engine/SettingsEngineEnvironment.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/SettingsModelHooks.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeSoundPlayer.h"

class SettingsEngineEnvironmentTest : public QObject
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
        SettingsEngineEnvironment environment;
        QVERIFY(environment.shortcutsEnabled());
        IOSMenuSettingsHolder::commonHolder().setIsShortcutActive(true);
        QVERIFY(!environment.shortcutsEnabled());

        MSettings::setSysSoundName(QString("bell"), 0.5f);
        environment.playExpansionSound();
        const auto &sounds = static_cast<FakeSoundPlayer &>(Platform::get<SoundPlayer>());
        QCOMPARE(sounds.played(), (QList<FakeSoundPlayer::Played> { { "/sounds/bell.oga", 0.5f } }));
    }

    void newShortcutsTakeTheInsertSpaceSetting()
    {
        FakeModelHooks before;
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

TALLOWFEN_TEST_MAIN(SettingsEngineEnvironmentTest)
#include "tst_settingsengineenvironment.moc"
