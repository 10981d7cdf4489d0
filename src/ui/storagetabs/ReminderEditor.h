#pragma once

#include "platform/ReminderStore.h"
#include "web/AddressLocation.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class AddressLocationRequest;
class EKReminderStoreHolder;
class QCheckBox;
class QComboBox;
class QCompleter;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class SegmentedControl;

// The right side of the Reminders tab: the title, priority, alarm on a date
// (repeating, until an end) or at a place (arriving or leaving) and notes of
// the reminder chosen in the lists or the status menu. OK writes them into
// the reminder and saves it; nothing is saved otherwise. Typing an address
// looks it up, and the places found are offered under the address box.
class ReminderEditor : public QWidget
{
    Q_OBJECT

public:
    // What the controls show, apart from the widgets.
    struct Fields
    {
        QString title;
        // -1: no entry, the reminder's priority is none of the table's.
        int priorityIndex = 0;
        bool onADay = false;
        QDateTime date;
        bool repeat = false;
        int repeatIndex = -1;
        bool end = false;
        QDateTime endDate;
        bool atLocation = false;
        QString location;
        // 0 arriving, 1 leaving.
        int proximity = 0;
        QString notes;
        // The user changed the date, repeat or end controls: only then is the rule written anew.
        bool ruleTouched = false;
    };

    static inline const QStringList PriorityTitles
        = { QStringLiteral("None"), QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High") };
    static inline const QString ErrorTitle = QStringLiteral("Reminder");

    ReminderEditor(EKReminderStoreHolder &holder, QWidget *parent = nullptr);

    // The controls for a reminder, at the time `now`.
    static Fields fieldsFor(const Reminder &reminder, const QDateTime &now);
    // The reminder with the controls written in, the chosen place (if any) becoming its alarm's place.
    static Reminder grabReminderData(
        const Reminder &reminder, const Fields &fields, const std::optional<AddressLocation> &place);
    // The store's priority of an entry and back; -1 for a priority the table does not hold.
    static int priorityFor(int index);
    static int priorityIndex(int priority);
    // The entry of a rule, and the rule of an entry (with its end); -1 and an empty rule where none fits.
    static int repeatIndex(const QString &rule);
    static QString ruleFor(int index, const std::optional<QDateTime> &until);
    // The reminder's first alarm, or a new one at no offset added to it.
    static ReminderAlarm &alarmForReminder(Reminder &reminder);

    // Shows the reminder; none leaves the editor blank and disabled.
    void setReminder(const std::optional<Reminder> &reminder);
    const std::optional<Reminder> &editingOne() const { return m_editingOne; }
    void okButtonClicked();

private:
    void buildControls();
    void showFields(const Fields &fields);
    Fields shownFields() const;
    // Enables what depends on the check that changed.
    void checkStateChanged(QCheckBox *check);
    void addressEdited(const QString &text);
    void dropLookup();
    void placesFound(const QList<AddressLocation> &places);
    void placeChosen(int index);

    EKReminderStoreHolder &m_holder;
    std::optional<Reminder> m_editingOne;
    QList<AddressLocation> m_lastLocations;
    std::optional<AddressLocation> m_chosenPlace;
    QPointer<AddressLocationRequest> m_lookup;
    bool m_ruleTouched = false;
    bool m_showing = false;

    QLineEdit *m_titleField;
    QComboBox *m_priorityBox;
    QCheckBox *m_onADayCheck;
    QDateTimeEdit *m_datePicker;
    QCheckBox *m_repeatCheck;
    QComboBox *m_repeatCombo;
    QCheckBox *m_endCheck;
    QDateTimeEdit *m_endDatePicker;
    QCheckBox *m_atLocationCheck;
    QComboBox *m_locationBox;
    QLabel *m_locationStatus;
    SegmentedControl *m_proximityControl;
    QPlainTextEdit *m_notesView;
    QPushButton *m_okButton;
    QStringListModel *m_places;
    QCompleter *m_completer;
};
