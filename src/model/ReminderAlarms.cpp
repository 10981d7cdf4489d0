/*
 * Watches the open reminders from each store fetch and raises desktop notices for their alarms.
 * Date alarms are handled by a single-shot timer that checkAlarms() re-arms for the next alarm
 * time, capped at RecheckMilliseconds. Place alarms are handled by position updates, which compare
 * each alarm's inside or outside side with the side seen before. A shown alarm is acknowledged in
 * the store when the reminder is writable, otherwise in the program's own record, and always in a
 * per-run map; acknowledged() takes the latest of these. followPlaces() keeps position updates
 * running only while an unacknowledged place alarm remains and reminders are enabled.
 */
#include "ReminderAlarms.h"

#include "foundation/Logging.h"
#include "model/EKReminderStoreHolder.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/Clock.h"
#include "platform/DesktopNotifications.h"
#include "platform/PositionSource.h"
#include "platform/ReminderRecurrence.h"

#include <algorithm>

namespace {

bool isPlaceAlarm(const ReminderAlarm &alarm)
{
    return alarm.proximity != ReminderAlarm::Proximity::None;
}

// The first time a date alarm fires: its date, or its offset from the reminder's start or due date.
QDateTime firstTime(const Reminder &reminder, const ReminderAlarm &alarm)
{
    if (alarm.absoluteDate)
        return *alarm.absoluteDate;
    // The due date is the anchor when the alarm asks for it or there is no start. For example, an
    // offset of -900 seconds from a due time of 10:00 gives 9:45. With no anchor the time is
    // invalid, and callers skip that alarm.
    const std::optional<QDateTime> &anchor
        = alarm.relativeToDue || !reminder.start ? reminder.due : reminder.start;
    return anchor ? anchor->addSecs(alarm.relativeOffset) : QDateTime();
}

QString titleOf(const Reminder &reminder)
{
    return reminder.title.isEmpty() ? QStringLiteral("Reminder") : reminder.title;
}

} // namespace

ReminderAlarms::ReminderAlarms(EKReminderStoreHolder &holder, QObject *parent)
    : QObject(parent)
    , m_holder(holder)
{
    // The timer is single-shot because checkAlarms() starts it again each time with the wait to
    // the next alarm.
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ReminderAlarms::checkAlarms);
    connect(&holder, &EKReminderStoreHolder::remindersFetched, this, &ReminderAlarms::takeOpen);
    connect(&Platform::get<PositionSource>(), &PositionSource::positionChanged, this,
        &ReminderAlarms::positionChanged);
    // fire() maps notice ids to reminder uids. A summary notice maps to an empty uid, and that uid
    // is still emitted when the notice is opened.
    connect(
        &Platform::get<DesktopNotifications>(), &DesktopNotifications::opened, this, [this](quint32 notice) {
            if (m_noticeUids.contains(notice))
                emit reminderOpenRequested(m_noticeUids.value(notice));
        });
    // Turning reminders on or off re-runs checkAlarms, which also starts or stops position updates
    // through followPlaces.
    connect(&IOSMenuSettingsHolder::commonHolder(), &IOSMenuSettingsHolder::changed, this,
        [this](const QString &key) {
            if (key == IOSMenuSettingsHolder::IsReminderActiveKey)
                checkAlarms();
        });
}

bool ReminderAlarms::enabled() const
{
    return IOSMenuSettingsHolder::commonHolder().remindersEnabled();
}

void ReminderAlarms::takeOpen(const ReminderSnapshot &snapshot)
{
    m_open = snapshot.reminders;
    // Completed reminders are dropped before any other method looks at m_open.
    m_open.removeIf([](const Reminder &reminder) { return reminder.completed; });
    QSet<QString> recorded;
    for (const Reminder &reminder : std::as_const(m_open)) {
        // Only non-writable open reminders add their alarm keys, so the set given to keepOnly
        // holds no keys of writable or no longer fetched reminders.
        for (qsizetype i = 0; !reminder.writable && i < reminder.alarms.size(); ++i)
            recorded.insert(keyOf(reminder, i));
    }
    m_record.keepOnly(recorded);
    checkAlarms();
}

QString ReminderAlarms::keyOf(const Reminder &reminder, qsizetype alarm)
{
    // For example, list L, uid U and alarm index 1 give "L/U#1".
    return reminder.listId + QLatin1Char('/') + reminder.uid + QLatin1Char('#') + QString::number(alarm);
}

QDateTime ReminderAlarms::acknowledged(const Reminder &reminder, qsizetype alarm) const
{
    const QString key = keyOf(reminder, alarm);
    // The store's own acknowledgement, the saved record and this run's map are compared, and the
    // latest valid time wins; the result is invalid when none of them is set.
    QDateTime latest = reminder.alarms.at(alarm).acknowledged.value_or(QDateTime());
    for (const QDateTime &shown : { m_record.shown(key), m_shownThisRun.value(key) }) {
        if (shown.isValid() && (!latest.isValid() || shown > latest))
            latest = shown;
    }
    return latest;
}

void ReminderAlarms::checkAlarms()
{
    followPlaces();
    // While reminders are disabled nothing fires, but the timer still polls every
    // RecheckMilliseconds so alarms resume once reminders are enabled again.
    if (!enabled()) {
        m_timer.start(RecheckMilliseconds);
        return;
    }
    const QDateTime now = Platform::get<Clock>().now();
    fire(dueAlarms(now), now);
    const QDateTime next = nextAlarm();
    // The wait is clamped to 0..RecheckMilliseconds: a next time already past fires at once, and
    // an alarm three hours away is still rechecked after RecheckMilliseconds.
    const qint64 wait = next.isValid() ? std::clamp<qint64>(now.msecsTo(next), 0, RecheckMilliseconds)
                                       : RecheckMilliseconds;
    m_timer.start(int(wait));
}

QList<ReminderAlarms::Due> ReminderAlarms::dueAlarms(const QDateTime &now) const
{
    QList<Due> due;
    for (const Reminder &reminder : m_open) {
        for (qsizetype i = 0; i < reminder.alarms.size(); ++i) {
            const ReminderAlarm &alarm = reminder.alarms.at(i);
            const QDateTime first = firstTime(reminder, alarm);
            if (isPlaceAlarm(alarm) || !first.isValid())
                continue;
            // With no acknowledgement, the window starts one second before the first time, so that
            // the first time lies inside it.
            const QDateTime shown = acknowledged(reminder, i);
            // A repeating alarm missed several times fires once, for its latest time.
            if (ReminderRecurrence::lastDateBetween(
                    reminder.recurrenceRules, first, shown.isValid() ? shown : first.addSecs(-1), now)
                    .isValid())
                due.append({ reminder, i });
        }
    }
    return due;
}

QDateTime ReminderAlarms::nextAlarm() const
{
    const QDateTime now = Platform::get<Clock>().now();
    QDateTime next;
    for (const Reminder &reminder : m_open) {
        for (qsizetype i = 0; i < reminder.alarms.size(); ++i) {
            const QDateTime first = firstTime(reminder, reminder.alarms.at(i));
            if (isPlaceAlarm(reminder.alarms.at(i)) || !first.isValid())
                continue;
            const QDateTime shown = acknowledged(reminder, i);
            // An acknowledgement later than now moves the start of the search to that
            // acknowledgement.
            const QDateTime after = shown.isValid() && shown > now ? shown : now;
            const QDateTime date = ReminderRecurrence::nextDateAfter(reminder.recurrenceRules, first, after);
            if (date.isValid() && (!next.isValid() || date < next))
                next = date;
        }
    }
    return next;
}

void ReminderAlarms::fire(const QList<Due> &due, const QDateTime &now)
{
    if (due.isEmpty())
        return;
    DesktopNotifications &notifications = Platform::get<DesktopNotifications>();
    // More than NoticesAtOnce due alarms become one summary notice that lists their titles.
    if (due.size() > NoticesAtOnce) {
        QStringList titles;
        for (const Due &one : due)
            titles.append(titleOf(one.reminder));
        const quint32 notice = notifications.notify(
            { tr("%n reminders are due", nullptr, int(due.size())), titles.join('\n') });
        m_noticeUids.insert(notice, QString());
    } else {
        for (const Due &one : due) {
            const quint32 notice = notifications.notify({ titleOf(one.reminder), one.reminder.notes });
            m_noticeUids.insert(notice, one.reminder.uid);
        }
    }
    // Every due alarm is acknowledged with the same time, whether it got its own notice or only a
    // line in the summary.
    for (const Due &one : due)
        acknowledge(one, now);
}

void ReminderAlarms::acknowledge(const Due &due, const QDateTime &now)
{
    // This run's map is written first, so the alarm does not fire again in this run even when the
    // store save below fails.
    m_shownThisRun.insert(keyOf(due.reminder, due.alarm), now);
    // An item the store cannot write back whole is left as it is; the program's own record keeps the time.
    if (!due.reminder.writable) {
        m_record.setShown(keyOf(due.reminder, due.alarm), now);
        return;
    }
    // A copy with this alarm's acknowledged time set is saved; m_open keeps the old copy until the
    // next fetch, and the per-run map covers the gap.
    Reminder shown = due.reminder;
    shown.alarms[due.alarm].acknowledged = now;
    const Result<void> saved = m_holder.essStore().saveReminder(shown);
    if (!saved.ok())
        qCWarning(lcModel) << "The alarm of a reminder was not marked as shown:" << saved.error();
}

void ReminderAlarms::positionChanged(const GeoPoint &position)
{
    if (!enabled())
        return;
    QList<Due> crossed;
    for (const Reminder &reminder : std::as_const(m_open)) {
        for (qsizetype i = 0; reminder.geo && i < reminder.alarms.size(); ++i) {
            const ReminderAlarm &alarm = reminder.alarms.at(i);
            // Once a place alarm is acknowledged, acknowledged() stays valid for it, so it never
            // fires again.
            if (!isPlaceAlarm(alarm) || acknowledged(reminder, i).isValid())
                continue;
            // A radius of zero or less falls back to DefaultRadius.
            const bool inside
                = position.distanceTo(*reminder.geo) <= (alarm.radius > 0 ? alarm.radius : DefaultRadius);
            const QString key = keyOf(reminder, i);
            // The first position only tells on which side the computer is.
            const bool entered = m_inside.contains(key) && inside && !m_inside.value(key);
            const bool left = m_inside.contains(key) && !inside && m_inside.value(key);
            // The side is stored after the comparison, so the next position is compared against
            // this one.
            m_inside.insert(key, inside);
            if ((entered && alarm.proximity == ReminderAlarm::Proximity::Arrive)
                || (left && alarm.proximity == ReminderAlarm::Proximity::Depart))
                crossed.append({ reminder, i });
        }
    }
    fire(crossed, Platform::get<Clock>().now());
    // Called after firing, so position updates stop once the last waiting place alarm has been
    // acknowledged.
    followPlaces();
}

void ReminderAlarms::followPlaces()
{
    bool waiting = false;
    for (const Reminder &reminder : std::as_const(m_open)) {
        for (qsizetype i = 0; reminder.geo && i < reminder.alarms.size(); ++i)
            waiting
                = waiting || (isPlaceAlarm(reminder.alarms.at(i)) && !acknowledged(reminder, i).isValid());
    }
    PositionSource &source = Platform::get<PositionSource>();
    if (waiting && enabled()) {
        source.start();
        return;
    }
    source.stop();
    // Clearing the sides means that, after updates start again, the first position only records a
    // side and cannot fire.
    m_inside.clear();
}
