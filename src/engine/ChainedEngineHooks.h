#pragma once

#include "engine/EngineHooks.h"

// A provider of some of the engine hooks. It is installed while it lives and
// passes every hook it does not override on to the hooks installed before it,
// so each provider only writes what it provides.
class ChainedEngineHooks : public EngineHooks
{
public:
    ChainedEngineHooks();
    ~ChainedEngineHooks() override;
    ChainedEngineHooks(const ChainedEngineHooks &) = delete;
    ChainedEngineHooks &operator=(const ChainedEngineHooks &) = delete;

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
    void hideWindow() override { previous().hideWindow(); }
    void fillClipsMenuForStatusBar(QMenu &menu) override { previous().fillClipsMenuForStatusBar(menu); }
    void pasteboardWillBeSaved() override { previous().pasteboardWillBeSaved(); }
    void setClipCount(const QString &count, const QSizeF &withSize) override
    {
        previous().setClipCount(count, withSize);
    }

protected:
    EngineHooks &previous() { return m_previous ? *m_previous : m_defaults; }

private:
    EngineHooks *m_previous;
    EngineHooks m_defaults;
};
