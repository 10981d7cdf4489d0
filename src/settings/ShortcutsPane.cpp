#include "ShortcutsPane.h"

#include "settings/PaneControls.h"

#include <QCheckBox>
#include <QFormLayout>

using PaneControls::settingBox;

ShortcutsPane::ShortcutsPane(FeatureSwitches &switches, QWidget *parent)
    : FeaturePane(switches, FeatureSwitches::Shortcuts, tr("Shortcuts"), parent)
    , m_showNameCheck(settingBox(
          tr("Show the label in snippet menus"), &MSettings::isShowNameCheck, &MSettings::setIsShowNameCheck))
    , m_showShortcutCheck(settingBox(tr("Show the abbreviation in snippet menus"),
          &MSettings::isShowShortcutCheck, &MSettings::setIsShowShortcutCheck))
    , m_showExpansionCheck(settingBox(tr("Show the expansion in snippet menus"),
          &MSettings::isShowExpansionCheck, &MSettings::setIsShowExpansionCheck))
{
    form()->addRow(m_showNameCheck);
    form()->addRow(m_showShortcutCheck);
    form()->addRow(m_showExpansionCheck);
}
