#pragma once

#include "engine/EngineHooks.h"

class MKMainWindow;

// Lets the engine hide the main window (Command-W) while it lives; every
// other hook goes on to those installed before.
class MainWindowEngineHooks : public EngineHooks
{
public:
    explicit MainWindowEngineHooks(MKMainWindow &window);
    ~MainWindowEngineHooks() override;
    MainWindowEngineHooks(const MainWindowEngineHooks &) = delete;
    MainWindowEngineHooks &operator=(const MainWindowEngineHooks &) = delete;

    bool isShortcutActive() override { return previous().isShortcutActive(); }
    void beep() override { previous().beep(); }
    void runEmojiScript() override { previous().runEmojiScript(); }
    void wordWithoutShortcut(const QString &word, const QString &delimiter, const QString &appName) override
    {
        previous().wordWithoutShortcut(word, delimiter, appName);
    }
    void increasePasteboardChangeCounterManually() override
    {
        previous().increasePasteboardChangeCounterManually();
    }
    void hideWindow() override;
    void fillClipsMenuForStatusBar(QMenu &menu) override { previous().fillClipsMenuForStatusBar(menu); }
    void pasteboardWillBeSaved() override { previous().pasteboardWillBeSaved(); }
    void setClipCount(const QString &count, const QSizeF &withSize) override
    {
        previous().setClipCount(count, withSize);
    }

private:
    EngineHooks &previous() { return m_previous ? *m_previous : m_defaults; }

    MKMainWindow &m_window;
    EngineHooks *m_previous;
    EngineHooks m_defaults;
};
