/*
 * Tests drive the Reminders tab page through its named widgets and buttons, over an in-memory fake
 * reminder store, and check both the rows the list views show and what the store ends up holding.
 * Each test fills the store first, then calls openPage, which builds the page over the shared tree
 * and store holder, shows it and waits for the first fetch to be answered. The rows and shownRows
 * helpers read titles under a view's root index, so the reminder table yields only the chosen
 * list's reminders. init builds fresh fakes for each test, and cleanup tears them down with the
 * page first.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "TestMain.h"
#include "model/EKReminderStoreHolder.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeReminderStore.h"
#include "ui/storagetabs/ListController.h"
#include "ui/storagetabs/ReminderTreeNodeCell.h"
#include "ui/storagetabs/RemindersTabPage.h"
#include "ui/widgets/ListCellGeometry.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

// The Reminders tab through its controls, over a store in memory: what a
// fetch shows, what the buttons and a drag change in the store, and what the
// reminders switch holds back.
class ListControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // The page is built over references to this tree and holder, so both must outlive it; cleanup
    // resets the page before them for that reason.
    std::unique_ptr<RDict> m_tree;
    std::unique_ptr<EKReminderStoreHolder> m_holder;
    std::unique_ptr<RemindersTabPage> m_page;

    FakeReminderStore &store() const { return *m_fakes->reminders; }
    ListController &controller() const { return m_page->controller(); }
    QListView *lists() const { return Controls::named<QListView>(m_page.get(), "listTable"); }
    QListView *reminders() const { return Controls::named<QListView>(m_page.get(), "reminderTable"); }

    void press(const char *button) const
    {
        QTest::mouseClick(Controls::named<QPushButton>(m_page.get(), button), Qt::LeftButton);
    }

    // Reads every row under the view's root index, including rows the view hides, so it shows what
    // the model holds rather than what the search lets through.
    static QStringList rows(const QListView *table)
    {
        QStringList titles;
        const QAbstractItemModel *model = table->model();
        for (int row = 0; row < model->rowCount(table->rootIndex()); ++row)
            titles << model->index(row, 0, table->rootIndex()).data().toString();
        return titles;
    }

    // The titles of the rows the table shows, hidden ones left out.
    static QStringList shownRows(const QListView *table)
    {
        QStringList titles;
        const QAbstractItemModel *model = table->model();
        for (int row = 0; row < model->rowCount(table->rootIndex()); ++row) {
            if (!table->isRowHidden(row))
                titles << model->index(row, 0, table->rootIndex()).data().toString();
        }
        return titles;
    }

    // The spy is made before the fetch is asked for, so an answer emitted during fetchReminders
    // itself is still counted; wait fails the test if no answer comes within its default timeout.
    void fetched()
    {
        QSignalSpy answered(m_holder.get(), &EKReminderStoreHolder::remindersFetched);
        m_holder->fetchReminders();
        QVERIFY(answered.wait());
    }

    void openPage()
    {
        // The tester is parented to the page, so it dies with it; until then it checks the
        // controller's model for consistency on every change and reports breaches as test
        // failures.
        m_page = std::make_unique<RemindersTabPage>(*m_tree, *m_holder);
        new QAbstractItemModelTester(
            &controller().model(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_page.get());
        m_page->show();
        fetched();
    }

    // Making a list current is what points the reminder table at that list's reminders in the
    // tests below.
    void chooseList(int row) const { lists()->setCurrentIndex(lists()->model()->index(row, 0)); }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // The settings holder is shared by every test, so the reminders switch is put back to off
        // here; one test turns it on.
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(false);
        m_tree = std::make_unique<RDict>();
        m_holder = std::make_unique<EKReminderStoreHolder>();
    }

    // Reverse order of construction: the page goes first because it refers to the tree and the
    // holder.
    void cleanup()
    {
        m_page.reset();
        m_holder.reset();
        m_tree.reset();
        m_fakes.reset();
    }

    // The lists show in the store's fetched order B, C, A, and list A's open reminders show as R2,
    // R3, R1, with the completed one left out.
    void listsAndOpenRemindersShowInTheirFetchedOrder()
    {
        const QString b = store().addList("B");
        store().addList("C");
        const QString a = store().addList("A");
        store().addReminder(a, "R1");
        store().addReminder(a, "Done").completed = true;
        store().addReminder(a, "R2");
        store().addReminder(a, "R3");
        store().addReminder(b, "Elsewhere");
        openPage();
        QCOMPARE(rows(lists()), QStringList({ "B", "C", "A" }));
        // Row 2 is list A, by the order checked just above.
        chooseList(2);
        QCOMPARE(rows(reminders()), QStringList({ "R2", "R3", "R1" }));
        // Another program completes a reminder: the next fetch drops it.
        for (const Reminder &stored : store().reminders()) {
            if (stored.title == "R3") {
                Reminder done = stored;
                done.completed = true;
                QVERIFY(store().saveReminder(done).ok());
            }
        }
        // Saving in the store triggers a later fetch rather than an immediate one, hence the
        // retrying compare; list A keeps its row afterwards.
        QTRY_COMPARE(rows(reminders()), QStringList({ "R2", "R1" }));
        QCOMPARE(rows(lists()).at(2), QString("A"));
    }

    void twoFetchesInARowNeitherDuplicateNorMisplace()
    {
        const QString home = store().addList("Home");
        store().addReminder(home, "Call");
        openPage();
        // While fetches are held, each request waits until answerFetch answers it by its position
        // in the queue.
        store().holdFetches(true);
        controller().fetchReminders();
        store().addReminder(store().addList("Work"), "Mail");
        controller().fetchReminders();
        // The newer answer comes first; the older one, coming last, is dropped.
        store().answerFetch(1);
        store().answerFetch(0);
        // Only the newer answer's lists show: Work first, then Home, with each list keeping its
        // own reminder.
        QCOMPARE(rows(lists()), QStringList({ "Work", "Home" }));
        chooseList(1);
        QCOMPARE(rows(reminders()), QStringList({ "Call" }));
        chooseList(0);
        QCOMPARE(rows(reminders()), QStringList({ "Mail" }));
    }

    // The search field's predicate hides the reminders it does not accept, in the list shown, in a list
    // chosen later and among reminders another program adds; the empty search shows them all again.
    void theSearchHidesTheRemindersItDoesNotAccept_data()
    {
        // The field set goes in as an int and is cast back to SearchPredicate::Fields in the test.
        QTest::addColumn<int>("fields");
        QTest::addColumn<QStringList>("shown");
        // "Call Bob" matches only through its notes, in upper case, so a match on "milk" must
        // ignore case.
        QTest::newRow("title or notes")
            << int(SearchPredicate::Fields::NameOrExpansion) << QStringList { "Call Bob", "Buy milk" };
        QTest::newRow("title only") << int(SearchPredicate::Fields::Name) << QStringList { "Buy milk" };
        QTest::newRow("notes only") << int(SearchPredicate::Fields::Expansion) << QStringList { "Call Bob" };
    }

    void theSearchHidesTheRemindersItDoesNotAccept()
    {
        QFETCH(int, fields);
        QFETCH(QStringList, shown);
        const QString home = store().addList("Home");
        store().addReminder(home, "Buy milk");
        store().addReminder(home, "Call Bob").notes = "Ask about the MILK";
        store().addReminder(home, "Pay rent");
        const QString work = store().addList("Work");
        store().addReminder(work, "Milk the budget");
        store().addReminder(work, "Mail");
        openPage();
        chooseList(1);
        // Set while the Home list is shown; the compare that follows does not retry, so the hiding
        // must happen at once.
        m_tree->setPredicate(SearchPredicate::contains("milk", SearchPredicate::Fields(fields)));
        QCOMPARE(shownRows(reminders()), shown);
        Reminder added;
        added.listId = home;
        added.title = "Mend the milk jug";
        QVERIFY(store().saveReminder(added).ok());
        // Waiting for four rows waits for the fetch that follows the save.
        QTRY_COMPARE(rows(reminders()).size(), 4);
        // The new reminder's title holds "milk" and it has no notes, so it stays visible unless
        // only notes are searched.
        QCOMPARE(shownRows(reminders()).contains("Mend the milk jug"),
            SearchPredicate::Fields(fields) != SearchPredicate::Fields::Expansion);
        chooseList(0);
        // Row 0 is Work here, and "Mail" matches none of the field sets, so the predicate also
        // applies to a list chosen after it was set.
        QCOMPARE(shownRows(reminders()).contains("Mail"), false);
        m_tree->setPredicate(SearchPredicate::noFilter());
        QCOMPARE(shownRows(reminders()), rows(reminders()));
        chooseList(1);
        QCOMPARE(shownRows(reminders()), rows(reminders()));
    }

    void addingWithoutAListMakesTheListThenTheReminder()
    {
        openPage();
        // Counts how often the controller asks for the tab to be shown.
        QSignalSpy show(&controller(), &ListController::showRequested);
        press("addReminderButton");
        // The store starts empty, so the add button makes a list named "Reminders" before putting
        // "Reminder" into it.
        QCOMPARE(store().snapshot().lists.size(), 1);
        QCOMPARE(store().snapshot().lists.first().title, QString("Reminders"));
        QCOMPARE(store().reminders().size(), 1);
        QCOMPARE(store().reminders().first().title, QString("Reminder"));
        QCOMPARE(store().reminders().first().listId, store().snapshot().lists.first().id);
        QCOMPARE(rows(lists()), QStringList({ "Reminders" }));
        QCOMPARE(rows(reminders()), QStringList({ "Reminder" }));
        // The new rows show at once, without waiting for a fetch, and the tab is asked for once.
        QCOMPARE(show.count(), 1);
        // The store's change notice brings a fetch, which shows the same and asks for no tab.
        QTRY_VERIFY(store().fetches() >= 2);
        QTRY_COMPARE(rows(reminders()), QStringList({ "Reminder" }));
        // The later fetch must not ask for the tab a second time.
        QCOMPARE(show.count(), 1);
    }

    void theButtonsRemoveFromTheStoreWhatTheyRemoveFromTheLists()
    {
        const QString home = store().addList("Home");
        store().addReminder(home, "Keep");
        store().addReminder(home, "Drop");
        store().addReminder(store().addList("Work"), "Mail");
        openPage();
        // Row 1 is Home; its first shown reminder is "Drop", not the earlier "Keep".
        chooseList(1);
        reminders()->setCurrentIndex(reminders()->model()->index(0, 0, reminders()->rootIndex()));
        QCOMPARE(controller().selectedReminder()->representedObject()->name(), QString("Drop"));
        press("removeReminderButton");
        QCOMPARE(rows(reminders()), QStringList({ "Keep" }));
        // The removed reminder is gone from the store while the kept one remains.
        QVERIFY(store().reminder("reminder3") == nullptr);
        QVERIFY(store().reminder("reminder2") != nullptr);
        // Removing the current list, Home, leaves Work as the shown list, so the reminder table
        // moves to Work's reminder.
        press("removeListButton");
        QCOMPARE(rows(lists()), QStringList({ "Work" }));
        QCOMPARE(store().snapshot().lists.size(), 1);
        QCOMPARE(rows(reminders()), QStringList({ "Mail" }));
        press("addListButton");
        // A list added by the button takes the default name and shows ahead of Work.
        QCOMPARE(rows(lists()), QStringList({ "Reminders", "Work" }));
    }

    void aFailedSaveIsToldAndShowsNothing()
    {
        openPage();
        store().setFailing(true);
        // The expected warning must be registered before the press that logs it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The list could not be made"));
        press("addReminderButton");
        // The failure is reported through exactly one alert, and no list row appears.
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QVERIFY(rows(lists()).isEmpty());
    }

    void switchedOffRemindersAreNeitherAddedNorRemoved()
    {
        const QString home = store().addList("Home");
        store().addReminder(home, "Stay");
        openPage();
        // Turned on after the page opens, so the page must follow the switch as it changes.
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(true);
        reminders()->setCurrentIndex(reminders()->model()->index(0, 0, reminders()->rootIndex()));
        press("addReminderButton");
        press("removeReminderButton");
        // Neither the add nor the remove press reached the store.
        QCOMPARE(store().reminders().size(), 1);
        QCOMPARE(rows(reminders()), QStringList({ "Stay" }));
        // The list buttons still work.
        press("addListButton");
        QCOMPARE(store().snapshot().lists.size(), 2);
    }

    void aDraggedReminderMovesToTheOtherListInTheStore()
    {
        const QString home = store().addList("Home");
        const QString work = store().addList("Work");
        store().addReminder(home, "Move me");
        openPage();
        chooseList(1);
        QCOMPARE(rows(lists()), QStringList({ "Work", "Home" }));
        QAbstractItemModel *model = reminders()->model();
        // Dragging goes through the model's own MIME encoding and decoding, not through a real
        // mouse drag.
        std::unique_ptr<QMimeData> dragged(model->mimeData({ model->index(0, 0, reminders()->rootIndex()) }));
        // The parent index is row 0 at the top level, the Work list; a row of -1 drops onto the
        // list rather than at a position within it.
        model->dropMimeData(dragged.get(), Qt::MoveAction, -1, 0, model->index(0, 0));
        // The first reminder, and the only one, is now stored under Work, and the list order is
        // unchanged.
        QCOMPARE(store().reminders().first().listId, work);
        QCOMPARE(rows(lists()).first(), QString("Work"));
        QCOMPARE(rows(reminders()), QStringList({ "Move me" }));
        QTRY_VERIFY(store().fetches() >= 2);
        // After the refetch, Work at row 0 holds the moved reminder.
        chooseList(0);
        QTRY_COMPARE(rows(reminders()), QStringList({ "Move me" }));
    }

    void nodeForPathChecksEveryIndex_data()
    {
        // A path gives a list's row first and then a reminder's row inside it.
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("a list") << QList<int> { 0 } << "Home";
        QTest::newRow("a reminder") << QList<int> { 0, 1 } << "Third";
        // Out-of-range, negative and empty paths must give no node, which the test compares as an
        // empty name.
        QTest::newRow("no such list") << QList<int> { 3, 0 } << "";
        QTest::newRow("no such reminder") << QList<int> { 0, 5 } << "";
        QTest::newRow("a negative index") << QList<int> { -1 } << "";
        QTest::newRow("empty") << QList<int> {} << "";
    }

    void nodeForPathChecksEveryIndex()
    {
        QFETCH(QList<int>, path);
        QFETCH(QString, name);
        const QString home = store().addList("Home");
        store().addReminder(home, "First");
        store().addReminder(home, "Second");
        store().addReminder(home, "Third");
        openPage();
        const std::shared_ptr<ReminderTreeNode> node = controller().nodeForPath(path);
        QCOMPARE(node ? node->name() : QString(), name);
    }

    void rowsShowTheirIconBeforeTheirText()
    {
        const QString home = store().addList("Home");
        store().addReminder(home, "Call");
        openPage();
        ReminderTreeNodeCell cell;
        const QModelIndex list = controller().model().index(0, 0);
        // Both sides are converted to the same premultiplied format so that the comparison is
        // pixel against pixel.
        QCOMPARE(cell.iconFor(list).toImage(),
            QImage(":/images/folder.png").convertToFormat(QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(cell.iconFor(controller().model().index(0, 0, list)).toImage(),
            QImage(":/images/dot_green.png").convertToFormat(QImage::Format_ARGB32_Premultiplied));
        // An invalid index gives a null icon rather than one of the row icons.
        QVERIFY(cell.iconFor({}).isNull());
        // For a row at x 10, y 40 and 20 high, the 16-pixel icon sits 3 to the right and 2 down,
        // and the text starts at x 32 and fills the remaining 178 pixels.
        QCOMPARE(ListCellGeometry::iconRect(QRect(10, 40, 200, 20)), QRect(13, 42, 16, 16));
        QCOMPARE(ListCellGeometry::textRect(QRect(10, 40, 200, 20)), QRect(32, 40, 178, 20));
        // With an icon the hint is 19 pixels wider than the text's 50; without one it is 3 wider;
        // the height is kept.
        QCOMPARE(ListCellGeometry::sizeHint(QSize(50, 20), true), QSize(69, 20));
        QCOMPARE(ListCellGeometry::sizeHint(QSize(50, 20), false), QSize(53, 20));
        // Painted into a row 20 pixels high, the folder's top edge is 2 pixels down.
        QImage row(120, 20, QImage::Format_ARGB32_Premultiplied);
        row.fill(Qt::transparent);
        QPainter painter(&row);
        QStyleOptionViewItem option;
        option.rect = row.rect();
        cell.paint(&painter, option, list);
        painter.end();
        // Looks across only the first 20 columns, where the icon is painted, for any pixel that is
        // not fully transparent.
        const auto opaqueIn = [&row](int y) {
            for (int x = 0; x < 20; ++x) {
                if (qAlpha(row.pixel(x, y)) > 0)
                    return true;
            }
            return false;
        };
        // Row 1 lies above the icon's top edge at 2, while row 4 falls inside the icon.
        QVERIFY(!opaqueIn(1));
        QVERIFY(opaqueIn(4));
    }
};

TALLOWFEN_TEST_MAIN(ListControllerTest)
#include "tst_listcontroller.moc"
