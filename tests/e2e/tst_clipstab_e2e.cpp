/*
 * Shows the Clips tab page in a real window with clips already in the shared history storage, then
 * drives it with xdotool so the search field, the table and the text view get real X key events.
 * Each test builds its page through showTab, which writes the history before the engine and page
 * exist. cleanup tears down the page, the engine, the registry and the singletons, then deletes
 * the storage folder. Share actions are found by title in the export button's menu, and their
 * results are checked through the recording browser and the clipboard.
 */
#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "RecordingBrowser.h"
#include "engine/Engine.h"
#include "engine/SettingsEngineEnvironment.h"
#include "foundation/Singletons.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "ui/storagetabs/ClipboardsTabController.h"
#include "ui/storagetabs/ClipsTabPage.h"
#include "ui/storagetabs/ShownClipsModel.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

// The Clips tab in a real window of the test's X session, driven with
// xdotool; shares go to the browser of the session, a script that records
// the addresses it is asked to open.
class ClipsTabE2ETest : public QObject
{
    Q_OBJECT

    // The engine of the page, which is never started: the page only asks it to write the clipboard.
    std::unique_ptr<Engine> m_engine;
    // The page is built from a reference to the engine, so cleanup resets the page before the
    // engine.
    std::unique_ptr<ClipsTabPage> m_page;

    void showTab(const QStringList &clips)
    {
        // The history is filled before the page is created, so the page's model starts out with
        // these clips. Each clip is stored as UTF-8 bytes under the single type UTF8_STRING.
        const StringStoragePtr history = StorageRegistry::sharedRegistry().createStorageWithName(
            StorageRegistry::HistoryName, StringStorage::ClippingsType);
        for (const QString &clip : clips)
            history->insertStringData(clip.toUtf8(), QStringList { "UTF8_STRING" });
        m_engine = std::make_unique<Engine>(std::make_unique<SettingsEngineEnvironment>());
        m_page = std::make_unique<ClipsTabPage>(*m_engine);
        m_page->resize(900, 500);
        m_page->show();
        m_page->activateWindow();
        // xdotool types into whichever window has the keyboard, so nothing is typed until the page
        // is the active window.
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    }

    void focus(QWidget *widget)
    {
        widget->setFocus();
        // QTRY_VERIFY keeps polling the event loop until focus is reported, and fails after its
        // default timeout.
        QTRY_VERIFY(widget->hasFocus());
    }

    // Triggers every action in the export button's menu whose text equals the title. A title that
    // matches nothing triggers nothing, and the test then fails only at its later wait.
    void triggerAction(const QString &title)
    {
        for (QAction *action : m_page->exportClips()->menu()->actions()) {
            if (action->text() == title)
                action->trigger();
        }
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false");
        QVERIFY(RecordingBrowser::install());
    }

    // Clears the recorded addresses so each test sees only what it opened itself.
    void init() { RecordingBrowser::forget(); }

    // The next test starts without clips.
    void cleanup()
    {
        // The page goes first, then its engine. The shared storage is then flushed and the
        // singletons reset before the storage folder is deleted.
        m_page.reset();
        m_engine.reset();
        StorageRegistry::flushShared();
        Singletons::resetForTesting();
        QDir(StorageRegistry::storagesPath()).removeRecursively();
    }

    void aSearchTypedAndAnEditReachTheClips()
    {
        MSettings::instance().setNoClipsManager(20);
        showTab({ "alpha one", "Beta two", "gamma three" });
        ClipboardsTabController &controller = m_page->controller();
        QCOMPARE(controller.shownClips().rowCount(), 3);

        focus(m_page->searchField());
        // Typing BETA leaves one row out of three, so the filter matches "Beta two" whatever the
        // case, while "alpha one" and "gamma three" drop out.
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", "BETA" }).ok());
        QTRY_COMPARE(m_page->searchField()->text(), "BETA");
        QTRY_COMPARE(controller.shownClips().rowCount(), 1);

        focus(m_page->clippingsTable());
        // ctrl+Home selects the only shown row. The description checked is that of history item 1,
        // which shows that the filtered row maps back to its place in the full history.
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+Home" }).ok());
        QTRY_COMPARE(ClipHistory::texts().value(1), "Beta two");
        QTRY_COMPARE(controller.currentDescription(), ClipHistory::history()->storageDescription().at(1));

        focus(m_page->clippingText());
        // ctrl+End puts the caret after "Beta two", so " edited" is appended to it.
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+End" }).ok());
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", " edited" }).ok());
        QTRY_COMPARE(m_page->clippingText()->toPlainText(), "Beta two edited");

        focus(m_page->searchField());
        // Clearing the search brings all three rows back. Reselecting the first row then shows
        // that the edit was stored at history index 1, in both its text and its clip name.
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+a", "BackSpace" }).ok());
        QTRY_COMPARE(controller.shownClips().rowCount(), 3);
        focus(m_page->clippingsTable());
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+Home" }).ok());
        QTRY_COMPARE(ClipHistory::texts().value(1), "Beta two edited");
        QCOMPARE(ClipHistory::clips().value(1)->name()->string(), "Beta two edited");
    }

    void sharesOpenInTheSessionsBrowser()
    {
        // The clip's text holds an address with spaces and an ampersand around it, so the share
        // addresses show how each part is encoded.
        showTab({ "see https://example.org/x & more" });
        triggerAction(ClipboardsTabController::ShareOnTwitterTitle);
        // The first share carries the whole text percent-encoded: spaces become %20, ':' becomes
        // %3A, '/' becomes %2F and '&' becomes %26. The browser is an external script, so the wait
        // is 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(
            RecordingBrowser::opened().contains(
                "https://twitter.com/intent/tweet?text=see%20https%3A%2F%2Fexample.org%2Fx%20%26%20more"),
            10'000);

        triggerAction(ClipboardsTabController::ShareOnFacebookTitle);
        // The second share carries only the address found in the text, encoded as a single
        // parameter.
        QTRY_VERIFY_WITH_TIMEOUT(
            RecordingBrowser::opened().contains(
                "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fexample.org%2Fx"),
            10'000);
        // After sharing, the clipboard holds the clip's whole text.
        QTRY_COMPARE(DesktopTools::readClipboard().output, QByteArray("see https://example.org/x & more"));
    }
};

TALLOWFEN_E2E_MAIN(ClipsTabE2ETest)
#include "tst_clipstab_e2e.moc"
