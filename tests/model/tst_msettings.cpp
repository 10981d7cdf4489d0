/*
 * Checks how MSettings reads its values from a fake key-value store, falls back to defaults, and
 * writes everything back only when saveSettings runs. The dock-icon switch is kept apart, as the
 * inverse of LSUIElement in the information file written through AppSet. The tests also cover the
 * system sound, which is stored as a name and volume and played through a fake sound player, and
 * the login item. Each test gets fresh fakes from AppFakes, and the store and player pointers are
 * taken from them. A change to a value emits MSettings::changed once, with its key.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/AppSet.h"
#include "model/MSettings.h"
#include "model/Path.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeLoginItems.h"
#include "platform/fake/FakeSoundPlayer.h"

#include <QFile>

namespace {

// An invalid QVariant marks a part that is not there: sound() leaves it out, and data rows use it
// for "nothing stored".
const QVariant Absent;

// Builds a stored sound dictionary holding only the parts given as valid, so rows can test a
// missing name or volume.
OrderedDict sound(const QVariant &name, const QVariant &volume)
{
    OrderedDict dict;
    if (name.isValid())
        dict.insert("name", name);
    if (volume.isValid())
        dict.insert("volume", volume);
    return dict;
}

using Change = std::function<void(MSettings &)>;

} // namespace

// Registered so that the aChangedValueIsAnnouncedUnderItsKey rows can carry a lambda in a QTest
// column.
Q_DECLARE_METATYPE(Change)

class MSettingsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Taken from m_fakes in init and used only while m_fakes lives; cleanup drops the fakes.
    FakeKeyValueStore *m_store = nullptr;
    FakeSoundPlayer *m_sounds = nullptr;

private slots:
    // Every save logs every key; the tests need not show them.
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.model.debug=false"); }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_store = m_fakes->store;
        m_sounds = m_fakes->sounds;
        // These are the files the player knows about. beep looks the chosen name up in them, so
        // "bell" finds /themes/stereo/bell.oga and "SysSounds/Chirp" finds :/SysSounds/Chirp.wav.
        m_sounds->setSystemSoundFiles({ "/themes/stereo/bell.oga", "/themes/stereo/complete.oga" });
        m_sounds->setOwnSoundFiles({ ":/SysSounds/Chirp.wav" });
    }

    void cleanup() { m_fakes.reset(); }

    void emptyStoreGivesTheDefaultsAndTheFirstSaveWritesEveryKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        // Counts are expected back as qint64 and switches as bool. A value of another type fails
        // QCOMPARE even when it is numerically equal.
        const std::pair<const char *, qint64> counts[]
            = { { "ClipsSize", 20 }, { "ClipsdDelayTime", 0 }, { "ClipsListWidth", 20 },
                  { "ClipsLength", 30 }, { "ReminderLength", 30 }, { "ClipsDisplayed", 50 },
                  { "ClipsListDisplayed", 50 }, { "NoClipsManager", 100 }, { "ReminderDisplayed", 50 } };
        for (const auto &[key, value] : counts)
            QTest::newRow(key) << QString(key) << QVariant(value);
        const std::pair<const char *, bool> booleans[] = { { "InsertSpace", true }, { "ShowNameCheck", true },
            { "ShowShortcutCheck", true }, { "ShowExpansionCheck", true }, { "ShowatStart", true },
            { "FirstLaunch", true }, { "ColorIcon", true }, { "OldImp", true },
            { "AllowsClipsDuplicate", true }, { "ClipsCountStatus", true }, { "ClipsListStatus", true },
            { "ClipsListTop", false }, { "ClipsListBottom", false }, { "ClipsListLeft", false },
            { "ClipsListRight", true }, { "dOff", true }, { "dManual", false }, { "dDaily", false },
            { "dWeekly", false }, { "dMonthly", false }, { "dcloudBack", false }, { "dgoogleBack", false },
            { "ddropboxBack", false }, { "dgeneralBack", true }, { "dshortcutBack", true },
            { "dcnsBack", true }, { "dlocalBack", true } };
        for (const auto &[key, value] : booleans)
            QTest::newRow(key) << QString(key) << QVariant(value);
        // The default sound has an empty name and volume 1.0.
        QTest::newRow("SysSound") << "SysSound" << QVariant::fromValue(sound(QString(), 1.0));
        QTest::newRow("a hot key") << "OpenShortcutTabNotification"
                                   << QVariant::fromValue(OrderedDict { { "character", "1" },
                                          { "keyCode", 18 }, { "modifierFlags", 0x180000 } });
        QTest::newRow("the last hot key") << "MKCreateNewReminderNotification"
                                          << QVariant::fromValue(OrderedDict { { "character", "r" },
                                                 { "keyCode", 15 }, { "modifierFlags", 0x180000 } });
    }

    void emptyStoreGivesTheDefaultsAndTheFirstSaveWritesEveryKey()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);

        // Nothing is stored before this save, so every value written is a default.
        MSettings::saveSettings();

        QCOMPARE(m_store->values().value(key), value);
        // The store ends up with exactly the keys allSettings reports, no more and no fewer.
        QCOMPARE(m_store->values().keys(), MSettings::allSettings().keys());
        // LSUIElement goes to the information file through AppSet, not to the store. A first save
        // writes false there because the dock icon defaults to on.
        QVERIFY(!m_store->values().contains("LSUIElement"));
        QVERIFY(m_store->synchronizations() > 0);
        QCOMPARE(AppSet::getAppSetForKey("LSUIElement", Path::TallowfenInfoPlistPath()), QVariant(false));
    }

    void defaultsAsTheGettersGiveThem()
    {
        const MSettings &settings = MSettings::instance();
        QCOMPARE(settings.clipsSize(), 20);
        QCOMPARE(settings.noClipsManager(), 100);
        QVERIFY(settings.isInsertSpace());
        QVERIFY(settings.isActiveDockIcon());
        QVERIFY(!settings.clipsListTop());
        QVERIFY(settings.clipsListRight());
        QVERIFY(settings.bOff());
        QVERIFY(!settings.bDaily());
        QVERIFY(settings.clipsBytes().isEmpty());
        QCOMPARE(MSettings::sysSoundName(), QString());
        QCOMPARE(MSettings::sysSoundVolume(), 1.0f);
    }

    // Different values for the two lengths show that each getter reads its own key.
    void eachCountIsReadFromItsOwnKey()
    {
        m_store->setValue("ClipsLength", 40);
        m_store->setValue("ReminderLength", 25);
        QCOMPARE(MSettings::instance().clipsLength(), 40);
        QCOMPARE(MSettings::instance().reminderLength(), 25);
    }

    void countsAreKeptModulo65536_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("count");
        // Stored counts are reduced modulo 65536: 65536 reads as 0, 65537 as 1, and -1 as 65535.
        // The save then writes the reduced value back.
        QTest::newRow("65536") << qint64(65536) << 0;
        QTest::newRow("65537") << qint64(65537) << 1;
        QTest::newRow("-1") << qint64(-1) << 65535;
    }

    void countsAreKeptModulo65536()
    {
        QFETCH(qint64, stored);
        QFETCH(int, count);
        m_store->setValue("ClipsDisplayed", stored);
        QCOMPARE(int(MSettings::instance().clipsDisplayed()), count);
        MSettings::saveSettings();
        QCOMPARE(m_store->value("ClipsDisplayed"), QVariant(qint64(count)));
    }

    void storedValueOfTheWrongTypeReadsAsItsDefault_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        // Each row stores a value of a type the key does not take, such as text for a count, a
        // number for a switch, or a hot key whose keyCode is text.
        QTest::newRow("text for a count") << "ClipsSize" << QVariant("30");
        QTest::newRow("boolean for a count") << "ClipsSize" << QVariant(true);
        QTest::newRow("number for a boolean") << "InsertSpace" << QVariant(qint64(0));
        QTest::newRow("text for a boolean") << "ClipsListRight" << QVariant("no");
        QTest::newRow("text for a hot key") << "OpenClipTabNotification" << QVariant("Ctrl+Q");
        QTest::newRow("hot key with a text code")
            << "OpenClipTabNotification"
            << QVariant::fromValue(OrderedDict { { "character", "q" }, { "keyCode", "12" } });
        QTest::newRow("text for the sound") << "SysSound" << QVariant("bell");
    }

    void storedValueOfTheWrongTypeReadsAsItsDefault()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        // The defaults are captured first. resetSingletons then drops the loaded settings, so the
        // value stored next is read afresh by allSettings.
        const OrderedDict defaults = MSettings::allSettings();
        AppFakes::resetSingletons();

        m_store->setValue(key, stored);
        QCOMPARE(MSettings::allSettings().value(key), defaults.value(key));
    }

    void soundDictionaryWithMissingParts_data()
    {
        QTest::addColumn<OrderedDict>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<float>("volume");
        // A missing volume reads as 1.0 and a volume above 1 is clamped to 1.0. A missing name
        // reads as empty. A whole-number volume such as 0 reads as 0.0.
        QTest::newRow("no volume") << sound("bell", Absent) << "bell" << 1.0f;
        QTest::newRow("no name") << sound(Absent, 0.25) << "" << 0.25f;
        QTest::newRow("volume above 1") << sound("bell", 3.0) << "bell" << 1.0f;
        QTest::newRow("whole-number volume") << sound("bell", qint64(0)) << "bell" << 0.0f;
    }

    void soundDictionaryWithMissingParts()
    {
        QFETCH(OrderedDict, stored);
        QFETCH(QString, name);
        QFETCH(float, volume);
        m_store->setValue("SysSound", QVariant::fromValue(stored));
        QCOMPARE(MSettings::sysSoundName(), name);
        QCOMPARE(MSettings::sysSoundVolume(), volume);
    }

    void settersWriteNothingUntilSaveSettings()
    {
        MSettings &settings = MSettings::instance();
        // Writes are cleared after the settings have loaded, so any write seen later comes from
        // the setters or the save.
        m_store->clearWrites();
        const int synchronizations = m_store->synchronizations();

        settings.setClipsSize(7);
        settings.setBDaily(true);
        settings.setIsActiveDockIcon(false);
        MSettings::setSysSoundName(QString("bell"), 0.5f);
        QVERIFY(m_store->writes().isEmpty());
        QCOMPARE(m_store->synchronizations(), synchronizations);
        // The information file is not even created before saveSettings.
        QVERIFY(!QFile::exists(Path::TallowfenInfoPlistPath()));

        MSettings::saveSettings();
        QCOMPARE(m_store->value("ClipsSize"), QVariant(qint64(7)));
        QCOMPARE(m_store->value("dDaily"), QVariant(true));
        QCOMPARE(m_store->value("SysSound").value<OrderedDict>(), sound("bell", 0.5));
        // setIsActiveDockIcon(false) comes out as LSUIElement true after the save.
        QCOMPARE(AppSet::getAppSetForKey("LSUIElement", Path::TallowfenInfoPlistPath()), QVariant(true));
    }

    void valueWrittenElsewhereAfterLoadIsOverwrittenBySave()
    {
        // The first call loads the settings. The 99 written after that is not seen, and the save
        // overwrites it with the 30 held in memory.
        MSettings::instance();
        m_store->setValue("ClipsLength", 99);
        QCOMPARE(MSettings::instance().clipsLength(), 30);
        MSettings::saveSettings();
        QCOMPARE(m_store->value("ClipsLength"), QVariant(qint64(30)));
    }

    void dockIconIsTheInverseOfTheInformationFile_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("dockIcon");
        QTest::newRow("no file") << Absent << true;
        QTest::newRow("tray only") << QVariant(true) << false;
        QTest::newRow("with icon") << QVariant(false) << true;
        // A non-boolean value in the file reads as if there were no file, so the dock icon stays
        // on.
        QTest::newRow("not a boolean") << QVariant("yes") << true;
    }

    void dockIconIsTheInverseOfTheInformationFile()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, dockIcon);
        if (stored.isValid())
            QVERIFY(AppSet::setAppSet(stored, "LSUIElement", Path::TallowfenInfoPlistPath()).ok());
        QCOMPARE(MSettings::instance().isActiveDockIcon(), dockIcon);
    }

    void loginItemGoesThroughTheDesktop()
    {
        QVERIFY(!MSettings::isActiveAutoLaunch());
        // The login item is added and removed through the fake login items, and isActiveAutoLaunch
        // reads its state back.
        QVERIFY(MSettings::addAppToLA(true).ok());
        QVERIFY(MSettings::isActiveAutoLaunch());
        QVERIFY(MSettings::addAppToLA(false).ok());
        QVERIFY(!MSettings::isActiveAutoLaunch());
    }

    void loginItemFailureIsReported()
    {
        m_fakes->loginItems->setFailure("read-only folder");
        // The failure text is logged as a warning and also returned in the Result. After that,
        // auto-launch stays off.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read-only folder"));
        const Result<void> added = MSettings::addAppToLA(true);
        QVERIFY(!added.ok());
        QCOMPARE(added.error(), QString("read-only folder"));
        QVERIFY(!MSettings::isActiveAutoLaunch());
    }

    void beepPlaysTheChosenSoundAtItsVolume_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("file");
        QTest::addColumn<float>("volume");
        // No sound is played when nothing is chosen, when the name matches no known file, or when
        // the volume is 0.
        QTest::newRow("nothing chosen") << Absent << "" << 0.0f;
        QTest::newRow("system sound")
            << QVariant::fromValue(sound("bell", 0.5)) << "/themes/stereo/bell.oga" << 0.5f;
        QTest::newRow("our own sound")
            << QVariant::fromValue(sound("SysSounds/Chirp", 1.0)) << ":/SysSounds/Chirp.wav" << 1.0f;
        QTest::newRow("no such sound") << QVariant::fromValue(sound("Glass", 1.0)) << "" << 0.0f;
        QTest::newRow("muted") << QVariant::fromValue(sound("bell", 0.0)) << "" << 0.0f;
    }

    void beepPlaysTheChosenSoundAtItsVolume()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, file);
        QFETCH(float, volume);
        if (stored.isValid())
            m_store->setValue("SysSound", stored);

        MSettings::beep();

        QList<FakeSoundPlayer::Played> expected;
        if (!file.isEmpty())
            expected.append({ file, volume });
        QCOMPARE(m_sounds->played(), expected);
    }

    void soundVolumeOutside0To1ChangesNothing()
    {
        // Volumes of 1.5 and -1.0 are ignored, so the name and volume from the first call stay,
        // and beep plays bell at 0.4.
        MSettings::setSysSoundName(QString("bell"), 0.4f);
        MSettings::setSysSoundName(std::nullopt, 1.5f);
        MSettings::setSysSoundName(std::nullopt, -1.0f);
        QCOMPARE(MSettings::sysSoundName(), QString("bell"));
        QCOMPARE(MSettings::sysSoundVolume(), 0.4f);
        MSettings::beep();
        QCOMPARE(
            m_sounds->played(), (QList<FakeSoundPlayer::Played> { { "/themes/stereo/bell.oga", 0.4f } }));
    }

    void newlyChosenSoundKeepsTheChosenVolume()
    {
        // Volume 0 is set with no name. The next call picks a name with an out-of-range volume,
        // which keeps that 0, so beep stays silent.
        MSettings::setSysSoundName(std::nullopt, 0.0f);
        MSettings::setSysSoundName(QString("complete"), -1.0f);
        MSettings::beep();
        QVERIFY(m_sounds->played().isEmpty());

        // Raising the volume alone makes the chosen name audible.
        MSettings::setSysSoundName(std::nullopt, 0.3f);
        MSettings::beep();
        QCOMPARE(
            m_sounds->played(), (QList<FakeSoundPlayer::Played> { { "/themes/stereo/complete.oga", 0.3f } }));
    }

    void aChangedValueIsAnnouncedUnderItsKey_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("key");
        QTest::newRow("count") << Change([](MSettings &s) { s.setNoClipsManager(7); }) << "NoClipsManager";
        QTest::newRow("switch") << Change([](MSettings &s) { s.setIsInsertSpace(false); }) << "InsertSpace";
        QTest::newRow("backup day") << Change([](MSettings &s) { s.setBDaily(true); }) << "dDaily";
        // The dock icon change is announced under LSUIElement, the key it is saved under.
        QTest::newRow("dock icon") << Change([](MSettings &s) { s.setIsActiveDockIcon(false); })
                                   << "LSUIElement";
        QTest::newRow("unit in memory")
            << Change([](MSettings &s) { s.setClipsBytes("KB"); }) << "ClipsBytes";
        QTest::newRow("hot key") << Change([](MSettings &s) {
            s.setClipTabHotKey({ "k", 40, 0x100000 });
        }) << "OpenClipTabNotification";
        QTest::newRow("sound") << Change([](MSettings &) {
            MSettings::setSysSoundName(QString("bell"), 0.5f);
        }) << "SysSound";
    }

    // Once per change: setting the same value again announces nothing.
    void aChangedValueIsAnnouncedUnderItsKey()
    {
        QFETCH(Change, change);
        QFETCH(QString, key);
        QSignalSpy changed(&MSettings::instance(), &MSettings::changed);
        change(MSettings::instance());
        // The second call sets the same value, so it must not emit again; the spy counts exactly
        // one signal.
        change(MSettings::instance());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), key);
    }
};

TALLOWFEN_TEST_MAIN(MSettingsTest)
#include "tst_msettings.moc"
