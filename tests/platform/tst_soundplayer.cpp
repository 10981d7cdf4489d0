/*
 * Tests name lookup and volume handling with FakeSoundPlayer, and file discovery and lazy library
 * loading with CanberraSoundPlayer. The fake is handed its system and own sound files directly.
 * The Canberra player finds own sounds in the Qt resources, and system sounds in the freedesktop
 * stereo theme of the XDG data folders, which the test points into a temporary folder.
 */
#include "TestMain.h"
#include "platform/fake/FakeSoundPlayer.h"
#include "platform/linux/CanberraSoundPlayer.h"

#include <QDir>
#include <QFile>

class SoundPlayerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;

    // Creates an empty file and its folders under m_data; a failing QVERIFY here returns from this
    // helper only.
    void touch(const QString &relativePath)
    {
        QDir(m_data.path()).mkpath(QFileInfo(relativePath).path());
        QFile file(m_data.filePath(relativePath));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void namesFindSystemAndOwnSounds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // System sounds are named by base name without extension, and own sounds need their
        // SysSounds/ folder; neither kind is found under the other kind's form.
        QTest::newRow("system sound") << "bell"
                                      << "/sounds/bell.oga";
        QTest::newRow("own sound") << "SysSounds/Chirp"
                                   << ":/SysSounds/Chirp.wav";
        QTest::newRow("own sound without its folder") << "Chirp"
                                                      << "";
        QTest::newRow("system sound inside the own folder") << "SysSounds/bell"
                                                            << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("unknown") << "Glass"
                                 << "";
    }

    void namesFindSystemAndOwnSounds()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        FakeSoundPlayer player;
        player.setSystemSoundFiles({ "/sounds/bell.oga", "/sounds/complete.oga" });
        player.setOwnSoundFiles({ ":/SysSounds/Chirp.wav" });
        QCOMPARE(player.fileForName(name), file);
        // hasSound must agree with fileForName on every row.
        QCOMPARE(player.hasSound(name), !file.isEmpty());
    }

    void volumeIsKeptWithin0To1()
    {
        FakeSoundPlayer player;
        player.setSystemSoundFiles({ "/sounds/bell.oga" });
        player.play("bell", 0.0f);
        player.play("bell", -1.0f);
        player.play("bell", 2.0f);
        player.play("bell", 0.5f);
        player.play("unknown", 0.5f);
        // A volume of 0 or below plays nothing, 2 is cut to 1, and an unknown name plays nothing.
        QCOMPARE(player.played(),
            (QList<FakeSoundPlayer::Played> { { "/sounds/bell.oga", 1.0f }, { "/sounds/bell.oga", 0.5f } }));
    }

    void ownSoundsAreBuiltIn()
    {
        CanberraSoundPlayer player;
        const QStringList files = player.ownSoundFiles();
        QVERIFY(files.contains(":/SysSounds/Chirp.wav"));
        for (const QString &file : files) {
            QVERIFY(file.startsWith(":/SysSounds/"));
            QVERIFY(QFile(file).size() > 44); // more than a bare WAV header
        }
    }

    void systemSoundsComeFromTheThemeFolderOfTheDataFolders()
    {
        touch("first/sounds/freedesktop/stereo/bell.oga");
        touch("first/sounds/freedesktop/stereo/readme.txt");
        touch("second/sounds/freedesktop/stereo/bell.oga");
        touch("second/sounds/freedesktop/stereo/complete.oga");
        // XDG_DATA_HOME points at a folder that does not exist, so only the two listed folders are
        // searched; both variables stay set for the rest of the run.
        qputenv("XDG_DATA_HOME", m_data.filePath("nothing").toUtf8());
        qputenv("XDG_DATA_DIRS", (m_data.filePath("first") + ':' + m_data.filePath("second")).toUtf8());

        CanberraSoundPlayer player;
        // The first folder wins for bell, readme.txt is skipped, and complete comes from the
        // second folder.
        QCOMPARE(player.systemSoundFiles(),
            (QStringList { m_data.filePath("first/sounds/freedesktop/stereo/bell.oga"),
                m_data.filePath("second/sounds/freedesktop/stereo/complete.oga") }));
        QVERIFY(player.hasSound("complete"));
    }

    // The sound library and the ones it brings are not loaded at start, only for the first sound.
    void theSoundLibraryIsLoadedAtTheFirstSound()
    {
        CanberraSoundPlayer player;
        // Holds only while no earlier slot has played a sound, because the library stays mapped
        // for the rest of the process.
        QVERIFY(!soundLibraryLoaded());
        player.play("SysSounds/Chirp", 0.5f); // without a sound server, nothing is heard
        QVERIFY(soundLibraryLoaded());
    }

private:
    static bool soundLibraryLoaded()
    {
        QFile maps("/proc/self/maps");
        // On Linux, /proc/self/maps lists every file mapped into the process, so a loaded
        // libcanberra shows up there by path.
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libcanberra.so");
    }
};

TALLOWFEN_TEST_MAIN(SoundPlayerTest)
#include "tst_soundplayer.moc"
