/*
 * Edits one reminder at a time. setReminder turns it into Fields with fieldsFor, and showFields
 * puts them in the controls. On OK, shownFields reads the controls back and grabReminderData
 * merges them into the reminder, which is then saved to the store. m_showing and m_ruleTouched
 * make sure the recurrence rule is written only after the user has touched its controls. An
 * address typed in the place box starts an asynchronous lookup, and the chosen result supplies the
 * location, coordinate and radius.
 */
#include "ReminderEditor.h"

#include "model/EKReminderStoreHolder.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "ui/storagetabs/MYExpansionAPI.h"
#include "ui/widgets/SegmentedControl.h"
#include "web/AddressLocationRequest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTimeZone>

namespace {

// The repeat entries: frequency and interval.
struct RepeatEntry
{
    const char *frequency;
    int interval;
};
// The rows follow the order of the repeat combo's items, so a combo index is also an index here.
constexpr RepeatEntry RepeatEntries[]
    = { { "DAILY", 1 }, { "WEEKLY", 1 }, { "WEEKLY", 2 }, { "MONTHLY", 1 }, { "YEARLY", 1 } };
// Maps priority-box index to stored priority: index 0 gives 0, 1 gives 9, 2 gives 5 and 3 gives 1.
constexpr int Priorities[] = { 0, 9, 5, 1 };

// The value of a part of a rule ("FREQ=WEEKLY;INTERVAL=2"); empty when it has none.
QString rulePart(const QString &rule, const QString &name)
{
    // The name is compared without case, and the value is everything after the first '='. For
    // example, "FREQ=WEEKLY;INTERVAL=2" with "interval" gives "2".
    for (const QString &part : rule.split(QLatin1Char(';'))) {
        if (part.section(QLatin1Char('='), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return part.section(QLatin1Char('='), 1);
    }
    return {};
}

// An UNTIL value ending in Z is read as UTC and turned into local time. Without the Z it is read
// as local time. Eight digits alone give that day at midnight. Anything else gives an invalid
// QDateTime.
QDateTime untilOf(const QString &rule)
{
    const QString until = rulePart(rule, QStringLiteral("UNTIL"));
    if (until.endsWith(QLatin1Char('Z'))) {
        QDateTime utc = QDateTime::fromString(until.chopped(1), QStringLiteral("yyyyMMdd'T'HHmmss"));
        utc.setTimeZone(QTimeZone::utc());
        return utc.toLocalTime();
    }
    const QDateTime local = QDateTime::fromString(until, QStringLiteral("yyyyMMdd'T'HHmmss"));
    return local.isValid() ? local
                           : QDateTime(QDate::fromString(until, QStringLiteral("yyyyMMdd")), QTime(0, 0));
}

QDateTimeEdit *picker(const QString &name, const QString &accessibleName)
{
    auto *picker = new QDateTimeEdit;
    picker->setObjectName(name);
    picker->setAccessibleName(accessibleName);
    picker->setCalendarPopup(true);
    return picker;
}

QCheckBox *check(const QString &name, const QString &title)
{
    auto *check = new QCheckBox(title);
    check->setObjectName(name);
    check->setAccessibleName(title);
    return check;
}

} // namespace

ReminderEditor::ReminderEditor(EKReminderStoreHolder &holder, QWidget *parent)
    : QWidget(parent)
    , m_holder(holder)
{
    buildControls();
    setReminder(std::nullopt);
}

int ReminderEditor::priorityFor(int index)
{
    // Any index outside the table, including -1 for an empty selection, gives priority 0.
    return index >= 0 && index < 4 ? Priorities[index] : 0;
}

int ReminderEditor::priorityIndex(int priority)
{
    // A priority not in the table gives -1, which leaves the priority box without a selection.
    for (int index = 0; index < 4; ++index) {
        if (Priorities[index] == priority)
            return index;
    }
    return -1;
}

int ReminderEditor::repeatIndex(const QString &rule)
{
    const QString frequency = rulePart(rule, QStringLiteral("FREQ")).toUpper();
    // A missing or unparsable INTERVAL counts as 1.
    const int interval = qMax(1, rulePart(rule, QStringLiteral("INTERVAL")).toInt());
    // WEEKLY is handled first because two entries share it. Interval 1 gives row 1 and any other
    // gives row 2, so "FREQ=WEEKLY;INTERVAL=3" shows as every 2 weeks.
    if (frequency == QLatin1String("WEEKLY"))
        return interval == 1 ? 1 : 2;
    // The remaining frequencies are looked up among the single-entry rows. An unknown one, such as
    // HOURLY, gives -1.
    for (int index : { 0, 3, 4 }) {
        if (frequency == QLatin1String(RepeatEntries[index].frequency))
            return index;
    }
    return -1;
}

QString ReminderEditor::ruleFor(int index, const std::optional<QDateTime> &until)
{
    // An out-of-range index, such as -1 from an unknown rule, gives an empty rule.
    if (index < 0 || index >= int(std::size(RepeatEntries)))
        return {};
    // For example, index 2 with no end gives "FREQ=WEEKLY;INTERVAL=2".
    QString rule = QStringLiteral("FREQ=%1;INTERVAL=%2")
                       .arg(QLatin1String(RepeatEntries[index].frequency))
                       .arg(RepeatEntries[index].interval);
    if (until)
        rule += QStringLiteral(";UNTIL=") + until->toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    return rule;
}

ReminderAlarm &ReminderEditor::alarmForReminder(Reminder &reminder)
{
    // A reminder with no alarm gets one at offset 0 from its start, so the caller always has a
    // first alarm to change.
    if (reminder.alarms.isEmpty())
        reminder.alarms.append(ReminderAlarm::fromStart(0));
    return reminder.alarms.first();
}

ReminderEditor::Fields ReminderEditor::fieldsFor(const Reminder &reminder, const QDateTime &now)
{
    Fields fields;
    fields.title = reminder.title;
    fields.priorityIndex = priorityIndex(reminder.priority);
    fields.notes = reminder.notes;
    // A reminder with no alarm or rule starts its date 15 minutes ahead and its end date one day
    // ahead, so ticking a check begins from the near future.
    fields.date = now.addSecs(900);
    fields.endDate = now.addSecs(86400);
    if (!reminder.alarms.isEmpty()) {
        const ReminderAlarm &alarm = reminder.alarms.first();
        fields.onADay = alarm.absoluteDate.has_value();
        fields.date = alarm.absoluteDate.value_or(fields.date);
        fields.atLocation = alarm.proximity != ReminderAlarm::Proximity::None;
        // The location is shown only when the first alarm is tied to a place.
        fields.location = fields.atLocation ? reminder.location : QString();
        fields.proximity = alarm.proximity == ReminderAlarm::Proximity::Depart ? 1 : 0;
    }
    if (!reminder.recurrenceRules.isEmpty()) {
        const QString &rule = reminder.recurrenceRules.first();
        fields.repeat = true;
        fields.repeatIndex = repeatIndex(rule);
        // An invalid UNTIL leaves the end check off and keeps the default end date.
        const QDateTime until = untilOf(rule);
        fields.end = until.isValid();
        if (fields.end)
            fields.endDate = until;
    }
    return fields;
}

// Starts from a copy of the reminder, so fields the editor does not show are kept. Only the first
// alarm and first rule are read or written.
Reminder ReminderEditor::grabReminderData(
    const Reminder &reminder, const Fields &fields, const std::optional<AddressLocation> &place)
{
    Reminder edited = reminder;
    edited.title = fields.title;
    // A priority outside the table shows no entry, and stays as it was.
    if (fields.priorityIndex >= 0)
        edited.priority = priorityFor(fields.priorityIndex);
    edited.notes = fields.notes;
    // This is measured on the unedited reminder, so a date or place alarm is removed only if one
    // was really there.
    const bool hadDateOrPlace = !reminder.alarms.isEmpty()
        && (reminder.alarms.first().absoluteDate
            || reminder.alarms.first().proximity != ReminderAlarm::Proximity::None);
    // The rule is written only where the user touched its controls: a title edit keeps every part of it.
    if (fields.ruleTouched) {
        // A rule is built only when both the date check and the repeat check are on. Otherwise
        // every rule is cleared, and an empty rule from an unknown repeat row also clears them.
        const QString rule = fields.onADay && fields.repeat
            ? ruleFor(fields.repeatIndex, fields.end ? std::optional(fields.endDate) : std::nullopt)
            : QString();
        edited.recurrenceRules = rule.isEmpty() ? QStringList() : QStringList { rule };
        if (!rule.isEmpty())
            edited.due = QDateTime(
                fields.endDate.date(), QTime(fields.endDate.time().hour(), fields.endDate.time().minute()));
    }
    if (!fields.onADay && !fields.atLocation) {
        // Both checks off: a date or place alarm goes; an alarm of another kind stays.
        if (hadDateOrPlace) {
            edited.alarms.removeFirst();
            edited.location.clear();
            edited.geo.reset();
        }
        return edited;
    }
    // From here on at least one check is on, so the alarm is fetched, or created when missing.
    ReminderAlarm &alarm = alarmForReminder(edited);
    if (fields.onADay)
        alarm.absoluteDate = fields.date;
    else
        alarm.absoluteDate.reset();
    // A date-only alarm drops its place: proximity goes to none, radius to 0, and the location and
    // coordinate are cleared.
    if (!fields.atLocation) {
        alarm.proximity = ReminderAlarm::Proximity::None;
        alarm.radius = 0;
        edited.location.clear();
        edited.geo.reset();
        return edited;
    }
    // Segment 0 means arriving, and any other segment means leaving.
    alarm.proximity
        = fields.proximity == 0 ? ReminderAlarm::Proximity::Arrive : ReminderAlarm::Proximity::Depart;
    // Without a place picked from lookup results, the existing location, coordinate and radius
    // stay, for example when only arriving or leaving changed.
    if (place) {
        edited.location = place->address;
        edited.geo = place->coordinate;
        alarm.radius = place->radius();
    }
    return edited;
}

void ReminderEditor::buildControls()
{
    setObjectName(QStringLiteral("reminderEditor"));
    m_titleField = new QLineEdit;
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_titleField->setAccessibleName(tr("Title"));
    // Giving the editor focus puts it in the title field.
    setFocusProxy(m_titleField);
    m_priorityBox = new QComboBox;
    m_priorityBox->setObjectName(QStringLiteral("priorityBox"));
    m_priorityBox->setAccessibleName(tr("Priority"));
    for (const QString &title : PriorityTitles)
        m_priorityBox->addItem(tr(qPrintable(title)), title);
    m_onADayCheck = check(QStringLiteral("onADayCheck"), tr("Alarm on a date"));
    m_datePicker = picker(QStringLiteral("datePicker"), tr("Date"));
    m_repeatCheck = check(QStringLiteral("repeatCheck"), tr("Repeat"));
    m_repeatCombo = new QComboBox;
    m_repeatCombo->setObjectName(QStringLiteral("repeatCombo"));
    m_repeatCombo->setAccessibleName(tr("Repeat every"));
    m_repeatCombo->addItems(
        { tr("Every Day"), tr("Every Week"), tr("Every 2 Weeks"), tr("Every Month"), tr("Every Year") });
    m_endCheck = check(QStringLiteral("endCheck"), tr("End repeat"));
    m_endDatePicker = picker(QStringLiteral("endDatePicker"), tr("End date"));
    m_atLocationCheck = check(QStringLiteral("atLocationCheck"), tr("Alarm at a place"));
    m_locationBox = new QComboBox;
    m_locationBox->setObjectName(QStringLiteral("locationBox"));
    m_locationBox->setAccessibleName(tr("Address"));
    m_locationBox->setEditable(true);
    // Typed text is never added as an item; the items come only from lookup results.
    m_locationBox->setInsertPolicy(QComboBox::NoInsert);
    m_places = new QStringListModel(this);
    // The places show under the address while it is typed, whatever they hold of it.
    m_completer = new QCompleter(m_places, this);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_locationBox->setCompleter(m_completer);
    m_locationStatus = new QLabel;
    m_locationStatus->setObjectName(QStringLiteral("locationStatus"));
    m_locationStatus->setAccessibleName(tr("Place search"));
    m_proximityControl = new SegmentedControl(tr("Arriving or leaving"), { tr("Arriving"), tr("Leaving") });
    m_proximityControl->setObjectName(QStringLiteral("proximityControl"));
    m_notesView = new QPlainTextEdit;
    m_notesView->setObjectName(QStringLiteral("notesView"));
    m_notesView->setAccessibleName(tr("Notes"));
    m_notesView->setTabChangesFocus(true);
    m_okButton = new QPushButton(tr("OK"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setAccessibleName(tr("OK"));

    auto *form = new QFormLayout(this);
    form->addRow(tr("Title"), m_titleField);
    form->addRow(tr("Priority"), m_priorityBox);
    form->addRow(m_onADayCheck, m_datePicker);
    form->addRow(m_repeatCheck, m_repeatCombo);
    form->addRow(m_endCheck, m_endDatePicker);
    form->addRow(m_atLocationCheck, m_locationBox);
    form->addRow(QString(), m_locationStatus);
    form->addRow(QString(), m_proximityControl);
    form->addRow(tr("Notes"), m_notesView);
    form->addRow(QString(), m_okButton);

    // toggled fires for programmatic changes too, so enabled states follow showFields as well as
    // the user.
    for (QCheckBox *box : { m_onADayCheck, m_repeatCheck, m_endCheck, m_atLocationCheck })
        connect(box, &QCheckBox::toggled, this, [this, box] { checkStateChanged(box); });
    // clicked fires only on user clicks, so only the user marks the rule as touched.
    for (QCheckBox *box : { m_onADayCheck, m_repeatCheck, m_endCheck })
        connect(box, &QCheckBox::clicked, this, [this] { m_ruleTouched = true; });
    // Date changes also come from showFields; m_showing keeps those from marking the rule.
    for (QDateTimeEdit *date : { m_datePicker, m_endDatePicker })
        connect(date, &QDateTimeEdit::dateTimeChanged, this,
            [this] { m_ruleTouched = m_ruleTouched || !m_showing; });
    connect(m_repeatCombo, &QComboBox::activated, this, [this] { m_ruleTouched = true; });
    // textEdited fires only on typing, so setEditText in showFields and placeChosen starts no
    // lookup.
    connect(m_locationBox->lineEdit(), &QLineEdit::textEdited, this, &ReminderEditor::addressEdited);
    connect(m_locationBox, &QComboBox::activated, this, &ReminderEditor::placeChosen);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
        [this](const QModelIndex &index) { placeChosen(index.row()); });
    connect(m_okButton, &QPushButton::clicked, this, &ReminderEditor::okButtonClicked);
    connect(m_titleField, &QLineEdit::returnPressed, this, &ReminderEditor::okButtonClicked);
}

void ReminderEditor::setReminder(const std::optional<Reminder> &reminder)
{
    m_editingOne = reminder;
    // Per-reminder place state is reset, so places found for the previous reminder cannot be
    // chosen for this one.
    m_chosenPlace.reset();
    m_lastLocations.clear();
    m_places->setStringList({});
    m_locationStatus->clear();
    dropLookup();
    // Without a reminder the editor is blank, and nothing in it can be edited.
    setEnabled(reminder.has_value());
    // With no reminder, the fields of a default Reminder are shown.
    showFields(fieldsFor(reminder.value_or(Reminder()), Platform::get<Clock>().now()));
}

void ReminderEditor::showFields(const Fields &fields)
{
    // Set for the whole fill, so picker changes made here do not count as user edits.
    m_showing = true;
    m_titleField->setText(fields.title);
    if (fields.priorityIndex >= 0)
        m_priorityBox->setCurrentIndex(fields.priorityIndex);
    else
        m_priorityBox->setCurrentIndex(-1);
    m_datePicker->setDateTime(fields.date);
    m_endDatePicker->setDateTime(fields.endDate);
    m_repeatCombo->setCurrentIndex(fields.repeatIndex);
    m_locationBox->setEditText(fields.location);
    m_proximityControl->setSelectedSegment(fields.proximity);
    m_notesView->setPlainText(fields.notes);
    m_onADayCheck->setChecked(fields.onADay);
    m_repeatCheck->setChecked(fields.repeat);
    m_endCheck->setChecked(fields.end);
    m_atLocationCheck->setChecked(fields.atLocation);
    // setChecked emits toggled only when the state changes, so the handlers run for all four
    // checks to make the enabled states match even when nothing changed.
    for (QCheckBox *box : { m_onADayCheck, m_repeatCheck, m_endCheck, m_atLocationCheck })
        checkStateChanged(box);
    m_ruleTouched = false;
    m_showing = false;
}

ReminderEditor::Fields ReminderEditor::shownFields() const
{
    Fields fields;
    fields.title = m_titleField->text();
    fields.priorityIndex = m_priorityBox->currentIndex();
    fields.onADay = m_onADayCheck->isChecked();
    fields.date = m_datePicker->dateTime();
    fields.repeat = m_repeatCheck->isChecked();
    fields.repeatIndex = m_repeatCombo->currentIndex();
    fields.end = m_endCheck->isChecked();
    fields.endDate = m_endDatePicker->dateTime();
    fields.atLocation = m_atLocationCheck->isChecked();
    fields.location = m_locationBox->currentText();
    // When no segment is selected, the reminder is treated as arriving.
    fields.proximity = qMax(0, m_proximityControl->selectedSegment());
    fields.notes = m_notesView->toPlainText();
    fields.ruleTouched = m_ruleTouched;
    return fields;
}

void ReminderEditor::checkStateChanged(QCheckBox *check)
{
    // Turning the date check re-runs the repeat and end handlers, so their controls follow as well
    // as its own.
    if (check == m_onADayCheck) {
        m_datePicker->setEnabled(check->isChecked());
        m_repeatCheck->setEnabled(check->isChecked());
        checkStateChanged(m_repeatCheck);
        m_endCheck->setEnabled(check->isChecked());
        checkStateChanged(m_endCheck);
    } else if (check == m_atLocationCheck) {
        m_locationBox->setEnabled(check->isChecked());
        m_proximityControl->setEnabled(check->isChecked());
    } else if (check == m_repeatCheck) {
        m_repeatCombo->setEnabled(check->isChecked());
        m_endCheck->setEnabled(check->isChecked());
        m_endDatePicker->setEnabled(check->isChecked());
    } else if (check == m_endCheck) {
        m_endDatePicker->setEnabled(check->isChecked());
    }
}

void ReminderEditor::okButtonClicked()
{
    // An empty title or a missing reminder saves nothing.
    if (m_titleField->text().isEmpty() || !m_editingOne)
        return;
    Reminder edited = grabReminderData(*m_editingOne, shownFields(), m_chosenPlace);
    const Result<void> saved = m_holder.essStore().saveReminder(edited);
    // On failure an alert is shown and m_editingOne keeps its previous state.
    if (!saved.ok()) {
        Platform::get<Alerts>().show({ ErrorTitle, tr("The reminder could not be saved. ") + saved.error() });
        return;
    }
    // The saved version becomes the base for the next OK. Clearing the touched mark means a later
    // title-only save keeps the rule.
    m_editingOne = edited;
    m_ruleTouched = false;
}

void ReminderEditor::addressEdited(const QString &text)
{
    // Each keystroke forgets the chosen place, clears the status and drops the running lookup.
    m_chosenPlace.reset();
    m_locationStatus->clear();
    dropLookup();
    // The popup of the previous results is closed before the next lookup.
    MYExpansionAPI::setExpanded(m_locationBox, false);
    // Blank or whitespace-only text starts no lookup.
    if (text.trimmed().isEmpty())
        return;
    m_lookup = new AddressLocationRequest(this);
    connect(m_lookup, &AddressLocationRequest::didReceiveResponse, this, &ReminderEditor::placesFound);
    // A failure message is shown directly in the status label.
    connect(m_lookup, &AddressLocationRequest::failed, m_locationStatus, &QLabel::setText);
    m_lookup->performRequestForAddress(text);
}

// Only the newest lookup answers: the one before is cut off from the editor
// at once, since an answer already on its way could otherwise still arrive
// before the object is gone and show another address's places.
void ReminderEditor::dropLookup()
{
    if (!m_lookup)
        return;
    m_lookup->disconnect();
    m_lookup->abort();
    m_lookup->deleteLater();
    m_lookup = nullptr;
}

void ReminderEditor::placesFound(const QList<AddressLocation> &places)
{
    // The box items, the completer list and m_lastLocations all share one order, so a row index
    // selects the same place in each.
    m_lastLocations = places;
    QStringList addresses;
    for (const AddressLocation &place : places)
        addresses << place.address;
    const QString typed = m_locationBox->currentText();
    // While the items are replaced, the box emits nothing. The typed text, which clear() removes,
    // is put back.
    m_locationBox->blockSignals(true);
    m_locationBox->clear();
    m_locationBox->addItems(addresses);
    m_locationBox->setEditText(typed);
    m_locationBox->blockSignals(false);
    m_places->setStringList(addresses);
    m_locationStatus->setText(places.isEmpty() ? tr("No place found for this address.") : QString());
    // The list pops up only while the user is still in the address field.
    if (!places.isEmpty() && m_locationBox->lineEdit()->hasFocus())
        m_completer->complete();
}

void ReminderEditor::placeChosen(int index)
{
    // A row outside the last results, such as -1, is ignored.
    if (index < 0 || index >= m_lastLocations.size())
        return;
    m_chosenPlace = m_lastLocations.at(index);
    // setEditText does not emit textEdited, so the chosen place survives until the user types
    // again.
    m_locationBox->setEditText(m_chosenPlace->address);
}
