/*
 * Replaces the global engine hooks with a recording fake for the object's lifetime. The
 * constructor installs it and keeps the hooks it replaced, and the destructor puts them back. Each
 * hook bumps a counter or appends to a list that the test reads afterwards.
 */
#pragma once

#include "engine/EngineHooks.h"

#include <QMenu>
#include <QStringList>

// Engine hooks that a test sets and reads; installed while it lives.
class FakeEngineHooks : public EngineHooks
{
public:
    FakeEngineHooks()
        : m_previous(install(this))
    { }
    // Restoring what was installed before means nested fakes must be destroyed in reverse order of
    // creation.
    ~FakeEngineHooks() override { install(m_previous); }
    FakeEngineHooks(const FakeEngineHooks &) = delete;
    FakeEngineHooks &operator=(const FakeEngineHooks &) = delete;

    bool isShortcutActive() override { return shortcutsOff; }
    void beep() override { ++beeps; }
    void runEmojiScript() override { ++emojiPalettes; }
    void wordWithoutShortcut(const QString &word, const QString &delimiter, const QString &app) override
    {
        wordsWithoutShortcut << QStringList { word, delimiter, app }.join('|');
    }
    void increasePasteboardChangeCounterManually() override { ++ownClipboardChanges; }
    void hideWindow() override { ++windowHides; }
    void fillClipsMenuForStatusBar(QMenu &menu) override
    {
        // Adds one menu action per entry of clips, in order, and counts each fill.
        ++clipsListsFilled;
        for (const QString &clip : clips)
            menu.addAction(clip);
    }
    void setClipCount(const QString &count, const QSizeF &withSize) override
    {
        clipCounts << count;
        // Every count is appended, but only the last size is kept.
        clipCountSize = withSize;
    }

    bool shortcutsOff = false;
    int beeps = 0;
    int emojiPalettes = 0;
    QStringList wordsWithoutShortcut; // "word|delimiter|app"
    int ownClipboardChanges = 0;
    int windowHides = 0;
    QStringList clips; // the entries of the screen-edge list
    int clipsListsFilled = 0;
    QStringList clipCounts;
    QSizeF clipCountSize;

private:
    EngineHooks *m_previous;
};
