/*
 * Checks IcalReminderStore, which keeps each list as a folder under a root and each reminder as an
 * .ics calendar file. Before each test a fresh folder and store are made, a list "Errands" is
 * created in the first source, and FakeClock fixes the time at Now so stamps are predictable.
 * fetchReminders answers through a callback later, and fetched() waits for it. cleanup destroys
 * the store before its folder and then resets the platform.
 */
#include "TestMain.h"
#include "platform/fake/FakeClock.h"
#include "platform/linux/IcalReminderStore.h"

#include <QSignalSpy>

namespace {

// 2026-03-14 09:30 UTC, so a DTSTAMP written now reads 20260314T093000Z.
const QDateTime Now(QDate(2026, 3, 14), QTime(9, 30), QTimeZone::utc());

QByteArray calendar(const QByteArray &todo)
{
    // Wraps the VTODO lines, each ending in CRLF, in a calendar that carries another PRODID. Tests
    // can then see whether the store keeps a foreign PRODID.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//Tasks//EN\r\nBEGIN:VTODO\r\n" + todo
        + "END:VTODO\r\nEND:VCALENDAR\r\n";
}

} // namespace

// The reminders' folder tree: every field the program edits survives a
// write and a read, what it does not know is kept, and files it cannot
// rewrite whole, or read at all, are never written over.
class IcalReminderStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<IcalReminderStore> m_store;
    QString m_list;

    QString path(const QString &relative) const { return m_folder->filePath(relative); }

    QByteArray contents(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeFile(const QString &relative, const QByteArray &text) const
    {
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    ReminderSnapshot fetched() const
    {
        ReminderSnapshot answer;
        bool answered = false;
        // The store itself is the asker, so the asker outlives the wait.
        m_store->fetchReminders(m_store.get(), [&](const ReminderSnapshot &snapshot) {
            answer = snapshot;
            answered = true;
        });
        // QTRY_VERIFY expands to a bare return on failure. The lambda lets it run inside a
        // function that returns a value.
        [&] { QTRY_VERIFY(answered); }();
        return answer;
    }

    // The one stored reminder, as a fresh read finds it.
    Reminder readBack() const
    {
        const ReminderSnapshot snapshot = fetched();
        // value(0) gives a default Reminder when the snapshot holds none.
        return snapshot.reminders.value(0);
    }

    Reminder saved(Reminder reminder)
    {
        // Every saved reminder goes into the Errands list unless the caller sets listId again.
        reminder.listId = m_list;
        const Result<void> result = m_store->saveReminder(reminder);
        // The same lambda wrapping lets QVERIFY2 work in a function that returns a value.
        [&] { QVERIFY2(result.ok(), qPrintable(result.error())); }();
        return reminder;
    }

private slots:
    void init()
    {
        // The clock is installed before the store is built, so everything the store stamps uses
        // Now.
        FakeClock::install(Now);
        m_folder = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<IcalReminderStore>(m_folder->path());
        const Result<ReminderList> list = m_store->createList("Errands", m_store->sources().first());
        QVERIFY(list.ok());
        m_list = list.value().id;
    }

    void cleanup()
    {
        // The store goes first, while its folder still exists.
        m_store.reset();
        m_folder.reset();
        Platform::resetForTesting();
    }

    void listsComeInTitleOrderWithTheirFolderFiles()
    {
        QVERIFY(m_store->createList("Chores", {}).ok());
        const Result<ReminderList> zebra = m_store->createList("Zebra", {});
        QVERIFY(zebra.ok());
        // The path shows that a list id is its folder name under the root. The "color" file inside
        // it gives the list's color.
        writeFile(zebra.value().id + "/color", "#ff0000\n");
        // The displayname file holds the title exactly, with no trailing newline.
        QCOMPARE(contents(m_list + "/displayname"), QByteArray("Errands"));
        const ReminderSnapshot snapshot = fetched();
        QStringList titles;
        for (const ReminderList &list : snapshot.lists)
            titles << list.title;
        // Errands was created first in init, yet it comes second: lists come sorted by title.
        QCOMPARE(titles, QStringList({ "Chores", "Errands", "Zebra" }));
        // The color file's trailing newline is dropped.
        QCOMPARE(snapshot.lists.last().color, QString("#ff0000"));
        QCOMPARE(m_store->sources().first().kind, int(ReminderSource::Local));
    }

    void aNewReminderIsOneCalendarFileNamedAfterItsUid()
    {
        Reminder reminder;
        reminder.title = "Buy milk";
        reminder = saved(reminder);
        QVERIFY(!reminder.uid.isEmpty());
        QCOMPARE(reminder.fileName, reminder.uid + ".ics");
        const QByteArray text = contents(m_list + "/" + reminder.fileName);
        QVERIFY(text.contains("PRODID:-//Tallowfen//Reminders//EN"));
        // A new file holds exactly one VTODO, named by its UID.
        QCOMPARE(text.count("BEGIN:VTODO"), 1);
        QVERIFY(text.contains("UID:" + reminder.uid.toUtf8()));
        QVERIFY(text.contains("DTSTAMP:20260314T093000Z"));
    }

    void everyFieldRoundTrips_data()
    {
        QTest::addColumn<Reminder>("reminder");
        const QDateTime due(QDate(2026, 3, 20), QTime(17, 0), QTimeZone::utc());
        Reminder plain;
        // The title and notes hold non-ASCII letters, markup characters, a newline, a semicolon
        // and a comma, which the round trip must restore exactly.
        plain.title = "Grüße & <more>";
        plain.notes = "Line one\nLine two; with, marks";
        plain.priority = 5;
        plain.due = due.toLocalTime();
        QTest::newRow("text, priority, due") << plain;
        Reminder completed = plain;
        completed.completed = true;
        QTest::newRow("completed") << completed;
        // Each rule becomes its own data row, named after the rule.
        for (const char *rule : { "FREQ=DAILY", "FREQ=WEEKLY;INTERVAL=2", "FREQ=MONTHLY;COUNT=4",
                 "FREQ=YEARLY;UNTIL=20300101T000000Z", "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,WE" }) {
            Reminder repeating = plain;
            repeating.recurrenceRules = { rule };
            QTest::newRow(rule) << repeating;
        }
        Reminder dated = plain;
        // An alarm at a fixed time: 3600 s, or one hour, before the due time of 17:00 UTC.
        dated.alarms = { ReminderAlarm::atDate(due.addSecs(-3600).toLocalTime()) };
        QTest::newRow("date alarm") << dated;
        Reminder ahead = plain;
        ahead.start = due.addDays(-1).toLocalTime();
        // -900 means 15 minutes before the start and 300 means 5 minutes after the due time, so
        // both alarms are relative.
        ahead.alarms = { ReminderAlarm::fromStart(-900), ReminderAlarm::fromDue(300) };
        QTest::newRow("duration alarms") << ahead;
        Reminder place = plain;
        place.location = "Main Street 1, Springfield";
        place.geo = GeoPoint { 47.376887, 8.541694 };
        // An alarm on leaving the place, with a radius of 250.5.
        place.alarms = { ReminderAlarm::atPlace(ReminderAlarm::Proximity::Depart, 250.5) };
        QTest::newRow("place alarm") << place;
        Reminder shown = dated;
        // Acknowledged 60 s before Now, which is 09:29 UTC.
        shown.alarms.first().acknowledged = Now.addSecs(-60).toLocalTime();
        QTest::newRow("acknowledged") << shown;
    }

    void everyFieldRoundTrips()
    {
        QFETCH(Reminder, reminder);
        const Reminder stored = saved(reminder);
        const Reminder read = readBack();
        QVERIFY(read.sameFields(stored));
        QVERIFY(read.writable);
        // A second write that changes one field leaves the others as they were.
        Reminder edited = read;
        edited.title = "Renamed";
        saved(edited);
        Reminder expected = stored;
        expected.title = "Renamed";
        QVERIFY(readBack().sameFields(expected));
    }

    void whatTheProgramDoesNotEditIsKept()
    {
        writeFile(m_list + "/other.ics",
            calendar("UID:other-1\r\nSUMMARY:Old\r\nX-OTHER-APP:keep me\r\nCATEGORIES:HOME\r\n"
                     "RRULE:FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,WE;COUNT=4\r\n"));
        Reminder read = readBack();
        QVERIFY(read.writable);
        QCOMPARE(read.uid, QString("other-1"));
        read.title = "New";
        saved(read);
        const QByteArray text = contents(m_list + "/other.ics");
        QVERIFY(text.contains("SUMMARY:New"));
        QVERIFY(text.contains("X-OTHER-APP:keep me"));
        QVERIFY(text.contains("CATEGORIES:HOME"));
        QVERIFY(text.contains("PRODID:-//Other//Tasks//EN"));
        // Takes the RRULE line up to its CR. Each part is checked on its own, so the order in
        // which they are written back does not matter.
        const QByteArray rule = text.mid(text.indexOf("RRULE:")).split('\r').first();
        for (const char *part : { "FREQ=WEEKLY", "INTERVAL=3", "BYDAY=MO,WE", "COUNT=4" })
            QVERIFY2(rule.contains(part), rule.constData());
    }

    void anItemLibicalCannotWriteWholeIsNeverRewritten_data()
    {
        QTest::addColumn<QByteArray>("todo");
        // Rows: a VLOCATION inside an alarm, a PROXIMITY property, and a parameter on an X-
        // property. Each must be read but marked not writable.
        QTest::newRow("VLOCATION") << QByteArray(
            "UID:far\r\nSUMMARY:Far\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
            "TRIGGER:-PT5M\r\nBEGIN:VLOCATION\r\nUID:1\r\nURL:geo:1,2\r\n"
            "END:VLOCATION\r\nEND:VALARM\r\n");
        QTest::newRow("PROXIMITY") << QByteArray(
            "UID:far\r\nSUMMARY:Far\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\n"
            "TRIGGER:-PT5M\r\nPROXIMITY:ARRIVE\r\nEND:VALARM\r\n");
        QTest::newRow("parameter of an X- property") << QByteArray("UID:far\r\nSUMMARY:Far\r\nX-A;B=c:d\r\n");
    }

    void anItemLibicalCannotWriteWholeIsNeverRewritten()
    {
        QFETCH(QByteArray, todo);
        const QByteArray text = calendar(todo);
        writeFile(m_list + "/far.ics", text);
        Reminder read = readBack();
        QCOMPARE(read.title, QString("Far"));
        QVERIFY(!read.writable);
        read.title = "Near";
        QVERIFY(!m_store->saveReminder(read).ok());
        // The save is refused and the file stays byte for byte as it was.
        QCOMPARE(contents(m_list + "/far.ics"), text);
    }

    void aDamagedFileIsSkippedAndKept()
    {
        // The calendar never closes, so the file cannot be read.
        writeFile(m_list + "/broken.ics", "BEGIN:VCALENDAR\r\nthis is no calendar");
        Reminder good;
        good.title = "Good";
        saved(good);
        // ignoreMessage also requires that the warning naming broken.ics is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Skipped a reminder file .*broken.ics"));
        const ReminderSnapshot snapshot = fetched();
        QCOMPARE(snapshot.reminders.size(), 1);
        QCOMPARE(snapshot.reminders.first().title, QString("Good"));
        // The unreadable file is neither removed nor rewritten.
        QCOMPARE(contents(m_list + "/broken.ics"), QByteArray("BEGIN:VCALENDAR\r\nthis is no calendar"));
    }

    void movesRemovesAndRemovesLists()
    {
        const Result<ReminderList> other = m_store->createList("Other", {});
        QVERIFY(other.ok());
        Reminder reminder;
        reminder.title = "Move me";
        reminder = saved(reminder);
        // The test expects the passed reminder's listId to be updated, and its file moved under
        // the same name.
        QVERIFY(m_store->moveReminder(reminder, other.value().id).ok());
        QCOMPARE(reminder.listId, other.value().id);
        QVERIFY(!QFile::exists(path(m_list + "/" + reminder.fileName)));
        QVERIFY(QFile::exists(path(other.value().id + "/" + reminder.fileName)));
        QVERIFY(m_store->removeReminder(reminder).ok());
        QVERIFY(!QFile::exists(path(other.value().id + "/" + reminder.fileName)));
        QVERIFY(m_store->removeList(other.value().id).ok());
        // Removing a list deletes its folder.
        QVERIFY(!QFileInfo::exists(path(other.value().id)));
        // An id that points outside the root is refused.
        QVERIFY(!m_store->removeList("../elsewhere").ok());
    }

    void anOutsideWriteTellsOfTheChange()
    {
        QSignalSpy changed(m_store.get(), &ReminderStore::changed);
        writeFile(m_list + "/outside.ics", calendar("UID:outside\r\nSUMMARY:From elsewhere\r\n"));
        // A single write may be reported more than once, so any count from one up passes.
        QTRY_VERIFY(changed.count() >= 1);
        QCOMPARE(readBack().title, QString("From elsewhere"));
    }

    void aFetchWhoseAskerIsGoneAnswersNobody()
    {
        bool answered = false;
        // The asker is deleted before the store can answer, so its callback must never run.
        auto *asker = new QObject;
        m_store->fetchReminders(asker, [&](const ReminderSnapshot &) { answered = true; });
        delete asker;
        fetched(); // the fetches run in order: once this one answered, the first has too
        QVERIFY(!answered);
    }
};

TALLOWFEN_TEST_MAIN(IcalReminderStoreTest)
#include "tst_icalreminderstore.moc"
