/*
 * Drives SoundPane's sound list, play button and volume slider against a FakeSoundPlayer that
 * offers two system sound files, and checks what is played and what MSettings stores. Each test
 * starts on fresh AppFakes, so no sound is chosen at first.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/MSettings.h"
#include "model/SoundController.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "settings/SoundPane.h"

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
        // Installs another fake player over the one AppFakes made and gives it two sounds, which
        // the list names by file.
        m_player = FakeSoundPlayer::install();
        m_player->setSystemSoundFiles({ "/usr/share/sounds/Glass.oga", "/usr/share/sounds/Pop.oga" });
    }

    void cleanup() { m_fakes.reset(); }

    void withNoChoiceTheFirstSoundIsShownButNothingPlays()
    {
        QVERIFY(MSettings::sysSoundName().isEmpty());
        SoundPane pane;
        QCOMPARE(pane.soundList()->count(), 2);
        // The list shows a sound by its file name, without folder or extension.
        QCOMPARE(pane.soundList()->currentText(), QStringLiteral("Glass"));
        pane.playButton()->click();
        // With no sound chosen, beep plays nothing and the choice stays empty.
        MSettings::beep();
        QVERIFY(m_player->played().isEmpty());
        QVERIFY(MSettings::sysSoundName().isEmpty());
    }

    void pickingASoundPlaysItOnceAndChoosesIt()
    {
        SoundPane pane;
        // Moving the selection by keyboard picks Pop, stores it and plays it once; the button then
        // plays it a second time.
        QTest::keyClick(pane.soundList(), Qt::Key_Down);
        QCOMPARE(MSettings::sysSoundName(), QStringLiteral("Pop"));
        QCOMPARE(m_player->played().size(), 1);
        pane.playButton()->click();
        QCOMPARE(m_player->played().size(), 2);
    }

    void volumeOutsideZeroToOneIsIgnored()
    {
        SoundPane pane;
        pane.volumeSlider()->setValue(30);
        // The slider runs in whole steps and stores a fraction: 30 becomes 0.3.
        QCOMPARE(MSettings::sysSoundVolume(), 0.3f);
        SoundController::setVolume(1.5f);
        QCOMPARE(MSettings::sysSoundVolume(), 0.3f);
        // A new pane reads the stored 0.3 back as 30.
        SoundPane again;
        QCOMPARE(again.volumeSlider()->value(), 30);
    }
};

TALLOWFEN_TEST_MAIN(SoundPaneTest)
#include "tst_soundpane.moc"
