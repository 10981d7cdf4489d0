/*
 * Exercises the reminder tree nodes, the RDict holding them and the item model built on that tree,
 * with fresh fakes for each test. A QAbstractItemModelTester attached in init checks the model's
 * consistency after every change the tests make. The shown helper renders the visible tree as
 * Name(child,child) strings so a whole tree is compared in one line. Changes are made on the RDict
 * and observed through model signals and posted notifications.
 */
#include "AppFakes.h"
#include "ReminderSamples.h"
#include "TestMain.h"
#include "foundation/NotificationCenter.h"
#include "model/RDict.h"
#include "model/ReminderTreeModel.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QSignalSpy>

using ReminderSamples::listNode;

// The reminder tree's nodes, its holder and the item model over it: lists
// and reminders shaped like shortcut nodes, row-level changes, one reset for
// a whole new tree, and reminders dragged onto another list.
class ReminderTreeNodeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // The model holds a reference to this tree, so cleanup resets the model first.
    std::unique_ptr<RDict> m_tree;
    std::unique_ptr<ReminderTreeModel> m_model;

    // Recurses through each row's children; a row without children gives just its name, so Home
    // holding Call and Pay becomes Home(Call,Pay).
    QStringList shown(const QModelIndex &parent = {}) const
    {
        QStringList names;
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex index = m_model->index(row, 0, parent);
            const QStringList children = shown(index);
            names << index.data().toString() + (children.isEmpty() ? "" : "(" + children.join(',') + ")");
        }
        return names;
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_tree = std::make_unique<RDict>();
        m_model = std::make_unique<ReminderTreeModel>(*m_tree);
        // Parented to the model, so it goes when the model does; in QtTest mode a broken model
        // rule fails the running test.
        new QAbstractItemModelTester(
            m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, m_model.get());
    }

    void cleanup()
    {
        m_model.reset();
        m_tree.reset();
        m_fakes.reset();
    }

    void factoriesMakeListsAndReminders()
    {
        const ReminderList list { "id", "Home", "#00ff00" };
        const auto home = ReminderTreeNode::nodeReminderList("Home", list);
        // A list node is a container with no status and an empty label; a reminder node has status
        // 0, keeps the stored reminder's uid and has no list.
        QVERIFY(home->isContainer());
        QVERIFY(!home->statusApp().has_value());
        QCOMPARE(*home->list(), list);
        QCOMPARE(home->label(), QString(""));
        Reminder stored;
        stored.uid = "u1";
        const auto reminder = ReminderTreeNode::nodeDataReminder("Call", stored);
        QVERIFY(!reminder->isContainer());
        QCOMPARE(reminder->statusApp(), std::optional<qint32>(0));
        QCOMPARE(reminder->reminder()->uid, QString("u1"));
        QVERIFY(!reminder->list());
        QVERIFY(!RDict::DemoReminderExists());
    }

    void comparesListsFirstThenTitlesIgnoringCase_data()
    {
        QTest::addColumn<bool>("leftIsList");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("rightIsList");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("sign");
        // Two lists compare as equal whatever their titles, a list sorts before any reminder, and
        // reminders compare by title without regard to case.
        QTest::newRow("lists equal") << true << "B" << true << "A" << 0;
        QTest::newRow("list first") << true << "Z" << false << "A" << -1;
        QTest::newRow("reminder after") << false << "A" << true << "Z" << 1;
        QTest::newRow("titles ignore case") << false << "apple" << false << "Apple" << 0;
        QTest::newRow("titles in order") << false << "apple" << false << "Banana" << -1;
    }

    void comparesListsFirstThenTitlesIgnoringCase()
    {
        QFETCH(bool, leftIsList);
        QFETCH(QString, left);
        QFETCH(bool, rightIsList);
        QFETCH(QString, right);
        QFETCH(int, sign);
        const auto make = [](bool list, const QString &title) {
            return list ? ReminderTreeNode::nodeReminderList(title, {})
                        : ReminderTreeNode::nodeDataReminder(title, {});
        };
        const int result = make(leftIsList, left)->compare(*make(rightIsList, right));
        // Only the sign of compare is checked, reduced to -1, 0 or 1.
        QCOMPARE((result > 0) - (result < 0), sign);
    }

    void aNewTreeIsOneResetAndEveryChangeIsPosted()
    {
        int posted = 0;
        const NotificationCenter::Token observer = NotificationCenter::defaultCenter().addObserver(
            RDict::ContentChangedNotification, [&posted](const Notification &) { ++posted; });
        QSignalSpy resets(m_model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(m_model.get(), &QAbstractItemModel::rowsInserted);
        m_tree->setMyReminder({ listNode("Home", { "Call", "Pay" }), listNode("Work") });
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count(), 0);
        QCOMPARE(shown(), QStringList({ "Home(Call,Pay)", "Work" }));
        const ReminderNode::Ptr work = m_tree->myReminder().at(1);
        // Position 5 is past the end of the empty Work list, and Write still goes in; Read then
        // goes at 0, in front of it.
        m_tree->insertNode(ReminderNode::create(ReminderTreeNode::nodeDataReminder("Write", {})), work, 5);
        m_tree->insertNode(listNode("Mail", { "Read" })->childNodes().value(0), work, 0);
        // A node of the tree is not inserted a second time.
        m_tree->insertNode(work->childNodes().value(0), work, 2);
        // Removes Call, leaving Home(Pay).
        m_tree->removeNode(m_tree->myReminder().first()->childNodes().first());
        QCOMPARE(shown(), QStringList({ "Home(Pay)", "Work(Read,Write)" }));
        // Only the two new nodes count; the repeated insert adds no row.
        QCOMPARE(inserts.count(), 2);
        m_tree->setPredicate(SearchPredicate::noFilter());
        QVERIFY(m_tree->predicate()->isNoFilter());
        QCOMPARE(posted, 5);
        // The observer captures posted by reference, so it is removed before that local goes out
        // of scope.
        NotificationCenter::defaultCenter().removeObserver(observer);
    }

    void kindsTellWhatARowShowsBeforeItsTitle()
    {
        auto home = listNode("Home", { "Stored" });
        home->appendChild(ReminderNode::create(std::make_shared<ReminderTreeNode>(
            "Plain", false, true, true, 0, ReminderTreeNode::Payload(), QStringList())));
        m_tree->setMyReminder({ home });
        const QModelIndex list = m_model->index(0, 0);
        using Kind = ReminderTreeModel::Kind;
        // A list row, a reminder taken from listNode's children, and one built directly with an
        // empty payload each report their own kind.
        QCOMPARE(list.data(ReminderTreeModel::KindRole).toInt(), int(Kind::List));
        QCOMPARE(
            m_model->index(0, 0, list).data(ReminderTreeModel::KindRole).toInt(), int(Kind::StoredReminder));
        QCOMPARE(
            m_model->index(1, 0, list).data(ReminderTreeModel::KindRole).toInt(), int(Kind::PlainReminder));
    }

    void remindersDraggedOntoAnotherListAreAnnounced()
    {
        m_tree->setMyReminder({ listNode("Home", { "Call", "Pay" }), listNode("Work") });
        const QModelIndex home = m_model->index(0, 0);
        const QModelIndex work = m_model->index(1, 0);
        // mimeData hands a new object to the caller, hence the unique_ptr.
        std::unique_ptr<QMimeData> dragged(m_model->mimeData({ m_model->index(1, 0, home) }));
        // Pay, row 1 of Home, may not be dropped back on its own list or onto a reminder in it,
        // only onto another list.
        QVERIFY(!m_model->canDropMimeData(dragged.get(), Qt::MoveAction, -1, 0, home));
        QVERIFY(!m_model->canDropMimeData(dragged.get(), Qt::MoveAction, -1, 0, m_model->index(0, 0, home)));
        QVERIFY(m_model->canDropMimeData(dragged.get(), Qt::MoveAction, -1, 0, work));
        QSignalSpy dropped(m_model.get(), &ReminderTreeModel::remindersDropped);
        m_model->dropMimeData(dragged.get(), Qt::MoveAction, -1, 0, work);
        QCOMPARE(dropped.count(), 1);
        const auto reminders = dropped.first().at(0).value<ReminderNodeList>();
        QCOMPARE(reminders.size(), 1);
        QCOMPARE(reminders.first()->representedObject()->name(), QString("Pay"));
        // The second argument is the Work node itself, compared by pointer.
        QCOMPARE(dropped.first().at(1).value<ReminderNode::Ptr>(), m_tree->myReminder().at(1));
        // The model itself leaves the tree as it was: the tab moves the reminder in the store first.
        QCOMPARE(shown(), QStringList({ "Home(Call,Pay)", "Work" }));
    }
};

TALLOWFEN_TEST_MAIN(ReminderTreeNodeTest)
#include "tst_remindertreenode.moc"
