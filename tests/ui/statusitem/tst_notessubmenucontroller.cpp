/*
 * Tests for the Notes submenu filled by NotesSubmenuController. The menu holds Manager..., a
 * separator, and one submenu per notes group listing that group's named notes, or nothing at all
 * while notes are switched off. Groups are built as NotesType storages through the shared
 * StorageRegistry before filling. shape() turns the menu into comparable strings. A picked note
 * emits pasteRequested with its text, but only while its group still holds that note.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/NoteDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"
#include "ui/statusitem/NotesSubmenuController.h"

#include <QMenu>
#include <QSignalSpy>

class NotesSubmenuControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<QMenu> m_menu;

    std::unique_ptr<NotesSubmenuController> m_controller;

    NotesSubmenuController &controller() const { return *m_controller; }

    static StringStoragePtr group(const QString &name, const QStringList &noteNames)
    {
        // Each note's data is "text of " plus its name, so a paste shows which note was picked.
        const StringStoragePtr storage
            = StorageRegistry::sharedRegistry().createStorageWithName(name, StringStorage::NotesType);
        for (const QString &noteName : noteNames) {
            const auto note = StringsRegistry::createDescriptionWithStringData<NoteDescription>(
                ("text of " + noteName).toUtf8(), storage->storagePath());
            note->setName(PlainOrStyledText(noteName));
            storage->insertNoteDescription(note);
        }
        return storage;
    }

    QStringList shape() const
    {
        QStringList entries;
        for (QAction *item : m_menu->actions()) {
            QString entry = item->isSeparator() ? QStringLiteral("-") : item->text();
            // A submenu's entry is followed by ": " and its note titles, so an empty group reads
            // "Home: ".
            if (QMenu *submenu = item->menu()) {
                QStringList notes;
                for (QAction *note : submenu->actions())
                    notes << note->text();
                entry += ": " + notes.join(", ");
            }
            entries << entry;
        }
        return entries;
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_menu = std::make_unique<QMenu>();
        m_controller = std::make_unique<NotesSubmenuController>();
        // false is the on state. The data-driven test passes !notesOn for the same reason.
        IOSMenuSettingsHolder::commonHolder().setIsNotesActive(false);
    }

    void cleanup()
    {
        m_menu.reset();
        m_controller.reset();
        m_fakes.reset();
    }

    void theSubmenuListsEachGroupsNamedNotes_data()
    {
        QTest::addColumn<bool>("withGroups");
        QTest::addColumn<bool>("notesOn");
        QTest::addColumn<QStringList>("expected");
        // Work lists b before a, the newest first. Home keeps its submenu even though its only
        // note is unnamed and left out.
        QTest::newRow("groups") << true << true << QStringList({ "Manager...", "-", "Work: b, a", "Home: " });
        QTest::newRow("no groups") << false << true << QStringList({ "Manager...", "-" });
        // With notes off the menu has no items at all, not even Manager....
        QTest::newRow("notes off") << true << false << QStringList();
    }

    void theSubmenuListsEachGroupsNamedNotes()
    {
        QFETCH(bool, withGroups);
        QFETCH(bool, notesOn);
        QFETCH(QStringList, expected);
        if (withGroups) {
            group("Work", { "a", "b" });
            group("Home", { "" }); // an unnamed note is left out
        }
        IOSMenuSettingsHolder::commonHolder().setIsNotesActive(!notesOn);
        controller().fillNotesMenu(m_menu.get());
        QCOMPARE(shape(), expected);
    }

    void aPickedNotePastesWhileItsGroupHoldsIt()
    {
        const StringStoragePtr work = group("Work", { "a", "b" });
        controller().fillNotesMenu(m_menu.get());
        // Index 2 is the Work submenu, after Manager... and the separator. Its items are b then a,
        // so index 1 is note "a".
        QMenu *notes = m_menu->actions().at(2)->menu();
        QSignalSpy pasted(&controller(), &NotesSubmenuController::pasteRequested);
        notes->actions().at(1)->trigger();
        QCOMPARE(pasted.size(), 1);
        const auto text = pasted.at(0).at(0).value<PlainOrStyledText>();
        // A note is pasted as styled text, unlike a plain clip.
        QVERIFY(text.isStyled());
        QCOMPARE(text.string(), QString("text of a"));

        work->removeStringDescription(work->storageDescription().at(0));
        notes->actions().at(0)->trigger();
        // Once the note is gone from the group, triggering its stale item emits nothing, and the
        // count stays at 1.
        QCOMPARE(pasted.size(), 1);
    }

    // A clip copied to the notes is held by the group as one of its notes. The menu is built afresh at
    // each opening, without the group submenus of the last one.
    void aClipCopiedIntoAGroupIsOneOfItsNotes()
    {
        const StringStoragePtr work = group("Work", { "a" });
        const auto clip = StringsRegistry::createDescriptionWithStringData<StringDescription>(
            "clip text", work->storagePath());
        clip->setName(PlainOrStyledText(QString("clip & text")));
        // The clip is inserted as a note, so the group lists it alongside its own notes.
        work->insertNoteDescription(clip);
        controller().fillNotesMenu(m_menu.get());
        // Filling twice checks that the second fill replaces the first one's items and submenus
        // instead of adding to them.
        controller().fillNotesMenu(m_menu.get());
        // The clip is listed first as the newest entry, and its ampersand is doubled so Qt shows
        // it literally.
        QCOMPARE(shape(), QStringList({ "Manager...", "-", "Work: clip && text, a" }));
        QCOMPARE(m_menu->findChildren<QMenu *>().size(), 1);
        QSignalSpy pasted(&controller(), &NotesSubmenuController::pasteRequested);
        m_menu->actions().at(2)->menu()->actions().at(0)->trigger();
        QCOMPARE(pasted.size(), 1);
        QCOMPARE(pasted.at(0).at(0).value<PlainOrStyledText>().string(), QString("clip text"));
    }

    void managerAsksForTheNotesTab()
    {
        controller().fillNotesMenu(m_menu.get());
        QSignalSpy tab(&controller(), &NotesSubmenuController::notesTabRequested);
        m_menu->actions().at(0)->trigger();
        QCOMPARE(tab.size(), 1);
    }
};

TALLOWFEN_TEST_MAIN(NotesSubmenuControllerTest)
#include "tst_notessubmenucontroller.moc"
