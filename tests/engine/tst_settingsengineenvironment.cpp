/*
 * Tests SettingsEngineEnvironment against the stored settings: each test builds an environment,
 * changes MSettings or IOSMenuSettingsHolder, and checks that the environment's answers follow.
 * init makes a new AppFakes for every test and registers one system sound file, and cleanup drops
 * it, so no setting carries over between tests. The data-driven tests pass member-function
 * pointers and flip functions through QTest columns. The last tests check that recorded hot keys
 * are written to disk at once and that shortcuts are read from the file at Path::shortcutPath.
 */
#include "AppFakes.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "engine/SettingsEngineEnvironment.h"
#include "foundation/PropertyList.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/Path.h"
#include "model/findString.h"
#include "model/toDictFile.h"
#include "platform/MacKeys.h"
#include "platform/fake/FakeSoundPlayer.h"

#include <QFile>
#include <functional>

namespace S = ShortcutSamples;

using SwitchAnswer = bool (SettingsEngineEnvironment::*)() const;
using SwitchFlip = std::function<void(bool on)>;
// QFETCH can only carry types known to the meta-type system, so the member-function pointer, the
// std::function and the enums used as columns are declared here.
Q_DECLARE_METATYPE(SwitchAnswer)
Q_DECLARE_METATYPE(SwitchFlip)
using Edge = EngineEnvironment::ScreenEdge;
Q_DECLARE_METATYPE(Edge)
Q_DECLARE_METATYPE(MKHotKey)
Q_DECLARE_METATYPE(MSettings::HotKeyAction)

class SettingsEngineEnvironmentTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // The sound test below expects exactly this path to be played once the sound named "bell"
        // is chosen.
        m_fakes->sounds->setSystemSoundFiles({ "/sounds/bell.oga" });
    }
    void cleanup() { m_fakes.reset(); }

    void engineReadsTheShortcutsSwitchAndPlaysTheExpansionSound()
    {
        SettingsEngineEnvironment environment;
        QVERIFY(environment.shortcutsEnabled());
        // The holder stores the flag in the "active" sense, yet setting it to true turns
        // shortcutsEnabled off, so the environment reads it turned round.
        IOSMenuSettingsHolder::commonHolder().setIsShortcutActive(true);
        QVERIFY(!environment.shortcutsEnabled());

        // The volume passed here must reach the player unchanged along with the file path.
        MSettings::setSysSoundName(QString("bell"), 0.5f);
        environment.playExpansionSound();
        QCOMPARE(
            m_fakes->sounds->played(), (QList<FakeSoundPlayer::Played> { { "/sounds/bell.oga", 0.5f } }));
    }

    // Each switch the engine asks about follows the stored setting, those stored as "inactive" turned
    // round; a change counts at the next question.
    void switchesFollowTheSettings_data()
    {
        using Answer = SwitchAnswer;
        using Flip = SwitchFlip;
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<Flip>("flip");
        // The holder is made anew for each row: it is asked for when the switch is flipped.
        const auto switches = [] { return &IOSMenuSettingsHolder::commonHolder(); };
        QTest::newRow("clips") << Answer(&SettingsEngineEnvironment::clipsEnabled)
                               << Flip([switches](bool on) { switches()->setIsClipActive(!on); });
        QTest::newRow("notes") << Answer(&SettingsEngineEnvironment::notesEnabled)
                               << Flip([switches](bool on) { switches()->setIsNotesActive(!on); });
        QTest::newRow("scripts") << Answer(&SettingsEngineEnvironment::scriptsEnabled)
                                 << Flip([switches](bool on) { switches()->setIsScriptActive(!on); });
        QTest::newRow("selection popup") << Answer(&SettingsEngineEnvironment::selectionPopupEnabled)
                                         << Flip([switches](bool on) { switches()->setIsMenuActive(!on); });
        // These two switches are stored in MSettings in the same sense as the answer, so their
        // flips pass `on` unchanged, unlike the holder rows above.
        QTest::newRow("clip length") << Answer(&SettingsEngineEnvironment::clipLengthShown)
                                     << Flip([](bool on) { MSettings::instance().setClipsCountStatus(on); });
        QTest::newRow("clips list") << Answer(&SettingsEngineEnvironment::clipsListEnabled)
                                    << Flip([](bool on) { MSettings::instance().setClipsListStatus(on); });
    }

    void switchesFollowTheSettings()
    {
        QFETCH(SwitchAnswer, answer);
        QFETCH(SwitchFlip, flip);
        const SettingsEngineEnvironment environment;
        // Each value differs from the one before it, so an environment that kept its first answer
        // from construction would fail by the second step.
        for (const bool on : { true, false, true }) {
            flip(on);
            QCOMPARE((environment.*answer)(), on);
        }
    }

    void clipsListEdgeIsTheFirstSwitchedOn_data()
    {
        // The list order matches the four setter calls in the test, index 0 to 3.
        QTest::addColumn<QList<bool>>("edges"); // top, bottom, left, right
        QTest::addColumn<Edge>("edge");
        QTest::newRow("none") << QList { false, false, false, false } << Edge::None;
        QTest::newRow("top") << QList { true, false, false, false } << Edge::Top;
        QTest::newRow("bottom") << QList { false, true, false, false } << Edge::Bottom;
        QTest::newRow("left") << QList { false, false, true, false } << Edge::Left;
        QTest::newRow("right") << QList { false, false, false, true } << Edge::Right;
        // The two mixed rows check precedence: bottom wins over right, and with all four switched
        // on, top wins.
        QTest::newRow("bottom comes before right") << QList { false, true, false, true } << Edge::Bottom;
        QTest::newRow("top comes first") << QList { true, true, true, true } << Edge::Top;
    }

    void clipsListEdgeIsTheFirstSwitchedOn()
    {
        QFETCH(QList<bool>, edges);
        QFETCH(Edge, edge);
        MSettings &settings = MSettings::instance();
        settings.setClipsListTop(edges[0]);
        settings.setClipsListBottom(edges[1]);
        settings.setClipsListLeft(edges[2]);
        settings.setClipsListRight(edges[3]);
        // The delay goes through unchanged in milliseconds: 1500 stored, 1500 reported.
        settings.setClipsdDelayTime(1500);
        const SettingsEngineEnvironment environment;
        QCOMPARE(environment.clipsListEdge(), edge);
        QCOMPARE(environment.clipsListDelayMs(), 1500);
    }

    // A recorded key, a cleared one too, is on disk at once: a program started anew reads it back.
    void recordedHotKeyIsSavedAtOnce_data()
    {
        using A = MSettings::HotKeyAction;
        QTest::addColumn<int>("tag");
        QTest::addColumn<MKHotKey>("key");
        QTest::addColumn<A>("action");
        // Each row pairs a tag passed to recordHotKey with the action that tag must set; for
        // example, tag 8 sets CreateNewShortcut.
        QTest::newRow("new shortcut")
            << 8 << MKHotKey("k", MacKeys::K, MacKeys::Option | MacKeys::Command) << A::CreateNewShortcut;
        // An empty MKHotKey clears the action's key; the check that the stored key differs first
        // means these actions must start with a key that is not empty.
        QTest::newRow("clips tab cleared") << 2 << MKHotKey() << A::ClipTab;
        QTest::newRow("new reminder cleared") << 12 << MKHotKey() << A::CreateNewReminder;
        QTest::newRow("note tab") << 3 << MKHotKey("v", MacKeys::V, MacKeys::Option) << A::NoteTab;
    }

    void recordedHotKeyIsSavedAtOnce()
    {
        QFETCH(int, tag);
        QFETCH(MKHotKey, key);
        QFETCH(MSettings::HotKeyAction, action);
        SettingsEngineEnvironment environment;
        // This stops a row from passing only because the stored key already equalled the recorded
        // one.
        QVERIFY(!(MSettings::instance().hotKey(action) == key));
        environment.recordHotKey(tag, key);
        QCOMPARE(MSettings::instance().hotKey(action), key);
        // After the reset the next instance() reads the stored settings anew, so finding the key
        // again shows it was written when it was recorded.
        MSettings::resetForTesting();
        QCOMPARE(MSettings::instance().hotKey(action), key);
    }

    void recordingWithAnUnknownTagChangesNoHotKey()
    {
        QList<MKHotKey> before;
        for (int i = 0; i < MSettings::HotKeyCount; ++i)
            before << MSettings::instance().hotKey(MSettings::HotKeyAction(i));
        SettingsEngineEnvironment environment;
        // Tag 13 is not one of the tags that map to an action, so every action must keep the key
        // it had before.
        environment.recordHotKey(13, MKHotKey("k", MacKeys::K, MacKeys::Option | MacKeys::Command));
        for (int i = 0; i < MSettings::HotKeyCount; ++i)
            QCOMPARE(MSettings::instance().hotKey(MSettings::HotKeyAction(i)), before[i]);
    }

    // The engine looks words up in the shortcut dictionary as soon as it exists.
    void typedWordExpandsFromTheShortcutFileOnDisk()
    {
        // Two root groups are written as a property list: the first lists the app Mail, the second
        // lists no apps and holds the general shortcuts.
        QVariantList array;
        for (const ShortcutNode::Ptr &root :
            { S::group(2, { "Mail" }, { S::shortcut("sig", QString("Kind regards,\nAnn")) }),
                S::group(0, {},
                    { S::shortcut("sig", QString("Ann")), S::shortcut("addr", QString("1 Elm Row")) }) })
            array.append(QVariant::fromValue(toDict::dictFromShortcutNode(*root)));
        QVERIFY(PropertyList::writeFile(Path::shortcutPath(), array).ok());
        const SettingsEngineEnvironment environment;
        const ShortcutNodeList &roots = environment.shortcuts();
        // "sig" is in both groups: in Mail the Mail group's text wins, in Firefox only the general
        // one applies, and "addr", found only in the general group, is still found in Mail.
        QCOMPARE(findString::findExpansionForShortcut(roots, "sig", "Mail"),
            PlainOrStyledText(QString("Kind regards,\nAnn")));
        QCOMPARE(
            findString::findExpansionForShortcut(roots, "sig", "Firefox"), PlainOrStyledText(QString("Ann")));
        QCOMPARE(findString::findExpansionForShortcut(roots, "addr", "Mail"),
            PlainOrStyledText(QString("1 Elm Row")));

        // A dictionary made anew is the one looked up in, not the one that is gone.
        MDict::resetForTesting();
        QVERIFY(QFile::remove(Path::shortcutPath()));
        // The same environment object now reports no shortcuts, so it asks MDict each time instead
        // of keeping the roots it read before.
        QVERIFY(environment.shortcuts().isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(SettingsEngineEnvironmentTest)
#include "tst_settingsengineenvironment.moc"
