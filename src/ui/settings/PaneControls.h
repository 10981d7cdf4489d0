#pragma once

#include "model/MSettings.h"
#include "ui/settings/SettingBinding.h"

#include <QCheckBox>

// Small makers the settings panes share. Every change made in a pane is
// stored at once: the setters here save all settings after they set.
namespace PaneControls {

// A setter of MSettings followed by a save of all settings, for SettingBinding::bind.
template<class Value> auto savingSetter(void (MSettings::*set)(Value))
{
    return [set](MSettings &settings, Value value) {
        (settings.*set)(value);
        MSettings::saveSettings();
    };
}

// A check box showing and saving one yes-or-no setting.
inline QCheckBox *settingBox(const QString &objectName, const QString &title, bool (MSettings::*get)() const,
    void (MSettings::*set)(bool))
{
    auto *box = new QCheckBox(title);
    box->setObjectName(objectName);
    box->setAccessibleName(title);
    SettingBinding::bind(box, MSettings::instance(), get, savingSetter(set));
    return box;
}

} // namespace PaneControls
