/*
 * Tests the reminder editor both through its static mapping between a Reminder and its Fields
 * (fieldsFor and grabReminderData) and as a live widget. A fixed clock is installed before
 * anything is built, so every default derived from the current time compares exactly against Now.
 * init builds the fakes, then a reminder store holder, then the editor over that holder. cleanup
 * releases them in the reverse order, so nothing is destroyed before what was built on it. Widget
 * tests find controls by object name and check the fake reminder store, the fake defaults and the
 * status label.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "StandInHttpServer.h"
#include "TestMain.h"
#include "model/EKReminderStoreHolder.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeReminderStore.h"
#include "platform/fake/FakeUserDefaults.h"
#include "ui/storagetabs/ReminderEditor.h"
#include "web/AddressLocationRequest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// The fixed instant that every expected default is measured from; init installs it as the clock.
const QDateTime Now(QDate(2026, 3, 14), QTime(9, 0));

// A reminder with a single alarm at the given date, with no place and no rule.
Reminder dated(const QDateTime &when)
{
    Reminder reminder;
    reminder.uid = "dated";
    reminder.title = "Dated";
    reminder.alarms = { ReminderAlarm::atDate(when) };
    return reminder;
}

// A place-only reminder: one departure alarm with radius 120 and no date, at the location
// "Station".
Reminder placed()
{
    Reminder reminder;
    reminder.uid = "placed";
    reminder.title = "Placed";
    reminder.location = "Station";
    reminder.geo = GeoPoint { 47.3779, 8.5403 };
    reminder.alarms = { ReminderAlarm::atPlace(ReminderAlarm::Proximity::Depart, 120) };
    return reminder;
}

} // namespace

// The reminder editor: what its controls show of a reminder and what they
// write back (pure functions, in tables), and the controls themselves.
class ReminderEditorTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<EKReminderStoreHolder> m_holder;
    // Built in init after the clock and holder, and destroyed first in cleanup.
    std::unique_ptr<ReminderEditor> m_editor;

    template<typename T> T *control(const char *name) const
    {
        return Controls::named<T>(m_editor.get(), name);
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // Installed before the holder and editor exist, so anything they read of the time while
        // being built already sees Now.
        FakeClock::install(Now);
        m_holder = std::make_unique<EKReminderStoreHolder>();
        m_editor = std::make_unique<ReminderEditor>(*m_holder);
    }

    void cleanup()
    {
        m_editor.reset();
        m_holder.reset();
        m_fakes.reset();
    }

    void aReminderWithoutAlarmShowsBothChecksOff()
    {
        // With no alarm both checks are off, and the pickers get defaults: the date 900 s (15
        // minutes) after Now and the end date 86400 s (one day) after it.
        const ReminderEditor::Fields fields = ReminderEditor::fieldsFor(Reminder(), Now);
        QVERIFY(!fields.onADay);
        QVERIFY(!fields.atLocation);
        QCOMPARE(fields.date, Now.addSecs(900));
        QCOMPARE(fields.endDate, Now.addSecs(86400));
        QCOMPARE(fields.priorityIndex, 0);
    }

    void prioritiesMapByTheTable_data()
    {
        // Priorities 0, 9, 5 and 1 map to entries 0 to 3 (none, low, medium, high). Any other
        // value, such as 3, gives -1, no entry.
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("index");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("low") << 9 << 1;
        QTest::newRow("medium") << 5 << 2;
        QTest::newRow("high") << 1 << 3;
        QTest::newRow("outside the table") << 3 << -1;
    }

    void prioritiesMapByTheTable()
    {
        QFETCH(int, priority);
        QFETCH(int, index);
        Reminder reminder;
        reminder.priority = priority;
        const ReminderEditor::Fields fields = ReminderEditor::fieldsFor(reminder, Now);
        QCOMPARE(fields.priorityIndex, index);
        // Written back unchanged, also where no entry shows it.
        QCOMPARE(ReminderEditor::grabReminderData(reminder, fields, std::nullopt).priority, priority);
    }

    void rulesShowTheirEntry_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("index");
        // The frequency, plus the interval for weekly rules, picks the entry. INTERVAL=3 with
        // BYDAY shows index 2, COUNT leaves monthly at 3, and an hourly rule has no entry, -1.
        QTest::newRow("daily") << "FREQ=DAILY" << 0;
        QTest::newRow("weekly") << "FREQ=WEEKLY" << 1;
        QTest::newRow("every 3 weeks") << "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO" << 2;
        QTest::newRow("monthly") << "FREQ=MONTHLY;COUNT=4" << 3;
        QTest::newRow("yearly") << "FREQ=YEARLY" << 4;
        QTest::newRow("hourly") << "FREQ=HOURLY" << -1;
    }

    void rulesShowTheirEntry()
    {
        QFETCH(QString, rule);
        QFETCH(int, index);
        QCOMPARE(ReminderEditor::repeatIndex(rule), index);
    }

    void theRuleIsRewrittenOnlyWhenItsControlsWereTouched()
    {
        Reminder weekly = dated(Now.addDays(1));
        weekly.recurrenceRules = { "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO;COUNT=5" };
        ReminderEditor::Fields fields = ReminderEditor::fieldsFor(weekly, Now);
        // The weekly rule with interval 3 selects entry 2.
        QCOMPARE(fields.repeatIndex, 2);
        fields.title = "Renamed";
        // A title change alone leaves ruleTouched false, so the rule is written back whole, BYDAY
        // and COUNT included.
        QCOMPARE(ReminderEditor::grabReminderData(weekly, fields, std::nullopt).recurrenceRules,
            weekly.recurrenceRules);
        // Once the rule controls count as touched, the rule is rebuilt from the chosen entry
        // alone. Entry 2 writes "FREQ=WEEKLY;INTERVAL=2", dropping BYDAY and COUNT.
        fields.ruleTouched = true;
        fields.endDate = QDateTime(QDate(2026, 6, 1), QTime(18, 30, 45));
        const Reminder written = ReminderEditor::grabReminderData(weekly, fields, std::nullopt);
        QCOMPARE(written.recurrenceRules, QStringList({ "FREQ=WEEKLY;INTERVAL=2" }));
        // The due date comes from the end date with its seconds cut: 18:30:45 becomes 18:30.
        QCOMPARE(*written.due, QDateTime(QDate(2026, 6, 1), QTime(18, 30)));
        // With end set an UNTIL clause built from the end date is added. Only its leading digits
        // are compared, so its time part is left open.
        fields.end = true;
        QVERIFY(ReminderEditor::grabReminderData(weekly, fields, std::nullopt)
                    .recurrenceRules.first()
                    .contains("UNTIL=2026060"));
    }

    void untickingTakesEffect_data()
    {
        QTest::addColumn<Reminder>("reminder");
        QTest::addColumn<bool>("onADay");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<bool>("atLocation");
        QTest::addColumn<int>("alarms");
        QTest::addColumn<bool>("hasDate");
        QTest::addColumn<bool>("hasRules");
        QTest::addColumn<bool>("hasPlace");
        // Every row starts from one reminder holding a dated alarm, a daily rule and a place, then
        // unticks some checks.
        Reminder both = placed();
        both.alarms.first().absoluteDate = Now.addDays(1);
        both.recurrenceRules = { "FREQ=DAILY" };
        // Repeat off drops only the rule; date off drops the date and the rule with it; place off
        // drops the place but keeps the alarm; all off leaves no alarm.
        QTest::newRow("repeat off") << both << true << false << true << 1 << true << false << true;
        QTest::newRow("date off") << both << false << true << true << 1 << false << false << true;
        QTest::newRow("place off keeps the alarm")
            << both << true << true << false << 1 << true << true << false;
        QTest::newRow("both off") << both << false << false << false << 0 << false << false << false;
    }

    void untickingTakesEffect()
    {
        QFETCH(Reminder, reminder);
        QFETCH(bool, onADay);
        QFETCH(bool, repeat);
        QFETCH(bool, atLocation);
        QFETCH(int, alarms);
        QFETCH(bool, hasDate);
        QFETCH(bool, hasRules);
        QFETCH(bool, hasPlace);
        ReminderEditor::Fields fields = ReminderEditor::fieldsFor(reminder, Now);
        fields.onADay = onADay;
        fields.repeat = repeat;
        fields.atLocation = atLocation;
        // Set so the rule follows the checks; the previous test shows that an untouched rule is
        // written back as it was.
        fields.ruleTouched = true;
        const Reminder written = ReminderEditor::grabReminderData(reminder, fields, std::nullopt);
        QCOMPARE(written.alarms.size(), alarms);
        // hasDate looks only at the first alarm's absolute date.
        QCOMPARE(!written.alarms.isEmpty() && written.alarms.first().absoluteDate.has_value(), hasDate);
        QCOMPARE(!written.recurrenceRules.isEmpty(), hasRules);
        QCOMPARE(written.geo.has_value(), hasPlace);
    }

    void aChosenPlaceBecomesTheAlarmsPlace()
    {
        Reminder reminder = dated(Now.addDays(1));
        ReminderEditor::Fields fields = ReminderEditor::fieldsFor(reminder, Now);
        fields.atLocation = true;
        // Proximity entry 0 writes an arrival alarm.
        fields.proximity = 0;
        AddressLocation place;
        place.address = "Main Street 1";
        place.coordinate = { 47.5, 8.5 };
        place.southWestCorner = { 47.5, 8.5 };
        place.northEastCorner = { 47.51, 8.5 };
        // The chosen place is passed in and supplies the written location text and point.
        const Reminder written = ReminderEditor::grabReminderData(reminder, fields, place);
        QCOMPARE(written.location, QString("Main Street 1"));
        QCOMPARE(*written.geo, GeoPoint({ 47.5, 8.5 }));
        QCOMPARE(written.alarms.first().proximity, ReminderAlarm::Proximity::Arrive);
        // The expected 556 m, within 1 m, is half the roughly 1112 m that the 0.01 degree latitude
        // gap between the two corners spans.
        QVERIFY(qAbs(written.alarms.first().radius - 556) < 1);
        // The dated alarm keeps its date, so adding a place doesn't drop it.
        QVERIFY(written.alarms.first().absoluteDate.has_value());
    }

    // Two addresses typed one after the other: the first lookup's answer,
    // arriving after the second's, neither replaces its places nor says anything.
    void aStaleAnswerArrivingLastIsDropped()
    {
        StandInHttpServer service; // keeps the lookups away from the real service
        m_fakes->defaults->setValue(AddressLocationRequest::ServiceUrlKey, service.url().toString());
        m_editor->setReminder(placed());
        auto *box = control<QComboBox>("locationBox");
        // Emitting textEdited stands for the user typing. It starts one lookup, found afterwards
        // as a child of the editor.
        emit box->lineEdit()->textEdited("Old Street");
        // Held through a QPointer, so the test can still tell whether the older lookup object
        // exists after the next one starts.
        const QPointer<AddressLocationRequest> older = m_editor->findChild<AddressLocationRequest *>();
        QVERIFY(older);
        emit box->lineEdit()->textEdited("New Street");
        QList<AddressLocationRequest *> lookups = m_editor->findChildren<AddressLocationRequest *>();
        // Removing the older lookup must leave exactly one: the one started for "New Street".
        lookups.removeAll(older.data());
        QCOMPARE(lookups.size(), 1);

        AddressLocation newer;
        newer.address = "New Street 1";
        AddressLocation stale;
        stale.address = "Old Street 1";
        // The newer answer comes first, then the older lookup's answer and failure. The older
        // signals must be ignored, leaving one entry and an empty status label.
        emit lookups.first()->didReceiveResponse({ newer });
        emit older->didReceiveResponse({ stale });
        emit older->failed("the stale lookup failed");

        QCOMPARE(box->count(), 1);
        QCOMPARE(box->itemText(0), QString("New Street 1"));
        QVERIFY(control<QLabel>("locationStatus")->text().isEmpty());
    }

    void theControlsFollowTheReminderShown()
    {
        m_editor->show();
        // A dated reminder ticks the date check and enables its picker; with no place the location
        // box stays disabled.
        m_editor->setReminder(dated(Now.addDays(2)));
        QVERIFY(control<QCheckBox>("onADayCheck")->isChecked());
        QCOMPARE(control<QDateTimeEdit>("datePicker")->dateTime(), Now.addDays(2));
        QVERIFY(control<QDateTimeEdit>("datePicker")->isEnabled());
        QVERIFY(!control<QComboBox>("locationBox")->isEnabled());
        // A place reminder after a date reminder leaves the date check off.
        m_editor->setReminder(placed());
        QVERIFY(!control<QCheckBox>("onADayCheck")->isChecked());
        QVERIFY(!control<QDateTimeEdit>("datePicker")->isEnabled());
        QVERIFY(!control<QCheckBox>("repeatCheck")->isEnabled());
        QVERIFY(control<QCheckBox>("atLocationCheck")->isChecked());
        QCOMPARE(control<QComboBox>("locationBox")->currentText(), QString("Station"));
        QVERIFY(control<QComboBox>("locationBox")->isEnabled());
        // Ticking the date enables its picker and the repeat check.
        QTest::mouseClick(control<QCheckBox>("onADayCheck"), Qt::LeftButton);
        QVERIFY(control<QDateTimeEdit>("datePicker")->isEnabled());
        QVERIFY(control<QCheckBox>("repeatCheck")->isEnabled());
        // The repeat check is enabled but unticked, so its combo stays disabled.
        QVERIFY(!control<QComboBox>("repeatCombo")->isEnabled());
    }

    void noReminderLeavesTheEditorBlankAndDisabled()
    {
        m_editor->setReminder(dated(Now));
        // Clearing after a reminder blanks the title and disables the whole editor, so the OK
        // click below reaches nothing and the store stays empty.
        m_editor->setReminder(std::nullopt);
        QVERIFY(!m_editor->isEnabled());
        QVERIFY(control<QLineEdit>("titleField")->text().isEmpty());
        QTest::mouseClick(control<QPushButton>("okButton"), Qt::LeftButton);
        QVERIFY(m_fakes->reminders->reminders().isEmpty());
    }

    void okSavesTheReminderAndAnEmptyTitleNothing()
    {
        // Stored in the fake store first, so OK has an existing reminder to update by its uid.
        const QString list = m_fakes->reminders->addList("Home");
        Reminder stored = m_fakes->reminders->addReminder(list, "Before");
        m_editor->setReminder(stored);
        m_editor->show();
        control<QLineEdit>("titleField")->clear();
        // An empty title is refused: the stored title stays "Before".
        QTest::mouseClick(control<QPushButton>("okButton"), Qt::LeftButton);
        QCOMPARE(m_fakes->reminders->reminder(stored.uid)->title, QString("Before"));
        QTest::keyClicks(control<QLineEdit>("titleField"), "After");
        QTest::mouseClick(control<QPushButton>("okButton"), Qt::LeftButton);
        QCOMPARE(m_fakes->reminders->reminder(stored.uid)->title, QString("After"));
        // After a save the editor's own copy carries the new title as well.
        QCOMPARE(m_editor->editingOne()->title, QString("After"));
    }
};

TALLOWFEN_TEST_MAIN(ReminderEditorTest)
#include "tst_remindereditor.moc"
