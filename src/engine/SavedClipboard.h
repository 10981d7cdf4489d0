#pragma once

#include "platform/PasteboardContents.h"

#include <QObject>
#include <functional>
#include <optional>

// The user's clipboard, kept while the engine pastes over it. It is saved
// before the first paste; a save already held is kept while the clipboard
// still holds the engine's text, and once anyone else has put something
// there, that is what the user has now. It is put back only while the
// clipboard still holds what the engine wrote: whatever anyone placed there
// after the paste is never replaced.
class SavedClipboard : public QObject
{
    Q_OBJECT

public:
    // Saves the user's contents where needed, then runs `next`: at once when they are at hand, else once
    // they have been read (or could not be).
    void save(std::function<void()> next);
    // Whether contents are saved, to be put back.
    bool isHeld() const { return m_saved.has_value(); }
    // Puts the saved contents back, as the engine's own write, and lets them go.
    void restore();
    // Lets the saved contents go: what the clipboard holds now is to stay.
    void forget() { m_saved.reset(); }

signals:
    // The user's contents are about to be saved: a copy not seen yet is to be taken now.
    void willBeSaved();
    // The engine is about to write the clipboard itself.
    void willBeWritten();

private:
    std::optional<PasteboardContents> m_saved;
};
