#pragma once

#include <QSizeF>
#include <QString>

class QMenu;

// What the engine asks of parts of the program that are built beside or
// above it: the shortcuts switch, the
// expansion sound, the character palette, the clip-code, note and script
// names that a word without a shortcut goes on to, the clipboard
// history's counter of the engine's own writes, hiding the main window, the
// entries of the screen-edge clips list and the clip count beside the status
// icon. The defaults (shortcuts on, everything else doing nothing, an empty
// list) serve until those parts install their own.
class EngineHooks
{
public:
    virtual ~EngineHooks() = default;

    // The shortcuts switch, which reads true while shortcuts are off.
    virtual bool isShortcutActive() { return false; }
    // Plays the expansion sound.
    virtual void beep() { }
    // Opens the character palette.
    virtual void runEmojiScript() { }
    // A finished word that no shortcut matched, with its delimiter and the application.
    virtual void wordWithoutShortcut(const QString &word, const QString &delimiter, const QString &appName)
    {
        Q_UNUSED(word)
        Q_UNUSED(delimiter)
        Q_UNUSED(appName)
    }
    // The engine is about to change the clipboard itself, which the clipboard history must not record.
    virtual void increasePasteboardChangeCounterManually() { }
    // Command-W was pressed: the main window hides.
    virtual void hideWindow() { }
    // Puts the clips into the emptied screen-edge list before it opens.
    virtual void fillClipsMenuForStatusBar(QMenu &menu) { Q_UNUSED(menu) }
    // The engine is about to save the clipboard before a paste: a copy the
    // clipboard history has not seen yet is to be taken now, before the paste replaces it.
    virtual void pasteboardWillBeSaved() { }
    // A new clip was recorded: the status item shows its length beside the icon, at that size.
    virtual void setClipCount(const QString &count, const QSizeF &withSize)
    {
        Q_UNUSED(count)
        Q_UNUSED(withSize)
    }

    static EngineHooks &instance();
    // The hooks stay owned by the caller; null brings the defaults back. Returns the hooks installed before.
    static EngineHooks *install(EngineHooks *hooks);
};
