/*
 * Drives a notes tab page through its controller and its named widgets, then checks what the
 * shared storage registry, the note files on disk and the fake alerts hold afterwards. Each test
 * gets fresh fakes and a fresh page from init, and cleanup destroys them in the reverse order.
 * Tests build groups and notes in the shared registry first, then wake the tab so it shows them.
 * Edits go in as keyboard events on the editor. They are checked by reading the note back through
 * its storage after something that should write it: a note switch, the quit signal or a focus
 * loss.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/NoteDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"
#include "platform/fake/FakeAlerts.h"
#include "ui/storagetabs/NotesTabController.h"
#include "ui/storagetabs/NotesTabPage.h"

#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTextEdit>

using NotePtr = QSharedPointer<NoteDescription>;

class NotesTabControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Rebuilt for every test; the controller is reached through the page, never held on its own.
    std::unique_ptr<NotesTabPage> m_page;

    NotesTabController &tab() { return m_page->controller(); }
    // Finds a child widget by its object name, so these tests depend on the page keeping names
    // such as "noteText" and "itemTitle".
    template<typename T> T *control(const QString &name) { return Controls::named<T>(m_page.get(), name); }
    QTextEdit *editor() { return control<QTextEdit>("noteText"); }
    void click(const QString &button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // One registry shared by the process; the groups a test creates here are the ones the tab
    // finds when woken.
    static StorageRegistry &registry() { return StorageRegistry::sharedRegistry(); }

    // Writes the text as UTF-8 into a new note file in the group's folder, names the note and
    // inserts it. A later insert ends up first, which is why "b" is row 0 of workGroup.
    static NotePtr addNote(const StringStoragePtr &group, const QString &name, const QString &text)
    {
        const NotePtr note = StringsRegistry::createDescriptionWithStringData<NoteDescription>(
            text.toUtf8(), group->storagePath());
        note->setName(PlainOrStyledText(name));
        group->insertNoteDescription(note);
        return note;
    }

    // A failed read gives the marker "<unreadable>", so a data row can expect an unreadable note
    // as a plain string.
    static QString textOf(const NotePtr &note)
    {
        const std::optional<StyledText> text = note->string();
        return text ? text->string() : QStringLiteral("<unreadable>");
    }

    // A group "Work" holding "b" (newest) and "a".
    StringStoragePtr workGroup()
    {
        const StringStoragePtr group = registry().createStorageWithName("Work", StringStorage::NotesType);
        addNote(group, "a", "first text");
        // Inserted last, so it is row 0 and is what a woken tab shows first.
        addNote(group, "b", "second text");
        return group;
    }

    void typeInEditor(const QString &text)
    {
        // Ctrl+End puts the cursor at the end of the document, so typed text is appended: "second
        // text" plus ", edited" gives "second text, edited".
        QTest::keyClick(editor(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor(), text);
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // Every test starts from the same notes setting, whatever an earlier test left behind.
        IOSMenuSettingsHolder::commonHolder().setIsNotesActive(false);
        m_page = std::make_unique<NotesTabPage>();
    }

    void cleanup()
    {
        // The page goes first because it was built while these fakes were in place.
        m_page.reset();
        m_fakes.reset();
    }

    void wakingShowsTheFirstNoteOfTheFirstGroup()
    {
        const StringStoragePtr group = workGroup();
        // Waking selects the first group and its row 0, note "b". The editor, title field, list
        // and splitters then show that note and the notes names.
        tab().wake();
        QCOMPARE(tab().selectedStorage(), group);
        QCOMPARE(tab().currentDescription(), group->storageDescription().at(0));
        QCOMPARE(editor()->toPlainText(), QString("second text"));
        QCOMPARE(control<QLineEdit>("itemTitle")->text(), QString("b"));
        QCOMPARE(control<QListView>("itemsTable")->accessibleName(), QString("Notes"));
        QCOMPARE(tab().primary()->objectName(), QString("Notes SplitView"));
        QCOMPARE(tab().secondary()->objectName(), QString("Notes SubSplitView"));
    }

    void groupsGetUniqueNamesAndLeaveTheirFoldersWhenRemoved()
    {
        tab().wake();
        // Three adds name the groups with a counter from the second one on: "Group", "Group1",
        // "Group2". The newest one is left selected.
        for (int i = 0; i < 3; ++i)
            click("addStorageButton");
        QStringList names;
        for (const StringStoragePtr &group : registry().storagesWithType(StringStorage::NotesType))
            names << group->storageName();
        QCOMPARE(names, QStringList({ "Group", "Group1", "Group2" }));
        QCOMPARE(tab().selectedStorage()->storageName(), QString("Group2"));

        // Taken before removing, to show the group leaves the registry but its folder stays on
        // disk.
        const QString folder = tab().selectedStorage()->storagePath();
        click("removeStorageButton");
        QCOMPARE(registry().storagesWithType(StringStorage::NotesType).size(), 2);
        QVERIFY(QFileInfo(folder).isDir());
    }

    void theNewNoteHotKey_data()
    {
        // A single column holding the notes setting for each row.
        QTest::addColumn<bool>("notesOn");
        QTest::newRow("notes on: a new note") << true;
        QTest::newRow("notes off: only the tab") << false;
    }

    void theNewNoteHotKey()
    {
        QFETCH(bool, notesOn);
        const StringStoragePtr group = workGroup();
        IOSMenuSettingsHolder::commonHolder().setIsNotesActive(!notesOn);
        QSignalSpy shown(&tab(), &TwoListTabController::showRequested);
        // In both rows the tab asks once to be shown. Only the notes-on row adds a third note,
        // which lands at row 0 with empty, writable text.
        tab().addItem(); // what the hot key asks for
        QCOMPARE(shown.size(), 1);
        QCOMPARE(group->storageDescription().size(), notesOn ? 3 : 2);
        if (notesOn) {
            QCOMPARE(tab().currentDescription(), group->storageDescription().at(0));
            QCOMPARE(editor()->toPlainText(), QString());
            QVERIFY(!editor()->isReadOnly());
        }
    }

    // The group starts empty. The first add makes an unnamed note, and a second unnamed note
    // counts as a duplicate, so it is refused with the duplicate alert and the count stays 1.
    void aSecondUnnamedNoteIsRefusedWithTheDuplicateAlert()
    {
        const StringStoragePtr group = registry().createStorageWithName("Work", StringStorage::NotesType);
        tab().wake();
        click("addItemButton");
        // A snapshot of the folder after the first note, so the refused add can be shown to write
        // no file.
        const QStringList filesAfterFirst = QDir(group->storagePath()).entryList(QDir::Files);
        click("addItemButton");
        QCOMPARE(group->storageDescription().size(), 1);
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QCOMPARE(m_fakes->alerts->shown().at(0).title, StringStorage::DuplicateNoteTitle);
        QCOMPARE(m_fakes->alerts->shown().at(0).text, StringStorage::DuplicateNoteText);
        // The refused note leaves no files behind.
        QCOMPARE(QDir(group->storagePath()).entryList(QDir::Files), filesAfterFirst);
    }

    void theEditorWritesOnlyWhatItChangedAndCouldRead_data()
    {
        // Rows: an edit of a readable note is written; no edit writes nothing; a note whose file
        // was removed is never written and reads back as "<unreadable>".
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("fileLost");
        QTest::addColumn<QString>("expected");
        QTest::newRow("edited: written") << true << false << "second text, edited";
        QTest::newRow("unchanged: nothing written") << false << false << "second text";
        QTest::newRow("unreadable: never written") << true << true << "<unreadable>";
    }

    void theEditorWritesOnlyWhatItChangedAndCouldRead()
    {
        QFETCH(bool, edit);
        QFETCH(bool, fileLost);
        QFETCH(QString, expected);
        const StringStoragePtr group = workGroup();
        const NotePtr note = group->storageDescription().at(0).staticCast<NoteDescription>();
        // With its file removed the note can't be read, and the tab then shows it read-only.
        if (fileLost)
            QFile::remove(note->filePath());
        // Taken before waking, so the check below tells whether the note switch wrote the file.
        // The date moves only when edit is true and fileLost is false.
        const QDateTime modified = note->dateModified();
        tab().wake();
        QCOMPARE(editor()->isReadOnly(), fileLost);
        if (edit)
            typeInEditor(", edited");
        // Moving to row 1 leaves note "b", and that switch is when a pending edit is written.
        // Afterwards the editor shows "first text" of "a".
        tab().selectItemAtIndex(1);
        QCOMPARE(textOf(note), expected);
        QCOMPARE(note->dateModified() != modified, edit && !fileLost);
        QCOMPARE(editor()->toPlainText(), QString("first text"));
    }

    // Showing a note is no edit: an undo right after it emptied the note, and the empty text was stored.
    void undoTakesBackOnlyTheUsersEdits()
    {
        const StringStoragePtr group = workGroup();
        const NotePtr note = group->storageDescription().at(0).staticCast<NoteDescription>();
        // Styled content, so the test also covers that undo and the later write keep working with
        // rich text.
        note->setString(StyledSamples::bold("styled text"));
        tab().wake();
        // An undo before any typing must leave the shown text in place.
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->toPlainText(), QString("styled text"));
        typeInEditor("!");
        // Two undos for one typed "!": the first removes it, and the second must find nothing of
        // the user's left to undo.
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor()->toPlainText(), QString("styled text"));
        // Switching away writes the note if it changed. After the undos it reads back as plain
        // "styled text".
        tab().selectItemAtIndex(1);
        QCOMPARE(textOf(note), QString("styled text"));
    }

    void theEditedNoteIsSavedAtQuit()
    {
        const StringStoragePtr group = workGroup();
        tab().wake();
        typeInEditor("!");
        // Emits the application's aboutToQuit signal by name. The pending edit must be written in
        // response, with no note switch before it.
        QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit"));
        QCOMPARE(
            textOf(group->storageDescription().at(0).staticCast<NoteDescription>()), QString("second text!"));
    }

    // The user turns to another window: the note's name typed there pastes the text just written.
    void theEditedNoteIsSavedWhenTheEditorLosesTheFocus()
    {
        const StringStoragePtr group = workGroup();
        tab().wake();
        typeInEditor(" and more");
        // ActiveWindowFocusReason is the reason Qt gives when the window loses activation. The
        // focus-out alone must write the text.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(editor(), &focusOut);
        QCOMPARE(textOf(group->storageDescription().at(0).staticCast<NoteDescription>()),
            QString("second text and more"));
    }

    void aGroupMayNotTakeANameItsTypeHas_data()
    {
        // Rows: a free name is taken; a name another notes group has is refused with one alert; an
        // empty name is refused silently.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("alerts");
        QTest::newRow("free name") << "Home"
                                   << "Home" << 0;
        QTest::newRow("taken name") << "Work"
                                    << "Other" << 1;
        QTest::newRow("empty name") << ""
                                    << "Other" << 0;
    }

    void aGroupMayNotTakeANameItsTypeHas()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        QFETCH(int, alerts);
        registry().createStorageWithName("Work", StringStorage::NotesType);
        const StringStoragePtr other = registry().createStorageWithName("Other", StringStorage::NotesType);
        // A scripts type of the name is no obstacle.
        registry().createStorageWithName("Home", StringStorage::ScriptsType);
        tab().wake();
        // Down moves the selection from "Work" to "Other", so the retyped name applies to Other.
        QTest::keyClick(control<QListView>("storagesTable"), Qt::Key_Down);
        Controls::retype(control<QLineEdit>("storageTitle"), name);
        QCOMPARE(other->storageName(), kept);
        QCOMPARE(control<QLineEdit>("storageTitle")->text(), kept);
        QCOMPARE(m_fakes->alerts->shown().size(), alerts);
    }

    void removingANoteKeepsItsFilesAndWritesNothingBack()
    {
        const StringStoragePtr group = workGroup();
        const NotePtr removed = group->storageDescription().at(0).staticCast<NoteDescription>();
        tab().wake();
        typeInEditor(" not kept");
        // The typed " not kept" is dropped: removal writes nothing back, the file stays with its
        // old text, and the editor moves on to the remaining note "a".
        click("removeItemButton");
        QCOMPARE(group->storageDescription().size(), 1);
        QVERIFY(QFile::exists(removed->filePath()));
        QCOMPARE(textOf(removed), QString("second text"));
        QCOMPARE(editor()->toPlainText(), QString("first text"));
    }

    void aNoteMayNotTakeANameItsGroupHas_data()
    {
        // Rows: a free name is taken, and the other note's name "a" is refused so that "b" is
        // kept.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kept");
        QTest::newRow("free name") << "renamed"
                                   << "renamed";
        QTest::newRow("the other note's name") << "a"
                                               << "b";
    }

    // The chosen note is "b"; its group also holds "a".
    void aNoteMayNotTakeANameItsGroupHas()
    {
        QFETCH(QString, name);
        QFETCH(QString, kept);
        const StringStoragePtr group = workGroup();
        tab().wake();
        Controls::retype(control<QLineEdit>("itemTitle"), name);
        const NotePtr note = group->storageDescription().at(0).staticCast<NoteDescription>();
        QCOMPARE(note->name()->string(), kept);
        // The list row and the title field must both show the kept name, so a refused rename is
        // undone in the view as well.
        QCOMPARE(control<QListView>("itemsTable")->currentIndex().data().toString(), kept);
        QCOMPARE(control<QLineEdit>("itemTitle")->text(), kept);
        // A kept name that differs from the typed one means the rename was refused, and that must
        // raise exactly one duplicate alert.
        const bool refused = kept != name;
        QCOMPARE(m_fakes->alerts->shown().size(), refused ? 1 : 0);
        if (refused)
            QCOMPARE(m_fakes->alerts->shown().at(0).text, StringStorage::DuplicateNoteText);
    }

    void copyToShortcutsHandsOverTheNotesText()
    {
        workGroup();
        tab().wake();
        typeInEditor(" now");
        QSignalSpy created(&tab(), &NotesTabController::shortcutCreated);
        auto *copy = control<QAction>("copyToShortcutsAction");
        // The copy action must be the first entry of the export button's menu.
        QCOMPARE(control<QPushButton>("exportNotes")->menu()->actions().at(0), copy);
        QCOMPARE(copy->text(), NotesTabController::CopyToShortcutsTitle);
        // Triggered without a note switch, so the handed-over text must include the unsaved "
        // now", not only what is stored.
        copy->trigger();
        QCOMPARE(created.size(), 1);
        // The signal's first argument carries the new shortcut as a std::shared_ptr inside a
        // QVariant.
        const auto shortcut = created.at(0).at(0).value<std::shared_ptr<ShortcutTreeNode>>();
        QCOMPARE(shortcut->expansion()->convertToString(), QString("second text now"));
    }
};

TALLOWFEN_TEST_MAIN(NotesTabControllerTest)
#include "tst_notestabcontroller.moc"
