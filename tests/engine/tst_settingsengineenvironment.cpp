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
#include "platform/fake/FakeSoundPlayer.h"

#include <QFile>

namespace S = ShortcutSamples;

class SettingsEngineEnvironmentTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_fakes->sounds->setSystemSoundFiles({ "/sounds/bell.oga" });
    }
    void cleanup() { m_fakes.reset(); }

    void engineReadsTheShortcutsSwitchAndPlaysTheExpansionSound()
    {
        SettingsEngineEnvironment environment;
        QVERIFY(environment.shortcutsEnabled());
        IOSMenuSettingsHolder::commonHolder().setIsShortcutActive(true);
        QVERIFY(!environment.shortcutsEnabled());

        MSettings::setSysSoundName(QString("bell"), 0.5f);
        environment.playExpansionSound();
        QCOMPARE(
            m_fakes->sounds->played(), (QList<FakeSoundPlayer::Played> { { "/sounds/bell.oga", 0.5f } }));
    }

    // The engine looks words up in the shortcut dictionary as soon as it exists.
    void typedWordExpandsFromTheShortcutFileOnDisk()
    {
        QVariantList array;
        for (const ShortcutNode::Ptr &root :
            { S::group(2, { "Mail" }, { S::shortcut("sig", QString("Kind regards,\nAnn")) }),
                S::group(0, {},
                    { S::shortcut("sig", QString("Ann")), S::shortcut("addr", QString("1 Elm Row")) }) })
            array.append(QVariant::fromValue(toDict::dictFromShortcutNode(*root)));
        QVERIFY(PropertyList::writeFile(Path::shortcutPath(), array).ok());
        const SettingsEngineEnvironment environment;
        const ShortcutNodeList &roots = environment.shortcuts();
        QCOMPARE(findString::findExpansionForShortcut(roots, "sig", "Mail"),
            PlainOrStyledText(QString("Kind regards,\nAnn")));
        QCOMPARE(
            findString::findExpansionForShortcut(roots, "sig", "Firefox"), PlainOrStyledText(QString("Ann")));
        QCOMPARE(findString::findExpansionForShortcut(roots, "addr", "Mail"),
            PlainOrStyledText(QString("1 Elm Row")));

        // A dictionary made anew is the one looked up in, not the one that is gone.
        MDict::resetForTesting();
        QVERIFY(QFile::remove(Path::shortcutPath()));
        QVERIFY(environment.shortcuts().isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(SettingsEngineEnvironmentTest)
#include "tst_settingsengineenvironment.moc"
