/*
 * Tests each action of the selection popup end to end with the whole program built. A fake text
 * field whose whole value is selected opens the popup through the engine's observer; press() then
 * clicks the button with the given title, and the test checks the result on the fake keys,
 * speaker, pasteboard, workspace or reminders, on the storages, or on the main window's tabs. The
 * fakes are made and configured before the ZimroAppDelegate in init, and cleanup destroys the
 * delegate first. Most tests also check that the pasteboard saw no writes. The index list passed
 * to press sets which actions the popup offers.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "SelectionPopupFakes.h"
#include "TestMain.h"
#include "engine/CustomEvent.h"
#include "engine/Engine.h"
#include "engine/GlobalTextSelectionObserver.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/NoteDescription.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringStorage.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeReminderStore.h"
#include "platform/fake/FakeSpeaker.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/popup/IOSTextMenuViewController.h"
#include "ui/popup/SelectionPopup.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/ZimroAppDelegate.h"
#include "ui/storagetabs/ClipSharing.h"
#include "ui/storagetabs/ListController.h"
#include "ui/widgets/IOSMenuButton.h"

#include <QListView>
#include <QTabWidget>
#include <QUrlQuery>

using Chord = KeySender::Chord;
using Press = FakeKeySender::Press;
// Lets Chord serve as a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(Chord)

namespace {

// The text holds characters outside Latin-1, so each action is checked with text that a narrow
// encoding would change.
const QString Selected = QStringLiteral("Grüße ✓");

FakeAccessibleElement::Ref selectedField(const QString &value)
{
    auto field = FakeAccessibleElement::make(Accessibility::TextFieldRole);
    // The selection covers the whole value, from 0 to its length in UTF-16 units: (0, 7) for
    // Selected.
    field->setText(value, { { 0, int(value.size()) } });
    field->setSettable(Accessibility::ValueAttribute, true);
    return field;
}

QString plainTextOf(const PasteboardContents &contents)
{
    // Only the UTF-8 plain-text type is decoded; the other types in the contents are ignored.
    return QString::fromUtf8(contents.data(PasteboardContents::PlainTextUtf8Type));
}

QStringList noteTexts(const StringStoragePtr &group)
{
    QStringList texts;
    for (const StorageItemPtr &item : group->storageDescription()) {
        // Every item is cast to a note; a note whose text cannot be read shows as a marker string,
        // so a comparison shows it instead of matching empty text.
        const std::optional<StyledText> text = item.staticCast<NoteDescription>()->string();
        texts << (text ? text->string() : QStringLiteral("<unreadable>"));
    }
    return texts;
}

QStringList scriptTexts(const StringStoragePtr &type)
{
    QStringList texts;
    for (const StorageItemPtr &item : type->storageDescription())
        texts << item.staticCast<ScriptDescription>()->script().value_or(QStringLiteral("<unreadable>"));
    return texts;
}

} // namespace

// The buttons of the selection popup, pressed in a popup the program opened over a selection in
// another application, with the whole program wired as it runs.
class PopupActionsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SelectionPopupFakes> m_fakes;
    std::unique_ptr<ZimroAppDelegate> m_delegate;
    // These pointers are taken from the fakes in init and are never deleted here.
    FakeKeySender *m_keys = nullptr;
    FakeSpeaker *m_speaker = nullptr;
    FakeAlerts *m_alerts = nullptr;

    // The registry is shared by the whole program, so the test's storages are the ones the actions
    // see.
    static StorageRegistry &registry() { return StorageRegistry::sharedRegistry(); }
    MKMainController &window() const { return *m_delegate->myMainController(); }
    // The index is compared with MKMainController's tab constants.
    int currentTab() const { return window().mainTabs()->currentIndex(); }

    // Opens the popup over the selected text (none: a hold over no text) with the actions, and presses the
    // button of the title.
    void press(const QString &title, const QList<int> &actions, const QString &text = Selected)
    {
        // The actions offered are set on the shared holder before the menu opens, since the row is
        // built from them.
        IOSMenuSettingsHolder::commonHolder().setActionsAvailable(actions);
        // An empty text opens the popup over no element at all (a null reference), not over an
        // empty field.
        m_delegate->engine().commonObserver().openMenu(
            text.isEmpty() ? AccessibleElementRef() : selectedField(text), QString());
        SelectionPopupFakes::settle();
        IOSTextMenuViewController *menu = m_delegate->selectionPopup().shownMenu();
        // QVERIFY and QFAIL here return from press only: the failure is recorded, but the calling
        // test goes on to its next check.
        QVERIFY(menu);
        for (IOSMenuButton *button : menu->view()->findChildren<IOSMenuButton *>()) {
            // Buttons are found by their accessible name, which is the item's title.
            if (button->accessibleName() == title) {
                QTest::mouseClick(button, Qt::LeftButton);
                SelectionPopupFakes::settle();
                return;
            }
        }
        QFAIL(qPrintable("No button " + title));
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<SelectionPopupFakes>();
        m_keys = m_fakes->app.keys;
        m_speaker = m_fakes->app.speaker;
        m_alerts = m_fakes->app.alerts;
        // The fake key sender types whatever plain text the fake pasteboard holds when a paste
        // chord is pressed, so a field's contents show which clipboard each paste saw.
        m_keys->setPastedText([this] { return plainTextOf(m_fakes->pasteboard->contents()); });
        // This is the user's own clipboard before any action; the chord tests check that it is
        // back after the expansion has been pasted.
        m_fakes->pasteboard->setForeignContents(PasteboardContents::plainText("the user's copy"));
        // The delegate is made only after the fakes are configured.
        m_delegate = std::make_unique<ZimroAppDelegate>();
    }

    void cleanup()
    {
        m_delegate.reset();
        m_fakes.reset();
    }

    // The chord goes to the application with the selection once, after a paste that was under way has
    // put the user's clipboard back: a paste then pastes the user's copy, not the expansion.
    void chordsFollowAPendingPasteAndItsRestore_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<Chord>("chord");
        QTest::addColumn<QString>("field");
        QTest::newRow("Copy") << "Copy" << Chord::Copy << "expansion";
        QTest::newRow("Cut") << "Cut" << Chord::Cut << "expansion";
        // Paste types the expansion and then the user's copy, because its chord runs after the
        // clipboard has been put back.
        QTest::newRow("Paste") << "Paste" << Chord::Paste << "expansionthe user's copy";
    }
    void chordsFollowAPendingPasteAndItsRestore()
    {
        QFETCH(QString, title);
        QFETCH(Chord, chord);
        QFETCH(QString, field);
        // An expansion is queued for pasting, so its paste chord is pressed first.
        m_delegate->engine().pasteQueue().toPrint(PlainOrStyledText(QString("expansion")));
        QTRY_COMPARE(m_keys->presses(), QList<Press> { Press::of(Chord::Paste) });

        press(title, { 0 });
        // The expansion's text is still on the clipboard, waiting to be fetched: the chord waits too.
        QCOMPARE(m_keys->presses().size(), 1);
        // When the target fetches the plain text, the paste finishes and the clipboard is put
        // back, which lets the waiting chord go.
        QVERIFY(m_fakes->pasteboard->simulateFetch(PasteboardContents::PlainTextUtf8Type));
        QTRY_COMPARE(m_keys->presses(), (QList<Press> { Press::of(Chord::Paste), Press::of(chord) }));
        QCOMPARE(m_keys->field(), field + "|");
        QCOMPARE(plainTextOf(m_fakes->pasteboard->contents()), QString("the user's copy"));
        // After a 50 ms wait there is still no second press: the chord was sent exactly once.
        QTest::qWait(50);
        QCOMPARE(m_keys->presses().size(), 2);
    }

    void aChordWithNothingQueuedGoesAtOnce()
    {
        press("Copy", { 0 });
        // With nothing queued the chord is pressed at once and the clipboard is never written.
        QCOMPARE(m_keys->presses(), QList<Press> { Press::of(Chord::Copy) });
        QVERIFY(m_fakes->pasteboard->writes().isEmpty());
    }

    void speakSpeaksTheSelection()
    {
        // Action 1 offers Speak, which hands the selected text to the speaker.
        press("Speak", { 1 });
        QCOMPARE(m_speaker->spoken(), QStringList { Selected });
        QVERIFY(m_fakes->pasteboard->writes().isEmpty());
    }

    void shortcutIsNamedShortCutWithThePlainText()
    {
        // Action 2 makes a shortcut with a plain (unstyled) expansion and brings the Shortcuts tab
        // forward in a visible window.
        press("Shortcut", { 2 });
        QCOMPARE(currentTab(), int(MKMainController::ShortcutsTab));
        QVERIFY(window().isVisible());
        ShortcutNode::Ptr made;
        // Every group's children are searched; if several are named ShortCut, the last one found
        // is kept.
        for (const ShortcutNode::Ptr &group : MDict::mainContent()) {
            for (const ShortcutNode::Ptr &shortcut : group->childNodes()) {
                if (shortcut->representedObject()->name() == "ShortCut")
                    made = shortcut;
            }
        }
        QVERIFY(made);
        const std::optional<PlainOrStyledText> &expansion = made->representedObject()->expansion();
        QVERIFY(expansion && !expansion->isStyled());
        QCOMPARE(expansion->string(), Selected);
        QVERIFY(m_fakes->pasteboard->writes().isEmpty());
    }

    void aNoteGoesIntoTheGroupChosenInTheNotesTab()
    {
        const StringStoragePtr work = registry().createStorageWithName("Work", StringStorage::NotesType);
        const StringStoragePtr other = registry().createStorageWithName("Other", StringStorage::NotesType);
        window().showWindow();
        window().mainTabs()->setCurrentIndex(MKMainController::NotesTab);
        // Pressing Down in the Notes tab's list selects the second group, Other; switching back to
        // Shortcuts then shows that the choice is remembered even when the Notes tab is not in
        // front.
        QTest::keyClick(Controls::named<QListView>(&window(), "storagesTable"), Qt::Key_Down);
        window().mainTabs()->setCurrentIndex(MKMainController::ShortcutsTab);

        press("Note", { 3 });
        QCOMPARE(noteTexts(other), QStringList { Selected });
        QCOMPARE(noteTexts(work), QStringList());
        QCOMPARE(currentTab(), int(MKMainController::NotesTab));
        QVERIFY(m_fakes->pasteboard->writes().isEmpty());
    }

    void aNoteGoesIntoTheFirstGroupWhenTheNotesTabWasNeverShown()
    {
        const StringStoragePtr work = registry().createStorageWithName("Work", StringStorage::NotesType);
        registry().createStorageWithName("Other", StringStorage::NotesType);
        // With the Notes tab never shown, the note goes into Work, the first group created.
        press("Note", { 3 });
        QCOMPARE(noteTexts(work), QStringList { Selected });
        QCOMPARE(currentTab(), int(MKMainController::NotesTab));
    }

    void aNoteOfANameTheGroupHoldsGivesTheStoragesAlert()
    {
        const StringStoragePtr work = registry().createStorageWithName("Work", StringStorage::NotesType);
        press("Note", { 3 });
        // Pressing a second time with the same selection adds no second note; it shows exactly one
        // alert, with the storage's duplicate-note title.
        press("Note", { 3 });
        QCOMPARE(noteTexts(work), QStringList { Selected });
        QCOMPARE(m_alerts->shown().size(), 1);
        QCOMPARE(m_alerts->shown().first().title, StringStorage::DuplicateNoteTitle);
    }

    void aScriptHoldsTheTextAndWithoutTextIsEmpty_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << Selected;
        QTest::newRow("no text") << QString();
    }
    void aScriptHoldsTheTextAndWithoutTextIsEmpty()
    {
        QFETCH(QString, text);
        const StringStoragePtr shell = registry().createStorageWithName("Shell", StringStorage::ScriptsType);
        // Action 4 adds a script to Shell; with an empty text the popup opens over no element.
        press("Script", { 4 }, text);
        // For the empty row one script with empty text is expected, so a script that could not be
        // read would show as the marker instead.
        QCOMPARE(scriptTexts(shell), QStringList { text });
        QCOMPARE(currentTab(), int(MKMainController::ScriptsTab));
        QVERIFY(m_fakes->pasteboard->writes().isEmpty());
    }

    void aReminderIsSavedInTheChosenList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");
        // Worked cases: surrounding spaces are trimmed from a one-line title and the notes stay
        // empty; several lines make the first line the title and the whole text the notes; an
        // empty first line gives the title Reminder and keeps the whole text as notes.
        QTest::newRow("one line") << "  Call Ann  "
                                  << "Call Ann"
                                  << "";
        QTest::newRow("more lines") << "Buy milk\nand eggs"
                                    << "Buy milk"
                                    << "Buy milk\nand eggs";
        QTest::newRow("an empty first line") << "\n  later"
                                             << "Reminder"
                                             << "\n  later";
        QTest::newRow("other characters") << Selected << Selected << "";
    }
    void aReminderIsSavedInTheChosenList()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, notes);
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(false); // false: reminders are on
        // addList returns the new list's id, which the saved reminder must carry.
        const QString errands = m_fakes->app.reminders->addList("Errands");
        // Finishing the launch makes the program fetch the reminder lists; waiting for a fetch
        // lets it learn about Errands before the button is pressed.
        QVERIFY(m_delegate->applicationDidFinishLaunching());
        QTRY_VERIFY(m_fakes->app.reminders->fetches() > 0);
        SelectionPopupFakes::settle();

        press("Reminder", { 7 }, text);
        QCOMPARE(m_fakes->app.reminders->reminders().size(), 1);
        const Reminder &saved = m_fakes->app.reminders->reminders().first();
        // Errands is the only list, and the reminder must be saved in it.
        QCOMPARE(saved.listId, errands);
        QCOMPARE(saved.title, title);
        QCOMPARE(saved.notes, notes);
        QCOMPARE(currentTab(), int(MKMainController::RemindersTab));
        QVERIFY(m_fakes->pasteboard->writes().isEmpty());
    }

    void aReminderGetsAListWhenThereIsNone()
    {
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(false);
        // With no list at all, the action creates one titled ListController::NewListTitle and
        // saves the reminder in it.
        press("Reminder", { 7 });
        QCOMPARE(m_fakes->app.reminders->snapshot().lists.size(), 1);
        QCOMPARE(m_fakes->app.reminders->snapshot().lists.first().title, ListController::NewListTitle);
        QCOMPARE(m_fakes->app.reminders->reminders().size(), 1);
    }

    void switchedOffRemindersSaveNothing()
    {
        // true switches reminders off: nothing is saved, yet the Reminders tab is still brought
        // forward.
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(true);
        press("Reminder", { 7 });
        QVERIFY(m_fakes->app.reminders->reminders().isEmpty());
        QCOMPARE(currentTab(), int(MKMainController::RemindersTab));
    }

    void aTweetOpensTheSharePageWithTheFirst140Characters()
    {
        // 141 characters, 140 'a' and then 'b'; the decoded text parameter of the one page opened
        // must hold only the 140 'a's.
        const QString text = QString(140, QLatin1Char('a')) + QLatin1Char('b');
        press("Tweet", { 5 }, text);
        QCOMPARE(m_fakes->workspace->openedUrls().size(), 1);
        const QUrl opened = m_fakes->workspace->openedUrls().first();
        QCOMPARE(
            QUrlQuery(opened).queryItemValue("text", QUrl::FullyDecoded), QString(140, QLatin1Char('a')));
    }

    // The share page takes no text: it goes on the clipboard to be pasted there, as from the Clips tab.
    void facebookPutsTheTextOnTheClipboard()
    {
        // Action 6 opens exactly one page and leaves the selection as the clipboard's plain text.
        press("Facebook", { 6 });
        QCOMPARE(m_fakes->workspace->openedUrls().size(), 1);
        QCOMPARE(plainTextOf(m_fakes->pasteboard->contents()), Selected);
    }
};

// Expands to the same main as the other popup tests, failing on warnings that were not announced.
TALLOWFEN_TEST_MAIN(PopupActionsTest)
#include "tst_popupactions.moc"
