#pragma once

#include "model/ModelHooks.h"

// Gives the shortcut model the InsertSpace setting while it lives; the
// other hooks go on to those installed before.
class SettingsModelHooks : public ModelHooks
{
public:
    SettingsModelHooks();
    ~SettingsModelHooks() override;
    SettingsModelHooks(const SettingsModelHooks &) = delete;
    SettingsModelHooks &operator=(const SettingsModelHooks &) = delete;

    bool isInsertSpace() const override;
    void darkModeChanged() override;

private:
    ModelHooks *m_previous;
    ModelHooks m_defaults;
};
