/*
 * Adds two number fields under the reminders switch, each read from and written to an MSettings
 * getter and setter pair.
 */
#include "RemindersPane.h"

#include "model/MSettings.h"
#include "ui/widgets/NumberField.h"

#include <QFormLayout>

RemindersPane::RemindersPane(FeatureSwitches &switches, QWidget *parent)
    : FeaturePane(switches, FeatureSwitches::Reminders, tr("Reminders"), parent)
{
    addField(QStringLiteral("noReminderDisplayed"), tr("Reminders in the menu"),
        &MSettings::reminderDisplayed, &MSettings::setReminderDisplayed);
    addField(QStringLiteral("noRemindersLength"), tr("Characters of a reminder's title"),
        &MSettings::reminderLength, &MSettings::setReminderLength);
}

void RemindersPane::addField(const QString &objectName, const QString &title,
    quint16 (MSettings::*get)() const, void (MSettings::*set)(quint16))
{
    auto *field = new NumberField(title);
    field->setObjectName(objectName);
    field->setValue((MSettings::instance().*get)());
    // The value is stored and saved when editing finishes, not on each keystroke as in the Clips
    // pane.
    connect(field, &NumberField::editingFinished, this, [field, set] {
        (MSettings::instance().*set)(field->value());
        MSettings::saveSettings();
    });
    form()->addRow(title, field);
}
