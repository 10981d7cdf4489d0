#pragma once

#include "model/MSettings.h"
#include "settings/FeaturePane.h"

class NumberField;

// The Reminders pane: the reminders switch, how many reminders the
// Reminders menu lists and how long their titles may be.
class RemindersPane : public FeaturePane
{
    Q_OBJECT

public:
    explicit RemindersPane(FeatureSwitches &switches, QWidget *parent = nullptr);

    NumberField *noReminderDisplayed() const { return m_noReminderDisplayed; }
    NumberField *noRemindersLength() const { return m_noRemindersLength; }

private:
    // A field showing the setting, which stores what it holds when its editing ends.
    NumberField *addField(
        const QString &title, quint16 (MSettings::*get)() const, void (MSettings::*set)(quint16));

    NumberField *m_noReminderDisplayed;
    NumberField *m_noRemindersLength;
};
