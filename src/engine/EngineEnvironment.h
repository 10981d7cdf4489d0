#pragma once

#include "model/MKHotKey.h"
#include "model/ShortcutTreeNode.h"

// What the engine asks of the rest of the program while it runs: the
// shortcuts, every switch it reads and the expansion sound. The application
// hands one to the engine when it makes it; a switch is asked each time it
// matters, so a change takes effect at the next word, copy or selection.
class EngineEnvironment
{
public:
    virtual ~EngineEnvironment() = default;

    // The root nodes of the shortcut tree that typed words and nested
    // shortcuts are looked up in (unfiltered, in tree order). Asked anew for
    // each lookup: the list may be replaced between two words.
    virtual const ShortcutNodeList &shortcuts() const = 0;
    // Whether typed abbreviations are expanded (the shortcuts switch).
    virtual bool shortcutsEnabled() const = 0;
    // Whether clip codes paste clips, note names notes and script names what their scripts print.
    virtual bool clipsEnabled() const = 0;
    virtual bool notesEnabled() const = 0;
    virtual bool scriptsEnabled() const = 0;
    // Whether selecting text in another application opens the selection popup.
    virtual bool selectionPopupEnabled() const = 0;
    // The selection popup's action numbers, in the order it shows them.
    virtual QList<int> selectionPopupActions() const = 0;
    // Whether the status item shows the length of each new clip.
    virtual bool clipLengthShown() const = 0;
    // Whether the pointer resting at a screen edge opens the clips list.
    virtual bool clipsListEnabled() const = 0;
    enum class ScreenEdge { None, Top, Bottom, Left, Right };
    // The edge where the pointer opens the clips list, and how long it rests there first.
    virtual ScreenEdge clipsListEdge() const = 0;
    virtual int clipsListDelayMs() const = 0;
    // Keeps the hot key recorded for the control with the recording tag (see MKModel::hotkeyObjectTag),
    // an empty key clearing it, on disk at once.
    virtual void recordHotKey(qint32 tag, const MKHotKey &key) = 0;
    // Plays the expansion sound.
    virtual void playExpansionSound() = 0;
};
