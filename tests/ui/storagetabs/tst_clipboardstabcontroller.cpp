/*
 * Tests a ClipboardsTabController, reached through ClipsTabPage::controller, against a FakeEngine
 * and fakes for the clock, settings, pasteboard, workspace and alerts. Each test fills the history
 * storage; wake then builds the page and awakens the controller. Most checks read the
 * ShownClipsModel, the history storage, or what the fakes recorded: alerts, opened URLs and
 * pasteboard writes. Script tests place small shell programs named after interpreters in a
 * temporary directory at the front of PATH, so the scripts run against them instead of any
 * installed interpreter. Those tests then wait for ClipScriptRunner::scriptEnded.
 */
#include "AppFakes.h"
#include "ClipHistory.h"
#include "FakeEngine.h"
#include "StandInHttpServer.h"
#include "TestMain.h"
#include "engine/ClipScriptRunner.h"
#include "engine/Engine.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/storagetabs/ClipSharing.h"
#include "ui/storagetabs/ClipboardsTabController.h"
#include "ui/storagetabs/ClipsTabPage.h"
#include "ui/storagetabs/ShownClipsModel.h"
#include "ui/widgets/TextViewWithPlaceHolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

using ScriptPtr = QSharedPointer<ScriptDescription>;

// The members are built in init and reset in cleanup, so every test starts with an empty history
// and fresh fakes.
class ClipboardsTabControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<FakeEngine> m_engine;
    // Set from the FakeClock::install result in init; tests advance it or set it to control the
    // dates given to clips.
    FakeClock *m_clock = nullptr;
    // The history storage, created anew in init and held so that tests can insert clips and read
    // them back directly.
    StringStoragePtr m_history;
    std::unique_ptr<ClipsTabPage> m_page;
    // Holds the fake interpreters. It lives for the whole test case and is emptied in init.
    QTemporaryDir m_tools;
    // PATH as it was before initTestCase put the tools directory in front of it.
    QByteArray m_path;

    ClipboardsTabController &controller() { return m_page->controller(); }
    ShownClipsModel &shown() { return controller().shownClips(); }

    // Clips "clip 0" (oldest) to "clip <count - 1>" (newest).
    void addClips(int count, const QString &prefix = "clip ")
    {
        for (int i = 0; i < count; ++i)
            addClip(prefix + QString::number(i));
    }

    void addClip(const QString &text, const QStringList &types = { "text/plain" })
    {
        // The clip goes straight into the history storage. Tests that add clips after wake rely on
        // the page following that storage's changes.
        m_history->insertStringData(text.toUtf8(), types);
    }

    static QString textOf(const StorageItemPtr &item)
    {
        // Items that are not a StyledItem, or that have no string, read as an empty string.
        const auto clip = item.dynamicCast<StyledItem>();
        return clip ? clip->string().value_or(StyledText()).string() : QString();
    }

    static QString nameOf(const StorageItemPtr &item)
    {
        const auto clip = item.dynamicCast<StyledItem>();
        const auto name = clip ? clip->name() : std::nullopt;
        return name ? name->string() : QString();
    }

    QStringList shownTexts()
    {
        QStringList texts;
        // Rows are read in model order, which these tests expect to be newest first.
        for (int row = 0; row < shown().rowCount(); ++row)
            texts << textOf(shown().clipAt(row));
        return texts;
    }

    void wake()
    {
        // Tests add their starting clips before calling this, so the controller's first load
        // includes them.
        m_page = std::make_unique<ClipsTabPage>(m_engine->engine);
        controller().awake();
    }

    // The page in front with the keyboard focus in the widget.
    void focus(QWidget *widget)
    {
        m_page->show();
        m_page->activateWindow();
        // Focus can be given only once the window is active; QTRY_VERIFY then polls, because focus
        // changes arrive through the event loop.
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
        widget->setFocus();
        QTRY_VERIFY(widget->hasFocus());
    }

    ScriptPtr addScript(const QString &language, const QString &text, const QString &name = "run me",
        const QString &typeName = "Scripts")
    {
        StorageRegistry &registry = StorageRegistry::sharedRegistry();
        // A scripts storage of that name is reused if it exists, so several scripts can share a
        // type; otherwise it is created.
        StringStoragePtr type = registry.storageWithName(typeName, StringStorage::ScriptsType);
        if (!type)
            type = registry.createStorageWithName(typeName, StringStorage::ScriptsType);
        const auto script = StringsRegistry::createDescriptionWithScript(text.toUtf8(), type->storagePath());
        script->setName(name);
        script->setLanguageType(language);
        type->insertScriptDescription(script);
        return script;
    }

    // Types into the editor as the user would, so it knows it was changed.
    void typeIntoEditor(const QString &text)
    {
        // Selecting the whole document makes the insert replace any text already there.
        QTextCursor cursor(m_page->clippingText()->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
    }

    // An interpreter of that name on the path that prints its arguments, one a line, then the file
    // named first, if there is one.
    void addFakeInterpreter(const QString &program, const QByteArray &body = {})
    {
        QFile file(m_tools.filePath(program));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A custom body is written after a "#!/bin/sh" line. A body that starts with its own "#!"
        // line leaves it as a comment for sh. The default body prints each argument, then the
        // content of the first argument if it names a regular file.
        file.write("#!/bin/sh\n"
            + (body.isEmpty() ? QByteArray("printf '%s\\n' \"$@\"\n[ -f \"$1\" ] && cat \"$1\"\n") : body));
        file.close();
        // The owner's execute bit lets the PATH lookup run the file.
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    void runScriptOnSelectedClip(const QString &name)
    {
        // The spy exists before runScript, so an end signalled during the call is still counted;
        // the wait allows up to 20 seconds.
        QSignalSpy ended(&m_engine->engine.clipScriptRunner(), &ClipScriptRunner::scriptEnded);
        controller().runScript(name);
        QTRY_VERIFY_WITH_TIMEOUT(ended.size() > 0, 20'000);
    }

private slots:
    void initTestCase()
    {
        // The tools directory goes in front of PATH, so the fakes shadow real interpreters of the
        // same name.
        m_path = qgetenv("PATH");
        qputenv("PATH", m_tools.path().toUtf8() + ':' + m_path);
    }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_clock = FakeClock::install();
        m_engine = std::make_unique<FakeEngine>();
        // The cap of 20 is the row count the list tests expect before any search.
        MSettings::instance().setNoClipsManager(20);
        m_history = StorageRegistry::sharedRegistry().createStorageWithName(
            StorageRegistry::HistoryName, StringStorage::ClippingsType);
        // Fake interpreters from the previous test are removed, so each test sees only the ones it
        // adds and otherwise finds installed programs.
        for (const QString &file : QDir(m_tools.path()).entryList(QDir::Files))
            QFile::remove(m_tools.filePath(file));
    }

    void cleanup()
    {
        // The page goes first, then the history it shows, then the engine and fakes it was built
        // on.
        m_page.reset();
        m_history.reset();
        m_engine.reset();
        m_fakes.reset();
    }

    void theListShowsTheNewestUpToTheLimitUntilASearch()
    {
        // With 30 clips against a cap of 20, the list shows clip 29 down to clip 10, and the
        // current clip is the newest.
        addClips(30);
        wake();
        QCOMPARE(shown().rowCount(), 20);
        QCOMPARE(shownTexts().first(), "clip 29");
        QCOMPARE(textOf(controller().currentDescription()), "clip 29");
        m_page->searchField()->setText("clip");
        // Searching with an empty string while the field holds "clip" lifts the cap and shows all
        // 30.
        controller().search("");
        QCOMPARE(shown().rowCount(), 30);
        // A new copy brings back the capped list with the new clip on top, and clears the search
        // field.
        addClip("the next copy");
        QCOMPARE(shown().rowCount(), 20);
        QCOMPARE(shownTexts().first(), "the next copy");
        QCOMPARE(m_page->searchField()->text(), QString());
    }

    void aSearchFindsTheTextInAnyCase_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        // Matches come newest first: "WORLDS apart" was added after "Hello world".
        QTest::newRow("capitals") << "WORLD" << QStringList { "WORLDS apart", "Hello world" };
        // Case folding covers accented letters as well.
        QTest::newRow("accented capitals") << "ÉTÉ" << QStringList { "un été" };
        QTest::newRow("nothing") << "xyz" << QStringList {};
    }

    void aSearchFindsTheTextInAnyCase()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        for (const QString text : { "Hello world", "un été", "other", "WORLDS apart" })
            addClip(text);
        wake();
        controller().search(search);
        QCOMPARE(shownTexts(), found);
    }

    void aChangeOfAnyStorageDropsTheSearch()
    {
        addClips(30);
        wake();
        m_page->searchField()->setText("clip 1");
        controller().search("clip 1");
        // "clip 1" matches clip 1 and clip 10 to clip 19, which makes 11 rows.
        QCOMPARE(shown().rowCount(), 11);
        const StringStoragePtr notes
            = StorageRegistry::sharedRegistry().createStorageWithName("Notes", StringStorage::NotesType);
        notes->insertNoteDescription(StringsRegistry::createDescriptionWithStringData<StringDescription>(
            "a note", notes->storagePath()));
        // A note added to another storage also ends the search: the cap of 20 returns and the
        // field is cleared.
        QCOMPARE(shown().rowCount(), 20);
        QCOMPARE(m_page->searchField()->text(), QString());
    }

    void moveToTopUnderASearchMovesTheClipFound()
    {
        addClips(10);
        wake();
        controller().search("clip 5");
        QCOMPARE(shownTexts(), QStringList { "clip 5" });
        controller().selectClippingAtIndex(0);
        // The notification moves the selected clip, which is the search result at row 0 rather
        // than history row 0.
        NotificationCenter::defaultCenter().post(MSettings::AdjustClipNotification);
        // The history ran from clip 9 down to clip 0. Moving clip 5 to the top gives clip 5, clip
        // 9, clip 8, clip 7, clip 6, so index 4 is clip 6.
        QCOMPARE(textOf(m_history->storageDescription().first()), "clip 5");
        QCOMPARE(textOf(m_history->storageDescription().at(4)), "clip 6");
        QCOMPARE(m_history->storageDescription().first()->cid(), ";0");
    }

    void anEditedClipIsRenamedAndDatedWhenAnotherIsSelected()
    {
        addClips(2);
        wake();
        // The current clip is the newest one, clip 1.
        const StorageItemPtr edited = controller().currentDescription();
        const QString text = QString(300, 'x') + "end";
        typeIntoEditor(text);
        // An hour passes before the selection changes, so the new modification date can be told
        // from the old one.
        m_clock->advance(3600);
        controller().selectClippingAtIndex(1);
        QCOMPARE(textOf(edited), text);
        // The 303-character text gives a name made of its first 256 characters, all 'x'.
        QCOMPARE(nameOf(edited), QString(256, 'x'));
        QCOMPARE(edited->dateModified(), m_clock->now());
        // The saved text can be searched: "XEND" finds it whatever the case.
        controller().search("XEND");
        QCOMPARE(shown().rowCount(), 1);
        QCOMPARE(shown().clipAt(0), edited);
        controller().search("");

        const StorageItemPtr atQuit = controller().currentDescription();
        const QString name = nameOf(atQuit);
        typeIntoEditor("edited at quit");
        // On terminate the text is saved but the name stays as it was, unlike on a change of
        // selection.
        controller().applicationWillTerminate();
        QCOMPARE(textOf(atQuit), "edited at quit");
        QCOMPARE(nameOf(atQuit), name);
    }

    void anEditorWritesOnlyWhatTheUserChanged_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<bool>("typed");
        QTest::newRow("unchanged") << false << false;
        QTest::newRow("file unreadable, text typed") << true << true;
    }

    void anEditorWritesOnlyWhatTheUserChanged()
    {
        QFETCH(bool, unreadable);
        QFETCH(bool, typed);
        addClips(2);
        const StorageItemPtr top = m_history->storageDescription().first();
        // Deleting the clip's file leaves the editor nothing to load.
        if (unreadable)
            QFile::remove(top->filePath());
        const QFileInfo before(top->filePath());
        const QDateTime changed = before.exists() ? before.lastModified() : QDateTime();
        wake();
        QCOMPARE(controller().currentDescription(), top);
        if (typed)
            typeIntoEditor("typed over an empty editor");
        // A short wait, so that any rewrite would show a later modification time.
        QTest::qWait(20);
        controller().selectClippingAtIndex(1);
        controller().applicationWillTerminate();
        const QFileInfo after(top->filePath());
        // Neither row may create or rewrite the file: an unchanged clip keeps its time, and typing
        // over an unreadable clip leaves no file.
        QCOMPARE(after.exists(), before.exists());
        if (after.exists())
            QCOMPARE(after.lastModified(), changed);
    }

    void theClipsLengthAndTypesAreShown()
    {
        addClip("héllo 😀", { "text/plain", "text/html" });
        wake();
        // The count is in UTF-16 units: six characters plus the surrogate pair for the emoji make
        // 8.
        QCOMPARE(m_page->txtClipCount()->text(), "Chars: 8");
        // Types are listed one per line, in the order they were given.
        QCOMPARE(m_page->typesText()->toPlainText(), "text/plain\ntext/html");
        // createClip puts a new empty clip at row 0; with that clip selected, the count and types
        // are empty.
        controller().createClip();
        controller().selectClippingAtIndex(0);
        QCOMPARE(textOf(controller().currentDescription()), QString());
        QCOMPARE(m_page->txtClipCount()->text(), QString());
        QCOMPARE(m_page->typesText()->toPlainText(), QString());
    }

    void forwardDeleteRemovesTheClipOnlyFromTheFocusedTable_data()
    {
        QTest::addColumn<bool>("tableFocused");
        QTest::newRow("table focused") << true;
        QTest::newRow("search field focused") << false;
    }

    void forwardDeleteRemovesTheClipOnlyFromTheFocusedTable()
    {
        QFETCH(bool, tableFocused);
        addClips(10);
        wake();
        controller().search("clip 5");
        controller().selectClippingAtIndex(0);
        // Focus goes to the table or to the search field before the delete notification is posted.
        focus(tableFocused ? static_cast<QWidget *>(m_page->clippingsTable()) : m_page->searchField());
        NotificationCenter::defaultCenter().post(Engine::DeleteWasPressedNotification);
        // The found clip is deleted only when the table has focus, which leaves 9 of 10.
        QCOMPARE(ClipHistory::texts().contains("clip 5"), !tableFocused);
        QCOMPARE(m_history->storageDescription().size(), tableFocused ? 9 : 10);
    }

    // Tab leaves the table for the clip's side and goes round the page back to it; an editor that keeps Tab
    // for its text is left with Ctrl+Tab.
    void theKeyboardGoesFromTheTableThroughTheClipsControls()
    {
        addClips(3);
        wake();
        controller().selectClippingAtIndex(0);
        focus(m_page->clippingsTable());
        QStringList road;
        // At most 20 Tabs are pressed, stopping once focus comes back to the table.
        for (int step = 0; step < 20 && !road.contains("clippingsTable"); ++step) {
            QWidget *focused = QApplication::focusWidget();
            const auto *editor = qobject_cast<QTextEdit *>(focused);
            const bool keepsTab = editor && !editor->isReadOnly() && !editor->tabChangesFocus();
            QTest::keyClick(focused, Qt::Key_Tab, keepsTab ? Qt::ControlModifier : Qt::NoModifier);
            road << QApplication::focusWidget()->objectName();
        }
        for (const QString name :
            { "clippingText", "exportClips", "scriptClips", "searchField", "clippingsTable" })
            QVERIFY2(road.contains(name), qPrintable(road.join(", ")));
        QCOMPARE(road.first(), "clippingText");
    }

    void theContextMenuDeletesTheRowsClipAndMakesANewOne()
    {
        addClips(3);
        wake();
        // Row 1 of the list, which is newest first, is clip 1.
        std::unique_ptr<QMenu> menu = controller().contextMenuForRow(1);
        QCOMPARE(menu->title(), "Contextual Menu");
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), "Delete");
        QCOMPARE(menu->actions().at(1)->text(), "New Clip");
        // A clip that arrives while the menu is open shifts the rows, yet Delete still removes
        // clip 1, the clip the menu was made for.
        addClip("came in while the menu was open");
        menu->actions().at(0)->trigger();
        QCOMPARE(
            ClipHistory::texts(), QStringList({ "came in while the menu was open", "clip 2", "clip 0" }));
        // Row -1 lies outside any clip and offers only New Clip, which adds an empty clip on top.
        menu = controller().contextMenuForRow(-1);
        QCOMPARE(menu->actions().size(), 1);
        menu->actions().at(0)->trigger();
        QCOMPARE(ClipHistory::texts().first(), QString());
        QCOMPARE(ClipHistory::texts().size(), 4);
    }

    void theActionsButtonOffersTheActions()
    {
        wake();
        QStringList titles;
        for (const QAction *action : m_page->exportClips()->menu()->actions())
            titles << action->text();
        QCOMPARE(titles,
            QStringList({ "Copy to Shortcuts", "Copy to Notes", "Share on Facebook", "Share on Twitter",
                "Share on Pastebin" }));
        QCOMPARE(m_page->exportClips()->accessibleName(), "Actions");
        QCOMPARE(m_page->scriptClips()->accessibleName(), "Run Script");
        QCOMPARE(m_page->searchField()->accessibleName(), "Search Clips");
        QCOMPARE(m_page->clippingsTable()->accessibleName(), "Clips");
    }

    void copyToShortcutsHandsOverTheClipsText()
    {
        addClip("to keep");
        wake();
        std::shared_ptr<ShortcutTreeNode> made;
        connect(&controller(), &ClipboardsTabController::shortcutCreated, this,
            [&](const std::shared_ptr<ShortcutTreeNode> &node) { made = node; });
        controller().copyToShortcuts();
        QVERIFY(made);
        // The shortcut is made with no name and with the clip's text as its expansion.
        QCOMPARE(made->name(), QString());
        QCOMPARE(made->expansion()->string(), "to keep");
    }

    void copyToNotesPutsTheClipItselfIntoTheSelectedGroup_data()
    {
        QTest::addColumn<bool>("groupSelected");
        QTest::newRow("no group yet: one is made") << false;
        QTest::newRow("the Notes tab's group") << true;
    }

    void copyToNotesPutsTheClipItselfIntoTheSelectedGroup()
    {
        QFETCH(bool, groupSelected);
        StorageRegistry &registry = StorageRegistry::sharedRegistry();
        StringStoragePtr selected;
        if (groupSelected) {
            registry.createStorageWithName("First", StringStorage::NotesType);
            selected = registry.createStorageWithName("Chosen", StringStorage::NotesType);
        }
        addClip("worth a note");
        wake();
        // The provider stands for the Notes tab's selection; without it, the controller makes a
        // group itself.
        if (groupSelected)
            controller().setNotesGroupProvider([selected] { return selected; });
        controller().copyToNotes();
        const StringStoragePtr group
            = registry.storagesWithType(StringStorage::NotesType).value(groupSelected ? 1 : 0);
        QCOMPARE(group->storageName(), groupSelected ? "Chosen" : "Group");
        QCOMPARE(group->storageDescription().size(), 1);
        // The group holds the same item pointer as the history's top clip.
        QCOMPARE(group->storageDescription().first(), m_history->storageDescription().first());
    }

    void aPerlScriptsOutputBecomesTheTopClip()
    {
        // perl is looked up on PATH. init emptied the tools directory, so only an installed perl
        // is found.
        if (QStandardPaths::findExecutable("perl").isEmpty())
            QSKIP("perl is not installed");
        addClip("input");
        wake();
        // The script prints "with the clip file" only if its first argument names an existing
        // file, which checks that the clip's file is passed.
        addScript("Perl",
            "use utf8; binmode STDOUT, ':utf8'; print 'Perl says ', uc('été '), -f $ARGV[0] ? 'with the clip "
            "file' : 'alone';");
        runScriptOnSelectedClip("run me");
        // The output is put in front of the history and is shown first.
        QCOMPARE(ClipHistory::texts(), QStringList({ "Perl says ÉTÉ with the clip file", "input" }));
        QCOMPARE(shownTexts().first(), "Perl says ÉTÉ with the clip file");
    }

    // The output is this program's text: it was recorded with no application, date or label.
    void aScriptsOutputIsDatedAndLabelledAsTheProgramsOwnClip()
    {
        // This body carries its own "#!" line, which sh reads as a comment after the one
        // addFakeInterpreter writes.
        addFakeInterpreter("python3", "#!/bin/sh\nprintf 'from the script'\n");
        addClip("input");
        wake();
        addScript("Python", "print('from the script')");
        // Another application is active during the run, yet the clip is credited to this program.
        m_fakes->workspace->setActiveApplication({ "Mail", "mail", 7, false });
        m_clock->setNow(QDateTime(QDate(2026, 12, 9), QTime(15, 4)));
        runScriptOnSelectedClip("run me");
        const auto clip = m_history->storageDescription().first();
        QCOMPARE(textOf(clip), "from the script");
        QCOMPARE(clip->application(), QCoreApplication::applicationName());
        QCOMPARE(clip->date(), "09-12-2026 AT 15:04");
        QCOMPARE(clip->info(), StringStorage::TextInfo);
    }

    void theInterpreterGetsTheArgumentsOfItsLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("copied");
        // For Python, the fake prints the script's path and the clip file's path, then the
        // script's text, read from its first argument.
        QTest::newRow("Python: the script's and the clip's files") << "Python"
                                                                   << "python3" << false;
        QTest::newRow("Ruby: a copy of the script") << "Ruby"
                                                    << "ruby" << true;
        QTest::newRow("PHP: a copy of the script") << "PHP"
                                                   << "php" << true;
    }

    void theInterpreterGetsTheArgumentsOfItsLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, program);
        QFETCH(bool, copied);
        addFakeInterpreter(program);
        addClip("input");
        wake();
        const ScriptPtr script = addScript(language, "print('été')");
        const QString clipFile = controller().selectedClip()->filePath();
        runScriptOnSelectedClip("run me");
        const QString copy = ClipScriptRunner::copyPathFor(language);
        // The fake prints each argument on its own line and then the file named by the first one,
        // so the script's text comes last. For Ruby and PHP, the one argument is the copy.
        const QString expected
            = copied ? copy + "\nprint('été')" : script->filePath() + '\n' + clipFile + "\nprint('été')";
        QCOMPARE(ClipHistory::texts().first(), expected);
        // The copy must be gone after any run that used it.
        QVERIFY(!QFile::exists(copy) || !copied);
    }

    void scriptsThatCannotRunOnAClipAddNoClip_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("alert");
        // A Shell script adds no clip and raises no alert.
        QTest::newRow("Shell") << "Shell"
                               << "";
        QTest::newRow("AppleScript")
            << "AppleScript"
            << "AppleScript scripts cannot run on Linux. The script \"run me\" was not run.";
        QTest::newRow("Swift") << "Swift"
                               << "Swift scripts cannot run on Linux. The script \"run me\" was not run.";
    }

    void scriptsThatCannotRunOnAClipAddNoClip()
    {
        QFETCH(QString, language);
        QFETCH(QString, alert);
        addClip("input");
        wake();
        addScript(language, "echo never");
        // Declaring the warning before the run makes the test also fail if the warning is never
        // logged.
        if (!alert.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, qPrintable(alert));
        runScriptOnSelectedClip("run me");
        QCOMPARE(ClipHistory::texts(), QStringList { "input" });
        QCOMPARE(m_fakes->alerts->shown().size(), alert.isEmpty() ? 0 : 1);
        if (!alert.isEmpty())
            QCOMPARE(m_fakes->alerts->shown().first().text, alert);
    }

    void aHungScriptIsKilledAndTheNextOneRuns()
    {
        // The python3 fake sleeps for a minute; the perl fake uses the default body.
        addFakeInterpreter("python3", "sleep 60\n");
        addFakeInterpreter("perl");
        addClip("input");
        wake();
        addScript("Python", "hangs", "twice");
        // Two scripts share the name "twice" in different types, so runScript runs both, and the
        // spy waits for two ends.
        addScript("Perl", "prints", "twice", "Other type");
        // The 300 ms limit is the "0.3 seconds" named in the warning.
        m_engine->engine.clipScriptRunner().setTimeLimitMs(300);
        QSignalSpy ended(&m_engine->engine.clipScriptRunner(), &ClipScriptRunner::scriptEnded);
        QTest::ignoreMessage(QtWarningMsg, "The script twice ran longer than 0.3 seconds and was stopped");
        controller().runScript("twice");
        // The hung one sleeps for a minute unless it is killed.
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 30'000);
        // Only the Perl fake's output joins "input"; it ends with the script's text, which the
        // default body prints last.
        QCOMPARE(ClipHistory::texts().size(), 2);
        QVERIFY(ClipHistory::texts().first().endsWith("prints"));
    }

    void aTweetOpensTheSharePageWithTheTextCut_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("url");
        // The share text is cut at 140 UTF-16 units.
        const QByteArray longText(140, 'a');
        QTest::newRow("141 characters")
            << "" << QString(141, 'a') << "https://twitter.com/intent/tweet?text=" + longText;
        // 139 letters plus a surrogate pair fill units 139 and 140. The pair is dropped whole
        // rather than split, leaving 139 letters.
        QTest::newRow("a pair at the cut") << "" << QString(139, 'a') + "😀"
                                           << "https://twitter.com/intent/tweet?text=" + QByteArray(139, 'a');
        // A base set in the defaults replaces the default host, and the text is percent-encoded,
        // including '+', '&' and '%'.
        QTest::newRow("escaped, other base")
            << "http://127.0.0.1:9/"
            << "1+1 & 100% é"
            << QByteArray("http://127.0.0.1:9/intent/tweet?text=1%2B1%20%26%20100%25%20%C3%A9");
    }

    void aTweetOpensTheSharePageWithTheTextCut()
    {
        QFETCH(QString, base);
        QFETCH(QString, text);
        QFETCH(QByteArray, url);
        if (!base.isEmpty())
            m_fakes->defaults->setValue(ClipSharing::TwitterShareUrlKey, base);
        addClip(text);
        wake();
        controller().shareOnTwitter();
        QCOMPARE(m_fakes->workspace->openedUrls().size(), 1);
        QCOMPARE(m_fakes->workspace->openedUrls().first().toEncoded(), url);
    }

    void facebookGetsTheFirstLinkAndTheClipboardTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("url");
        // The first link is taken without the sentence's closing period and is fully
        // percent-encoded; the later link is ignored.
        QTest::newRow("link") << "see https://example.org/a?b=1&c=2. and http://other.org"
                              << QByteArray("https://www.facebook.com/sharer/sharer.php?u="
                                            "https%3A%2F%2Fexample.org%2Fa%3Fb%3D1%26c%3D2");
        // Without a link, the bare site is opened.
        QTest::newRow("no link") << "just words" << QByteArray("https://www.facebook.com/");
    }

    void facebookGetsTheFirstLinkAndTheClipboardTheText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, url);
        addClip(text);
        wake();
        controller().shareOnFacebook();
        QCOMPARE(m_fakes->workspace->openedUrls().value(0).toEncoded(), url);
        // The clip's text goes to the pasteboard besides the URL being opened, and one alert is
        // shown.
        QCOMPARE(m_fakes->pasteboard->contents(), PasteboardContents::plainText(text));
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QCOMPARE(m_fakes->alerts->shown().first().title, "Facebook");
    }

    void withoutABrowserTheShareSaysSo()
    {
        // The fake workspace refuses URLs, so the alert gives the share address instead.
        m_fakes->workspace->setOpensUrls(false);
        addClip("text");
        wake();
        controller().shareOnTwitter();
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QCOMPARE(m_fakes->alerts->shown().first().title, "Twitter");
        QVERIFY(m_fakes->alerts->shown().first().text.contains("https://twitter.com/intent/tweet"));
    }

    void thePasteServicesAnswerIsShown_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        const QStringList both { "Ok", "Copy response" };
        QTest::newRow("link") << 200 << "Pastebin response"
                              << "https://paste.example/Ab1" << both;
        QTest::newRow("refused key") << 200 << "Pastebin response"
                                     << "Bad API request, invalid api_dev_key" << both;
        // For a 500, the body is put into the message as it came, its %1 included, and only Ok is
        // offered.
        QTest::newRow("server error")
            << 500 << "Pastebin response"
            << "The paste service answered with status 500:\n<b>%1 down</b>" << QStringList { "Ok" };
        // Status 0 stands for a dropped connection: an Error alert with some text and only Ok.
        QTest::newRow("dropped connection") << 0 << "Error"
                                            << "" << QStringList { "Ok" };
    }

    void thePasteServicesAnswerIsShown()
    {
        QFETCH(int, status);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        StandInHttpServer server;
        // The server answers with the row's text as its body, except for a 500, which gets a fixed
        // body.
        if (status == 0)
            server.dropConnections();
        else
            server.answer(status, status == 500 ? "<b>%1 down</b>" : text.toUtf8());
        m_fakes->defaults->setValue(ClipSharing::PasteServiceUrlKey, server.url().toString());
        m_fakes->defaults->setValue(ClipSharing::PasteServiceDevKeyKey, "key");
        addClip("a & b + c");
        wake();
        QSignalSpy answered(&controller().sharing(), &ClipSharing::pasteAnswered);
        controller().shareOnPastebin();
        QVERIFY(answered.wait(10'000));
        // The clip's text is form-encoded as both the name and the code: spaces become '+', '&'
        // becomes %26 and '+' becomes %2B.
        QCOMPARE(server.requests().first().body,
            QByteArray("api_dev_key=key&api_paste_name=a+%26+b+%2B+c&api_option=paste&api_paste_code=a+%26+b+"
                       "%2B+c"));
        const Alert alert = m_fakes->alerts->shown().value(0);
        QCOMPARE(alert.title, title);
        if (status != 0)
            QCOMPARE(alert.text, text);
        else
            QVERIFY(!alert.text.isEmpty());
        QCOMPARE(alert.buttons, buttons);
        const int writes = int(m_fakes->pasteboard->writes().size());
        // This presses the last button. With two buttons that is Copy response, which writes the
        // response to the pasteboard once; with only Ok, nothing is written.
        m_fakes->alerts->answer(int(buttons.size()) - 1);
        QCOMPARE(m_fakes->pasteboard->writes().size(), writes + (buttons.size() == 2 ? 1 : 0));
        if (buttons.size() == 2)
            QCOMPARE(m_fakes->pasteboard->contents(), PasteboardContents::plainText(text));
    }
};

TALLOWFEN_TEST_MAIN(ClipboardsTabControllerTest)
#include "tst_clipboardstabcontroller.moc"
