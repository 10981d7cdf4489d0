/*
 * Tests how SoundController lists, chooses and plays sounds through a fake sound player. It also
 * tests stringOp::clearFileName, which turns sound file paths into shown names. Each test installs
 * two system sound files and one sound of the app's own, so the list holds those three names in
 * that order. The fake records each play with its file and volume, and counts how often the sound
 * folders are listed.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/MSettings.h"
#include "model/SoundController.h"
#include "model/stringOp.h"
#include "platform/fake/FakeSoundPlayer.h"

using Played = FakeSoundPlayer::Played;

class SoundControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Borrowed from m_fakes, which owns it; valid only between init() and cleanup().
    FakeSoundPlayer *m_sounds = nullptr;

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_sounds = m_fakes->sounds;
        m_sounds->setSystemSoundFiles(
            { "/usr/share/sounds/freedesktop/stereo/bell.oga", "/themes/Glass.aiff" });
        m_sounds->setOwnSoundFiles({ ":/SysSounds/Pop.wav" });
    }

    void cleanup() { m_fakes.reset(); }

    void clearFileName_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("no folder") << QStringList { "/a/Glass.aiff", "b.c.oga" } << ""
                                   << QStringList { "Glass", "b.c" };
        QTest::newRow("folder") << QStringList { "/r/SysSounds/Pop.mp3" } << "SysSounds"
                                << QStringList { "SysSounds/Pop" };
        QTest::newRow("no extension") << QStringList { "/a/Tink" } << "" << QStringList { "Tink" };
        QTest::newRow("empty list") << QStringList {} << "SysSounds" << QStringList {};
    }

    void clearFileName()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, folder);
        QFETCH(QStringList, names);
        QCOMPARE(stringOp::clearFileName(paths, folder), names);
    }

    void listHasTheSystemSoundsThenOurOwn()
    {
        // System sounds come first, then the app's own, which shows with its folder.
        QCOMPARE(SoundController::systemSounds(), (QStringList { "bell", "Glass", "SysSounds/Pop" }));
    }

    void nothingChosenShowsTheFirstSoundButBeepStaysSilent()
    {
        // With no sound saved, the first listed sound is shown while the saved name stays empty,
        // so a change plays nothing.
        QCOMPARE(SoundController::selectedSound(), QString("bell"));
        QCOMPARE(MSettings::sysSoundName(), QString());
        SoundController::changeSelectedSound();
        QVERIFY(m_sounds->played().isEmpty());

        m_sounds->setSystemSoundFiles({});
        m_sounds->setOwnSoundFiles({});
        // With no sound files at all there is no first sound to show.
        QCOMPARE(SoundController::selectedSound(), QString());
    }

    void choosingASoundPlaysItOnceAndKeepsTheVolume()
    {
        SoundController::setVolume(0.5f);
        SoundController::setSelectedSound("SysSounds/Pop");
        // Choosing a sound plays its file once, at the current volume.
        QCOMPARE(m_sounds->played(), (QList<Played> { { ":/SysSounds/Pop.wav", 0.5f } }));
        QCOMPARE(SoundController::selectedSound(), QString("SysSounds/Pop"));
        QCOMPARE(SoundController::volume(), 0.5f);

        // Changing again plays the chosen sound a second time.
        SoundController::changeSelectedSound();
        QCOMPARE(m_sounds->played().size(), 2);
    }

    // The sound of an expansion plays without looking through the sound folders again.
    void theExpansionSoundIsFoundOnceWhenChosen()
    {
        SoundController::setSelectedSound("Glass");
        const int listings = m_sounds->listings();
        for (int i = 0; i < 3; ++i)
            MSettings::beep();
        // Beeps use the file found when the sound was chosen, so the folders are not listed again;
        // the four plays are the choice plus three beeps.
        QCOMPARE(m_sounds->listings(), listings);
        QCOMPARE(m_sounds->played().size(), 4);
        QCOMPARE(m_sounds->played().last().file, QString("/themes/Glass.aiff"));
    }

    void volumeAbove1ChangesNothingAnd0Mutes()
    {
        SoundController::setSelectedSound("bell");
        m_sounds->clearPlayed();
        SoundController::setVolume(1.5f);
        // A volume above 1 leaves volume() at 1.0.
        QCOMPARE(SoundController::volume(), 1.0f);
        SoundController::setVolume(0.0f);
        // At volume 0 a beep plays nothing at all.
        MSettings::beep();
        QVERIFY(m_sounds->played().isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(SoundControllerTest)
#include "tst_soundcontroller.moc"
