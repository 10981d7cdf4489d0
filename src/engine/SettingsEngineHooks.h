#pragma once

#include "engine/EngineHooks.h"

// Gives the engine the real shortcuts switch and expansion sound from the
// settings, while it lives; the other hooks go on to those installed before.
class SettingsEngineHooks : public EngineHooks
{
public:
    SettingsEngineHooks();
    ~SettingsEngineHooks() override;
    SettingsEngineHooks(const SettingsEngineHooks &) = delete;
    SettingsEngineHooks &operator=(const SettingsEngineHooks &) = delete;

    bool isShortcutActive() override;
    void beep() override;
    void runEmojiScript() override;
    void wordWithoutShortcut(const QString &word, const QString &delimiter, const QString &appName) override;
    void increasePasteboardChangeCounterManually() override;
    void hideWindow() override;
    void fillClipsMenuForStatusBar(QMenu &menu) override;

private:
    EngineHooks &previous();

    EngineHooks *m_previous;
    EngineHooks m_defaults;
};
