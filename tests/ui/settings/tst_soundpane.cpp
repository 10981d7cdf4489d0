/*
 * Tests the sound pane for its choice of system sound, its playback and its volume, all kept in
 * MSettings, against a fake sound player that offers two system sound files. Each test creates
 * fresh AppFakes, then installs the fake player and sets its files, so a pane built afterwards,
 * inside the test, lists exactly those two.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/MSettings.h"
#include "model/SoundController.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "ui/settings/SoundPane.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>

class SoundPaneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    FakeSoundPlayer *m_player = nullptr;

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_player = FakeSoundPlayer::install();
        // The list shows each file by its base name: Glass.oga appears as "Glass" and Pop.oga as
        // "Pop".
        m_player->setSystemSoundFiles({ "/usr/share/sounds/Glass.oga", "/usr/share/sounds/Pop.oga" });
    }

    void cleanup() { m_fakes.reset(); }

    static QComboBox *soundList(const SoundPane &pane) { return pane.findChild<QComboBox *>("soundList"); }
    static QSlider *volumeSlider(const SoundPane &pane) { return pane.findChild<QSlider *>("volumeSlider"); }
    static void play(const SoundPane &pane)
    {
        QTest::mouseClick(pane.findChild<QPushButton *>("playButton"), Qt::LeftButton);
    }

    // With no stored choice, the list shows its first sound, yet neither Play nor a beep plays
    // anything, and no choice gets stored.
    void withNoChoiceTheFirstSoundIsShownButNothingPlays()
    {
        QVERIFY(MSettings::sysSoundName().isEmpty());
        SoundPane pane;
        QCOMPARE(soundList(pane)->count(), 2);
        QCOMPARE(soundList(pane)->currentText(), QStringLiteral("Glass"));
        play(pane);
        MSettings::beep();
        QVERIFY(m_player->played().isEmpty());
        QVERIFY(MSettings::sysSoundName().isEmpty());
    }

    void pickingASoundPlaysItOnceAndChoosesIt()
    {
        SoundPane pane;
        // Down moves the list from Glass to Pop; that stores "Pop" and plays it once, and Play
        // plays it a second time.
        QTest::keyClick(soundList(pane), Qt::Key_Down);
        QCOMPARE(MSettings::sysSoundName(), QStringLiteral("Pop"));
        QCOMPARE(m_player->played().size(), 1);
        play(pane);
        QCOMPARE(m_player->played().size(), 2);
    }

    // The slider's 30 is stored as 0.3; setVolume(1.5) lies outside 0 to 1 and leaves 0.3; a new
    // pane turns 0.3 back into 30.
    void volumeOutsideZeroToOneIsIgnored()
    {
        SoundPane pane;
        volumeSlider(pane)->setValue(30);
        QCOMPARE(MSettings::sysSoundVolume(), 0.3f);
        SoundController::setVolume(1.5f);
        QCOMPARE(MSettings::sysSoundVolume(), 0.3f);
        SoundPane again;
        QCOMPARE(volumeSlider(again)->value(), 30);
    }
};

TALLOWFEN_TEST_MAIN(SoundPaneTest)
#include "tst_soundpane.moc"
