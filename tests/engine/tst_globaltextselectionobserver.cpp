/*
 * Tests the engine's global text-selection watcher against fake platform services. Each test
 * builds fresh fakes and a fresh engine in init and records the items and pointer of the last
 * popup the watcher asks for through menuRequested. It then drives presses, drags, releases, keys
 * and accessibility selection changes through the fakes and checks whether the watcher asks for a
 * popup, and with which items. Waits are real time (QTest::qWait) followed by
 * SelectionPopupFakes::settle, so the timing constants decide whether the settling delay or the
 * hold delay has passed. The popup switch is set both in the settings holder and on the engine,
 * then announced through selectionPopupSwitched.
 */
#include "FakeEngine.h"
#include "SelectionPopupFakes.h"
#include "TestMain.h"
#include "engine/GlobalTextSelectionObserver.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakePrimarySelection.h"
#include "platform/fake/FakeSpeaker.h"
#include "platform/fake/FakeWorkspace.h"

using Element = FakeAccessibleElement::Ref;

namespace {
// Process the workspace reports under the pointer and that select() attributes selections to by
// default; a selection from any other pid must not open.
constexpr qint64 AppPid = 42;
// Client of the program under the pointer in the PRIMARY tests; a selection owned by any other
// client (0x800000 in the data) does not open.
constexpr quint32 AppClient = 0x400000;
const QPoint Pointer(400, 300);
// Long enough for the settling after a release; a hold needs more.
constexpr int AfterRelease = GlobalTextSelectionObserver::SettleMs + 50;
// Longer than the half second a press must be held; holdEndsEarly waits 300 and then AfterHold -
// 300, so both rows span the same 650 ms.
constexpr int AfterHold = 650;

// Builds a fake text element whose selected-text attribute is cut from the first range only: "one
// two" with { 4, 3 } yields "two".
Element field(const QString &role, const QString &value, const QList<AccessibleTextRange> &selection,
    bool focused = true, const AccessibleElementRef &parent = nullptr)
{
    Element element = FakeAccessibleElement::make(role, parent);
    element->setText(value, selection);
    element->setAttribute(Accessibility::SelectedTextAttribute,
        value.mid(selection.value(0).location, selection.value(0).length));
    element->setAttribute(Accessibility::FocusedAttribute, focused);
    return element;
}
} // namespace

// m_engine is optional so that cleanup can destroy the engine before the fakes it uses, and a test
// can destroy it mid-test to check what outlives it.
class GlobalTextSelectionObserverTest : public QObject
{
    Q_OBJECT

private:
    // Destroyed last in cleanup, after the engine and the field that depend on it.
    std::unique_ptr<SelectionPopupFakes> m_fakes;
    std::optional<FakeEngine> m_engine;
    Element m_field;
    // The last popup the watcher asked for.
    std::optional<QList<IOSMenuItem>> m_requested;
    // Pointer position handed with the last request; compared against Pointer in the
    // mouse-selection test.
    QPoint m_requestedAt;

    GlobalTextSelectionObserver &observer() { return m_engine->engine.commonObserver(); }

    // The popup's own switch, and the one the watcher follows through the engine.
    void switchPopup(bool on)
    {
        // The holder's flag is inverted: setting it true switches the popup off, as
        // switchedOffShowsNothing in the row tests also shows.
        IOSMenuSettingsHolder::commonHolder().setIsMenuActive(!on);
        m_engine->selectionPopupOff = !on;
        m_engine->engine.selectionPopupSwitched();
    }

    // ownWindow marks a press that landed on one of our own windows, such as the popup row.
    void press(bool ownWindow = false)
    {
        m_fakes->monitor->sendPointer({ PointerEvent::Press, MouseButton::Left, Pointer, ownWindow });
    }
    void drag()
    {
        m_fakes->monitor->sendPointer({ PointerEvent::Drag, MouseButton::Left, Pointer + QPoint(30, 0) });
    }
    void release() { m_fakes->monitor->sendPointer({ PointerEvent::Release, MouseButton::Left, Pointer }); }
    void select(const AccessibleElementRef &element, qint64 pid = AppPid)
    {
        m_fakes->accessibility->changeSelection(element, pid);
    }

    // Never clears m_requested, so a request recorded earlier in the same test still counts; tests
    // that open twice reset it themselves.
    bool opened(int afterMs)
    {
        QTest::qWait(afterMs);
        SelectionPopupFakes::settle();
        return m_requested.has_value();
    }

    // The text the popup asked for stands for, as its Note item hands it on; empty without a Note item.
    QString requestedText()
    {
        QString text;
        // Single-shot, so only the first noteRequested after this call writes to the local text.
        connect(
            &observer(), &GlobalTextSelectionObserver::noteRequested, this,
            [&text](const QString &note) { text = note; }, Qt::SingleShotConnection);
        runItem("Note");
        return text;
    }

    // Runs the action of the requested items' item of the title, as a press on its button would.
    void runItem(const QString &title)
    {
        // Runs every item with a matching title, not just the first; m_requested must hold a
        // value, so call this only after opened() returned true.
        for (const IOSMenuItem &item : *m_requested) {
            if (item.title == title)
                item.action();
        }
    }

private slots:
    void init()
    {
        // Fakes come first and the workspace is configured before the engine is built; actions {
        // 0, 3 } with the clipboard text "held" and a non-editable field give Copy, Paste and
        // Note.
        m_fakes = std::make_unique<SelectionPopupFakes>();
        m_fakes->workspace->setApplicationUnderPointer({ "Sorrel", "sorrel", AppPid, false });
        m_fakes->workspace->setPointerPosition(Pointer);
        // Foreign plain text on the clipboard is what adds Paste to the items.
        m_fakes->pasteboard->setForeignContents(PasteboardContents::plainText("held"));
        m_field = field(Accessibility::TextFieldRole, "one two", { { 4, 3 } });
        m_engine.emplace();
        m_engine->selectionPopupActions = { 0, 3 };
        // Connected before setup() so that no request from the watcher goes unrecorded.
        connect(&observer(), &GlobalTextSelectionObserver::menuRequested, this,
            [this](const QPoint &pointer, const QList<IOSMenuItem> &items) {
                m_requested = items;
                m_requestedAt = pointer;
            });
        observer().setup();
    }

    void cleanup()
    {
        m_requested.reset();
        m_field.reset();
        m_engine.reset();
        m_fakes.reset();
    }

    // The watcher listens for selection changes only while the popup is switched on, and starts
    // again when switched back.
    void setupWatchesWhileSwitchedOn()
    {
        QVERIFY(m_fakes->accessibility->isWatchingSelections());
        switchPopup(false);
        QVERIFY(!m_fakes->accessibility->isWatchingSelections());
        switchPopup(true);
        QVERIFY(m_fakes->accessibility->isWatchingSelections());
    }

    void mouseSelectionOverFocusedTextOpens_data()
    {
        QTest::addColumn<bool>("noticeAfterRelease");
        QTest::newRow("notice during the drag") << false;
        QTest::newRow("notice after the release") << true;
    }

    // Whether the selection is noticed during the drag or arrives only after the settling time has
    // passed since the release, the popup opens at the press point.
    void mouseSelectionOverFocusedTextOpens()
    {
        QFETCH(bool, noticeAfterRelease);
        press();
        drag();
        if (!noticeAfterRelease)
            select(m_field);
        release();
        if (noticeAfterRelease) {
            QTest::qWait(AfterRelease); // later than the settling time
            select(m_field);
        }
        QVERIFY(opened(AfterRelease));
        QCOMPARE(m_requestedAt, Pointer);
        QCOMPARE(IOSMenuItem::titles(*m_requested), QStringList({ "Copy", "Paste", "Note" }));
        // "two" is the { 4, 3 } range of "one two", handed on through the Note item.
        QCOMPARE(requestedText(), "two");
    }

    void selectionsThatDoNotOpen_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("focused");
        QTest::addColumn<bool>("inWebPage");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<bool>("keyAfterRelease");
        // Each row changes one condition from the opening case: the cursor name, a web-area
        // parent, a secure field, focus, the owning process, or a shifted arrow key after the
        // release.
        QTest::newRow("arrow cursor")
            << Accessibility::TextFieldRole << true << false << "left_ptr" << AppPid << false;
        QTest::newRow("cursor without a name")
            << Accessibility::TextFieldRole << true << false << "" << AppPid << false;
        QTest::newRow("web page field")
            << Accessibility::TextFieldRole << true << true << "text" << AppPid << false;
        QTest::newRow("password field")
            << Accessibility::SecureTextFieldRole << true << false << "text" << AppPid << false;
        QTest::newRow("not focused") << Accessibility::TextFieldRole << false << false << "text" << AppPid
                                     << false;
        QTest::newRow("another application")
            << Accessibility::TextFieldRole << true << false << "text" << qint64(7) << false;
        QTest::newRow("shift and arrows")
            << Accessibility::TextFieldRole << true << false << "text" << AppPid << true;
    }

    void selectionsThatDoNotOpen()
    {
        QFETCH(QString, role);
        QFETCH(bool, focused);
        QFETCH(bool, inWebPage);
        QFETCH(QString, cursor);
        QFETCH(qint64, pid);
        QFETCH(bool, keyAfterRelease);
        // A web area as parent stands for a field inside a web page.
        const AccessibleElementRef page
            = inWebPage ? FakeAccessibleElement::make(Accessibility::WebAreaRole) : nullptr;
        const Element element = field(role, "one two", { { 4, 3 } }, focused, page);
        m_fakes->workspace->setCursorName(cursor);
        press();
        release();
        if (keyAfterRelease)
            m_fakes->monitor->pressKey({ MacKeys::LeftArrow, MacKeys::Shift, {}, 0, false });
        select(element, pid);
        QVERIFY(!opened(AfterRelease));
    }

    // A press and release over a field whose selection list is empty gives an empty selected text,
    // and nothing opens.
    void emptySelectionDoesNotOpen()
    {
        press();
        select(field(Accessibility::TextFieldRole, "one two", {}));
        release();
        QVERIFY(!opened(AfterRelease));
    }

    void holdOpens_data()
    {
        QTest::addColumn<bool>("overFocusedField");
        QTest::addColumn<QStringList>("titles");
        // Holding over a focused, editable field offers the whole Copy, Cut and Paste group plus
        // Note; with no element under the pointer only Paste remains, from the clipboard text.
        QTest::newRow("over a focused field") << true << QStringList { "Copy", "Cut", "Paste", "Note" };
        QTest::newRow("without element") << false << QStringList { "Paste" };
    }

    void holdOpens()
    {
        QFETCH(bool, overFocusedField);
        QFETCH(QStringList, titles);
        // A settable value makes the field editable, which is what adds Cut.
        m_field->setSettable(Accessibility::ValueAttribute, true);
        if (overFocusedField)
            m_fakes->accessibility->setElementAt(AppPid, m_field);
        press();
        QVERIFY(opened(AfterHold));
        QCOMPARE(IOSMenuItem::titles(*m_requested), titles);
    }

    void holdEndsEarly_data()
    {
        QTest::addColumn<bool>("byDrag");
        QTest::newRow("release before half a second") << false;
        QTest::newRow("drag before half a second") << true;
    }

    void holdEndsEarly()
    {
        QFETCH(bool, byDrag);
        press();
        QTest::qWait(300);
        byDrag ? drag() : release();
        // Waits out the rest of AfterHold so that a hold which had kept running would have opened
        // by now.
        QVERIFY(!opened(AfterHold - 300));
    }

    void holdNeedsTheTextCursor()
    {
        // The hold opens only while the pointer shows the text cursor; an arrow cursor blocks it.
        m_fakes->workspace->setCursorName("left_ptr");
        press();
        QVERIFY(!opened(AfterHold));
    }

    // The release of the first press went to one of our windows: the second press starts the wait anew.
    void newPressRestartsTheHold()
    {
        // Second press at 300 ms: at 600 ms only 300 ms have passed since it, so nothing opens; at
        // 900 ms the restarted hold has passed, so it opens.
        press();
        QTest::qWait(300);
        press();
        QVERIFY(!opened(300));
        QVERIFY(opened(300));
    }

    // After a drag in the application, a press on our own row, with another program under the
    // pointer, must not take over the selection; a lone press on our own window must not start a
    // hold either.
    void pressOnTheRowNeitherRetargetsNorHolds()
    {
        press();
        drag();
        m_fakes->workspace->setApplicationUnderPointer({ "Tallowfen", "tallowfen", 9, true });
        press(true);
        select(m_field);
        release();
        QVERIFY(opened(AfterRelease)); // the selection still belongs to the application pressed before
        // Cleared so that the following opened() sees only what the second press caused.
        m_requested.reset();
        press(true);
        QVERIFY(!opened(AfterHold));
    }

    // A program without accessible text: its PRIMARY selection serves, when the program pressed holds it.
    void primarySelectionServes_data()
    {
        QTest::addColumn<bool>("doubleClick"); // else a drag
        QTest::addColumn<quint32>("owner");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("accessibleFocus");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<bool>("opens");
        QTest::newRow("drag") << false << AppClient << "two" << false << "text" << true;
        QTest::newRow("double click") << true << AppClient << "two" << false << "text" << true;
        QTest::newRow("held by another program")
            << false << quint32(0x800000) << "two" << false << "text" << false;
        QTest::newRow("nothing selected") << false << AppClient << "" << false << "text" << false;
        QTest::newRow("program with accessible text")
            << false << AppClient << "two" << true << "text" << false;
        // xterm without a cursor theme takes its pointer from the server's cursor font, which has no name.
        QTest::newRow("cursor without a name") << false << AppClient << "two" << false << "" << true;
        QTest::newRow("arrow cursor") << false << AppClient << "two" << false << "left_ptr" << false;
    }

    // The program has no accessible focus, so its PRIMARY selection supplies the text when its
    // owner matches the program under the pointer and the cursor is the text cursor or has no
    // name.
    void primarySelectionServes()
    {
        QFETCH(bool, doubleClick);
        QFETCH(quint32, owner);
        QFETCH(QString, selected);
        QFETCH(bool, accessibleFocus);
        QFETCH(QString, cursor);
        QFETCH(bool, opens);
        m_fakes->workspace->setCursorName(cursor);
        // The fifth field gives the program under the pointer the client that owns the PRIMARY
        // selection in the matching rows.
        m_fakes->workspace->setApplicationUnderPointer({ "Tk", "Tk", AppPid, false, AppClient });
        m_fakes->primary->setSelection(selected, owner);
        if (accessibleFocus)
            m_fakes->accessibility->setFocusedElement(AppPid, m_field);
        press();
        // A double click is press, release, press, release; the other rows press, drag and
        // release.
        if (doubleClick) {
            release();
            press();
        } else {
            drag();
        }
        release();
        QCOMPARE(opened(AfterRelease), opens);
        if (opens) {
            QCOMPARE(IOSMenuItem::titles(*m_requested),
                QStringList({ "Copy", "Paste", "Note" })); // no element to cut in
            QCOMPARE(requestedText(), selected);
        }
    }

    // A plain click neither opens nor reads the PRIMARY selection at all.
    void singleClickReadsNoPrimary()
    {
        m_fakes->primary->setSelection("two", AppClient);
        press();
        release();
        QVERIFY(!opened(AfterRelease));
        QCOMPARE(m_fakes->primary->readCount(), 0);
    }

    // Switched off, the watcher hears no drag and no double click: no program's PRIMARY selection is read.
    void switchedOffReadsNoPrimary()
    {
        m_fakes->workspace->setApplicationUnderPointer({ "Tk", "Tk", AppPid, false, AppClient });
        m_fakes->primary->setSelection("two", AppClient);
        // readCount is cumulative: it stays 0 through the switched-off round and must be above 0
        // after the switched-on round.
        for (const bool on : { false, true }) {
            switchPopup(on);
            press();
            drag();
            release();
            QTest::qWait(AfterRelease);
            press();
            release();
            press();
            release();
            QTest::qWait(AfterRelease);
            QCOMPARE(m_fakes->primary->readCount() > 0, on);
        }
    }

    // Switched off, neither a drag selection nor a hold opens, even over a focused field under the
    // pointer.
    void switchedOffNothingOpens()
    {
        switchPopup(false);
        m_fakes->accessibility->setElementAt(AppPid, m_field);
        press();
        drag();
        select(m_field);
        release();
        QVERIFY(!opened(AfterRelease));
        press();
        QVERIFY(!opened(AfterHold));
    }

    void itemsFollowTheActionsAndTheSelection_data()
    {
        // Action numbers map to titles in the order listed, as "script first" shows; Copy needs
        // text, Cut needs an editable element, and Paste needs clipboard text.
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("clipboardText");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("read-only text")
            << QList<int> { 0 } << "word" << false << true << QStringList { "Copy", "Paste" };
        QTest::newRow("editable text")
            << QList<int> { 0 } << "word" << true << false << QStringList { "Copy", "Cut" };
        QTest::newRow("script first")
            << QList<int> { 4, 0 } << "word" << false << false << QStringList { "Script", "Copy" };
        QTest::newRow("every action")
            << QList<int> { 1, 2, 3, 5, 6, 7, 9 } << "word" << false << false
            << QStringList { "Speak", "Shortcut", "Note", "Tweet", "Facebook", "Reminder" };
        QTest::newRow("hold without text")
            << QList<int> { 0, 1, 4 } << "" << false << true << QStringList { "Paste", "Script" };
    }

    void itemsFollowTheActionsAndTheSelection()
    {
        QFETCH(QList<int>, actions);
        QFETCH(QString, selected);
        QFETCH(bool, editable);
        QFETCH(bool, clipboardText);
        QFETCH(QStringList, titles);
        // An empty clipboard removes Paste from the items.
        if (!clipboardText)
            m_fakes->pasteboard->setForeignContents(PasteboardContents());
        m_engine->selectionPopupActions = actions;
        m_field->setSettable(Accessibility::ValueAttribute, editable);
        m_field->setText(selected, { { 0, int(selected.size()) } });
        // An empty selection is passed as no element, as a hold over nothing would be.
        observer().openMenu(selected.isEmpty() ? nullptr : m_field, QString());
        // Even with no wait, settle lets the asynchronous clipboard answer arrive before the
        // check.
        QVERIFY(opened(0));
        QCOMPARE(IOSMenuItem::titles(*m_requested), titles);
    }

    // What the shared items hand on is the selected text.
    void sharedItemsCarryTheSelection_data()
    {
        QTest::addColumn<QString>("title");
        // The column holds a pointer to the signal, so one test body covers all four items.
        QTest::addColumn<void (GlobalTextSelectionObserver::*)(const QString &)>("signal");
        QTest::newRow("Tweet") << "Tweet" << &GlobalTextSelectionObserver::tweetRequested;
        QTest::newRow("Facebook") << "Facebook" << &GlobalTextSelectionObserver::facebookShareRequested;
        QTest::newRow("Reminder") << "Reminder" << &GlobalTextSelectionObserver::reminderRequested;
        QTest::newRow("Script") << "Script" << &GlobalTextSelectionObserver::scriptRequested;
    }

    void sharedItemsCarryTheSelection()
    {
        using Signal = void (GlobalTextSelectionObserver::*)(const QString &);
        QFETCH(QString, title);
        QFETCH(Signal, signal);
        m_engine->selectionPopupActions = { 4, 5, 6, 7 };
        // Text given directly with no element; the non-ASCII sample checks that it is handed on
        // unchanged.
        observer().openMenu(nullptr, "Grüße ✓");
        QVERIFY(opened(0));
        QStringList handed;
        connect(&observer(), signal, this, [&handed](const QString &text) { handed << text; });
        runItem(title);
        QCOMPARE(handed, QStringList { "Grüße ✓" });
    }

    // A popup still on screen when the engine goes keeps items whose presses then do nothing.
    void itemsOutlivingTheWatcherDoNothing()
    {
        m_engine->selectionPopupActions = { 0, 1, 2, 3, 4, 5, 6, 7 };
        observer().openMenu(m_field, QString());
        QVERIFY(opened(0));
        // Destroys the engine while the recorded items, and the actions they hold, are still
        // alive.
        m_engine.reset();
        for (const IOSMenuItem &item : *m_requested)
            item.action();
        SelectionPopupFakes::settle();
        // No item may send keys or speak once the engine is gone.
        QVERIFY(m_fakes->app.keys->presses().isEmpty());
        QVERIFY(m_fakes->app.speaker->spoken().isEmpty());
    }

    void noItemsNoRequest()
    {
        // With no clipboard text and no selection, actions 0 and 1 give no items, and then no
        // request is made at all.
        m_fakes->pasteboard->setForeignContents(PasteboardContents());
        m_engine->selectionPopupActions = { 0, 1 };
        observer().openMenu(nullptr, QString());
        QVERIFY(!opened(0));
    }

    // Switched off while the clipboard was asked: the answer shows nothing.
    void switchedOffBeforeTheClipboardAnswers()
    {
        // openMenu waits for the clipboard; switching off before settle must discard the answer.
        observer().openMenu(m_field, QString());
        switchPopup(false);
        QVERIFY(!opened(0));
    }

    // The settings' preview shows what a selected sample text outside any field would offer.
    void previewItemsStandForASample()
    {
        QObject context;
        QStringList shown;
        // The preview's items reach the callback, with the context object passed alongside it.
        m_engine->engine.selectionPopupPreview(
            &context, [&shown](const QList<IOSMenuItem> &items) { shown = IOSMenuItem::titles(items); });
        SelectionPopupFakes::settle();
        QCOMPARE(shown, QStringList({ "Copy", "Paste", "Note" }));
    }

    // The preview's row may stay while the engine goes before the clipboard's answer.
    void previewAskedOfAnEngineThatWentGetsNothing()
    {
        QObject context;
        bool handed = false;
        m_engine->engine.selectionPopupPreview(
            &context, [&handed](const QList<IOSMenuItem> &) { handed = true; });
        // The engine goes before settle lets the clipboard answer, so the callback must never run.
        m_engine.reset();
        SelectionPopupFakes::settle();
        QVERIFY(!handed);
    }
};

TALLOWFEN_TEST_MAIN(GlobalTextSelectionObserverTest)
#include "tst_globaltextselectionobserver.moc"
