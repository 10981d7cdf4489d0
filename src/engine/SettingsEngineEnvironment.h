#pragma once

#include "engine/EngineEnvironment.h"

// The engine's environment in the running program: the shortcuts come from
// the shortcut dictionary, the switches and the expansion sound from the
// settings.
class SettingsEngineEnvironment : public EngineEnvironment
{
public:
    const ShortcutNodeList &shortcuts() const override;
    bool shortcutsEnabled() const override;
    bool clipsEnabled() const override;
    bool notesEnabled() const override;
    bool scriptsEnabled() const override;
    bool selectionPopupEnabled() const override;
    QList<int> selectionPopupActions() const override;
    bool clipLengthShown() const override;
    bool clipsListEnabled() const override;
    ScreenEdge clipsListEdge() const override;
    int clipsListDelayMs() const override;
    void recordHotKey(qint32 tag, const MKHotKey &key) override;
    void playExpansionSound() override;
};
