/*
 * Writes two shortcut groups to the shortcut file on disk, loads them through MDict into a
 * FakeEngine, types "sig " into a Paster and checks that the text written to the fake pasteboard
 * is the expansion that fits the fake workspace's active application. It then simulates a fetch of
 * that text and waits for the engine's paste queue to finish its simulated keypress.
 */
#include "AppFakes.h"
#include "FakeEngine.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "engine/CustomEvent.h"
#include "engine/Paster.h"
#include "foundation/PropertyList.h"
#include "model/MDict.h"
#include "model/Path.h"
#include "model/toDictFile.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

namespace S = ShortcutSamples;

// A word typed into the engine expands from the shortcut file on disk,
// through the shortcut dictionary, with each group's application rule.
class PasterFromFileTest : public QObject
{
    Q_OBJECT

private slots:
    void typedWordExpandsFromTheShortcutFile_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("pasted");
        // Each row pairs the active application with the expansion the test expects for "sig".
        QTest::newRow("only in Mail") << "Mail"
                                      << "Kind regards,\nAnn";
        QTest::newRow("everywhere else") << "Firefox"
                                         << "Ann";
    }

    void typedWordExpandsFromTheShortcutFile()
    {
        QFETCH(QString, application);
        QFETCH(QString, pasted);
        const AppFakes fakes;
        QVariantList array;
        // Both groups define "sig"; the Mail-only group comes first in the array, and the group
        // with an empty application list is the one the Firefox row expects.
        for (const ShortcutNode::Ptr &root :
            { S::group(2, { "Mail" }, { S::shortcut("sig", QString("Kind regards,\nAnn")) }),
                S::group(0, {}, { S::shortcut("sig", QString("Ann")) }) })
            array.append(QVariant::fromValue(toDict::dictFromShortcutNode(*root)));
        QVERIFY(PropertyList::writeFile(Path::shortcutPath(), array).ok());

        FakePasteboard *pasteboard = fakes.pasteboard;
        // The lower-cased name is passed alongside the name itself; the remaining fields are
        // passed as they stand.
        fakes.workspace->setActiveApplication({ application, application.toLower(), 7, false });

        FakeEngine engine;
        // The shortcuts are taken after the file is written, so the engine sees the two groups
        // just stored.
        engine.shortcuts = MDict::instance().myShortcuts();
        Paster paster(engine.engine);
        // Characters go in one at a time; the trailing space follows the word, and the test
        // expects a paste after it.
        for (QChar key : QString("sig "))
            paster.charReceived(QString(key));
        // The paste arrives asynchronously, so the test waits up to three seconds for the first
        // pasteboard write.
        QVERIFY(QTest::qWaitFor([&] { return !pasteboard->writes().isEmpty(); }, 3000));
        const QByteArray written = pasteboard->writes().first().data(PasteboardContents::PlainTextUtf8Type);
        QCOMPARE(QString::fromUtf8(written), pasted);

        // After the fetch the test waits for the paste queue's simulated-keypress flag to clear.
        QVERIFY(pasteboard->simulateFetch(PasteboardContents::PlainTextUtf8Type));
        QVERIFY(
            QTest::qWaitFor([&engine] { return !engine.engine.pasteQueue().getIsSymulateKeypress(); }, 5000));
    }
};

TALLOWFEN_TEST_MAIN(PasterFromFileTest)
#include "tst_pasterfromfile.moc"
