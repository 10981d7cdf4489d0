#pragma once

#include "engine/ChainedEngineHooks.h"

class StoredItems;

// What a finished word that names no shortcut can still do, tried in this
// order and each only while its feature is switched on: a clip code pastes
// clips of the clip history, a note's name pastes the note through the
// mark-up, a script's name runs the script and pastes what it prints. Only
// the first that acts on the word acts, so the word is erased once.
//
// The handlers sit on top of the engine hooks installed before them and pass
// every other hook on to those.
class WordHandlers : public ChainedEngineHooks
{
public:
    // Installs the handlers on the program's storages for the rest of the program's life; later calls do
    // nothing. Call it before the engine's other hooks are installed, which then pass words on to it.
    static void install();

    // Installs the handlers on the given items while the object lives.
    explicit WordHandlers(StoredItems &items);

    void wordWithoutShortcut(const QString &word, const QString &delimiter, const QString &appName) override;

private:
    bool pasteClips(const QString &word);
    bool pasteNote(const QString &word, const QString &delimiter, const QString &appName);
    bool runScript(const QString &word);

    StoredItems &m_items;
};
