/*
 * Installs itself as the model hooks when built and puts back the previous hooks when destroyed,
 * so instances must be destroyed in the reverse order of their creation.
 */
#include "SettingsModelHooks.h"

#include "model/MSettings.h"

SettingsModelHooks::SettingsModelHooks()
    : m_previous(install(this))
{ }

SettingsModelHooks::~SettingsModelHooks()
{
    install(m_previous);
}

bool SettingsModelHooks::isInsertSpace() const
{
    return MSettings::instance().isInsertSpace();
}

void SettingsModelHooks::darkModeChanged()
{
    (m_previous ? *m_previous : m_defaults).darkModeChanged();
}
