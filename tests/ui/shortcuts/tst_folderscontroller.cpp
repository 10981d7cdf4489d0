/*
 * Tests the groups-and-shortcuts side of the shortcuts page: selection, adding and removing groups
 * and shortcuts, fields that write into the selected node, refusal of a duplicate abbreviation,
 * dropped files and dragged rows, and how a search predicate affects all of these. Every test
 * stores its tree in the shared MDict singleton through setMyShortcuts before building a
 * ShortcutsTabPage, so the page starts from that tree. Checks go back to MDict::mainContent() to
 * see the real tree, and to the page's proxy and views to see what is listed. A fresh AppFakes is
 * made per test; its fake alerts keep a shown() list that tests count to see whether an error was
 * raised.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/toDictFile.h"
#include "platform/fake/FakeAlerts.h"
#include "ui/shortcuts/FoldersController.h"
#include "ui/shortcuts/ShortcutFilterModel.h"
#include "ui/shortcuts/ShortcutsTabPage.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>
#include <QUrl>

// Lets a std::function taking the controller be stored in a QTest data column and fetched with
// QFETCH.
Q_DECLARE_METATYPE(std::function<void(FoldersController &)>)

namespace {

// Builds a group open to all apps, with one shortcut per abbreviation whose expansion is the
// abbreviation followed by " text", so "a1" expands to "a1 text".
ShortcutNode::Ptr group(const QString &name, const QStringList &abbreviations = {})
{
    auto node = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(name, ShortcutTreeNode::AllApps, {}));
    for (const QString &abbreviation : abbreviations)
        node->appendChild(ShortcutNode::create(
            ShortcutTreeNode::nodeDataShortcut(abbreviation, QString(abbreviation + " text"))));
    return node;
}

// A null node gives an empty string, so a missing selection can still be compared by name.
QString nameOf(const ShortcutNode::Ptr &node)
{
    return node ? node->representedObject()->name() : QString();
}

QStringList namesOf(const ShortcutNodeList &nodes)
{
    QStringList names;
    for (const ShortcutNode::Ptr &node : nodes)
        names << nameOf(node);
    return names;
}

// Returns a reference to the live list, so each call made after a change sees the tree as it is
// then.
const ShortcutNodeList &roots()
{
    return MDict::mainContent();
}

} // namespace

class FoldersControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Holds the files the drop tests write; QTemporaryDir removes it along with the test object.
    QTemporaryDir m_files;

    // A page over three groups: A (a1, a2), B (b1) and C (c1, c2, c3).
    static std::unique_ptr<ShortcutsTabPage> pageWithThreeGroups()
    {
        MDict::instance().setMyShortcuts(ShortcutNodeList {
            group("A", { "a1", "a2" }), group("B", { "b1" }), group("C", { "c1", "c2", "c3" }) });
        return std::make_unique<ShortcutsTabPage>();
    }

    // Stores each group as a dictionary in one property-list array, the same layout a dropped
    // shortcut file is read from; callers wrap the result in QVERIFY.
    bool writeShortcutFile(const QString &fileName, const ShortcutNodeList &groups)
    {
        QVariantList array;
        for (const ShortcutNode::Ptr &node : groups)
            array << QVariant::fromValue(toDict::dictFromShortcutNode(*node));
        return PropertyList::writeFile(m_files.filePath(fileName), array).ok();
    }

    // The caller owns the returned object; the tests hold it in a std::unique_ptr.
    static QMimeData *fileDrag(const QString &path)
    {
        auto *data = new QMimeData;
        data->setUrls({ QUrl::fromLocalFile(path) });
        return data;
    }

    // The filter lives in MDict rather than on the page, so every page and proxy sees the same
    // search.
    static void search(const QString &text)
    {
        MDict::setPredicate(SearchPredicate::contains(text, SearchPredicate::Fields::Name));
    }

private slots:
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    // Group A's shortcuts are counted under the shortcut table's root index, which is the selected
    // group inside the proxy.
    void wakingSelectsTheFirstGroupAndListsItsShortcuts()
    {
        const auto page = pageWithThreeGroups();
        QCOMPARE(page->folders().selectedGroup(), roots().first());
        QCOMPARE(page->shortcutsTable()->model()->rowCount(page->shortcutsTable()->rootIndex()), 2);
        QCOMPARE(page->panels()->currentWidget(), page->groupView());
        QCOMPARE(page->groupTxt()->text(), QString("A"));
    }

    // Nothing but the last line is compared; each step adds, removes, filters or moves rows, and
    // the model tester fails the test on any inconsistent signal or index on the way.
    void theListsFollowTheTreeUnderTheModelTester()
    {
        const auto page = pageWithThreeGroups();
        QAbstractItemModelTester tester(
            &page->proxy(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        page->folders().selectGroup(roots().at(2));
        page->folders().addFolder();
        page->folders().addShortcut();
        search("c");
        // Index 3 is C, pushed down by the folder added at row 2 before it; the "c" search keeps C
        // listed.
        page->folders().selectShortcut(roots().at(3)->childNodes().at(1));
        page->removeShortcutButton()->click();
        search("");
        MDict::instance().moveNode(roots().at(0), nullptr, 3);
        page->removeGroupButton()->click();
        MDict::instance().setMyShortcuts(ShortcutNodeList { group("Z", { "z" }) });
        // After the whole tree is replaced, the selection moves to the new first group rather than
        // to a node that is gone.
        QCOMPARE(page->folders().selectedGroup(), roots().first());
    }

    // The empty tree gets a group named NewGroupName holding one unnamed shortcut; that shortcut
    // is selected, the shortcut panel is shown and one insertion is signalled.
    void theNewShortcutHotKeyOnAnEmptyTreeMakesNewGroupFirst()
    {
        ShortcutsTabPage page;
        QSignalSpy inserted(&page.folders(), &FoldersController::shortcutInserted);
        NotificationCenter::defaultCenter().post(MSettings::CreateNewShortcutNotification);
        QCOMPARE(namesOf(roots()), QStringList { FoldersController::NewGroupName });
        QCOMPARE(namesOf(roots().first()->childNodes()), QStringList { QString() });
        QCOMPARE(page.folders().selectedShortcut(), roots().first()->childNodes().first());
        QCOMPARE(page.panels()->currentWidget(), page.shortcutView());
        QCOMPARE(inserted.size(), 1);
    }

    // With C at row 2, the new group takes row 2 and C moves to row 3; the selection moves to the
    // new group.
    void aNewGroupGoesBeforeTheSelectedOne()
    {
        const auto page = pageWithThreeGroups();
        page->folders().selectGroup(roots().at(2));
        page->addGroupButton()->click();
        QCOMPARE(namesOf(roots()), (QStringList { "A", "B", FoldersController::NewGroupName, "C" }));
        QCOMPARE(page->folders().selectedGroup(), roots().at(2));
    }

    // With c2 selected, the new shortcut goes at row 1 ahead of it, and the abbreviation field
    // then shows "new", so the inserted shortcut is the one selected afterwards.
    void anInsertedShortcutGoesBeforeTheSelectedOne()
    {
        const auto page = pageWithThreeGroups();
        page->folders().selectGroup(roots().at(2));
        page->folders().selectShortcut(roots().at(2)->childNodes().at(1));
        page->insertShortcutCreated(ShortcutTreeNode::nodeDataShortcut("new", QString("text")));
        QCOMPARE(namesOf(roots().at(2)->childNodes()), (QStringList { "c1", "new", "c2", "c3" }));
        QCOMPARE(page->replaceTextField()->text(), QString("new"));
    }

    // The remove-shortcut row selects a1 first, so a working removal would have had something to
    // take; the others act on the page's default selection.
    void switchedOffTheActionsDoNothingButInsertsWork_data()
    {
        QTest::addColumn<std::function<void(FoldersController &)>>("action");
        QTest::newRow("add group") << std::function<void(FoldersController &)>(
            [](FoldersController &c) { c.addFolder(); });
        QTest::newRow("remove group")
            << std::function<void(FoldersController &)>(&FoldersController::removeFolder);
        QTest::newRow("add shortcut")
            << std::function<void(FoldersController &)>(&FoldersController::addShortcut);
        QTest::newRow("remove shortcut")
            << std::function<void(FoldersController &)>([](FoldersController &c) {
                   c.selectShortcut(roots().first()->childNodes().first());
                   c.removeShortcut();
               });
        QTest::newRow("hot key") << std::function<void(FoldersController &)>([](FoldersController &) {
            NotificationCenter::defaultCenter().post(MSettings::CreateNewShortcutNotification);
        });
    }

    // Once setIsShortcutActive(true) is set on the shared holder, each action must leave the tree
    // as it was, yet a created shortcut is still inserted, at the top of the selected group A.
    void switchedOffTheActionsDoNothingButInsertsWork()
    {
        QFETCH(std::function<void(FoldersController &)>, action);
        const auto page = pageWithThreeGroups();
        IOSMenuSettingsHolder::commonHolder().setIsShortcutActive(true);
        action(page->folders());
        QCOMPARE(namesOf(roots()), (QStringList { "A", "B", "C" }));
        QCOMPARE(roots().first()->childNodes().size(), 2);
        page->insertShortcutCreated(ShortcutTreeNode::nodeDataShortcut("new", QString("text")));
        QCOMPARE(namesOf(roots().first()->childNodes()).first(), QString("new"));
    }

    // Keeps a reference to b1's data, so each check reads the value the field has just written,
    // not a copy made before the edits.
    void theFieldsEditTheSelectedShortcutAsTyped()
    {
        const auto page = pageWithThreeGroups();
        const ShortcutNode::Ptr b1 = roots().at(1)->childNodes().first();
        page->folders().selectGroup(roots().at(1));
        page->folders().selectShortcut(b1);
        const ShortcutTreeNode &data = *b1->representedObject();
        page->replaceTextField()->clear();
        QTest::keyClicks(page->replaceTextField(), "bee");
        QCOMPARE(data.name(), QString("bee"));
        page->withPlainTextView()->setPlainText("plain");
        QCOMPARE(data.expansion()->convertToString(), QString("plain"));
        // Choosing styled text marks the shortcut styled and carries the plain expansion over into
        // the styled editor.
        page->rtfRadioBtn()->click();
        QVERIFY(data.boolScp());
        QCOMPARE(page->withRTFTextView()->toPlainText(), QString("plain"));
        QTest::keyClicks(page->withRTFTextView(), "!");
        QVERIFY(data.boolScp());
        QVERIFY(data.expansion()->convertToString().contains("!"));
        QTest::keyClicks(page->nametxt(), "label");
        QCOMPARE(data.label(), std::optional<QString>("label"));
        const bool insertSpace = data.shouldInsertSpace();
        QCOMPARE(page->spaceafterexpansion()->isChecked(), insertSpace);
        page->spaceafterexpansion()->click();
        QCOMPARE(data.shouldInsertSpace(), !insertSpace);
        // The list shows the new name at once.
        QCOMPARE(page->shortcutsTable()->currentIndex().data().toString(), QString("bee"));
    }

    // Each check runs once with a plain expansion and once with a styled one, to reach both
    // editors.
    void undoTakesBackOnlyTheUsersEdits_data()
    {
        QTest::addColumn<bool>("styled");
        QTest::newRow("plain") << false;
        QTest::newRow("styled") << true;
    }

    // Showing a shortcut is no edit: an undo right after it left a styled expansion empty, and that
    // empty text was stored.
    void undoTakesBackOnlyTheUsersEdits()
    {
        QFETCH(bool, styled);
        const auto page = pageWithThreeGroups();
        const ShortcutNode::Ptr b1 = roots().at(1)->childNodes().first();
        const PlainOrStyledText expansion = styled ? PlainOrStyledText(StyledSamples::bold("kept text"))
                                                   : PlainOrStyledText(QString("kept text"));
        b1->representedObject()->setExpansion(expansion);
        b1->representedObject()->setBoolRtf(styled);
        page->folders().selectGroup(roots().at(1));
        page->folders().selectShortcut(b1);
        QTextEdit *editor = styled ? page->withRTFTextView() : page->withPlainTextView();

        // An undo right after the shortcut is shown must change neither the editor nor the stored
        // expansion.
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->toPlainText(), QString("kept text"));
        QCOMPARE(b1->representedObject()->expansion(), std::optional(expansion));

        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(editor, "!");
        QCOMPARE(b1->representedObject()->expansion()->convertToString(), QString("kept text!"));
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        // The second undo finds nothing older than the shown text, so both editor and store end at
        // "kept text".
        QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor->toPlainText(), QString("kept text"));
        QCOMPARE(b1->representedObject()->expansion()->convertToString(), QString("kept text"));
    }

    // The radio button is looked up by its object name; its number is what statusApp must then
    // hold.
    void theGroupPanelEditsTheSelectedGroup()
    {
        const auto page = pageWithThreeGroups();
        page->folders().selectGroup(roots().at(1));
        page->groupTxt()->setText("Mail");
        page->findChild<QRadioButton *>("appStatus2")->click();
        QCOMPARE(nameOf(roots().at(1)), QString("Mail"));
        QCOMPARE(roots().at(1)->representedObject()->statusApp(), std::optional<qint32>(2));
        QCOMPARE(page->foldersTable()->currentIndex().data().toString(), QString("Mail"));
    }

    void tabLeadsFromTheAbbreviationToTheEditorInUse_data()
    {
        QTest::addColumn<bool>("styled");
        QTest::newRow("plain") << false;
        QTest::newRow("styled") << true;
    }

    // The page is shown and made active because keyboard focus only moves inside an exposed,
    // active window.
    void tabLeadsFromTheAbbreviationToTheEditorInUse()
    {
        QFETCH(bool, styled);
        const auto page = pageWithThreeGroups();
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        page->folders().selectShortcut(roots().first()->childNodes().first());
        (styled ? page->rtfRadioBtn() : page->ptRadioBtn())->click();
        page->activateWindow();
        page->replaceTextField()->setFocus();
        QTest::keyClick(page->replaceTextField(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
            Controls::named<QTextEdit>(page.get(), styled ? "withRTFTextView" : "withPlainTextView"));
    }

    // Both rows that are let through show that an abbreviation may keep its own name and that the
    // comparison heeds case.
    void aDuplicateAbbreviationIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("another shortcut's, in another group") << "c3" << true;
        QTest::newRow("its own") << "a1" << false;
        QTest::newRow("differs in case") << "C3" << false;
    }

    // keyClicks types one character at a time, so for "c3" the check runs after "c", which is let
    // through, and again after "c3", which is refused.
    void aDuplicateAbbreviationIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        const auto page = pageWithThreeGroups();
        const ShortcutNode::Ptr a1 = roots().first()->childNodes().first();
        page->folders().selectShortcut(a1);
        page->replaceTextField()->clear();
        QTest::keyClicks(page->replaceTextField(), typed);
        QCOMPARE(m_fakes->alerts->shown().size(), refused ? 1 : 0);
        // A refusal empties both the field and the shortcut's name rather than keeping the
        // accepted "c".
        QCOMPARE(page->replaceTextField()->text(), refused ? QString() : typed);
        QCOMPARE(nameOf(a1), refused ? QString() : typed);
        if (refused) {
            QCOMPARE(m_fakes->alerts->shown().first().title, FoldersController::DuplicateTitle);
            QCOMPARE(m_fakes->alerts->shown().first().text, FoldersController::DuplicateText);
        }
    }

    // Each expected root list marks the selected group with '*'; a list equal to kept means the
    // drop changed nothing.
    void droppedFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("contents"); // empty: a shortcut file with group "Dropped"
        QTest::addColumn<QStringList>("groups"); // the roots afterwards; the selected one is marked *
        QTest::addColumn<bool>("alert");
        const QStringList kept { "*A", "B", "C" };
        // A shortcut file replaces the whole tree, so only the dropped group is left, and it is
        // selected.
        QTest::newRow(".tallowfen") << "mine.tallowfen" << QByteArray() << QStringList { "*Dropped" }
                                    << false;
        QTest::newRow(".Zimro") << "old.Zimro" << QByteArray() << QStringList { "*Dropped" } << false;
        QTest::newRow(".txt") << "notes.txt" << QByteArray() << kept << false;
        QTest::newRow("importer suffix")
            << "mine.ahk" << QByteArray("::a::b\n") << QStringList { "A", "B", "C", "*AHK Import" } << false;
        // Only the lower-case suffix is handled, so the capitalised one is ignored like .txt, with
        // no alert.
        QTest::newRow("importer suffix in capitals") << "mine.AHK" << QByteArray("::a::b\n") << kept << false;
        QTest::newRow("damaged") << "broken.tallowfen" << QByteArray("<plist><arr") << kept << true;
        QTest::newRow("no array") << "dict.tallowfen" << QByteArray("<plist version=\"1.0\"><dict/></plist>")
                                  << kept << true;
        QTest::newRow("empty array") << "empty.tallowfen"
                                     << QByteArray("<plist version=\"1.0\"><array/></plist>") << kept << true;
    }

    void droppedFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, contents);
        QFETCH(QStringList, groups);
        QFETCH(bool, alert);
        const auto page = pageWithThreeGroups();
        QString path = m_files.filePath(fileName);
        if (contents.isEmpty()) {
            QVERIFY(writeShortcutFile(fileName, { group("Dropped", { "d1" }) }));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        const std::unique_ptr<QMimeData> data(fileDrag(path));
        // For example, ".txt" expects three groups starting with "*A", so changes is false and
        // validateDrop must refuse; "damaged" also changes nothing but is still accepted by
        // validateDrop, because it must raise an alert.
        const bool changes = groups.size() != 3 || groups.first() != "*A";
        QCOMPARE(page->folders().validateDrop(page->foldersTable(), data.get()), changes || alert);
        QCOMPARE(page->folders().acceptDrop(page->foldersTable(), data.get(), 1), changes);
        QStringList names = namesOf(roots());
        const qsizetype selected = roots().indexOf(page->folders().selectedGroup());
        QVERIFY(selected >= 0);
        // Marks the selected group the way the data rows do, so the selection is checked in the
        // same comparison as the names.
        names[selected].prepend('*');
        QCOMPARE(names, groups);
        QCOMPARE(m_fakes->alerts->shown().size(), alert ? 1 : 0);
        if (alert) {
            QCOMPARE(m_fakes->alerts->shown().first().title, FoldersController::DropErrorTitle);
            // Only the part of DropErrorText before its first '(' is compared, so whatever follows
            // there in the shown text does not affect the test.
            QVERIFY(m_fakes->alerts->shown().first().text.startsWith(
                FoldersController::DropErrorText.arg(path).section('(', 0, 0)));
        }
        QVERIFY(QFile::exists(path)); // never moved aside
    }

    // Only row 0 falls on a group; row 3 lies past the last group and -1 hits no row, so neither
    // moves anything.
    void draggedShortcutsAllMoveToTheTopOfTheGroup_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("c");
        QTest::newRow("on group A") << 0 << QStringList { "c1" };
        QTest::newRow("below the last group") << 3 << QStringList { "c1", "c2", "c3" };
        QTest::newRow("no row") << -1 << QStringList { "c1", "c2", "c3" };
    }

    void draggedShortcutsAllMoveToTheTopOfTheGroup()
    {
        QFETCH(int, row);
        QFETCH(QStringList, c);
        const auto page = pageWithThreeGroups();
        page->folders().selectGroup(roots().at(2));
        const QModelIndex root = page->shortcutsTable()->rootIndex();
        const std::unique_ptr<QMimeData> data(
            page->proxy().mimeData({ page->proxy().index(2, 0, root), page->proxy().index(1, 0, root) }));
        const bool moves = c.size() == 1;
        QCOMPARE(page->folders().validateDrop(page->foldersTable(), data.get()), true);
        // validateDrop accepts the drag for every row; only acceptDrop depends on where it lands.
        QCOMPARE(page->folders().acceptDrop(page->foldersTable(), data.get(), row), moves);
        QCOMPARE(namesOf(roots().at(2)->childNodes()), c);
        if (moves) {
            QCOMPARE(namesOf(roots().first()->childNodes()), (QStringList { "c2", "c3", "a1", "a2" }));
            QCOMPARE(page->folders().selectedGroup(), roots().first());
        }
        // Rows dropped on the shortcut list, or groups on the group list, move nothing.
        QVERIFY(!page->folders().acceptDrop(page->shortcutsTable(), data.get(), 0));
        const std::unique_ptr<QMimeData> groups(page->proxy().mimeData({ page->proxy().index(1, 0) }));
        QVERIFY(!page->folders().acceptDrop(page->foldersTable(), groups.get(), 0));
    }

    void aSearchLosesNothing()
    {
        const auto page = pageWithThreeGroups();
        search("c2");
        // With no row or parent given, rowCount() counts groups, and only C has a name containing
        // "c2".
        QCOMPARE(page->proxy().rowCount(), 1);
        QCOMPARE(page->folders().selectedGroup(), roots().at(2));
        const ShortcutNode::Ptr c2 = roots().at(2)->childNodes().at(1);
        page->folders().selectShortcut(c2);
        // Edited out of the search, it stays in view while edited.
        page->replaceTextField()->setText("x");
        QCOMPARE(page->folders().selectedShortcut(), c2);
        QCOMPARE(namesOf(roots().at(2)->childNodes()), (QStringList { "c1", "x", "c3" }));
        // Moved, it takes nothing hidden with it; the new search hides it.
        const std::unique_ptr<QMimeData> data(
            page->proxy().mimeData({ page->shortcutsTable()->currentIndex() }));
        search("a");
        QVERIFY(page->folders().acceptDrop(page->foldersTable(), data.get(), 0));
        // Only the dragged shortcut moves: c1 and c3, hidden by the search, stay in C.
        QCOMPARE(namesOf(roots().at(2)->childNodes()), (QStringList { "c1", "c3" }));
        QCOMPARE(namesOf(roots().first()->childNodes()), (QStringList { "x", "a1", "a2" }));
        // "x" does not contain "a", so the moved shortcut is in A but not in the filtered model.
        QVERIFY(!page->filterModel().indexOf(roots().first()->childNodes().first()).isValid());
        search("x");
        page->folders().selectShortcut(roots().first()->childNodes().first());
        page->removeShortcutButton()->click();
        // Removing the only match leaves the tree as it was before and deletes no group.
        QCOMPARE(namesOf(roots().first()->childNodes()), (QStringList { "a1", "a2" }));
        QCOMPARE(namesOf(roots()), (QStringList { "A", "B", "C" }));
    }

    // A search typed while a shortcut was shown left it and its group listed until the next key.
    void aSearchShowsOnlyWhatItMatches()
    {
        const auto page = pageWithThreeGroups();
        page->folders().selectGroup(roots().at(1));
        page->folders().selectShortcut(roots().at(1)->childNodes().first());
        search("c");
        QCOMPARE(page->proxy().rowCount(), 1);
        QCOMPARE(page->folders().selectedGroup(), roots().at(2));
        QCOMPARE(page->shortcutsTable()->model()->rowCount(page->shortcutsTable()->rootIndex()), 3);
        QVERIFY(!page->folders().selectedShortcut());
    }

    // A shortcut edited out of the search stays in view while it is edited, and goes with its group
    // once another group is chosen.
    void whatTheSearchHidesGoesWhenTheEditEnds()
    {
        const auto page = pageWithThreeGroups();
        search("2");
        QCOMPARE(namesOf({ page->folders().selectedGroup() }), QStringList { "A" });
        page->folders().selectShortcut(roots().first()->childNodes().at(1));
        page->replaceTextField()->setText("x");
        QCOMPARE(page->proxy().rowCount(), 2);
        QTest::mouseClick(page->foldersTable()->viewport(), Qt::LeftButton, {},
            page->foldersTable()->visualRect(page->proxy().index(1, 0)).center());
        QCOMPARE(page->proxy().rowCount(), 1);
        QCOMPARE(page->folders().selectedGroup(), roots().at(2));
    }

    // Adding while nothing is listed clears the filter, so the new unnamed shortcut at the top of
    // A is visible and selected.
    void addingWhileASearchHidesEverythingClearsTheSearch()
    {
        const auto page = pageWithThreeGroups();
        search("nothing matches");
        QCOMPARE(page->proxy().rowCount(), 0);
        page->addShortcutButton()->click();
        QVERIFY(MDict::predicate()->isNoFilter());
        QCOMPARE(namesOf(roots().first()->childNodes()), (QStringList { QString(), "a1", "a2" }));
        QCOMPARE(page->folders().selectedShortcut(), roots().first()->childNodes().first());
    }
};

TALLOWFEN_TEST_MAIN(FoldersControllerTest)
#include "tst_folderscontroller.moc"
