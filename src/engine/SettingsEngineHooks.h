#pragma once

#include "engine/EngineHooks.h"

// Gives the engine the real shortcuts switch and expansion sound from the
// settings, and tells the clipboard history of the engine's own clipboard
// changes, while it lives; the other hooks go on to those installed before.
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
    void pasteboardWillBeSaved() override;
    void setClipCount(const QString &count, const QSizeF &withSize) override;

private:
    EngineHooks &previous();

    EngineHooks *m_previous;
    EngineHooks m_defaults;
};
