#pragma once

#include "foundation/Result.h"
#include "platform/GeoPoint.h"
#include "platform/Platform.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

// One alarm of a reminder: at a date, at a span from the reminder's start or
// due date, or when the user arrives at or leaves its place.
struct ReminderAlarm
{
    enum class Proximity { None, Arrive, Depart };

    static ReminderAlarm atDate(const QDateTime &date);
    static ReminderAlarm fromStart(qint64 seconds);
    static ReminderAlarm fromDue(qint64 seconds);
    static ReminderAlarm atPlace(Proximity proximity, double radius);

    // Set: the alarm sounds at this date, and the offset is not used.
    std::optional<QDateTime> absoluteDate;
    // Seconds after (negative: before) the reminder's start, or its due date when relativeToDue is set
    // or it has no start.
    qint64 relativeOffset = 0;
    bool relativeToDue = false;
    // A place alarm sounds at the reminder's geo point, within the radius (metres).
    Proximity proximity = Proximity::None;
    double radius = 0;
    // When the alarm was last shown to the user.
    std::optional<QDateTime> acknowledged;

    bool operator==(const ReminderAlarm &) const = default;
};

// One reminder as the store keeps it. The fields are those the program shows
// and edits; everything else of the stored item is kept as it was.
struct Reminder
{
    QString uid;
    QString listId;
    QString title;
    QString notes;
    // 0 none, 1 high to 9 low.
    int priority = 0;
    bool completed = false;
    std::optional<QDateTime> start;
    std::optional<QDateTime> due;
    // Recurrence rules as written ("FREQ=WEEKLY;INTERVAL=3;BYDAY=MO"), every part kept.
    QStringList recurrenceRules;
    // The place of place alarms: its title and point.
    QString location;
    std::optional<GeoPoint> geo;
    QList<ReminderAlarm> alarms;

    // Where the store keeps the item: the file's name in its list's folder and the text read from it.
    QString fileName;
    QByteArray source;
    // False for an item the store cannot write back without losing part of it: it is shown and
    // alerts, but never rewritten.
    bool writable = true;

    bool sameFields(const Reminder &other) const;
};

// A reminder list: its folder's name, title and colour (kept, not shown).
struct ReminderList
{
    QString id;
    QString title;
    QString color;

    bool operator==(const ReminderList &) const = default;
};

// Where new lists may be kept; the store has one local source.
struct ReminderSource
{
    enum Kind { Local = 0 };

    QString title;
    int kind = Local;
};

// What one fetch read: the lists in title order and every reminder of them, completed ones included.
struct ReminderSnapshot
{
    QList<ReminderList> lists;
    QList<Reminder> reminders;
};

// The user's reminder lists and reminders. Saves happen at once; fetches read
// everything off the main thread and answer on it. changed() tells of every
// change, the program's own and other programs', once things have settled.
class ReminderStore : public QObject
{
    Q_OBJECT

public:
    using FetchDone = std::function<void(const ReminderSnapshot &)>;

    // Reads every list and reminder; `done` runs on the main thread with the answer, unless `context`
    // is gone by then.
    virtual void fetchReminders(QObject *context, FetchDone done) = 0;
    virtual QList<ReminderSource> sources() const = 0;
    virtual Result<ReminderList> createList(const QString &title, const ReminderSource &source) = 0;
    virtual Result<void> removeList(const QString &listId) = 0;
    // Writes the reminder into its list; a new one (no uid) gets its uid and file here. The reminder
    // comes back as now stored.
    virtual Result<void> saveReminder(Reminder &reminder) = 0;
    virtual Result<void> removeReminder(const Reminder &reminder) = 0;
    // Moves the reminder, as it is stored, into another list.
    virtual Result<void> moveReminder(Reminder &reminder, const QString &listId) = 0;

signals:
    void changed();
};

template<> std::unique_ptr<ReminderStore> Platform::createDefault<ReminderStore>();
