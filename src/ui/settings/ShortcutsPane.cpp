#include "ShortcutsPane.h"

#include "ui/settings/PaneControls.h"

#include <QCheckBox>
#include <QFormLayout>

using PaneControls::settingBox;

ShortcutsPane::ShortcutsPane(FeatureSwitches &switches, QWidget *parent)
    : FeaturePane(switches, FeatureSwitches::Shortcuts, tr("Shortcuts"), parent)
{
    form()->addRow(settingBox(QStringLiteral("showNameCheck"), tr("Show the label in snippet menus"),
        &MSettings::isShowNameCheck, &MSettings::setIsShowNameCheck));
    form()->addRow(
        settingBox(QStringLiteral("showShortcutCheck"), tr("Show the abbreviation in snippet menus"),
            &MSettings::isShowShortcutCheck, &MSettings::setIsShowShortcutCheck));
    form()->addRow(settingBox(QStringLiteral("showExpansionCheck"), tr("Show the expansion in snippet menus"),
        &MSettings::isShowExpansionCheck, &MSettings::setIsShowExpansionCheck));
}
