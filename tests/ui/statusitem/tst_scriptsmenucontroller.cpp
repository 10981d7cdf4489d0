/*
 * Tests for ScriptsMenuController, which fills a QMenu with Manager..., a separator and one
 * submenu per scripts storage. Each submenu lists that storage's named scripts, newest first. init
 * builds storages of several types through the shared StorageRegistry and hands the controller the
 * engine of a FakeEngine. A picked script runs through that engine, which writes to the fake
 * pasteboard, sends keys through the fake key sender and shows alerts through the fake alerts.
 * Tests wait on those fakes, since a run finishes asynchronously.
 */
#include "AppFakes.h"
#include "FakeEngine.h"
#include "TestMain.h"
#include "engine/CustomEvent.h"
#include "foundation/NotificationCenter.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakePasteboard.h"
#include "ui/statusitem/ScriptsMenuController.h"

#include <QMenu>

namespace {

// The menu as text: "title" per item, "-" per separator, "title[a, b]" for a submenu.
QString outline(const QMenu &menu)
{
    // A submenu's items are outlined recursively inside brackets after its title.
    QStringList items;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator())
            items << "-";
        else if (action->menu())
            items << QString("%1[%2]").arg(action->text(), outline(*action->menu()));
        else
            items << action->text();
    }
    return items.join(", ");
}

// Returns the first item titled script inside the submenu titled group, or nullptr when there is
// none.
QAction *scriptAction(const QMenu &menu, const QString &group, const QString &script)
{
    for (const QAction *action : menu.actions()) {
        if (action->menu() && action->text() == group) {
            for (QAction *item : action->menu()->actions()) {
                if (item->text() == script)
                    return item;
            }
        }
    }
    return nullptr;
}

} // namespace

class ScriptsMenuControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    FakeAlerts *m_alerts = nullptr;
    FakePasteboard *m_pasteboard = nullptr;
    FakeKeySender *m_keys = nullptr;
    QMenu m_menu;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<ScriptsMenuController> m_controller;

    ScriptsMenuController &controller() const { return *m_controller; }

    static void addScript(const StringStoragePtr &storage, const std::optional<QString> &name,
        const QString &language, const QString &script)
    {
        auto item = StringsRegistry::createDescriptionWithScript(script.toUtf8(), storage->storagePath());
        if (name)
            item->setName(name);
        else
            QFile::remove(item->descriptionPath());
        item->setLanguageType(language);
        storage->insertStringDescription(item);
    }

    // Two script types with scripts, newest first, and one without.
    void makeScripts()
    {
        StorageRegistry &registry = StorageRegistry::sharedRegistry();
        const StringStoragePtr shell = registry.createStorageWithName("Shell", StringStorage::ScriptsType);
        // This NotesType storage must not appear in the scripts menu.
        registry.createStorageWithName("Notes", StringStorage::NotesType);
        const StringStoragePtr other = registry.createStorageWithName("Other", StringStorage::ScriptsType);
        // A scripts type with no scripts still gets its own, empty submenu.
        registry.createStorageWithName("Empty", StringStorage::ScriptsType);
        addScript(shell, "older", "Shell", "echo older");
        addScript(shell, "hello", "Shell", "echo hello");
        addScript(other, "apple", "AppleScript", "return 1");
        // A script whose name is not set yet (its name file is missing).
        addScript(other, std::nullopt, "Shell", "echo nameless");
    }

private slots:
    void init()
    {
        // Silences model debug output for the whole run.
        QLoggingCategory::setFilterRules("tallowfen.model.debug=false");
        m_fakes = std::make_unique<AppFakes>();
        // These pointers belong to m_fakes and stay valid only until cleanup resets it.
        m_alerts = m_fakes->alerts;
        m_pasteboard = m_fakes->pasteboard;
        m_keys = m_fakes->keys;
        // false is the on state. emptyWhileScriptsAreOff sets true to switch scripts off.
        IOSMenuSettingsHolder::commonHolder().setIsScriptActive(false);
        makeScripts();
        m_engine = std::make_unique<FakeEngine>();
        m_controller = std::make_unique<ScriptsMenuController>(m_engine->engine);
    }

    void cleanup()
    {
        // The controller goes before the engine it was given, and the engine before the fakes.
        m_controller.reset();
        m_engine.reset();
        m_fakes.reset();
    }

    void listsTheScriptTypesAndTheirNamedScripts()
    {
        // A stale item from earlier must vanish, since filling clears the menu first.
        m_menu.addAction("left over");
        controller().fillScriptsMenu(&m_menu);
        // Shell lists hello before older as the newer script. Other lists only apple because the
        // nameless script is left out.
        QCOMPARE(outline(m_menu), QString("Manager..., -, Shell[hello, older], Other[apple], Empty[]"));
        // Filling again rebuilds it.
        controller().fillScriptsMenu(&m_menu);
        QCOMPARE(outline(m_menu), QString("Manager..., -, Shell[hello, older], Other[apple], Empty[]"));
    }

    void emptyWhileScriptsAreOff()
    {
        IOSMenuSettingsHolder::commonHolder().setIsScriptActive(true);
        controller().fillScriptsMenu(&m_menu);
        QVERIFY(m_menu.actions().isEmpty());
    }

    void pickedScriptPastesItsOutputWithoutErasing()
    {
        controller().fillScriptsMenu(&m_menu);
        QAction *hello = scriptAction(m_menu, "Shell", "hello");
        QVERIFY(hello);
        hello->trigger();
        // The script runs asynchronously. The test waits up to ten seconds for its output
        // "hello\n" to reach the pasteboard.
        QVERIFY(QTest::qWaitFor([&] { return !m_pasteboard->writes().isEmpty(); }, 10'000));
        QCOMPARE(
            QString::fromUtf8(m_pasteboard->writes().first().data(PasteboardContents::PlainTextUtf8Type)),
            QString("hello\n"));
        // A simulated fetch of the plain text lets the paste queue carry on. The test then waits
        // until it stops simulating key presses.
        m_pasteboard->simulateFetch(PasteboardContents::PlainTextUtf8Type);
        QVERIFY(
            QTest::qWaitFor([this] { return !m_engine->engine.pasteQueue().getIsSymulateKeypress(); }, 5000));
        // Exactly one key press, the paste chord, is sent. No erasing keys go before it.
        QCOMPARE(m_keys->presses().size(), 1); // the paste chord alone
        QVERIFY(m_alerts->shown().isEmpty());
    }

    void scriptThatCannotRunSaysSoInAnAlert()
    {
        controller().fillScriptsMenu(&m_menu);
        // The refusal is also logged as a warning, and the test declares it expected so it does
        // not count as a failure.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("AppleScript scripts cannot run on Linux"));
        scriptAction(m_menu, "Other", "apple")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !m_alerts->shown().isEmpty(); }, 5000));
        const Alert alert = m_alerts->shown().first();
        QCOMPARE(alert.title, Engine::ScriptRefusedTitle);
        QVERIFY2(alert.text.contains("AppleScript") && alert.text.contains("apple"), qPrintable(alert.text));
        // A refused script writes nothing to the pasteboard and sends no keys.
        QVERIFY(m_pasteboard->writes().isEmpty());
        QVERIFY(m_keys->presses().isEmpty());
    }

    void anItemWhoseScriptHasGoneDoesNothing()
    {
        controller().fillScriptsMenu(&m_menu);
        const StringStoragePtr other
            = StorageRegistry::sharedRegistry().storageWithName("Other", StringStorage::ScriptsType);
        // An entry is removed from Other after the menu was built. The stale "apple" item is then
        // triggered.
        other->removeStringDescription(other->storageDescription().at(1));
        scriptAction(m_menu, "Other", "apple")->trigger();
        // The one-second wait gives any asynchronous run time to raise an alert before the check.
        QTest::qWait(1000);
        QVERIFY(m_alerts->shown().isEmpty());
    }

    void managerOpensTheScriptsTab()
    {
        int requests = 0;
        const auto token = NotificationCenter::defaultCenter().addObserver(
            MSettings::OpenScriptTabNotification, [&](const Notification &) { ++requests; });
        controller().fillScriptsMenu(&m_menu);
        m_menu.actions().first()->trigger();
        // The observer is removed before the assertion, so a failing compare cannot leave it
        // registered.
        NotificationCenter::defaultCenter().removeObserver(token);
        QCOMPARE(requests, 1);
    }

    void toggleFlipsTheSwitch()
    {
        // Scripts start on (false) from init. The first toggle makes isScriptActive() true, and
        // the second makes it false again.
        ScriptsMenuController::enableDisableScripts();
        QVERIFY(IOSMenuSettingsHolder::commonHolder().isScriptActive());
        ScriptsMenuController::enableDisableScripts();
        QVERIFY(!IOSMenuSettingsHolder::commonHolder().isScriptActive());
    }
};

TALLOWFEN_TEST_MAIN(ScriptsMenuControllerTest)
#include "tst_scriptsmenucontroller.moc"
