/*
 * Tests for ReminderMenuController. The controller is built over an RDict that init fills with two
 * lists: "Home & Garden" holding three reminders and "Work" holding none. Tests fill a QMenu,
 * inspect titles and the index data each item carries, and trigger items while spying on the
 * controller's signals. Changing the tree after filling shows that picks check the tree at trigger
 * time.
 */
#include "AppFakes.h"
#include "ReminderSamples.h"
#include "TestMain.h"
#include "model/IOSMenuSettingsHolder.h"
#include "ui/statusitem/ReminderMenuController.h"

#include <QMenu>
#include <QSignalSpy>

namespace {

using ReminderSamples::listNode;

QStringList titles(const QMenu *menu)
{
    QStringList found;
    for (const QAction *item : menu->actions())
        found << item->text();
    return found;
}

} // namespace

// The status menu's Reminders submenu: built afresh from the reminder tree at
// each opening, empty while reminders are off, and a picked reminder found by
// its uid.
class ReminderMenuControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<RDict> m_tree;
    std::unique_ptr<ReminderMenuController> m_controller;
    std::unique_ptr<QMenu> m_menu;

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // false is the on state. switchedOffTheMenuIsEmpty sets true to switch reminders off.
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(false);
        m_tree = std::make_unique<RDict>();
        m_tree->setMyReminder(
            { listNode("Home & Garden", { "Water", "Mow", "Rake" }), listNode("Work", {}) });
        // The controller keeps the tree it is given, so cleanup destroys the controller before the
        // tree.
        m_controller = std::make_unique<ReminderMenuController>(*m_tree);
        m_menu = std::make_unique<QMenu>();
    }

    void cleanup()
    {
        m_menu.reset();
        m_controller.reset();
        m_tree.reset();
        m_fakes.reset();
    }

    void listsOfThreeAndZeroRemindersFollowTheManager()
    {
        m_controller->fillReminderMenu(m_menu.get());
        QCOMPARE(titles(m_menu.get()), QStringList({ "Manager...", "Home && Garden", "Work" }));
        const QList<QAction *> items = m_menu->actions();
        // Each list item carries its list's index as data, and each reminder item its index within
        // its list, so Rake carries 2.
        QCOMPARE(items.at(1)->data().toInt(), 0);
        QCOMPARE(items.at(2)->data().toInt(), 1);
        QCOMPARE(titles(items.at(1)->menu()), QStringList({ "Water", "Mow", "Rake" }));
        QCOMPARE(items.at(1)->menu()->actions().at(2)->data().toInt(), 2);
        QVERIFY(items.at(2)->menu()->actions().isEmpty());
        // Filled again at the next opening, not added to.
        m_controller->fillReminderMenu(m_menu.get());
        // A refill replaces the three items instead of appending a second set.
        QCOMPARE(m_menu->actions().size(), 3);
    }

    void switchedOffTheMenuIsEmpty()
    {
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(true);
        m_controller->fillReminderMenu(m_menu.get());
        QVERIFY(m_menu->actions().isEmpty());
    }

    void thePickedReminderOpensByItsUid()
    {
        m_controller->fillReminderMenu(m_menu.get());
        QSignalSpy requested(m_controller.get(), &ReminderMenuController::reminderRequested);
        QSignalSpy manager(m_controller.get(), &ReminderMenuController::remindersTabRequested);
        m_menu->actions().at(1)->menu()->actions().at(1)->trigger();
        QCOMPARE(requested.count(), 1);
        // Picking the second reminder of the first list emits reminderRequested with the string
        // "Mow".
        QCOMPARE(requested.first().first().toString(), QString("Mow"));
        m_menu->actions().first()->trigger();
        QCOMPARE(manager.count(), 1);
    }

    void aReminderGoneSinceTheMenuOpenedDoesNothing()
    {
        m_controller->fillReminderMenu(m_menu.get());
        QAction *mow = m_menu->actions().at(1)->menu()->actions().at(1);
        // Mow is removed after the menu was built. Its stale item then emits nothing.
        m_tree->removeNode(m_tree->myReminder().first()->childNodes().at(1));
        QSignalSpy requested(m_controller.get(), &ReminderMenuController::reminderRequested);
        mow->trigger();
        QCOMPARE(requested.count(), 0);
    }

    void theToggleFlipsTheSwitch()
    {
        QSignalSpy switched(m_controller.get(), &ReminderMenuController::remindersSwitched);
        m_controller->enableDisableReminder();
        QVERIFY(!IOSMenuSettingsHolder::commonHolder().remindersEnabled());
        // One toggle from the on state leaves remindersEnabled() false, and remindersSwitched
        // carries true.
        QCOMPARE(switched.first().first().toBool(), true);
    }
};

TALLOWFEN_TEST_MAIN(ReminderMenuControllerTest)
#include "tst_remindermenucontroller.moc"
