#pragma once

#include "model/MSettings.h"
#include "ui/settings/FeaturePane.h"

// The Reminders pane: the reminders switch, how many reminders the
// Reminders menu lists and how long their titles may be.
class RemindersPane : public FeaturePane
{
    Q_OBJECT

public:
    explicit RemindersPane(FeatureSwitches &switches, QWidget *parent = nullptr);

private:
    // A field showing the setting, which stores what it holds when its editing ends.
    void addField(const QString &objectName, const QString &title, quint16 (MSettings::*get)() const,
        void (MSettings::*set)(quint16));
};
