/*
 * Converts one VTODO of an iCalendar text into a Reminder and back, using libical. Reading parses
 * the text and takes the root if it is a VTODO, or else the root's first VTODO. A reminder is
 * marked writable only when libical's re-serialised text has the same sorted line shapes as the
 * source. Writing parses the reminder's source again, reads it as `was`, and rewrites only the
 * properties whose fields differ between the two, then stamps DTSTAMP and LAST-MODIFIED. With no
 * source, or no VTODO in it, writing builds a new calendar instead. The roots are owned by
 * Component; children belong to their parent component.
 */
#include "IcalReminderCodec.h"

#include "platform/linux/IcalTime.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

namespace {

struct ComponentFree
{
    // Freeing the root frees the whole tree, so only roots are owned here.
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

QString text(const char *value)
{
    // A null from libical becomes a null QString.
    return value ? QString::fromUtf8(value) : QString();
}

QByteArray takeString(char *value)
{
    // The bytes are copied before the buffer is freed; null gives an empty array.
    QByteArray bytes(value ? value : "");
    icalmemory_free_buffer(value);
    return bytes;
}

// Accepts a bare VTODO as well as one inside a VCALENDAR; only the first VTODO is used.
icalcomponent *todoOf(icalcomponent *root)
{
    if (!root)
        return nullptr;
    if (icalcomponent_isa(root) == ICAL_VTODO_COMPONENT)
        return root;
    return icalcomponent_get_first_component(root, ICAL_VTODO_COMPONENT);
}

QList<icalproperty *> propertiesOf(
    icalcomponent *component, icalproperty_kind kind, const char *xName = nullptr)
{
    QList<icalproperty *> found;
    // The found properties are collected into a list, so callers can remove them afterwards
    // without disturbing libical's walk over the component.
    for (icalproperty *property = icalcomponent_get_first_property(component, kind); property;
         property = icalcomponent_get_next_property(component, kind)) {
        // X-names are matched in any letter case; with no xName, every property of the kind
        // matches.
        if (!xName || qstricmp(icalproperty_get_x_name(property), xName) == 0)
            found.append(property);
    }
    return found;
}

QList<icalcomponent *> alarmsOf(icalcomponent *todo)
{
    QList<icalcomponent *> alarms;
    for (icalcomponent *alarm = icalcomponent_get_first_component(todo, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(todo, ICAL_VALARM_COMPONENT))
        alarms.append(alarm);
    return alarms;
}

void removeAll(icalcomponent *component, icalproperty_kind kind, const char *xName = nullptr)
{
    // Removing properties during the walk would upset libical's cursor, which is why propertiesOf
    // collects them first.
    for (icalproperty *property : propertiesOf(component, kind, xName)) {
        icalcomponent_remove_property(component, property);
        icalproperty_free(property);
    }
}

QString xValue(icalcomponent *component, const char *name)
{
    const QList<icalproperty *> found = propertiesOf(component, ICAL_X_PROPERTY, name);
    // Of several X properties with the same name, only the first is read.
    return found.isEmpty() ? QString() : text(icalproperty_get_x(found.first()));
}

void setX(icalcomponent *component, const char *name, const QString &value)
{
    // An empty value removes the property and writes no new one.
    removeAll(component, ICAL_X_PROPERTY, name);
    if (value.isEmpty())
        return;
    icalproperty *property = icalproperty_new_x(value.toUtf8().constData());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(component, property);
}

QDateTime timeOf(icalcomponent *component, icalproperty_kind kind)
{
    return IcalTime::propertyDateTime(icalcomponent_get_first_property(component, kind));
}

std::optional<QDateTime> optionalTime(const QDateTime &time)
{
    // An invalid time, meaning the property is absent, gives nullopt.
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// --- the lines of a text, for telling whether libical keeps them all ---

// Each content line's name and parameter names ("X-FOO;A"): what a rewrite must keep, whatever form
// it gives the values.
QStringList lineShapes(const QByteArray &text)
{
    // Made once: compiled for each file, it took about a third of the time of a fetch.
    static const QRegularExpression continuation(QStringLiteral("\n[ \t]"));
    // Unfolds the text: CRLF becomes LF, and a line break followed by a space or tab joins the two
    // lines.
    QString unfolded = QString::fromUtf8(text);
    unfolded.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unfolded.replace(continuation, QString());
    QStringList shapes;
    // Each line is cut at every ';' and ':' outside double quotes, and each part keeps only its
    // text before '=', in upper case.
    for (const QString &line : unfolded.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList parts;
        QString part;
        bool quoted = false;
        for (const QChar c : line) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            if (!quoted && (c == QLatin1Char(':') || c == QLatin1Char(';'))) {
                parts.append(part.section(QLatin1Char('='), 0, 0).trimmed().toUpper());
                part.clear();
                // The first unquoted ':' ends the name and parameters, so the value is never
                // looked at; a quoted "A:B" does not cut the line.
                if (c == QLatin1Char(':'))
                    break;
                continue;
            }
            part.append(c);
        }
        const QString name = parts.value(0);
        QStringList parameters = parts.mid(1);
        // Parameter names are sorted so that a reordering is not counted as a change:
        // "DUE;VALUE=DATE;TZID=X:..." gives "DUE;TZID;VALUE".
        parameters.sort();
        // BEGIN and END lines keep their value, so the component kinds themselves must match.
        if (name == QLatin1String("BEGIN") || name == QLatin1String("END"))
            shapes.append(line.trimmed().toUpper());
        else
            shapes.append((QStringList { name } + parameters).join(QLatin1Char(';')));
    }
    // Sorting the whole list ignores line order, but duplicate lines still count.
    shapes.sort();
    return shapes;
}

// --- reading ---

ReminderAlarm readAlarm(icalcomponent *component)
{
    // Fields whose property is absent keep the ReminderAlarm defaults.
    ReminderAlarm alarm;
    if (icalproperty *trigger = icalcomponent_get_first_property(component, ICAL_TRIGGER_PROPERTY)) {
        const icaltriggertype value = icalproperty_get_trigger(trigger);
        // A non-null time means an absolute trigger; otherwise the duration is used.
        if (!icaltime_is_null_time(value.time)) {
            alarm.absoluteDate = IcalTime::toDateTime(value.time);
        } else {
            // The offset is in seconds: a trigger of -PT15M gives -900.
            alarm.relativeOffset = icaldurationtype_as_int(value.duration);
            icalparameter *related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
            // Only RELATED=END ties the alarm to the due date; with no RELATED parameter the alarm
            // is relative to the start.
            alarm.relativeToDue = related && icalparameter_get_related(related) == ICAL_RELATED_END;
        }
    }
    alarm.acknowledged = optionalTime(timeOf(component, ICAL_ACKNOWLEDGED_PROPERTY));
    // Read in any letter case; any value other than ARRIVE or DEPART leaves the default proximity.
    const QString proximity = xValue(component, IcalReminderCodec::ProximityProperty).toUpper();
    if (proximity == QLatin1String("ARRIVE"))
        alarm.proximity = ReminderAlarm::Proximity::Arrive;
    else if (proximity == QLatin1String("DEPART"))
        alarm.proximity = ReminderAlarm::Proximity::Depart;
    // A missing or non-numeric radius gives 0.
    alarm.radius = xValue(component, IcalReminderCodec::RadiusProperty).toDouble();
    return alarm;
}

Reminder readTodo(icalcomponent *todo)
{
    Reminder reminder;
    reminder.uid = text(icalcomponent_get_uid(todo));
    reminder.title = text(icalcomponent_get_summary(todo));
    reminder.notes = text(icalcomponent_get_description(todo));
    reminder.location = text(icalcomponent_get_location(todo));
    // Priority is set only when the property exists.
    if (icalproperty *priority = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY))
        reminder.priority = icalproperty_get_priority(priority);
    // Either STATUS:COMPLETED or a COMPLETED timestamp marks the reminder as done.
    reminder.completed = icalcomponent_get_status(todo) == ICAL_STATUS_COMPLETED
        || icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY);
    reminder.start = optionalTime(timeOf(todo, ICAL_DTSTART_PROPERTY));
    reminder.due = optionalTime(timeOf(todo, ICAL_DUE_PROPERTY));
    // Each RRULE is kept as its text, in file order.
    for (icalproperty *rule : propertiesOf(todo, ICAL_RRULE_PROPERTY))
        reminder.recurrenceRules.append(text(icalproperty_get_value_as_string(rule)));
    if (icalproperty *geo = icalcomponent_get_first_property(todo, ICAL_GEO_PROPERTY)) {
        const icalgeotype point = icalproperty_get_geo(geo);
        reminder.geo = GeoPoint { point.lat, point.lon };
    }
    for (icalcomponent *alarm : alarmsOf(todo))
        reminder.alarms.append(readAlarm(alarm));
    return reminder;
}

// --- writing ---

void setText(icalcomponent *todo, icalproperty_kind kind, const QString &value)
{
    // Old properties are removed first, so at most one remains; an empty value leaves none.
    removeAll(todo, kind);
    if (value.isEmpty())
        return;
    icalproperty *property = icalproperty_new(kind);
    icalproperty_set_value(property, icalvalue_new_text(value.toUtf8().constData()));
    icalcomponent_add_property(todo, property);
}

void setTime(icalcomponent *component, icalproperty_kind kind, const std::optional<QDateTime> &time)
{
    removeAll(component, kind);
    if (!time)
        return;
    icalproperty *property = icalproperty_new(kind);
    // The time is stored as a date-time converted by IcalTime::utc.
    icalproperty_set_value(property, icalvalue_new_datetime(IcalTime::utc(*time)));
    icalcomponent_add_property(component, property);
}

void setTrigger(icalcomponent *component, const ReminderAlarm &alarm)
{
    removeAll(component, ICAL_TRIGGER_PROPERTY);
    // Both parts start null, so only the one set below is written.
    icaltriggertype trigger;
    trigger.time = icaltime_null_time();
    trigger.duration = icaldurationtype_null_duration();
    if (alarm.absoluteDate)
        trigger.time = IcalTime::utc(*alarm.absoluteDate);
    else
        trigger.duration = icaldurationtype_from_int(int(alarm.relativeOffset));
    icalproperty *property = icalproperty_new_trigger(trigger);
    // VALUE=DATE-TIME marks an absolute trigger. RELATED=END is added only for a trigger relative
    // to the due date. A trigger relative to the start gets no parameter, which readAlarm reads
    // back as relative to the start.
    if (alarm.absoluteDate)
        icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_DATETIME));
    else if (alarm.relativeToDue)
        icalproperty_add_parameter(property, icalparameter_new_related(ICAL_RELATED_END));
    icalcomponent_add_property(component, property);
}

// Writes what differs from the alarm as it was; everything for a new alarm (no `was`).
void writeAlarm(icalcomponent *component, const ReminderAlarm &alarm, const ReminderAlarm *was)
{
    // The trigger is rewritten only when one of its three fields changed; otherwise its original
    // form stays.
    if (!was || alarm.absoluteDate != was->absoluteDate || alarm.relativeOffset != was->relativeOffset
        || alarm.relativeToDue != was->relativeToDue)
        setTrigger(component, alarm);
    if (!was || alarm.acknowledged != was->acknowledged)
        setTime(component, ICAL_ACKNOWLEDGED_PROPERTY, alarm.acknowledged);
    if (!was || alarm.proximity != was->proximity) {
        // A proximity not in this map gives an empty name, and setX then removes the property.
        static const QHash<ReminderAlarm::Proximity, QString> names
            = { { ReminderAlarm::Proximity::Arrive, QStringLiteral("ARRIVE") },
                  { ReminderAlarm::Proximity::Depart, QStringLiteral("DEPART") } };
        setX(component, IcalReminderCodec::ProximityProperty, names.value(alarm.proximity));
    }
    // A radius of 0 or less removes the property; otherwise it is written with up to 12
    // significant digits.
    if (!was || alarm.radius != was->radius)
        setX(component, IcalReminderCodec::RadiusProperty,
            alarm.radius > 0 ? QString::number(alarm.radius, 'g', 12) : QString());
}

icalcomponent *newAlarm(const Reminder &reminder)
{
    icalcomponent *alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
    // A new alarm gets ACTION:DISPLAY and a DESCRIPTION, which is the title or "Reminder" when the
    // title is empty.
    icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    const QString description = reminder.title.isEmpty() ? QStringLiteral("Reminder") : reminder.title;
    icalcomponent_add_property(alarm, icalproperty_new_description(description.toUtf8().constData()));
    return alarm;
}

void writeAlarms(icalcomponent *todo, const Reminder &reminder, const Reminder &was)
{
    QList<icalcomponent *> components = alarmsOf(todo);
    // Alarms are matched by position: if the file holds 3 and the reminder 2, the last one in the
    // file is removed and freed.
    while (components.size() > reminder.alarms.size()) {
        icalcomponent *gone = components.takeLast();
        icalcomponent_remove_component(todo, gone);
        icalcomponent_free(gone);
    }
    // Kept positions are diffed against was.alarms.value(i); positions beyond the file's alarms
    // become new alarms, written in full and appended.
    for (qsizetype i = 0; i < reminder.alarms.size(); ++i) {
        if (i < components.size()) {
            const ReminderAlarm before = was.alarms.value(i);
            writeAlarm(components.at(i), reminder.alarms.at(i), &before);
            continue;
        }
        icalcomponent *alarm = newAlarm(reminder);
        writeAlarm(alarm, reminder.alarms.at(i), nullptr);
        icalcomponent_add_component(todo, alarm);
    }
}

void writeStatus(icalcomponent *todo, bool completed, const QDateTime &now)
{
    // STATUS is always written again. COMPLETED is stamped with `now` only on completion, and
    // reopening a reminder drops it.
    removeAll(todo, ICAL_STATUS_PROPERTY);
    removeAll(todo, ICAL_COMPLETED_PROPERTY);
    icalcomponent_add_property(
        todo, icalproperty_new_status(completed ? ICAL_STATUS_COMPLETED : ICAL_STATUS_NEEDSACTION));
    if (completed)
        setTime(todo, ICAL_COMPLETED_PROPERTY, now);
}

void writeFields(icalcomponent *todo, const Reminder &reminder, const Reminder &was, const QDateTime &now)
{
    // Each field is compared with `was`, so unchanged properties keep their source form.
    if (reminder.title != was.title)
        setText(todo, ICAL_SUMMARY_PROPERTY, reminder.title);
    if (reminder.notes != was.notes)
        setText(todo, ICAL_DESCRIPTION_PROPERTY, reminder.notes);
    if (reminder.location != was.location)
        setText(todo, ICAL_LOCATION_PROPERTY, reminder.location);
    if (reminder.priority != was.priority) {
        removeAll(todo, ICAL_PRIORITY_PROPERTY);
        // A priority of 0 or below writes no PRIORITY property.
        if (reminder.priority > 0)
            icalcomponent_add_property(todo, icalproperty_new_priority(reminder.priority));
    }
    if (reminder.completed != was.completed)
        writeStatus(todo, reminder.completed, now);
    if (reminder.start != was.start)
        setTime(todo, ICAL_DTSTART_PROPERTY, reminder.start);
    if (reminder.due != was.due)
        setTime(todo, ICAL_DUE_PROPERTY, reminder.due);
    // When any rule differs, all rules are rewritten in the reminder's order.
    if (reminder.recurrenceRules != was.recurrenceRules) {
        removeAll(todo, ICAL_RRULE_PROPERTY);
        for (const QString &rule : reminder.recurrenceRules)
            icalcomponent_add_property(
                todo, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.toUtf8().constData())));
    }
    if (reminder.geo != was.geo) {
        removeAll(todo, ICAL_GEO_PROPERTY);
        if (reminder.geo)
            icalcomponent_add_property(
                todo, icalproperty_new_geo(icalgeotype { reminder.geo->latitude, reminder.geo->longitude }));
    }
    if (reminder.alarms != was.alarms)
        writeAlarms(todo, reminder, was);
}

Component newCalendar(const Reminder &reminder, const QDateTime &now)
{
    Component root(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    // VERSION, PRODID, UID and CREATED are written only here, when the calendar is made; DTSTAMP
    // and LAST-MODIFIED are added later by write.
    icalcomponent_add_property(root.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(root.get(), icalproperty_new_prodid(IcalReminderCodec::ProductId));
    icalcomponent *todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(reminder.uid.toUtf8().constData()));
    setTime(todo, ICAL_CREATED_PROPERTY, now);
    icalcomponent_add_component(root.get(), todo);
    return root;
}

} // namespace

namespace IcalReminderCodec {

std::optional<Reminder> read(const QByteArray &text)
{
    // A parse failure gives a null root, and the result is then nullopt.
    const Component root(icalparser_parse_string(text.constData()));
    icalcomponent *todo = todoOf(root.get());
    if (!todo)
        return std::nullopt;
    Reminder reminder = readTodo(todo);
    reminder.source = text;
    // If libical drops or reshapes a line it cannot read, the shapes differ, writable is false,
    // and the store refuses to save the reminder.
    reminder.writable
        = lineShapes(text) == lineShapes(takeString(icalcomponent_as_ical_string_r(root.get())));
    return reminder;
}

QByteArray write(const Reminder &reminder, const QDateTime &now)
{
    // An empty source skips parsing, so a new calendar is made below.
    Component root(
        reminder.source.isEmpty() ? nullptr : icalparser_parse_string(reminder.source.constData()));
    Reminder was;
    // `was` comes from the reminder's own source, so the diff is against that text. For a new
    // calendar `was` stays default, and only fields that differ from the defaults are written.
    if (icalcomponent *todo = todoOf(root.get()))
        was = readTodo(todo);
    else
        root = newCalendar(reminder, now);
    icalcomponent *todo = todoOf(root.get());
    writeFields(todo, reminder, was, now);
    // Both stamps are set on every write, even when no field changed.
    setTime(todo, ICAL_DTSTAMP_PROPERTY, now);
    setTime(todo, ICAL_LASTMODIFIED_PROPERTY, now);
    return takeString(icalcomponent_as_ical_string_r(root.get()));
}

} // namespace IcalReminderCodec
